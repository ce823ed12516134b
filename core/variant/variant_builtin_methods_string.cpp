// The built-in methods of String and StringName. The group runs first, so it creates the tables.
#include "core/variant/variant_builtin_methods.h"

namespace {

// Every instance method is registered on String and right after on StringName, where it runs on the
// name's text.
struct StringCasecmpTo : BuiltinMethodKind<Variant::STRING, true> {
	static constexpr const char *name = "casecmp_to";
	static int64_t op(const String &p_self, const String &p_to) { return p_self.casecmp_to(p_to); }
};
struct StringNameCasecmpTo : StringCasecmpTo {
	static constexpr Variant::Type base_type = Variant::STRING_NAME;
};

struct StringLength : BuiltinMethodKind<Variant::STRING, true> {
	static constexpr const char *name = "length";
	static int64_t op(const String &p_self) { return p_self.length(); }
};
struct StringNameLength : StringLength {
	static constexpr Variant::Type base_type = Variant::STRING_NAME;
};

struct StringSubstr : BuiltinMethodKind<Variant::STRING, true> {
	static constexpr const char *name = "substr";
	static String op(const String &p_self, int32_t p_from, int32_t p_chars) { return p_self.substr(p_from, p_chars); }
};
struct StringNameSubstr : StringSubstr {
	static constexpr Variant::Type base_type = Variant::STRING_NAME;
};

struct StringFind : BuiltinMethodKind<Variant::STRING, true> {
	static constexpr const char *name = "find";
	static int64_t op(const String &p_self, const String &p_what, int32_t p_from) { return p_self.find(p_what, p_from); }
};
struct StringNameFind : StringFind {
	static constexpr Variant::Type base_type = Variant::STRING_NAME;
};

struct StringNum : BuiltinMethodKind<Variant::STRING, false, true> {
	static constexpr const char *name = "num";
	static String op(double p_number, int32_t p_decimals) { return String::num(p_number, p_decimals); }
};

} // namespace

void register_builtin_methods_string() {
	allocate_builtin_method_tables();

	register_builtin_method<StringCasecmpTo>(Vector<String>(), Vector<Variant>());
	register_builtin_method<StringNameCasecmpTo>(Vector<String>(), Vector<Variant>());
	register_builtin_method<StringLength>(Vector<String>(), Vector<Variant>());
	register_builtin_method<StringNameLength>(Vector<String>(), Vector<Variant>());
	register_builtin_method<StringSubstr>(Vector<String>(), variant_vector_of(-1));
	register_builtin_method<StringNameSubstr>(Vector<String>(), variant_vector_of(-1));
	register_builtin_method<StringFind>(Vector<String>(), variant_vector_of(0));
	register_builtin_method<StringNameFind>(Vector<String>(), variant_vector_of(0));
	register_builtin_method<StringNum>(Vector<String>(), variant_vector_of(-1));
}
