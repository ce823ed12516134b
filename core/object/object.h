// Object: the base of every engine class, with its flag word, lifecycle and language bindings.
#pragma once

#include "core/object/class_db.h"
#include "core/object/object_id.h"
#include "core/object/property_info.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/call_error.h"
#include "core/variant/callable.h"
#include "core/variant/signal.h"
#include "core/variant/variant.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <type_traits>

struct ObjectZMExtension;
class ScriptInstance;
class String;
class ZMType;

// What a language attaches to an object: its wrapper, and how it is freed and told about references.
using InstanceBindingCreateCallback = void *(*)(void *p_token, void *p_instance);
using InstanceBindingFreeCallback = void (*)(void *p_token, void *p_instance, void *p_binding);
using InstanceBindingReferenceCallback = bool (*)(void *p_token, void *p_binding, bool p_reference);

struct InstanceBindingCallbacks {
	InstanceBindingCreateCallback create = nullptr;
	InstanceBindingFreeCallback free = nullptr;
	InstanceBindingReferenceCallback reference = nullptr;
};

struct InstanceBinding {
	void *binding = nullptr;
	void *token = nullptr;
	InstanceBindingFreeCallback free_callback = nullptr;
	InstanceBindingReferenceCallback reference_callback = nullptr;
};

// Every engine class opens with ZMCLASS(Class, Parent), which generates the class's identity in the
// class system: its type record (get_zmtype_static), its one-time registration with the class
// database (ensure_class_initialized_static), its creation function (create_object), a marker whose
// address identifies the class, and the class's level of each chain operation of Object. A class
// takes part in a chain by declaring the hook with the exact signature Object declares
// (_notification, _set, _get, _get_property_list, _validate_property, _property_can_revert,
// _property_get_revert); without one the chain passes straight through, because the name then
// resolves to an ancestor's member. Its bindings go in `static void _bind_methods()` (and older
// signatures in `static void _bind_compat_methods()`), run once when the class registers.
#define ZMCLASS(m_class, m_inherits)                                                                    \
public:                                                                                                 \
	using self_type = m_class;                                                                          \
	using super_type = m_inherits;                                                                      \
	static const char *get_class_static() { return #m_class; }                                          \
	static const char *get_parent_class_static() { return m_inherits::get_class_static(); }             \
	static const void *get_class_marker_static() { return &_class_marker; }                             \
	static ZMType *get_zmtype_static() {                                                                \
		static ZMType *type_record = nullptr;                                                           \
		static std::atomic<bool> created{ false };                                                      \
		if (created.load(std::memory_order_acquire)) {                                                  \
			return type_record;                                                                         \
		}                                                                                               \
		static std::mutex type_mutex;                                                                   \
		std::lock_guard<std::mutex> lock(type_mutex);                                                   \
		if (!created.load(std::memory_order_relaxed)) {                                                 \
			type_record = _new_type_record(m_inherits::get_zmtype_static(), #m_class, &type_record);      \
			created.store(true, std::memory_order_release);                                             \
		}                                                                                               \
		return type_record;                                                                             \
	}                                                                                                   \
	static const StringName &get_class_name_static() { return _type_record_name(get_zmtype_static()); } \
	static void ensure_class_initialized_static() {                                                     \
		static std::atomic<bool> initialized{ false };                                                  \
		if (initialized.load(std::memory_order_acquire)) {                                              \
			return;                                                                                     \
		}                                                                                               \
		static std::mutex init_mutex;                                                                   \
		std::lock_guard<std::mutex> lock(init_mutex);                                                   \
		if (initialized.load(std::memory_order_relaxed)) {                                              \
			return;                                                                                     \
		}                                                                                               \
		m_inherits::ensure_class_initialized_static();                                                  \
		::ClassDB::add_class(get_zmtype_static(), m_inherits::get_zmtype_static());                     \
		_initialize_type_record(get_zmtype_static());                                                   \
		_run_binding_steps<m_class>();                                                                  \
		initialized.store(true, std::memory_order_release);                                             \
	}                                                                                                   \
	/* A template so that abstract classes, which have no creation function, still compile. */          \
	/* A failed allocation (already reported by the allocator) constructs nothing and gives null. */    \
	template <typename T = m_class>                                                                     \
	static Object *create_object(bool p_notify_postinitialize) {                                        \
		void *memory = ::Memory::alloc_static(sizeof(T));                                               \
		if (memory == nullptr) {                                                                        \
			return nullptr;                                                                             \
		}                                                                                               \
		return _finish_created_object(new (memory) T, p_notify_postinitialize);                         \
	}                                                                                                   \
	ZMType *get_class_zmtype() const override { return get_zmtype_static(); }                          \
	void ensure_class_initialized() override { ensure_class_initialized_static(); }                     \
	bool has_class_marker(const void *p_marker) const override {                                        \
		return p_marker == &_class_marker || m_inherits::has_class_marker(p_marker);                    \
	}                                                                                                   \
                                                                                                        \
protected:                                                                                              \
	template <typename T>                                                                               \
	static void _run_binding_steps() {                                                                  \
		if constexpr (requires { &T::_bind_methods; }) {                                                \
			if constexpr (requires { &m_inherits::_bind_methods; }) {                                   \
				if (&T::_bind_methods != &m_inherits::_bind_methods) {                                  \
					T::_bind_methods();                                                                 \
				}                                                                                       \
			} else {                                                                                    \
				T::_bind_methods();                                                                     \
			}                                                                                           \
		}                                                                                               \
		if constexpr (requires { &T::_bind_compat_methods; }) {                                         \
			if constexpr (requires { &m_inherits::_bind_compat_methods; }) {                            \
				if (&T::_bind_compat_methods != &m_inherits::_bind_compat_methods) {                    \
					T::_bind_compat_methods();                                                          \
				}                                                                                       \
			} else {                                                                                    \
				T::_bind_compat_methods();                                                              \
			}                                                                                           \
		}                                                                                               \
	}                                                                                                   \
	bool set_chain(const StringName &p_name, const Variant &p_value) override {                         \
		if (m_inherits::set_chain(p_name, p_value)) {                                                   \
			return true;                                                                                \
		}                                                                                               \
		if constexpr (std::is_same_v<decltype(&m_class::_set), bool (m_class::*)(const StringName &, const Variant &)>) { \
			return _set(p_name, p_value);                                                               \
		}                                                                                               \
		return false;                                                                                   \
	}                                                                                                   \
	bool get_chain(const StringName &p_name, Variant &r_value) const override {                         \
		if constexpr (std::is_same_v<decltype(&m_class::_get), bool (m_class::*)(const StringName &, Variant &) const>) { \
			if (_get(p_name, r_value)) {                                                                \
				return true;                                                                            \
			}                                                                                           \
		}                                                                                               \
		return m_inherits::get_chain(p_name, r_value);                                                  \
	}                                                                                                   \
	void get_property_list_chain(List<PropertyInfo> *p_list, bool p_reversed) const override {          \
		if (!p_reversed) {                                                                              \
			m_inherits::get_property_list_chain(p_list, false);                                         \
		}                                                                                               \
		p_list->push_back(PropertyInfo(Variant::NIL, get_class_name_static(), PROPERTY_HINT_NONE,          \
				get_class_name_static(), PROPERTY_USAGE_CATEGORY));                                     \
		list_class_properties(get_class_name_static(), p_list, true, this);                             \
		if constexpr (std::is_same_v<decltype(&m_class::_get_property_list), void (m_class::*)(List<PropertyInfo> *) const>) { \
			_get_property_list(p_list);                                                                 \
		}                                                                                               \
		if (p_reversed) {                                                                               \
			m_inherits::get_property_list_chain(p_list, true);                                          \
		}                                                                                               \
	}                                                                                                   \
	void validate_property_chain(PropertyInfo &p_property) const override {                             \
		m_inherits::validate_property_chain(p_property);                                                \
		if constexpr (std::is_same_v<decltype(&m_class::_validate_property), void (m_class::*)(PropertyInfo &) const>) { \
			_validate_property(p_property);                                                             \
		}                                                                                               \
	}                                                                                                   \
	bool property_can_revert_chain(const StringName &p_name) const override {                           \
		if constexpr (std::is_same_v<decltype(&m_class::_property_can_revert), bool (m_class::*)(const StringName &) const>) { \
			if (_property_can_revert(p_name)) {                                                         \
				return true;                                                                            \
			}                                                                                           \
		}                                                                                               \
		return m_inherits::property_can_revert_chain(p_name);                                           \
	}                                                                                                   \
	bool property_get_revert_chain(const StringName &p_name, Variant &r_value) const override {         \
		if constexpr (std::is_same_v<decltype(&m_class::_property_get_revert), bool (m_class::*)(const StringName &, Variant &) const>) { \
			if (_property_get_revert(p_name, r_value)) {                                                \
				return true;                                                                            \
			}                                                                                           \
		}                                                                                               \
		return m_inherits::property_get_revert_chain(p_name, r_value);                                  \
	}                                                                                                   \
	void notification_forward_chain(int p_what) override {                                              \
		m_inherits::notification_forward_chain(p_what);                                                 \
		if constexpr (std::is_same_v<decltype(&m_class::_notification), void (m_class::*)(int)>) {      \
			_notification(p_what);                                                                      \
		}                                                                                               \
	}                                                                                                   \
	void notification_reverse_chain(int p_what) override {                                              \
		if constexpr (std::is_same_v<decltype(&m_class::_notification), void (m_class::*)(int)>) {      \
			_notification(p_what);                                                                      \
		}                                                                                               \
		m_inherits::notification_reverse_chain(p_what);                                                 \
	}                                                                                                   \
                                                                                                        \
private:                                                                                                \
	/* Never read; only its address matters, and a mutable variable is never merged with another. */    \
	static inline char _class_marker = 0;

class Object {
public:
	// Class-kind bits of the flag word: one per class that hot paths test without a cast. Each of
	// these classes sets its bit in its constructor, so an object carries its marked ancestors' bits.
	enum ClassKind : uint32_t {
		CLASS_KIND_REF_COUNTED = 1u << 0,
		CLASS_KIND_NODE = 1u << 1,
		CLASS_KIND_RESOURCE = 1u << 2,
		CLASS_KIND_SCRIPT = 1u << 3,
		CLASS_KIND_CANVAS_ITEM = 1u << 4,
		CLASS_KIND_CONTROL = 1u << 5,
		CLASS_KIND_NODE_2D = 1u << 6,
		CLASS_KIND_MASK = (1u << 15) - 1,
	};

	enum {
		NOTIFICATION_POSTINITIALIZE = 0,
		NOTIFICATION_PREDELETE = 1,
		NOTIFICATION_EXTENSION_RELOADED = 2,
		NOTIFICATION_PREDELETE_FINAL = 3,
	};

private:
	// The bits of the flag word above the class kinds.
	enum StateFlag : uint32_t {
		FLAG_BLOCKING_SIGNALS = 1u << 15,
		FLAG_CAN_TRANSLATE = 1u << 16,
		FLAG_EMITTING = 1u << 17,
		FLAG_DELETION_ALLOWED = 1u << 18,
		FLAG_QUEUED_FOR_DELETION = 1u << 19,
	};

	friend class ClassDB;
	friend class RefCounted;

	ObjectZMExtension *extension_class = nullptr;
	void *extension_instance = nullptr;
	std::recursive_mutex *signal_mutex = nullptr;
	ObjectID instance_id;
	uint32_t object_flags = 0;
	ScriptInstance *script_instance = nullptr;
	HashMap<StringName, Variant> metadata;
	HashMap<StringName, Variant *> meta_property_map;
	ZMType *type_record = nullptr;
	std::mutex binding_mutex;
	InstanceBinding *_instance_bindings = nullptr;
	uint32_t binding_count = 0;
	StringName translation_domain;

	void _construct_object(bool p_ref_counted);

	bool _has_flag(uint32_t p_flag) const { return (object_flags & p_flag) != 0; }
	void _set_flag(uint32_t p_flag, bool p_enabled) {
		object_flags = p_enabled ? (object_flags | p_flag) : (object_flags & ~p_flag);
	}

protected:
	// Marks the object as an instance of one of the classes of ClassKind; called by their constructors.
	void _set_class_kind(uint32_t p_kind) { object_flags |= (p_kind & CLASS_KIND_MASK); }

	// ---- Class machinery (the generated class block, see ZMCLASS) ----
	// Object's own level of each chain hook: nothing handled. A class declares its own hook with the
	// same signature to take part.
	void _notification(int) {}
	bool _set(const StringName &, const Variant &) { return false; }
	bool _get(const StringName &, Variant &) const { return false; }
	void _get_property_list(List<PropertyInfo> *) const {}
	void _validate_property(PropertyInfo &) const {}
	bool _property_can_revert(const StringName &) const { return false; }
	bool _property_get_revert(const StringName &, Variant &) const { return false; }

	// Out-of-line steps of the generated block, so that this header needs neither ZMType's nor
	// ClassDB's internals.
	static ZMType *_new_type_record(ZMType *p_parent, const char *p_class_name, ZMType **p_slot);
	static const StringName &_type_record_name(const ZMType *p_type);
	static void _initialize_type_record(ZMType *p_type);
	// Caches the type record and runs the class registration, then post-initializes when asked.
	static Object *_finish_created_object(Object *p_object, bool p_notify_postinitialize);

	// Runs Object's binding steps once they exist.
	template <typename T>
	static void _run_binding_steps() {
		if constexpr (requires { &T::_bind_methods; }) {
			T::_bind_methods();
		}
		if constexpr (requires { &T::_bind_compat_methods; }) {
			T::_bind_compat_methods();
		}
	}

public:
	using self_type = Object;

	static const char *get_class_static() { return "Object"; }
	static const char *get_parent_class_static() { return ""; }
	static const void *get_class_marker_static() { return &_class_marker; }
	static ZMType *get_zmtype_static();
	static const StringName &get_class_name_static() { return _type_record_name(get_zmtype_static()); }
	static void ensure_class_initialized_static();
	template <typename T = Object>
	static Object *create_object(bool p_notify_postinitialize) {
		return _finish_created_object(new (Memory::alloc_static(sizeof(T))) T, p_notify_postinitialize);
	}
	// Appends the properties the class database holds for p_class, validated by p_validator.
	static void list_class_properties(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance,
			const Object *p_validator);

	Object();
	explicit Object(bool p_ref_counted);
	Object(const Object &) = delete;
	Object &operator=(const Object &) = delete;
	virtual ~Object();

	// The chain operations, in virtual-table order; every class overrides them for its own level.
	// The one-time registration of the object's class with the class database.
	virtual void ensure_class_initialized() { ensure_class_initialized_static(); }

protected:
	// Setters run base class first, getters derived class first.
	virtual bool set_chain(const StringName &, const Variant &) { return false; }
	virtual bool get_chain(const StringName &, Variant &) const { return false; }
	// Not reversed: base class first.
	virtual void get_property_list_chain(List<PropertyInfo> *, bool) const {}
	virtual void validate_property_chain(PropertyInfo &) const {}
	virtual bool property_can_revert_chain(const StringName &) const { return false; }
	virtual bool property_get_revert_chain(const StringName &, Variant &) const { return false; }
	virtual void notification_forward_chain(int) {}
	virtual void notification_reverse_chain(int) {}

public:
	virtual String _to_string();
	// The record of the object's most derived class.
	virtual ZMType *get_class_zmtype() const { return get_zmtype_static(); }
	virtual bool needs_signal_mutex() const { return true; }
	virtual String get_class_for_saving() const;
	virtual bool has_class_marker(const void *p_marker) const { return p_marker == &_class_marker; }
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error);
	virtual Variant callp_const(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) const;
	bool has_method(const StringName &p_method) const;
	int32_t get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;

	// Lifecycle: see object_post_initialize and object_pre_delete.
	void init_class_type();
	void post_initialize();
	bool pre_delete();
	// Called from a NOTIFICATION_PREDELETE handler, keeps the object alive.
	void cancel_free() { _set_flag(FLAG_DELETION_ALLOWED, false); }

	// Forward reaches the class chain base first, then the script; reversed the script first.
	void notification(int p_what, bool p_reversed = false);
	void notification_forward(int p_what);
	void notification_reversed(int p_what);

	ObjectID get_instance_id() const { return instance_id; }
	bool is_queued_for_deletion() const { return _has_flag(FLAG_QUEUED_FOR_DELETION); }
	bool is_ref_counted() const { return _has_flag(CLASS_KIND_REF_COUNTED); }
	bool has_class_kind(uint32_t p_kind) const { return (object_flags & p_kind) == p_kind; }
	uint32_t get_object_flags() const { return object_flags; }

	// From the cached type record, or the class's own while there is none (before initialization,
	// and once deletion proceeds).
	const StringName &get_class_name() const;
	// Whether p_class is the object's class or one of its ancestors.
	bool is_class(const StringName &p_class) const;

	String to_string();

	ScriptInstance *get_script_instance() const { return script_instance; }
	// Whether the object is an instance of a native extension class.
	bool has_extension_class() const { return extension_class != nullptr; }
	void set_script_instance(ScriptInstance *p_instance);

	// A call of one of this object's methods, run when the calling thread's call queue (or the main
	// queue) is flushed; a failed call is not reported.
	void queue_deferred_call(const StringName &p_method, const Variant **p_args, int p_argcount);
	// The name a native extension library knows this object by: its own extension class, else the
	// nearest class scripts can see.
	StringName get_extension_class_name(const void *p_library) const;

	void set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks);
	void *get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks);
	void free_instance_binding(void *p_token);
	uint32_t get_instance_binding_count() const { return binding_count; }

	// ==== Object's dynamic side: signals, properties, calls and translation. Each group below is
	// defined in the file it names; the script-visible registration is in object_bind.cpp. ====

	// ---- Signals and connections (object_signals.cpp) ----
	enum ConnectFlags : uint32_t {
		CONNECT_DEFERRED = 1,
		CONNECT_PERSIST = 2,
		CONNECT_ONE_SHOT = 4,
		CONNECT_REFERENCE_COUNTED = 8,
		CONNECT_APPEND_SOURCE_OBJECT = 16,
	};

	struct Connection {
		::Signal signal;
		// Exactly as given to connect, wrappers included.
		Callable callable;
		uint32_t flags = 0;

		Connection() = default;
		// From the dictionary form.
		explicit Connection(const Variant &p_variant);
		// The dictionary form: "signal", "callable", "flags".
		operator Variant() const;
		// By signal, then by callable: the order connections are packed in.
		bool operator<(const Connection &p_connection) const;
	};

	void add_user_signal(const MethodInfo &p_signal);
	bool has_user_signal(const StringName &p_name) const;
	bool has_signal(const StringName &p_name) const;
	void get_signal_list(List<MethodInfo> *p_signals) const;
	Error connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags = 0);
	void disconnect(const StringName &p_signal, const Callable &p_callable);
	// With p_force a reference-counted connection goes at once; false while references remain.
	bool _disconnect(const StringName &p_signal, const Callable &p_callable, bool p_force = false);
	bool is_connected(const StringName &p_signal, const Callable &p_callable) const;
	bool has_connections(const StringName &p_signal) const;
	Error emit_signalp(const StringName &p_name, const Variant **p_args, int p_argcount);
	template <typename... Args>
	Error emit_signal(const StringName &p_name, const Args &...p_args) {
		const Variant values[sizeof...(Args) + 1] = { Variant(p_args)..., Variant() };
		const Variant *pointers[sizeof...(Args) + 1];
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		return emit_signalp(p_name, pointers, int(sizeof...(Args)));
	}
	void get_signal_connection_list(const StringName &p_signal, List<Connection> *p_connections) const;
	void get_all_signal_connections(List<Connection> *p_connections) const;
	void get_signals_connected_to_this(List<Connection> *p_connections) const;
	void set_block_signals(bool p_block) { _set_flag(FLAG_BLOCKING_SIGNALS, p_block); }
	bool is_blocking_signals() const { return _has_flag(FLAG_BLOCKING_SIGNALS); }

