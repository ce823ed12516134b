// VariantParser: the reader of the text value format (streams, tokens, values, tags and assignments).
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"

#include <cstdint>

class FileAccess;
class Resource;

class VariantParser {
public:
	// A character source read ahead in chunks; `pending_char` is one character pushed back by a
	// consumer (0 for none), which read_char itself never looks at.
	struct Stream {
	private:
		static constexpr uint32_t CHUNK_SIZE = 2048;
		char32_t chunk[CHUNK_SIZE];
		uint32_t chunk_pos = 0;
		uint32_t chunk_len = 0;
		bool end_reached = false;

	protected:
		bool chunked = true;

		virtual uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) = 0;
		virtual bool _source_exhausted() const = 0;

	public:
		char32_t pending_char = 0;

		char32_t read_char();
		bool is_at_end() const { return chunked ? end_reached : _source_exhausted(); }
		virtual bool is_byte_stream() const = 0;

		explicit Stream(bool p_chunked = true) : chunked(p_chunked) {}
		virtual ~Stream() = default;
	};

	struct StreamFile : public Stream {
	protected:
		uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override;
		bool _source_exhausted() const override;

	public:
		Ref<FileAccess> file;

		bool is_byte_stream() const override { return true; }
		explicit StreamFile(bool p_chunked = true);
		~StreamFile() override;
	};

	struct StreamString : public Stream {
	protected:
		uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override;
		bool _source_exhausted() const override { return position > text.length(); }

	public:
		String text;
		int32_t position = 0;

		bool is_byte_stream() const override { return false; }
		StreamString() = default;
	};

	using ResolveResourceFunc = Error (*)(void *p_context, Stream *p_stream, Ref<Resource> &r_res, int &line,
			String &r_err_str);

	struct ResourceResolver {
		void *context = nullptr;
		ResolveResourceFunc resolve_resource = nullptr;
		ResolveResourceFunc resolve_ext_resource = nullptr;
		ResolveResourceFunc resolve_sub_resource = nullptr;
	};

	enum TextTokenKind : int32_t {
		TOKEN_BRACE_OPEN,
		TOKEN_BRACE_CLOSE,
		TOKEN_BRACKET_OPEN,
		TOKEN_BRACKET_CLOSE,
		TOKEN_PAREN_OPEN,
		TOKEN_PAREN_CLOSE,
		TOKEN_IDENTIFIER,
		TOKEN_STRING,
		TOKEN_STRING_NAME,
		TOKEN_NUMBER,
		TOKEN_COLOR,
		TOKEN_COLON,
		TOKEN_COMMA,
		TOKEN_PERIOD,
		TOKEN_EQUAL,
		TOKEN_EOF,
		TOKEN_ERROR,
		TOKEN_KIND_COUNT,
	};

	struct TextToken {
		TextTokenKind kind = TOKEN_EOF;
		Variant value;
	};

	struct ParsedTag {
		String name;
		HashMap<String, Variant> attributes;
	};

	// Nesting deeper than this is refused, so hostile text cannot exhaust the stack.
	static constexpr int MAX_NESTING_DEPTH = 1024;

	static const char *const token_kind_names[TOKEN_KIND_COUNT];

	static Error get_token(Stream *p_stream, TextToken &r_token, int &line, String &r_err_str);

	static Error parse_value_from_token(TextToken &token, Variant &value, Stream *p_stream, int &line,
			String &r_err_str, ResourceResolver *p_res_parser = nullptr);
	static Error parse_single_value(Stream *p_stream, Variant &r_ret, String &r_err_str, int &r_err_line,
			ResourceResolver *p_res_parser = nullptr);
	static Error parse_dictionary_body(Dictionary &object, Stream *p_stream, int &line, String &r_err_str,
			ResourceResolver *p_res_parser = nullptr);
	static Error parse_array_body(Array &array, Stream *p_stream, int &line, String &r_err_str,
			ResourceResolver *p_res_parser = nullptr);

	static Error parse_number_list(Stream *p_stream, Vector<float> &r_list, int &line, String &r_err_str);
	static Error parse_number_list(Stream *p_stream, Vector<int32_t> &r_list, int &line, String &r_err_str);
	static Error parse_number_list(Stream *p_stream, Vector<int64_t> &r_list, int &line, String &r_err_str);
	static Error parse_number_list(Stream *p_stream, Vector<double> &r_list, int &line, String &r_err_str);
	static Error parse_byte_list(Stream *p_stream, Vector<uint8_t> &r_list, int &line, String &r_err_str);

	static Error parse_tag_or_assignment(Stream *p_stream, int &line, String &r_err_str, ParsedTag &r_tag,
			String &r_assign, Variant &r_value, ResourceResolver *p_res_parser = nullptr, bool p_simple_tag = false);
	static Error parse_next_tag(Stream *p_stream, int &line, String &r_err_str, ParsedTag &r_tag,
			ResourceResolver *p_res_parser = nullptr, bool p_simple_tag = false);
	static Error parse_tag_body(TextToken &token, Stream *p_stream, int &line, String &r_err_str, ParsedTag &r_tag,
			ResourceResolver *p_res_parser = nullptr, bool p_simple_tag = false);
};
