// The compiled function record: construction, destruction, type checks, defaults, live locals.
#include "modules/zmscript/zmscript_function.h"

#include "modules/zmscript/zmscript.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

ZMScriptDataType::ZMScriptDataType() = default;
ZMScriptDataType::ZMScriptDataType(const ZMScriptDataType &p_other) = default;
ZMScriptDataType &ZMScriptDataType::operator=(const ZMScriptDataType &p_other) = default;
ZMScriptDataType::~ZMScriptDataType() = default;

ZMScriptDataType ZMScriptDataType::make_builtin(Variant::Type p_type) {
	ZMScriptDataType type;
	type.kind = KIND_BUILTIN;
	type.builtin_type = p_type;
	return type;
}

ZMScriptDataType ZMScriptDataType::make_native(const StringName &p_class) {
	ZMScriptDataType type;
	type.kind = KIND_NATIVE;
	type.builtin_type = Variant::OBJECT;
	type.native_class = p_class;
	return type;
}

ZMScriptDataType ZMScriptDataType::make_script(Script *p_script) {
	ZMScriptDataType type;
	type.kind = KIND_SCRIPT;
	type.builtin_type = Variant::OBJECT;
	type.script_class = p_script;
	type.script_class_ref = Ref<Script>(Variant(static_cast<Object *>(p_script)));
	if (p_script) {
		type.native_class = p_script->get_instance_base_type();
	}
	return type;
}

ZMScriptDataType ZMScriptDataType::get_element_type(int p_index) const {
	if (p_index < element_types.size()) {
		return element_types[p_index];
	}
	return ZMScriptDataType();
}

// Whether a typed container's element description (builtin, class, script) is exactly `p_expected`.
static bool zmscript_function_container_type_matches(Variant::Type p_builtin, const StringName &p_class,
		const Variant &p_script, const ZMScriptDataType &p_expected) {
	Object *script = p_script;
	if (script) {
		return (p_expected.kind == ZMScriptDataType::KIND_SCRIPT || p_expected.kind == ZMScriptDataType::KIND_ZMSCRIPT) &&
				static_cast<Object *>(p_expected.script_class) == script;
	}
	if (p_class != StringName()) {
		return p_expected.kind == ZMScriptDataType::KIND_NATIVE && p_expected.native_class == p_class;
	}
	return p_expected.kind == ZMScriptDataType::KIND_BUILTIN && p_expected.builtin_type == p_builtin;
}

// Whether the object's script, or one of its base scripts, is `p_script`.
static bool zmscript_function_object_has_script(Object *p_object, const Script *p_script) {
	Ref<Script> script = Ref<Script>(p_object->get_script());
	while (script.is_valid()) {
		if (script.ptr() == p_script) {
			return true;
		}
		script = script->get_base_script();
	}
	return false;
}

bool ZMScriptDataType::is_type(const Variant &p_value, bool p_allow_implicit_conversion) const {
	switch (kind) {
		case KIND_ANY:
			return true;
		case KIND_BUILTIN: {
			const Variant::Type value_type = p_value.get_type();
			if (value_type != builtin_type) {
				return p_allow_implicit_conversion && Variant::can_convert_strict(value_type, builtin_type);
			}
			if (builtin_type == Variant::ARRAY && has_element_types()) {
				const Array array = p_value;
				if (!array.is_typed()) {
					return false;
				}
				return zmscript_function_container_type_matches(array.get_typed_builtin(), array.get_typed_class_name(),
						array.get_typed_script(), element_types[0]);
			}
			if (builtin_type == Variant::DICTIONARY && has_element_types()) {
				const Dictionary dictionary = p_value;
				if (!dictionary.is_typed()) {
					return false;
				}
				if (!dictionary.is_typed_key() ||
						!zmscript_function_container_type_matches(dictionary.get_typed_key_builtin(),
								dictionary.get_typed_key_class_name(), dictionary.get_typed_key_script(), element_types[0])) {
					return false;
				}
				if (!dictionary.is_typed_value()) {
					return true;
				}
				return zmscript_function_container_type_matches(dictionary.get_typed_value_builtin(),
						dictionary.get_typed_value_class_name(), dictionary.get_typed_value_script(), get_element_type(1));
			}
			return true;
		}
		case KIND_NATIVE:
		case KIND_SCRIPT:
		case KIND_ZMSCRIPT: {
			if (p_value.get_type() == Variant::NIL) {
				return true;
			}
			if (p_value.get_type() != Variant::OBJECT) {
				return false;
			}
			bool was_freed = false;
			Object *object = p_value.get_validated_object_with_check(was_freed);
			if (!object) {
				return !was_freed;
			}
			if (kind == KIND_NATIVE) {
				return ClassDB::is_parent_class(object->get_class_name(), native_class);
			}
			if (!object->get_script_instance()) {
				return false;
			}
			return zmscript_function_object_has_script(object, script_class);
		}
	}
	return false;
}

