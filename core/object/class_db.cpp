// ClassDB: the registry lock, adding classes, inheritance queries, instantiation, extension classes,
// native structures, resource extensions and clean-up.
#include "core/object/class_db.h"

#include "core/object/class_info.h"
#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/object/object_zmextension.h"
#include "core/object/ref_counted.h"
#include "core/object/zmtype.h"
#include "core/os/memory.h"
#include "core/templates/sort_array.h"
#include "core/variant/variant_format.h"

#include <shared_mutex>

namespace {

std::shared_mutex registry_mutex;
// What this thread holds of the registry lock: LOCK_NONE, LOCK_READ or LOCK_WRITE.
thread_local uint32_t registry_lock_state = ClassDB::LOCK_NONE;

} // namespace

std::atomic<uint64_t> class_db_generation{ 2 };

ClassDBState &class_db_state() {
	static ClassDBState *state = memnew<ClassDBState>();
	return *state;
}

ClassDB::Lock::Lock(uint32_t p_request) {
	if (registry_lock_state == LOCK_WRITE) {
		return;
	}
	if (registry_lock_state == LOCK_READ) {
		if (p_request == LOCK_WRITE) {
			CRASH_NOW_MSG("Lock can't be upgraded from read to write.");
		}
		return;
	}
	if (p_request == LOCK_WRITE) {
		registry_mutex.lock();
		class_db_generation.fetch_add(1, std::memory_order_acq_rel);
	} else {
		registry_mutex.lock_shared();
	}
	registry_lock_state = p_request;
	taken = p_request;
}

void ClassDB::Lock::release() {
	if (taken == LOCK_WRITE) {
		class_db_generation.fetch_add(1, std::memory_order_acq_rel);
		registry_mutex.unlock();
	} else if (taken == LOCK_READ) {
		registry_mutex.unlock_shared();
	} else {
		return;
	}
	registry_lock_state = LOCK_NONE;
	taken = LOCK_NONE;
}

ClassDB::ClassInfo *ClassDB::_find_class(const StringName &p_class) {
	return class_db_state().classes.getptr(p_class);
}

// ---- Registration ----

void ClassDB::_add_class(ZMType *p_type, ZMType *p_parent_type) {
	Lock lock(LOCK_WRITE);
	HashMap<StringName, ClassInfo> &classes = class_db_state().classes;
	const StringName &name = p_type->get_name();
	ERR_FAIL_COND_MSG(classes.has(name), vformat("Class '%s' already exists.", name));

	ClassInfo &ti = classes[name];
	ti.zmtype = p_type;
	ti.api = class_db_state().current_api;
	if (p_parent_type) {
		ERR_FAIL_COND(!classes.has(ti.zmtype->get_super_type_name()));
		ti.inherits_ptr = classes.getptr(ti.zmtype->get_super_type_name());
	}
}

void ClassDB::_set_registration(ClassInfo *p_info, CreationFunc p_creation_func, bool p_write_creation_func,
		bool p_exposed, bool p_write_virtual, bool p_virtual, const void *p_class_ptr) {
	if (p_write_creation_func) {
		p_info->creation_func = p_creation_func;
	}
	p_info->exposed = p_exposed;
	if (p_write_virtual) {
		p_info->is_virtual = p_virtual;
	}
	p_info->class_ptr = p_class_ptr;
	p_info->api = class_db_state().current_api;
}

void ClassDB::add_compatibility_class(const StringName &p_old_class, const StringName &p_new_class) {
	Lock lock(LOCK_WRITE);
	class_db_state().compat_classes[p_old_class] = p_new_class;
}

StringName ClassDB::get_compatibility_remapped_class(const StringName &p_class) {
	ClassDBState &state = class_db_state();
	if (state.classes.has(p_class)) {
		return p_class;
	}
	const StringName *replacement = state.compat_classes.getptr(p_class);
	return replacement ? *replacement : p_class;
}

// ---- Existence and inheritance ----

bool ClassDB::class_exists(const StringName &p_class) {
	Lock lock(LOCK_READ);
	return class_db_state().classes.has(p_class);
}

bool ClassDB::is_parent_class(const StringName &p_class, const StringName &p_inherits) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	return ti && ti->zmtype->has_in_name_chain(p_inherits);
}

StringName ClassDB::get_parent_class(const StringName &p_class) {
	Lock lock(LOCK_READ);
	return _get_parent_class(p_class);
}

StringName ClassDB::_get_parent_class(const StringName &p_class) {
	const ClassInfo *ti = _find_class(p_class);
	ERR_FAIL_NULL_V_MSG(ti, StringName(), vformat("Cannot get class '%s'.", p_class));
	return ti->zmtype->get_super_type_name();
}

StringName ClassDB::get_parent_class_nocheck(const StringName &p_class) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	return ti ? ti->zmtype->get_super_type_name() : StringName();
}

