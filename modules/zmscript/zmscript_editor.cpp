// The per-thread call stack of running script calls and the debugger's queries over it.
#include "modules/zmscript/zmscript.h"

#include "core/config/engine.h"
#include "core/core_constants.h"
#include "core/debugger/engine_debugger.h"
#include "core/math/expression.h"
#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/os/thread.h"
#include "core/variant/array.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "modules/zmscript/zmscript"

namespace {

thread_local ZMScriptLanguage::CallLevel *zmscript_call_stack = nullptr;
thread_local uint32_t zmscript_call_stack_size = 0;
thread_local int32_t zmscript_debug_parse_error_line = -1;

// The two per-thread strings, made on first use and freed when the thread ends.
struct ZMScriptThreadStrings {
	String parse_error_file;
	String error;
};

ZMScriptThreadStrings &zmscript_thread_strings() {
	thread_local ZMScriptThreadStrings strings;
	return strings;
}

} // namespace

void ZMScriptLanguage::reset_thread_parse_error() {
	zmscript_debug_parse_error_line = -1;
	zmscript_thread_strings().parse_error_file = String();
}

bool ZMScriptLanguage::enter_function(CallLevel *p_level, ZMScriptInstance *p_instance, ZMScriptFunction *p_function,
		Variant *p_stack, int32_t *p_ip, int32_t *p_line) {
	if (zmscript_call_stack_size >= uint32_t(max_call_stack)) {
		zmscript_thread_strings().error = vformat(
				"Stack overflow (stack size: %s). Check for infinite recursion in your script.", max_call_stack);
		return false;
	}
	p_level->stack = p_stack;
	p_level->function = p_function;
	p_level->instance = p_instance;
	p_level->ip = p_ip;
	p_level->line = p_line;
	p_level->prev = zmscript_call_stack;
	zmscript_call_stack = p_level;
	zmscript_call_stack_size++;
	return true;
}

void ZMScriptLanguage::exit_function() {
	if (zmscript_call_stack_size == 0) {
		ERR_PRINT("Stack underflow! (Engine Bug)");
		return;
	}
	zmscript_call_stack_size--;
	zmscript_call_stack = zmscript_call_stack->prev;
}

ZMScriptLanguage::CallLevel *ZMScriptLanguage::_get_stack_level(uint32_t p_level) {
	if (p_level >= zmscript_call_stack_size) {
		report_index_error("_get_stack_level", ERR_SOURCE_PATH, __LINE__, p_level, zmscript_call_stack_size,
				"p_level", "_call_stack_size");
		return nullptr;
	}
	CallLevel *level = zmscript_call_stack;
	for (uint32_t i = 0; i < p_level; i++) {
		level = level->prev;
	}
	return level;
}

namespace {

// The level of a query, or null after the query's own index report.
ZMScriptLanguage::CallLevel *zmscript_query_level(const char *p_function, int p_level) {
	if (p_level < 0 || p_level >= int(zmscript_call_stack_size)) {
		report_index_error(p_function, ERR_SOURCE_PATH, __LINE__, p_level, int(zmscript_call_stack_size), "p_level",
				"(int)_call_stack_size");
		return nullptr;
	}
	ZMScriptLanguage::CallLevel *level = zmscript_call_stack;
	for (int i = 0; i < p_level; i++) {
		level = level->prev;
	}
	return level;
}

} // namespace

String ZMScriptLanguage::debug_get_error() const {
	return zmscript_thread_strings().error;
}

int32_t ZMScriptLanguage::debug_get_stack_level_count() const {
	if (zmscript_debug_parse_error_line >= 0) {
		return 1;
	}
	return int32_t(zmscript_call_stack_size);
}

int32_t ZMScriptLanguage::debug_get_stack_level_line(int32_t p_level) const {
	if (zmscript_debug_parse_error_line >= 0) {
		return zmscript_debug_parse_error_line;
	}
	CallLevel *level = zmscript_query_level("debug_get_stack_level_line", p_level);
	return level ? *level->line : -1;
}

String ZMScriptLanguage::debug_get_stack_level_function(int32_t p_level) const {
	if (zmscript_debug_parse_error_line >= 0) {
		return String();
	}
	CallLevel *level = zmscript_query_level("debug_get_stack_level_function", p_level);
	return level && level->function ? String(level->function->get_name()) : String();
}

String ZMScriptLanguage::debug_get_stack_level_source(int32_t p_level) const {
	if (zmscript_debug_parse_error_line >= 0) {
		return zmscript_thread_strings().parse_error_file;
	}
	CallLevel *level = zmscript_query_level("debug_get_stack_level_source", p_level);
	return level && level->function ? String(level->function->source) : String();
}

