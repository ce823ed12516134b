// The script resource record and its lifetime, and the language singleton's state and globals.
#include "modules/zmscript/zmscript.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_constants.h"
#include "core/string/print_string.h"
#include "core/variant/array.h"
#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_function.h"

#include <cmath>
#include <limits>

ZMScript::ZMScript() :
		language_link(this) {
	if (ZMScriptLanguage *language = ZMScriptLanguage::get_singleton()) {
		MutexLock lock(language->mutex);
		language->script_list.add_last(&language_link);
	}
	path = "zmscript://" + String::num_uint64(uint64_t(get_instance_id())) + ".zm";
}

ZMScript::~ZMScript() {
	if (!destruction_started) {
		destruction_started = true;
		if (is_verbose_printing_enabled()) {
			MutexLock lock(updatable_pointers_mutex);
			if (!updatable_pointers.is_empty()) {
				print_line(vformat("ZMScript: %d orphaned lambdas becoming invalid at destruction of script '%s'.",
						int64_t(updatable_pointers.size()), qualified_name));
			}
		}
		clear();
		cancel_suspended_calls();
	}
	if (language_link.in_list()) {
		ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
		if (language) {
			MutexLock lock(language->mutex);
			language->script_list.remove(&language_link);
		}
	}
	// Holders outliving the script find a null function and touch nothing of it later.
	MutexLock lock(updatable_pointers_mutex);
	for (UpdatableFuncPtr *pointer : updatable_pointers) {
		pointer->function = nullptr;
		pointer->script = nullptr;
		pointer->list_element = nullptr;
	}
	updatable_pointers.clear();
}

void ZMScript::keep_orphaned_inner_classes() {
	struct OrphanCandidate {
		ObjectID id;
		String qualified_name;
	};
	Vector<OrphanCandidate> candidates;
	for (KeyValue<StringName, Ref<ZMScript>> &inner : inner_classes) {
		if (inner.value.is_null()) {
			continue;
		}
		inner.value->outer = nullptr;
		candidates.push_back({ inner.value->get_instance_id(), inner.value->qualified_name });
	}
	inner_classes.clear();
	constants.clear();
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (!language) {
		return;
	}
	for (const OrphanCandidate &candidate : candidates) {
		if (ObjectDB::get_instance(candidate.id) != nullptr) {
			language->add_orphan_subclass(candidate.qualified_name, candidate.id);
		}
	}
}

void ZMScript::cancel_suspended_calls() {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (!language) {
		return;
	}
	MutexLock lock(language->mutex);
	ZMScriptFunctionState::cancel_all(suspended_states);
}

ZMScript::UpdatableFuncPtr::UpdatableFuncPtr(ZMScriptFunction *p_function) {
	if (!p_function) {
		return;
	}
	function = p_function;
	ZMScript *owner = p_function->get_script();
	ERR_FAIL_NULL_MSG(owner, "Parameter \"script\" is null.");
	owner->add_updatable_pointer(this);
}

ZMScript::UpdatableFuncPtr::~UpdatableFuncPtr() {
	ZMScript::remove_updatable_pointer(this);
}

void ZMScript::add_updatable_pointer(UpdatableFuncPtr *p_pointer) {
	ERR_FAIL_NULL(p_pointer);
	ERR_FAIL_COND(p_pointer->list_element != nullptr);
	MutexLock lock(updatable_pointers_mutex);
	p_pointer->script = this;
	p_pointer->list_element = updatable_pointers.push_back(p_pointer);
}

void ZMScript::remove_updatable_pointer(UpdatableFuncPtr *p_pointer) {
	if (!p_pointer || !p_pointer->script || !p_pointer->list_element) {
		return;
	}
	ZMScript *script = p_pointer->script;
	MutexLock lock(script->updatable_pointers_mutex);
	script->updatable_pointers.erase(p_pointer->list_element);
	p_pointer->list_element = nullptr;
	p_pointer->script = nullptr;
}

