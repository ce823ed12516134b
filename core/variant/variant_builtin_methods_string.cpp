// The built-in methods of String and StringName. The group runs first, so it creates the tables.
#include "core/variant/variant_builtin_methods.h"

#include "core/variant/packed_arrays.h"

namespace {

// Every instance method is registered on String and right after on StringName, where it runs on the
// name's text and answers what the String method answers.
using StringMethod = BuiltinMethodKind<Variant::STRING, true>;
using StringStaticMethod = BuiltinMethodKind<Variant::STRING, false, true>;

template <typename M>
struct OnStringName : M {
	static constexpr Variant::Type base_type = Variant::STRING_NAME;
};

// Comparison, search and editing.

struct StringCasecmpTo : StringMethod {
	static constexpr const char *name = "casecmp_to";
	static int64_t op(const String &p_self, const String &p_to) { return p_self.casecmp_to(p_to); }
};
struct StringNocasecmpTo : StringMethod {
	static constexpr const char *name = "nocasecmp_to";
	static int64_t op(const String &p_self, const String &p_to) { return p_self.nocasecmp_to(p_to); }
};
struct StringNaturalcasecmpTo : StringMethod {
	static constexpr const char *name = "naturalcasecmp_to";
	static int64_t op(const String &p_self, const String &p_to) { return p_self.naturalcasecmp_to(p_to); }
};
struct StringNaturalnocasecmpTo : StringMethod {
	static constexpr const char *name = "naturalnocasecmp_to";
	static int64_t op(const String &p_self, const String &p_to) { return p_self.naturalnocasecmp_to(p_to); }
};
struct StringFilecasecmpTo : StringMethod {
	static constexpr const char *name = "filecasecmp_to";
	static int64_t op(const String &p_self, const String &p_to) { return p_self.filecasecmp_to(p_to); }
};
struct StringFilenocasecmpTo : StringMethod {
	static constexpr const char *name = "filenocasecmp_to";
	static int64_t op(const String &p_self, const String &p_to) { return p_self.filenocasecmp_to(p_to); }
};
struct StringLength : StringMethod {
	static constexpr const char *name = "length";
	static int64_t op(const String &p_self) { return p_self.length(); }
};
struct StringSubstr : StringMethod {
	static constexpr const char *name = "substr";
	static String op(const String &p_self, int32_t p_from, int32_t p_chars) { return p_self.substr(p_from, p_chars); }
};
struct StringGetSlice : StringMethod {
	static constexpr const char *name = "get_slice";
	static String op(const String &p_self, const String &p_delimiter, int32_t p_slice) {
		return p_self.get_slice(p_delimiter, p_slice);
	}
};
struct StringGetSlicec : StringMethod {
	static constexpr const char *name = "get_slicec";
	static String op(const String &p_self, int32_t p_delimiter, int32_t p_slice) {
		return p_self.get_slicec(char32_t(p_delimiter), p_slice);
	}
};
struct StringGetSliceCount : StringMethod {
	static constexpr const char *name = "get_slice_count";
	static int64_t op(const String &p_self, const String &p_delimiter) { return p_self.get_slice_count(p_delimiter); }
};
struct StringFind : StringMethod {
	static constexpr const char *name = "find";
	static int64_t op(const String &p_self, const String &p_what, int32_t p_from) { return p_self.find(p_what, p_from); }
};
struct StringFindn : StringMethod {
	static constexpr const char *name = "findn";
	static int64_t op(const String &p_self, const String &p_what, int32_t p_from) {
		return p_self.findn(p_what, p_from);
	}
};
struct StringCount : StringMethod {
	static constexpr const char *name = "count";
	static int64_t op(const String &p_self, const String &p_what, int32_t p_from, int32_t p_to) {
		return p_self.count(p_what, p_from, p_to);
	}
};
struct StringCountn : StringMethod {
	static constexpr const char *name = "countn";
	static int64_t op(const String &p_self, const String &p_what, int32_t p_from, int32_t p_to) {
		return p_self.countn(p_what, p_from, p_to);
	}
};
struct StringRfind : StringMethod {
	static constexpr const char *name = "rfind";
	static int64_t op(const String &p_self, const String &p_what, int32_t p_from) {
		return p_self.rfind(p_what, p_from);
	}
};
struct StringRfindn : StringMethod {
	static constexpr const char *name = "rfindn";
	static int64_t op(const String &p_self, const String &p_what, int32_t p_from) {
		return p_self.rfindn(p_what, p_from);
	}
};
struct StringMatch : StringMethod {
	static constexpr const char *name = "match";
	static bool op(const String &p_self, const String &p_pattern) { return p_self.match(p_pattern); }
};
struct StringMatchn : StringMethod {
	static constexpr const char *name = "matchn";
	static bool op(const String &p_self, const String &p_pattern) { return p_self.matchn(p_pattern); }
};
struct StringBeginsWith : StringMethod {
	static constexpr const char *name = "begins_with";
	static bool op(const String &p_self, const String &p_text) { return p_self.begins_with(p_text); }
};
struct StringEndsWith : StringMethod {
	static constexpr const char *name = "ends_with";
	static bool op(const String &p_self, const String &p_text) { return p_self.ends_with(p_text); }
};
struct StringIsSubsequenceOf : StringMethod {
	static constexpr const char *name = "is_subsequence_of";
	static bool op(const String &p_self, const String &p_text) { return p_self.is_subsequence_of(p_text); }
};
struct StringIsSubsequenceOfn : StringMethod {
	static constexpr const char *name = "is_subsequence_ofn";
	static bool op(const String &p_self, const String &p_text) { return p_self.is_subsequence_ofn(p_text); }
};
struct StringBigrams : StringMethod {
	static constexpr const char *name = "bigrams";
	static PackedStringArray op(const String &p_self) { return p_self.bigrams(); }
};
struct StringSimilarity : StringMethod {
	static constexpr const char *name = "similarity";
	static float op(const String &p_self, const String &p_text) { return p_self.similarity(p_text); }
};
struct StringFormat : StringMethod {
	static constexpr const char *name = "format";
	static String op(const String &p_self, const Variant &p_values, const String &p_placeholder) {
		return p_self.format(p_values, p_placeholder);
	}
};
struct StringReplace : StringMethod {
	static constexpr const char *name = "replace";
	static String op(const String &p_self, const String &p_what, const String &p_with) {
		return p_self.replace(p_what, p_with);
	}
};
struct StringReplacen : StringMethod {
	static constexpr const char *name = "replacen";
	static String op(const String &p_self, const String &p_what, const String &p_with) {
		return p_self.replacen(p_what, p_with);
	}
};
struct StringReplaceChar : StringMethod {
	static constexpr const char *name = "replace_char";
	static String op(const String &p_self, int32_t p_key, int32_t p_with) {
		return p_self.replace_char(char32_t(p_key), char32_t(p_with));
	}
};
struct StringReplaceChars : StringMethod {
	static constexpr const char *name = "replace_chars";
	static String op(const String &p_self, const String &p_keys, int32_t p_with) {
		return p_self.replace_chars(p_keys, char32_t(p_with));
	}
};
struct StringRemoveChar : StringMethod {
	static constexpr const char *name = "remove_char";
	static String op(const String &p_self, int32_t p_what) { return p_self.remove_char(char32_t(p_what)); }
};
struct StringRemoveChars : StringMethod {
	static constexpr const char *name = "remove_chars";
	static String op(const String &p_self, const String &p_chars) { return p_self.remove_chars(p_chars); }
};
struct StringRepeat : StringMethod {
	static constexpr const char *name = "repeat";
	static String op(const String &p_self, int32_t p_count) { return p_self.repeat(p_count); }
};
struct StringReverse : StringMethod {
	static constexpr const char *name = "reverse";
	static String op(const String &p_self) { return p_self.reverse(); }
};
struct StringInsert : StringMethod {
	static constexpr const char *name = "insert";
	static String op(const String &p_self, int32_t p_at, const String &p_text) { return p_self.insert(p_at, p_text); }
};
struct StringErase : StringMethod {
	static constexpr const char *name = "erase";
	static String op(const String &p_self, int32_t p_at, int32_t p_chars) { return p_self.erase(p_at, p_chars); }
};

// Case, splitting, trimming, paths and hashing.

struct StringCapitalize : StringMethod {
	static constexpr const char *name = "capitalize";
	static String op(const String &p_self) { return p_self.capitalize(); }
};
struct StringToCamelCase : StringMethod {
	static constexpr const char *name = "to_camel_case";
	static String op(const String &p_self) { return p_self.to_camel_case(); }
};
struct StringToPascalCase : StringMethod {
	static constexpr const char *name = "to_pascal_case";
	static String op(const String &p_self) { return p_self.to_pascal_case(); }
};
struct StringToSnakeCase : StringMethod {
	static constexpr const char *name = "to_snake_case";
	static String op(const String &p_self) { return p_self.to_snake_case(); }
};
struct StringToKebabCase : StringMethod {
	static constexpr const char *name = "to_kebab_case";
	static String op(const String &p_self) { return p_self.to_kebab_case(); }
};
struct StringSplit : StringMethod {
	static constexpr const char *name = "split";
	static PackedStringArray op(const String &p_self, const String &p_delimiter, bool p_allow_empty, int32_t p_maxsplit) {
		return p_self.split(p_delimiter, p_allow_empty, p_maxsplit);
	}
};
struct StringRsplit : StringMethod {
	static constexpr const char *name = "rsplit";
	static PackedStringArray op(const String &p_self, const String &p_delimiter, bool p_allow_empty,
			int32_t p_maxsplit) {
		return p_self.rsplit(p_delimiter, p_allow_empty, p_maxsplit);
	}
};
struct StringSplitFloats : StringMethod {
	static constexpr const char *name = "split_floats";
	static PackedFloat64Array op(const String &p_self, const String &p_delimiter, bool p_allow_empty) {
		return p_self.split_floats(p_delimiter, p_allow_empty);
	}
};
struct StringJoin : StringMethod {
	static constexpr const char *name = "join";
	static String op(const String &p_self, const PackedStringArray &p_parts) { return p_self.join(p_parts); }
};
struct StringToUpper : StringMethod {
	static constexpr const char *name = "to_upper";
	static String op(const String &p_self) { return p_self.to_upper(); }
};
struct StringToLower : StringMethod {
	static constexpr const char *name = "to_lower";
	static String op(const String &p_self) { return p_self.to_lower(); }
};
struct StringLeft : StringMethod {
	static constexpr const char *name = "left";
	static String op(const String &p_self, int32_t p_count) { return p_self.left(p_count); }
};
struct StringRight : StringMethod {
	static constexpr const char *name = "right";
	static String op(const String &p_self, int32_t p_count) { return p_self.right(p_count); }
};
struct StringStripEdges : StringMethod {
	static constexpr const char *name = "strip_edges";
	static String op(const String &p_self, bool p_left, bool p_right) { return p_self.strip_edges(p_left, p_right); }
};
struct StringStripEscapes : StringMethod {
	static constexpr const char *name = "strip_escapes";
	static String op(const String &p_self) { return p_self.strip_escapes(); }
};
struct StringLstrip : StringMethod {
	static constexpr const char *name = "lstrip";
	static String op(const String &p_self, const String &p_chars) { return p_self.lstrip(p_chars); }
};
struct StringRstrip : StringMethod {
	static constexpr const char *name = "rstrip";
	static String op(const String &p_self, const String &p_chars) { return p_self.rstrip(p_chars); }
};
struct StringGetExtension : StringMethod {
	static constexpr const char *name = "get_extension";
	static String op(const String &p_self) { return p_self.get_extension(); }
};
struct StringGetBasename : StringMethod {
	static constexpr const char *name = "get_basename";
	static String op(const String &p_self) { return p_self.get_basename(); }
};
struct StringPathJoin : StringMethod {
	static constexpr const char *name = "path_join";
	static String op(const String &p_self, const String &p_path) { return p_self.path_join(p_path); }
};
struct StringUnicodeAt : StringMethod {
	static constexpr const char *name = "unicode_at";
	static uint32_t op(const String &p_self, int32_t p_at) { return uint32_t(p_self.unicode_at(p_at)); }
};
struct StringIndent : StringMethod {
	static constexpr const char *name = "indent";
	static String op(const String &p_self, const String &p_prefix) { return p_self.indent(p_prefix); }
};
struct StringDedent : StringMethod {
	static constexpr const char *name = "dedent";
	static String op(const String &p_self) { return p_self.dedent(); }
};
struct StringHash : StringMethod {
	static constexpr const char *name = "hash";
	static uint32_t op(const String &p_self) { return p_self.hash(); }
};
struct StringMd5Text : StringMethod {
	static constexpr const char *name = "md5_text";
	static String op(const String &p_self) { return p_self.md5_text(); }
};
struct StringSha1Text : StringMethod {
	static constexpr const char *name = "sha1_text";
	static String op(const String &p_self) { return p_self.sha1_text(); }
};
struct StringSha256Text : StringMethod {
	static constexpr const char *name = "sha256_text";
	static String op(const String &p_self) { return p_self.sha256_text(); }
};
struct StringMd5Buffer : StringMethod {
	static constexpr const char *name = "md5_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.md5_buffer(); }
};
struct StringSha1Buffer : StringMethod {
	static constexpr const char *name = "sha1_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.sha1_buffer(); }
};
struct StringSha256Buffer : StringMethod {
	static constexpr const char *name = "sha256_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.sha256_buffer(); }
};
struct StringIsEmpty : StringMethod {
	static constexpr const char *name = "is_empty";
	static bool op(const String &p_self) { return p_self.is_empty(); }
};
struct StringContains : StringMethod {
	static constexpr const char *name = "contains";
	static bool op(const String &p_self, const String &p_what) { return p_self.find(p_what) != -1; }
};
struct StringContainsn : StringMethod {
	static constexpr const char *name = "containsn";
	static bool op(const String &p_self, const String &p_what) { return p_self.findn(p_what) != -1; }
};
struct StringIsAbsolutePath : StringMethod {
	static constexpr const char *name = "is_absolute_path";
	static bool op(const String &p_self) { return p_self.is_absolute_path(); }
};
struct StringIsRelativePath : StringMethod {
	static constexpr const char *name = "is_relative_path";
	static bool op(const String &p_self) { return p_self.is_relative_path(); }
};
struct StringSimplifyPath : StringMethod {
	static constexpr const char *name = "simplify_path";
	static String op(const String &p_self) { return p_self.simplify_path(); }
};
struct StringGetBaseDir : StringMethod {
	static constexpr const char *name = "get_base_dir";
	static String op(const String &p_self) { return p_self.get_base_dir(); }
};
struct StringGetFile : StringMethod {
	static constexpr const char *name = "get_file";
	static String op(const String &p_self) { return p_self.get_file(); }
};

// Escaping, validation, conversion, padding and buffers.

struct StringXmlEscape : StringMethod {
	static constexpr const char *name = "xml_escape";
	static String op(const String &p_self, bool p_escape_quotes) { return p_self.xml_escape(p_escape_quotes); }
};
struct StringXmlUnescape : StringMethod {
	static constexpr const char *name = "xml_unescape";
	static String op(const String &p_self) { return p_self.xml_unescape(); }
};
struct StringUriEncode : StringMethod {
	static constexpr const char *name = "uri_encode";
	static String op(const String &p_self) { return p_self.uri_encode(); }
};
struct StringUriDecode : StringMethod {
	static constexpr const char *name = "uri_decode";
	static String op(const String &p_self) { return p_self.uri_decode(); }
};
struct StringUriFileDecode : StringMethod {
	static constexpr const char *name = "uri_file_decode";
	static String op(const String &p_self) { return p_self.uri_file_decode(); }
};
struct StringCEscape : StringMethod {
	static constexpr const char *name = "c_escape";
	static String op(const String &p_self) { return p_self.c_escape(); }
};
struct StringCUnescape : StringMethod {
	static constexpr const char *name = "c_unescape";
	static String op(const String &p_self) { return p_self.c_unescape(); }
};
struct StringJsonEscape : StringMethod {
	static constexpr const char *name = "json_escape";
	static String op(const String &p_self) { return p_self.json_escape(); }
};
struct StringValidateNodeName : StringMethod {
	static constexpr const char *name = "validate_node_name";
	static String op(const String &p_self) { return p_self.validate_node_name(); }
};
struct StringValidateFilename : StringMethod {
	static constexpr const char *name = "validate_filename";
	static String op(const String &p_self) { return p_self.validate_filename(); }
};
struct StringIsValidAsciiIdentifier : StringMethod {
	static constexpr const char *name = "is_valid_ascii_identifier";
	static bool op(const String &p_self) { return p_self.is_valid_ascii_identifier(); }
};
struct StringIsValidUnicodeIdentifier : StringMethod {
	static constexpr const char *name = "is_valid_unicode_identifier";
	static bool op(const String &p_self) { return p_self.is_valid_unicode_identifier(); }
};
// The older name of the ASCII test.
struct StringIsValidIdentifier : StringIsValidAsciiIdentifier {
	static constexpr const char *name = "is_valid_identifier";
};
struct StringIsValidInt : StringMethod {
	static constexpr const char *name = "is_valid_int";
	static bool op(const String &p_self) { return p_self.is_valid_int(); }
};
struct StringIsValidFloat : StringMethod {
	static constexpr const char *name = "is_valid_float";
	static bool op(const String &p_self) { return p_self.is_valid_float(); }
};
struct StringIsValidHexNumber : StringMethod {
	static constexpr const char *name = "is_valid_hex_number";
	static bool op(const String &p_self, bool p_with_prefix) { return p_self.is_valid_hex_number(p_with_prefix); }
};
struct StringIsValidHtmlColor : StringMethod {
	static constexpr const char *name = "is_valid_html_color";
	static bool op(const String &p_self) { return p_self.is_valid_html_color(); }
};
struct StringIsValidIpAddress : StringMethod {
	static constexpr const char *name = "is_valid_ip_address";
	static bool op(const String &p_self) { return p_self.is_valid_ip_address(); }
};
struct StringIsValidFilename : StringMethod {
	static constexpr const char *name = "is_valid_filename";
	static bool op(const String &p_self) { return p_self.is_valid_filename(); }
};
struct StringToInt : StringMethod {
	static constexpr const char *name = "to_int";
	static int64_t op(const String &p_self) { return p_self.to_int(); }
};
struct StringToFloat : StringMethod {
	static constexpr const char *name = "to_float";
	static double op(const String &p_self) { return p_self.to_float(); }
};
struct StringHexToInt : StringMethod {
	static constexpr const char *name = "hex_to_int";
	static int64_t op(const String &p_self) { return p_self.hex_to_int(); }
};
struct StringBinToInt : StringMethod {
	static constexpr const char *name = "bin_to_int";
	static int64_t op(const String &p_self) { return p_self.bin_to_int(); }
};
struct StringLpad : StringMethod {
	static constexpr const char *name = "lpad";
	static String op(const String &p_self, int32_t p_min_length, const String &p_fill) {
		return p_self.lpad(p_min_length, p_fill);
	}
};
struct StringRpad : StringMethod {
	static constexpr const char *name = "rpad";
	static String op(const String &p_self, int32_t p_min_length, const String &p_fill) {
		return p_self.rpad(p_min_length, p_fill);
	}
};
struct StringPadDecimals : StringMethod {
	static constexpr const char *name = "pad_decimals";
	static String op(const String &p_self, int32_t p_digits) { return p_self.pad_decimals(p_digits); }
};
struct StringPadZeros : StringMethod {
	static constexpr const char *name = "pad_zeros";
	static String op(const String &p_self, int32_t p_digits) { return p_self.pad_zeros(p_digits); }
};
struct StringTrimPrefix : StringMethod {
	static constexpr const char *name = "trim_prefix";
	static String op(const String &p_self, const String &p_prefix) { return p_self.trim_prefix(p_prefix); }
};
struct StringTrimSuffix : StringMethod {
	static constexpr const char *name = "trim_suffix";
	static String op(const String &p_self, const String &p_suffix) { return p_self.trim_suffix(p_suffix); }
};
struct StringToAsciiBuffer : StringMethod {
	static constexpr const char *name = "to_ascii_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.to_ascii_buffer(); }
};
struct StringToUtf8Buffer : StringMethod {
	static constexpr const char *name = "to_utf8_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.to_utf8_buffer(); }
};
struct StringToUtf16Buffer : StringMethod {
	static constexpr const char *name = "to_utf16_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.to_utf16_buffer(); }
};
struct StringToUtf32Buffer : StringMethod {
	static constexpr const char *name = "to_utf32_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.to_utf32_buffer(); }
};
struct StringToWcharBuffer : StringMethod {
	static constexpr const char *name = "to_wchar_buffer";
	static PackedByteArray op(const String &p_self) { return p_self.to_wchar_buffer(); }
};
struct StringToMultibyteCharBuffer : StringMethod {
	static constexpr const char *name = "to_multibyte_char_buffer";
	static PackedByteArray op(const String &p_self, const String &p_encoding) {
		return p_self.to_multibyte_char_buffer(p_encoding);
	}
};
struct StringHexDecode : StringMethod {
	static constexpr const char *name = "hex_decode";
	static PackedByteArray op(const String &p_self) { return p_self.hex_decode(); }
};

// Static constructors.

struct StringNumScientific : StringStaticMethod {
	static constexpr const char *name = "num_scientific";
	static String op(double p_number) { return String::num_scientific(p_number); }
};
struct StringNum : StringStaticMethod {
	static constexpr const char *name = "num";
	static String op(double p_number, int32_t p_decimals) { return String::num(p_number, p_decimals); }
};
struct StringNumInt64 : StringStaticMethod {
	static constexpr const char *name = "num_int64";
	static String op(int64_t p_number, int32_t p_base, bool p_capitalize) {
		return String::num_int64(p_number, p_base, p_capitalize);
	}
};
struct StringNumUint64 : StringStaticMethod {
	static constexpr const char *name = "num_uint64";
	static String op(uint64_t p_number, int32_t p_base, bool p_capitalize) {
		return String::num_uint64(p_number, p_base, p_capitalize);
	}
};
// A code point that cannot stand in a String is reported and becomes U+FFFD.
struct StringChr : StringStaticMethod {
	static constexpr const char *name = "chr";
	static String op(int32_t p_code) {
		const char32_t code = char32_t(uint32_t(p_code));
		String result;
		result.append_utf32(&code, 1);
		return result;
	}
};
struct StringHumanizeSize : StringStaticMethod {
	static constexpr const char *name = "humanize_size";
	static String op(uint64_t p_size) { return String::humanize_size(p_size); }
};

// The name's hash was computed when it was interned.
struct StringNameHash : BuiltinMethodKind<Variant::STRING_NAME, true> {
	static constexpr const char *name = "hash";
	static uint32_t op(const StringName &p_self) { return p_self.hash(); }
};

template <typename M>
void register_string_method(const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method<M>(Vector<String>(), p_defaults);
}

template <typename M>
void register_string_and_name_method(const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method<M>(Vector<String>(), p_defaults);
	register_builtin_method<OnStringName<M>>(Vector<String>(), p_defaults);
}

void register_string_search_methods() {
	register_string_and_name_method<StringCasecmpTo>();
	register_string_and_name_method<StringNocasecmpTo>();
	register_string_and_name_method<StringNaturalcasecmpTo>();
	register_string_and_name_method<StringNaturalnocasecmpTo>();
	register_string_and_name_method<StringFilecasecmpTo>();
	register_string_and_name_method<StringFilenocasecmpTo>();
	register_string_and_name_method<StringLength>();
	register_string_and_name_method<StringSubstr>(variant_vector_of(-1));
	register_string_and_name_method<StringGetSlice>();
	register_string_and_name_method<StringGetSlicec>();
	register_string_and_name_method<StringGetSliceCount>();
	register_string_and_name_method<StringFind>(variant_vector_of(0));
	register_string_and_name_method<StringFindn>(variant_vector_of(0));
	register_string_and_name_method<StringCount>(variant_vector_of(0, 0));
	register_string_and_name_method<StringCountn>(variant_vector_of(0, 0));
	register_string_and_name_method<StringRfind>(variant_vector_of(-1));
	register_string_and_name_method<StringRfindn>(variant_vector_of(-1));
	register_string_and_name_method<StringMatch>();
	register_string_and_name_method<StringMatchn>();
	register_string_and_name_method<StringBeginsWith>();
	register_string_and_name_method<StringEndsWith>();
	register_string_and_name_method<StringIsSubsequenceOf>();
	register_string_and_name_method<StringIsSubsequenceOfn>();
	register_string_and_name_method<StringBigrams>();
	register_string_and_name_method<StringSimilarity>();
	register_string_and_name_method<StringFormat>(variant_vector_of(String("{_}")));
	register_string_and_name_method<StringReplace>();
	register_string_and_name_method<StringReplacen>();
	register_string_and_name_method<StringReplaceChar>();
	register_string_and_name_method<StringReplaceChars>();
	register_string_and_name_method<StringRemoveChar>();
	register_string_and_name_method<StringRemoveChars>();
	register_string_and_name_method<StringRepeat>();
	register_string_and_name_method<StringReverse>();
	register_string_and_name_method<StringInsert>();
	register_string_and_name_method<StringErase>(variant_vector_of(1));
}

void register_string_case_and_path_methods() {
	register_string_and_name_method<StringCapitalize>();
	register_string_and_name_method<StringToCamelCase>();
	register_string_and_name_method<StringToPascalCase>();
	register_string_and_name_method<StringToSnakeCase>();
	register_string_and_name_method<StringToKebabCase>();
	register_string_and_name_method<StringSplit>(variant_vector_of(String(), true, 0));
	register_string_and_name_method<StringRsplit>(variant_vector_of(String(), true, 0));
	register_string_and_name_method<StringSplitFloats>(variant_vector_of(true));
	register_string_and_name_method<StringJoin>();
	register_string_and_name_method<StringToUpper>();
	register_string_and_name_method<StringToLower>();
	register_string_and_name_method<StringLeft>();
	register_string_and_name_method<StringRight>();
	register_string_and_name_method<StringStripEdges>(variant_vector_of(true, true));
	register_string_and_name_method<StringStripEscapes>();
	register_string_and_name_method<StringLstrip>();
	register_string_and_name_method<StringRstrip>();
	register_string_and_name_method<StringGetExtension>();
	register_string_and_name_method<StringGetBasename>();
	register_string_and_name_method<StringPathJoin>();
	register_string_and_name_method<StringUnicodeAt>();
	register_string_and_name_method<StringIndent>();
	register_string_and_name_method<StringDedent>();
	register_string_method<StringHash>();
	register_string_and_name_method<StringMd5Text>();
	register_string_and_name_method<StringSha1Text>();
	register_string_and_name_method<StringSha256Text>();
	register_string_and_name_method<StringMd5Buffer>();
	register_string_and_name_method<StringSha1Buffer>();
	register_string_and_name_method<StringSha256Buffer>();
	register_string_and_name_method<StringIsEmpty>();
	register_string_and_name_method<StringContains>();
	register_string_and_name_method<StringContainsn>();
	register_string_and_name_method<StringIsAbsolutePath>();
	register_string_and_name_method<StringIsRelativePath>();
	register_string_and_name_method<StringSimplifyPath>();
	register_string_and_name_method<StringGetBaseDir>();
	register_string_and_name_method<StringGetFile>();
}

void register_string_conversion_methods() {
	register_string_and_name_method<StringXmlEscape>(variant_vector_of(false));
	register_string_and_name_method<StringXmlUnescape>();
	register_string_and_name_method<StringUriEncode>();
	register_string_and_name_method<StringUriDecode>();
	register_string_and_name_method<StringUriFileDecode>();
	register_string_and_name_method<StringCEscape>();
	register_string_and_name_method<StringCUnescape>();
	register_string_and_name_method<StringJsonEscape>();
	register_string_and_name_method<StringValidateNodeName>();
	register_string_and_name_method<StringValidateFilename>();
	register_string_and_name_method<StringIsValidAsciiIdentifier>();
	register_string_and_name_method<StringIsValidUnicodeIdentifier>();
	register_string_and_name_method<StringIsValidIdentifier>();
	register_string_and_name_method<StringIsValidInt>();
	register_string_and_name_method<StringIsValidFloat>();
	register_string_and_name_method<StringIsValidHexNumber>(variant_vector_of(false));
	register_string_and_name_method<StringIsValidHtmlColor>();
	register_string_and_name_method<StringIsValidIpAddress>();
	register_string_and_name_method<StringIsValidFilename>();
	register_string_and_name_method<StringToInt>();
	register_string_and_name_method<StringToFloat>();
	register_string_and_name_method<StringHexToInt>();
	register_string_and_name_method<StringBinToInt>();
	register_string_and_name_method<StringLpad>(variant_vector_of(" "));
	register_string_and_name_method<StringRpad>(variant_vector_of(" "));
	register_string_and_name_method<StringPadDecimals>();
	register_string_and_name_method<StringPadZeros>();
	register_string_and_name_method<StringTrimPrefix>();
	register_string_and_name_method<StringTrimSuffix>();
	register_string_and_name_method<StringToAsciiBuffer>();
	register_string_and_name_method<StringToUtf8Buffer>();
	register_string_and_name_method<StringToUtf16Buffer>();
	register_string_and_name_method<StringToUtf32Buffer>();
	register_string_and_name_method<StringToWcharBuffer>();
	register_string_and_name_method<StringToMultibyteCharBuffer>(variant_vector_of(String()));
	register_string_and_name_method<StringHexDecode>();
	register_string_method<StringNumScientific>();
	register_string_method<StringNum>(variant_vector_of(-1));
	register_string_method<StringNumInt64>(variant_vector_of(10, false));
	register_string_method<StringNumUint64>(variant_vector_of(10, false));
	register_string_method<StringChr>();
	register_string_method<StringHumanizeSize>();
	register_builtin_method<StringNameHash>(Vector<String>(), Vector<Variant>());
}

} // namespace

void register_builtin_methods_string() {
	allocate_builtin_method_tables();

	register_string_search_methods();
	register_string_case_and_path_methods();
	register_string_conversion_methods();
}
