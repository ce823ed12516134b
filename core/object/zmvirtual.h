// Overridable virtual methods: engine methods that the object's script or its native extension class implement.
#pragma once

#include "core/object/object.h"
#include "core/object/script_instance.h"
#include "core/object/type_info.h"

#include <atomic>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

template <typename T>
class Ref;

// One declared overridable virtual, shared by every object of the declaring class.
struct ZMVirtualDeclaration {
	StringName name;
	const char *wrapper_name;
	const char *file;
	int line;
	bool required;
	bool is_const;
	// Set at the first unimplemented call of a required virtual; never cleared, so the report is
	// printed once per run.
	std::atomic<uint8_t> warned{ 0 };
	// The signature hash, computed at the first resolution for an extension.
	std::atomic<bool> hash_ready{ false };
	std::atomic<uint32_t> hash{ 0 };

	ZMVirtualDeclaration(const char *p_name, const char *p_wrapper_name, const char *p_file, int p_line,
			bool p_required, bool p_const) :
			name(p_name, true), wrapper_name(p_wrapper_name), file(p_file), line(p_line), required(p_required),
			is_const(p_const) {}

	// The one-time "must be overridden" report of a required virtual that nobody implements.
	void report_missing(const Object *p_object);
	uint32_t signature_hash(const PropertyInfo &p_return, int32_t p_return_metadata,
			const Vector<PropertyInfo> &p_arguments, const Vector<int32_t> &p_argument_metadata);
};

// The per-object resolution slot of one virtual: null until resolved, then the extension's answer
// or Object::EXTENSION_VIRTUAL_ABSENT. Atomic so that two threads resolving at once stay defined.
struct ZMVirtualSlot {
	std::atomic<void *> value{ nullptr };
};

// How a declared type crosses to a script (as a Variant) and to an extension (as a pointer to an
// encoded local, and a result buffer the extension writes).
template <typename T, typename = void>
struct ZMVirtualType {
	using Local = T;
	using Buffer = T;
	static PropertyInfo info() {
		PropertyInfo info = GetTypeInfo<T>::get_class_info();
		info.usage = PROPERTY_USAGE_DEFAULT;
		return info;
	}
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static T from_variant(const Variant &p_value) { return T(p_value); }
	static Local encode(const T &p_value) { return p_value; }
	static Buffer new_buffer() { return Buffer(); }
	static T decode(Buffer &p_buffer) { return p_buffer; }
};

template <>
struct ZMVirtualType<bool> {
	using Local = uint8_t;
	using Buffer = uint8_t;
	static PropertyInfo info() { return PropertyInfo(Variant::BOOL, String()); }
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(bool p_value) { return Variant(p_value); }
	static bool from_variant(const Variant &p_value) { return bool(p_value); }
	static Local encode(bool p_value) { return p_value ? 1 : 0; }
	static Buffer new_buffer() { return 0; }
	static bool decode(Buffer p_buffer) { return p_buffer != 0; }
};

// Integers travel to an extension as 64 bits and come back at their declared width.
template <typename T>
struct ZMVirtualType<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
	using Local = int64_t;
	using Buffer = T;
	static PropertyInfo info() { return PropertyInfo(Variant::INT, String()); }
	static constexpr int32_t metadata = sizeof(T) == 8 ? 4 : 3;
	static constexpr int32_t return_metadata = metadata;
	static constexpr int32_t argument_metadata = sizeof(T) == 8 ? 0 : 3;
	static Variant to_variant(T p_value) { return Variant(int64_t(p_value)); }
	static T from_variant(const Variant &p_value) { return T(int64_t(p_value)); }
	static Local encode(T p_value) { return int64_t(p_value); }
	static Buffer new_buffer() { return 0; }
	static T decode(Buffer p_buffer) { return p_buffer; }
};

