// Fuzz target for the UTF-8 and UTF-16 decoders: arbitrary bytes in, re-encoding must round-trip.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/core_globals.h"
#include "core/string/string.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Every decoded String must come back unchanged through its encoder and the decoder.
void check_same_text(const String &p_expected, const String &p_actual) {
	if (p_expected.length() != p_actual.length() ||
			std::memcmp(p_expected.get_data(), p_actual.get_data(), p_expected.length() * sizeof(char32_t)) != 0) {
		__builtin_trap();
	}
}

void fuzz_utf8(const uint8_t *p_data, size_t p_size) {
	const std::string bytes(reinterpret_cast<const char *>(p_data), p_size);

	String decoded;
	decoded.append_utf8(bytes.data(), int(bytes.size()));
	// The 0-terminated form must stop at the same place.
	String terminated;
	terminated.append_utf8(bytes.c_str());
	check_same_text(decoded, terminated);

	// The decoder stores only scalar values and U+FFFD, so its text encodes to valid UTF-8.
	const CharString encoded = decoded.utf8();
	String again;
	if (again.append_utf8(encoded.get_data(), encoded.length()) != OK) {
		__builtin_trap();
	}
	// A leading U+FEFF re-encodes as a byte-order mark, which the decoder skips.
	if (decoded.length() > 0 && decoded[0] == 0xFEFF) {
		return;
	}
	check_same_text(decoded, again);
}

void fuzz_utf16(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return;
	}
	// The first byte picks the default byte order; the rest are the units.
	const bool little_endian = p_data[0] & 1;
	std::u16string units((p_size - 1) / 2, u'\0');
	std::memcpy(units.data(), p_data + 1, units.size() * sizeof(char16_t));

	String decoded;
	decoded.append_utf16(units.data(), int(units.size()), little_endian);
	String terminated;
	terminated.append_utf16(units.c_str(), -1, little_endian);
	check_same_text(decoded, terminated);

	// Unpaired surrogates are kept, so the host-order encoding decodes to the same code points,
	// unless the text starts with something that reads as a byte-order mark.
	const Char16String encoded = decoded.utf16();
	String again;
	again.append_utf16(encoded.get_data(), encoded.length());
	if (decoded.length() > 0 && (decoded[0] == 0xFEFF || decoded[0] == 0xFFFE)) {
		return;
	}
	check_same_text(decoded, again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	// Defective input is expected: keep the reports off the fuzzer's output.
	CoreGlobals::print_error_messages = false;
	fuzz_utf8(p_data, p_size);
	fuzz_utf16(p_data, p_size);
	return 0;
}
