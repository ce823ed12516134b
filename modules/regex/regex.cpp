// RegEx and RegExMatch: compiling, searching and substituting through PCRE2's 32-bit functions.
#include "modules/regex/regex.h"

#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

namespace {

// The library allocates through the engine allocator, without a size header.
void *regex_malloc(PCRE2_SIZE p_size, void *) {
	return Memory::alloc_static(p_size);
}

void regex_free(void *p_ptr, void *) {
	if (p_ptr) {
		Memory::free_static(p_ptr);
	}
}

pcre2_general_context_32 *general_context(void *p_ctx) {
	return static_cast<pcre2_general_context_32 *>(p_ctx);
}

pcre2_code_32 *compiled_code(void *p_code) {
	return static_cast<pcre2_code_32 *>(p_code);
}

PCRE2_SPTR32 code_units(const String &p_text) {
	return reinterpret_cast<PCRE2_SPTR32>(p_text.get_data());
}

String error_message(int p_code) {
	PCRE2_UCHAR32 buffer[256];
	pcre2_get_error_message_32(p_code, buffer, 256);
	return String(reinterpret_cast<const char32_t *>(buffer));
}

// Searches stop at p_end when it lies inside the subject; -1 and anything past the end mean the end.
PCRE2_SIZE searched_length(const String &p_subject, int32_t p_end) {
	const int32_t length = p_subject.length();
	return static_cast<PCRE2_SIZE>(p_end >= 0 && p_end < length ? p_end : length);
}

// An empty array typed for objects of class T, spelled like the typed-array type it stands for.
template <typename T>
Array TypedArray() {
	Array array;
	array.set_typed(Variant::OBJECT, T::get_class_static(), Variant());
	return array;
}

} // namespace

int32_t RegExMatch::_find(const Variant &p_name) const {
	if (p_name.get_type() == Variant::INT || p_name.get_type() == Variant::FLOAT) {
		const int64_t index = p_name;
		return index >= 0 && index < data.size() ? static_cast<int32_t>(index) : -1;
	}
	if (p_name.get_type() == Variant::STRING || p_name.get_type() == Variant::STRING_NAME) {
		const int32_t *group = names.getptr(String(p_name));
		return group ? *group : -1;
	}
	return -1;
}

void RegExMatch::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_subject"), &RegExMatch::get_subject);
	ClassDB::bind_method(D_METHOD("get_group_count"), &RegExMatch::get_group_count);
	ClassDB::bind_method(D_METHOD("get_names"), &RegExMatch::get_names);
	ClassDB::bind_method(D_METHOD("get_strings"), &RegExMatch::get_strings);
	ClassDB::bind_method(D_METHOD("get_string", "name"), &RegExMatch::get_string, DEFVAL(0));
	ClassDB::bind_method(D_METHOD("get_start", "name"), &RegExMatch::get_start, DEFVAL(0));
	ClassDB::bind_method(D_METHOD("get_end", "name"), &RegExMatch::get_end, DEFVAL(0));

	ADD_PROPERTY(PropertyInfo(Variant::STRING, "subject"), "", "get_subject");
	ADD_PROPERTY(PropertyInfo(Variant::DICTIONARY, "names"), "", "get_names");
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "strings"), "", "get_strings");
}

int32_t RegExMatch::get_group_count() const {
	return data.is_empty() ? 0 : static_cast<int32_t>(data.size() - 1);
}

Dictionary RegExMatch::get_names() const {
	Dictionary result;
	for (const KeyValue<String, int32_t> &entry : names) {
		result[entry.key] = entry.value;
	}
	return result;
}

PackedStringArray RegExMatch::get_strings() const {
	PackedStringArray result;
	for (const Range &range : data) {
		if (range.start == -1) {
			result.push_back(String());
			continue;
		}
		result.push_back(subject.substr(range.start, range.end - range.start));
	}
	return result;
}

String RegExMatch::get_string(const Variant &p_name) const {
	const int32_t id = _find(p_name);
	if (id < 0) {
		return String();
	}
	const Range &range = data[id];
	if (range.start == -1) {
		return String();
	}
	return subject.substr(range.start, range.end - range.start);
}

int32_t RegExMatch::get_start(const Variant &p_name) const {
	const int32_t id = _find(p_name);
	return id < 0 ? -1 : data[id].start;
}

int32_t RegExMatch::get_end(const Variant &p_name) const {
	const int32_t id = _find(p_name);
	return id < 0 ? -1 : data[id].end;
}