bool ZMScriptDataType::can_contain_object(const ZMScriptDataType &p_type) {
	if (p_type.kind != KIND_BUILTIN) {
		return true;
	}
	switch (p_type.builtin_type) {
		case Variant::NIL:
		case Variant::OBJECT:
			return true;
		case Variant::ARRAY:
			return !p_type.has_element_types() || can_contain_object(p_type.element_types[0]);
		case Variant::DICTIONARY:
			return !p_type.has_element_types() || can_contain_object(p_type.element_types[0]) ||
					can_contain_object(p_type.get_element_type(1));
		default:
			return false;
	}
}

bool ZMScriptDataType::operator==(const ZMScriptDataType &p_other) const {
	if (kind != p_other.kind || builtin_type != p_other.builtin_type || native_class != p_other.native_class ||
			script_class != p_other.script_class || element_types.size() != p_other.element_types.size()) {
		return false;
	}
	for (int i = 0; i < element_types.size(); i++) {
		if (element_types[i] != p_other.element_types[i]) {
			return false;
		}
	}
	return true;
}

// A container element description as the typed-container setters take it.
static Variant zmscript_function_script_value(const ZMScriptDataType &p_type) {
	return Variant(static_cast<Object *>(p_type.script_class));
}

Variant _get_default_variant_for_data_type(const ZMScriptDataType &p_type) {
	if (p_type.kind != ZMScriptDataType::KIND_BUILTIN) {
		return Variant();
	}
	if (p_type.builtin_type == Variant::ARRAY) {
		Array array;
		if (p_type.has_element_types()) {
			const ZMScriptDataType &element = p_type.element_types[0];
			array.set_typed(element.builtin_type, element.native_class, zmscript_function_script_value(element));
		}
		return array;
	}
	if (p_type.builtin_type == Variant::DICTIONARY) {
		Dictionary dictionary;
		if (p_type.has_element_types()) {
			const ZMScriptDataType &key = p_type.element_types[0];
			const ZMScriptDataType value = p_type.get_element_type(1);
			dictionary.set_typed(key.builtin_type, key.native_class, zmscript_function_script_value(key),
					value.builtin_type, value.native_class, zmscript_function_script_value(value));
		}
		return dictionary;
	}
	Variant result;
	Callable::CallError ce;
	Variant::construct(p_type.builtin_type, result, nullptr, 0, ce);
	ERR_FAIL_COND_V(ce.error != CallableCallError::CALL_OK, Variant());
	return result;
}

ZMScriptFunction::ZMScriptFunction() :
		name("<anonymous>"), function_list_link(this) {
	if (ZMScriptLanguage *language = ZMScriptLanguage::get_singleton()) {
		MutexLock lock(language->mutex);
		language->function_list.add_last(&function_list_link);
	}
}

