// The language's utility functions and their registry, filled at module start-up.
#include "modules/zmscript/zmscript_utility_functions.h"

#include "core/io/resource_loader.h"
#include "core/math/color.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/print_string.h"
#include "core/templates/hash_map.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_instance.h"

static HashMap<StringName, ZMScriptUtilityFunctions::FunctionInfo> zmscript_utility_function_table;
static List<StringName> zmscript_utility_function_name_table;

static void zmscript_utility_fail(Variant *r_ret, CallableCallError &r_error, const String &p_message,
		int p_argument, int p_expected) {
	*r_ret = p_message;
	r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
	r_error.argument = p_argument;
	r_error.expected = p_expected;
}

void ZMScriptUtilityFunctions::convert(Variant *r_ret, const Variant **p_args, int, CallableCallError &r_error) {
	const int type = int(*p_args[1]);
	ERR_FAIL_INDEX(type, int(Variant::VARIANT_MAX));
	Variant::construct(Variant::Type(type), *r_ret, p_args, 1, r_error);
}

void ZMScriptUtilityFunctions::type_exists(Variant *r_ret, const Variant **p_args, int, CallableCallError &) {
	*r_ret = ClassDB::class_exists(StringName(*p_args[0]));
}

void ZMScriptUtilityFunctions::_char(Variant *r_ret, const Variant **p_args, int, CallableCallError &r_error) {
	const int64_t code = int64_t(*p_args[0]);
	if ((uint64_t(code) >> 32) != 0) {
		zmscript_utility_fail(r_ret, r_error, "Expected an integer between 0 and 2^32 - 1.", 0, Variant::INT);
		return;
	}
	const char32_t text[2] = { char32_t(code), 0 };
	String result;
	if (result.append_utf32(text, 1) != OK && result.is_empty()) {
		const char32_t replacement[2] = { 0xFFFD, 0 };
		result.append_utf32(replacement, 1);
	}
	*r_ret = result;
}

void ZMScriptUtilityFunctions::ord(Variant *r_ret, const Variant **p_args, int, CallableCallError &r_error) {
	const String text = String(*p_args[0]);
	if (text.length() != 1) {
		zmscript_utility_fail(r_ret, r_error, "Expected a string of length 1 (a character).", 0, Variant::STRING);
		return;
	}
	*r_ret = int64_t(uint32_t(text[0]));
}

static void zmscript_range_fill(Variant *r_ret, CallableCallError &r_error, int64_t p_from, int64_t p_count,
		int64_t p_step) {
	Array array;
	if (p_count <= 0) {
		*r_ret = array;
		return;
	}
	if (p_count > int64_t(INT32_MAX)) {
		*r_ret = String("Range too big.");
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return;
	}
	if (array.resize(int(p_count)) != OK) {
		*r_ret = String("Cannot resize array.");
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return;
	}
	// Unsigned steps: the last value stays in range even where one more step would overflow.
	uint64_t value = uint64_t(p_from);
	for (int64_t k = 0; k < p_count; k++) {
		array[int(k)] = int64_t(value);
		value += uint64_t(p_step);
	}
	*r_ret = array;
}

void ZMScriptUtilityFunctions::range(Variant *r_ret, const Variant **p_args, int p_arg_count,
		CallableCallError &r_error) {
	switch (p_arg_count) {
		case 1: {
			zmscript_range_fill(r_ret, r_error, 0, int64_t(*p_args[0]), 1);
		} break;
		case 2: {
			const int64_t from = int64_t(*p_args[0]);
			const int64_t to = int64_t(*p_args[1]);
			const int64_t count = (to > from) ? int64_t(uint64_t(to) - uint64_t(from)) : 0;
			// A distance beyond the signed range wraps negative; it is too big all the same.
			zmscript_range_fill(r_ret, r_error, from, (to > from && count <= 0) ? INT64_MAX : count, 1);
		} break;
		case 3: {
			const int64_t from = int64_t(*p_args[0]);
			const int64_t to = int64_t(*p_args[1]);
			const int64_t step = int64_t(*p_args[2]);
			if (step == 0) {
				zmscript_utility_fail(r_ret, r_error, "Step argument is zero!", 2, Variant::INT);
				return;
			}
			if ((from >= to && step > 0) || (from <= to && step < 0)) {
				*r_ret = Array();
				return;
			}
			// The distance as unsigned, divided by the step rounding up, never overflows.
			const uint64_t distance = step > 0 ? uint64_t(to) - uint64_t(from) : uint64_t(from) - uint64_t(to);
			const uint64_t magnitude = step > 0 ? uint64_t(step) : uint64_t(0) - uint64_t(step);
			const uint64_t count = (distance - 1) / magnitude + 1;
			zmscript_range_fill(r_ret, r_error, from, count > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(count), step);
		} break;
		default:
			break;
	}
}

