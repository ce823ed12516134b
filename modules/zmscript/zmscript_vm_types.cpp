// The interpreter's type work: argument binding, slot resets, typed-container tests, casts and returns.
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_vm.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_internal.h"

#include <new>

namespace {

Variant zmscript_vm_script_of(const ZMScriptDataType &p_type) {
	return Variant(static_cast<Object *>(p_type.script_class));
}

// The object a value holds, or null; `r_freed` tells a freed object from no object.
Object *zmscript_vm_object_of(const Variant &p_value, bool &r_freed) {
	r_freed = false;
	if (p_value.get_type() != Variant::OBJECT) {
		return nullptr;
	}
	return p_value.get_validated_object_with_check(r_freed);
}

// The script a script operand holds, or null when it holds something else.
Object *zmscript_vm_script_operand(const Variant &p_script) {
	bool freed = false;
	Object *object = zmscript_vm_object_of(p_script, freed);
	return Object::cast_to<Script>(object) ? object : nullptr;
}

} // namespace

namespace ZMScriptVM {

bool bind_argument(const ZMScriptDataType &p_type, const Variant &p_argument, Variant *r_slot) {
	if (p_type.kind == ZMScriptDataType::KIND_ANY || p_type.is_type(p_argument, false)) {
		new (r_slot) Variant(p_argument);
		return true;
	}
	if (!p_type.is_type(p_argument, true)) {
		return false;
	}
	if (p_type.kind != ZMScriptDataType::KIND_BUILTIN) {
		new (r_slot) Variant(p_argument);
		return true;
	}
	if (p_type.builtin_type == Variant::ARRAY && p_type.has_element_types()) {
		const ZMScriptDataType &element = p_type.element_types[0];
		new (r_slot) Variant(Array(Array(p_argument), element.builtin_type, element.native_class,
				zmscript_vm_script_of(element)));
		return true;
	}
	if (p_type.builtin_type == Variant::DICTIONARY && p_type.has_element_types()) {
		const ZMScriptDataType &key = p_type.element_types[0];
		const ZMScriptDataType value = p_type.get_element_type(1);
		new (r_slot) Variant(Dictionary(Dictionary(p_argument), key.builtin_type, key.native_class,
				zmscript_vm_script_of(key), value.builtin_type, value.native_class, zmscript_vm_script_of(value)));
		return true;
	}
	const Variant *argument = &p_argument;
	Variant converted;
	CallableCallError ce;
	Variant::construct(p_type.builtin_type, converted, &argument, 1, ce);
	if (ce.error != CallableCallError::CALL_OK) {
		return false;
	}
	new (r_slot) Variant(converted);
	return true;
}

void initialize_typed_slot(Variant *r_slot, Variant::Type p_type) {
	VariantInternal::initialize(r_slot, p_type);
}

void type_adjust(Variant *r_slot, Variant::Type p_type) {
	// Objects and packed arrays are always reset: the slot must not keep a shared value.
	const bool always = p_type == Variant::OBJECT || p_type >= Variant::PACKED_BYTE_ARRAY;
	if (!always && r_slot->get_type() == p_type) {
		return;
	}
	VariantInternal::initialize(r_slot, p_type);
}

bool array_type_equals(const Variant &p_value, Variant::Type p_builtin, const StringName &p_class,
		const Variant &p_script) {
	if (p_value.get_type() != Variant::ARRAY) {
		return false;
	}
	const Array *array = VariantInternal::get<Array>(&p_value);
	return array->get_typed_builtin() == p_builtin && array->get_typed_class_name() == p_class &&
			array->get_typed_script().hash_compare(p_script);
}

bool dictionary_type_equals(const Variant &p_value, Variant::Type p_key_builtin, const StringName &p_key_class,
		const Variant &p_key_script, Variant::Type p_value_builtin, const StringName &p_value_class,
		const Variant &p_value_script) {
	if (p_value.get_type() != Variant::DICTIONARY) {
		return false;
	}
	const Dictionary *dictionary = VariantInternal::get<Dictionary>(&p_value);
	return dictionary->get_typed_key_builtin() == p_key_builtin &&
			dictionary->get_typed_key_class_name() == p_key_class &&
			dictionary->get_typed_key_script().hash_compare(p_key_script) &&
			dictionary->get_typed_value_builtin() == p_value_builtin &&
			dictionary->get_typed_value_class_name() == p_value_class &&
			dictionary->get_typed_value_script().hash_compare(p_value_script);
}

int is_native_class(const Variant &p_value, const StringName &p_class) {
	bool freed = false;
	Object *object = zmscript_vm_object_of(p_value, freed);
	if (freed) {
		return -1;
	}
	if (!object) {
		return 0;
	}
	return ClassDB::is_parent_class(object->get_class_name(), p_class) ? 1 : 0;
}

bool object_has_script(Object *p_object, const Object *p_script) {
	if (!p_script) {
		return false;
	}
	Ref<Script> script = Ref<Script>(p_object->get_script());
	while (script.is_valid()) {
		if (static_cast<const Object *>(script.ptr()) == p_script) {
			return true;
		}
		script = script->get_base_script();
	}
	return false;
}

int is_script_class(const Variant &p_value, const Variant &p_script) {
	const Object *target = zmscript_vm_script_operand(p_script);
	bool freed = false;
	Object *object = zmscript_vm_object_of(p_value, freed);
	if (freed) {
		return -1;
	}
	if (!object || !object->get_script_instance()) {
		return 0;
	}
	return object_has_script(object, target) ? 1 : 0;
}

// The class operand of the native casts and returns: the engine class it stands for, or an empty
// name when it holds no native class wrapper.
static StringName zmscript_vm_native_class_name(const Variant &p_class) {
	bool freed = false;
	const ZMScriptNativeClass *native = Object::cast_to<ZMScriptNativeClass>(zmscript_vm_object_of(p_class, freed));
	return native ? native->get_name() : StringName();
}

void as_native(const Variant &p_source, const Variant &p_class, Variant &r_dst) {
	bool freed = false;
	Object *object = zmscript_vm_object_of(p_source, freed);
	if (!object) {
		r_dst = p_source;
		return;
	}
	const StringName class_name = zmscript_vm_native_class_name(p_class);
	if (class_name != StringName() && ClassDB::is_parent_class(object->get_class_name(), class_name)) {
		r_dst = p_source;
		return;
	}
	r_dst = Variant();
}

void as_script(const Variant &p_source, const Variant &p_script, Variant &r_dst) {
	const Object *target = zmscript_vm_script_operand(p_script);
	bool freed = false;
	Object *object = zmscript_vm_object_of(p_source, freed);
	if (!object || !object->get_script_instance() || !object_has_script(object, target)) {
		r_dst = Variant();
		return;
	}
	const Variant kept = p_source;
	r_dst = kept;
}

void return_typed_builtin(const Variant &p_value, Variant::Type p_type, Variant &r_ret) {
	if (p_value.get_type() == p_type) {
		r_ret = p_value;
		return;
	}
	CallableCallError ce;
	if (Variant::can_convert_strict(p_value.get_type(), p_type)) {
		const Variant *argument = &p_value;
		Variant::construct(p_type, r_ret, &argument, 1, ce);
		return;
	}
	Variant::construct(p_type, r_ret, nullptr, 0, ce);
}

// The object a typed return looks at: false refuses the value outright (not an object, or a freed
// one); true with a null object accepts it; true with an object leaves the class check to the caller.
static bool zmscript_vm_returned_object(const Variant &p_value, Object *&r_object) {
	r_object = nullptr;
	if (p_value.get_type() != Variant::OBJECT && p_value.get_type() != Variant::NIL) {
		return false;
	}
	bool freed = false;
	r_object = zmscript_vm_object_of(p_value, freed);
	return !freed;
}

bool return_accepts_native(const Variant &p_value, const Variant &p_class) {
	Object *object = nullptr;
	if (!zmscript_vm_returned_object(p_value, object)) {
		return false;
	}
	if (!object) {
		return true;
	}
	const StringName class_name = zmscript_vm_native_class_name(p_class);
	return class_name != StringName() && ClassDB::is_parent_class(object->get_class_name(), class_name);
}

bool return_accepts_script(const Variant &p_value, const Variant &p_script) {
	Object *object = nullptr;
	if (!zmscript_vm_returned_object(p_value, object)) {
		return false;
	}
	if (!object) {
		return true;
	}
	return object->get_script_instance() && object_has_script(object, zmscript_vm_script_operand(p_script));
}

void make_typed_array(Variant **p_elements, int p_count, Variant::Type p_builtin, const StringName &p_class,
		const Variant &p_script, Variant &r_dst) {
	Array array;
	array.set_typed(p_builtin, p_class, p_script);
	array.resize(p_count);
	for (int i = 0; i < p_count; i++) {
		array.set(i, *p_elements[i]);
	}
	r_dst = Variant();
	r_dst = array;
}

void make_dictionary(Variant **p_pairs, int p_pair_count, Variant &r_dst) {
	Dictionary dictionary;
	dictionary.reserve(p_pair_count);
	for (int i = 0; i < p_pair_count; i++) {
		dictionary[*p_pairs[i * 2]] = *p_pairs[i * 2 + 1];
	}
	r_dst = Variant();
	r_dst = dictionary;
}

void make_typed_dictionary(Variant **p_pairs, int p_pair_count, Variant::Type p_key_builtin,
		const StringName &p_key_class, const Variant &p_key_script, Variant::Type p_value_builtin,
		const StringName &p_value_class, const Variant &p_value_script, Variant &r_dst) {
	Dictionary dictionary;
	dictionary.set_typed(p_key_builtin, p_key_class, p_key_script, p_value_builtin, p_value_class, p_value_script);
	dictionary.reserve(p_pair_count);
	for (int i = 0; i < p_pair_count; i++) {
		dictionary.set(*p_pairs[i * 2], *p_pairs[i * 2 + 1]);
	}
	r_dst = Variant();
	r_dst = dictionary;
}

bool iterate_object(const Variant &p_container, Variant &r_counter, Variant &r_iterator, bool p_begin) {
	static const StringName iter_init_name("_iter_init");
	static const StringName iter_next_name("_iter_next");
	static const StringName iter_get_name("_iter_get");
	if (p_begin) {
		r_counter = Variant();
	}
	// A null or freed object ends the loop rather than being called through.
	Object *object = p_container.get_validated_object();
	if (!object) {
		return false;
	}
	Array holder;
	holder.push_back(r_counter);
	const Variant holder_value = holder;
	const Variant *argument = &holder_value;
	CallableCallError ce;
	const Variant more = object->callp(p_begin ? iter_init_name : iter_next_name, &argument, 1, ce);
	if (!Variant::is_truthy(more)) {
		return false;
	}
	if (holder.size() < 1) {
		return false;
	}
	r_counter = holder[0];
	const Variant counter = r_counter;
	const Variant *counter_argument = &counter;
	// The method may have freed the object.
	object = p_container.get_validated_object();
	if (!object) {
		return false;
	}
	r_iterator = object->callp(iter_get_name, &counter_argument, 1, ce);
	return true;
}

} // namespace ZMScriptVM
