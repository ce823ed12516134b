// Class-level access to a script (constants, static variables, static functions, inner classes),
// the script queries of the engine, and engine classes as script values.
#include "modules/zmscript/zmscript.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/string/print_string.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_rpc_callable.h"

#include <algorithm>

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "modules/zmscript/zmscript"

namespace {

// The static variables of one class by slot, or its own members by slot.
void zmscript_members_by_index(const HashMap<StringName, ZMScript::MemberInfo> &p_members,
		const HashMap<StringName, bool> *p_only, List<PropertyInfo> *r_list) {
	struct MemberSortEntry {
		int index = 0;
		const PropertyInfo *info = nullptr;
	};
	Vector<MemberSortEntry> entries;
	for (const KeyValue<StringName, ZMScript::MemberInfo> &E : p_members) {
		if (!p_only || p_only->has(E.key)) {
			entries.push_back({ E.value.index, &E.value.property_info });
		}
	}
	std::sort(entries.ptrw(), entries.ptrw() + entries.size(),
			[](const MemberSortEntry &a, const MemberSortEntry &b) { return a.index < b.index; });
	for (const MemberSortEntry &entry : entries) {
		r_list->push_back(*entry.info);
	}
}

} // namespace

void ZMScript::_bind_methods() {
	ClassDB::bind_vararg_method("new", &ZMScript::_new, MethodInfo("new"));
}

bool ZMScript::_get(const StringName &p_name, Variant &r_value) const {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language && p_name == language->strings._script_source) {
		r_value = source;
		return true;
	}
	for (const ZMScript *level = this; level; level = level->base.ptr()) {
		if (const Variant *constant = level->constants.getptr(p_name)) {
			r_value = *constant;
			return true;
		}
		if (const MemberInfo *member = level->static_member_indices.getptr(p_name)) {
			if (level->valid && member->getter != StringName()) {
				CallableCallError error;
				const Variant result = const_cast<ZMScript *>(this)->callp(member->getter, nullptr, 0, error);
				r_value = error.error == CallableCallError::CALL_OK ? result : Variant();
				return true;
			}
			ERR_FAIL_INDEX_V(member->index, level->static_values.size(), false);
			r_value = level->static_values[member->index];
			return true;
		}
		if (level->valid) {
			ZMScriptFunction *const *function = level->methods.getptr(p_name);
			if (function && (*function)->is_static) {
				if (level->rpc_config.has(p_name)) {
					r_value = Callable(memnew<ZMScriptRPCCallable>(const_cast<ZMScript *>(this), p_name));
				} else {
					r_value = Callable(this, p_name);
				}
				return true;
			}
		}
		if (const Ref<ZMScript> *inner = level->inner_classes.getptr(p_name)) {
			r_value = Variant(inner->ptr());
			return true;
		}
	}
	return false;
}

bool ZMScript::_set(const StringName &p_name, const Variant &p_value) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language && p_name == language->strings._script_source) {
		set_source_code(p_value);
		reload(true);
		return true;
	}
	for (ZMScript *level = this; level; level = level->base.ptr()) {
		const MemberInfo *member = level->static_member_indices.getptr(p_name);
		if (!member) {
			continue;
		}
		return zmscript_write_member(this, *member, level->valid, p_value, level->static_values);
	}
	return false;
}

void ZMScript::_get_property_list(List<PropertyInfo> *p_list) const {
	p_list->push_back(PropertyInfo(Variant::STRING, "script/source", PROPERTY_HINT_NONE, "",
			PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL));
	Vector<const ZMScript *> chain;
	for (const ZMScript *level = this; level; level = level->base.ptr()) {
		chain.push_back(level);
	}
	for (int i = chain.size() - 1; i >= 0; i--) {
		zmscript_members_by_index(chain[i]->static_member_indices, nullptr, p_list);
	}
}

Variant ZMScript::callp(const StringName &p_method, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	for (ZMScript *level = this; level; level = level->base.ptr()) {
		if (!level->valid) {
			continue;
		}
		ZMScriptFunction *const *E = level->methods.getptr(p_method);
		if (!E) {
			continue;
		}
		if (!(*E)->is_static) {
			ERR_REPORT("Condition \"!E->value->is_static()\" is true. Returning: Variant()",
					"Can't call non-static function '" + String(p_method) + "' in script.");
			return Variant();
		}
		return (*E)->call(nullptr, p_args, p_argcount, r_error);
	}
	Variant result = Script::callp(p_method, p_args, p_argcount, r_error);
	if (r_error.error != CallableCallError::CALL_METHOD_NOT_FOUND) {
		return result;
	}
	if (native.is_valid()) {
		return native->callp(p_method, p_args, p_argcount, r_error);
	}
	return Variant();
}

bool ZMScript::has_static_method(const StringName &p_method) const {
	ZMScriptFunction *const *function = methods.getptr(p_method);
	return function && (*function)->is_static;
}

