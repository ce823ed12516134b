// The built-in methods of Array and the packed arrays, with the older signatures kept for native
// extensions.
#include "core/variant/variant_builtin_methods.h"

namespace {

struct ArraySize : BuiltinMethodKind<Variant::ARRAY, true> {
	static constexpr const char *name = "size";
	static int64_t op(const Array &p_self) { return p_self.size(); }
};

struct ArrayPushBack : BuiltinMethodKind<Variant::ARRAY, false> {
	static constexpr const char *name = "push_back";
	static void op(Array &p_self, const Variant &p_value) { p_self.push_back(p_value); }
};

struct PackedInt32ArraySize : BuiltinMethodKind<Variant::PACKED_INT32_ARRAY, true> {
	static constexpr const char *name = "size";
	static int64_t op(const PackedInt32Array &p_self) { return p_self.size(); }
};

// A copy sharing the buffer; the first write to either side makes its own.
struct PackedInt32ArrayDuplicate : BuiltinMethodKind<Variant::PACKED_INT32_ARRAY, true> {
	static constexpr const char *name = "duplicate";
	static PackedInt32Array op(const PackedInt32Array &p_self) { return p_self; }
};

// The older signature differs only in lacking the const mark.
struct PackedInt32ArrayDuplicateCompat : PackedInt32ArrayDuplicate {
	static constexpr bool is_const = false;
};

} // namespace

void register_builtin_methods_array() {
	register_builtin_method<ArraySize>(Vector<String>(), Vector<Variant>());
	register_builtin_method<ArrayPushBack>(Vector<String>(), Vector<Variant>());

	register_builtin_method<PackedInt32ArraySize>(Vector<String>(), Vector<Variant>());
	register_builtin_method<PackedInt32ArrayDuplicate>(Vector<String>(), Vector<Variant>());
	register_builtin_compat_method<PackedInt32ArrayDuplicateCompat>(Vector<String>(), Vector<Variant>());
}
