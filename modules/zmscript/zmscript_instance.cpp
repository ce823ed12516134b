// The script instance: member slots, property access through the script chain, calls,
// notifications and destruction.
#include "modules/zmscript/zmscript_instance.h"

#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"

#include <algorithm>
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_rpc_callable.h"
#include "modules/zmscript/zmscript_vm.h"

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "modules/zmscript/zmscript"

namespace {

// Calls a script function of one level on the instance; null when the level cannot run it.
ZMScriptFunction *zmscript_instance_level_function(const ZMScript *p_level, const StringName &p_name) {
	if (!p_level->valid) {
		return nullptr;
	}
	ZMScriptFunction *const *function = p_level->methods.getptr(p_name);
	return function ? *function : nullptr;
}

void zmscript_instance_sorted_own_members(const ZMScript *p_level, List<PropertyInfo> &r_list) {
	struct MemberSortEntry {
		int index = 0;
		const PropertyInfo *info = nullptr;
	};
	Vector<MemberSortEntry> entries;
	for (const KeyValue<StringName, ZMScript::MemberInfo> &E : p_level->member_indices) {
		if (p_level->own_members.has(E.key)) {
			entries.push_back({ E.value.index, &E.value.property_info });
		}
	}
	std::sort(entries.ptrw(), entries.ptrw() + entries.size(),
			[](const MemberSortEntry &a, const MemberSortEntry &b) { return a.index < b.index; });
	for (int i = entries.size() - 1; i >= 0; i--) {
		r_list.push_front(*entries[i].info);
	}
}

// The entries of a "_get_property_list" result; malformed ones are skipped with a report each.
void zmscript_instance_properties_from_entries(const Array &p_entries, List<PropertyInfo> &r_list) {
	for (int i = 0; i < p_entries.size(); i++) {
		const Variant entry = p_entries[i];
		const Dictionary d = entry.get_type() == Variant::DICTIONARY ? Dictionary(entry) : Dictionary();
		ERR_CONTINUE(!d.has("name"));
		ERR_CONTINUE(!d.has("type"));
		PropertyInfo pinfo;
		pinfo.name = String(d["name"]);
		pinfo.type = Variant::Type(int32_t(d["type"]));
		pinfo.hint = d.has("hint") ? PropertyHint(int32_t(d["hint"])) : PROPERTY_HINT_NONE;
		pinfo.hint_string = d.has("hint_string") ? String(d["hint_string"]) : String();
		pinfo.usage = d.has("usage") ? uint32_t(int64_t(d["usage"])) : uint32_t(PROPERTY_USAGE_DEFAULT);
		pinfo.class_name = d.has("class_name") ? StringName(d["class_name"]) : StringName();
		ERR_CONTINUE(pinfo.name.is_empty() && (pinfo.usage & PROPERTY_USAGE_STORAGE));
		ERR_CONTINUE(pinfo.type < 0 || pinfo.type >= Variant::VARIANT_MAX);
		r_list.push_back(pinfo);
	}
}

} // namespace

ZMScriptInstance::ZMScriptInstance() :
		instance_link(this) {}

ZMScriptInstance::~ZMScriptInstance() {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	{
		Mutex fallback;
		MutexLock lock(language ? language->mutex : fallback);
		ZMScriptFunctionState::cancel_all(pending_func_states);
		if (script.is_valid() && instance_link.in_list()) {
			script->live_instances.remove(&instance_link);
		}
	}
	// Freed by its own running code: the running frames still address the members and run the
	// script's functions.
	ZMScriptVM::keep_while_running(members, Variant(script.ptr()));
	members = Vector<Variant>();
	script = Ref<ZMScript>();
}

bool ZMScriptInstance::set(const StringName &p_name, const Variant &p_value) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (const ZMScript::MemberInfo *member = script->member_indices.getptr(p_name)) {
		return zmscript_write_member(this, *member, script->valid, p_value, members);
	}
	for (ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		if (const ZMScript::MemberInfo *member = level->static_member_indices.getptr(p_name)) {
			return zmscript_write_member(this, *member, level->valid, p_value, level->static_values);
		}
		ZMScriptFunction *setter = language ? zmscript_instance_level_function(level, language->strings._set) : nullptr;
		if (setter) {
			const Variant name = p_name;
			const Variant *arguments[2] = { &name, &p_value };
			CallableCallError error;
			const Variant result = setter->call(this, arguments, 2, error);
			if (error.error == CallableCallError::CALL_OK && result.get_type() == Variant::BOOL && bool(result)) {
				return true;
			}
		}
	}
	return false;
}