void ZMScriptLanguage::debug_get_stack_level_locals(int32_t p_level, List<String> *p_locals, List<Variant> *p_values,
		int32_t, int32_t) {
	if (zmscript_debug_parse_error_line >= 0) {
		return;
	}
	CallLevel *level = zmscript_query_level("debug_get_stack_level_locals", p_level);
	if (!level || !level->function) {
		return;
	}
	List<ZMScriptFunction::StackMember> locals;
	level->function->debug_get_stack_member_state(*level->line, &locals);
	for (const ZMScriptFunction::StackMember &local : locals) {
		p_locals->push_back(local.identifier);
		const Variant *named = level->function->named_values.getptr(local.identifier);
		p_values->push_back(named ? *named : level->stack[local.slot]);
	}
}

void ZMScriptLanguage::debug_get_stack_level_members(int32_t p_level, List<String> *p_members,
		List<Variant> *p_values, int32_t, int32_t) {
	if (zmscript_debug_parse_error_line >= 0) {
		return;
	}
	CallLevel *level = zmscript_query_level("debug_get_stack_level_members", p_level);
	if (!level || !level->instance) {
		return;
	}
	Ref<ZMScript> scr = level->instance->script;
	ERR_FAIL_COND(scr.is_null());
	for (const KeyValue<StringName, ZMScript::MemberInfo> &E : scr->member_indices) {
		p_members->push_back(E.key);
		p_values->push_back(E.value.index < level->instance->members.size() ? level->instance->members[E.value.index]
																		   : Variant());
	}
}

ScriptInstance *ZMScriptLanguage::debug_get_stack_level_instance(int32_t p_level) {
	if (zmscript_debug_parse_error_line >= 0) {
		return nullptr;
	}
	CallLevel *level = zmscript_query_level("debug_get_stack_level_instance", p_level);
	return level ? level->instance : nullptr;
}

void ZMScriptLanguage::debug_get_globals(List<String> *p_globals, List<Variant> *p_values, int32_t, int32_t) {
	static const char *const public_constants[] = { "PI", "TAU", "INF", "NAN" };
	for (const KeyValue<StringName, int> &E : global_map) {
		const String name = E.key;
		if (ClassDB::class_exists(E.key) && ClassDB::is_class_exposed(E.key)) {
			continue;
		}
		if (Engine::get_singleton() && Engine::get_singleton()->has_singleton(E.key)) {
			continue;
		}
		bool is_public_constant = false;
		for (const char *constant : public_constants) {
			is_public_constant = is_public_constant || name == constant;
		}
		if (is_public_constant) {
			continue;
		}
		const Variant &value = global_array_data[E.value];
		if (value.get_type() == Variant::OBJECT) {
			bool was_freed = false;
			Object *object = value.get_validated_object_with_check(was_freed);
			if (!was_freed && Object::cast_to<ZMScriptNativeClass>(object)) {
				continue;
			}
		}
		if (CoreConstants::is_global_constant(E.key)) {
			continue;
		}
		p_globals->push_back(name);
		p_values->push_back(value);
	}
}

String ZMScriptLanguage::debug_parse_stack_level_expression(int32_t p_level, const String &p_expression, int32_t,
		int32_t) {
	List<String> names;
	List<Variant> values;
	debug_get_stack_level_locals(p_level, &names, &values);
	Vector<String> input_names;
	for (const String &name : names) {
		input_names.push_back(name);
	}
	Array inputs;
	for (const Variant &value : values) {
		inputs.push_back(value);
	}
	Ref<Expression> expression;
	expression.instantiate();
	if (expression->parse(p_expression, input_names) != OK) {
		return String();
	}
	ScriptInstance *instance = debug_get_stack_level_instance(p_level);
	if (!instance) {
		return String();
	}
	return expression->execute(inputs, instance->get_owner(), true, false).get_construct_string();
}

Vector<ScriptLanguage::StackInfo> ZMScriptLanguage::debug_get_current_stack_info() {
	Vector<StackInfo> stack;
	stack.resize(int(zmscript_call_stack_size));
	int i = 0;
	for (CallLevel *level = zmscript_call_stack; level; level = level->prev, i++) {
		StackInfo &info = stack.write[i];
		info.line = *level->line;
		if (level->function) {
			info.func = level->function->get_name();
			if (level->function->get_script()) {
				info.file = level->function->get_script()->effective_path();
			}
		}
	}
	return stack;
}

bool ZMScriptLanguage::debug_break_parse(const String &p_file, int p_line, const String &p_error) {
	if (!EngineDebugger::is_active() || !EngineDebugger::get_script_debugger() || !Thread::is_main_thread()) {
		return false;
	}
	ZMScriptThreadStrings &strings = zmscript_thread_strings();
	zmscript_debug_parse_error_line = p_line;
	strings.parse_error_file = p_file;
	strings.error = p_error;
	// The script debugger of this engine has no stop of its own yet: the state is recorded for its
	// queries and the stop ends at once.
	strings.parse_error_file = String();
	strings.error = String();
	return true;
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
