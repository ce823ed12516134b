// ClassDB: the process-wide registry of classes, their methods, properties, signals and constants.
#pragma once

#include "core/object/property_info.h"
#include "core/object/zmtype.h"
#include "core/os/error_macros.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

class MethodBind;
class Object;
struct ObjectZMExtension;
template <typename T>
class List;

// The method's script-visible name. Argument names are descriptive only: the class database
// records none, so they may be written for the reader and are dropped here.
#define D_METHOD(m_name, ...) m_name
// A default value of a trailing argument.
#define DEFVAL(m_value) (m_value)

// Declarations inside a class's `_bind_methods`. Constants go straight to the class's own type record;
// the enumeration macros need the enumeration declared with VARIANT_ENUM_CAST (type_info.h).
#define ADD_SIGNAL(m_signal) ::ClassDB::add_signal(get_class_name_static(), m_signal)
#define ADD_PROPERTY(m_property, m_setter, m_getter) \
	::ClassDB::add_property(get_class_name_static(), m_property, StringName(m_setter), StringName(m_getter))
#define ADD_PROPERTYI(m_property, m_setter, m_getter, m_index) \
	::ClassDB::add_property(get_class_name_static(), m_property, StringName(m_setter), StringName(m_getter), m_index)
#define ADD_GROUP(m_name, m_prefix) ::ClassDB::add_property_group(get_class_name_static(), m_name, m_prefix)
#define ADD_GROUP_INDENT(m_name, m_prefix, m_depth) \
	::ClassDB::add_property_group(get_class_name_static(), m_name, m_prefix, m_depth)
#define ADD_SUBGROUP(m_name, m_prefix) ::ClassDB::add_property_subgroup(get_class_name_static(), m_name, m_prefix)
#define ADD_SUBGROUP_INDENT(m_name, m_prefix, m_depth) \
	::ClassDB::add_property_subgroup(get_class_name_static(), m_name, m_prefix, m_depth)
#define ADD_ARRAY_COUNT(m_label, m_count_property, m_count_setter, m_count_getter, m_prefix)                   \
	::ClassDB::add_property_array_count(get_class_name_static(), m_label, StringName(m_count_property),      \
			StringName(m_count_setter), StringName(m_count_getter), m_prefix)
