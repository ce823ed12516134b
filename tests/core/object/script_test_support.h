// Test support: a tiny script language and a script whose answers the test sets, for the registry,
// instances, placeholders and Object's script parts.
#pragma once

#include "core/object/callable_mp.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/script_instance.h"
#include "core/object/script_language.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Counts its lifecycle calls; its name, type and extension are the test's to choose so that
// several can be registered at once.
class TestScriptLanguage : public ScriptLanguage {
	ZMCLASS(TestScriptLanguage, ScriptLanguage);

public:
	String name = "TestScript";
	String type = "TestScript";
	String extension = "tst";
	int init_count = 0;
	int finish_count = 0;
	std::atomic<int> thread_enter_count{ 0 };
	std::atomic<int> thread_exit_count{ 0 };
	Vector<StackInfo> stack;
	List<String> global_names;
	List<Variant> global_values;

	TestScriptLanguage() = default;
	explicit TestScriptLanguage(const std::string &p_id) :
			name(String(p_id.c_str())), type(String(p_id.c_str()) + "Type"), extension(String(p_id.c_str()) + "x") {}

	String get_name() const override { return name; }
	void init() override { init_count++; }
	String get_type() const override { return type; }
	String get_extension() const override { return extension; }
	void finish() override { finish_count++; }
	void thread_enter() override { thread_enter_count++; }
	void thread_exit() override { thread_exit_count++; }
	Vector<StackInfo> debug_get_current_stack_info() override { return stack; }
	void debug_get_globals(List<String> *r_names, List<Variant> *r_values, int32_t, int32_t) override {
		*r_names = global_names;
		*r_values = global_values;
	}
	void debug_get_stack_level_locals(int32_t p_level, List<String> *r_names, List<Variant> *r_values, int32_t,
			int32_t) override {
		r_names->push_back("local" + int_to_string(p_level));
		r_values->push_back(p_level * 10);
	}
	void debug_get_stack_level_members(int32_t p_level, List<String> *r_names, List<Variant> *r_values, int32_t,
			int32_t) override {
		r_names->push_back("member" + int_to_string(p_level));
		r_values->push_back(p_level * 100);
	}
};

class TestScriptInstance;

// A script whose metadata the test fills in: defaults, constants, methods, signals, and whether it
// is abstract or asks placeholders for the fallback mode.
class TestScript : public Script {
	ZMCLASS(TestScript, Script);

public:
	HashMap<StringName, Variant> defaults;
	HashMap<StringName, Variant> constants;
	Vector<StringName> methods;
	Vector<StringName> signals;
	Ref<Script> base;
	bool abstract = false;
	bool instantiable = true;
	bool fallback = false;
	int placeholders_erased = 0;

	bool can_instantiate() const override { return instantiable; }
	Ref<Script> get_base_script() const override { return base; }
	ScriptInstance *instance_create(Object *p_owner) override;
	bool is_abstract() const override { return abstract; }
	bool is_valid() const override { return true; }
	bool has_method(const StringName &p_method) const override { return methods.has(p_method); }
	MethodInfo get_method_info(const StringName &p_method) const override {
		if (!methods.has(p_method)) {
			return MethodInfo();
		}
		MethodInfo info{ String(p_method) };
		info.arguments.push_back(PropertyInfo(Variant::INT, "a"));
		return info;
	}
	bool has_script_signal(const StringName &p_signal) const override { return signals.has(p_signal); }
	void get_script_signal_list(List<MethodInfo> *r_signals) const override {
		for (const StringName &signal : signals) {
			r_signals->push_back(MethodInfo(String(signal)));
		}
	}
	bool get_property_default_value(const StringName &p_name, Variant &r_value) const override {
		const Variant *found = defaults.getptr(p_name);
		if (found == nullptr) {
			return false;
		}
		r_value = *found;
		return true;
	}
	void get_constants(HashMap<StringName, Variant> *r_constants) override {
		for (const KeyValue<StringName, Variant> &entry : constants) {
			(*r_constants)[entry.key] = entry.value;
		}
	}
	bool is_placeholder_fallback_enabled() const override { return fallback; }
	void placeholder_erased(PlaceHolderScriptInstance *) override { placeholders_erased++; }
};

// The instance TestScript makes: it only knows its owner and script.
class TestScriptInstance : public ScriptInstance {
public:
	Object *owner = nullptr;
	Ref<Script> script;

	Object *get_owner() override { return owner; }
	Ref<Script> get_script() const override { return script; }
};

inline ScriptInstance *TestScript::instance_create(Object *p_owner) {
	TestScriptInstance *instance = memnew<TestScriptInstance>();
	instance->owner = p_owner;
	instance->script = Ref<Script>(this);
	return instance;
}

// An object that records, in order, the script-related signals it emits.
class ScriptSignalRecorder : public Object {
	ZMCLASS(ScriptSignalRecorder, Object);

public:
	std::vector<std::string> emitted;

	ScriptSignalRecorder() = default;
	void listen() {
		connect("property_list_changed", callable_mp(this, &ScriptSignalRecorder::on_property_list_changed));
		connect("script_changed", callable_mp(this, &ScriptSignalRecorder::on_script_changed));
	}
	void on_property_list_changed() { emitted.push_back("property_list_changed"); }
	void on_script_changed() { emitted.push_back("script_changed"); }
};

// A script instance whose methods are the test's functions, keyed by name; any other method is
// missing, so the overridable-virtual protocol falls through to its default.
class ScriptedInstance : public ScriptInstance {
public:
	using Method = std::function<Variant(const Variant **p_args, int p_argcount)>;
	std::map<std::string, Method> methods;
	std::vector<std::string> calls;

	bool has_method(const StringName &p_name) const override {
		return methods.count(String(p_name).utf8().get_data()) != 0;
	}
	Variant callp(const StringName &p_name, const Variant **p_args, int p_argcount, CallableCallError &r_error) override {
		const std::string name = String(p_name).utf8().get_data();
		const auto found = methods.find(name);
		if (found == methods.end()) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		calls.push_back(name);
		r_error.error = CallableCallError::CALL_OK;
		return found->second(p_args, p_argcount);
	}
	// Answers `p_value` to `p_name`, whatever the arguments.
	void answer(const std::string &p_name, const Variant &p_value) {
		methods[p_name] = [p_value](const Variant **, int) { return p_value; };
	}
};