void ZMScriptUtilityFunctions::load(Variant *r_ret, const Variant **p_args, int, CallableCallError &) {
	Ref<Resource> resource = ResourceLoader::load(String(*p_args[0]));
	*r_ret = Variant(static_cast<Object *>(resource.ptr()));
}

void ZMScriptUtilityFunctions::inst_to_dict(Variant *r_ret, const Variant **p_args, int,
		CallableCallError &r_error) {
	// A freed object gives nil, like no object at all: its instance must not be read.
	bool freed = false;
	Object *object = p_args[0]->get_validated_object_with_check(freed);
	if (object == nullptr) {
		*r_ret = Variant();
		return;
	}
	ScriptInstance *script_instance = object->get_script_instance();
	if (script_instance == nullptr || script_instance->get_language() != ZMScriptLanguage::get_singleton()) {
		zmscript_utility_fail(r_ret, r_error, "Not a script with an instance.", 0, Variant::OBJECT);
		return;
	}
	ZMScriptInstance *instance = static_cast<ZMScriptInstance *>(script_instance);
	Ref<ZMScript> script = instance->script;
	if (script.is_null()) {
		zmscript_utility_fail(r_ret, r_error, "Not based on a script.", 0, Variant::OBJECT);
		return;
	}
	const String path = script->effective_path();
	// From the instance's class outwards, stored outermost first.
	Vector<StringName> inner_names;
	for (const ZMScript *level = script.ptr(); level->outer; level = level->outer) {
		inner_names.insert(0, level->own_name);
	}
	if (!path.is_resource_file()) {
		zmscript_utility_fail(r_ret, r_error, "Not based on a resource file.", 0, Variant::OBJECT);
		return;
	}
	Dictionary result;
	result["@subpath"] = NodePath(inner_names, false);
	result["@path"] = path;
	for (const KeyValue<StringName, ZMScript::MemberInfo> &entry : script->member_indices) {
		if (result.has(entry.key)) {
			continue;
		}
		ERR_CONTINUE(entry.value.index < 0 || entry.value.index >= instance->members.size());
		result[entry.key] = instance->members[entry.value.index];
	}
	*r_ret = result;
}

// The class a dictionary names: its script at "@path", then the inner classes along "@subpath".
static Ref<ZMScript> zmscript_dict_to_inst_script(const Dictionary &p_dictionary, Variant *r_ret,
		CallableCallError &r_error) {
	if (!p_dictionary.has("@path")) {
		zmscript_utility_fail(r_ret, r_error, "Invalid instance dictionary format (missing @path).", 0,
				Variant::DICTIONARY);
		return Ref<ZMScript>();
	}
	Ref<Resource> resource = ResourceLoader::load(String(p_dictionary["@path"]));
	Script *loaded = Object::cast_to<Script>(resource.ptr());
	if (loaded == nullptr) {
		zmscript_utility_fail(r_ret, r_error, "Invalid instance dictionary format (can't load script at @path).", 0,
				Variant::DICTIONARY);
		return Ref<ZMScript>();
	}
	Ref<ZMScript> script(Object::cast_to<ZMScript>(loaded));
	if (script.is_null()) {
		zmscript_utility_fail(r_ret, r_error, "Invalid instance dictionary format (invalid script at @path).", 0,
				Variant::DICTIONARY);
		return Ref<ZMScript>();
	}
	if (!p_dictionary.has("@subpath")) {
		return script;
	}
	const NodePath subpath = NodePath(p_dictionary["@subpath"]);
	for (int i = 0; i < subpath.get_name_count(); i++) {
		const Ref<ZMScript> *inner = script->inner_classes.getptr(subpath.get_name(i));
		if (inner == nullptr) {
			zmscript_utility_fail(r_ret, r_error, "Invalid instance dictionary (invalid subclasses).", 0,
					Variant::DICTIONARY);
			return Ref<ZMScript>();
		}
		script = *inner;
	}
	return script;
}

