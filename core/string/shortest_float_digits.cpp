// Grisu2: shortest round-trip decimal digits with 64-bit integer arithmetic.
//
// The value and its two rounding boundaries are scaled by a cached power of ten so that their binary
// exponent falls in [ALPHA, GAMMA]; the digits of the upper boundary are then generated until they fall
// inside the boundaries, and the last digit is moved towards the value. The boundaries are narrowed by one
// unit of the 64-bit approximation first, so every result reads back as the value even though a rare one
// carries a digit more than strictly needed.
#include "core/string/shortest_float_digits.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// f × 2^e with a 64-bit significand.
struct DiyFp {
	uint64_t f;
	int e;
};

DiyFp multiply(DiyFp p_a, DiyFp p_b) {
	const unsigned __int128 product = static_cast<unsigned __int128>(p_a.f) * p_b.f;
	uint64_t high = static_cast<uint64_t>(product >> 64);
	// Round the dropped low half to nearest, halves up.
	high += static_cast<uint64_t>(product) >> 63;
	return { high, p_a.e + p_b.e + 64 };
}

DiyFp normalize(DiyFp p_value) {
	const int shift = std::countl_zero(p_value.f);
	return { p_value.f << shift, p_value.e - shift };
}

struct CachedPower {
	uint64_t f;
	int e;
	int decimal_exponent;
};

// 10^k for k = -348, -340, ..., 340, significands rounded to nearest. Eight decimal exponents span about
// 26.6 binary ones, which fits the 28-wide target window, so one entry always lands inside it.
constexpr int CACHED_POWER_FIRST_EXPONENT = -348;
constexpr int CACHED_POWER_EXPONENT_STEP = 8;
constexpr CachedPower CACHED_POWERS[] = {
	{ 0xFA8FD5A0081C0288ULL, -1220, -348 },
	{ 0xBAAEE17FA23EBF76ULL, -1193, -340 },
	{ 0x8B16FB203055AC76ULL, -1166, -332 },
	{ 0xCF42894A5DCE35EAULL, -1140, -324 },
	{ 0x9A6BB0AA55653B2DULL, -1113, -316 },
	{ 0xE61ACF033D1A45DFULL, -1087, -308 },
	{ 0xAB70FE17C79AC6CAULL, -1060, -300 },
	{ 0xFF77B1FCBEBCDC4FULL, -1034, -292 },
	{ 0xBE5691EF416BD60CULL, -1007, -284 },
	{ 0x8DD01FAD907FFC3CULL, -980, -276 },
	{ 0xD3515C2831559A83ULL, -954, -268 },
	{ 0x9D71AC8FADA6C9B5ULL, -927, -260 },
	{ 0xEA9C227723EE8BCBULL, -901, -252 },
	{ 0xAECC49914078536DULL, -874, -244 },
	{ 0x823C12795DB6CE57ULL, -847, -236 },
	{ 0xC21094364DFB5637ULL, -821, -228 },
	{ 0x9096EA6F3848984FULL, -794, -220 },
	{ 0xD77485CB25823AC7ULL, -768, -212 },
	{ 0xA086CFCD97BF97F4ULL, -741, -204 },
	{ 0xEF340A98172AACE5ULL, -715, -196 },
	{ 0xB23867FB2A35B28EULL, -688, -188 },
	{ 0x84C8D4DFD2C63F3BULL, -661, -180 },
	{ 0xC5DD44271AD3CDBAULL, -635, -172 },
	{ 0x936B9FCEBB25C996ULL, -608, -164 },
	{ 0xDBAC6C247D62A584ULL, -582, -156 },
	{ 0xA3AB66580D5FDAF6ULL, -555, -148 },
	{ 0xF3E2F893DEC3F126ULL, -529, -140 },
	{ 0xB5B5ADA8AAFF80B8ULL, -502, -132 },
	{ 0x87625F056C7C4A8BULL, -475, -124 },
	{ 0xC9BCFF6034C13053ULL, -449, -116 },
	{ 0x964E858C91BA2655ULL, -422, -108 },
	{ 0xDFF9772470297EBDULL, -396, -100 },
	{ 0xA6DFBD9FB8E5B88FULL, -369, -92 },
	{ 0xF8A95FCF88747D94ULL, -343, -84 },
	{ 0xB94470938FA89BCFULL, -316, -76 },
	{ 0x8A08F0F8BF0F156BULL, -289, -68 },
	{ 0xCDB02555653131B6ULL, -263, -60 },
	{ 0x993FE2C6D07B7FACULL, -236, -52 },
	{ 0xE45C10C42A2B3B06ULL, -210, -44 },
	{ 0xAA242499697392D3ULL, -183, -36 },
	{ 0xFD87B5F28300CA0EULL, -157, -28 },
	{ 0xBCE5086492111AEBULL, -130, -20 },
	{ 0x8CBCCC096F5088CCULL, -103, -12 },
	{ 0xD1B71758E219652CULL, -77, -4 },
	{ 0x9C40000000000000ULL, -50, 4 },
	{ 0xE8D4A51000000000ULL, -24, 12 },
	{ 0xAD78EBC5AC620000ULL, 3, 20 },
	{ 0x813F3978F8940984ULL, 30, 28 },
	{ 0xC097CE7BC90715B3ULL, 56, 36 },
	{ 0x8F7E32CE7BEA5C70ULL, 83, 44 },
	{ 0xD5D238A4ABE98068ULL, 109, 52 },
	{ 0x9F4F2726179A2245ULL, 136, 60 },
	{ 0xED63A231D4C4FB27ULL, 162, 68 },
	{ 0xB0DE65388CC8ADA8ULL, 189, 76 },
	{ 0x83C7088E1AAB65DBULL, 216, 84 },
	{ 0xC45D1DF942711D9AULL, 242, 92 },
	{ 0x924D692CA61BE758ULL, 269, 100 },
	{ 0xDA01EE641A708DEAULL, 295, 108 },
	{ 0xA26DA3999AEF774AULL, 322, 116 },
	{ 0xF209787BB47D6B85ULL, 348, 124 },
	{ 0xB454E4A179DD1877ULL, 375, 132 },
	{ 0x865B86925B9BC5C2ULL, 402, 140 },
	{ 0xC83553C5C8965D3DULL, 428, 148 },
	{ 0x952AB45CFA97A0B3ULL, 455, 156 },
	{ 0xDE469FBD99A05FE3ULL, 481, 164 },
	{ 0xA59BC234DB398C25ULL, 508, 172 },
	{ 0xF6C69A72A3989F5CULL, 534, 180 },
	{ 0xB7DCBF5354E9BECEULL, 561, 188 },
	{ 0x88FCF317F22241E2ULL, 588, 196 },
	{ 0xCC20CE9BD35C78A5ULL, 614, 204 },
	{ 0x98165AF37B2153DFULL, 641, 212 },
	{ 0xE2A0B5DC971F303AULL, 667, 220 },
	{ 0xA8D9D1535CE3B396ULL, 694, 228 },
	{ 0xFB9B7CD9A4A7443CULL, 720, 236 },
	{ 0xBB764C4CA7A44410ULL, 747, 244 },
	{ 0x8BAB8EEFB6409C1AULL, 774, 252 },
	{ 0xD01FEF10A657842CULL, 800, 260 },
	{ 0x9B10A4E5E9913129ULL, 827, 268 },
	{ 0xE7109BFBA19C0C9DULL, 853, 276 },
	{ 0xAC2820D9623BF429ULL, 880, 284 },
	{ 0x80444B5E7AA7CF85ULL, 907, 292 },
	{ 0xBF21E44003ACDD2DULL, 933, 300 },
	{ 0x8E679C2F5E44FF8FULL, 960, 308 },
	{ 0xD433179D9C8CB841ULL, 986, 316 },
	{ 0x9E19DB92B4E31BA9ULL, 1013, 324 },
	{ 0xEB96BF6EBADF77D9ULL, 1039, 332 },
	{ 0xAF87023B9BF0EE6BULL, 1066, 340 },
};