#define ADD_ARRAY(m_array_path, m_prefix) ::ClassDB::add_property_array(get_class_name_static(), m_array_path, m_prefix)
#define BIND_CONSTANT(m_constant) \
	get_zmtype_static()->bind_integer_constant(StringName(), StringName(#m_constant), m_constant, false)
#define BIND_ENUM_CONSTANT(m_constant)                                                                       \
	get_zmtype_static()->bind_integer_constant(::enum_class_name<decltype(m_constant)>(), StringName(#m_constant), \
			m_constant, false)
#define BIND_BITFIELD_FLAG(m_constant)                                                                       \
	get_zmtype_static()->bind_integer_constant(::bitfield_class_name<decltype(m_constant)>(),                 \
			StringName(#m_constant), m_constant, true)

class ClassDB {
public:
	enum APIType : int32_t {
		API_CORE,
		API_EDITOR,
		API_EXTENSION,
		API_EDITOR_EXTENSION,
		API_NONE,
	};

	// Makes a new instance; false leaves NOTIFICATION_POSTINITIALIZE to the caller.
	using CreationFunc = Object *(*)(bool p_notify_postinitialize);

	// The records themselves are private to the class database's implementation (class_info.h).
	struct ClassInfo;
	struct PropertySetGet;

	enum LockState : uint32_t {
		LOCK_NONE,
		LOCK_READ,
		LOCK_WRITE,
	};

	// A hold on the registry lock. The lock is re-entrant per thread: a thread that holds it takes
	// nothing more, and only the outermost hold releases it. Asking to write while holding it for
	// reading stops the program.
	class Lock {
		uint32_t taken = LOCK_NONE;

	public:
		explicit Lock(uint32_t p_request);
		Lock(const Lock &) = delete;
		Lock &operator=(const Lock &) = delete;
		~Lock() { release(); }
		// What this hold took: LOCK_NONE when the thread already held the lock.
		uint32_t get_taken() const { return taken; }
		void release();
	};

	static Lock lock_registry(uint32_t p_request) { return Lock(p_request); }
	static void unlock_registry(Lock &p_lock) { p_lock.release(); }

private:
	static ClassInfo *_find_class(const StringName &p_class);
	// Writes what a registration template decides; the caller holds the write lock.
	static void _set_registration(ClassInfo *p_info, CreationFunc p_creation_func, bool p_write_creation_func,
			bool p_exposed, bool p_write_virtual, bool p_virtual, const void *p_class_ptr);
	static MethodBind *_bind_vararg_method(MethodBind *p_bind, const StringName &p_name,
			const Vector<Variant> &p_defaults, bool p_compatibility);
	static void _bind_compatibility(ClassInfo *p_info, MethodBind *p_bind);

public:
	// Registration. A class's one-time initialisation adds its record; a registration template
	// then makes it visible and installs how it is created.
	static void _add_class(ZMType *p_type, ZMType *p_parent_type);
	static void add_class(ZMType *p_type, ZMType *p_parent_type) { _add_class(p_type, p_parent_type); }

	template <typename T>
	static void register_class(bool p_virtual = false) {
		Lock lock(LOCK_WRITE);
		T::ensure_class_initialized_static();
		ClassInfo *t = _find_class(T::get_class_name_static());
		ERR_FAIL_NULL(t);
		_set_registration(t, &T::template create_object<T>, true, true, true, p_virtual, T::get_class_marker_static());
		if constexpr (requires { T::register_res_extension(); }) {
			T::register_res_extension();
		}
	}

	template <typename T>
	static void register_abstract_class() {
		Lock lock(LOCK_WRITE);
		T::ensure_class_initialized_static();
		ClassInfo *t = _find_class(T::get_class_name_static());
		ERR_FAIL_NULL(t);
		_set_registration(t, nullptr, false, true, false, false, T::get_class_marker_static());
	}

	// Creatable by name only from inside the engine: not exposed to scripts.
	template <typename T>
	static void register_internal_class() {
		Lock lock(LOCK_WRITE);
		T::ensure_class_initialized_static();
		ClassInfo *t = _find_class(T::get_class_name_static());
		ERR_FAIL_NULL(t);
		_set_registration(t, &T::template create_object<T>, true, false, true, false, T::get_class_marker_static());
	}

	// Instances come from the class's own `create`, which asks the implementation that installed itself.
	template <typename T>
	static void register_custom_instance_class() {
		Lock lock(LOCK_WRITE);
		T::ensure_class_initialized_static();
		ClassInfo *t = _find_class(T::get_class_name_static());
		ERR_FAIL_NULL(t);
		CreationFunc creator = [](bool p_notify_postinitialize) -> Object * { return T::create(p_notify_postinitialize); };
		_set_registration(t, creator, true, true, false, false, T::get_class_marker_static());
		if constexpr (requires { T::register_res_extension(); }) {
			T::register_res_extension();
		}
	}

	static void add_compatibility_class(const StringName &p_old_class, const StringName &p_new_class);
	static StringName get_compatibility_remapped_class(const StringName &p_class);

	// Existence and inheritance.
	static bool class_exists(const StringName &p_class);
	static bool is_parent_class(const StringName &p_class, const StringName &p_inherits);
	static StringName get_parent_class(const StringName &p_class);
	// For callers that hold the lock.
	static StringName _get_parent_class(const StringName &p_class);
	static StringName get_parent_class_nocheck(const StringName &p_class);
	static APIType get_api_type(const StringName &p_class);
	static ZMType *get_zmtype(const StringName &p_class);
	static void get_class_list(Vector<StringName> &r_classes);
	static void get_inheriters_from_class(const StringName &p_class, Vector<StringName> &r_classes);
	static bool get_inheritance_chain_nocheck(const StringName &p_class, Vector<StringName> &r_result);
	static bool is_class_enabled(const StringName &p_class);
	static bool is_class_exposed(const StringName &p_class);
	static void set_current_api(APIType p_api);
	static APIType get_current_api();

	// Instantiation by name.
	static Object *instantiate(const StringName &p_class);
	static Object *instantiate_no_postinit(const StringName &p_class);
	// A reference-counted result already holds its first reference, owned by the caller.
	static Object *instantiate_no_postinit_referenced(const StringName &p_class);
	static Object *_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize, bool p_exposed_only,
			bool p_initialize_reference);
	static Object *_instantiate_from_zmextension(ObjectZMExtension *p_extension, bool p_notify_postinitialize,
			bool p_initialize_reference);
	static bool can_instantiate(const StringName &p_class);
	static bool is_abstract(const StringName &p_class);
	static bool is_virtual(const StringName &p_class);
	static void set_object_extension_instance(Object *p_object, const StringName &p_class, void *p_instance);

	// Constants and enumerations. `p_no_inheritance` picks the class's own table.
	static void bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name,
			int64_t p_constant, bool p_is_bitfield = false);
	static void get_integer_constant_list(const StringName &p_class, List<String> *p_constants,
			bool p_no_inheritance = false);
	static int64_t get_integer_constant(const StringName &p_class, const StringName &p_name, bool *p_success = nullptr);
	static bool has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static StringName get_integer_constant_enum(const StringName &p_class, const StringName &p_name,
			bool p_no_inheritance = false);
	static void get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance = false);
	static void get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants,
			bool p_no_inheritance = false);
	static bool has_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static bool is_enum_bitfield(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);

	// Signals.
	static void add_signal(const StringName &p_class, const MethodInfo &p_signal);
	static void get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance = false);
	static bool has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance = false);
	static bool get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal);

	// Properties, and reading and writing them on live objects through their setters and getters.
	static void add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix = String(),
			int p_depth = 0);
	static void add_property_subgroup(const StringName &p_class, const String &p_name,
			const String &p_prefix = String(), int p_depth = 0);
	static void add_property(const StringName &p_class, const PropertyInfo &p_property, const StringName &p_setter,
			const StringName &p_getter, int p_index = -1);
	static void add_property_array_count(const StringName &p_class, const String &p_label,
			const StringName &p_count_property, const StringName &p_count_setter,
			const StringName &p_count_getter, const String &p_array_element_prefix,
			uint32_t p_count_usage = PROPERTY_USAGE_DEFAULT);
	static void add_property_array(const StringName &p_class, const StringName &p_path, const String &p_array_element_prefix);
	static void set_property_default_value(const StringName &p_class, const StringName &p_name, const Variant &p_default);
	static Variant class_get_default_property_value(const StringName &p_class, const StringName &p_property,
			bool *r_valid = nullptr);
	static void get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance = false,
			const Object *p_validator = nullptr);
	static bool get_property_info(const StringName &p_class, const StringName &p_property, PropertyInfo *r_info,
			bool p_no_inheritance = false, const Object *p_validator = nullptr);
	static bool set_property(Object *p_object, const StringName &p_property, const Variant &p_value,
			bool *r_valid = nullptr);
	static bool get_property(Object *p_object, const StringName &p_property, Variant &r_value);
	static StringName get_property_setter(const StringName &p_class, const StringName &p_property);
	static StringName get_property_getter(const StringName &p_class, const StringName &p_property);
	static bool has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance = false);

	// Method lookup.
	static MethodBind *get_method(const StringName &p_class, const StringName &p_name);
	static void get_method_list(const StringName &p_class, List<MethodInfo> *p_methods, bool p_no_inheritance = false);
	static bool get_method_info(const StringName &p_class, const StringName &p_method, MethodInfo *r_info,
			bool p_no_inheritance = false);
	static MethodBind *get_method_with_compatibility(const StringName &p_class, const StringName &p_name,
			uint32_t p_hash, bool *r_method_exists = nullptr, bool *r_is_deprecated = nullptr);
	static MethodInfo info_from_bind(const MethodBind *p_bind);

	// Method registration. The binding templates are defined in method_bind_templates.h, which every
	// file that binds methods includes.
	template <typename M, typename... Defaults>
	static MethodBind *bind_method(const char *p_name, M p_method, const Defaults &...p_defaults);
	template <typename M, typename... Defaults>
	static MethodBind *bind_compatibility_method(const char *p_name, M p_method, const Defaults &...p_defaults);
	template <typename M, typename... Defaults>
	static MethodBind *bind_static_method(const StringName &p_class, const char *p_name, M p_method,
			const Defaults &...p_defaults);
	template <typename M>
	static MethodBind *bind_vararg_method(const StringName &p_name, M p_method, const MethodInfo &p_info = MethodInfo(),
			bool p_return_nil_is_variant = true);

	static MethodBind *bind_methodfi(uint32_t p_flags, MethodBind *p_bind, bool p_compatibility, const char *p_name,
			const Variant **p_defaults, int32_t p_default_count);
	static void bind_method_custom(const StringName &p_class, MethodBind *p_bind);
	static void _bind_method_custom(const StringName &p_class, MethodBind *p_bind, bool p_compatibility);
	static void set_method_flags(const StringName &p_class, const StringName &p_method, uint32_t p_flags);
	static bool has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance = false);
	static int32_t get_method_argument_count(const StringName &p_class, const StringName &p_method,
			bool *r_is_valid = nullptr, bool p_no_inheritance = false);
	static void add_virtual_method(const StringName &p_class, const MethodInfo &p_method, bool p_virtual = true,
			const Vector<String> &p_arg_names = Vector<String>(), bool p_object_core = false);
	static void add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method,
			bool p_virtual = true, const Vector<String> &p_arg_names = Vector<String>(), bool p_object_core = false);
	static Vector<uint32_t> get_virtual_method_compatibility_hashes(const StringName &p_class, const StringName &p_name);
	static void add_extension_class_virtual_method(const StringName &p_class, const MethodInfo &p_method);
	// Output-array parameters default to this one empty, read-only array; identity tells it apart.
	static const Array &get_shared_default_array();
	static bool is_shared_default_array(const Array &p_array);

	// Native extension classes, native structures and resource file extensions.
	static void register_extension_class(ObjectZMExtension *p_extension);
	static void unregister_extension_class(const StringName &p_class, bool p_free_method_binds = true);
	static void register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_current_size);
	static uint64_t get_native_struct_size(const StringName &p_name);
	static void add_resource_base_extension(const StringName &p_extension, const StringName &p_class);
	static void get_resource_base_extensions(List<String> *p_extensions);
	static bool is_resource_extension(const StringName &p_extension);
	static void get_extensions_for_type(const StringName &p_class, List<String> *p_extensions);

	// Shutdown: the cached defaults first (they may hold objects), everything else after the object
	// registry is gone.
	static void cleanup_defaults();
	static void cleanup();
};
