// Shift and bitwise operators on INT.
#include "core/variant/variant_op_evaluators.h"

namespace {

// A shift count is taken modulo 64 (its low six bits), so no count is out of range: 64 shifts by 0
// and -1 by 63.
constexpr uint64_t shift_count(int64_t p_count) {
	return uint64_t(p_count) & 63;
}

struct ShiftLeft {
	using Left = int64_t;
	using Right = int64_t;
	using Result = int64_t;
	static int64_t compute(int64_t p_value, int64_t p_count) { return int64_t(uint64_t(p_value) << shift_count(p_count)); }
};

// Arithmetic: the sign bit fills the vacated bits.
struct ShiftRight {
	using Left = int64_t;
	using Right = int64_t;
	using Result = int64_t;
	static int64_t compute(int64_t p_value, int64_t p_count) { return p_value >> shift_count(p_count); }
};

struct BitAnd {
	using Left = int64_t;
	using Right = int64_t;
	using Result = int64_t;
	static int64_t compute(int64_t p_a, int64_t p_b) { return p_a & p_b; }
};

struct BitOr {
	using Left = int64_t;
	using Right = int64_t;
	using Result = int64_t;
	static int64_t compute(int64_t p_a, int64_t p_b) { return p_a | p_b; }
};

struct BitXor {
	using Left = int64_t;
	using Right = int64_t;
	using Result = int64_t;
	static int64_t compute(int64_t p_a, int64_t p_b) { return p_a ^ p_b; }
};

struct BitNegate {
	using Left = int64_t;
	using Right = NilOperand;
	using Result = int64_t;
	static int64_t compute(int64_t p_value, NilOperand) { return ~p_value; }
};

} // namespace

void register_bitwise_operators() {
	register_rule<ShiftLeft>(Variant::OP_SHIFT_LEFT);
	register_rule<ShiftRight>(Variant::OP_SHIFT_RIGHT);
	register_rule<BitAnd>(Variant::OP_BIT_AND);
	register_rule<BitOr>(Variant::OP_BIT_OR);
	register_rule<BitXor>(Variant::OP_BIT_XOR);
	register_rule<BitNegate>(Variant::OP_BIT_NEGATE);
}