void ZMScriptUtilityFunctions::dict_to_inst(Variant *r_ret, const Variant **p_args, int,
		CallableCallError &r_error) {
	const Dictionary dictionary = p_args[0]->get_type() == Variant::DICTIONARY ? Dictionary(*p_args[0]) : Dictionary();
	Ref<ZMScript> script = zmscript_dict_to_inst_script(dictionary, r_ret, r_error);
	if (script.is_null()) {
		return;
	}
	// A negative count runs the member initialisers and skips "_init".
	*r_ret = script->_new(nullptr, -1, r_error);
	if (r_error.error != CallableCallError::CALL_OK) {
		*r_ret = String("Cannot instantiate ZMScript class.");
		return;
	}
	Object *object = r_ret->get_validated_object();
	ZMScriptInstance *instance = object ? static_cast<ZMScriptInstance *>(object->get_script_instance()) : nullptr;
	ERR_FAIL_NULL(instance);
	for (const KeyValue<StringName, ZMScript::MemberInfo> &entry : instance->script->member_indices) {
		const Variant *value = dictionary.getptr(entry.key);
		if (value == nullptr) {
			continue;
		}
		ERR_CONTINUE(entry.value.index < 0 || entry.value.index >= instance->members.size());
		instance->members.write[entry.value.index] = *value;
	}
}

void ZMScriptUtilityFunctions::Color8(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &) {
	const int64_t a8 = p_arg_count == 4 ? int64_t(*p_args[3]) : 255;
	*r_ret = Color(float(int64_t(*p_args[0])) / 255.0f, float(int64_t(*p_args[1])) / 255.0f,
			float(int64_t(*p_args[2])) / 255.0f, float(a8) / 255.0f);
}

void ZMScriptUtilityFunctions::print_debug(Variant *r_ret, const Variant **p_args, int p_arg_count,
		CallableCallError &) {
	String text;
	for (int i = 0; i < p_arg_count; i++) {
		text += String(*p_args[i]);
	}
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language && language->debug_get_stack_level_count() > 0) {
		text += "\n   At: " + language->debug_get_stack_level_source(0) + ":" +
				String::num_int64(language->debug_get_stack_level_line(0)) + ":" +
				language->debug_get_stack_level_function(0) + "()";
	}
	print_line(text);
	*r_ret = Variant();
}

void ZMScriptUtilityFunctions::print_stack(Variant *r_ret, const Variant **, int, CallableCallError &) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	for (int i = 0; language && i < language->debug_get_stack_level_count(); i++) {
		print_line("Frame " + String::num_int64(i) + " - " + language->debug_get_stack_level_source(i) + ":" +
				String::num_int64(language->debug_get_stack_level_line(i)) + " in function '" +
				language->debug_get_stack_level_function(i) + "'");
	}
	*r_ret = Variant();
}

void ZMScriptUtilityFunctions::get_stack(Variant *r_ret, const Variant **, int, CallableCallError &) {
	Array stack;
	stack.set_typed(Variant::DICTIONARY, StringName(), Variant());
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	for (int i = 0; language && i < language->debug_get_stack_level_count(); i++) {
		Dictionary frame;
		frame["source"] = language->debug_get_stack_level_source(i);
		frame["function"] = language->debug_get_stack_level_function(i);
		frame["line"] = language->debug_get_stack_level_line(i);
		stack.push_back(frame);
	}
	*r_ret = stack;
}

// The element count of a value that has one, else -1. Packed arrays are read as they are (a shared
// copy), never converted element by element.
static int64_t zmscript_len_of(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::STRING:
		case Variant::STRING_NAME:
			return String(p_value).length();
		case Variant::DICTIONARY:
			return Dictionary(p_value).size();
		case Variant::ARRAY:
			return Array(p_value).size();
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray(p_value).size();
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array(p_value).size();
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array(p_value).size();
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array(p_value).size();
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array(p_value).size();
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray(p_value).size();
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array(p_value).size();
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array(p_value).size();
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray(p_value).size();
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array(p_value).size();
		default:
			return -1;
	}
}