bool ZMScriptInstance::get(const StringName &p_name, Variant &r_value) const {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	ZMScriptInstance *self = const_cast<ZMScriptInstance *>(this);
	if (const ZMScript::MemberInfo *member = script->member_indices.getptr(p_name)) {
		if (script->valid && member->getter != StringName()) {
			CallableCallError error;
			const Variant result = self->callp(member->getter, nullptr, 0, error);
			r_value = error.error == CallableCallError::CALL_OK ? result : Variant();
			return true;
		}
		ERR_FAIL_INDEX_V(member->index, members.size(), false);
		r_value = members[member->index];
		return true;
	}
	for (ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		if (const Variant *constant = level->constants.getptr(p_name)) {
			r_value = *constant;
			return true;
		}
		if (const ZMScript::MemberInfo *member = level->static_member_indices.getptr(p_name)) {
			if (level->valid && member->getter != StringName()) {
				CallableCallError error;
				const Variant result = level->callp(member->getter, nullptr, 0, error);
				r_value = error.error == CallableCallError::CALL_OK ? result : Variant();
				return true;
			}
			ERR_FAIL_INDEX_V(member->index, level->static_values.size(), false);
			r_value = level->static_values[member->index];
			return true;
		}
		if (level->signals.has(p_name)) {
			r_value = Signal(owner, p_name);
			return true;
		}
		if (level->valid && level->methods.has(p_name)) {
			if (level->rpc_config.has(p_name)) {
				r_value = Callable(memnew<ZMScriptRPCCallable>(owner, p_name));
			} else {
				r_value = Callable(owner, p_name);
			}
			return true;
		}
		if (const Ref<ZMScript> *inner = level->inner_classes.getptr(p_name)) {
			r_value = Variant(inner->ptr());
			return true;
		}
		ZMScriptFunction *getter = language ? zmscript_instance_level_function(level, language->strings._get) : nullptr;
		if (getter) {
			const Variant name = p_name;
			const Variant *argument = &name;
			CallableCallError error;
			const Variant result = getter->call(self, &argument, 1, error);
			if (error.error == CallableCallError::CALL_OK && result.get_type() != Variant::NIL) {
				r_value = result;
				return true;
			}
		}
	}
	return false;
}

Variant::Type ZMScriptInstance::get_property_type(const StringName &p_name, bool *r_is_valid) const {
	const ZMScript::MemberInfo *member = script->member_indices.getptr(p_name);
	if (r_is_valid) {
		*r_is_valid = member != nullptr;
	}
	return member ? member->property_info.type : Variant::NIL;
}

void ZMScriptInstance::get_property_list(List<PropertyInfo> *p_properties) const {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	ZMScriptInstance *self = const_cast<ZMScriptInstance *>(this);
	for (const ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		List<PropertyInfo> level_list;
		ZMScriptFunction *lister =
				language ? zmscript_instance_level_function(level, language->strings._get_property_list) : nullptr;
		if (lister) {
			CallableCallError error;
			const Variant ret = lister->call(self, nullptr, 0, error);
			if (error.error == CallableCallError::CALL_OK) {
				ERR_FAIL_COND_MSG(ret.get_type() != Variant::ARRAY,
						"Wrong type for \"_get_property_list()\", must be an array of dictionaries.");
				zmscript_instance_properties_from_entries(ret, level_list);
			}
		}
		zmscript_instance_sorted_own_members(level, level_list);
		for (PropertyInfo &info : level_list) {
			validate_property(info);
			p_properties->push_back(info);
		}
	}
}

void ZMScriptInstance::validate_property(PropertyInfo &p_property) const {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (!language) {
		return;
	}
	ZMScriptInstance *self = const_cast<ZMScriptInstance *>(this);
	for (const ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		ZMScriptFunction *validator = zmscript_instance_level_function(level, language->strings._validate_property);
		if (!validator) {
			continue;
		}
		const Dictionary description = p_property;
		const Variant argument_value = description;
		const Variant *argument = &argument_value;
		CallableCallError error;
		validator->call(self, &argument, 1, error);
		if (error.error == CallableCallError::CALL_OK) {
			p_property = PropertyInfo::from_dict(description);
			return;
		}
	}
}