void RegEx::_bind_methods() {
	ClassDB::bind_static_method("RegEx", D_METHOD("create_from_string", "pattern", "show_error"),
			&RegEx::create_from_string, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("clear"), &RegEx::clear);
	ClassDB::bind_method(D_METHOD("compile", "pattern", "show_error"), &RegEx::compile, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("search", "subject", "offset", "end"), &RegEx::search, DEFVAL(0), DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("search_all", "subject", "offset", "end"), &RegEx::search_all, DEFVAL(0),
			DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("sub", "subject", "replacement", "all", "offset", "end"), &RegEx::sub,
			DEFVAL(false), DEFVAL(0), DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("is_valid"), &RegEx::is_valid);
	ClassDB::bind_method(D_METHOD("get_pattern"), &RegEx::get_pattern);
	ClassDB::bind_method(D_METHOD("get_group_count"), &RegEx::get_group_count);
	ClassDB::bind_method(D_METHOD("get_names"), &RegEx::get_names);
}

void RegEx::_bind_compat_methods() {
	// The class database has no compatibility form of its static binder: file the static binding as one.
	MethodBind *create_bind = create_static_method_bind(&RegEx::_create_from_string_bind_compat);
	create_bind->set_instance_class(get_class_name_static());
	binder_detail::file_method_bind(create_bind, true, D_METHOD("create_from_string", "pattern"));
	ClassDB::bind_compatibility_method(D_METHOD("compile", "pattern"), &RegEx::_compile_bind_compat);
}

Ref<RegEx> RegEx::_create_from_string_bind_compat(const String &p_pattern) {
	return create_from_string(p_pattern, true);
}

Error RegEx::_compile_bind_compat(const String &p_pattern) {
	return compile(p_pattern, true);
}

Ref<RegEx> RegEx::create_from_string(const String &p_pattern, bool p_show_error) {
	Ref<RegEx> regex;
	regex.instantiate();
	regex->compile(p_pattern, p_show_error);
	return regex;
}

RegEx::RegEx() {
	general_ctx = pcre2_general_context_create_32(&regex_malloc, &regex_free, nullptr);
}

RegEx::~RegEx() {
	clear();
	pcre2_general_context_free_32(general_context(general_ctx));
}

void RegEx::clear() {
	if (code) {
		pcre2_code_free_32(compiled_code(code));
		code = nullptr;
	}
}

Error RegEx::compile(const String &p_pattern, bool p_show_error) {
	pattern = p_pattern;
	clear();

	int error_code = 0;
	PCRE2_SIZE error_offset = 0;
	pcre2_compile_context_32 *compile_ctx = pcre2_compile_context_create_32(general_context(general_ctx));
	code = pcre2_compile_32(code_units(pattern), static_cast<PCRE2_SIZE>(pattern.length()), PCRE2_DUPNAMES,
			&error_code, &error_offset, compile_ctx);
	pcre2_compile_context_free_32(compile_ctx);

	if (code) {
		return OK;
	}
	if (p_show_error) {
		ERR_PRINT(String::num_uint64(error_offset) + ": " + error_message(error_code));
	}
	return FAILED;
}

