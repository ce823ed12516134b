// The bytecode interpreter: call entry, frame, one indirect jump per instruction, exit.
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"
#include "modules/zmscript/zmscript_opcodes.h"
#include "modules/zmscript/zmscript_vm.h"

#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/object/class_db.h"
#include "core/os/mutex.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_internal.h"

#include <alloca.h>
#include <atomic>
#include <cstring>
#include <new>

using namespace ZMScriptBytecode;

namespace {

// Guards the filling of every adaptive operator's cache words.
Mutex &zmscript_vm_operator_cache_mutex() {
	static Mutex mutex;
	return mutex;
}

// The adaptive operator's first run: resolves the evaluator, evaluates, and publishes the cache
// with the signature word last. False when the operand types have no evaluator.
bool zmscript_vm_fill_operator_cache(int32_t *p_instruction, const Variant *p_a, const Variant *p_b, Variant *r_dst) {
	const Variant::Operator op = Variant::Operator(p_instruction[4]);
	const Variant::Type type_a = p_a->get_type();
	const Variant::Type type_b = p_b->get_type();
	MutexLock lock(zmscript_vm_operator_cache_mutex());
	const Variant::ValidatedOperatorEvaluator evaluator = Variant::get_validated_operator_evaluator(op, type_a, type_b);
	if (!evaluator) {
		return false;
	}
	const Variant::Type result_type = Variant::get_operator_return_type(op, type_a, type_b);
	VariantInternal::initialize(r_dst, result_type);
	evaluator(p_a, p_b, r_dst);
	std::atomic_ref<int32_t> signature(p_instruction[ADAPTIVE_SIGNATURE_WORD]);
	if (signature.load(std::memory_order_acquire) == 0) {
		p_instruction[ADAPTIVE_RESULT_TYPE_WORD] = result_type;
		std::memcpy(&p_instruction[ADAPTIVE_EVALUATOR_WORD], &evaluator, sizeof(evaluator));
		signature.store((type_a << 8) | type_b, std::memory_order_release);
	}
	return true;
}

// Walks the chain of lambdas and statics no further: every call that does not run returns this.
Variant zmscript_vm_default_return(const ZMScriptFunction *p_function) {
	return _get_default_variant_for_data_type(p_function->return_type);
}

} // namespace