void ZMScriptUtilityFunctions::len(Variant *r_ret, const Variant **p_args, int, CallableCallError &r_error) {
	const int64_t length = zmscript_len_of(*p_args[0]);
	if (length < 0) {
		zmscript_utility_fail(r_ret, r_error,
				vformat("Value of type '%s' can't provide a length.", Variant::get_type_name(p_args[0]->get_type())), 0,
				Variant::NIL);
		return;
	}
	*r_ret = length;
}

void ZMScriptUtilityFunctions::is_instance_of(Variant *r_ret, const Variant **p_args, int,
		CallableCallError &r_error) {
	const Variant &value = *p_args[0];
	const Variant &type = *p_args[1];
	if (type.get_type() == Variant::INT) {
		*r_ret = int(value.get_type()) == int(type);
		return;
	}
	bool freed = false;
	Object *type_object = type.get_validated_object_with_check(freed);
	if (freed) {
		zmscript_utility_fail(r_ret, r_error, "Type argument is a previously freed instance.", 1, 0);
		return;
	}
	const char *invalid_type =
			"Invalid type argument for is_instance_of(), should be a TYPE_* constant, a class or a script.";
	if (type_object == nullptr) {
		zmscript_utility_fail(r_ret, r_error, invalid_type, 1, 0);
		return;
	}
	Object *value_object = value.get_validated_object_with_check(freed);
	if (freed) {
		zmscript_utility_fail(r_ret, r_error, "Value argument is a previously freed instance.", 0, 0);
		return;
	}
	if (value_object == nullptr) {
		*r_ret = false;
		return;
	}
	if (ZMScriptNativeClass *native = Object::cast_to<ZMScriptNativeClass>(type_object)) {
		*r_ret = ClassDB::is_parent_class(value_object->get_class_name(), native->get_name());
		return;
	}
	Script *target = Object::cast_to<Script>(type_object);
	if (target == nullptr) {
		zmscript_utility_fail(r_ret, r_error, invalid_type, 1, 0);
		return;
	}
	Ref<Script> walk(value_object->get_script());
	while (walk.is_valid()) {
		if (walk.ptr() == target) {
			*r_ret = true;
			return;
		}
		walk = walk->get_base_script();
	}
	*r_ret = false;
}

static PropertyInfo zmscript_utility_any(const String &p_name) {
	return PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_NIL_IS_VARIANT);
}

void ZMScriptUtilityFunctions::_register_function(const StringName &p_name, const MethodInfo &p_info,
		FunctionPtr p_function, bool p_constant) {
	HashMap<StringName, FunctionInfo> &utility_function_table = zmscript_utility_function_table;
	ERR_FAIL_COND(utility_function_table.has(p_name));
	FunctionInfo entry;
	entry.function = p_function;
	entry.info = p_info;
	entry.info.name = String();
	entry.is_constant = p_constant;
	utility_function_table[p_name] = entry;
	zmscript_utility_function_name_table.push_back(p_name);
}

// The body of "char" is "_char": one leading underscore is dropped from every name.
static void zmscript_register_utility(const String &p_name, const MethodInfo &p_info,
		ZMScriptUtilityFunctions::FunctionPtr p_function, bool p_constant) {
	ZMScriptUtilityFunctions::_register_function(StringName(p_name.begins_with("_") ? p_name.substr(1) : p_name),
			p_info, p_function, p_constant);
}