void ZMScript::replace_function_pointers(const HashMap<ZMScriptFunction *, ZMScriptFunction *> &p_replacements) {
	{
		MutexLock lock(updatable_pointers_mutex);
		for (UpdatableFuncPtr *pointer : updatable_pointers) {
			ZMScriptFunction *const *replacement = p_replacements.getptr(pointer->function);
			pointer->function = replacement ? *replacement : nullptr;
		}
	}
	for (KeyValue<StringName, Ref<ZMScript>> &inner : inner_classes) {
		if (inner.value.is_valid()) {
			inner.value->replace_function_pointers(p_replacements);
		}
	}
}

void ZMScript::_take_compiled_functions(Vector<ZMScriptFunction *> &r_doomed) {
	// The functions are taken out of the table first: a destroyed function unlists itself by name.
	for (const KeyValue<StringName, ZMScriptFunction *> &E : methods) {
		r_doomed.push_back(E.value);
	}
	methods.clear();
	for (ZMScriptFunction *special : { implicit_initializer, implicit_ready_function, static_initializer_function }) {
		if (special) {
			r_doomed.push_back(special);
		}
	}
	init_function = nullptr;
	implicit_initializer = nullptr;
	implicit_ready_function = nullptr;
	static_initializer_function = nullptr;
}

void ZMScript::_delete_functions(const Vector<ZMScriptFunction *> &p_doomed) {
	for (ZMScriptFunction *function : p_doomed) {
		function->script = nullptr;
		memdelete(function);
	}
}

void ZMScript::clear_compiled_data() {
	// Calls suspended in the old code cannot resume in the new one.
	cancel_suspended_calls();
	Vector<ZMScriptFunction *> doomed;
	_take_compiled_functions(doomed);
	_delete_functions(doomed);
	HashMap<StringName, Variant> old_constants = constants;
	constants.clear();
	old_constants.clear();
	member_indices.clear();
	own_members.clear();
	static_member_indices.clear();
	static_values.clear();
	signals.clear();
	rpc_config.clear();
	lambda_captures.clear();
}

void ZMScript::clear() {
	if (clear_in_progress) {
		return;
	}
	clear_in_progress = true;
	{
		MutexLock lock(updatable_pointers_mutex);
		for (UpdatableFuncPtr *pointer : updatable_pointers) {
			pointer->function = nullptr;
		}
	}
	Vector<ZMScriptFunction *> doomed;
	for (const KeyValue<StringName, ZMScriptFunction *> &E : methods) {
		doomed.push_back(E.value);
	}
	methods.clear();
	for (KeyValue<StringName, MemberInfo> &member : member_indices) {
		member.value.data_type.script_class_ref = Ref<Script>();
	}
	member_indices.clear();
	static_values.clear();
	static_member_indices.clear();
	_take_compiled_functions(doomed);
	keep_orphaned_inner_classes();
	_delete_functions(doomed);
}

void ZMScript::init_static_defaults() {
	for (const KeyValue<StringName, MemberInfo> &E : static_member_indices) {
		const MemberInfo &info = E.value;
		if (info.index < 0 || info.index >= static_values.size()) {
			continue;
		}
		if (info.data_type.kind == ZMScriptDataType::KIND_BUILTIN) {
			static_values.write[info.index] = _get_default_variant_for_data_type(info.data_type);
		}
	}
}

StringName ZMScript::get_instance_base_type() const {
	if (native.is_valid()) {
		return native->get_name();
	}
	if (base.is_valid()) {
		return base->get_instance_base_type();
	}
	return StringName();
}

Ref<Script> ZMScript::get_base_script() const {
	return Ref<Script>(base.ptr());
}

bool ZMScript::inherits_script(const Ref<Script> &p_script) const {
	const ZMScript *target = Object::cast_to<ZMScript>(p_script.ptr());
	if (target == nullptr) {
		return false;
	}
	for (const ZMScript *walk = this; walk != nullptr; walk = walk->base.ptr()) {
		if (walk == target) {
			return true;
		}
	}
	return false;
}