Variant ZMScriptFunction::call(ZMScriptInstance *p_instance, const Variant **p_args, int p_argcount,
		CallableCallError &r_error, CallState *p_state) {
	if (!code_ptr) {
		return zmscript_vm_default_return(this);
	}
	r_error.error = CallableCallError::CALL_OK;
	const size_t frame_bytes = size_t(stack_size) * sizeof(Variant) + size_t(instruction_args_size + 3) * sizeof(Variant *);
	if (!ZMScriptVM::enter_call_level(p_state ? 0 : frame_bytes)) {
		return zmscript_vm_default_return(this);
	}

	int32_t defarg = 0;
	uint8_t *frame = nullptr;
	if (p_state) {
		frame = p_state->stack.ptrw();
		defarg = p_state->defarg;
		p_instance = p_state->instance;
	} else {
		if (p_argcount != argument_count) {
			if (p_argcount > argument_count) {
				if (rest_argument_slot < 0) {
					r_error.error = CallableCallError::CALL_TOO_MANY_ARGS;
					r_error.expected = argument_count;
					ZMScriptVM::exit_call_level();
					return zmscript_vm_default_return(this);
				}
			} else if (p_argcount < argument_count - default_argument_count) {
				r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
				r_error.expected = argument_count - default_argument_count;
				ZMScriptVM::exit_call_level();
				return zmscript_vm_default_return(this);
			} else {
				defarg = argument_count - p_argcount;
			}
		}
		frame = static_cast<uint8_t *>(alloca(frame_bytes));
	}
	Variant *stack = reinterpret_cast<Variant *>(frame);
	Variant **instruction_args = reinterpret_cast<Variant **>(frame + size_t(stack_size) * sizeof(Variant));

	if (!p_state) {
		const int bound = p_argcount < argument_count ? p_argcount : argument_count;
		const int typed_count = argument_types.size();
		for (int i = 0; i < bound; i++) {
			Variant *slot = &stack[STACK_SLOT_FIXED_COUNT + i];
			if (i >= typed_count) {
				new (slot) Variant(*p_args[i]);
				continue;
			}
			if (ZMScriptVM::bind_argument(argument_types[i], *p_args[i], slot)) {
				continue;
			}
			for (int j = 0; j < i; j++) {
				stack[STACK_SLOT_FIXED_COUNT + j].~Variant();
			}
			r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
			r_error.argument = i;
			r_error.expected = argument_types[i].builtin_type;
			ZMScriptVM::exit_call_level();
			return zmscript_vm_default_return(this);
		}
		for (int i = STACK_SLOT_FIXED_COUNT + bound; i < stack_size; i++) {
			new (&stack[i]) Variant();
		}
		if (rest_argument_slot >= 0) {
			Array rest;
			for (int i = argument_count; i < p_argcount; i++) {
				rest.push_back(*p_args[i]);
			}
			stack[rest_argument_slot] = rest;
		}
		for (const TypedTemporary &temporary : typed_temporaries) {
			ZMScriptVM::initialize_typed_slot(&stack[temporary.slot], temporary.type);
		}
	} else {
		p_state->stack_size = 0;
	}

	// Slot 1 is the class as an object value that holds no reference: it is written raw and never
	// destroyed.
	Object *class_object = p_instance ? ZMScriptVM::instance_script_object(p_instance) : ZMScriptVM::script_object(script);
	if (p_instance) {
		new (&stack[STACK_SLOT_SELF]) Variant(ZMScriptVM::instance_owner(p_instance));
	} else {
		new (&stack[STACK_SLOT_SELF]) Variant();
	}
	new (&stack[STACK_SLOT_CLASS]) Variant();
	if (class_object) {
		VariantInternal::initialize(&stack[STACK_SLOT_CLASS], Variant::OBJECT);
		Variant::ObjectData *class_data = VariantInternal::get_object_data(&stack[STACK_SLOT_CLASS]);
		class_data->obj = class_object;
		class_data->id = class_object->get_instance_id();
	}
	new (&stack[STACK_SLOT_NIL]) Variant();

	// The owner may free itself while this call runs: later uses of the instance check it still lives.
	const ObjectID owner_id = p_instance ? p_instance->owner_id : ObjectID();
	Variant *bases[4] = { stack, constant_ptr, p_instance ? ZMScriptVM::instance_members(p_instance) : nullptr,
		nullptr };
	int32_t *const code = code_ptr;
	int32_t ip = p_state ? p_state->ip : 0;
	int32_t line = p_state ? p_state->line : initial_line;
	Variant retvalue;
	ZMScriptLanguage::CallLevel call_level;
	ZMScriptLanguage *const tracking_language = ZMScriptVM::call_stack_language();
	const bool tracked = tracking_language &&
			tracking_language->enter_function(&call_level, p_instance, this, stack, &ip, &line);
	// Set once this call suspended: its caller gets the state, and the chain completes later.
	bool awaited = false;

	static const void *const dispatch_table[OP_MAX] = {
#define ZMSCRIPT_VM_LABEL(m_name) &&m_name,
#include "modules/zmscript/zmscript_vm_labels.inc"
#undef ZMSCRIPT_VM_LABEL
	};

// Resolves the address word at code[ip + m_offset]; a missing area base fails the instruction.
#define GET_VARIANT_PTR(m_var, m_offset)                                        \
	Variant *m_var;                                                             \
	{                                                                           \
		const uint32_t address_word_ = uint32_t(code[ip + (m_offset)]);         \
		if (address_word_ <= uint32_t(ADDRESS_INDEX_MASK)) [[likely]] {          \
			m_var = stack + address_word_;                                      \
		} else {                                                                \
			Variant *base_ = bases[(address_word_ >> ADDRESS_AREA_SHIFT) & 3];  \
			if (!base_) [[unlikely]] {                                           \
				goto OP_FAIL;                                                   \
			}                                                                   \
			m_var = base_ + (address_word_ & ADDRESS_INDEX_MASK);               \
		}                                                                       \
	}
// Resolves the N addresses of a variable-length instruction and moves ip onto the last of them.
#define LOAD_INSTRUCTION_ARGS                                                  \
	const int32_t instr_arg_count = code[ip + 1];                              \
	for (int32_t i_ = 0; i_ < instr_arg_count; i_++) {                         \
		GET_VARIANT_PTR(arg_, 2 + i_);                                          \
		instruction_args[i_] = arg_;                                            \
	}                                                                          \
	ip += 1 + instr_arg_count;
// A computed jump runs no destructors: handlers keep their values in an inner block that ends first.
#define DISPATCH() goto *dispatch_table[code[ip]]

	DISPATCH();

OP_OPERATOR_ADAPTIVE: {
	GET_VARIANT_PTR(a, 1);
	GET_VARIANT_PTR(b, 2);
	GET_VARIANT_PTR(dst, 3);
	int32_t *instruction = &code[ip];
	const int32_t actual = (a->get_type() << 8) | b->get_type();
	const int32_t cached = std::atomic_ref<int32_t>(instruction[ADAPTIVE_SIGNATURE_WORD]).load(std::memory_order_acquire);
	if (cached == actual && cached != 0) [[likely]] {
		Variant::ValidatedOperatorEvaluator evaluator;
		std::memcpy(&evaluator, &instruction[ADAPTIVE_EVALUATOR_WORD], sizeof(evaluator));
		VariantInternal::initialize(dst, Variant::Type(instruction[ADAPTIVE_RESULT_TYPE_WORD]));
		evaluator(a, b, dst);
	} else if (cached == 0) {
		if (!zmscript_vm_fill_operator_cache(instruction, a, b, dst)) {
			goto OP_FAIL;
		}
	} else {
		bool valid = false;
		Variant::evaluate(Variant::Operator(instruction[4]), *a, *b, *dst, valid);
	}
	ip += ADAPTIVE_OPERATOR_LENGTH;
	DISPATCH();
}

OP_OPERATOR_DIRECT: {
	GET_VARIANT_PTR(a, 1);
	GET_VARIANT_PTR(b, 2);
	GET_VARIANT_PTR(dst, 3);
	operator_ptr[code[ip + 4]](a, b, dst);
	ip += 5;
	DISPATCH();
}

OP_IS_BUILTIN: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(value, 2);
	*dst = value->get_type() == Variant::Type(code[ip + 3]);
	ip += 4;
	DISPATCH();
}