ClassDB::APIType ClassDB::get_api_type(const StringName &p_class) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	ERR_FAIL_NULL_V_MSG(ti, API_NONE, vformat("Cannot get class '%s'.", p_class));
	return ti->api;
}

ZMType *ClassDB::get_zmtype(const StringName &p_class) {
	Lock lock(LOCK_READ);
	const ClassInfo *info = _find_class(p_class);
	ZMType *type = info ? info->zmtype : nullptr;
	ERR_FAIL_NULL_V(type, nullptr);
	return type;
}

namespace {

// Code point order of the names' texts, as listings show them.
struct StringNameTextLess {
	bool operator()(const StringName &p_a, const StringName &p_b) const { return String(p_a) < String(p_b); }
};

} // namespace

void ClassDB::get_class_list(Vector<StringName> &r_classes) {
	Lock lock(LOCK_READ);
	const int64_t first_appended = r_classes.size();
	for (const KeyValue<StringName, ClassInfo> &entry : class_db_state().classes) {
		r_classes.push_back(entry.key);
	}
	const int64_t appended = r_classes.size() - first_appended;
	if (appended > 1) {
		SortArray<StringName, StringNameTextLess> sorter;
		sorter.sort(r_classes.ptrw() + first_appended, appended);
	}
}

void ClassDB::get_inheriters_from_class(const StringName &p_class, Vector<StringName> &r_classes) {
	Lock lock(LOCK_READ);
	for (const KeyValue<StringName, ClassInfo> &entry : class_db_state().classes) {
		if (entry.key != p_class && entry.value.zmtype->has_in_name_chain(p_class)) {
			r_classes.push_back(entry.key);
		}
	}
}

bool ClassDB::get_inheritance_chain_nocheck(const StringName &p_class, Vector<StringName> &r_result) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	if (!ti) {
		return false;
	}
	for (const StringName &name : ti->zmtype->get_name_chain()) {
		r_result.push_back(name);
	}
	return true;
}

bool ClassDB::is_class_enabled(const StringName &p_class) {
	Lock lock(LOCK_READ);
	ClassDBState &state = class_db_state();
	const ClassInfo *ti = _find_class(p_class);
	if (!ti || !ti->creation_func) {
		if (const StringName *replacement = state.compat_classes.getptr(p_class)) {
			ti = _find_class(*replacement);
		}
	}
	ERR_FAIL_NULL_V_MSG(ti, false, vformat("Cannot get class '%s'.", p_class));
	return !ti->disabled;
}

bool ClassDB::is_class_exposed(const StringName &p_class) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, vformat("Cannot get class '%s'.", p_class));
	return ti->exposed;
}

void ClassDB::set_current_api(APIType p_api) {
	class_db_state().current_api = p_api;
}

ClassDB::APIType ClassDB::get_current_api() {
	return class_db_state().current_api;
}

// ---- Instantiation ----

namespace {

bool is_excluded_by_exposure(const ClassDB::ClassInfo *p_info) {
	return !p_info->exposed && !(p_info->zmextension && p_info->zmextension->instantiable_when_unexposed);
}

bool can_create(const ClassDB::ClassInfo *p_info) {
	return p_info->creation_func && (!p_info->zmextension || p_info->zmextension->has_creation_callback());
}

// The record to instantiate from: the class's own when usable, else the one its compatibility entry names.
ClassDB::ClassInfo *find_instantiable(const StringName &p_class, bool p_exposed_only) {
	ClassDBState &state = class_db_state();
	ClassDB::ClassInfo *ti = state.classes.getptr(p_class);
	const bool usable = ti && !(p_exposed_only && is_excluded_by_exposure(ti)) && !ti->disabled && can_create(ti);
	if (!usable) {
		if (const StringName *replacement = state.compat_classes.getptr(p_class)) {
			ti = state.classes.getptr(*replacement);
		}
	}
	return ti;
}

} // namespace

Object *ClassDB::instantiate(const StringName &p_class) {
	return _instantiate_internal(p_class, true, true, false);
}

Object *ClassDB::instantiate_no_postinit(const StringName &p_class) {
	return _instantiate_internal(p_class, false, true, false);
}

Object *ClassDB::instantiate_no_postinit_referenced(const StringName &p_class) {
	return _instantiate_internal(p_class, false, true, true);
}

