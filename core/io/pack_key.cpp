// The pack key, taken from the build setting.
#include "core/io/pack_key.h"

#include "core/io/pack_key.gen.h"

namespace {

uint8_t pack_key_nibble(char p_digit) {
	return p_digit <= '9' ? uint8_t(p_digit - '0') : uint8_t(p_digit - 'a' + 10);
}

} // namespace

const char *pack_key_hex() {
	return ZEMLO_PACK_KEY_HEX;
}

Vector<uint8_t> get_pack_key() {
	static_assert(sizeof(ZEMLO_PACK_KEY_HEX) == 65, "The pack key must be 64 hexadecimal digits.");
	Vector<uint8_t> key;
	key.resize(32);
	for (int i = 0; i < 32; i++) {
		key.ptrw()[i] = uint8_t(pack_key_nibble(ZEMLO_PACK_KEY_HEX[2 * i]) << 4) | pack_key_nibble(ZEMLO_PACK_KEY_HEX[2 * i + 1]);
	}
	return key;
}
