// ResourceSaver: the list of format savers that write resources to files.
#pragma once

#include "core/io/resource.h"
#include "core/os/error_list.h"
#include "core/templates/list.h"

class ResourceFormatSaver : public RefCounted {
	ZMCLASS(ResourceFormatSaver, RefCounted);

protected:
	static void _bind_methods() {}

public:
	virtual Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0);
	virtual bool recognize(const Ref<Resource> &p_resource) const;
	virtual void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const;
};

// Until the saving machinery exists, the added savers are only kept in order.
class ResourceSaver {
public:
	static void add_resource_format_saver(const Ref<ResourceFormatSaver> &p_saver, bool p_at_front = false);
	static void remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_saver);
};