Ref<RegExMatch> RegEx::search(const String &p_subject, int32_t p_offset, int32_t p_end) const {
	ERR_FAIL_COND_V(!is_valid(), nullptr);
	ERR_FAIL_COND_V_MSG(p_offset < 0, nullptr, "RegEx search offset must be >= 0");

	pcre2_code_32 *c = compiled_code(code);
	pcre2_general_context_32 *gctx = general_context(general_ctx);
	pcre2_match_context_32 *mctx = pcre2_match_context_create_32(gctx);
	pcre2_match_data_32 *match = pcre2_match_data_create_from_pattern_32(c, gctx);

	const int res = pcre2_match_32(c, code_units(p_subject), searched_length(p_subject, p_end),
			static_cast<PCRE2_SIZE>(p_offset), 0, match, mctx);
	if (res < 0) {
		pcre2_match_data_free_32(match);
		pcre2_match_context_free_32(mctx);
		return Ref<RegExMatch>();
	}

	Ref<RegExMatch> result;
	result.instantiate();
	const uint32_t size = pcre2_get_ovector_count_32(match);
	const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer_32(match);
	result->data.resize(size);
	for (uint32_t i = 0; i < size; i++) {
		// The low 32 bits of the library's unset value read as -1.
		RegExMatch::Range range;
		range.start = static_cast<int32_t>(static_cast<uint32_t>(ovector[i * 2]));
		range.end = static_cast<int32_t>(static_cast<uint32_t>(ovector[i * 2 + 1]));
		result->data.set(i, range);
	}
	pcre2_match_data_free_32(match);
	pcre2_match_context_free_32(mctx);

	result->subject = p_subject;

	uint32_t count = 0;
	const char32_t *table = nullptr;
	uint32_t entry_size = 0;
	pcre2_pattern_info_32(c, PCRE2_INFO_NAMECOUNT, &count);
	pcre2_pattern_info_32(c, PCRE2_INFO_NAMETABLE, &table);
	pcre2_pattern_info_32(c, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
	for (uint32_t i = 0; i < count; i++) {
		const char32_t *entry = table + i * entry_size;
		const int32_t id = static_cast<int32_t>(entry[0]);
		// With duplicate names, a name belongs to the first of its groups that took part.
		if (result->data[id].start == -1) {
			continue;
		}
		const String name(entry + 1);
		if (result->names.has(name)) {
			continue;
		}
		result->names.insert(name, id);
	}
	return result;
}

Array RegEx::search_all(const String &p_subject, int32_t p_offset, int32_t p_end) const {
	ERR_FAIL_COND_V_MSG(p_offset < 0, TypedArray<RegExMatch>(), "RegEx search offset must be >= 0");

	Array result = TypedArray<RegExMatch>();
	int32_t last_end = p_offset;
	for (Ref<RegExMatch> match = search(p_subject, last_end, p_end); match.is_valid();
			match = search(p_subject, last_end, p_end)) {
		last_end = match->get_end(0);
		// An empty match would be found again at the same place: step past it.
		if (match->get_start(0) == last_end) {
			last_end++;
		}
		result.push_back(match);
	}
	return result;
}

int RegEx::_sub(const String &p_subject, const String &p_replacement, int32_t p_offset, int32_t p_end,
		uint32_t p_flags, String &r_output) const {
	PCRE2_SIZE output_length = static_cast<PCRE2_SIZE>(p_subject.length()) + 1;
	Vector<char32_t> output;
	output.resize(static_cast<int64_t>(output_length) + 1);
	const PCRE2_SIZE length = searched_length(p_subject, p_end);

	pcre2_code_32 *c = compiled_code(code);
	pcre2_general_context_32 *gctx = general_context(general_ctx);
	pcre2_match_context_32 *mctx = pcre2_match_context_create_32(gctx);
	pcre2_match_data_32 *match = pcre2_match_data_create_from_pattern_32(c, gctx);

	const auto substitute = [&]() {
		return pcre2_substitute_32(c, code_units(p_subject), length, static_cast<PCRE2_SIZE>(p_offset), p_flags,
				match, mctx, code_units(p_replacement), static_cast<PCRE2_SIZE>(p_replacement.length()),
				reinterpret_cast<PCRE2_UCHAR32 *>(output.ptrw()), &output_length);
	};
	int res = substitute();
	if (res == PCRE2_ERROR_NOMEMORY) {
		// The library has told how much it needs; one more try with exactly that.
		output.resize(static_cast<int64_t>(output_length) + 1);
		res = substitute();
	}

	pcre2_match_data_free_32(match);
	pcre2_match_context_free_32(mctx);

	if (res < 0) {
		return res;
	}
	String text;
	text.append_utf32(output.ptr(), static_cast<int>(output_length));
	r_output = text + p_subject.substr(static_cast<int>(length));
	return res;
}

String RegEx::sub(const String &p_subject, const String &p_replacement, bool p_all, int32_t p_offset,
		int32_t p_end) const {
	ERR_FAIL_COND_V(!is_valid(), String());
	ERR_FAIL_COND_V_MSG(p_offset < 0, String(), "RegEx sub offset must be >= 0");

	uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
	if (p_all) {
		flags |= PCRE2_SUBSTITUTE_GLOBAL;
	}

	String output;
	const int res = _sub(p_subject, p_replacement, p_offset, p_end, flags, output);
	if (res < 0) {
		ERR_PRINT("PCRE2 Error: " + error_message(res));
		if (res == PCRE2_ERROR_NOSUBSTRING) {
			// A reference to a group the pattern lacks: substitute it with nothing instead.
			flags |= PCRE2_SUBSTITUTE_UNKNOWN_UNSET;
			_sub(p_subject, p_replacement, p_offset, p_end, flags, output);
		}
	}
	return output;
}

int32_t RegEx::get_group_count() const {
	ERR_FAIL_COND_V(!is_valid(), 0);
	uint32_t count = 0;
	pcre2_pattern_info_32(compiled_code(code), PCRE2_INFO_CAPTURECOUNT, &count);
	return static_cast<int32_t>(count);
}

PackedStringArray RegEx::get_names() const {
	PackedStringArray result;
	ERR_FAIL_COND_V(!is_valid(), result);

	uint32_t count = 0;
	const char32_t *table = nullptr;
	uint32_t entry_size = 0;
	pcre2_pattern_info_32(compiled_code(code), PCRE2_INFO_NAMECOUNT, &count);
	pcre2_pattern_info_32(compiled_code(code), PCRE2_INFO_NAMETABLE, &table);
	pcre2_pattern_info_32(compiled_code(code), PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
	for (uint32_t i = 0; i < count; i++) {
		const String name(table + i * entry_size + 1);
		if (!result.has(name)) {
			result.push_back(name);
		}
	}
	return result;
}
