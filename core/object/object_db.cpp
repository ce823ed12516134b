// ObjectDB: slot table, free-slot stack, validators and the leak report at exit.
#include "core/object/object_db.h"

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/string.h"

ObjectID ObjectDB::add_instance(Object *p_object) {
	_lock();
	if (slot_count == slot_max) {
		// The 24-bit slot index cannot name more slots: refuse rather than corrupt the table. The
		// object lives on unregistered, with the null id.
		if (slot_count == SLOTS_LIMIT) {
			_unlock();
			ERR_FAIL_V_MSG(ObjectID(), "Too many objects: the object registry has no free slot left.");
		}
		const uint32_t old_max = slot_max;
		const uint32_t new_max = old_max == 0 ? 1 : old_max * 2;
		object_slots = static_cast<ObjectSlot *>(Memory::realloc_static(object_slots, sizeof(ObjectSlot) * new_max));
		for (uint32_t i = old_max; i < new_max; i++) {
			object_slots[i].object = nullptr;
			object_slots[i].ref_counted = 0;
			object_slots[i].validator = 0;
			object_slots[i].free_slot = i;
		}
		slot_max = new_max;
	}

	const uint32_t slot = object_slots[slot_count].free_slot;
	if (object_slots[slot].object != nullptr) {
		// Reported outside the lock, without touching the table again.
		_unlock();
		ERR_REPORT(ERR_CONDITION_TEXT(object_slots[slot].object != nullptr) " Returning: ObjectID()");
		return ObjectID();
	}
	object_slots[slot].object = p_object;
	object_slots[slot].ref_counted = p_object->is_ref_counted() ? 1 : 0;

	last_validator = (last_validator + 1) & VALIDATOR_MASK;
	if (last_validator == 0) {
		last_validator = 1;
	}
	object_slots[slot].validator = last_validator;

	const uint64_t id = uint64_t(slot) | (last_validator << SLOT_BITS) |
			(uint64_t(object_slots[slot].ref_counted) << 63);
	slot_count++;
	_unlock();
	return ObjectID(id);
}

void ObjectDB::remove_instance(ObjectID p_id) {
	const uint64_t slot = uint64_t(p_id) & SLOT_MASK;
	_lock();
	// Only an object that outlived cleanup gets here without its own entry (the table is gone, or
	// the slot now belongs to an object registered since); it must not free someone else's slot.
	if (slot >= slot_max || object_slots[slot].validator != ((uint64_t(p_id) >> SLOT_BITS) & VALIDATOR_MASK)) {
		_unlock();
		return;
	}
	slot_count--;
	object_slots[slot_count].free_slot = slot;
	object_slots[slot].validator = 0;
	object_slots[slot].ref_counted = 0;
	object_slots[slot].object = nullptr;
	_unlock();
}

void ObjectDB::cleanup() {
	_lock();
	const uint32_t leaked = slot_count;
	if (leaked != 0) {
		WARN_PRINT(int_to_string(leaked) + " ObjectDB " + (leaked == 1 ? "instance was" : "instances were") +
				" leaked at exit (run with `--verbose` for details).");
		if (is_verbose_printing_enabled()) {
			uint32_t remaining = leaked;
			for (uint32_t i = 0; i < slot_max && remaining > 0; i++) {
				const ObjectSlot &entry = object_slots[i];
				if (entry.validator == 0) {
					continue;
				}
				remaining--;
				Object *object = entry.object;
				String extra;
				// Node and resource paths join these lines once those classes exist.
				if (RefCounted *ref_counted = Object::cast_to<RefCounted>(object)) {
					extra = String(" - Reference count: ") + int_to_string(ref_counted->get_reference_count());
				}
				const uint64_t id = uint64_t(i) | (uint64_t(entry.validator) << SLOT_BITS) |
						(uint64_t(entry.ref_counted) << 63);
				print_line(String("Leaked instance: ") + String(object->get_class_name()) + ":" +
						String::num_uint64(id) + extra);
			}
			print_line("Hint: Leaked instances typically happen when nodes are removed from the scene tree "
							"(with `remove_child()`) but not freed (with `free()` or `queue_free()`).");
		}
	}
	Memory::free_static(object_slots);
	object_slots = nullptr;
	slot_max = 0;
	slot_count = 0;
	_unlock();
}
