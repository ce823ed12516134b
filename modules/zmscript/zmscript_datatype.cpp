// ZMScript data types: comparison, text forms, property descriptions and reference tests.
#include "modules/zmscript/zmscript_parser.h"

#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

using DataType = ZMScriptParser::DataType;

DataType::DataType() {}
DataType::DataType(const DataType &p_other) {
	*this = p_other;
}
DataType::~DataType() {}

DataType &DataType::operator=(const DataType &p_other) {
	if (this == &p_other) {
		return *this;
	}
	kind = p_other.kind;
	type_source = p_other.type_source;
	is_constant = p_other.is_constant;
	is_read_only = p_other.is_read_only;
	is_meta_type = p_other.is_meta_type;
	is_pseudo_type = p_other.is_pseudo_type;
	is_coroutine = p_other.is_coroutine;
	builtin_type = p_other.builtin_type;
	native_type = p_other.native_type;
	enum_type = p_other.enum_type;
	script_type = p_other.script_type;
	script_path = p_other.script_path;
	class_type = p_other.class_type;
	method_info = p_other.method_info;
	enum_values = p_other.enum_values;
	container_element_types = p_other.container_element_types;
	return *this;
}

DataType DataType::get_container_element_type(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, container_element_types.size(), get_container_element_type_or_variant(p_index));
	return container_element_types[p_index];
}

DataType DataType::get_container_element_type_or_variant(int p_index) const {
	if (p_index < 0 || p_index >= container_element_types.size()) {
		DataType variant;
		variant.kind = VARIANT;
		variant.type_source = INFERRED;
		return variant;
	}
	return container_element_types[p_index];
}

void DataType::set_container_element_type(int p_index, const DataType &p_type) {
	ERR_FAIL_COND(p_index < 0);
	while (container_element_types.size() <= p_index) {
		DataType variant;
		variant.kind = VARIANT;
		variant.type_source = INFERRED;
		container_element_types.push_back(variant);
	}
	container_element_types.write[p_index] = p_type;
}

bool DataType::is_packed_array_type() const {
	return kind == BUILTIN && builtin_type >= Variant::PACKED_BYTE_ARRAY && builtin_type <= Variant::PACKED_VECTOR4_ARRAY;
}

DataType DataType::get_packed_array_element_type() const {
	DataType element;
	element.kind = BUILTIN;
	switch (builtin_type) {
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
			element.builtin_type = Variant::INT;
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
			element.builtin_type = Variant::FLOAT;
			break;
		case Variant::PACKED_STRING_ARRAY:
			element.builtin_type = Variant::STRING;
			break;
		case Variant::PACKED_VECTOR2_ARRAY:
			element.builtin_type = Variant::VECTOR2;
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			element.builtin_type = Variant::VECTOR3;
			break;
		case Variant::PACKED_COLOR_ARRAY:
			element.builtin_type = Variant::COLOR;
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			element.builtin_type = Variant::VECTOR4;
			break;
		default:
			element.builtin_type = Variant::NIL;
			break;
	}
	return element;
}

bool DataType::operator==(const DataType &p_other) const {
	if (type_source <= INFERRED || p_other.type_source <= INFERRED) {
		return true; // A weak type matches anything.
	}
	if (kind != p_other.kind) {
		return false;
	}
	switch (kind) {
		case BUILTIN:
			return builtin_type == p_other.builtin_type;
		case NATIVE:
		case ENUM:
			return native_type == p_other.native_type;
		case SCRIPT:
			return script_type == p_other.script_type;
		case CLASS:
			return class_type == p_other.class_type ||
					(class_type != nullptr && p_other.class_type != nullptr && class_type->fqcn == p_other.class_type->fqcn);
		case VARIANT:
			return true;
		case RESOLVING:
		case UNRESOLVED:
			return false;
	}
	return false;
}

namespace {

DataType zmscript_weak_variant() {
	DataType variant;
	variant.kind = DataType::VARIANT;
	variant.type_source = DataType::INFERRED;
	return variant;
}

bool zmscript_is_concrete_kind(DataType::Kind p_kind) {
	return p_kind != DataType::VARIANT && p_kind != DataType::RESOLVING && p_kind != DataType::UNRESOLVED;
}

StringName zmscript_top_class_name(const ZMScriptParser::ClassNode *p_class) {
	if (p_class != nullptr && p_class->outer == nullptr && p_class->identifier != nullptr) {
		return p_class->identifier->name;
	}
	return StringName();
}

} // namespace

