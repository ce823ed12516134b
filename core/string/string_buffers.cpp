// String byte buffers in each encoding, and the MD5, SHA-1 and SHA-256 digests of the UTF-8 text.
#include "core/string/string.h"

#include "core/crypto/crypto_core.h"
#include "core/os/os.h"

#include <cstring>

namespace {

PackedByteArray bytes_to_buffer(const void *p_bytes, int64_t p_count) {
	PackedByteArray buffer;
	if (p_count <= 0) {
		return buffer;
	}
	buffer.resize(p_count);
	std::memcpy(buffer.ptrw(), p_bytes, size_t(p_count));
	return buffer;
}

String digest_to_hex(const uint8_t *p_digest, int p_count) {
	static const char hex_digits[] = "0123456789abcdef";
	String text;
	text.resize(int64_t(p_count) * 2 + 1);
	char32_t *out = text.ptrw();
	for (int i = 0; i < p_count; i++) {
		*out++ = char32_t(hex_digits[p_digest[i] >> 4]);
		*out++ = char32_t(hex_digits[p_digest[i] & 0xF]);
	}
	*out = 0;
	return text;
}

// The digest functions' status is ignored: the output bytes are used as they are.
template <int DIGEST_SIZE>
void digest_utf8(const String &p_text, Error (*p_digest)(const uint8_t *, uint64_t, uint8_t *),
		uint8_t (&r_digest)[DIGEST_SIZE]) {
	const CharString text = p_text.utf8();
	(void)p_digest(reinterpret_cast<const uint8_t *>(text.get_data()), uint64_t(text.length()), r_digest);
}

} // namespace

PackedByteArray String::to_ascii_buffer() const {
	if (is_empty()) {
		return PackedByteArray();
	}
	const CharString text = ascii(false);
	return bytes_to_buffer(text.get_data(), text.length());
}

PackedByteArray String::to_utf8_buffer() const {
	if (is_empty()) {
		return PackedByteArray();
	}
	const CharString text = utf8();
	return bytes_to_buffer(text.get_data(), text.length());
}

PackedByteArray String::to_utf16_buffer() const {
	if (is_empty()) {
		return PackedByteArray();
	}
	const Char16String text = utf16();
	return bytes_to_buffer(text.get_data(), int64_t(text.length()) * int64_t(sizeof(char16_t)));
}

PackedByteArray String::to_utf32_buffer() const {
	if (is_empty()) {
		return PackedByteArray();
	}
	return bytes_to_buffer(get_data(), int64_t(length()) * int64_t(sizeof(char32_t)));
}

PackedByteArray String::to_wchar_buffer() const {
	static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide characters are 32-bit code points here");
	return to_utf32_buffer();
}

PackedByteArray String::to_multibyte_char_buffer(const String &p_encoding) const {
	// The encodings are the platform's to know; without an OS there is none.
	const OS *os = OS::get_singleton();
	return os ? os->string_to_multibyte(p_encoding, *this) : PackedByteArray();
}

PackedByteArray String::md5_buffer() const {
	uint8_t digest[16];
	digest_utf8(*this, CryptoCore::md5, digest);
	return bytes_to_buffer(digest, sizeof(digest));
}

PackedByteArray String::sha1_buffer() const {
	uint8_t digest[20];
	digest_utf8(*this, CryptoCore::sha1, digest);
	return bytes_to_buffer(digest, sizeof(digest));
}

PackedByteArray String::sha256_buffer() const {
	uint8_t digest[32];
	digest_utf8(*this, CryptoCore::sha256, digest);
	return bytes_to_buffer(digest, sizeof(digest));
}

String String::sha1_text() const {
	uint8_t digest[20];
	digest_utf8(*this, CryptoCore::sha1, digest);
	return digest_to_hex(digest, sizeof(digest));
}

String String::sha256_text() const {
	uint8_t digest[32];
	digest_utf8(*this, CryptoCore::sha256, digest);
	return digest_to_hex(digest, sizeof(digest));
}
