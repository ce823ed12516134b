// PropertyInfo and MethodInfo: how properties, arguments, return values, signals and methods are described.
#pragma once

#include "core/string/string_name.h"
#include "core/string/string.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

class Array;
class Dictionary;
template <typename T>
class List;

// The numbers are script-visible constants and appear in saved data: never renumber.
enum PropertyHint : int32_t {
	PROPERTY_HINT_NONE,
	PROPERTY_HINT_RANGE,
	PROPERTY_HINT_ENUM,
	PROPERTY_HINT_ENUM_SUGGESTION,
	PROPERTY_HINT_EXP_EASING,
	PROPERTY_HINT_LINK,
	PROPERTY_HINT_FLAGS,
	PROPERTY_HINT_LAYERS_2D_RENDER,
	PROPERTY_HINT_LAYERS_2D_PHYSICS,
	PROPERTY_HINT_LAYERS_2D_NAVIGATION,
	PROPERTY_HINT_LAYERS_3D_RENDER,
	PROPERTY_HINT_LAYERS_3D_PHYSICS,
	PROPERTY_HINT_LAYERS_3D_NAVIGATION,
	PROPERTY_HINT_FILE,
	PROPERTY_HINT_DIR,
	PROPERTY_HINT_GLOBAL_FILE,
	PROPERTY_HINT_GLOBAL_DIR,
	PROPERTY_HINT_RESOURCE_TYPE,
	PROPERTY_HINT_MULTILINE_TEXT,
	PROPERTY_HINT_EXPRESSION,
	PROPERTY_HINT_PLACEHOLDER_TEXT,
	PROPERTY_HINT_COLOR_NO_ALPHA,
	PROPERTY_HINT_OBJECT_ID,
	PROPERTY_HINT_TYPE_STRING,
	PROPERTY_HINT_NODE_PATH_TO_EDITED_NODE,
	PROPERTY_HINT_OBJECT_TOO_BIG,
	PROPERTY_HINT_NODE_PATH_VALID_TYPES,
	PROPERTY_HINT_SAVE_FILE,
	PROPERTY_HINT_GLOBAL_SAVE_FILE,
	PROPERTY_HINT_INT_IS_OBJECTID,
	PROPERTY_HINT_INT_IS_POINTER,
	PROPERTY_HINT_ARRAY_TYPE,
	PROPERTY_HINT_LOCALE_ID,
	PROPERTY_HINT_LOCALIZABLE_STRING,
	PROPERTY_HINT_NODE_TYPE,
	PROPERTY_HINT_HIDE_QUATERNION_EDIT,
	PROPERTY_HINT_PASSWORD,
	PROPERTY_HINT_LAYERS_AVOIDANCE,
	PROPERTY_HINT_DICTIONARY_TYPE,
	PROPERTY_HINT_TOOL_BUTTON,
	PROPERTY_HINT_ONESHOT,
	// 41 was retired; its number stays unused so that saved hints keep their meaning.
	PROPERTY_HINT_GROUP_ENABLE = 42,
	PROPERTY_HINT_INPUT_NAME,
	PROPERTY_HINT_FILE_PATH,
	PROPERTY_HINT_MAX,
};

enum PropertyUsageFlags : uint32_t {
	PROPERTY_USAGE_NONE = 0,
	PROPERTY_USAGE_STORAGE = 1 << 1,
	PROPERTY_USAGE_EDITOR = 1 << 2,
	PROPERTY_USAGE_INTERNAL = 1 << 3,
	PROPERTY_USAGE_CHECKABLE = 1 << 4,
	PROPERTY_USAGE_CHECKED = 1 << 5,
	PROPERTY_USAGE_GROUP = 1 << 6,
	PROPERTY_USAGE_CATEGORY = 1 << 7,
	PROPERTY_USAGE_SUBGROUP = 1 << 8,
	PROPERTY_USAGE_CLASS_IS_BITFIELD = 1 << 9,
	PROPERTY_USAGE_NO_INSTANCE_STATE = 1 << 10,
	PROPERTY_USAGE_RESTART_IF_CHANGED = 1 << 11,
	PROPERTY_USAGE_SCRIPT_VARIABLE = 1 << 12,
	PROPERTY_USAGE_STORE_IF_NULL = 1 << 13,
	PROPERTY_USAGE_UPDATE_ALL_IF_MODIFIED = 1 << 14,
	PROPERTY_USAGE_SCRIPT_DEFAULT_VALUE = 1 << 15,
	PROPERTY_USAGE_CLASS_IS_ENUM = 1 << 16,
	PROPERTY_USAGE_NIL_IS_VARIANT = 1 << 17,
	PROPERTY_USAGE_ARRAY = 1 << 18,
	PROPERTY_USAGE_ALWAYS_DUPLICATE = 1 << 19,
	PROPERTY_USAGE_NEVER_DUPLICATE = 1 << 20,
	PROPERTY_USAGE_HIGH_END_GFX = 1 << 21,
	PROPERTY_USAGE_NODE_PATH_FROM_SCENE_ROOT = 1 << 22,
	PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT = 1 << 23,
	PROPERTY_USAGE_KEYING_INCREMENTS = 1 << 24,
	PROPERTY_USAGE_DEFERRED_SET_RESOURCE = 1 << 25,
	PROPERTY_USAGE_EDITOR_INSTANTIATE_OBJECT = 1 << 26,
	PROPERTY_USAGE_EDITOR_BASIC_SETTING = 1 << 27,
	PROPERTY_USAGE_READ_ONLY = 1 << 28,
	PROPERTY_USAGE_SECRET = 1 << 29,

