// Resource: a reference-counted engine object with a name and the path it was loaded from.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"

class Resource : public RefCounted {
	ZMCLASS(Resource, RefCounted);

	String name;
	String path;

public:
	String get_name() const { return name; }
	void set_name(const String &p_name) { name = p_name; }
	String get_path() const { return path; }
	void set_path(const String &p_path) { path = p_path; }
};
