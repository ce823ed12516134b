// ZMScript export annotations: the shared export handler body, storage and custom exports.
#include "modules/zmscript/zmscript_parser.h"

#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

#include <algorithm>

namespace {

bool zmann_export_derives_from(const StringName &p_class, const StringName &p_base) {
	return p_class == p_base || ClassDB::is_parent_class(p_class, p_base);
}

bool zmann_export_is_variant_like(const ZMScriptParser::DataType &p_type) {
	return p_type.kind == ZMScriptParser::DataType::VARIANT || !p_type.is_set();
}

// A flag value written after the colon: an optional sign and decimal digits; out-of-range values saturate.
bool zmann_parse_flag_value(const String &p_text, int64_t &r_value) {
	int index = 0;
	bool negative = false;
	if (p_text.length() > 0 && (p_text[0] == '+' || p_text[0] == '-')) {
		negative = p_text[0] == '-';
		index = 1;
	}
	if (index >= p_text.length()) {
		return false;
	}
	int64_t value = 0;
	for (; index < p_text.length(); index++) {
		const char32_t c = p_text[index];
		if (c < '0' || c > '9') {
			return false;
		}
		value = std::min<int64_t>(value * 10 + int64_t(c - '0'), int64_t(1) << 40);
	}
	r_value = negative ? -value : value;
	return true;
}

// Built only when a flag argument is refused: formatting is costly next to the check itself.
String zmann_flag_error_prefix(int p_index) {
	return vformat("Invalid argument %d of annotation \"@export_flags\": ", p_index + 1);
}

// "type[/hint]:hint_string", the nested description of a container element.
String zmann_element_description(const PropertyInfo &p_info) {
	String result = String::num_int64(p_info.type);
	if (p_info.hint != PROPERTY_HINT_NONE) {
		result += "/" + String::num_int64(p_info.hint);
	}
	return result + ":" + p_info.hint_string;
}

} // namespace

// A static variable, or one that an earlier export annotation took, cannot be exported.
bool ZMScriptParser::check_export_variable(AnnotationNode *p_annotation, VariableNode *p_variable) {
	if (p_variable->is_static) {
		push_error(vformat("Annotation \"%s\" cannot be applied to a static variable.", p_annotation->name),
				p_annotation);
		return false;
	}
	if (p_variable->exported) {
		push_error(vformat("Annotation \"%s\" cannot be used with another \"@export\" annotation.", p_annotation->name),
				p_annotation);
		return false;
	}
	return true;
}

bool ZMScriptParser::build_export_hint_string(AnnotationNode *p_annotation, String &r_hint_string) {
	static const StringName export_flags("@export_flags");
	static const StringName export_node_path("@export_node_path");
	static const StringName export_placeholder("@export_placeholder");
	static const StringName node_name("Node");
	const StringName &name = p_annotation->name;
	for (int i = 0; i < p_annotation->resolved_arguments.size(); i++) {
		const String text = p_annotation->resolved_arguments[i];
		const Node *origin = i < p_annotation->arguments.size() ? static_cast<Node *>(p_annotation->arguments[i])
																: static_cast<Node *>(p_annotation);
		if (name != export_placeholder) {
			if (text.is_empty()) {
				push_error(vformat("Argument %d of annotation \"%s\" is empty.", i + 1, name), origin);
				return false;
			}
			if (text.find(",") != -1) {
				push_error(vformat("Argument %d of annotation \"%s\" contains a comma. Use separate arguments instead.",
								   i + 1, name),
						origin);
				return false;
			}
		}
		if (name == export_flags) {
			const int colon = text.find(":");
			const String flag_name = colon == -1 ? text : text.substr(0, colon);
			if (flag_name.is_empty()) {
				push_error(zmann_flag_error_prefix(i) + "Expected flag name.", origin);
				return false;
			}
			if (colon != -1) {
				const String value_text = text.substr(colon + 1);
				int64_t value = 0;
				if (value_text.is_empty()) {
					push_error(zmann_flag_error_prefix(i) + "Expected flag value.", origin);
					return false;
				}
				if (!zmann_parse_flag_value(value_text, value)) {
					push_error(zmann_flag_error_prefix(i) + "The flag value must be a valid integer.", origin);
					return false;
				}
				if (value < 1 || value > int64_t(UINT32_MAX)) {
					push_error(zmann_flag_error_prefix(i) +
									vformat("The flag value must be at least 1 and at most 2 ** %d - 1.", 32),
							origin);
					return false;
				}
			} else if (i >= 32) {
				push_error(zmann_flag_error_prefix(i) +
								vformat("Starting from argument %d, the flag value must be specified explicitly.", 33),
						origin);
				return false;
			}
		} else if (name == export_node_path) {
			const StringName class_name(text);
			if (!ClassDB::class_exists(class_name) || !ClassDB::is_class_exposed(class_name)) {
				push_error(vformat("Invalid argument %d of annotation \"@export_node_path\": The class \"%s\" was not "
								   "found in the global scope.",
								   i + 1, text),
						origin);
				return false;
			}
			if (!zmann_export_derives_from(class_name, node_name)) {
				push_error(vformat("Invalid argument %d of annotation \"@export_node_path\": The class \"%s\" does not "
								   "inherit \"Node\".",
								   i + 1, text),
						origin);
				return false;
			}
		}
		if (i > 0) {
			r_hint_string += ",";
		}
		r_hint_string += text;
	}
	return true;
}