	PROPERTY_USAGE_DEFAULT = PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR,
	PROPERTY_USAGE_NO_EDITOR = PROPERTY_USAGE_STORAGE,
};

enum MethodFlags : uint32_t {
	METHOD_FLAG_NORMAL = 1,
	METHOD_FLAG_EDITOR = 2,
	METHOD_FLAG_CONST = 4,
	METHOD_FLAG_VIRTUAL = 8,
	METHOD_FLAG_VARARG = 16,
	METHOD_FLAG_STATIC = 32,
	METHOD_FLAG_OBJECT_CORE = 64,
	METHOD_FLAG_VIRTUAL_REQUIRED = 128,
	METHOD_FLAGS_DEFAULT = METHOD_FLAG_NORMAL,
};

struct PropertyInfo {
	Variant::Type type = Variant::NIL;
	String name;
	StringName class_name;
	PropertyHint hint = PROPERTY_HINT_NONE;
	String hint_string;
	uint32_t usage = PROPERTY_USAGE_DEFAULT;

	PropertyInfo() = default;
	// A resource-type hint names the class in its hint string, which then wins over p_class_name.
	PropertyInfo(Variant::Type p_type, const String &p_name, PropertyHint p_hint = PROPERTY_HINT_NONE,
			const String &p_hint_string = String(), uint32_t p_usage = PROPERTY_USAGE_DEFAULT,
			const StringName &p_class_name = StringName());
	// An object-typed description: type OBJECT with the class name.
	PropertyInfo(const StringName &p_class_name) : type(Variant::OBJECT), class_name(p_class_name) {}

	operator Dictionary() const;
	static PropertyInfo from_dict(const Dictionary &p_dict);

	bool operator==(const PropertyInfo &p_other) const {
		return type == p_other.type && name == p_other.name && class_name == p_other.class_name &&
				hint == p_other.hint && hint_string == p_other.hint_string && usage == p_other.usage;
	}
	bool operator!=(const PropertyInfo &p_other) const { return !(*this == p_other); }
	// Property lists are sorted by name.
	bool operator<(const PropertyInfo &p_other) const { return name < p_other.name; }
};

struct MethodInfo {
	String name;
	PropertyInfo return_val;
	uint32_t flags = METHOD_FLAGS_DEFAULT;
	int32_t id = 0;
	Vector<PropertyInfo> arguments;
	// Defaults of the last arguments, in argument order.
	Vector<Variant> default_arguments;
	int32_t return_val_metadata = 0;
	Vector<int32_t> arguments_metadata;

	MethodInfo() = default;
	MethodInfo(const String &p_name) : name(p_name) {}
	template <typename... Args>
	MethodInfo(const String &p_name, const PropertyInfo &p_first, const Args &...p_rest) : name(p_name) {
		arguments = Vector<PropertyInfo>{ p_first, PropertyInfo(p_rest)... };
	}
	MethodInfo(Variant::Type p_return_type, const String &p_name) : name(p_name) {
		return_val.type = p_return_type;
	}
	template <typename... Args>
	MethodInfo(Variant::Type p_return_type, const String &p_name, const PropertyInfo &p_first,
			const Args &...p_rest) :
			MethodInfo(p_name, p_first, p_rest...) {
		return_val.type = p_return_type;
	}
	MethodInfo(const PropertyInfo &p_return, const String &p_name) : name(p_name), return_val(p_return) {}
	template <typename... Args>
	MethodInfo(const PropertyInfo &p_return, const String &p_name, const PropertyInfo &p_first,
			const Args &...p_rest) :
			MethodInfo(p_name, p_first, p_rest...) {
		return_val = p_return;
	}

	operator Dictionary() const;
	static MethodInfo from_dict(const Dictionary &p_dict);
	// Hash of what a caller relies on (return, argument types, defaults, const and vararg marks);
	// names do not enter it, so a renamed argument still matches.
	uint32_t compute_signature_hash() const;

	bool operator==(const MethodInfo &p_other) const { return id == p_other.id && name == p_other.name; }
	bool operator<(const MethodInfo &p_other) const { return id == p_other.id ? name < p_other.name : id < p_other.id; }
};

// A typed Array (element type DICTIONARY) of the descriptions' dictionary forms, in order.
Array convert_property_list(const List<PropertyInfo> *p_list);
Array convert_property_list(const Vector<PropertyInfo> &p_vector);
