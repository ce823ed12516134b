// RefCounted's counting protocol and WeakRef's lookup by id.
#include "core/object/ref_counted.h"

#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/object/script_instance.h"

#include <mutex>

RefCounted::RefCounted() :
		Object(true) {
}

bool RefCounted::reference() {
	uint32_t before = ref_count.load(std::memory_order_relaxed);
	do {
		if (before == 0) {
			return false;
		}
	} while (!ref_count.compare_exchange_weak(before, before + 1, std::memory_order_acq_rel, std::memory_order_relaxed));

	// The observers hear only of the step from one holder to two.
	if (before == 1) {
		if (script_instance) {
			script_instance->refcount_incremented();
		}
		if (_instance_bindings != nullptr) {
			std::lock_guard<std::mutex> lock(binding_mutex);
			for (uint32_t i = 0; i < binding_count; i++) {
				if (_instance_bindings[i].reference_callback) {
					_instance_bindings[i].reference_callback(_instance_bindings[i].token, _instance_bindings[i].binding,
							true);
				}
			}
		}
	}
	return true;
}

bool RefCounted::unreference() {
	unref_in_progress.fetch_add(1, std::memory_order_acq_rel);
	const uint32_t remaining = ref_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
	bool die = remaining == 0;
	if (remaining > 1) {
		unref_in_progress.fetch_sub(1, std::memory_order_acq_rel);
		return false;
	}

	if (script_instance) {
		// A script may keep its object alive.
		const bool script_allows = script_instance->refcount_decremented();
		die = die && script_allows;
	}
	if (_instance_bindings != nullptr) {
		std::lock_guard<std::mutex> lock(binding_mutex);
		for (uint32_t i = 0; i < binding_count; i++) {
			if (_instance_bindings[i].reference_callback &&
					!_instance_bindings[i].reference_callback(_instance_bindings[i].token, _instance_bindings[i].binding,
							false)) {
				die = false;
			}
		}
	}
	unref_in_progress.fetch_sub(1, std::memory_order_acq_rel);
	if (!die) {
		return false;
	}
	// Another thread may still be running the callbacks above on this object: let it finish
	// before the caller frees the memory under it.
	while (unref_in_progress.load(std::memory_order_acquire) != 0) {
	}
	return true;
}

bool RefCounted::init_ref() {
	if (!reference()) {
		return false;
	}
	// The first handle takes the place of the creator's reference; the count cannot reach 0 here.
	if (init_ref_count.load(std::memory_order_acquire) == 1 &&
			init_ref_count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		unreference();
	}
	return true;
}

void RefCounted::bump_init_count() {
	uint32_t before = init_ref_count.load(std::memory_order_relaxed);
	do {
		if (before == 0) {
			init_ref_count.store(1, std::memory_order_release);
			return;
		}
	} while (!init_ref_count.compare_exchange_weak(before, before + 1, std::memory_order_acq_rel,
			std::memory_order_relaxed));
	// A wrap to 0 would read as "handed over"; it stays at 1 instead.
	if (before + 1 == 0) {
		init_ref_count.store(1, std::memory_order_release);
	}
}

Variant WeakRef::get_ref() const {
	if (target_id.is_null()) {
		return Variant();
	}
	Object *object = ObjectDB::get_instance(target_id);
	if (object == nullptr) {
		return Variant();
	}
	if (!object->is_ref_counted()) {
		return Variant(object);
	}
	RefCounted *ref_counted = static_cast<RefCounted *>(object);
	// The temporary handle keeps the object alive while the value takes its own reference.
	const Ref<RefCounted> hold(ref_counted);
	if (hold.is_null()) {
		// Already being deleted.
		return Variant(static_cast<Object *>(nullptr));
	}
	return Variant(object);
}

void WeakRef::set_obj(Object *p_object) {
	target_id = p_object ? p_object->get_instance_id() : ObjectID();
}

void WeakRef::set_ref(const Ref<RefCounted> &p_ref) {
	target_id = p_ref.is_valid() ? p_ref->get_instance_id() : ObjectID();
}

void RefCounted::_bind_methods() {
	ClassDB::bind_method(D_METHOD("init_ref"), &RefCounted::init_ref);
	ClassDB::bind_method(D_METHOD("reference"), &RefCounted::reference);
	ClassDB::bind_method(D_METHOD("unreference"), &RefCounted::unreference);
	ClassDB::bind_method(D_METHOD("get_reference_count"), &RefCounted::get_reference_count);
}

void WeakRef::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_ref"), &WeakRef::get_ref);
}