// Target window of the scaled binary exponent: the integral part of the scaled upper boundary then fits in
// 32 bits and the fraction leaves room for one more decimal digit without overflow.
constexpr int ALPHA = -60;
[[maybe_unused]] constexpr int GAMMA = -32;

// The cached power c = 10^q with the smallest q such that ALPHA <= p_exponent + c.e + 64 <= GAMMA.
const CachedPower &cached_power_for(int p_exponent) {
	// ceil((ALPHA - p_exponent - 1) × log10(2)), with 78913 / 2^18 as log10(2); integer division rounds
	// towards zero, which is the ceiling for negative values.
	const int scaled = ALPHA - p_exponent - 1;
	const int q = scaled * 78913 / (1 << 18) + (scaled > 0 ? 1 : 0);
	const int index = (q - CACHED_POWER_FIRST_EXPONENT + CACHED_POWER_EXPONENT_STEP - 1) / CACHED_POWER_EXPONENT_STEP;
	return CACHED_POWERS[index];
}

constexpr uint32_t POWERS_OF_TEN_32[] = { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
	1000000000 };

int decimal_digit_count(uint32_t p_number) {
	int count = 1;
	while (count < 10 && p_number >= POWERS_OF_TEN_32[count]) {
		count++;
	}
	return count;
}

// Lowers the last digit while that brings the digits closer to the value and keeps them inside the
// boundaries. `p_distance` is upper boundary - value, `p_rest` upper boundary - digits, `p_delta` the
// width of the boundaries and `p_ten_kappa` the weight of the last digit, all in the same scale.
void round_towards_value(char *r_digits, int p_count, uint64_t p_distance, uint64_t p_delta, uint64_t p_rest,
		uint64_t p_ten_kappa) {
	while (p_rest < p_distance && p_delta - p_rest >= p_ten_kappa &&
			(p_rest + p_ten_kappa < p_distance || p_distance - p_rest > p_rest + p_ten_kappa - p_distance)) {
		r_digits[p_count - 1]--;
		p_rest += p_ten_kappa;
	}
}

