// Resource: name and path; the cache, duplication and the "changed" signal come with the loaders.
#include "core/io/resource.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"

Resource::Resource() {
	_set_class_kind(CLASS_KIND_RESOURCE);
}

void Resource::set_name(const String &p_name) {
	name = p_name;
}

String Resource::get_name() const {
	return name;
}

void Resource::set_path(const String &p_path, bool) {
	path_cache = p_path;
}

String Resource::get_path() const {
	return path_cache;
}

void Resource::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_path", "path"), &Resource::_set_path_bind);
	ClassDB::bind_method(D_METHOD("get_path"), &Resource::get_path);
	ClassDB::bind_method(D_METHOD("set_name", "name"), &Resource::set_name);
	ClassDB::bind_method(D_METHOD("get_name"), &Resource::get_name);
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_path", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR),
			"set_path", "get_path");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_name"), "set_name", "get_name");
}
