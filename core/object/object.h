// Object: the base of every engine class, with its flag word, lifecycle and language bindings.
#pragma once

#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/variant/call_error.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <mutex>
#include <type_traits>

class ObjectZMExtension;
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

// Every engine class opens with ZMCLASS(Class, Parent). It records the class's name, its parent's
// name and a marker whose address identifies the class, and links the class into the notification
// chains: forward runs the ancestors' handlers first, reverse the class's own first. A class that
// handles notifications declares `void _notification(int p_what)`; a class without one passes
// straight through, because the name then resolves to a member of an ancestor.
#define ZMCLASS(m_class, m_inherits)                                                                    \
public:                                                                                                 \
	using self_type = m_class;                                                                          \
	using super_type = m_inherits;                                                                      \
	static const char *get_class_static() { return #m_class; }                                          \
	static const char *get_parent_class_static() { return m_inherits::get_class_static(); }             \
	static const void *get_class_marker_static() { return &_class_marker; }                             \
	const char *get_class_name_text() const override { return #m_class; }                               \
	bool has_class_marker(const void *p_marker) const override {                                        \
		return p_marker == &_class_marker || m_inherits::has_class_marker(p_marker);                    \
	}                                                                                                   \
                                                                                                        \
protected:                                                                                              \
	bool is_class_in_chain(const StringName &p_name) const override {                                   \
		return p_name == #m_class || m_inherits::is_class_in_chain(p_name);                             \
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

	// Object's own levels of the chains: nothing to do, and no handler of its own.
	void _notification(int) {}
	virtual void notification_forward_chain(int) {}
	virtual void notification_reverse_chain(int) {}
	virtual bool is_class_in_chain(const StringName &p_name) const { return p_name == "Object"; }

public:
	using self_type = Object;

	static const char *get_class_static() { return "Object"; }
	static const char *get_parent_class_static() { return ""; }
	static const void *get_class_marker_static() { return &_class_marker; }

	Object();
	explicit Object(bool p_ref_counted);
	Object(const Object &) = delete;
	Object &operator=(const Object &) = delete;
	virtual ~Object();

	// The one-time registration of the class with the class database.
	virtual void ensure_class_initialized() {}
	virtual String _to_string();
	virtual bool needs_signal_mutex() const { return true; }
	virtual String get_class_for_saving() const;
	virtual bool has_class_marker(const void *p_marker) const { return p_marker == &_class_marker; }
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error);
	virtual Variant callp_const(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) const;
	// Until the class database exists only "free" and the script instance's methods are known.
	bool has_method(const StringName &p_method) const;
	int32_t get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
	// The most derived class's name as written in its ZMCLASS line.
	virtual const char *get_class_name_text() const { return "Object"; }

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

	StringName get_class_name() const;
	bool is_class(const StringName &p_class) const { return is_class_in_chain(p_class); }

	String to_string();

	ScriptInstance *get_script_instance() const { return script_instance; }
	void set_script_instance(ScriptInstance *p_instance);

	void set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks);
	void *get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks);
	void free_instance_binding(void *p_token);
	uint32_t get_instance_binding_count() const { return binding_count; }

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
