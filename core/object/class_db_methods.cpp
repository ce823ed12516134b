// ClassDB: filing method bindings in the class records, and looking them up by name or signature hash.
#include "core/object/class_db.h"

#include "core/object/class_info.h"
#include "core/object/method_bind.h"
#include "core/os/memory.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant_format.h"

// ---- Lookup ----

namespace {

// Each thread remembers the bindings it found lately, so that calls by name (signal emissions,
// script calls) take neither the registry lock nor the two map lookups again. Only hits are kept:
// while the generation holds, the class and its method map keep both names alive, so their
// addresses cannot be reused for other names.
struct ClassDBMethodCacheEntry {
	const void *class_name = nullptr;
	const void *method_name = nullptr;
	MethodBind *method = nullptr;
	uint64_t generation = 0;
};

constexpr uint32_t CLASS_DB_METHOD_CACHE_SIZE = 256;
thread_local ClassDBMethodCacheEntry class_db_method_cache[CLASS_DB_METHOD_CACHE_SIZE];

ClassDBMethodCacheEntry &class_db_method_cache_slot(const void *p_class, const void *p_method) {
	const uintptr_t mixed = (reinterpret_cast<uintptr_t>(p_class) >> 4) * 31u ^ (reinterpret_cast<uintptr_t>(p_method) >> 4);
	return class_db_method_cache[(mixed ^ (mixed >> 8)) & (CLASS_DB_METHOD_CACHE_SIZE - 1)];
}

} // namespace

MethodBind *ClassDB::get_method(const StringName &p_class, const StringName &p_name) {
	const void *class_key = p_class.data_unique_pointer();
	const void *method_key = p_name.data_unique_pointer();
	ClassDBMethodCacheEntry &cached = class_db_method_cache_slot(class_key, method_key);
	const uint64_t generation = class_db_generation.load(std::memory_order_acquire);
	const bool cacheable = (generation & 1) == 0 && class_key != nullptr && method_key != nullptr;
	if (cacheable && cached.generation == generation && cached.class_name == class_key && cached.method_name == method_key) {
		return cached.method;
	}

	Lock lock(LOCK_READ);
	for (const ClassInfo *type = _find_class(p_class); type; type = type->inherits_ptr) {
		MethodBind *const *method = type->method_map.getptr(p_name);
		if (method && *method) {
			// Filed under the generation read before the lock: a change since makes it stale.
			if (cacheable) {
				cached = { class_key, method_key, *method, generation };
			}
			return *method;
		}
	}
	return nullptr;
}

