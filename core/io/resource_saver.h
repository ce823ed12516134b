// ResourceSaver: the registered format savers that write resources to files, and the save flags.
#pragma once

#include "core/io/resource.h"
#include "core/io/resource_uid.h"
#include "core/os/error_list.h"
#include "core/templates/list.h"
#include "core/variant/packed_arrays.h"

class ResourceFormatSaver : public RefCounted {
	ZMCLASS(ResourceFormatSaver, RefCounted);

protected:
	static void _bind_methods() {}

	ZMVIRTUAL(Error, _save, Ref<Resource>, String, uint32_t)
	ZMVIRTUAL(Error, _set_uid, String, int64_t)
	ZMVIRTUAL_CONST(bool, _recognize, Ref<Resource>)
	ZMVIRTUAL_CONST(PackedStringArray, _get_recognized_extensions, Ref<Resource>)
	ZMVIRTUAL_CONST(bool, _recognize_path, Ref<Resource>, String)

public:
	virtual Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0);
	virtual Error set_uid(const String &p_path, ResourceUID::ID p_uid);
	virtual bool recognize(const Ref<Resource> &p_resource) const;
	virtual void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const;
	virtual bool recognize_path(const Ref<Resource> &p_resource, const String &p_path) const;
};

class ResourceSaver {
public:
	enum SaverFlags : uint32_t {
		FLAG_NONE = 0,
		FLAG_RELATIVE_PATHS = 1,
		FLAG_BUNDLE_RESOURCES = 2,
		FLAG_CHANGE_PATH = 4,
		FLAG_OMIT_EDITOR_PROPERTIES = 8,
		FLAG_SAVE_BIG_ENDIAN = 16,
		FLAG_COMPRESS = 32,
		FLAG_REPLACE_SUBRESOURCE_PATHS = 64,
	};
	static constexpr int MAX_SAVERS = 64;

	static Error save(const Ref<Resource> &p_resource, const String &p_path = String(), uint32_t p_flags = FLAG_NONE);
	static Error set_uid(const String &p_path, ResourceUID::ID p_uid);
	static void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions);
	static void add_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver, bool p_at_front = false);
	static void remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver);
	static void unregister_script_savers();
	// The id a saved file records for a path: the registry's id for it, none while no id provider exists.
	static ResourceUID::ID get_resource_id_for_path(const String &p_path, bool p_generate = false);
};