// Digits of a value lying between `p_lower` and `p_upper` (same exponent, within the target window).
// Returns the digit count; `r_exponent` receives the power of ten of the last digit relative to the scale.
int generate_digits(DiyFp p_lower, DiyFp p_value, DiyFp p_upper, char *r_digits, int &r_exponent) {
	const int shift = -p_upper.e;
	const uint64_t one = uint64_t(1) << shift;
	const uint64_t fraction_mask = one - 1;

	uint64_t delta = p_upper.f - p_lower.f;
	uint64_t distance = p_upper.f - p_value.f;
	uint32_t integral = static_cast<uint32_t>(p_upper.f >> shift);
	uint64_t fraction = p_upper.f & fraction_mask;

	// The scaled upper boundary is at least 2^62 and the shift at most 60, so the first digit is not 0.
	int count = 0;
	int kappa = decimal_digit_count(integral);
	while (kappa > 0) {
		const uint32_t divisor = POWERS_OF_TEN_32[kappa - 1];
		const uint32_t digit = integral / divisor;
		integral %= divisor;
		kappa--;
		r_digits[count++] = static_cast<char>('0' + digit);
		const uint64_t rest = (uint64_t(integral) << shift) + fraction;
		if (rest <= delta) {
			r_exponent = kappa;
			round_towards_value(r_digits, count, distance, delta, rest, uint64_t(POWERS_OF_TEN_32[kappa]) << shift);
			return count;
		}
	}

	// The fraction, one digit at a time; the window keeps fraction × 10 and delta × 10 below 2^64.
	while (true) {
		fraction *= 10;
		delta *= 10;
		distance *= 10;
		const uint32_t digit = static_cast<uint32_t>(fraction >> shift);
		fraction &= fraction_mask;
		kappa--;
		r_digits[count++] = static_cast<char>('0' + digit);
		if (fraction <= delta) {
			r_exponent = kappa;
			round_towards_value(r_digits, count, distance, delta, fraction, one);
			return count;
		}
	}
}

// The value w and its boundaries m- and m+ (halfway to the neighbouring values), normalized, m- on the
// exponent of m+ (which equals w's).
struct Boundaries {
	DiyFp lower;
	DiyFp value;
	DiyFp upper;
};

template <typename Bits, int SIGNIFICAND_BITS, int EXPONENT_BIAS>
Boundaries boundaries_of(Bits p_bits) {
	const Bits hidden_bit = Bits(1) << SIGNIFICAND_BITS;
	const Bits fraction = p_bits & (hidden_bit - 1);
	const int biased_exponent = static_cast<int>(p_bits >> SIGNIFICAND_BITS);

	DiyFp value;
	if (biased_exponent != 0) {
		value = { uint64_t(fraction + hidden_bit), biased_exponent - EXPONENT_BIAS };
	} else {
		value = { uint64_t(fraction), 1 - EXPONENT_BIAS };
	}

	const DiyFp upper = normalize({ (value.f << 1) + 1, value.e - 1 });
	// At a power of two the next lower value is half as far away as the next higher one.
	const bool lower_is_closer = fraction == 0 && biased_exponent > 1;
	DiyFp lower = lower_is_closer ? DiyFp{ (value.f << 2) - 1, value.e - 2 } : DiyFp{ (value.f << 1) - 1, value.e - 1 };
	lower.f <<= lower.e - upper.e;
	lower.e = upper.e;
	return { lower, normalize(value), upper };
}

int grisu2(const Boundaries &p_boundaries, char *r_digits, int &r_exponent) {
	const CachedPower &power = cached_power_for(p_boundaries.upper.e);
	const DiyFp scale = { power.f, power.e };
	const DiyFp value = multiply(p_boundaries.value, scale);
	DiyFp lower = multiply(p_boundaries.lower, scale);
	DiyFp upper = multiply(p_boundaries.upper, scale);
	// Each product may be off by one unit: narrow the boundaries so the digits stay inside the true ones.
	lower.f++;
	upper.f--;
	int kappa = 0;
	const int count = generate_digits(lower, value, upper, r_digits, kappa);
	r_exponent = kappa - power.decimal_exponent;
	return count;
}

} // namespace

int shortest_float_digits(double p_value, char *r_digits, int &r_exponent) {
	uint64_t bits;
	std::memcpy(&bits, &p_value, sizeof(bits));
	return grisu2(boundaries_of<uint64_t, 52, 1075>(bits & ~(uint64_t(1) << 63)), r_digits, r_exponent);
}

int shortest_float_digits(float p_value, char *r_digits, int &r_exponent) {
	uint32_t bits;
	std::memcpy(&bits, &p_value, sizeof(bits));
	return grisu2(boundaries_of<uint32_t, 23, 150>(bits & ~(uint32_t(1) << 31)), r_digits, r_exponent);
}