String DataType::to_string() const {
	switch (kind) {
		case BUILTIN:
			if (builtin_type == Variant::ARRAY && !container_element_types.is_empty()) {
				return vformat("Array[%s]", container_element_types[0].to_string());
			}
			if (builtin_type == Variant::DICTIONARY && !container_element_types.is_empty()) {
				const DataType value =
						container_element_types.size() > 1 ? container_element_types[1] : zmscript_weak_variant();
				return vformat("Dictionary[%s, %s]", container_element_types[0].to_string(), value.to_string());
			}
			if (builtin_type == Variant::NIL) {
				return "null";
			}
			return Variant::get_type_name(builtin_type);
		case NATIVE:
			if (is_meta_type) {
				return "ZMScriptNativeClass";
			}
			return native_type;
		case SCRIPT:
			if (is_meta_type) {
				return script_type.is_valid() ? String(script_type->get_class_name()) : String();
			}
			if (script_type.is_valid() && !script_type->get_name().is_empty()) {
				return script_type->get_name();
			}
			if (!script_path.is_empty()) {
				return script_path;
			}
			return native_type;
		case CLASS:
			if (class_type == nullptr) {
				return String();
			}
			if (class_type->identifier != nullptr) {
				return class_type->identifier->name;
			}
			return class_type->fqcn;
		case ENUM: {
			const String name = native_type;
			return name.get_file();
		}
		case VARIANT:
			return "Variant";
		case RESOLVING:
		case UNRESOLVED:
			return "<unresolved type>";
	}
	ERR_FAIL_V_MSG("<unresolved type>", "Kind set outside the enum range.");
}

String DataType::to_property_info_hint_string() const {
	switch (kind) {
		case BUILTIN:
			return Variant::get_type_name(builtin_type);
		case NATIVE:
			return native_type;
		case SCRIPT:
			if (script_type.is_valid() && script_type->get_global_name() != StringName()) {
				return script_type->get_global_name();
			}
			return native_type;
		case CLASS: {
			const StringName name = zmscript_top_class_name(class_type);
			return name != StringName() ? String(name) : String(native_type);
		}
		case ENUM:
			return String(native_type).replace("::", ".");
		case VARIANT:
			return "Variant";
		case RESOLVING:
		case UNRESOLVED:
			break;
	}
	ERR_FAIL_V_MSG("Variant", "ZMScript bug: Unexpected type kind.");
}

PropertyInfo DataType::to_property_info(const String &p_name) const {
	PropertyInfo result;
	result.type = Variant::NIL;
	result.name = p_name;
	result.hint = PROPERTY_HINT_NONE;
	result.usage = PROPERTY_USAGE_NONE;
	if (!is_hard_type()) {
		result.usage = PROPERTY_USAGE_NIL_IS_VARIANT;
		return result;
	}
	switch (kind) {
		case BUILTIN:
			result.type = builtin_type;
			if (builtin_type == Variant::DICTIONARY && !container_element_types.is_empty()) {
				const DataType key = container_element_types[0];
				const DataType value =
						container_element_types.size() > 1 ? container_element_types[1] : zmscript_weak_variant();
				if (zmscript_is_concrete_kind(key.kind) || zmscript_is_concrete_kind(value.kind)) {
					result.hint = PROPERTY_HINT_DICTIONARY_TYPE;
					result.hint_string = key.to_property_info_hint_string() + ";" + value.to_property_info_hint_string();
				}
			} else if (builtin_type == Variant::ARRAY && !container_element_types.is_empty() &&
					zmscript_is_concrete_kind(container_element_types[0].kind)) {
				result.hint = PROPERTY_HINT_ARRAY_TYPE;
				result.hint_string = container_element_types[0].to_property_info_hint_string();
			}
			break;
		case NATIVE:
			result.type = Variant::OBJECT;
			result.class_name = is_meta_type ? StringName("ZMScriptNativeClass") : native_type;
			break;
		case SCRIPT:
			result.type = Variant::OBJECT;
			if (is_meta_type) {
				result.class_name = script_type.is_valid() ? script_type->get_class_name() : StringName("Script");
			} else if (script_type.is_valid() && script_type->get_global_name() != StringName()) {
				result.class_name = script_type->get_global_name();
			} else {
				result.class_name = native_type;
			}
			break;
		case CLASS:
			result.type = Variant::OBJECT;
			if (is_meta_type) {
				result.class_name = "ZMScript";
			} else {
				const StringName name = zmscript_top_class_name(class_type);
				result.class_name = name != StringName() ? name : native_type;
			}
			break;
		case ENUM:
			if (is_meta_type) {
				result.type = Variant::DICTIONARY;
			} else {
				result.type = Variant::INT;
				result.usage |= PROPERTY_USAGE_CLASS_IS_ENUM;
				result.class_name = StringName(String(native_type).replace("::", "."));
			}
			break;
		case VARIANT:
		case RESOLVING:
		case UNRESOLVED:
			result.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
			break;
	}
	return result;
}