void ZMScriptUtilityFunctions::register_functions() {
	using ZF = ZMScriptUtilityFunctions;
	const PropertyInfo variant_return(Variant::NIL, "", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_NIL_IS_VARIANT);

	MethodInfo convert_info(variant_return, "", zmscript_utility_any("what"),
			PropertyInfo(Variant::INT, "type", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_CLASS_IS_ENUM,
					StringName("Variant.Type")));
	zmscript_register_utility("convert", convert_info, ZF::convert, true);
	zmscript_register_utility("type_exists",
			MethodInfo(Variant::BOOL, "", PropertyInfo(Variant::STRING_NAME, "type")), ZF::type_exists, true);
	zmscript_register_utility("_char", MethodInfo(Variant::STRING, "", PropertyInfo(Variant::INT, "code")),
			ZF::_char, true);
	zmscript_register_utility("ord", MethodInfo(Variant::INT, "", PropertyInfo(Variant::STRING, "char")), ZF::ord,
			true);
	MethodInfo range_info(Variant::ARRAY, "");
	range_info.flags |= METHOD_FLAG_VARARG;
	zmscript_register_utility("range", range_info, ZF::range, false);
	MethodInfo load_info(PropertyInfo(Variant::OBJECT, "", PROPERTY_HINT_RESOURCE_TYPE, "Resource",
								 PROPERTY_USAGE_DEFAULT, StringName("Resource")),
			"", PropertyInfo(Variant::STRING, "path"));
	zmscript_register_utility("load", load_info, ZF::load, false);
	zmscript_register_utility("inst_to_dict",
			MethodInfo(Variant::DICTIONARY, "", PropertyInfo(Variant::OBJECT, "instance")), ZF::inst_to_dict, false);
	zmscript_register_utility("dict_to_inst",
			MethodInfo(Variant::OBJECT, "", PropertyInfo(Variant::DICTIONARY, "dictionary")), ZF::dict_to_inst, false);
	MethodInfo color8_info(Variant::COLOR, "", PropertyInfo(Variant::INT, "r8"), PropertyInfo(Variant::INT, "g8"),
			PropertyInfo(Variant::INT, "b8"), PropertyInfo(Variant::INT, "a8"));
	color8_info.default_arguments.push_back(255);
	zmscript_register_utility("Color8", color8_info, ZF::Color8, true);
	MethodInfo print_debug_info(Variant::NIL, "");
	print_debug_info.flags |= METHOD_FLAG_VARARG;
	zmscript_register_utility("print_debug", print_debug_info, ZF::print_debug, false);
	zmscript_register_utility("print_stack", MethodInfo(Variant::NIL, ""), ZF::print_stack, false);
	zmscript_register_utility("get_stack", MethodInfo(Variant::ARRAY, ""), ZF::get_stack, false);
	zmscript_register_utility("len", MethodInfo(Variant::INT, "", zmscript_utility_any("var")), ZF::len, true);
	zmscript_register_utility("is_instance_of",
			MethodInfo(Variant::BOOL, "", zmscript_utility_any("value"), zmscript_utility_any("type")),
			ZF::is_instance_of, true);
}

void ZMScriptUtilityFunctions::unregister_functions() {
	zmscript_utility_function_name_table.clear();
	zmscript_utility_function_table.clear();
}

ZMScriptUtilityFunctions::FunctionPtr ZMScriptUtilityFunctions::get_function(const StringName &p_function_name) {
	const FunctionInfo *info = zmscript_utility_function_table.getptr(p_function_name);
	ERR_FAIL_NULL_V(info, nullptr);
	return info->function;
}

int ZMScriptUtilityFunctions::get_function_argument_count(const StringName &p_function_name) {
	const FunctionInfo *info = zmscript_utility_function_table.getptr(p_function_name);
	ERR_FAIL_NULL_V(info, 0);
	return info->info.arguments.size();
}

bool ZMScriptUtilityFunctions::is_function_constant(const StringName &p_function_name) {
	const FunctionInfo *info = zmscript_utility_function_table.getptr(p_function_name);
	ERR_FAIL_NULL_V(info, false);
	return info->is_constant;
}

bool ZMScriptUtilityFunctions::function_exists(const StringName &p_function_name) {
	return zmscript_utility_function_table.has(p_function_name);
}

void ZMScriptUtilityFunctions::get_function_list(List<StringName> *r_functions) {
	for (const StringName &name : zmscript_utility_function_name_table) {
		r_functions->push_back(name);
	}
}

MethodInfo ZMScriptUtilityFunctions::get_function_info(const StringName &p_function_name) {
	const FunctionInfo *info = zmscript_utility_function_table.getptr(p_function_name);
	ERR_FAIL_NULL_V(info, MethodInfo());
	return info->info;
}