protected:
	// The script forms.
	void _add_user_signal(const String &p_name, const Array &p_arguments);
	void _remove_user_signal(const StringName &p_name);
	Error _emit_signal(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	Array _get_signal_list() const;
	Array _get_signal_connection_list(const StringName &p_signal) const;
	Array _get_incoming_connections() const;

private:
	struct SignalData {
		struct Slot {
			// Reference-counted connects still outstanding.
			int32_t reference_count = 0;
			Connection conn;
			// The copy in the target's incoming list; null when the callable had no target.
			List<Connection>::Element *cE = nullptr;
		};

		// Named only for user signals.
		MethodInfo user;
		// Keyed by the callable's comparison base, so a wrapped handler names its plain handler's slot.
		HashMap<Callable, Slot> slot_map;
		bool removable = false;
	};

	HashMap<StringName, SignalData> signal_map;
	// Incoming connections; absent while there are none.
	List<Connection> *connections = nullptr;

	bool _is_declared_signal(const StringName &p_name) const;
	bool _is_valid_signal(const StringName &p_name) const;
	// Drops an incoming copy, and the list with its last entry.
	void _erase_incoming(List<Connection>::Element *p_element);
	// The destructor's share: every outgoing and incoming connection goes.
	void _disconnect_all();

public:
	// The object's class type record: the cached one, or the class's own while there is none.
	const ZMType &get_zmtype() const;

	// ---- Properties and metadata (object_properties.cpp) ----
	void set(const StringName &p_name, const Variant &p_value, bool *r_valid = nullptr);
	Variant get(const StringName &p_name, bool *r_valid = nullptr) const;
	// A property path: the property, then named members of its value, each written back in turn.
	void set_indexed(const Vector<StringName> &p_names, const Variant &p_value, bool *r_valid = nullptr);
	Variant get_indexed(const Vector<StringName> &p_names, bool *r_valid = nullptr) const;
	// Only String and StringName keys name properties.
	virtual Variant get_keyed(const Variant &p_key, bool &r_valid) const;
	virtual void set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid);
	void get_property_list(List<PropertyInfo> *p_list, bool p_reversed = false) const;
	void validate_property(PropertyInfo &p_property) const;
	bool property_can_revert(const StringName &p_name) const;
	Variant property_get_revert(const StringName &p_name) const;
	void set_script(const Variant &p_script);
	Variant get_script() const;

	void set_meta(const StringName &p_name, const Variant &p_value);
	void remove_meta(const StringName &p_name) { set_meta(p_name, Variant()); }
	Variant get_meta(const StringName &p_name, const Variant &p_default = Variant()) const;
	bool has_meta(const StringName &p_name) const { return metadata.has(p_name); }
	// Typed to STRING_NAME, in insertion order.
	Array get_meta_list() const;
	void copy_meta_from(const Object *p_source);
	void notify_property_list_changed();

	// ---- Calls (object_calls.cpp) ----
	Variant callv(const StringName &p_method, const Array &p_args);
	// What a virtual-method cache slot holds once the extension was asked and has no override.
	static inline void *const EXTENSION_VIRTUAL_ABSENT = reinterpret_cast<void *>(~uintptr_t(0));
	// Fills a class's cache slot for an overridable method with the native extension's
	// implementation (found by signature hash), or with EXTENSION_VIRTUAL_ABSENT.
	void find_extension_virtual(uint32_t p_hash, void *&r_slot, const StringName &p_name,
			bool p_compatibility = false) const;
	// How an override is called when the extension's class record has no call callback.
	using ExtensionVirtualCall = void (*)(void *p_instance, const void **p_args, void *r_ret);
	// Calls the native extension's override of an overridable method, with arguments and result
	// in native form. r_slot is the object's cache for that method, null until the first call.
	// False when the object has no extension or the extension no override.
	bool call_extension_override(void *&r_slot, const StringName &p_name, uint32_t p_hash, const void **p_args,
			void *r_ret) const;
	void get_method_list(List<MethodInfo> *p_list) const;
	template <typename... Args>
	Variant call(const StringName &p_method, const Args &...p_args) {
		const Variant values[sizeof...(Args) + 1] = { Variant(p_args)..., Variant() };
		const Variant *pointers[sizeof...(Args) + 1];
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		Callable::CallError call_error;
		return callp(p_method, pointers, int(sizeof...(Args)), call_error);
	}

	// ---- Message translation (object_translation.cpp) ----
	virtual StringName get_translation_domain() const { return translation_domain; }
	virtual void set_translation_domain(const StringName &p_domain) { translation_domain = p_domain; }
	void set_message_translation(bool p_enable) { _set_flag(FLAG_CAN_TRANSLATE, p_enable); }
	bool can_translate_messages() const { return _has_flag(FLAG_CAN_TRANSLATE); }
	String tr(const StringName &p_message, const StringName &p_context = StringName()) const;
	String tr_n(const StringName &p_message, const StringName &p_message_plural, int p_n,
			const StringName &p_context = StringName()) const;
	// Needs the translation server.
	String get_effective_locale() const;