OP_IS_TYPED_ARRAY: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(value, 2);
	GET_VARIANT_PTR(script_value, 3);
	*dst = ZMScriptVM::array_type_equals(*value, Variant::Type(code[ip + 4]), global_name_ptr[code[ip + 5]],
			*script_value);
	ip += 6;
	DISPATCH();
}

OP_IS_TYPED_DICTIONARY: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(value, 2);
	GET_VARIANT_PTR(key_script, 3);
	GET_VARIANT_PTR(value_script, 4);
	*dst = ZMScriptVM::dictionary_type_equals(*value, Variant::Type(code[ip + 5]), global_name_ptr[code[ip + 6]],
			*key_script, Variant::Type(code[ip + 7]), global_name_ptr[code[ip + 8]], *value_script);
	ip += 9;
	DISPATCH();
}

OP_IS_NATIVE_CLASS: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(value, 2);
	const int result = ZMScriptVM::is_native_class(*value, global_name_ptr[code[ip + 3]]);
	if (result < 0) {
		goto OP_FAIL;
	}
	*dst = result == 1;
	ip += 4;
	DISPATCH();
}

OP_IS_SCRIPT_CLASS: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(value, 2);
	GET_VARIANT_PTR(script_value, 3);
	const int result = ZMScriptVM::is_script_class(*value, *script_value);
	if (result < 0) {
		goto OP_FAIL;
	}
	*dst = result == 1;
	ip += 4;
	DISPATCH();
}

OP_SET_KEY: {
	GET_VARIANT_PTR(target, 1);
	GET_VARIANT_PTR(key, 2);
	GET_VARIANT_PTR(value, 3);
	bool valid = false;
	target->set(*key, *value, &valid);
	ip += 4;
	DISPATCH();
}

OP_SET_KEY_DIRECT: {
	GET_VARIANT_PTR(target, 1);
	GET_VARIANT_PTR(key, 2);
	GET_VARIANT_PTR(value, 3);
	bool valid = false;
	keyed_setter_ptr[code[ip + 4]](target, key, value, &valid);
	ip += 5;
	DISPATCH();
}

OP_SET_INDEX_DIRECT: {
	GET_VARIANT_PTR(target, 1);
	GET_VARIANT_PTR(index, 2);
	GET_VARIANT_PTR(value, 3);
	bool out_of_bounds = false;
	indexed_setter_ptr[code[ip + 4]](target, *VariantInternal::get<int64_t>(index), value, &out_of_bounds);
	ip += 5;
	DISPATCH();
}

OP_GET_KEY: {
	{
		GET_VARIANT_PTR(source, 1);
		GET_VARIANT_PTR(key, 2);
		GET_VARIANT_PTR(dst, 3);
		bool valid = false;
		Variant result = source->get(*key, &valid);
		*dst = result;
	}
	ip += 4;
	DISPATCH();
}

OP_GET_KEY_DIRECT: {
	GET_VARIANT_PTR(source, 1);
	GET_VARIANT_PTR(key, 2);
	GET_VARIANT_PTR(dst, 3);
	bool valid = false;
	keyed_getter_ptr[code[ip + 4]](source, key, dst, &valid);
	ip += 5;
	DISPATCH();
}

