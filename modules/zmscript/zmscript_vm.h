// Out-of-line services of the interpreter's dispatch loop; private to the virtual machine's files.
#pragma once

#include "core/string/string_name.h"
#include "core/variant/call_error.h"
#include "core/variant/variant.h"
#include "modules/zmscript/zmscript_function.h"

#include <cstddef>
#include <cstdint>

class Object;
class MethodBind;
class ZMScript;
class ZMScriptFunction;
class ZMScriptInstance;
class ZMScriptLanguage;
struct ZMScriptDataType;

namespace ZMScriptVM {

// Nested script calls allowed on one thread.
constexpr int32_t MAX_CALL_DEPTH = 2048;
// Native stack a call level must leave free: the engine code a script calls into runs below it
// before the next level checks again.
constexpr uintptr_t STACK_SAFETY_MARGIN = 256 * 1024;

// Takes one level of the thread's call depth; false, with nothing taken, when the depth limit is
// reached or a frame of `p_frame_bytes` would leave less than the safety margin of native stack.
bool enter_call_level(size_t p_frame_bytes);
void exit_call_level();
// Keeps the member values and the script of an instance destroyed while calls run on this thread
// until the outermost call returns: a frame of the instance may still address them.
void keep_while_running(const Vector<Variant> &p_members, const Variant &p_value);
// The call's instance while its owner still lives with it attached, else null.
ZMScriptInstance *live_instance(ZMScriptInstance *p_instance, ObjectID p_owner_id);
int32_t get_call_depth();

// Binds one call argument into its (raw) frame slot, converting where the declared type allows;
// false when the argument is refused (the slot is then left unconstructed).
bool bind_argument(const ZMScriptDataType &p_type, const Variant &p_argument, Variant *r_slot);

// Gives a slot the empty value of `p_type` (typed temporaries and the type-adjust family).
void initialize_typed_slot(Variant *r_slot, Variant::Type p_type);
void type_adjust(Variant *r_slot, Variant::Type p_type);

// Whether a container's element description equals the operands (builtin, class name, script).
bool array_type_equals(const Variant &p_value, Variant::Type p_builtin, const StringName &p_class,
		const Variant &p_script);
bool dictionary_type_equals(const Variant &p_value, Variant::Type p_key_builtin, const StringName &p_key_class,
		const Variant &p_key_script, Variant::Type p_value_builtin, const StringName &p_value_class,
		const Variant &p_value_script);

// The `is` tests on objects: -1 when the value holds a freed object (the instruction fails).
int is_native_class(const Variant &p_value, const StringName &p_class);
int is_script_class(const Variant &p_value, const Variant &p_script);
// Whether the object's script or one of its bases is `p_script` (an object value).
bool object_has_script(Object *p_object, const Object *p_script);
// The `as` casts.
void as_native(const Variant &p_source, const Variant &p_class, Variant &r_dst);
void as_script(const Variant &p_source, const Variant &p_script, Variant &r_dst);
// Typed returns: false refuses the value.
void return_typed_builtin(const Variant &p_value, Variant::Type p_type, Variant &r_ret);
bool return_accepts_native(const Variant &p_value, const Variant &p_class);
bool return_accepts_script(const Variant &p_value, const Variant &p_script);

// The construction instructions.
void make_typed_array(Variant **p_elements, int p_count, Variant::Type p_builtin, const StringName &p_class,
		const Variant &p_script, Variant &r_dst);
void make_dictionary(Variant **p_pairs, int p_pair_count, Variant &r_dst);
void make_typed_dictionary(Variant **p_pairs, int p_pair_count, Variant::Type p_key_builtin,
		const StringName &p_key_class, const Variant &p_key_script, Variant::Type p_value_builtin,
		const StringName &p_value_class, const Variant &p_value_script, Variant &r_dst);

// The object loop protocol: false ends the loop.
bool iterate_object(const Variant &p_container, Variant &r_counter, Variant &r_iterator, bool p_begin);

// Script, instance and language services (implemented beside the script records).
Object *instance_owner(ZMScriptInstance *p_instance);
// The instance's member values, made unique; null when it has none.
Variant *instance_members(ZMScriptInstance *p_instance);
Object *instance_script_object(ZMScriptInstance *p_instance);
Object *script_object(ZMScript *p_script);
// The static value array of a class operand; null when the operand is not a script class.
Variant *class_static_values(const Variant &p_class, bool p_make_unique, int32_t p_index);
// A `super` call: false fails the instruction.
bool call_self_base(ZMScript *p_script, ZMScriptInstance *p_instance, const StringName &p_method,
		const Variant **p_args, int p_argcount, Variant &r_dst);
const Variant *global_values();
// The language while it records call stacks, else null.
ZMScriptLanguage *call_stack_language();
bool named_global(const StringName &p_name, Variant &r_value);
// The lambda instructions: false fails the instruction.
bool make_lambda(ZMScriptFunction *p_lambda, const Variant &p_class, Variant **p_captures, int p_capture_count,
		Variant &r_dst);
bool make_self_lambda(ZMScriptFunction *p_lambda, ZMScriptInstance *p_instance, Variant **p_captures,
		int p_capture_count, Variant &r_dst);

// The await on a signal: saves the frame into a new function state, connects the signal to it and
// makes the state the call's return value; false when the signal cannot be connected.
bool suspend_call(ZMScriptFunction *p_function, ZMScriptInstance *p_instance, const Signal &p_signal,
		Variant *p_stack, size_t p_frame_bytes, int32_t p_resume_ip, int32_t p_line, int32_t p_defarg,
		ZMScriptFunction::CallState *p_entered_state, Variant &r_ret);
// A function state awaited becomes its `completed` signal; anything else stays as it is.
void await_target(Variant &r_value);

} // namespace ZMScriptVM
