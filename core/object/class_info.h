// The class database's records of a class and of a property's setter and getter.
#pragma once

#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"

#include <atomic>
#include <cstdint>

class MethodBind;
class ZMType;
struct ObjectZMExtension;

struct ClassDB::PropertySetGet {
	// 0 or more: passed before the value to the setter and alone to the getter.
	int32_t index = -1;
	StringName setter;
	StringName getter;
	// Resolved once at registration, so property access by name looks up no method.
	MethodBind *_setptr = nullptr;
	MethodBind *_getptr = nullptr;
	Variant::Type type = Variant::NIL;
};

struct ClassDB::ClassInfo {
	APIType api = API_NONE;
	ClassInfo *inherits_ptr = nullptr;
	// The class's static marker, as Object::has_class_marker compares it.
	const void *class_ptr = nullptr;
	ZMType *zmtype = nullptr;
	ObjectZMExtension *zmextension = nullptr;
	HashMap<StringName, MethodBind *> method_map;
	// Older signatures, found only by signature hash.
	HashMap<StringName, Vector<MethodBind *>> method_map_compatibility;
	List<PropertyInfo> property_list;
	HashMap<StringName, PropertyInfo> property_map;
	HashMap<StringName, PropertySetGet> property_setget;
	HashMap<StringName, Vector<uint32_t>> virtual_methods_compat;
	bool disabled = false;
	bool exposed = false;
	bool reloadable = false;
	bool is_virtual = false;
	CreationFunc creation_func = nullptr;
};

// A native structure's layout as the extension interface publishes it.
struct NativeStruct {
	String code;
	uint64_t struct_size = 0;
};

// The registry's process-wide state, shared by the class database's implementation files. It is
// created on first use and never destroyed, so no order of static destruction can reach a freed
// table; ClassDB::cleanup empties it.
struct ClassDBState {
	HashMap<StringName, ClassDB::ClassInfo> classes;
	HashMap<StringName, StringName> compat_classes;
	ClassDB::APIType current_api = ClassDB::API_CORE;
	HashMap<StringName, HashMap<StringName, Variant>> default_values;
	HashMap<StringName, bool> default_values_cached;
	HashMap<StringName, NativeStruct> native_structs;
	HashMap<StringName, StringName> resource_base_extensions;
};

ClassDBState &class_db_state();

// Changes whenever the registry may have changed, so a cache of lookups made under one value is
// stale under any other. Odd while a writer holds the registry: nothing may be cached then.
extern std::atomic<uint64_t> class_db_generation;