// Writes type, hint and hint string of one exported type (the variable, an element, a key or a value).
bool ZMScriptParser::describe_export_type(const DataType &p_type, AnnotationNode *p_annotation, VariableNode *p_variable,
		ClassNode *p_class) {
	static const StringName resource_name("Resource");
	static const StringName node_name("Node");
	PropertyInfo &info = p_variable->export_info;
	switch (p_type.kind) {
		case DataType::BUILTIN:
			info.type = p_type.builtin_type;
			info.hint = PROPERTY_HINT_NONE;
			info.hint_string = String();
			break;
		case DataType::NATIVE:
		case DataType::SCRIPT:
		case DataType::CLASS: {
			const StringName class_name = _find_narrowest_native_or_global_class(p_type);
			if (zmann_export_derives_from(p_type.native_type, resource_name)) {
				info.type = Variant::OBJECT;
				info.hint = PROPERTY_HINT_RESOURCE_TYPE;
				info.hint_string = class_name;
			} else if (zmann_export_derives_from(p_type.native_type, node_name)) {
				info.type = Variant::OBJECT;
				info.hint = PROPERTY_HINT_NODE_TYPE;
				info.hint_string = class_name;
			} else {
				push_error("Export type can only be built-in, a resource, a node, or an enum.", p_annotation);
				return false;
			}
		} break;
		case DataType::ENUM:
			if (p_type.is_meta_type) {
				info.type = Variant::DICTIONARY;
			} else {
				info.type = Variant::INT;
				info.hint = PROPERTY_HINT_ENUM;
				String hint_string;
				for (const KeyValue<StringName, int64_t> &value : p_type.enum_values) {
					if (!hint_string.is_empty()) {
						hint_string += ",";
					}
					hint_string += String(value.key).capitalize().xml_escape() + ":" + String::num_int64(value.value).xml_escape();
				}
				info.hint_string = hint_string;
				info.usage |= PROPERTY_USAGE_CLASS_IS_ENUM;
				info.class_name = String(p_type.native_type).replace("::", ".");
			}
			break;
		case DataType::VARIANT:
			info.type = Variant::NIL;
			info.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
			break;
		default:
			push_error("Export type can only be built-in, a resource, a node, or an enum.", p_annotation);
			return false;
	}
	if (info.hint == PROPERTY_HINT_NODE_TYPE && !zmann_export_derives_from(p_class->base_type.native_type, node_name)) {
		push_error(vformat("Node export is only supported in Node-derived classes, but the current class inherits \"%s\".",
						   p_class->base_type.to_string()),
				p_annotation);
		return false;
	}
	return true;
}

