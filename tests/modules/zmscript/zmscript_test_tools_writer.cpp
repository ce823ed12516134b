// Test support: a ".zmc" writer that scans source text and stores what the binary reader replays.
#include "core/io/compression.h"
#include "core/io/marshalls.h"
#include "core/templates/hash_map.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

#include <algorithm>

namespace {

using WriterToken = ZMScriptTokenizer::Token;

struct ZMScriptWriterLineEntry {
	uint32_t token_index = 0;
	uint32_t line = 0;
	uint32_t column = 0;
	bool column_known = false;
};

void zmscript_writer_put_u32(Vector<uint8_t> &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

bool zmscript_writer_is_layout(WriterToken::Type p_type) {
	return p_type == WriterToken::TK_NEWLINE || p_type == WriterToken::TK_INDENT ||
			p_type == WriterToken::TK_DEDENT || p_type == WriterToken::TK_EOF;
}

bool zmscript_writer_has_index(WriterToken::Type p_type) {
	return p_type == WriterToken::TK_IDENTIFIER || p_type == WriterToken::TK_ANNOTATION ||
			p_type == WriterToken::TK_LITERAL || p_type == WriterToken::TK_ERROR;
}

int zmscript_writer_bracket_change(WriterToken::Type p_type) {
	switch (p_type) {
		case WriterToken::TK_PARENTHESIS_OPEN:
		case WriterToken::TK_BRACKET_OPEN:
		case WriterToken::TK_BRACE_OPEN:
			return 1;
		case WriterToken::TK_PARENTHESIS_CLOSE:
		case WriterToken::TK_BRACKET_CLOSE:
		case WriterToken::TK_BRACE_CLOSE:
			return -1;
		default:
			return 0;
	}
}

} // namespace

Vector<uint8_t> zmscript_write_binary(const String &p_source, uint8_t p_xor_key) {
	ZMScriptTokenizerText tokenizer;
	tokenizer.set_source_code(p_source);

	Vector<String> identifiers;
	HashMap<String, uint32_t> identifier_indices;
	Vector<Variant> constants;
	Vector<ZMScriptWriterLineEntry> lines;
	Vector<WriterToken> tokens;

	// A new logical line starts after a line break; inside brackets every new physical line gets an
	// entry too, because a lambda body there is laid out by lines once the parser asks for it.
	bool line_start = true;
	int bracket_depth = 0;
	int previous_end_line = 0;
	for (WriterToken token = tokenizer.scan(); token.type != WriterToken::TK_EOF; token = tokenizer.scan()) {
		if (zmscript_writer_is_layout(token.type)) {
			line_start = line_start || token.type == WriterToken::TK_NEWLINE;
			continue;
		}
		if (line_start || (bracket_depth > 0 && token.start_line > previous_end_line)) {
			ZMScriptWriterLineEntry entry;
			entry.token_index = uint32_t(tokens.size());
			entry.line = uint32_t(token.start_line);
			lines.push_back(entry);
			line_start = false;
		}
		// The indentation is that of the line's first real token: errors are reported at column 1.
		ZMScriptWriterLineEntry &last_entry = lines.write[lines.size() - 1];
		if (!last_entry.column_known && token.type != WriterToken::TK_ERROR) {
			last_entry.column = uint32_t(token.start_column);
			last_entry.column_known = true;
		}
		bracket_depth = std::max(0, bracket_depth + zmscript_writer_bracket_change(token.type));
		previous_end_line = token.end_line;
		tokens.push_back(token);
	}

	Vector<uint8_t> payload;
	Vector<uint8_t> token_bytes;
	for (const WriterToken &token : tokens) {
		if (!zmscript_writer_has_index(token.type)) {
			token_bytes.push_back(uint8_t(token.type));
			zmscript_writer_put_u32(token_bytes, uint32_t(token.start_line));
			continue;
		}
		uint32_t index = 0;
		if (token.type == WriterToken::TK_IDENTIFIER || token.type == WriterToken::TK_ANNOTATION) {
			const String name = token.literal;
			const uint32_t *known = identifier_indices.getptr(name);
			index = known != nullptr ? *known : uint32_t(identifiers.size());
			if (known == nullptr) {
				identifier_indices[name] = index;
				identifiers.push_back(name);
			}
		} else {
			index = uint32_t(constants.size());
			constants.push_back(token.literal);
		}
		zmscript_writer_put_u32(token_bytes, uint32_t(token.type) | 0x80u | (index << 8));
		zmscript_writer_put_u32(token_bytes, uint32_t(token.start_line));
	}

	zmscript_writer_put_u32(payload, uint32_t(identifiers.size()));
	zmscript_writer_put_u32(payload, uint32_t(constants.size()));
	zmscript_writer_put_u32(payload, uint32_t(lines.size()));
	zmscript_writer_put_u32(payload, uint32_t(tokens.size()));
	for (const String &name : identifiers) {
		zmscript_writer_put_u32(payload, uint32_t(name.length()));
		for (int i = 0; i < name.length(); i++) {
			const uint32_t code_point = uint32_t(name[i]);
			for (int k = 0; k < 4; k++) {
				payload.push_back(uint8_t(code_point >> (8 * k)) ^ p_xor_key);
			}
		}
	}
	for (const Variant &constant : constants) {
		int length = 0;
		encode_variant(constant, nullptr, length);
		const int64_t at = payload.size();
		payload.resize(at + length);
		encode_variant(constant, payload.ptrw() + at, length);
	}
	for (const ZMScriptWriterLineEntry &entry : lines) {
		zmscript_writer_put_u32(payload, entry.token_index);
		zmscript_writer_put_u32(payload, entry.line);
	}
	for (const ZMScriptWriterLineEntry &entry : lines) {
		zmscript_writer_put_u32(payload, entry.token_index);
		zmscript_writer_put_u32(payload, entry.column_known ? entry.column : 1);
	}
	payload.append_array(token_bytes);

	Vector<uint8_t> file;
	for (const char c : { 'Z', 'M', 'S', 'C' }) {
		file.push_back(uint8_t(c));
	}
	zmscript_writer_put_u32(file, 101);
	zmscript_writer_put_u32(file, 0);
	file.append_array(payload);
	return file;
}

Vector<uint8_t> zmscript_compress_binary(const Vector<uint8_t> &p_file) {
	const int64_t payload_size = p_file.size() - 12;
	Vector<uint8_t> compressed;
	compressed.resize(Compression::get_max_compressed_buffer_size(payload_size, Compression::MODE_ZSTD));
	const int64_t size =
			Compression::compress(compressed.ptrw(), p_file.ptr() + 12, payload_size, Compression::MODE_ZSTD);
	Vector<uint8_t> file = p_file.slice(0, 8);
	zmscript_writer_put_u32(file, uint32_t(payload_size));
	file.append_array(compressed.slice(0, size));
	return file;
}