template <typename E>
struct ZMVirtualType<E, std::enable_if_t<std::is_enum_v<E>>> {
	using Local = int64_t;
	using Buffer = int32_t;
	static PropertyInfo info() { return GetTypeInfo<E>::get_class_info(); }
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(E p_value) { return Variant(int64_t(p_value)); }
	static E from_variant(const Variant &p_value) { return E(int64_t(p_value)); }
	static Local encode(E p_value) { return int64_t(p_value); }
	static Buffer new_buffer() { return 0; }
	static E decode(Buffer p_buffer) { return E(p_buffer); }
};

template <typename T>
struct ZMVirtualType<T, std::enable_if_t<std::is_floating_point_v<T>>> {
	using Local = double;
	using Buffer = double;
	static PropertyInfo info() { return PropertyInfo(Variant::FLOAT, String()); }
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = std::is_same_v<T, double> ? 10 : 0;
	static Variant to_variant(T p_value) { return Variant(double(p_value)); }
	static T from_variant(const Variant &p_value) { return T(double(p_value)); }
	static Local encode(T p_value) { return double(p_value); }
	static Buffer new_buffer() { return 0.0; }
	static T decode(Buffer p_buffer) { return T(p_buffer); }
};

template <>
struct ZMVirtualType<Variant> {
	using Local = Variant;
	using Buffer = Variant;
	static PropertyInfo info() { return GetTypeInfo<Variant>::get_class_info(); }
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(const Variant &p_value) { return p_value; }
	static Variant from_variant(const Variant &p_value) { return p_value; }
	static Local encode(const Variant &p_value) { return p_value; }
	static Buffer new_buffer() { return Variant(); }
	static Variant decode(Buffer &p_buffer) { return p_buffer; }
};

template <typename T>
struct ZMVirtualType<T *, std::enable_if_t<std::is_base_of_v<Object, T>>> {
	using Local = T *;
	using Buffer = T *;
	static PropertyInfo info() { return GetTypeInfo<T *>::get_class_info(); }
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(T *p_value) { return Variant(static_cast<const Object *>(p_value)); }
	static T *from_variant(const Variant &p_value) { return Object::cast_to<T>(p_value.get_validated_object()); }
	static Local encode(T *p_value) { return p_value; }
	static Buffer new_buffer() { return nullptr; }
	static T *decode(Buffer p_buffer) { return p_buffer; }
};

// A reference argument holds one added reference for the call; a result holder that the
// extension leaves null gives a null reference.
template <typename T>
struct ZMVirtualType<Ref<T>> {
	using Local = Ref<T>;
	using Buffer = Ref<T>;
	static PropertyInfo info() {
		const StringName class_name = T::get_class_name_static();
		return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_RESOURCE_TYPE, class_name, PROPERTY_USAGE_DEFAULT,
				class_name);
	}
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(const Ref<T> &p_value) { return Variant(static_cast<const Object *>(p_value.ptr())); }
	static Ref<T> from_variant(const Variant &p_value) { return Ref<T>(p_value); }
	static Local encode(const Ref<T> &p_value) { return p_value; }
	static Buffer new_buffer() { return Ref<T>(); }
	static Ref<T> decode(Buffer &p_buffer) { return p_buffer; }
};

template <>
struct ZMVirtualType<void *> {
	using Local = void *;
	using Buffer = void *;
	static PropertyInfo info() {
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_POINTER, "void", PROPERTY_USAGE_DEFAULT);
	}
	static constexpr int32_t return_metadata = 0;
	static constexpr int32_t argument_metadata = 0;
	static Variant to_variant(void *p_value) { return Variant(uint64_t(uintptr_t(p_value))); }
	static void *from_variant(const Variant &p_value) { return reinterpret_cast<void *>(uintptr_t(uint64_t(p_value))); }
	static Local encode(void *p_value) { return p_value; }
	static Buffer new_buffer() { return nullptr; }
	static void *decode(Buffer p_buffer) { return p_buffer; }
};

// The call protocol of one virtual with result R (void for none) and arguments Args.
template <typename R, typename... Args>
class ZMVirtual {
	static constexpr int ARGUMENT_COUNT = int(sizeof...(Args));
	static constexpr bool HAS_RESULT = !std::is_void_v<R>;
	using Result = std::conditional_t<HAS_RESULT, R, int>;

