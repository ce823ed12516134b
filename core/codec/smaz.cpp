// SmazDecoder: the 254-entry codebook and the code reader.
#include "core/codec/smaz.h"

#include <cstdint>
#include <cstring>

namespace {

// Code 254 escapes one verbatim byte, code 255 a run of verbatim bytes; every other code is an entry.
constexpr int VERBATIM_BYTE = 254;
constexpr int VERBATIM_RUN = 255;

const char *const codebook[] = {
	" ", "the", "e", "t", "a", "of", "o", "and", "i", "n", "s", "e ", "r", " th",
	" t", "in", "he", "th", "h", "he ", "to", "\r\n", "l", "s ", "d", " a", "an",
	"er", "c", " o", "d ", "on", " of", "re", "of ", "t ", ", ", "is", "u", "at",
	"   ", "n ", "or", "which", "f", "m", "as", "it", "that", "\n", "was", "en",
	"  ", " w", "es", " an", " i", "\r", "f ", "g", "p", "nd", " s", "nd ", "ed ",
	"w", "ed", "http://", "for", "te", "ing", "y ", "The", " c", "ti", "r ", "his",
	"st", " in", "ar", "nt", ",", " to", "y", "ng", " h", "with", "le", "al", "to ",
	"b", "ou", "be", "were", " b", "se", "o ", "ent", "ha", "ng ", "their", "\"",
	"hi", "from", " f", "in ", "de", "ion", "me", "v", ".", "ve", "all", "re ",
	"ri", "ro", "is ", "co", "f t", "are", "ea", ". ", "her", " m", "er ", " p",
	"es ", "by", "they", "di", "ra", "ic", "not", "s, ", "d t", "at ", "ce", "la",
	"h ", "ne", "as ", "tio", "on ", "n t", "io", "we", " a ", "om", ", a", "s o",
	"ur", "li", "ll", "ch", "had", "this", "e t", "g ", "e\r\n", " wh", "ere",
	" co", "e o", "a ", "us", " d", "ss", "\n\r\n", "\r\n\r", "=\"", " be", " e",
	"s a", "ma", "one", "t t", "or ", "but", "el", "so", "l ", "e s", "s,", "no",
	"ter", " wa", "iv", "ho", "e a", " r", "hat", "s t", "ns", "ch ", "wh", "tr",
	"ut", "/", "have", "ly ", "ta", " ha", " on", "tha", "-", " l", "ati", "en ",
	"pe", " re", "there", "ass", "si", " fo", "wa", "ec", "our", "who", "its", "z",
	"fo", "rs", ">", "ot", "un", "<", "im", "th ", "nc", "ate", "><", "ver", "ad",
	" we", "ly", "ee", " n", "id", " cl", "ac", "il", "</", "rt", " wi", "div",
	"e, ", " it", "whi", " ma", "ge", "x", "e c", "men", ".com"
};
static_assert(sizeof(codebook) / sizeof(codebook[0]) == VERBATIM_BYTE, "One entry per code below 254.");

} // namespace

int SmazDecoder::decompress(const char *p_input, int p_length, char *r_output, int p_max_output) {
	const uint8_t *in = reinterpret_cast<const uint8_t *>(p_input);
	int read = 0;
	int written = 0;
	while (read < p_length) {
		const int code = in[read++];
		const char *bytes;
		int count;
		if (code == VERBATIM_BYTE) {
			if (read >= p_length) {
				break;
			}
			bytes = p_input + read;
			count = 1;
		} else if (code == VERBATIM_RUN) {
			if (read >= p_length) {
				break;
			}
			count = in[read++] + 1;
			if (p_length - read < count) {
				break;
			}
			bytes = p_input + read;
		} else {
			bytes = codebook[code];
			count = int(std::strlen(bytes));
		}
		if (p_max_output - written < count) {
			return p_max_output + 1;
		}
		std::memcpy(r_output + written, bytes, count);
		written += count;
		if (code >= VERBATIM_BYTE) {
			read += count;
		}
	}
	return written;
}