OP_GET_INDEX_DIRECT: {
	GET_VARIANT_PTR(source, 1);
	GET_VARIANT_PTR(index, 2);
	GET_VARIANT_PTR(dst, 3);
	bool out_of_bounds = false;
	indexed_getter_ptr[code[ip + 4]](source, *VariantInternal::get<int64_t>(index), dst, &out_of_bounds);
	ip += 5;
	DISPATCH();
}

OP_SET_NAMED: {
	GET_VARIANT_PTR(target, 1);
	GET_VARIANT_PTR(value, 2);
	bool valid = false;
	target->set_named(global_name_ptr[code[ip + 3]], *value, valid);
	ip += 4;
	DISPATCH();
}

OP_SET_NAMED_DIRECT: {
	GET_VARIANT_PTR(target, 1);
	GET_VARIANT_PTR(value, 2);
	setter_ptr[code[ip + 3]](target, value);
	ip += 4;
	DISPATCH();
}

OP_GET_NAMED: {
	{
		GET_VARIANT_PTR(source, 1);
		GET_VARIANT_PTR(dst, 2);
		bool valid = false;
		Variant result = source->get_named(global_name_ptr[code[ip + 3]], valid);
		*dst = result;
	}
	ip += 4;
	DISPATCH();
}

OP_GET_NAMED_DIRECT: {
	GET_VARIANT_PTR(source, 1);
	GET_VARIANT_PTR(dst, 2);
	getter_ptr[code[ip + 3]](source, dst);
	ip += 4;
	DISPATCH();
}

OP_SET_SELF_PROPERTY: {
	GET_VARIANT_PTR(value, 1);
	Object *owner = stack[STACK_SLOT_SELF].get_validated_object();
	if (!owner) {
		goto OP_FAIL;
	}
	bool valid = false;
	ClassDB::set_property(owner, global_name_ptr[code[ip + 2]], *value, &valid);
	ip += 3;
	DISPATCH();
}

OP_GET_SELF_PROPERTY: {
	GET_VARIANT_PTR(dst, 1);
	Object *owner = stack[STACK_SLOT_SELF].get_validated_object();
	if (!owner) {
		goto OP_FAIL;
	}
	ClassDB::get_property(owner, global_name_ptr[code[ip + 2]], *dst);
	ip += 3;
	DISPATCH();
}

OP_SET_STATIC: {
	GET_VARIANT_PTR(value, 1);
	GET_VARIANT_PTR(class_value, 2);
	Variant *slot = ZMScriptVM::class_static_values(*class_value, true, code[ip + 3]);
	if (!slot) {
		goto OP_FAIL;
	}
	*slot = *value;
	ip += 4;
	DISPATCH();
}

OP_GET_STATIC: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(class_value, 2);
	Variant *slot = ZMScriptVM::class_static_values(*class_value, false, code[ip + 3]);
	if (!slot) {
		goto OP_FAIL;
	}
	*dst = *slot;
	ip += 4;
	DISPATCH();
}

OP_COPY: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(source, 2);
	// Numbers copied onto numbers of the same type skip the general assignment's dispatch.
	const Variant::Type copied_type = source->get_type();
	if (copied_type == dst->get_type() && (copied_type == Variant::INT || copied_type == Variant::FLOAT)) {
		*VariantInternal::get<int64_t>(dst) = *VariantInternal::get<int64_t>(source);
	} else {
		*dst = *source;
	}
	ip += 3;
	DISPATCH();
}

OP_SET_NIL: {
	GET_VARIANT_PTR(dst, 1);
	*dst = Variant();
	ip += 2;
	DISPATCH();
}

OP_SET_TRUE: {
	GET_VARIANT_PTR(dst, 1);
	*dst = true;
	ip += 2;
	DISPATCH();
}

OP_SET_FALSE: {
	GET_VARIANT_PTR(dst, 1);
	*dst = false;
	ip += 2;
	DISPATCH();
}

OP_COPY_BUILTIN: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(source, 2);
	const Variant::Type type = Variant::Type(code[ip + 3]);
	if (source->get_type() == type) {
		*dst = *source;
	} else {
		const Variant *argument = source;
		Variant converted;
		CallableCallError ce;
		Variant::construct(type, converted, &argument, 1, ce);
		*dst = converted;
	}
	ip += 4;
	DISPATCH();
}

OP_COPY_TYPED_ARRAY: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(source, 2);
	GET_VARIANT_PTR(script_value, 3);
	if (source->get_type() != Variant::ARRAY ||
			!ZMScriptVM::array_type_equals(*source, Variant::Type(code[ip + 4]), global_name_ptr[code[ip + 5]],
					*script_value)) {
		goto OP_FAIL;
	}
	*dst = *source;
	ip += 6;
	DISPATCH();
}

