// RefCounted, the shared objects; Ref, their counting handle; WeakRef, a hold by id only.
#pragma once

#include "core/object/object.h"
#include "core/os/memory.h"

#include <atomic>
#include <cstdint>
#include <utility>

// The count is atomic so that handles may be copied and dropped on any thread. The script
// instance, the extension and the language bindings are told only at the low thresholds.
class RefCounted : public Object {
	ZMCLASS(RefCounted, Object);

	std::atomic<uint32_t> ref_count{ 1 };
	// 1 while the creator's initial reference has not yet been handed to a first handle.
	std::atomic<uint32_t> init_ref_count{ 1 };
	// Threads currently inside unreference; the deleting thread waits for it to drain.
	std::atomic<uint32_t> unref_in_progress{ 0 };

protected:
	static void _bind_methods();

public:
	RefCounted();

	// Takes the first reference for a handle, in place of the creator's initial one.
	bool init_ref();
	// Fails on a count of 0: an object being released is never revived.
	bool reference();
	// True when the caller must now delete the object.
	bool unreference();
	int32_t get_reference_count() const { return static_cast<int32_t>(ref_count.load(std::memory_order_acquire)); }
	void bump_init_count();
};

template <typename T>
class Ref {
	T *reference = nullptr;

	void _take_new(T *p_object) {
		if (p_object && p_object->init_ref()) {
			reference = p_object;
		}
	}

	void _take_shared(T *p_object) {
		if (p_object && p_object->reference()) {
			reference = p_object;
		}
	}

	// Swaps in the new object before releasing the old one, so that releasing may re-enter this handle.
	void _release(T *p_old) {
		if (p_old && p_old->unreference()) {
			memdelete(p_old);
		}
	}

	template <typename U>
	friend class Ref;

public:
	Ref() = default;
	Ref(T *p_object) { _take_new(p_object); }
	Ref(const Ref &p_from) { _take_shared(p_from.reference); }
	Ref(Ref &&p_from) noexcept : reference(p_from.reference) { p_from.reference = nullptr; }
	template <typename U>
	Ref(const Ref<U> &p_from) {
		_take_shared(Object::cast_to<T>(static_cast<Object *>(p_from.reference)));
	}
	// Takes the value's object only when it is a T.
	Ref(const Variant &p_variant) { _take_shared(Object::cast_to<T>(static_cast<Object *>(p_variant))); }
	~Ref() { unref(); }

	Ref &operator=(const Ref &p_from) {
		if (p_from.reference == reference) {
			return *this;
		}
		T *old = reference;
		reference = nullptr;
		_take_shared(p_from.reference);
		_release(old);
		return *this;
	}
	Ref &operator=(Ref &&p_from) noexcept {
		if (this == &p_from) {
			return *this;
		}
		T *old = reference;
		reference = p_from.reference;
		p_from.reference = nullptr;
		_release(old);
		return *this;
	}
	Ref &operator=(T *p_object) {
		if (p_object == reference) {
			return *this;
		}
		T *old = reference;
		reference = nullptr;
		_take_new(p_object);
		_release(old);
		return *this;
	}
	template <typename U>
	Ref &operator=(const Ref<U> &p_from) {
		return *this = Ref(p_from);
	}
	Ref &operator=(const Variant &p_variant) {
		T *object = Object::cast_to<T>(static_cast<Object *>(p_variant));
		if (object == reference) {
			return *this;
		}
		T *old = reference;
		reference = nullptr;
		_take_shared(object);
		_release(old);
		return *this;
	}

	operator Variant() const { return Variant(static_cast<const Object *>(reference)); }

	bool operator==(const T *p_object) const { return reference == p_object; }
	bool operator!=(const T *p_object) const { return reference != p_object; }
	bool operator==(const Ref &p_other) const { return reference == p_other.reference; }
	bool operator!=(const Ref &p_other) const { return reference != p_other.reference; }

	T *ptr() const { return reference; }
	T *operator->() const { return reference; }
	T &operator*() const { return *reference; }

	bool is_valid() const { return reference != nullptr; }
	bool is_null() const { return reference == nullptr; }

	void unref() {
		T *old = reference;
		reference = nullptr;
		_release(old);
	}

	// Replaces the held object with a new one of T (never a subclass). The handle's reference is
	// taken before the object is post-initialized, so NOTIFICATION_POSTINITIALIZE sees a count of 1;
	// the old object is released only after the new one is stored.
	template <typename... Args>
	void instantiate(Args &&...p_args) {
		T *object = new (Memory::alloc_static(sizeof(T))) T(std::forward<Args>(p_args)...);
		object->init_ref();
		object_post_initialize(object);
		T *old = reference;
		reference = object;
		_release(old);
	}
};

class WeakRef : public RefCounted {
	ZMCLASS(WeakRef, RefCounted);

	ObjectID target_id;

protected:
	static void _bind_methods();

public:
	// Nil when the object is gone; a reference-counted object comes back holding a new reference.
	Variant get_ref() const;
	void set_obj(Object *p_object);
	void set_ref(const Ref<RefCounted> &p_ref);
};
