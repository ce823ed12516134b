// The built-in methods of Dictionary: each hands its work to one Dictionary operation.
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_builtin_methods.h"

namespace {

using DictionaryConst = BuiltinMethodKind<Variant::DICTIONARY, true>;
using DictionaryWrite = BuiltinMethodKind<Variant::DICTIONARY, false>;

#define DICTIONARY_METHOD(m_struct, m_kind, m_name, m_returns, m_signature, m_body) \
	struct m_struct : m_kind {                                                        \
		static constexpr const char *name = m_name;                                   \
		static m_returns op m_signature { m_body; }                                   \
	};

DICTIONARY_METHOD(DictionarySize, DictionaryConst, "size", int64_t, (const Dictionary &p_self), return p_self.size())
DICTIONARY_METHOD(DictionaryIsEmpty, DictionaryConst, "is_empty", bool, (const Dictionary &p_self), return p_self.is_empty())
DICTIONARY_METHOD(DictionaryClear, DictionaryWrite, "clear", void, (Dictionary & p_self), p_self.clear())
DICTIONARY_METHOD(DictionaryAssign, DictionaryWrite, "assign", void, (Dictionary & p_self, const Dictionary &p_source),
		p_self.assign(p_source))
DICTIONARY_METHOD(DictionarySort, DictionaryWrite, "sort", void, (Dictionary & p_self), p_self.sort())
DICTIONARY_METHOD(DictionaryMerge, DictionaryWrite, "merge", void,
		(Dictionary & p_self, const Dictionary &p_other, bool p_overwrite), p_self.merge(p_other, p_overwrite))
DICTIONARY_METHOD(DictionaryMerged, DictionaryConst, "merged", Dictionary,
		(const Dictionary &p_self, const Dictionary &p_other, bool p_overwrite), return p_self.merged(p_other, p_overwrite))
DICTIONARY_METHOD(DictionaryHas, DictionaryConst, "has", bool, (const Dictionary &p_self, const Variant &p_key),
		return p_self.has(p_key))
DICTIONARY_METHOD(DictionaryHasAll, DictionaryConst, "has_all", bool, (const Dictionary &p_self, const Array &p_keys),
		return p_self.has_all(p_keys))
DICTIONARY_METHOD(DictionaryFindKey, DictionaryConst, "find_key", Variant, (const Dictionary &p_self, const Variant &p_value),
		return p_self.find_key(p_value))
DICTIONARY_METHOD(DictionaryErase, DictionaryWrite, "erase", bool, (Dictionary & p_self, const Variant &p_key),
		return p_self.erase(p_key))
DICTIONARY_METHOD(DictionaryHash, DictionaryConst, "hash", int64_t, (const Dictionary &p_self), return int64_t(p_self.hash()))
DICTIONARY_METHOD(DictionaryKeys, DictionaryConst, "keys", Array, (const Dictionary &p_self), return p_self.keys())
DICTIONARY_METHOD(DictionaryValues, DictionaryConst, "values", Array, (const Dictionary &p_self), return p_self.values())
DICTIONARY_METHOD(DictionaryDuplicate, DictionaryConst, "duplicate", Dictionary, (const Dictionary &p_self, bool p_deep),
		return p_self.duplicate(p_deep))
DICTIONARY_METHOD(DictionaryDuplicateDeep, DictionaryConst, "duplicate_deep", Dictionary,
		(const Dictionary &p_self, int64_t p_mode), return p_self.duplicate_deep(DeepDuplicateMode(int32_t(p_mode))))
DICTIONARY_METHOD(DictionaryGet, DictionaryConst, "get", Variant,
		(const Dictionary &p_self, const Variant &p_key, const Variant &p_default), return p_self.get(p_key, p_default))
DICTIONARY_METHOD(DictionaryGetOrAdd, DictionaryWrite, "get_or_add", Variant,
		(Dictionary & p_self, const Variant &p_key, const Variant &p_default), return p_self.get_or_add(p_key, p_default))
DICTIONARY_METHOD(DictionarySet, DictionaryWrite, "set", bool,
		(Dictionary & p_self, const Variant &p_key, const Variant &p_value), return p_self.set(p_key, p_value))
DICTIONARY_METHOD(DictionaryIsTyped, DictionaryConst, "is_typed", bool, (const Dictionary &p_self), return p_self.is_typed())
DICTIONARY_METHOD(DictionaryIsTypedKey, DictionaryConst, "is_typed_key", bool, (const Dictionary &p_self),
		return p_self.is_typed_key())
DICTIONARY_METHOD(DictionaryIsTypedValue, DictionaryConst, "is_typed_value", bool, (const Dictionary &p_self),
		return p_self.is_typed_value())
DICTIONARY_METHOD(DictionaryIsSameTyped, DictionaryConst, "is_same_typed", bool,
		(const Dictionary &p_self, const Dictionary &p_other), return p_self.is_same_typed(p_other))
DICTIONARY_METHOD(DictionaryIsSameTypedKey, DictionaryConst, "is_same_typed_key", bool,
		(const Dictionary &p_self, const Dictionary &p_other), return p_self.is_same_typed_key(p_other))
DICTIONARY_METHOD(DictionaryIsSameTypedValue, DictionaryConst, "is_same_typed_value", bool,
		(const Dictionary &p_self, const Dictionary &p_other), return p_self.is_same_typed_value(p_other))
DICTIONARY_METHOD(DictionaryGetTypedKeyBuiltin, DictionaryConst, "get_typed_key_builtin", int64_t,
		(const Dictionary &p_self), return int64_t(p_self.get_typed_key_builtin()))
DICTIONARY_METHOD(DictionaryGetTypedValueBuiltin, DictionaryConst, "get_typed_value_builtin", int64_t,
		(const Dictionary &p_self), return int64_t(p_self.get_typed_value_builtin()))
DICTIONARY_METHOD(DictionaryGetTypedKeyClassName, DictionaryConst, "get_typed_key_class_name", StringName,
		(const Dictionary &p_self), return p_self.get_typed_key_class_name())
DICTIONARY_METHOD(DictionaryGetTypedValueClassName, DictionaryConst, "get_typed_value_class_name", StringName,
		(const Dictionary &p_self), return p_self.get_typed_value_class_name())
DICTIONARY_METHOD(DictionaryGetTypedKeyScript, DictionaryConst, "get_typed_key_script", Variant,
		(const Dictionary &p_self), return p_self.get_typed_key_script())
DICTIONARY_METHOD(DictionaryGetTypedValueScript, DictionaryConst, "get_typed_value_script", Variant,
		(const Dictionary &p_self), return p_self.get_typed_value_script())
DICTIONARY_METHOD(DictionaryMakeReadOnly, DictionaryWrite, "make_read_only", void, (Dictionary & p_self),
		p_self.make_read_only())
DICTIONARY_METHOD(DictionaryIsReadOnly, DictionaryConst, "is_read_only", bool, (const Dictionary &p_self),
		return p_self.is_read_only())
DICTIONARY_METHOD(DictionaryRecursiveEqual, DictionaryConst, "recursive_equal", bool,
		(const Dictionary &p_self, const Dictionary &p_other, int32_t p_recursion_count),
		return p_self.recursive_equal(p_other, p_recursion_count))

#undef DICTIONARY_METHOD

template <typename... Methods>
void register_dictionary_methods() {
	(register_builtin_method<Methods>(Vector<String>(), Vector<Variant>()), ...);
}

template <typename M, typename... Defaults>
void register_dictionary_method_with(const Defaults &...p_defaults) {
	register_builtin_method<M>(Vector<String>(), variant_vector_of(p_defaults...));
}

} // namespace