OP_COPY_TYPED_DICTIONARY: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(source, 2);
	GET_VARIANT_PTR(key_script, 3);
	GET_VARIANT_PTR(value_script, 4);
	if (source->get_type() != Variant::DICTIONARY ||
			!ZMScriptVM::dictionary_type_equals(*source, Variant::Type(code[ip + 5]), global_name_ptr[code[ip + 6]],
					*key_script, Variant::Type(code[ip + 7]), global_name_ptr[code[ip + 8]], *value_script)) {
		goto OP_FAIL;
	}
	*dst = *source;
	ip += 9;
	DISPATCH();
}

OP_COPY_NATIVE:
OP_COPY_SCRIPT: {
	GET_VARIANT_PTR(dst, 1);
	GET_VARIANT_PTR(source, 2);
	*dst = *source;
	ip += 4;
	DISPATCH();
}

OP_CONVERT_BUILTIN: {
	{
		GET_VARIANT_PTR(source, 1);
		GET_VARIANT_PTR(dst, 2);
		const Variant *argument = source;
		Variant converted;
		CallableCallError ce;
		Variant::construct(Variant::Type(code[ip + 3]), converted, &argument, 1, ce);
		*dst = converted;
	}
	ip += 4;
	DISPATCH();
}

OP_AS_NATIVE: {
	GET_VARIANT_PTR(source, 1);
	GET_VARIANT_PTR(dst, 2);
	GET_VARIANT_PTR(class_value, 3);
	ZMScriptVM::as_native(*source, *class_value, *dst);
	ip += 4;
	DISPATCH();
}

OP_AS_SCRIPT: {
	GET_VARIANT_PTR(source, 1);
	GET_VARIANT_PTR(dst, 2);
	GET_VARIANT_PTR(script_value, 3);
	ZMScriptVM::as_script(*source, *script_value, *dst);
	ip += 4;
	DISPATCH();
}

OP_CONSTRUCT: {
	{
		LOAD_INSTRUCTION_ARGS
		const int32_t argc = code[ip + 1];
		Variant result;
		CallableCallError ce;
		Variant::construct(Variant::Type(code[ip + 2]), result, const_cast<const Variant **>(instruction_args), argc, ce);
		*instruction_args[argc] = result;
	}
	ip += 3;
	DISPATCH();
}

OP_CONSTRUCT_DIRECT: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	constructor_ptr[code[ip + 2]](instruction_args[argc], const_cast<const Variant **>(instruction_args));
	ip += 3;
	DISPATCH();
}

OP_MAKE_ARRAY: {
	{
		LOAD_INSTRUCTION_ARGS
		const int32_t count = code[ip + 1];
		Array array;
		array.resize(count);
		for (int32_t i = 0; i < count; i++) {
			array[i] = *instruction_args[i];
		}
		*instruction_args[count] = Variant();
		*instruction_args[count] = array;
	}
	ip += 2;
	DISPATCH();
}

OP_MAKE_TYPED_ARRAY: {
	LOAD_INSTRUCTION_ARGS
	const int32_t count = code[ip + 1];
	ZMScriptVM::make_typed_array(instruction_args, count, Variant::Type(code[ip + 2]), global_name_ptr[code[ip + 3]],
			*instruction_args[count + 1], *instruction_args[count]);
	ip += 4;
	DISPATCH();
}

OP_MAKE_DICTIONARY: {
	LOAD_INSTRUCTION_ARGS
	const int32_t pairs = code[ip + 1];
	ZMScriptVM::make_dictionary(instruction_args, pairs, *instruction_args[pairs * 2]);
	ip += 2;
	DISPATCH();
}

OP_MAKE_TYPED_DICTIONARY: {
	LOAD_INSTRUCTION_ARGS
	const int32_t pairs = code[ip + 1];
	ZMScriptVM::make_typed_dictionary(instruction_args, pairs, Variant::Type(code[ip + 2]),
			global_name_ptr[code[ip + 3]], *instruction_args[pairs * 2 + 1], Variant::Type(code[ip + 4]),
			global_name_ptr[code[ip + 5]], *instruction_args[pairs * 2 + 2], *instruction_args[pairs * 2]);
	ip += 6;
	DISPATCH();
}

OP_CALL:
OP_CALL_RESULT:
OP_CALL_RESULT_ALT: {
	{
		const bool keep_result = code[ip] != OP_CALL;
		LOAD_INSTRUCTION_ARGS
		const int32_t argc = code[ip + 1];
		Variant *base = instruction_args[argc];
		Variant *dst = instruction_args[argc + 1];
		Variant result;
		CallableCallError ce;
		base->callp(global_name_ptr[code[ip + 2]], const_cast<const Variant **>(instruction_args), argc, result, ce);
		if (keep_result) {
			*dst = result;
		}
	}
	ip += 3;
	DISPATCH();
}

