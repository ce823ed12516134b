// The built-in methods of Array, then those of the packed arrays, with the older signatures kept for
// native extensions.
#include "core/os/error_macros.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant_builtin_methods.h"

namespace {

// Where the element access reports say they come from: fixed, whatever the source layout.
constexpr const char *ARRAY_ACCESS_REPORT_FILE = "core/variant/variant_call";
constexpr int ARRAY_ACCESS_REPORT_LINE = 681;

using ArrayConst = BuiltinMethodKind<Variant::ARRAY, true>;
using ArrayWrite = BuiltinMethodKind<Variant::ARRAY, false>;

bool array_index_valid(const Array &p_instance, int64_t p_index, const char *p_function) {
	if (p_index >= 0 && p_index < int64_t(p_instance.size())) {
		return true;
	}
	report_index_error(p_function, ARRAY_ACCESS_REPORT_FILE, ARRAY_ACCESS_REPORT_LINE, p_index, p_instance.size(),
			"p_index", "p_instance->size()");
	return false;
}

#define ARRAY_METHOD(m_struct, m_kind, m_name, m_returns, m_signature, m_body) \
	struct m_struct : m_kind {                                                   \
		static constexpr const char *name = m_name;                              \
		static m_returns op m_signature { m_body; }                              \
	};

ARRAY_METHOD(ArraySize, ArrayConst, "size", int64_t, (const Array &p_self), return p_self.size())
ARRAY_METHOD(ArrayIsEmpty, ArrayConst, "is_empty", bool, (const Array &p_self), return p_self.is_empty())
ARRAY_METHOD(ArrayClear, ArrayWrite, "clear", void, (Array & p_self), p_self.clear())
ARRAY_METHOD(ArrayHash, ArrayConst, "hash", int64_t, (const Array &p_self), return int64_t(p_self.hash()))
ARRAY_METHOD(ArrayAssign, ArrayWrite, "assign", void, (Array & p_self, const Array &p_other), p_self.assign(p_other))

struct ArrayGet : ArrayConst {
	static constexpr const char *name = "get";
	// A negative index is not counted from the end here.
	static Variant op(const Array &p_self, int64_t p_index) {
		if (!array_index_valid(p_self, p_index, "func_Array_get")) {
			return Variant();
		}
		return p_self.get(int(p_index));
	}
};

struct ArraySet : ArrayWrite {
	static constexpr const char *name = "set";
	static void op(Array &p_self, int64_t p_index, const Variant &p_value) {
		if (!array_index_valid(p_self, p_index, "func_Array_set")) {
			return;
		}
		p_self.set(int(p_index), p_value);
	}
};

ARRAY_METHOD(ArrayPushBack, ArrayWrite, "push_back", void, (Array & p_self, const Variant &p_value), p_self.push_back(p_value))
ARRAY_METHOD(ArrayPushFront, ArrayWrite, "push_front", void, (Array & p_self, const Variant &p_value), p_self.push_front(p_value))
ARRAY_METHOD(ArrayAppend, ArrayWrite, "append", void, (Array & p_self, const Variant &p_value), p_self.push_back(p_value))
ARRAY_METHOD(ArrayAppendArray, ArrayWrite, "append_array", void, (Array & p_self, const Array &p_other), p_self.append_array(p_other))
ARRAY_METHOD(ArrayResize, ArrayWrite, "resize", int64_t, (Array & p_self, int32_t p_size), return int64_t(p_self.resize(p_size)))
ARRAY_METHOD(ArrayInsert, ArrayWrite, "insert", int64_t, (Array & p_self, int32_t p_index, const Variant &p_value),
		return int64_t(p_self.insert(p_index, p_value)))
ARRAY_METHOD(ArrayRemoveAt, ArrayWrite, "remove_at", void, (Array & p_self, int32_t p_index), p_self.remove_at(p_index))
ARRAY_METHOD(ArrayFill, ArrayWrite, "fill", void, (Array & p_self, const Variant &p_value), p_self.fill(p_value))
ARRAY_METHOD(ArrayErase, ArrayWrite, "erase", void, (Array & p_self, const Variant &p_value), p_self.erase(p_value))
ARRAY_METHOD(ArrayFront, ArrayConst, "front", Variant, (const Array &p_self), return p_self.front())
ARRAY_METHOD(ArrayBack, ArrayConst, "back", Variant, (const Array &p_self), return p_self.back())
ARRAY_METHOD(ArrayPickRandom, ArrayConst, "pick_random", Variant, (const Array &p_self), return p_self.pick_random())

ARRAY_METHOD(ArrayFind, ArrayConst, "find", int64_t, (const Array &p_self, const Variant &p_value, int32_t p_from),
		return p_self.find(p_value, p_from))
ARRAY_METHOD(ArrayFindCustom, ArrayConst, "find_custom", int64_t,
		(const Array &p_self, const Callable &p_predicate, int32_t p_from), return p_self.find_custom(p_predicate, p_from))
ARRAY_METHOD(ArrayRfind, ArrayConst, "rfind", int64_t, (const Array &p_self, const Variant &p_value, int32_t p_from),
		return p_self.rfind(p_value, p_from))
ARRAY_METHOD(ArrayRfindCustom, ArrayConst, "rfind_custom", int64_t,
		(const Array &p_self, const Callable &p_predicate, int32_t p_from), return p_self.rfind_custom(p_predicate, p_from))
ARRAY_METHOD(ArrayCount, ArrayConst, "count", int64_t, (const Array &p_self, const Variant &p_value), return p_self.count(p_value))
ARRAY_METHOD(ArrayHas, ArrayConst, "has", bool, (const Array &p_self, const Variant &p_value), return p_self.has(p_value))
ARRAY_METHOD(ArrayPopBack, ArrayWrite, "pop_back", Variant, (Array & p_self), return p_self.pop_back())
ARRAY_METHOD(ArrayPopFront, ArrayWrite, "pop_front", Variant, (Array & p_self), return p_self.pop_front())
ARRAY_METHOD(ArrayPopAt, ArrayWrite, "pop_at", Variant, (Array & p_self, int32_t p_index), return p_self.pop_at(p_index))
ARRAY_METHOD(ArraySort, ArrayWrite, "sort", void, (Array & p_self), p_self.sort())
ARRAY_METHOD(ArraySortCustom, ArrayWrite, "sort_custom", void, (Array & p_self, const Callable &p_comparator),
		p_self.sort_custom(p_comparator))
ARRAY_METHOD(ArrayShuffle, ArrayWrite, "shuffle", void, (Array & p_self), p_self.shuffle())
ARRAY_METHOD(ArrayBsearch, ArrayConst, "bsearch", int64_t, (const Array &p_self, const Variant &p_value, bool p_before),
		return p_self.bsearch(p_value, p_before))
ARRAY_METHOD(ArrayBsearchCustom, ArrayConst, "bsearch_custom", int64_t,
		(const Array &p_self, const Variant &p_value, const Callable &p_comparator, bool p_before),
		return p_self.bsearch_custom(p_value, p_comparator, p_before))
ARRAY_METHOD(ArrayReverse, ArrayWrite, "reverse", void, (Array & p_self), p_self.reverse())
ARRAY_METHOD(ArrayDuplicate, ArrayConst, "duplicate", Array, (const Array &p_self, bool p_deep), return p_self.duplicate(p_deep))
ARRAY_METHOD(ArrayDuplicateDeep, ArrayConst, "duplicate_deep", Array, (const Array &p_self, int64_t p_mode),
		return p_self.duplicate_deep(DeepDuplicateMode(int32_t(p_mode))))
ARRAY_METHOD(ArraySlice, ArrayConst, "slice", Array,
		(const Array &p_self, int32_t p_begin, int32_t p_end, int32_t p_step, bool p_deep),
		return p_self.slice(p_begin, p_end, p_step, p_deep))
ARRAY_METHOD(ArrayFilter, ArrayConst, "filter", Array, (const Array &p_self, const Callable &p_predicate), return p_self.filter(p_predicate))
ARRAY_METHOD(ArrayMap, ArrayConst, "map", Array, (const Array &p_self, const Callable &p_transform), return p_self.map(p_transform))
ARRAY_METHOD(ArrayReduce, ArrayConst, "reduce", Variant, (const Array &p_self, const Callable &p_combiner, const Variant &p_initial),
		return p_self.reduce(p_combiner, p_initial))
ARRAY_METHOD(ArrayAny, ArrayConst, "any", bool, (const Array &p_self, const Callable &p_predicate), return p_self.any(p_predicate))
ARRAY_METHOD(ArrayAll, ArrayConst, "all", bool, (const Array &p_self, const Callable &p_predicate), return p_self.all(p_predicate))
ARRAY_METHOD(ArrayMax, ArrayConst, "max", Variant, (const Array &p_self), return p_self.max())
ARRAY_METHOD(ArrayMin, ArrayConst, "min", Variant, (const Array &p_self), return p_self.min())
ARRAY_METHOD(ArrayIsTyped, ArrayConst, "is_typed", bool, (const Array &p_self), return p_self.is_typed())
ARRAY_METHOD(ArrayIsSameTyped, ArrayConst, "is_same_typed", bool, (const Array &p_self, const Array &p_other),
		return p_self.is_same_typed(p_other))
ARRAY_METHOD(ArrayGetTypedBuiltin, ArrayConst, "get_typed_builtin", int64_t, (const Array &p_self),
		return int64_t(p_self.get_typed_builtin()))
ARRAY_METHOD(ArrayGetTypedClassName, ArrayConst, "get_typed_class_name", StringName, (const Array &p_self),
		return p_self.get_typed_class_name())
ARRAY_METHOD(ArrayGetTypedScript, ArrayConst, "get_typed_script", Variant, (const Array &p_self), return p_self.get_typed_script())
ARRAY_METHOD(ArrayMakeReadOnly, ArrayWrite, "make_read_only", void, (Array & p_self), p_self.make_read_only())
ARRAY_METHOD(ArrayIsReadOnly, ArrayConst, "is_read_only", bool, (const Array &p_self), return p_self.is_read_only())

#undef ARRAY_METHOD

template <typename... Methods>
void register_array_methods_without_defaults() {
	(register_builtin_method<Methods>(Vector<String>(), Vector<Variant>()), ...);
}

template <typename M, typename... Defaults>
void register_array_method(const Defaults &...p_defaults) {
	register_builtin_method<M>(Vector<String>(), variant_vector_of(p_defaults...));
}

void register_array_access_and_mutation() {
	register_array_methods_without_defaults<ArraySize, ArrayIsEmpty, ArrayClear, ArrayHash, ArrayAssign, ArrayGet,
			ArraySet, ArrayPushBack, ArrayPushFront, ArrayAppend, ArrayAppendArray, ArrayResize, ArrayInsert,
			ArrayRemoveAt, ArrayFill, ArrayErase, ArrayFront, ArrayBack, ArrayPickRandom>();
}

void register_array_search_and_ordering() {
	register_array_method<ArrayFind>(int64_t(0));
	register_array_method<ArrayFindCustom>(int64_t(0));
	register_array_method<ArrayRfind>(int64_t(-1));
	register_array_method<ArrayRfindCustom>(int64_t(-1));
	register_array_methods_without_defaults<ArrayCount, ArrayHas, ArrayPopBack, ArrayPopFront, ArrayPopAt, ArraySort,
			ArraySortCustom, ArrayShuffle>();
	register_array_method<ArrayBsearch>(true);
	register_array_method<ArrayBsearchCustom>(true);
	register_array_methods_without_defaults<ArrayReverse>();
	register_array_method<ArrayDuplicate>(false);
	register_array_method<ArrayDuplicateDeep>(int64_t(DEEP_DUPLICATE_INTERNAL));
	register_array_method<ArraySlice>(int64_t(INT32_MAX), int64_t(1), false);
	register_array_methods_without_defaults<ArrayFilter, ArrayMap>();
	register_array_method<ArrayReduce>(Variant());
	register_array_methods_without_defaults<ArrayAny, ArrayAll, ArrayMax, ArrayMin, ArrayIsTyped, ArrayIsSameTyped,
			ArrayGetTypedBuiltin, ArrayGetTypedClassName, ArrayGetTypedScript, ArrayMakeReadOnly, ArrayIsReadOnly>();
}

} // namespace

void register_builtin_methods_array() {
	register_array_access_and_mutation();
	register_array_search_and_ordering();
	register_builtin_methods_packed_access();
	register_builtin_methods_packed_byte_common();
	register_builtin_methods_packed_byte();
	register_builtin_methods_packed_other();
}