	static uint32_t _hash(ZMVirtualDeclaration &p_declaration) {
		if (p_declaration.hash_ready.load(std::memory_order_acquire)) {
			return p_declaration.hash.load(std::memory_order_relaxed);
		}
		PropertyInfo return_info(Variant::NIL, String());
		int32_t return_metadata = 0;
		if constexpr (HAS_RESULT) {
			return_info = ZMVirtualType<R>::info();
			return_metadata = ZMVirtualType<R>::return_metadata;
		}
		return p_declaration.signature_hash(return_info, return_metadata,
				Vector<PropertyInfo>{ ZMVirtualType<Args>::info()... },
				Vector<int32_t>{ ZMVirtualType<Args>::argument_metadata... });
	}

	// Resolves the slot on demand; false when the object has no extension or the extension no override.
	static bool _resolve(const Object *p_object, ZMVirtualSlot &r_slot, ZMVirtualDeclaration &p_declaration,
			void *&r_value) {
		if (!p_object->has_extension_class()) {
			return false;
		}
		r_value = r_slot.value.load(std::memory_order_relaxed);
		if (r_value == nullptr) {
			p_object->find_extension_virtual(_hash(p_declaration), r_value, p_declaration.name);
			r_slot.value.store(r_value, std::memory_order_relaxed);
		}
		return r_value != Object::EXTENSION_VIRTUAL_ABSENT;
	}

	static bool _call_script(Object *p_object, ZMVirtualDeclaration &p_declaration, Result *r_result,
			const Args &...p_args) {
		ScriptInstance *instance = p_object->get_script_instance();
		if (instance == nullptr) {
			return false;
		}
		CallableCallError error;
		Variant result;
		if constexpr (ARGUMENT_COUNT == 0) {
			result = instance->callp(p_declaration.name, nullptr, 0, error);
		} else {
			const Variant arguments[ARGUMENT_COUNT] = { ZMVirtualType<Args>::to_variant(p_args)... };
			const Variant *pointers[ARGUMENT_COUNT];
			for (int i = 0; i < ARGUMENT_COUNT; i++) {
				pointers[i] = &arguments[i];
			}
			result = instance->callp(p_declaration.name, pointers, ARGUMENT_COUNT, error);
		}
		if (error.error != CallableCallError::CALL_OK) {
			return false;
		}
		if constexpr (HAS_RESULT) {
			*r_result = ZMVirtualType<R>::from_variant(result);
		}
		return true;
	}

	static bool _call_extension(Object *p_object, ZMVirtualSlot &r_slot, ZMVirtualDeclaration &p_declaration,
			Result *r_result, const Args &...p_args) {
		void *target = nullptr;
		if (!_resolve(p_object, r_slot, p_declaration, target)) {
			return false;
		}
		std::tuple<typename ZMVirtualType<Args>::Local...> locals{ ZMVirtualType<Args>::encode(p_args)... };
		std::apply(
				[&](auto &...p_locals) {
					const void *pointers[ARGUMENT_COUNT + 1] = { static_cast<const void *>(&p_locals)..., nullptr };
					const void **arguments = ARGUMENT_COUNT == 0 ? nullptr : pointers;
					if constexpr (HAS_RESULT) {
						typename ZMVirtualType<R>::Buffer buffer = ZMVirtualType<R>::new_buffer();
						p_object->call_extension_override(target, p_declaration.name, 0, arguments, &buffer);
						*r_result = ZMVirtualType<R>::decode(buffer);
					} else {
						p_object->call_extension_override(target, p_declaration.name, 0, arguments, nullptr);
					}
				},
				locals);
		return true;
	}