OP_CALL_GLOBAL: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	CallableCallError ce;
	Variant::call_utility_function(global_name_ptr[code[ip + 2]], instruction_args[argc],
			const_cast<const Variant **>(instruction_args), argc, ce);
	ip += 3;
	DISPATCH();
}

OP_CALL_GLOBAL_DIRECT: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	global_function_ptr[code[ip + 2]](instruction_args[argc], const_cast<const Variant **>(instruction_args), argc);
	ip += 3;
	DISPATCH();
}

OP_CALL_SCRIPT_GLOBAL: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	CallableCallError ce;
	script_function_ptr[code[ip + 2]](instruction_args[argc], const_cast<const Variant **>(instruction_args), argc, ce);
	ip += 3;
	DISPATCH();
}

OP_CALL_VALUE_METHOD_DIRECT: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	value_method_ptr[code[ip + 2]](instruction_args[argc], const_cast<const Variant **>(instruction_args), argc,
			instruction_args[argc + 1]);
	ip += 3;
	DISPATCH();
}

OP_CALL_SELF_BASE: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	if (!ZMScriptVM::call_self_base(script, ZMScriptVM::live_instance(p_instance, owner_id), global_name_ptr[code[ip + 2]],
				const_cast<const Variant **>(instruction_args), argc, *instruction_args[argc])) {
		goto OP_FAIL;
	}
	ip += 3;
	DISPATCH();
}

OP_CALL_NATIVE:
OP_CALL_NATIVE_RESULT: {
	{
		const bool keep_result = code[ip] == OP_CALL_NATIVE_RESULT;
		LOAD_INSTRUCTION_ARGS
		const int32_t argc = code[ip + 1];
		MethodBind *method = native_method_ptr[code[ip + 2]];
		Object *object = *instruction_args[argc];
		CallableCallError ce;
		Variant result = method->call(object, const_cast<const Variant **>(instruction_args), argc, ce);
		if (keep_result) {
			*instruction_args[argc + 1] = result;
		}
	}
	ip += 3;
	DISPATCH();
}

OP_CALL_VALUE_STATIC: {
	{
		LOAD_INSTRUCTION_ARGS
		const int32_t argc = code[ip + 3];
		CallableCallError ce;
		Variant result;
		Variant::call_static(Variant::Type(code[ip + 1]), global_name_ptr[code[ip + 2]],
				const_cast<const Variant **>(instruction_args), argc, result, ce);
		*instruction_args[argc] = result;
	}
	ip += 4;
	DISPATCH();
}

OP_CALL_CLASS_STATIC: {
	{
		LOAD_INSTRUCTION_ARGS
		const int32_t argc = code[ip + 2];
		MethodBind *method = native_method_ptr[code[ip + 1]];
		CallableCallError ce;
		Variant result = method->call(nullptr, const_cast<const Variant **>(instruction_args), argc, ce);
		if (ce.error != CallableCallError::CALL_OK) {
			goto OP_FAIL;
		}
		*instruction_args[argc] = result;
	}
	ip += 3;
	DISPATCH();
}

OP_CALL_CLASS_STATIC_DIRECT_RESULT: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	native_method_ptr[code[ip + 2]]->validated_call(nullptr, const_cast<const Variant **>(instruction_args),
			instruction_args[argc]);
	ip += 3;
	DISPATCH();
}

OP_CALL_CLASS_STATIC_DIRECT: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	*instruction_args[argc] = Variant();
	native_method_ptr[code[ip + 2]]->validated_call(nullptr, const_cast<const Variant **>(instruction_args), nullptr);
	ip += 3;
	DISPATCH();
}

OP_CALL_NATIVE_DIRECT_RESULT: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	Object *object = VariantInternal::get_object_data(instruction_args[argc])->obj;
	native_method_ptr[code[ip + 2]]->validated_call(object, const_cast<const Variant **>(instruction_args),
			instruction_args[argc + 1]);
	ip += 3;
	DISPATCH();
}

OP_CALL_NATIVE_DIRECT: {
	LOAD_INSTRUCTION_ARGS
	const int32_t argc = code[ip + 1];
	Object *object = VariantInternal::get_object_data(instruction_args[argc])->obj;
	*instruction_args[argc + 1] = Variant();
	native_method_ptr[code[ip + 2]]->validated_call(object, const_cast<const Variant **>(instruction_args), nullptr);
	ip += 3;
	DISPATCH();
}