ZMScriptFunction::~ZMScriptFunction() {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language && function_list_link.in_list()) {
		MutexLock lock(language->mutex);
		language->function_list.remove(&function_list_link);
	}
	if (script) {
		script->methods.erase(name);
	}
	for (ZMScriptFunction *lambda : lambdas) {
		memdelete(lambda);
	}
	for (int i = 0; i < argument_types.size(); i++) {
		argument_types.write[i].script_class_ref = Ref<Script>();
	}
	return_type.script_class_ref = Ref<Script>();
}

template <typename T>
static void zmscript_function_point_at(Vector<T> &p_vector, int32_t &r_count, const T *&r_pointer) {
	r_count = p_vector.size();
	r_pointer = p_vector.is_empty() ? nullptr : p_vector.ptr();
}

void ZMScriptFunction::finalize_tables() {
	code_count = code.size();
	code_ptr = code.is_empty() ? nullptr : code.ptrw();
	default_argument_count = default_argument_entries.is_empty() ? 0 : default_argument_entries.size() - 1;
	default_argument_ptr = default_argument_entries.is_empty() ? nullptr : default_argument_entries.ptr();
	constant_count = constants.size();
	constant_ptr = constants.is_empty() ? nullptr : constants.ptrw();
	zmscript_function_point_at(global_names, global_name_count, global_name_ptr);
	zmscript_function_point_at(operator_table, operator_count, operator_ptr);
	zmscript_function_point_at(setter_table, setter_count, setter_ptr);
	zmscript_function_point_at(getter_table, getter_count, getter_ptr);
	zmscript_function_point_at(keyed_setter_table, keyed_setter_count, keyed_setter_ptr);
	zmscript_function_point_at(keyed_getter_table, keyed_getter_count, keyed_getter_ptr);
	zmscript_function_point_at(indexed_setter_table, indexed_setter_count, indexed_setter_ptr);
	zmscript_function_point_at(indexed_getter_table, indexed_getter_count, indexed_getter_ptr);
	zmscript_function_point_at(value_method_table, value_method_count, value_method_ptr);
	zmscript_function_point_at(constructor_table, constructor_count, constructor_ptr);
	zmscript_function_point_at(global_function_table, global_function_count, global_function_ptr);
	zmscript_function_point_at(script_function_table, script_function_count, script_function_ptr);
	zmscript_function_point_at(native_method_table, native_method_count, native_method_ptr);
	zmscript_function_point_at(lambdas, lambda_count, lambda_ptr);
}

void ZMScriptFunction::debug_get_stack_member_state(int p_line, List<StackMember> *r_stackvars) const {
	struct LiveLocal {
		int order = 0;
		Vector<int32_t> slots;
	};
	HashMap<StringName, LiveLocal> sdmap;
	int next_order = 0;
	for (const StackDebugEntry &sd : stack_debug) {
		if (sd.line >= p_line) {
			break;
		}
		if (sd.added) {
			if (!sdmap.has(sd.identifier)) {
				sdmap[sd.identifier].order = next_order++;
			}
			sdmap[sd.identifier].slots.push_back(sd.slot);
			continue;
		}
		ERR_CONTINUE(!sdmap.has(sd.identifier));
		LiveLocal &local = sdmap[sd.identifier];
		local.slots.resize(local.slots.size() - 1);
		if (local.slots.is_empty()) {
			sdmap.erase(sd.identifier);
		}
	}
	Vector<StackMember> ordered;
	ordered.resize(next_order);
	Vector<bool> present;
	present.resize(next_order);
	for (int i = 0; i < next_order; i++) {
		present.write[i] = false;
	}
	for (const KeyValue<StringName, LiveLocal> &E : sdmap) {
		StackMember member;
		member.identifier = E.key;
		member.slot = E.value.slots[E.value.slots.size() - 1];
		ordered.write[E.value.order] = member;
		present.write[E.value.order] = true;
	}
	for (int i = 0; i < next_order; i++) {
		if (present[i]) {
			r_stackvars->push_back(ordered[i]);
		}
	}
}
