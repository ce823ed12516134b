// ObjectZMExtension: the type record of a native extension's class.
#include "core/object/object_zmextension.h"

#include "core/object/class_db.h"
#include "core/object/zmtype.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"

ObjectZMExtension::~ObjectZMExtension() {
	if (zmtype) {
		memdelete(zmtype);
		zmtype = nullptr;
	}
	children.clear();
}

void ObjectZMExtension::create_zmtype() {
	ERR_FAIL_COND(zmtype);
	StringName type_name = class_name;
	zmtype = memnew<ZMType>(ClassDB::get_zmtype(parent_class_name), std::move(type_name));
	zmtype->initialize();
}