OP_AWAIT: {
	{
		GET_VARIANT_PTR(awaited_value, 1);
		GET_VARIANT_PTR(dst, 3);
		Variant value = *awaited_value;
		if (value.get_type() == Variant::OBJECT) {
			bool was_freed = false;
			value.get_validated_object_with_check(was_freed);
			if (was_freed) {
				goto OP_FAIL;
			}
		}
		ZMScriptVM::await_target(value);
		if (value.get_type() == Variant::SIGNAL) {
			awaited = true;
			if (!ZMScriptVM::suspend_call(this, ZMScriptVM::live_instance(p_instance, owner_id), value, stack,
						frame_bytes, ip + 2, line, defarg, p_state,
						retvalue)) {
				goto OP_FAIL;
			}
			goto OP_EXIT;
		}
		*dst = value;
	}
	ip += 4;
	DISPATCH();
}

OP_AWAIT_RESUME: {
	GET_VARIANT_PTR(dst, 1);
	if (!p_state) {
		goto OP_FAIL;
	}
	*dst = p_state->result;
	ip += 2;
	DISPATCH();
}

OP_MAKE_LAMBDA: {
	LOAD_INSTRUCTION_ARGS
	const int32_t captures = code[ip + 1];
	if (!ZMScriptVM::make_lambda(lambda_ptr[code[ip + 2]], stack[STACK_SLOT_CLASS], instruction_args, captures,
				*instruction_args[captures])) {
		goto OP_FAIL;
	}
	ip += 3;
	DISPATCH();
}

OP_MAKE_SELF_LAMBDA: {
	LOAD_INSTRUCTION_ARGS
	const int32_t captures = code[ip + 1];
	ZMScriptInstance *const lambda_instance = ZMScriptVM::live_instance(p_instance, owner_id);
	if (!lambda_instance || !ZMScriptVM::make_self_lambda(lambda_ptr[code[ip + 2]], lambda_instance, instruction_args,
							   captures, *instruction_args[captures])) {
		goto OP_FAIL;
	}
	ip += 3;
	DISPATCH();
}

OP_JUMP: {
	ip = code[ip + 1];
	DISPATCH();
}

OP_JUMP_IF: {
	GET_VARIANT_PTR(condition, 1);
	ip = Variant::is_truthy(*condition) ? code[ip + 2] : ip + 3;
	DISPATCH();
}

OP_JUMP_IF_NOT: {
	GET_VARIANT_PTR(condition, 1);
	ip = Variant::is_truthy(*condition) ? ip + 3 : code[ip + 2];
	DISPATCH();
}

OP_JUMP_TO_DEFAULT_ARGUMENT: {
	ip = default_argument_ptr[defarg];
	DISPATCH();
}

OP_JUMP_IF_SHARED: {
	GET_VARIANT_PTR(value, 1);
	ip = value->is_shared() ? code[ip + 2] : ip + 3;
	DISPATCH();
}

OP_RETURN: {
	GET_VARIANT_PTR(value, 1);
	retvalue = *value;
	goto OP_EXIT;
}

OP_RETURN_TYPED_BUILTIN: {
	GET_VARIANT_PTR(value, 1);
	ZMScriptVM::return_typed_builtin(*value, Variant::Type(code[ip + 2]), retvalue);
	goto OP_EXIT;
}

OP_RETURN_TYPED_ARRAY: {
	GET_VARIANT_PTR(value, 1);
	GET_VARIANT_PTR(script_value, 2);
	if (value->get_type() == Variant::ARRAY &&
			ZMScriptVM::array_type_equals(*value, Variant::Type(code[ip + 3]), global_name_ptr[code[ip + 4]],
					*script_value)) {
		retvalue = *value;
	}
	goto OP_EXIT;
}

OP_RETURN_TYPED_DICTIONARY: {
	GET_VARIANT_PTR(value, 1);
	GET_VARIANT_PTR(key_script, 2);
	GET_VARIANT_PTR(value_script, 3);
	if (value->get_type() == Variant::DICTIONARY &&
			ZMScriptVM::dictionary_type_equals(*value, Variant::Type(code[ip + 4]), global_name_ptr[code[ip + 5]],
					*key_script, Variant::Type(code[ip + 6]), global_name_ptr[code[ip + 7]], *value_script)) {
		retvalue = *value;
	}
	goto OP_EXIT;
}

OP_RETURN_TYPED_NATIVE: {
	GET_VARIANT_PTR(value, 1);
	GET_VARIANT_PTR(class_value, 2);
	if (ZMScriptVM::return_accepts_native(*value, *class_value)) {
		retvalue = *value;
	}
	goto OP_EXIT;
}

OP_RETURN_TYPED_SCRIPT: {
	GET_VARIANT_PTR(value, 1);
	GET_VARIANT_PTR(script_value, 2);
	if (ZMScriptVM::return_accepts_script(*value, *script_value)) {
		retvalue = *value;
	}
	goto OP_EXIT;
}

