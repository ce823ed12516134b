// The element access and the common methods shared by the ten packed arrays, generated once over the
// element type.
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"
#include "core/templates/sort_array.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant_builtin_methods.h"

#include <cstring>
#include <type_traits>

namespace {

// Float elements make the less-than no strict weak order once a NaN is present: those sorts bound
// their scans rather than trust the order to stop them.
template <typename T>
constexpr bool packed_order_may_be_partial = std::is_floating_point_v<T> || std::is_same_v<T, Vector2> ||
		std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;

// Lexicographic by component, the last component deciding by the float less-than.
struct PackedColorLess {
	bool operator()(const Color &p_a, const Color &p_b) const {
		if (p_a.r != p_b.r) {
			return p_a.r < p_b.r;
		}
		if (p_a.g != p_b.g) {
			return p_a.g < p_b.g;
		}
		if (p_a.b != p_b.b) {
			return p_a.b < p_b.b;
		}
		return p_a.a < p_b.a;
	}
};

template <typename T>
using PackedElementLess = std::conditional_t<std::is_same_v<T, Color>, PackedColorLess, DefaultSortComparator<T>>;

template <typename T>
void packed_sort(Vector<T> &p_self) {
	if (p_self.size() == 0) {
		return;
	}
	SortArray<T, PackedElementLess<T>, packed_order_may_be_partial<T>> sorter;
	sorter.sort(p_self.ptrw(), p_self.size());
}

// The insertion position of `p_value`: before the elements equal to it, or after them.
template <typename T>
int64_t packed_bsearch(const Vector<T> &p_self, const T &p_value, bool p_before) {
	const PackedElementLess<T> less;
	const T *elements = p_self.ptr();
	int64_t low = 0;
	int64_t high = p_self.size();
	while (low < high) {
		const int64_t middle = low + (high - low) / 2;
		const bool go_right = p_before ? less(elements[middle], p_value) : !less(p_value, elements[middle]);
		if (go_right) {
			low = middle + 1;
		} else {
			high = middle;
		}
	}
	return low;
}

// A negative start counts from the end once; still negative, or past the end, finds nothing.
template <typename T>
int64_t packed_resolve_start(const Vector<T> &p_self, int64_t p_start) {
	const int64_t count = p_self.size();
	if (p_start < 0) {
		p_start += count;
	}
	if (p_start < 0 || p_start >= count) {
		return -1;
	}
	return p_start;
}

template <typename T>
int64_t packed_find(const Vector<T> &p_self, const T &p_value, int64_t p_start) {
	const int64_t start = packed_resolve_start(p_self, p_start);
	if (start < 0) {
		return -1;
	}
	const T *elements = p_self.ptr();
	for (int64_t i = start; i < p_self.size(); i++) {
		if (elements[i] == p_value) {
			return i;
		}
	}
	return -1;
}

template <typename T>
int64_t packed_rfind(const Vector<T> &p_self, const T &p_value, int64_t p_start) {
	const int64_t start = packed_resolve_start(p_self, p_start);
	const T *elements = p_self.ptr();
	for (int64_t i = start; i >= 0; i--) {
		if (elements[i] == p_value) {
			return i;
		}
	}
	return -1;
}

template <typename T>
int64_t packed_count(const Vector<T> &p_self, const T &p_value) {
	int64_t count = 0;
	for (const T &element : p_self) {
		count += element == p_value ? 1 : 0;
	}
	return count;
}

template <typename T>
void packed_reverse(Vector<T> &p_self) {
	const int64_t count = p_self.size();
	if (count == 0) {
		return;
	}
	T *elements = p_self.ptrw();
	for (int64_t i = 0; i < count / 2; i++) {
		std::swap(elements[i], elements[count - 1 - i]);
	}
}

template <typename T>
void packed_fill(Vector<T> &p_self, const T &p_value) {
	const int64_t count = p_self.size();
	if (count == 0) {
		return;
	}
	T *elements = p_self.ptrw();
	for (int64_t i = 0; i < count; i++) {
		elements[i] = p_value;
	}
}

// The plain resize leaves added numbers uninitialised; scripts see them as the element default.
template <typename T>
Error packed_resize_cleared(Vector<T> &p_self, int64_t p_size) {
	const int64_t old_size = p_self.size();
	const Error error = p_self.resize(p_size);
	if (error != OK || p_size <= old_size) {
		return error;
	}
	T *elements = p_self.ptrw();
	for (int64_t i = old_size; i < p_size; i++) {
		elements[i] = T();
	}
	return OK;
}

// Elements in their stored form, one block copy; strings as UTF-8, each closed by a zero byte.
template <typename T>
PackedByteArray packed_to_byte_array(const Vector<T> &p_self) {
	PackedByteArray bytes;
	if (p_self.is_empty()) {
		return bytes;
	}
	if constexpr (std::is_same_v<T, String>) {
		for (const String &element : p_self) {
			bytes.append_array(element.to_utf8_buffer());
			bytes.push_back(0);
		}
	} else {
		const int64_t length = int64_t(p_self.size()) * int64_t(sizeof(T));
		if (bytes.resize(length) != OK) {
			return PackedByteArray();
		}
		memcpy(bytes.ptrw(), p_self.ptr(), size_t(length));
	}
	return bytes;
}

// The names that the element access reports print.
template <typename T>
struct PackedAccessNames;

#define PACKED_ACCESS_NAMES(m_element, m_type)                              \
	template <>                                                             \
	struct PackedAccessNames<m_element> {                                   \
		static constexpr const char *getter = "func_" #m_type "_get";      \
		static constexpr const char *setter = "func_" #m_type "_set";      \
	};

PACKED_ACCESS_NAMES(uint8_t, PackedByteArray)
PACKED_ACCESS_NAMES(int32_t, PackedInt32Array)
PACKED_ACCESS_NAMES(int64_t, PackedInt64Array)
PACKED_ACCESS_NAMES(float, PackedFloat32Array)
PACKED_ACCESS_NAMES(double, PackedFloat64Array)
PACKED_ACCESS_NAMES(String, PackedStringArray)
PACKED_ACCESS_NAMES(Vector2, PackedVector2Array)
PACKED_ACCESS_NAMES(Vector3, PackedVector3Array)
PACKED_ACCESS_NAMES(Color, PackedColorArray)
PACKED_ACCESS_NAMES(Vector4, PackedVector4Array)

#undef PACKED_ACCESS_NAMES

// Bad indices are recoverable here, unlike the container's own indexed read: a report, then the
// neutral value or no change.
template <typename T>
bool packed_index_valid(const Vector<T> &p_self, int64_t p_index, const char *p_function) {
	if (p_index >= 0 && p_index < int64_t(p_self.size())) {
		return true;
	}
	report_index_error(p_function, ERR_SOURCE_PATH, __LINE__, p_index, p_self.size(), "p_index", "p_instance->size()");
	return false;
}

template <typename T>
using PackedKind = BuiltinMethodKind<variant_type_of<Vector<T>>, true>;
template <typename T>
using PackedWriteKind = BuiltinMethodKind<variant_type_of<Vector<T>>, false>;

template <typename T>
struct PackedGet : PackedKind<T> {
	static constexpr const char *name = "get";
	static T op(const Vector<T> &p_self, int64_t p_index) {
		if (!packed_index_valid(p_self, p_index, PackedAccessNames<T>::getter)) {
			return T();
		}
		return p_self.ptr()[p_index];
	}
};

template <typename T>
struct PackedSet : PackedWriteKind<T> {
	static constexpr const char *name = "set";
	static void op(Vector<T> &p_self, int64_t p_index, const T &p_value) {
		if (!packed_index_valid(p_self, p_index, PackedAccessNames<T>::setter)) {
			return;
		}
		p_self.set(p_index, p_value);
	}
};

template <typename T>
struct PackedSize : PackedKind<T> {
	static constexpr const char *name = "size";
	static int64_t op(const Vector<T> &p_self) { return p_self.size(); }
};

template <typename T>
struct PackedIsEmpty : PackedKind<T> {
	static constexpr const char *name = "is_empty";
	static bool op(const Vector<T> &p_self) { return p_self.is_empty(); }
};

// True when the append failed.
template <typename T>
struct PackedPushBack : PackedWriteKind<T> {
	static constexpr const char *name = "push_back";
	static bool op(Vector<T> &p_self, const T &p_value) { return p_self.push_back(p_value) != OK; }
};

template <typename T>
struct PackedAppend : PackedPushBack<T> {
	static constexpr const char *name = "append";
};

template <typename T>
struct PackedAppendArray : PackedWriteKind<T> {
	static constexpr const char *name = "append_array";
	// The other array is held by its own reference, so appending an array to itself doubles it.
	static void op(Vector<T> &p_self, const Vector<T> &p_other) {
		const Vector<T> other = p_other;
		p_self.append_array(other);
	}
};

template <typename T>
struct PackedRemoveAt : PackedWriteKind<T> {
	static constexpr const char *name = "remove_at";
	static void op(Vector<T> &p_self, int64_t p_index) { p_self.remove_at(p_index); }
};

template <typename T>
struct PackedInsert : PackedWriteKind<T> {
	static constexpr const char *name = "insert";
	static int64_t op(Vector<T> &p_self, int64_t p_position, const T &p_value) {
		return int64_t(p_self.insert(p_position, p_value));
	}
};

template <typename T>
struct PackedFill : PackedWriteKind<T> {
	static constexpr const char *name = "fill";
	static void op(Vector<T> &p_self, const T &p_value) { packed_fill(p_self, p_value); }
};

template <typename T>
struct PackedResize : PackedWriteKind<T> {
	static constexpr const char *name = "resize";
	static int64_t op(Vector<T> &p_self, int64_t p_size) { return int64_t(packed_resize_cleared(p_self, p_size)); }
};

template <typename T>
struct PackedClear : PackedWriteKind<T> {
	static constexpr const char *name = "clear";
	static void op(Vector<T> &p_self) { p_self.clear(); }
};

template <typename T>
struct PackedHas : PackedKind<T> {
	static constexpr const char *name = "has";
	static bool op(const Vector<T> &p_self, const T &p_value) { return packed_find(p_self, p_value, 0) >= 0; }
};

template <typename T>
struct PackedReverse : PackedWriteKind<T> {
	static constexpr const char *name = "reverse";
	static void op(Vector<T> &p_self) { packed_reverse(p_self); }
};

template <typename T>
struct PackedSlice : PackedKind<T> {
	static constexpr const char *name = "slice";
	static Vector<T> op(const Vector<T> &p_self, int64_t p_begin, int64_t p_end) { return p_self.slice(p_begin, p_end); }
};

template <typename T>
struct PackedToByteArray : PackedKind<T> {
	static constexpr const char *name = "to_byte_array";
	static PackedByteArray op(const Vector<T> &p_self) { return packed_to_byte_array(p_self); }
};

template <typename T>
struct PackedSort : PackedWriteKind<T> {
	static constexpr const char *name = "sort";
	static void op(Vector<T> &p_self) { packed_sort(p_self); }
};

template <typename T>
struct PackedBsearch : PackedKind<T> {
	static constexpr const char *name = "bsearch";
	static int64_t op(const Vector<T> &p_self, const T &p_value, bool p_before) {
		return packed_bsearch(p_self, p_value, p_before);
	}
};

// The older signatures differ only in lacking the const mark.
template <typename T>
struct PackedBsearchCompat : PackedBsearch<T> {
	static constexpr bool is_const = false;
};

// A copy sharing the buffer; the first write to either side makes its own.
template <typename T>
struct PackedDuplicate : PackedKind<T> {
	static constexpr const char *name = "duplicate";
	static Vector<T> op(const Vector<T> &p_self) { return p_self; }
};

template <typename T>
struct PackedDuplicateCompat : PackedDuplicate<T> {
	static constexpr bool is_const = false;
};

template <typename T>
struct PackedFind : PackedKind<T> {
	static constexpr const char *name = "find";
	static int64_t op(const Vector<T> &p_self, const T &p_value, int64_t p_start) {
		return packed_find(p_self, p_value, p_start);
	}
};

template <typename T>
struct PackedRfind : PackedKind<T> {
	static constexpr const char *name = "rfind";
	static int64_t op(const Vector<T> &p_self, const T &p_value, int64_t p_start) {
		return packed_rfind(p_self, p_value, p_start);
	}
};

template <typename T>
struct PackedCount : PackedKind<T> {
	static constexpr const char *name = "count";
	static int64_t op(const Vector<T> &p_self, const T &p_value) { return packed_count(p_self, p_value); }
};

template <typename T>
struct PackedErase : PackedWriteKind<T> {
	static constexpr const char *name = "erase";
	static bool op(Vector<T> &p_self, const T &p_value) {
		const int64_t index = packed_find(p_self, p_value, 0);
		if (index < 0) {
			return false;
		}
		p_self.remove_at(index);
		return true;
	}
};

template <typename M>
void register_packed_plain(const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method<M>(Vector<String>(), p_defaults);
}

template <typename T>
void register_packed_common(bool p_with_to_byte_array) {
	register_packed_plain<PackedSize<T>>();
	register_packed_plain<PackedIsEmpty<T>>();
	register_packed_plain<PackedPushBack<T>>();
	register_packed_plain<PackedAppend<T>>();
	register_packed_plain<PackedAppendArray<T>>();
	register_packed_plain<PackedRemoveAt<T>>();
	register_packed_plain<PackedInsert<T>>();
	register_packed_plain<PackedFill<T>>();
	register_packed_plain<PackedResize<T>>();
	register_packed_plain<PackedClear<T>>();
	register_packed_plain<PackedHas<T>>();
	register_packed_plain<PackedReverse<T>>();
	// The default end is 2^31 - 1, not a 64-bit maximum.
	register_packed_plain<PackedSlice<T>>(variant_vector_of(int64_t(INT32_MAX)));
	if (p_with_to_byte_array) {
		register_packed_plain<PackedToByteArray<T>>();
	}
	register_packed_plain<PackedSort<T>>();
	register_packed_plain<PackedBsearch<T>>(variant_vector_of(true));
	register_packed_plain<PackedDuplicate<T>>();
	register_builtin_compat_method<PackedDuplicateCompat<T>>(Vector<String>(), Vector<Variant>());
	register_builtin_compat_method<PackedBsearchCompat<T>>(Vector<String>(), variant_vector_of(true));
	register_packed_plain<PackedFind<T>>(variant_vector_of(int64_t(0)));
	register_packed_plain<PackedRfind<T>>(variant_vector_of(int64_t(-1)));
	register_packed_plain<PackedCount<T>>();
	register_packed_plain<PackedErase<T>>();
}

// Alphabetical order of the type names.
template <template <typename> class Method>
void register_packed_access() {
	register_packed_plain<Method<uint8_t>>();
	register_packed_plain<Method<Color>>();
	register_packed_plain<Method<float>>();
	register_packed_plain<Method<double>>();
	register_packed_plain<Method<int32_t>>();
	register_packed_plain<Method<int64_t>>();
	register_packed_plain<Method<String>>();
	register_packed_plain<Method<Vector2>>();
	register_packed_plain<Method<Vector3>>();
	register_packed_plain<Method<Vector4>>();
}

} // namespace

void register_builtin_methods_packed_access() {
	register_packed_access<PackedGet>();
	register_packed_access<PackedSet>();
}

void register_builtin_methods_packed_byte_common() {
	register_packed_common<uint8_t>(false);
}

// Type numbers 30 to 38 in order.
void register_builtin_methods_packed_other() {
	register_packed_common<int32_t>(true);
	register_packed_common<int64_t>(true);
	register_packed_common<float>(true);
	register_packed_common<double>(true);
	register_packed_common<String>(true);
	register_packed_common<Vector2>(true);
	register_packed_common<Vector3>(true);
	register_packed_common<Color>(true);
	register_packed_common<Vector4>(true);
}
