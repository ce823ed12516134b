// Resource: the reference-counted data object that loaders and savers work with.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"

class Resource : public RefCounted {
	ZMCLASS(Resource, RefCounted);

	String name;
	String path_cache;

	void _set_path_bind(const String &p_path) { set_path(p_path); }

protected:
	static void _bind_methods();

public:
	Resource();

	void set_name(const String &p_name);
	String get_name() const;
	// Empty for a resource that was never saved; "::" marks one embedded in another file.
	virtual void set_path(const String &p_path, bool p_take_over = false);
	String get_path() const;
};