#include "modules/zmscript/zmscript_vm_loops.inc"

OP_LOAD_GLOBAL: {
	GET_VARIANT_PTR(dst, 1);
	const Variant *globals = ZMScriptVM::global_values();
	if (!globals) {
		goto OP_FAIL;
	}
	*dst = globals[code[ip + 2]];
	ip += 3;
	DISPATCH();
}

OP_LOAD_NAMED_GLOBAL: {
	{
		GET_VARIANT_PTR(dst, 1);
		Variant value;
		if (!ZMScriptVM::named_global(global_name_ptr[code[ip + 2]], value)) {
			goto OP_FAIL;
		}
		*dst = value;
	}
	ip += 3;
	DISPATCH();
}

#define ZMSCRIPT_VM_TYPE_ADJUST(m_type)                                         \
	OP_TYPE_ADJUST_##m_type : {                                                 \
		GET_VARIANT_PTR(slot, 1);                                               \
		ZMScriptVM::type_adjust(slot, Variant::m_type);                         \
		ip += 2;                                                                \
		DISPATCH();                                                             \
	}
	ZMSCRIPT_VM_TYPE_ADJUST(BOOL)
	ZMSCRIPT_VM_TYPE_ADJUST(INT)
	ZMSCRIPT_VM_TYPE_ADJUST(FLOAT)
	ZMSCRIPT_VM_TYPE_ADJUST(STRING)
	ZMSCRIPT_VM_TYPE_ADJUST(VECTOR2)
	ZMSCRIPT_VM_TYPE_ADJUST(VECTOR2I)
	ZMSCRIPT_VM_TYPE_ADJUST(RECT2)
	ZMSCRIPT_VM_TYPE_ADJUST(RECT2I)
	ZMSCRIPT_VM_TYPE_ADJUST(VECTOR3)
	ZMSCRIPT_VM_TYPE_ADJUST(VECTOR3I)
	ZMSCRIPT_VM_TYPE_ADJUST(TRANSFORM2D)
	ZMSCRIPT_VM_TYPE_ADJUST(VECTOR4)
	ZMSCRIPT_VM_TYPE_ADJUST(VECTOR4I)
	ZMSCRIPT_VM_TYPE_ADJUST(PLANE)
	ZMSCRIPT_VM_TYPE_ADJUST(QUATERNION)
	ZMSCRIPT_VM_TYPE_ADJUST(AABB)
	ZMSCRIPT_VM_TYPE_ADJUST(BASIS)
	ZMSCRIPT_VM_TYPE_ADJUST(TRANSFORM3D)
	ZMSCRIPT_VM_TYPE_ADJUST(PROJECTION)
	ZMSCRIPT_VM_TYPE_ADJUST(COLOR)
	ZMSCRIPT_VM_TYPE_ADJUST(STRING_NAME)
	ZMSCRIPT_VM_TYPE_ADJUST(NODE_PATH)
	ZMSCRIPT_VM_TYPE_ADJUST(RID)
	ZMSCRIPT_VM_TYPE_ADJUST(OBJECT)
	ZMSCRIPT_VM_TYPE_ADJUST(CALLABLE)
	ZMSCRIPT_VM_TYPE_ADJUST(SIGNAL)
	ZMSCRIPT_VM_TYPE_ADJUST(DICTIONARY)
	ZMSCRIPT_VM_TYPE_ADJUST(ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_BYTE_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_INT32_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_INT64_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_FLOAT32_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_FLOAT64_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_STRING_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_VECTOR2_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_VECTOR3_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_COLOR_ARRAY)
	ZMSCRIPT_VM_TYPE_ADJUST(PACKED_VECTOR4_ARRAY)
#undef ZMSCRIPT_VM_TYPE_ADJUST

OP_ASSERT: {
	ip += 3;
	DISPATCH();
}

OP_BREAKPOINT: {
	ip += 1;
	DISPATCH();
}

OP_LINE: {
	line = code[ip + 1];
	ip += 2;
	DISPATCH();
}

OP_END:
OP_FAIL:
OP_EXIT:
#undef DISPATCH
#undef LOAD_INSTRUCTION_ARGS
#undef GET_VARIANT_PTR

	if (p_state && !awaited && p_state->completed.get_object_id().is_valid()) {
		const Variant *argument = &retvalue;
		p_state->completed.emit(&argument, 1);
	}
	if (tracked) {
		tracking_language->exit_function();
	}
	stack[STACK_SLOT_SELF].~Variant();
	stack[STACK_SLOT_NIL].~Variant();
	for (int i = STACK_SLOT_FIXED_COUNT; i < stack_size; i++) {
		stack[i].~Variant();
	}
	ZMScriptVM::exit_call_level();
	return retvalue;
}