bool DataType::can_reference(const DataType &p_other) const {
	if (p_other.is_meta_type) {
		return false;
	}
	if (builtin_type != p_other.builtin_type) {
		return false;
	}
	if (builtin_type != Variant::OBJECT || native_type == StringName()) {
		return true;
	}
	if (p_other.native_type == StringName()) {
		return false;
	}
	if (native_type != p_other.native_type && !ClassDB::is_parent_class(p_other.native_type, native_type)) {
		return false;
	}
	// A class of a script being parsed reaches its script through the script cache, which the
	// runtime provides; without a script on either side the native classes decide.
	const Ref<Script> this_script = script_type;
	const Ref<Script> other_script = p_other.script_type;
	if (this_script.is_null()) {
		return true;
	}
	if (other_script.is_null()) {
		return false;
	}
	if (this_script != other_script && !other_script->inherits_script(this_script)) {
		return false;
	}
	return true;
}

StringName ZMScriptParser::_find_narrowest_native_or_global_class(const DataType &p_type) {
	switch (p_type.kind) {
		case DataType::NATIVE:
			if (p_type.is_meta_type) {
				return Object::get_class_name_static();
			}
			return p_type.native_type;
		case DataType::SCRIPT: {
			const Ref<Script> script = p_type.script_type;
			if (p_type.is_meta_type) {
				return script.is_valid() ? script->get_class_name() : StringName("Script");
			}
			if (script.is_null()) {
				return p_type.native_type;
			}
			if (script->get_global_name() != StringName()) {
				return script->get_global_name();
			}
			const Ref<Script> base = script->get_base_script();
			if (base.is_null()) {
				return script->get_instance_base_type();
			}
			DataType base_type;
			base_type.kind = DataType::SCRIPT;
			base_type.builtin_type = Variant::OBJECT;
			base_type.native_type = base->get_instance_base_type();
			base_type.script_type = base;
			base_type.script_path = base->get_path();
			return _find_narrowest_native_or_global_class(base_type);
		}
		case DataType::CLASS: {
			if (p_type.is_meta_type) {
				return StringName("ZMScript");
			}
			if (p_type.class_type == nullptr) {
				return p_type.native_type;
			}
			const StringName name = zmscript_top_class_name(p_type.class_type);
			if (name != StringName()) {
				return name;
			}
			return _find_narrowest_native_or_global_class(p_type.class_type->base_type);
		}
		default:
			break;
	}
	ERR_FAIL_V(StringName());
}

String ZMScriptParser::export_type_error_message(const StringName &p_annotation, const Vector<Variant::Type> &p_types,
		const DataType &p_given) {
	Vector<String> names;
	for (const Variant::Type type : p_types) {
		const String name = Variant::get_type_name(type);
		names.push_back(name);
		names.push_back(vformat("Array[%s]", name));
		switch (type) {
			case Variant::INT:
				names.push_back("PackedByteArray");
				names.push_back("PackedInt32Array");
				names.push_back("PackedInt64Array");
				break;
			case Variant::FLOAT:
				names.push_back("PackedFloat32Array");
				names.push_back("PackedFloat64Array");
				break;
			case Variant::STRING:
				names.push_back("PackedStringArray");
				break;
			case Variant::VECTOR2:
				names.push_back("PackedVector2Array");
				break;
			case Variant::VECTOR3:
				names.push_back("PackedVector3Array");
				break;
			case Variant::VECTOR4:
				names.push_back("PackedVector4Array");
				break;
			case Variant::COLOR:
				names.push_back("PackedColorArray");
				break;
			default:
				break;
		}
	}
	String joined;
	for (int i = 0; i < names.size(); i++) {
		if (i > 0) {
			joined += names.size() == 2 ? " or " : (i == names.size() - 1 ? ", or " : ", ");
		}
		joined += String("\"") + names[i] + "\"";
	}
	return vformat("\"%s\" annotation requires a variable of type %s, but type \"%s\" was given instead.", p_annotation,
			joined, p_given.to_string());
}

bool ZMScriptDataType::fit_value(Variant &r_value) const {
	if (is_type(r_value, false)) {
		return true;
	}
	const Variant source = r_value;
	const Variant *argument = &source;
	CallableCallError error;
	Variant constructed;
	Variant::construct(builtin_type, constructed, &argument, 1, error);
	if (error.error != CallableCallError::CALL_OK || !is_type(constructed, false)) {
		return false;
	}
	r_value = constructed;
	return true;
}
