// The language's utility functions and their registry, filled at module start-up.
#include "modules/zmscript/zmscript_utility_functions.h"

#include "core/io/resource_loader.h"
#include "core/math/color.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/string/print_string.h"
#include "core/templates/hash_map.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"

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

static bool zmscript_range_fill(Variant *r_ret, CallableCallError &r_error, int64_t p_from, int64_t p_count,
		int64_t p_step) {
	Array array;
	if (p_count <= 0) {
		*r_ret = array;
		return true;
	}
	if (p_count > int64_t(INT32_MAX)) {
		*r_ret = String("Range too big.");
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return false;
	}
	if (array.resize(int(p_count)) != OK) {
		*r_ret = String("Cannot resize array.");
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return false;
	}
	// Unsigned steps: the last value stays in range even where one more step would overflow.
	uint64_t value = uint64_t(p_from);
	for (int64_t k = 0; k < p_count; k++) {
		array[int(k)] = int64_t(value);
		value += uint64_t(p_step);
	}
	*r_ret = array;
	return true;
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

void ZMScriptUtilityFunctions::inst_to_dict(Variant *r_ret, const Variant **, int, CallableCallError &r_error) {
	// Instances of script classes are the runtime's; until they exist there is nothing to convert.
	*r_ret = String("Not a script with an instance");
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
}

void ZMScriptUtilityFunctions::dict_to_inst(Variant *r_ret, const Variant **, int, CallableCallError &r_error) {
	*r_ret = String("Invalid instance dictionary format (can't load script at @path).");
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
}

void ZMScriptUtilityFunctions::Color8(Variant *r_ret, const Variant **p_args, int p_arg_count, CallableCallError &) {
	const int64_t a8 = p_arg_count == 4 ? int64_t(*p_args[3]) : 255;
	*r_ret = Color(float(int64_t(*p_args[0])) / 255.0f, float(int64_t(*p_args[1])) / 255.0f,
			float(int64_t(*p_args[2])) / 255.0f, float(a8) / 255.0f);
}

void ZMScriptUtilityFunctions::print_debug(Variant *r_ret, const Variant **p_args, int p_arg_count,
		CallableCallError &) {
	// Call-stack levels belong to the interpreter; without them only the text is printed.
	String text;
	for (int i = 0; i < p_arg_count; i++) {
		text += String(*p_args[i]);
	}
	print_line(text);
	*r_ret = Variant();
}

void ZMScriptUtilityFunctions::print_stack(Variant *r_ret, const Variant **, int, CallableCallError &) {
	*r_ret = Variant();
}

void ZMScriptUtilityFunctions::get_stack(Variant *r_ret, const Variant **, int, CallableCallError &) {
	Array stack;
	stack.set_typed(Variant::DICTIONARY, StringName(), Variant());
	*r_ret = stack;
}

void ZMScriptUtilityFunctions::len(Variant *r_ret, const Variant **p_args, int, CallableCallError &r_error) {
	const Variant &value = *p_args[0];
	const Variant::Type type = value.get_type();
	if (type == Variant::STRING || type == Variant::STRING_NAME) {
		*r_ret = int64_t(String(value).length());
	} else if (type == Variant::DICTIONARY) {
		*r_ret = int64_t(Dictionary(value).size());
	} else if (type == Variant::ARRAY || (type >= Variant::PACKED_BYTE_ARRAY && type <= Variant::PACKED_VECTOR4_ARRAY)) {
		*r_ret = int64_t(Array(value).size());
	} else {
		zmscript_utility_fail(r_ret, r_error,
				vformat("Value of type '%s' can't provide a length.", Variant::get_type_name(type)), 0, Variant::NIL);
	}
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

static void zmscript_register_utility(const String &p_name, const MethodInfo &p_info,
		ZMScriptUtilityFunctions::FunctionPtr p_function, bool p_constant) {
	const StringName name(p_name.begins_with("_") ? p_name.substr(1) : p_name);
	ERR_FAIL_COND(zmscript_utility_function_table.has(name));
	ZMScriptUtilityFunctions::FunctionInfo entry;
	entry.function = p_function;
	entry.info = p_info;
	entry.info.name = String();
	entry.is_constant = p_constant;
	zmscript_utility_function_table[name] = entry;
	zmscript_utility_function_name_table.push_back(name);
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