void ZMScript::set_path(const String &p_path, bool p_take_over) {
	if (!outer) {
		Script::set_path(p_path, p_take_over);
	}
	const String old_path = path;
	path = p_path;
	path_set = true;
	const String old_source = canonicalize_path(old_path);
	const String new_source = canonicalize_path(p_path);
	if (!old_source.is_empty() && qualified_name.begins_with(old_source)) {
		qualified_name = new_source + qualified_name.substr(old_source.length());
	}
	if (!outer) {
		ZMScriptCache::move_script(old_path, p_path);
	}
	for (KeyValue<StringName, Ref<ZMScript>> &inner : inner_classes) {
		if (inner.value.is_valid()) {
			inner.value->set_path(p_path, p_take_over);
		}
	}
}

void ZMScript::set_path_cache(const String &p_path) {
	if (!outer) {
		Script::set_path_cache(p_path);
	}
	path = p_path;
	path_set = true;
	for (KeyValue<StringName, Ref<ZMScript>> &inner : inner_classes) {
		if (inner.value.is_valid()) {
			inner.value->set_path_cache(p_path);
		}
	}
}

String ZMScript::get_script_path() const {
	const String resource_path = get_path();
	if (!resource_path.is_empty()) {
		return resource_path;
	}
	return path;
}

String ZMScript::canonicalize_path(const String &p_path) {
	if (p_path.get_extension() == "zmc") {
		return p_path.get_basename() + ".zm";
	}
	return p_path;
}

ZMScript *ZMScript::find_class(const String &p_qualified_class_name) {
	if (p_qualified_class_name == qualified_name) {
		return this;
	}
	// Inner classes extend their outer class's qualified name with "::" and their own name.
	if (!p_qualified_class_name.begins_with(qualified_name + "::")) {
		return nullptr;
	}
	for (KeyValue<StringName, Ref<ZMScript>> &inner : inner_classes) {
		if (inner.value.is_null()) {
			continue;
		}
		ZMScript *found = inner.value->find_class(p_qualified_class_name);
		if (found != nullptr) {
			return found;
		}
	}
	return nullptr;
}

bool ZMScript::contains_class(const ZMScript *p_script) const {
	for (const ZMScript *walk = p_script; walk != nullptr; walk = walk->outer) {
		if (walk == this) {
			return true;
		}
	}
	return false;
}

// ---- ZMScriptLanguage ----

ZMScriptLanguage *ZMScriptLanguage::singleton = nullptr;

ZMScriptLanguage::ZMScriptLanguage() {
	ERR_FAIL_COND(singleton);
	singleton = this;
	strings._init = StringName("_init");
	strings._static_init = StringName("_static_init");
	strings._notification = StringName("_notification");
	strings._set = StringName("_set");
	strings._get = StringName("_get");
	strings._get_property_list = StringName("_get_property_list");
	strings._validate_property = StringName("_validate_property");
	strings._property_can_revert = StringName("_property_can_revert");
	strings._property_get_revert = StringName("_property_get_revert");
	strings._script_source = StringName("script/source");
	reset_thread_parse_error();
	if (ProjectSettings::get_singleton() == nullptr) {
		max_call_stack = 1024;
		return;
	}
	max_call_stack = int(global_def_with_info(PropertyInfo(Variant::INT, "debug/settings/zmscript/max_call_stack",
														PROPERTY_HINT_RANGE, "512," + String::num_int64(2047) + ",1"),
			1024, true));
	track_call_stack = bool(global_def("debug/settings/zmscript/always_track_call_stacks", false, true));
	track_local_variables = bool(global_def("debug/settings/zmscript/always_track_local_variables", false, true));
}

ZMScriptLanguage::~ZMScriptLanguage() {
	if (singleton == this) {
		singleton = nullptr;
	}
	// Normally empty after finish; a language destroyed without it must not leave scripts and
	// functions pointing into freed lists.
	while (SelfList<ZMScript> *left = script_list.first()) {
		script_list.remove(left);
	}
	while (SelfList<ZMScriptFunction> *left = function_list.first()) {
		function_list.remove(left);
	}
}

void ZMScriptLanguage::reload_tool_script(const Ref<Script> &p_script, bool p_soft_reload) {
	Array scripts;
	scripts.push_back(p_script);
	reload_scripts(scripts, p_soft_reload);
}

