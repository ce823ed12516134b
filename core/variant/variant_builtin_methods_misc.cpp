// The built-in methods of RID, NodePath, Callable, Signal, the transforms, Basis, AABB, Projection and
// Dictionary.
#include "core/variant/variant_builtin_methods.h"

namespace {

struct DictionarySize : BuiltinMethodKind<Variant::DICTIONARY, true> {
	static constexpr const char *name = "size";
	static int64_t op(const Dictionary &p_self) { return p_self.size(); }
};

struct DictionaryHas : BuiltinMethodKind<Variant::DICTIONARY, true> {
	static constexpr const char *name = "has";
	static bool op(const Dictionary &p_self, const Variant &p_key) { return p_self.has(p_key); }
};

struct DictionaryGet : BuiltinMethodKind<Variant::DICTIONARY, true> {
	static constexpr const char *name = "get";
	static Variant op(const Dictionary &p_self, const Variant &p_key, const Variant &p_default) {
		return p_self.get(p_key, p_default);
	}
};

} // namespace

void register_builtin_methods_misc() {
	register_builtin_method<DictionarySize>(Vector<String>(), Vector<Variant>());
	register_builtin_method<DictionaryHas>(Vector<String>(), Vector<Variant>());
	register_builtin_method<DictionaryGet>(Vector<String>(), variant_vector_of(Variant()));
}