int32_t ZMScript::get_script_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	ZMScriptFunction *const *function = methods.getptr(p_method);
	if (r_is_valid) {
		*r_is_valid = function != nullptr;
	}
	return function ? (*function)->argument_count : 0;
}

MethodInfo ZMScript::get_method_info(const StringName &p_method) const {
	ZMScriptFunction *const *function = methods.getptr(p_method);
	return function ? (*function)->method_info : MethodInfo();
}

ScriptLanguage *ZMScript::get_language() const {
	return ZMScriptLanguage::get_singleton();
}

bool ZMScript::has_script_signal(const StringName &p_signal) const {
	if (signals.has(p_signal)) {
		return true;
	}
	return base.is_valid() && base->has_script_signal(p_signal);
}

void ZMScript::get_script_signal_list(List<MethodInfo> *r_signals) const {
	for (const KeyValue<StringName, MethodInfo> &E : signals) {
		r_signals->push_back(E.value);
	}
	if (base.is_valid()) {
		base->get_script_signal_list(r_signals);
	}
}

void ZMScript::get_script_method_list(List<MethodInfo> *r_methods) const {
	for (const ZMScript *level = this; level; level = level->base.ptr()) {
		for (const KeyValue<StringName, ZMScriptFunction *> &E : level->methods) {
			r_methods->push_back(E.value->method_info);
		}
	}
}

void ZMScript::get_script_property_list(List<PropertyInfo> *r_properties) const {
	for (const ZMScript *level = this; level; level = level->base.ptr()) {
		zmscript_members_by_index(level->member_indices, &level->own_members, r_properties);
	}
}

void ZMScript::get_constants(HashMap<StringName, Variant> *r_constants) {
	if (!r_constants) {
		return;
	}
	for (const KeyValue<StringName, Variant> &E : constants) {
		(*r_constants)[E.key] = E.value;
	}
}

void ZMScript::get_members(HashMap<StringName, bool> *r_members) {
	if (!r_members) {
		return;
	}
	for (const KeyValue<StringName, bool> &E : own_members) {
		(*r_members)[E.key] = true;
	}
}

const ZMScriptDataType &ZMScript::get_member_type(const StringName &p_member) const {
	CRASH_COND(!member_indices.has(p_member));
	return member_indices[p_member].data_type;
}

ZMScript *ZMScript::find_inner_class(const String &p_qualified) {
	const int separator = p_qualified.find("::");
	const String first = separator < 0 ? p_qualified : p_qualified.substr(0, separator);
	ZMScript *root = this;
	while (root->outer) {
		root = root->outer;
	}
	Vector<String> names;
	ZMScript *current = nullptr;
	if (first.is_empty() || first == String(global_name)) {
		names = p_qualified.split("::");
		current = this;
	} else if (p_qualified.begins_with(root->path)) {
		names = p_qualified.substr(root->path.length()).split("::");
		current = root;
	} else if (Ref<ZMScript> *inner = inner_classes.getptr(first)) {
		names = p_qualified.split("::");
		current = inner->ptr();
	} else if (outer) {
		return outer->find_inner_class(p_qualified);
	} else {
		return nullptr;
	}
	for (int i = 1; i < names.size() && current; i++) {
		Ref<ZMScript> *inner = current->inner_classes.getptr(names[i]);
		current = inner ? inner->ptr() : nullptr;
	}
	return current;
}

// ---- ZMScriptNativeClass ----

void ZMScriptNativeClass::_bind_methods() {
	ClassDB::bind_method(D_METHOD("new"), &ZMScriptNativeClass::_new);
}

bool ZMScriptNativeClass::_get(const StringName &p_name, Variant &r_value) const {
	bool found = false;
	const int64_t constant = ClassDB::get_integer_constant(name, p_name, &found);
	if (found) {
		r_value = constant;
		return true;
	}
	MethodBind *method = ClassDB::get_method(name, p_name);
	if (method && method->is_static()) {
		r_value = Callable(this, p_name);
		return true;
	}
	return false;
}

Variant ZMScriptNativeClass::callp(const StringName &p_method, const Variant **p_args, int p_argcount,
		CallableCallError &r_error) {
	static const StringName new_name("new");
	if (p_method == new_name) {
		return Object::callp(p_method, p_args, p_argcount, r_error);
	}
	MethodBind *method = ClassDB::get_method(name, p_method);
	if (method && method->is_static()) {
		return method->call(nullptr, p_args, p_argcount, r_error);
	}
	r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
	return Variant();
}

Variant ZMScriptNativeClass::_new() {
	Object *o = ClassDB::instantiate(name);
	ERR_FAIL_NULL_V_MSG(o, Variant(), "Class type: '" + String(name) + "' is not instantiable.");
	RefCounted *counted = Object::cast_to<RefCounted>(o);
	if (!counted) {
		return Variant(o);
	}
	Ref<RefCounted> first(counted);
	if (first.is_null()) {
		return Variant(static_cast<Object *>(nullptr));
	}
	return Variant(o);
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