Object *ClassDB::_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize, bool p_exposed_only,
		bool p_initialize_reference) {
	Lock lock(LOCK_READ);
	ClassInfo *ti = find_instantiable(p_class, p_exposed_only);
	ERR_FAIL_NULL_V_MSG(ti, nullptr, vformat("Cannot get class '%s'.", p_class));
	ERR_FAIL_COND_V_MSG(ti->disabled, nullptr, vformat("Class '%s' is disabled.", p_class));
	if (p_exposed_only && !(ti->zmextension && ti->zmextension->instantiable_when_unexposed)) {
		ERR_FAIL_COND_V_MSG(!ti->exposed, nullptr, vformat("Class '%s' isn't exposed.", p_class));
	}
	ERR_FAIL_NULL_V_MSG(ti->creation_func, nullptr,
			vformat("Class '%s' or its base class cannot be instantiated.", p_class));
	ObjectZMExtension *extension = ti->zmextension;
	const CreationFunc creation_func = ti->creation_func;
	// Creators run without the lock: their classes may register or look things up themselves.
	lock.release();

	if (extension) {
		if (extension->create_instance3 || extension->create_instance2) {
			return _instantiate_from_zmextension(extension, p_notify_postinitialize, p_initialize_reference);
		}
		if (extension->create_instance_legacy) {
			return extension->create_instance_legacy(extension->class_userdata);
		}
	}
	Object *object = creation_func(p_notify_postinitialize);
	if (p_initialize_reference && object) {
		if (RefCounted *ref_counted = Object::cast_to<RefCounted>(object)) {
			ref_counted->init_ref();
		}
	}
	return object;
}

Object *ClassDB::_instantiate_from_zmextension(ObjectZMExtension *p_extension, bool p_notify_postinitialize,
		bool p_initialize_reference) {
	if (p_initialize_reference) {
		if (p_extension->create_instance3) {
			return p_extension->create_instance3(p_extension->class_userdata, p_notify_postinitialize);
		}
		if (p_extension->create_instance2) {
			Object *object = p_extension->create_instance2(p_extension->class_userdata, p_notify_postinitialize);
			if (RefCounted *ref_counted = Object::cast_to<RefCounted>(object)) {
				ref_counted->init_ref();
			}
			return object;
		}
	} else {
		if (p_extension->create_instance2) {
			return p_extension->create_instance2(p_extension->class_userdata, p_notify_postinitialize);
		}
		if (p_extension->create_instance3) {
			Object *object = p_extension->create_instance3(p_extension->class_userdata, p_notify_postinitialize);
			if (RefCounted *ref_counted = Object::cast_to<RefCounted>(object)) {
				ref_counted->bump_init_count();
			}
			return object;
		}
	}
	ERR_FAIL_V_MSG(nullptr,
			vformat("Internal error; ObjectZMExtension of %s has neither create_instance2 nor create_instance3.",
					p_extension->class_name));
}

bool ClassDB::can_instantiate(const StringName &p_class) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	if (!ti) {
		ERR_FAIL_V_MSG(false, vformat("Cannot get class '%s'.", p_class));
	}
	if (is_excluded_by_exposure(ti) || ti->disabled) {
		return false;
	}
	return can_create(ti);
}

bool ClassDB::is_abstract(const StringName &p_class) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	if (!ti) {
		ERR_FAIL_V_MSG(false, vformat("Cannot get class '%s'.", p_class));
	}
	if (ti->creation_func) {
		return false;
	}
	return !(ti->zmextension && ti->zmextension->has_creation_callback());
}

bool ClassDB::is_virtual(const StringName &p_class) {
	Lock lock(LOCK_READ);
	const ClassInfo *ti = _find_class(p_class);
	if (!ti) {
		ERR_FAIL_V_MSG(false, vformat("Cannot get class '%s'.", p_class));
	}
	if (is_excluded_by_exposure(ti) || ti->disabled || !can_create(ti)) {
		return false;
	}
	return ti->is_virtual;
}

void ClassDB::set_object_extension_instance(Object *p_object, const StringName &p_class, void *p_instance) {
	ERR_FAIL_NULL(p_object);
	Lock lock(LOCK_READ);
	ClassInfo *ti = find_instantiable(p_class, true);
	ERR_FAIL_NULL_MSG(ti, vformat("Cannot get class '%s'.", p_class));
	ERR_FAIL_COND_MSG(ti->disabled, vformat("Class '%s' is disabled.", p_class));
	ERR_FAIL_NULL_MSG(ti->zmextension, vformat("Class '%s' has no native extension.", p_class));
	ObjectZMExtension *extension = ti->zmextension;
	lock.release();
	p_object->extension_class = extension;
	p_object->extension_instance = p_instance;
	// The object now answers for the extension's class.
	p_object->type_record = extension->zmtype;
}

// ---- Extension classes ----

namespace {

struct GlobalLockHold {
	GlobalLockHold() { global_lock(); }
	~GlobalLockHold() { global_unlock(); }
};

} // namespace