void ZMScriptLanguage::_add_global(const StringName &p_name, const Variant &p_value) {
	if (const int *index = global_map.getptr(p_name)) {
		global_array.write[*index] = p_value;
		return;
	}
	global_map[p_name] = global_array.size();
	global_array.push_back(p_value);
	global_array_data = global_array.ptrw();
}

void ZMScriptLanguage::init() {
	for (int32_t i = 0; i < CoreConstants::get_global_constant_count(); i++) {
		_add_global(StringName(CoreConstants::get_global_constant_name(i)),
				Variant(CoreConstants::get_global_constant_value(i)));
	}
	_add_global(StringName("PI"), 3.141592653589793);
	_add_global(StringName("TAU"), 6.283185307179586);
	_add_global(StringName("INF"), std::numeric_limits<double>::infinity());
	_add_global(StringName("NAN"), std::numeric_limits<double>::quiet_NaN());

	Vector<StringName> classes;
	ClassDB::get_class_list(classes);
	for (const StringName &name : classes) {
		if (global_map.has(name)) {
			continue;
		}
		Ref<ZMScriptNativeClass> native_class;
		native_class.instantiate(name);
		_add_global(name, native_class);
	}
	if (Engine::get_singleton() == nullptr) {
		return;
	}
	List<Engine::Singleton> singletons;
	Engine::get_singleton()->get_singletons(&singletons);
	for (const Engine::Singleton &entry : singletons) {
		_add_global(entry.name, entry.object);
	}
}

void ZMScriptLanguage::finish() {
	if (finishing) {
		return;
	}
	finishing = true;
	ZMScriptCache::clear();
	// Typed arguments, returns and members can tie scripts into cycles: cut every reference first.
	SelfList<ZMScript> *element = script_list.first();
	while (element) {
		Ref<ZMScript> script(element->self());
		if (script.is_null()) {
			element = element->next();
			continue;
		}
		for (KeyValue<StringName, ZMScriptFunction *> &E : script->methods) {
			for (int i = 0; i < E.value->argument_types.size(); i++) {
				E.value->argument_types.write[i].script_class_ref = Ref<Script>();
			}
			E.value->return_type.script_class_ref = Ref<Script>();
		}
		for (KeyValue<StringName, ZMScript::MemberInfo> &E : script->member_indices) {
			E.value.data_type.script_class_ref = Ref<Script>();
		}
		script->clear();
		element = element->next();
		script = Ref<ZMScript>();
	}
	while (SelfList<ZMScript> *left = script_list.first()) {
		script_list.remove(left);
	}
	while (SelfList<ZMScriptFunction> *left = function_list.first()) {
		function_list.remove(left);
	}
	finishing = false;
}

void ZMScriptLanguage::add_named_global_constant(const StringName &p_name, const Variant &p_value) {
	named_globals[p_name] = p_value;
}

void ZMScriptLanguage::remove_named_global_constant(const StringName &p_name) {
	ERR_FAIL_COND(!named_globals.has(p_name));
	named_globals.erase(p_name);
}

bool ZMScriptLanguage::has_any_global_constant(const StringName &p_name) const {
	return named_globals.has(p_name) || global_map.has(p_name);
}

Variant ZMScriptLanguage::get_any_global_constant(const StringName &p_name) {
	if (const Variant *named = named_globals.getptr(p_name)) {
		return *named;
	}
	if (const int *index = global_map.getptr(p_name)) {
		return global_array_data[*index];
	}
	ERR_FAIL_V_MSG(Variant(), vformat("Could not find any global constant with name: %s.", p_name));
}

void ZMScriptLanguage::add_orphan_subclass(const String &p_qualified_name, const ObjectID &p_id) {
	orphan_subclasses[p_qualified_name] = p_id;
}

Ref<ZMScript> ZMScriptLanguage::get_orphan_subclass(const String &p_qualified_name) {
	const ObjectID *id = orphan_subclasses.getptr(p_qualified_name);
	if (id == nullptr) {
		return Ref<ZMScript>();
	}
	const ObjectID id_copy = *id;
	orphan_subclasses.erase(p_qualified_name);
	return Ref<ZMScript>(Object::cast_to<ZMScript>(ObjectDB::get_instance(id_copy)));
}