bool ZMScriptParser::apply_export_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class,
		PropertyHint p_hint, Variant::Type p_type) {
	static const StringName export_name("@export");
	static const StringName export_enum("@export_enum");
	static const StringName export_range("@export_range");
	static const StringName export_multiline("@export_multiline");
	ERR_FAIL_NULL_V(p_target, false);
	ERR_FAIL_COND_V_MSG(p_target->type != Node::VARIABLE, false,
			vformat("\"%s\" annotation can only be applied to variables.", p_annotation->name));
	ERR_FAIL_NULL_V(p_class, false);
	VariableNode *variable = static_cast<VariableNode *>(p_target);
	const StringName &name = p_annotation->name;
	if (!check_export_variable(p_annotation, variable)) {
		return false;
	}
	variable->exported = true;
	PropertyInfo &info = variable->export_info;
	info.type = p_type;
	info.hint = p_hint;
	String hint_string;
	if (!build_export_hint_string(p_annotation, hint_string)) {
		return false;
	}
	info.hint_string = hint_string;

	// Nodes keep their type in `datatype`; reading it in place spares copies on every export.
	const DataType &declared_type = variable->datatype;
	const bool from_initializer = zmann_export_is_variant_like(declared_type) && variable->initializer != nullptr &&
			variable->initializer->datatype.is_set();
	DataType export_type = from_initializer ? variable->initializer->datatype : declared_type;
	if (from_initializer) {
		export_type.type_source = DataType::INFERRED;
	}
	const Variant::Type container_type = export_type.builtin_type;
	bool is_array = false;
	bool is_dictionary = false;
	DataType value_type;
	if (export_type.builtin_type == Variant::ARRAY && export_type.has_container_element_types()) {
		export_type = export_type.get_container_element_type(0);
		is_array = true;
	} else if (export_type.is_packed_array_type()) {
		const DataType::TypeSource source = declared_type.type_source;
		export_type = export_type.get_packed_array_element_type();
		export_type.type_source = source;
		is_array = true;
	}
	if (export_type.builtin_type == Variant::DICTIONARY && export_type.has_container_element_types()) {
		value_type = export_type.get_container_element_type_or_variant(1);
		export_type = export_type.get_container_element_type(0);
		is_dictionary = true;
	}

	if (name == export_name) {
		if (variable->datatype_specifier == nullptr && variable->initializer == nullptr) {
			push_error(R"(Cannot use simple "@export" annotation with variable without type or initializer, since type can't be inferred.)",
					p_annotation);
			return false;
		}
		if (export_type.has_no_type()) {
			push_error(R"(Cannot use simple "@export" annotation because the type of the initialized value can't be inferred.)",
					p_annotation);
			return false;
		}
		if (!describe_export_type(export_type, p_annotation, variable, p_class)) {
			return false;
		}
		if (is_dictionary) {
			const String key_text = zmann_element_description(info);
			if (zmann_export_is_variant_like(value_type) || value_type.has_no_type()) {
				value_type.kind = DataType::BUILTIN;
			}
			if (!describe_export_type(value_type, p_annotation, variable, p_class)) {
				return false;
			}
			info.hint_string = key_text + ";" + zmann_element_description(info);
			info.type = Variant::DICTIONARY;
			info.hint = PROPERTY_HINT_TYPE_STRING;
			info.usage = PROPERTY_USAGE_DEFAULT;
			info.class_name = StringName();
		}
	} else if (name == export_multiline) {
		if (export_type.builtin_type == Variant::DICTIONARY) {
			info.type = Variant::DICTIONARY;
		} else if (export_type.builtin_type != Variant::STRING) {
			push_error(export_type_error_message(name, { Variant::STRING, Variant::DICTIONARY }, declared_type),
					p_annotation);
			return false;
		}
	} else if (name == export_enum) {
		const Variant::Type enum_type =
				export_type.kind == DataType::BUILTIN && export_type.builtin_type == Variant::STRING ? Variant::STRING
																									: Variant::INT;
		info.type = enum_type;
		const bool accepted = zmann_export_is_variant_like(export_type) ||
				(export_type.kind == DataType::BUILTIN && export_type.builtin_type == enum_type);
		if (!accepted) {
			push_error(export_type_error_message(name, { Variant::INT, Variant::STRING }, declared_type),
					p_annotation);
			return false;
		}
	} else {
		if (name == export_range && export_type.builtin_type == Variant::INT) {
			info.type = Variant::INT;
		}
		const bool exact = export_type.kind == DataType::BUILTIN && export_type.builtin_type == p_type;
		const bool numeric = (p_type == Variant::FLOAT && export_type.builtin_type == Variant::INT) ||
				(p_type == Variant::INT && export_type.builtin_type == Variant::FLOAT);
		if (!zmann_export_is_variant_like(export_type) && !exact && !numeric) {
			push_error(export_type_error_message(name, { p_type }, declared_type), p_annotation);
			return false;
		}
	}

	if (is_array) {
		String prefix = String::num_int64(info.type);
		if (info.hint != PROPERTY_HINT_NONE) {
			prefix += "/" + String::num_int64(info.hint);
		}
		info.type = container_type;
		info.hint = PROPERTY_HINT_TYPE_STRING;
		info.hint_string = prefix + ":" + info.hint_string;
		info.usage = PROPERTY_USAGE_DEFAULT;
		info.class_name = StringName();
	}
	return true;
}

bool ZMScriptParser::export_storage_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *) {
	ERR_FAIL_NULL_V(p_target, false);
	ERR_FAIL_COND_V_MSG(p_target->type != Node::VARIABLE, false,
			vformat("\"%s\" annotation can only be applied to variables.", p_annotation->name));
	VariableNode *variable = static_cast<VariableNode *>(p_target);
	if (!check_export_variable(p_annotation, variable)) {
		return false;
	}
	variable->exported = true;
	variable->export_info = variable->get_datatype().to_property_info(String(variable->identifier->name));
	variable->export_info.usage |= PROPERTY_USAGE_STORAGE;
	return true;
}

bool ZMScriptParser::export_custom_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *) {
	ERR_FAIL_NULL_V(p_target, false);
	ERR_FAIL_COND_V_MSG(p_target->type != Node::VARIABLE, false,
			vformat("\"%s\" annotation can only be applied to variables.", p_annotation->name));
	ERR_FAIL_COND_V_MSG(p_annotation->resolved_arguments.size() < 2, false,
			"Annotation \"@export_custom\" requires 2 arguments.");
	VariableNode *variable = static_cast<VariableNode *>(p_target);
	if (!check_export_variable(p_annotation, variable)) {
		return false;
	}
	variable->exported = true;
	PropertyInfo &info = variable->export_info;
	info.type = variable->get_datatype().builtin_type;
	// Hint and usage are 32-bit fields: wider script values keep their low 32 bits.
	info.hint = PropertyHint(int32_t(uint32_t(int64_t(p_annotation->resolved_arguments[0]))));
	info.hint_string = p_annotation->resolved_arguments[1];
	if (p_annotation->resolved_arguments.size() > 2) {
		info.usage = uint32_t(int64_t(p_annotation->resolved_arguments[2]));
	}
	return true;
}
