// ObjectZMExtension: the class record a native extension library provides for each class it defines.
#pragma once

#include "core/string/string_name.h"
#include "core/templates/list.h"

#include <cstdint>

class Object;
class String;
class Variant;
class ZMType;
struct PropertyInfo;

// The native extension interface fills the record and owns it; objects of the class point to it
// and the class database reads its names, flags, creation callbacks and type record.
struct ObjectZMExtension {
	// Each callback receives the extension's own instance data (or, for the creation and lookup
	// callbacks, `class_userdata`).
	using SetFunc = bool (*)(void *p_instance, const StringName *p_name, const Variant *p_value);
	using GetFunc = bool (*)(void *p_instance, const StringName *p_name, Variant *r_value);
	using GetPropertyListFunc = const PropertyInfo *(*)(void *p_instance, uint32_t *r_count);
	using FreePropertyListFunc = void (*)(void *p_instance, const PropertyInfo *p_list);
	using FreePropertyList2Func = void (*)(void *p_instance, const PropertyInfo *p_list, uint32_t p_count);
	using PropertyCanRevertFunc = bool (*)(void *p_instance, const StringName *p_name);
	using PropertyGetRevertFunc = bool (*)(void *p_instance, const StringName *p_name, Variant *r_value);
	using ValidatePropertyFunc = bool (*)(void *p_instance, PropertyInfo *p_property);
	using NotificationFunc = void (*)(void *p_instance, int32_t p_what);
	using Notification2Func = void (*)(void *p_instance, int32_t p_what, bool p_reversed);
	using ToStringFunc = void (*)(void *p_instance, bool *r_is_valid, String *r_out);
	using ReferenceFunc = void (*)(void *p_instance);
	using GetRIDFunc = uint64_t (*)(void *p_instance);
	using CreateInstanceLegacyFunc = Object *(*)(void *p_class_userdata);
	using CreateInstanceFunc = Object *(*)(void *p_class_userdata, bool p_notify_postinitialize);
	using FreeInstanceFunc = void (*)(void *p_class_userdata, void *p_instance);
	using GetVirtualFunc = void *(*)(void *p_class_userdata, const StringName *p_name);
	using GetVirtual2Func = void *(*)(void *p_class_userdata, const StringName *p_name, uint32_t p_hash);
	using CallVirtualWithDataFunc = void (*)(void *p_instance, const StringName *p_name, void *p_virtual_call_userdata,
			const void **p_args, void *r_ret);
	using RecreateInstanceFunc = void *(*)(void *p_class_userdata, Object *p_object);

	void *library = nullptr;
	// The parent's record when the parent comes from the same library.
	ObjectZMExtension *parent = nullptr;
	List<ObjectZMExtension *> children;
	StringName parent_class_name;
	StringName class_name;
	bool editor_level_class = false;
	bool reloadable = false;
	bool is_virtual = false;
	bool is_abstract = false;
	bool is_exposed = true;
	bool instantiable_when_unexposed = false;

	SetFunc set = nullptr;
	GetFunc get = nullptr;
	GetPropertyListFunc get_property_list = nullptr;
	FreePropertyList2Func free_property_list2 = nullptr;
	PropertyCanRevertFunc property_can_revert = nullptr;
	PropertyGetRevertFunc property_get_revert = nullptr;
	ValidatePropertyFunc validate_property = nullptr;
	NotificationFunc notification = nullptr;
	FreePropertyListFunc free_property_list = nullptr;
	Notification2Func notification2 = nullptr;
	ToStringFunc to_string = nullptr;
	ReferenceFunc reference = nullptr;
	ReferenceFunc unreference = nullptr;
	GetRIDFunc get_rid = nullptr;

	void *class_userdata = nullptr;
	CreateInstanceLegacyFunc create_instance_legacy = nullptr;
	CreateInstanceFunc create_instance2 = nullptr;
	CreateInstanceFunc create_instance3 = nullptr;
	FreeInstanceFunc free_instance = nullptr;

	GetVirtualFunc get_virtual = nullptr;
	GetVirtualFunc get_virtual_call_data = nullptr;
	GetVirtual2Func get_virtual2 = nullptr;
	GetVirtual2Func get_virtual_call_data2 = nullptr;
	CallVirtualWithDataFunc call_virtual_with_data = nullptr;
	RecreateInstanceFunc recreate_instance = nullptr;

	ZMType *zmtype = nullptr;

	ObjectZMExtension() = default;
	ObjectZMExtension(const ObjectZMExtension &) = delete;
	ObjectZMExtension &operator=(const ObjectZMExtension &) = delete;
	~ObjectZMExtension();

	bool has_creation_callback() const { return create_instance3 || create_instance2 || create_instance_legacy; }
	// Creates and initializes the class's type record under the parent class's record.
	void create_zmtype();
};