void register_builtin_methods_dictionary() {
	register_dictionary_methods<DictionarySize, DictionaryIsEmpty, DictionaryClear, DictionaryAssign, DictionarySort>();
	register_dictionary_method_with<DictionaryMerge>(false);
	register_dictionary_method_with<DictionaryMerged>(false);
	register_dictionary_methods<DictionaryHas, DictionaryHasAll, DictionaryFindKey, DictionaryErase, DictionaryHash,
			DictionaryKeys, DictionaryValues>();
	register_dictionary_method_with<DictionaryDuplicate>(false);
	register_dictionary_method_with<DictionaryDuplicateDeep>(int64_t(DEEP_DUPLICATE_INTERNAL));
	register_dictionary_method_with<DictionaryGet>(Variant());
	register_dictionary_method_with<DictionaryGetOrAdd>(Variant());
	register_dictionary_methods<DictionarySet, DictionaryIsTyped, DictionaryIsTypedKey, DictionaryIsTypedValue,
			DictionaryIsSameTyped, DictionaryIsSameTypedKey, DictionaryIsSameTypedValue, DictionaryGetTypedKeyBuiltin,
			DictionaryGetTypedValueBuiltin, DictionaryGetTypedKeyClassName, DictionaryGetTypedValueClassName,
			DictionaryGetTypedKeyScript, DictionaryGetTypedValueScript, DictionaryMakeReadOnly, DictionaryIsReadOnly,
			DictionaryRecursiveEqual>();
}