void ClassDB::register_extension_class(ObjectZMExtension *p_extension) {
	GlobalLockHold global;
	HashMap<StringName, ClassInfo> &classes = class_db_state().classes;
	ERR_FAIL_COND_MSG(classes.has(p_extension->class_name),
			vformat("Class already registered: '%s'.", p_extension->class_name));
	ERR_FAIL_COND_MSG(!classes.has(p_extension->parent_class_name),
			vformat("Parent class name for extension class not found: '%s'.", p_extension->parent_class_name));

	ClassInfo *parent = classes.getptr(p_extension->parent_class_name);
	ClassInfo c;
	c.api = p_extension->editor_level_class ? API_EDITOR_EXTENSION : API_EXTENSION;
	c.zmextension = p_extension;
	c.is_virtual = p_extension->is_virtual;
	if (!p_extension->is_abstract) {
		// Extension classes are created through the nearest engine class that can create objects.
		ClassInfo *concrete_ancestor = parent;
		while (!concrete_ancestor->creation_func && concrete_ancestor->inherits_ptr && concrete_ancestor->zmextension) {
			concrete_ancestor = concrete_ancestor->inherits_ptr;
		}
		ERR_FAIL_NULL_MSG(concrete_ancestor->creation_func,
				vformat("Extension class '%s' cannot extend native abstract class '%s'.", p_extension->class_name,
						concrete_ancestor->zmtype->get_name()));
		c.creation_func = concrete_ancestor->creation_func;
	}
	c.inherits_ptr = parent;
	c.class_ptr = parent->class_ptr;
	c.exposed = p_extension->is_exposed;
	if (c.exposed) {
		for (ClassInfo *ancestor = parent; ancestor && !ancestor->exposed; ancestor = ancestor->inherits_ptr) {
			ancestor->exposed = true;
		}
	}
	c.reloadable = p_extension->reloadable;
	c.zmtype = p_extension->zmtype;
	classes[p_extension->class_name] = c;
}

void ClassDB::unregister_extension_class(const StringName &p_class, bool p_free_method_binds) {
	ClassDBState &state = class_db_state();
	ClassInfo *c = state.classes.getptr(p_class);
	ERR_FAIL_NULL_MSG(c, vformat("Class '%s' does not exist.", p_class));
	class_db_generation.fetch_add(2, std::memory_order_acq_rel);
	if (p_free_method_binds) {
		for (KeyValue<StringName, MethodBind *> &entry : c->method_map) {
			memdelete(entry.value);
		}
	}
	state.classes.erase(p_class);
	state.default_values_cached.erase(p_class);
	state.default_values.erase(p_class);
}

// ---- Native structures and resource extensions ----

void ClassDB::register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_current_size) {
	NativeStruct native_struct;
	native_struct.code = p_code;
	native_struct.struct_size = p_current_size;
	class_db_state().native_structs[p_name] = native_struct;
}

uint64_t ClassDB::get_native_struct_size(const StringName &p_name) {
	const HashMap<StringName, NativeStruct> &native_structs = class_db_state().native_structs;
	ERR_FAIL_COND_V(!native_structs.has(p_name), 0);
	return native_structs.getptr(p_name)->struct_size;
}

void ClassDB::add_resource_base_extension(const StringName &p_extension, const StringName &p_class) {
	HashMap<StringName, StringName> &extensions = class_db_state().resource_base_extensions;
	if (extensions.has(p_extension)) {
		return;
	}
	extensions[p_extension] = p_class;
}

void ClassDB::get_resource_base_extensions(List<String> *p_extensions) {
	for (const KeyValue<StringName, StringName> &entry : class_db_state().resource_base_extensions) {
		p_extensions->push_back(entry.key);
	}
}

bool ClassDB::is_resource_extension(const StringName &p_extension) {
	return class_db_state().resource_base_extensions.has(p_extension);
}

void ClassDB::get_extensions_for_type(const StringName &p_class, List<String> *p_extensions) {
	for (const KeyValue<StringName, StringName> &entry : class_db_state().resource_base_extensions) {
		if (is_parent_class(p_class, entry.value) || is_parent_class(entry.value, p_class)) {
			p_extensions->push_back(entry.key);
		}
	}
}

// ---- Clean-up ----

void ClassDB::cleanup_defaults() {
	ClassDBState &state = class_db_state();
	state.default_values.clear();
	state.default_values_cached.clear();
}

void ClassDB::cleanup() {
	ClassDBState &state = class_db_state();
	class_db_generation.fetch_add(2, std::memory_order_acq_rel);
	for (KeyValue<StringName, ClassInfo> &entry : state.classes) {
		for (KeyValue<StringName, MethodBind *> &method : entry.value.method_map) {
			memdelete(method.value);
		}
		for (KeyValue<StringName, Vector<MethodBind *>> &compatibility : entry.value.method_map_compatibility) {
			for (MethodBind *bind : compatibility.value) {
				memdelete(bind);
			}
		}
	}
	state.classes.clear();
	state.resource_base_extensions.clear();
	state.compat_classes.clear();
	state.native_structs.clear();
	ZMType::release_autorelease_pool();
}
