// ClassDB: integer constants and enumerations, answered from the classes' type records.
#include "core/object/class_db.h"

#include "core/object/class_info.h"
#include "core/object/zmtype.h"
#include "core/templates/list.h"
#include "core/variant/variant_format.h"

namespace {

ZMType *find_type(const StringName &p_class) {
	ClassDB::ClassInfo *info = class_db_state().classes.getptr(p_class);
	return info ? info->zmtype : nullptr;
}

} // namespace

void ClassDB::bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name,
		int64_t p_constant, bool p_is_bitfield) {
	Lock lock(LOCK_WRITE);
	ZMType *type = find_type(p_class);
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	type->bind_integer_constant(p_enum, p_name, p_constant, p_is_bitfield);
}

void ClassDB::get_integer_constant_list(const StringName &p_class, List<String> *p_constants, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	for (const KeyValue<StringName, int64_t> &entry : type->get_constant_map(p_no_inheritance)) {
		p_constants->push_back(entry.key);
	}
}

int64_t ClassDB::get_integer_constant(const StringName &p_class, const StringName &p_name, bool *p_success) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	const int64_t *value = type ? type->get_constant_map(false).getptr(p_name) : nullptr;
	if (p_success) {
		*p_success = value != nullptr;
	}
	return value ? *value : 0;
}

bool ClassDB::has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	ERR_FAIL_NULL_V(type, false);
	return type->get_constant_map(p_no_inheritance).has(p_name);
}

StringName ClassDB::get_integer_constant_enum(const StringName &p_class, const StringName &p_name,
		bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	ERR_FAIL_NULL_V(type, StringName());
	const EnumRecord *record = type->find_enum_of_constant(p_name, p_no_inheritance);
	return record ? record->name : StringName();
}

void ClassDB::get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	if (!type) {
		return;
	}
	for (const KeyValue<StringName, EnumRecord *> &entry : type->get_enum_map(p_no_inheritance)) {
		p_enums->push_back(entry.key);
	}
}

void ClassDB::get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants,
		bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	EnumRecord *const *found = type->get_enum_map(p_no_inheritance).getptr(p_enum);
	const EnumRecord *enum_info = found ? *found : nullptr;
	ERR_FAIL_NULL(enum_info);
	for (const KeyValue<StringName, int64_t> &entry : enum_info->values) {
		p_constants->push_back(entry.key);
	}
}

bool ClassDB::has_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	ERR_FAIL_NULL_V(type, false);
	return type->get_enum_map(p_no_inheritance).has(p_name);
}

bool ClassDB::is_enum_bitfield(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ZMType *type = find_type(p_class);
	ERR_FAIL_NULL_V(type, false);
	EnumRecord *const *found = type->get_enum_map(p_no_inheritance).getptr(p_name);
	return found && (*found)->is_bitfield;
}