namespace {

// Asks each level's revert fallback with the property name; the first accepted result answers.
template <typename Accept>
bool zmscript_instance_ask_revert(const ZMScriptInstance *p_instance, const StringName &p_fallback,
		const StringName &p_name, Accept p_accept) {
	ZMScriptInstance *self = const_cast<ZMScriptInstance *>(p_instance);
	const Variant name = p_name;
	const Variant *argument = &name;
	for (const ZMScript *level = p_instance->script.ptr(); level; level = level->base.ptr()) {
		ZMScriptFunction *query = zmscript_instance_level_function(level, p_fallback);
		if (!query) {
			continue;
		}
		CallableCallError error;
		const Variant result = query->call(self, &argument, 1, error);
		if (error.error == CallableCallError::CALL_OK && p_accept(result)) {
			return true;
		}
	}
	return false;
}

} // namespace

bool ZMScriptInstance::property_can_revert(const StringName &p_name) const {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	return language && zmscript_instance_ask_revert(this, language->strings._property_can_revert, p_name,
							   [](const Variant &p_result) {
								   return p_result.get_type() == Variant::BOOL && bool(p_result);
							   });
}

bool ZMScriptInstance::property_get_revert(const StringName &p_name, Variant &r_value) const {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	return language && zmscript_instance_ask_revert(this, language->strings._property_get_revert, p_name,
							   [&r_value](const Variant &p_result) {
								   if (p_result.get_type() == Variant::NIL) {
									   return false;
								   }
								   r_value = p_result;
								   return true;
							   });
}

void ZMScriptInstance::get_method_list(List<MethodInfo> *p_list) const {
	for (const ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		for (const KeyValue<StringName, ZMScriptFunction *> &E : level->methods) {
			p_list->push_back(E.value->method_info);
		}
	}
}

bool ZMScriptInstance::has_method(const StringName &p_method) const {
	for (const ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		if (level->methods.has(p_method)) {
			return true;
		}
	}
	return false;
}

int32_t ZMScriptInstance::get_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	for (const ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		if (ZMScriptFunction *const *function = level->methods.getptr(p_method)) {
			if (r_is_valid) {
				*r_is_valid = true;
			}
			return (*function)->argument_count;
		}
	}
	if (r_is_valid) {
		*r_is_valid = false;
	}
	return 0;
}

namespace {

void zmscript_instance_run_implicit_ready(ZMScript *p_level, ZMScriptInstance *p_instance) {
	if (p_level->base.is_valid()) {
		zmscript_instance_run_implicit_ready(p_level->base.ptr(), p_instance);
	}
	if (p_level->valid && p_level->implicit_ready_function) {
		CallableCallError error;
		p_level->implicit_ready_function->call(p_instance, nullptr, 0, error);
	}
}

} // namespace

Variant ZMScriptInstance::callp(const StringName &p_method, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	static const StringName ready_name("_ready");
	if (p_method == ready_name) {
		zmscript_instance_run_implicit_ready(script.ptr(), this);
	}
	for (ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		if (ZMScriptFunction *function = zmscript_instance_level_function(level, p_method)) {
			return function->call(this, p_args, p_argcount, r_error);
		}
	}
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
	return Variant();
}

void ZMScriptInstance::notification(int p_notification, bool p_reversed) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (!script->valid || !language) {
		return;
	}
	const Variant what = p_notification;
	const Variant *argument = &what;
	Vector<ZMScript *> levels;
	for (ZMScript *level = script.ptr(); level; level = level->base.ptr()) {
		levels.push_back(level);
	}
	const ObjectID id = owner_id;
	for (int i = 0; i < levels.size(); i++) {
		if (i > 0 && !ZMScriptVM::live_instance(this, id)) {
			// A handler freed the owner, and this instance with it.
			return;
		}
		ZMScript *level = levels[p_reversed ? i : levels.size() - 1 - i];
		if (ZMScriptFunction *handler = zmscript_instance_level_function(level, language->strings._notification)) {
			CallableCallError error;
			handler->call(this, &argument, 1, error);
		}
	}
}

String ZMScriptInstance::to_string(bool *r_valid) {
	if (r_valid) {
		*r_valid = false;
	}
	static const StringName name("_to_string");
	if (!has_method(name)) {
		return String();
	}
	CallableCallError error;
	const Variant result = callp(name, nullptr, 0, error);
	if (error.error != CallableCallError::CALL_OK) {
		return String();
	}
	if (result.get_type() != Variant::STRING) {
		ERR_FAIL_V_MSG(String(), "Wrong type for " + String(name) + ", must be a String.");
	}
	if (r_valid) {
		*r_valid = true;
	}
	return result;
}

Ref<Script> ZMScriptInstance::get_script() const {
	return Ref<Script>(script.ptr());
}

Variant ZMScriptInstance::get_rpc_config() const {
	return script->get_rpc_config();
}

ScriptLanguage *ZMScriptInstance::get_language() {
	return ZMScriptLanguage::get_singleton();
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