	static bool _call(Object *p_object, ZMVirtualSlot &r_slot, ZMVirtualDeclaration &p_declaration, Result *r_result,
			const Args &...p_args) {
		if (_call_script(p_object, p_declaration, r_result, p_args...)) {
			return true;
		}
		if (_call_extension(p_object, r_slot, p_declaration, r_result, p_args...)) {
			return true;
		}
		if (p_declaration.required) {
			p_declaration.report_missing(p_object);
		}
		return false;
	}

public:
	// With a result: true when an implementation ran and wrote r_result; else r_result is untouched.
	static bool call(Object *p_object, ZMVirtualSlot &r_slot, ZMVirtualDeclaration &p_declaration,
			const Args &...p_args, Result &r_result)
		requires HAS_RESULT
	{
		return _call(p_object, r_slot, p_declaration, &r_result, p_args...);
	}

	static bool call(Object *p_object, ZMVirtualSlot &r_slot, ZMVirtualDeclaration &p_declaration,
			const Args &...p_args)
		requires(!HAS_RESULT)
	{
		return _call(p_object, r_slot, p_declaration, nullptr, p_args...);
	}

	// Whether the script or the extension implements the virtual; calls and reports nothing.
	static bool is_overridden(const Object *p_object, ZMVirtualSlot &r_slot, ZMVirtualDeclaration &p_declaration) {
		const ScriptInstance *instance = p_object->get_script_instance();
		if (instance != nullptr && instance->has_method(p_declaration.name)) {
			return true;
		}
		void *target = nullptr;
		return _resolve(p_object, r_slot, p_declaration, target);
	}
};

// Declares, inside a class, the overridable virtual m_name (its script name, "_" first) with result
// m_ret (void for none) and the argument types that follow: the call wrapper
// `_zmvirtual_<name>_call(arguments..., result)`, the overridden test `_zmvirtual_<name>_overridden()`
// and the object's resolution slot.
#define ZMVIRTUAL_DECLARE(m_const_qualifier, m_is_const, m_required, m_ret, m_name, ...)                          \
	mutable ZMVirtualSlot _zmvirtual_##m_name##_slot;                                                           \
	static ZMVirtualDeclaration &_zmvirtual_##m_name##_declaration() {                                          \
		static ZMVirtualDeclaration declaration(#m_name, "_zmvirtual_" #m_name "_call", __FILE__, __LINE__,     \
				m_required, m_is_const);                                                                        \
		return declaration;                                                                                     \
	}                                                                                                           \
	template <typename... ZMVirtualArguments>                                                                   \
	bool _zmvirtual_##m_name##_call(ZMVirtualArguments &&...p_arguments) m_const_qualifier {                   \
		return ZMVirtual<m_ret __VA_OPT__(, ) __VA_ARGS__>::call(                                               \
				const_cast<Object *>(static_cast<const Object *>(this)), _zmvirtual_##m_name##_slot,            \
				_zmvirtual_##m_name##_declaration(), std::forward<ZMVirtualArguments>(p_arguments)...);         \
	}                                                                                                           \
	bool _zmvirtual_##m_name##_overridden() const {                                                             \
		return ZMVirtual<m_ret __VA_OPT__(, ) __VA_ARGS__>::is_overridden(this, _zmvirtual_##m_name##_slot,     \
				_zmvirtual_##m_name##_declaration());                                                           \
	}

#define ZMVIRTUAL(m_ret, m_name, ...) ZMVIRTUAL_DECLARE(, false, false, m_ret, m_name __VA_OPT__(, ) __VA_ARGS__)
#define ZMVIRTUAL_CONST(m_ret, m_name, ...) ZMVIRTUAL_DECLARE(const, true, false, m_ret, m_name __VA_OPT__(, ) __VA_ARGS__)
#define ZMVIRTUAL_REQUIRED(m_ret, m_name, ...) ZMVIRTUAL_DECLARE(, false, true, m_ret, m_name __VA_OPT__(, ) __VA_ARGS__)
#define ZMVIRTUAL_CONST_REQUIRED(m_ret, m_name, ...) \
	ZMVIRTUAL_DECLARE(const, true, true, m_ret, m_name __VA_OPT__(, ) __VA_ARGS__)