protected:
	// The script forms of calls and properties.
	Variant _call_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	Variant _call_deferred_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	void _set_bind(const StringName &p_name, const Variant &p_value) { set(p_name, p_value); }
	Variant _get_bind(const StringName &p_name) const { return get(p_name); }
	void _set_indexed_bind(const NodePath &p_name, const Variant &p_value);
	Variant _get_indexed_bind(const NodePath &p_name) const;
	void _set_deferred(const StringName &p_property, const Variant &p_value);
	Array _get_property_list_bind() const;
	Array _get_method_list_bind() const;
	String _get_class_bind() const { return get_class_name(); }
	bool _is_class_bind_compat(const String &p_class) const;
	void _disconnect_bind(const StringName &p_signal, const Callable &p_callable) { _disconnect(p_signal, p_callable); }
	int32_t _get_method_argument_count_bind(const StringName &p_method) const {
		return get_method_argument_count(p_method);
	}
	uint64_t _get_instance_id_bind() const { return uint64_t(get_instance_id()); }

	// Object's script-visible interface (object_bind.cpp).
	static void _bind_methods();
	static void _bind_compat_methods();

public:

	// Null unless p_object is a T or derives from it; answered by the class markers alone.
	template <typename T>
	static T *cast_to(Object *p_object) {
		return p_object && p_object->has_class_marker(T::get_class_marker_static()) ? static_cast<T *>(p_object)
																					 : nullptr;
	}
	template <typename T>
	static const T *cast_to(const Object *p_object) {
		return p_object && p_object->has_class_marker(T::get_class_marker_static())
				? static_cast<const T *>(p_object)
				: nullptr;
	}

private:
	static inline char _class_marker = 0;
};

// The step every allocation site runs after constructing an object: the class registration, then
// the signal mutex and NOTIFICATION_POSTINITIALIZE.
void object_post_initialize(Object *p_object);
// The first half of every deletion: false when a handler cancelled it and the object must live on.
bool object_pre_delete(Object *p_object);

// Hooks of memnew and memdelete for engine objects (core/os/memory.h).
inline void postinitialize_handler(Object *p_object) {
	object_post_initialize(p_object);
}
inline bool predelete_handler(Object *p_object) {
	return object_pre_delete(p_object);
}