void ClassDB::get_method_list(const StringName &p_class, List<MethodInfo> *p_methods, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *type = _find_class(p_class); type; type = type->inherits_ptr) {
		if (!type->disabled) {
			for (const KeyValue<StringName, MethodBind *> &entry : type->method_map) {
				p_methods->push_back(info_from_bind(entry.value));
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
}

bool ClassDB::get_method_info(const StringName &p_class, const StringName &p_method, MethodInfo *r_info,
		bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *type = _find_class(p_class); type; type = type->inherits_ptr) {
		if (!type->disabled) {
			if (MethodBind *const *method = type->method_map.getptr(p_method)) {
				if (r_info) {
					*r_info = info_from_bind(*method);
				}
				return true;
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

MethodBind *ClassDB::get_method_with_compatibility(const StringName &p_class, const StringName &p_name,
		uint32_t p_hash, bool *r_method_exists, bool *r_is_deprecated) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *type = _find_class(p_class); type; type = type->inherits_ptr) {
		MethodBind *const *method = type->method_map.getptr(p_name);
		if (method && *method) {
			if (r_method_exists) {
				*r_method_exists = true;
			}
			if ((*method)->get_hash() == p_hash) {
				return *method;
			}
		}
		if (const Vector<MethodBind *> *compatibility = type->method_map_compatibility.getptr(p_name)) {
			if (r_method_exists) {
				*r_method_exists = true;
			}
			for (MethodBind *bind : *compatibility) {
				if (bind->get_hash() == p_hash) {
					if (r_is_deprecated) {
						*r_is_deprecated = true;
					}
					return bind;
				}
			}
		}
	}
	return nullptr;
}

MethodInfo ClassDB::info_from_bind(const MethodBind *p_bind) {
	MethodInfo info;
	info.name = p_bind->get_name();
	info.id = p_bind->get_method_id();
	for (int32_t i = 0; i < p_bind->get_argument_count(); i++) {
		info.arguments.push_back(p_bind->gen_argument_type_info(i));
	}
	info.return_val = p_bind->gen_argument_type_info(-1);
	info.flags = p_bind->get_method_flags();
	for (int32_t i = 0; i < p_bind->get_argument_count(); i++) {
		if (const Variant *default_value = p_bind->get_default_argument_ptr(i)) {
			info.default_arguments.push_back(*default_value);
		}
	}
	return info;
}

// ---- Registration ----

void ClassDB::_bind_compatibility(ClassInfo *p_info, MethodBind *p_bind) {
	p_info->method_map_compatibility[p_bind->get_name()].push_back(p_bind);
}

MethodBind *ClassDB::bind_methodfi(uint32_t p_flags, MethodBind *p_bind, bool p_compatibility, const char *p_name,
		const Variant **p_defaults, int32_t p_default_count) {
	const StringName method_name = StringName(p_name);
	Lock lock(LOCK_WRITE);
	ERR_FAIL_NULL_V(p_bind, nullptr);
	p_bind->set_name(method_name);

	const StringName instance_type = p_bind->get_instance_class();
	ClassInfo *type = _find_class(instance_type);
	if (!type) {
		memdelete(p_bind);
		ERR_FAIL_V_MSG(nullptr, vformat("Couldn't bind method '%s' for instance '%s'.", method_name, instance_type));
	}
	if (p_compatibility) {
		_bind_compatibility(type, p_bind);
	} else {
		if (type->method_map.has(method_name)) {
			// Overloading is not supported: the first binding stays.
			memdelete(p_bind);
			ERR_FAIL_V_MSG(nullptr, vformat("Method already bound '%s::%s'.", instance_type, method_name));
		}
		type->method_map[method_name] = p_bind;
	}

	Vector<Variant> defaults;
	defaults.resize(p_default_count);
	for (int32_t i = 0; i < p_default_count; i++) {
		defaults.set(i, *p_defaults[i]);
	}
	p_bind->set_default_arguments(defaults);
	p_bind->set_hint_flags(p_flags);
	return p_bind;
}

MethodBind *ClassDB::_bind_vararg_method(MethodBind *p_bind, const StringName &p_name,
		const Vector<Variant> &p_defaults, bool p_compatibility) {
	p_bind->set_name(p_name);
	p_bind->set_default_arguments(p_defaults);

	const StringName instance_type = p_bind->get_instance_class();
	ClassInfo *type = _find_class(instance_type);
	if (!type) {
		memdelete(p_bind);
		ERR_FAIL_NULL_V(type, nullptr);
	}
	if (p_compatibility) {
		_bind_compatibility(type, p_bind);
		return p_bind;
	}
	if (type->method_map.has(p_name)) {
		memdelete(p_bind);
		ERR_FAIL_V_MSG(nullptr, vformat("Method already bound: '%s::%s'.", instance_type, p_name));
	}
	type->method_map[p_name] = p_bind;
	return p_bind;
}

void ClassDB::bind_method_custom(const StringName &p_class, MethodBind *p_bind) {
	_bind_method_custom(p_class, p_bind, false);
}

void ClassDB::_bind_method_custom(const StringName &p_class, MethodBind *p_bind, bool p_compatibility) {
	Lock lock(LOCK_WRITE);
	const StringName method_name = p_bind->get_name();
	ClassInfo *type = _find_class(p_class);
	if (!type) {
		memdelete(p_bind);
		ERR_FAIL_MSG(vformat("Couldn't bind custom method '%s' for instance '%s'.", method_name, p_class));
	}
	if (p_compatibility) {
		_bind_compatibility(type, p_bind);
		return;
	}
	if (type->method_map.has(method_name)) {
		memdelete(p_bind);
		ERR_FAIL_MSG(vformat("Method already bound '%s::%s'.", p_class, method_name));
	}
	type->method_map[method_name] = p_bind;
}

void ClassDB::set_method_flags(const StringName &p_class, const StringName &p_method, uint32_t p_flags) {
	Lock lock(LOCK_WRITE);
	ClassInfo *check = _find_class(p_class);
	ERR_FAIL_NULL(check);
	ERR_FAIL_COND(!check->method_map.has(p_method));
	(*check->method_map.getptr(p_method))->set_hint_flags(p_flags);
}

bool ClassDB::has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *type = _find_class(p_class); type; type = type->inherits_ptr) {
		if (type->method_map.has(p_method)) {
			return true;
		}
		if (p_no_inheritance) {
			return false;
		}
	}
	return false;
}

int32_t ClassDB::get_method_argument_count(const StringName &p_class, const StringName &p_method, bool *r_is_valid,
		bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *type = _find_class(p_class); type; type = type->inherits_ptr) {
		MethodBind *const *method = type->method_map.getptr(p_method);
		if (method && *method) {
			if (r_is_valid) {
				*r_is_valid = true;
			}
			return (*method)->get_argument_count();
		}
		if (p_no_inheritance) {
			break;
		}
	}
	if (r_is_valid) {
		*r_is_valid = false;
	}
	return 0;
}

// ---- Script-overridable methods ----

void ClassDB::add_virtual_method(const StringName &p_class, const MethodInfo &, bool, const Vector<String> &, bool) {
	const HashMap<StringName, ClassInfo> &classes = class_db_state().classes;
	ERR_FAIL_COND_MSG(!classes.has(p_class), vformat("Request for nonexistent class '%s'.", p_class));
	// This runtime keeps no list of overridable methods; the check above is all there is to do.
	Lock lock(LOCK_WRITE);
}

void ClassDB::add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method, bool,
		const Vector<String> &, bool) {
	const HashMap<StringName, ClassInfo> &classes = class_db_state().classes;
	ERR_FAIL_COND_MSG(!classes.has(p_class), vformat("Request for nonexistent class '%s'.", p_class));
	Lock lock(LOCK_WRITE);
	ClassInfo *type = _find_class(p_class);
	type->virtual_methods_compat[StringName(p_method.name)].push_back(p_method.compute_signature_hash());
}

Vector<uint32_t> ClassDB::get_virtual_method_compatibility_hashes(const StringName &p_class, const StringName &p_name) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *type = _find_class(p_class); type; type = type->inherits_ptr) {
		if (const Vector<uint32_t> *hashes = type->virtual_methods_compat.getptr(p_name)) {
			return *hashes;
		}
	}
	return Vector<uint32_t>();
}

void ClassDB::add_extension_class_virtual_method(const StringName &p_class, const MethodInfo &) {
	const HashMap<StringName, ClassInfo> &classes = class_db_state().classes;
	ERR_FAIL_COND_MSG(!classes.has(p_class), vformat("Request for nonexistent class '%s'.", p_class));
}

// ---- The shared default of output arrays ----

const Array &ClassDB::get_shared_default_array() {
	static const Array shared_default_array{ Array::ReadOnlyEmpty() };
	return shared_default_array;
}

bool ClassDB::is_shared_default_array(const Array &p_array) {
	return p_array.is_same_instance(get_shared_default_array());
}
