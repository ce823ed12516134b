// Pairs the lambdas of a script's old code with those of its new code, so that callables made
// before a reload run the new code or are cleared.
#include "modules/zmscript/zmscript_compiler.h"

#include "modules/zmscript/zmscript.h"

ZMScriptCompiler::LambdaReplacementInfo ZMScriptCompiler::_get_function_replacement_info(ZMScriptFunction *p_function) {
	LambdaReplacementInfo info;
	info.function = p_function;
	info.script = p_function->script;
	info.argument_count = p_function->argument_count;
	info.default_argument_count = p_function->method_info.default_arguments.size();
	info.inner_lambdas = _get_lambda_replacement_infos(p_function);
	ERR_FAIL_NULL_V(info.script, info);
	if (const ZMScript::LambdaInfo *captures = info.script->lambda_captures.getptr(p_function)) {
		info.capture_count = captures->capture_count;
		info.uses_self = captures->uses_self;
	}
	return info;
}

Vector<ZMScriptCompiler::LambdaReplacementInfo> ZMScriptCompiler::_get_lambda_replacement_infos(
		ZMScriptFunction *p_function) {
	Vector<LambdaReplacementInfo> infos;
	if (!p_function) {
		return infos;
	}
	for (ZMScriptFunction *lambda : p_function->lambdas) {
		infos.push_back(_get_function_replacement_info(lambda));
	}
	return infos;
}

ZMScriptCompiler::ScriptReplacementInfo ZMScriptCompiler::_get_script_replacement_info(ZMScript *p_script) {
	ScriptReplacementInfo info;
	info.implicit_initializer_lambdas = _get_lambda_replacement_infos(p_script->implicit_initializer);
	info.implicit_ready_lambdas = _get_lambda_replacement_infos(p_script->implicit_ready_function);
	info.static_initializer_lambdas = _get_lambda_replacement_infos(p_script->static_initializer_function);
	for (const KeyValue<StringName, ZMScriptFunction *> &E : p_script->methods) {
		info.member_function_lambdas[E.key] = _get_lambda_replacement_infos(E.value);
	}
	for (const KeyValue<StringName, Ref<ZMScript>> &E : p_script->inner_classes) {
		if (E.value.is_valid()) {
			info.inner_class_infos[E.key] = _get_script_replacement_info(E.value.ptr());
		}
	}
	return info;
}

void ZMScriptCompiler::_get_function_ptr_replacements(FunctionReplacements &r_replacements,
		const LambdaReplacementInfo &p_old_info, const LambdaReplacementInfo *p_new_info) {
	ERR_FAIL_COND(r_replacements.has(p_old_info.function));
	if (p_new_info) {
		// Every call valid for the old lambda must stay valid for the new one.
		const int old_required = p_old_info.argument_count - p_old_info.default_argument_count;
		const int new_required = p_new_info->argument_count - p_new_info->default_argument_count;
		const bool fits = p_new_info->capture_count == p_old_info.capture_count &&
				p_new_info->uses_self == p_old_info.uses_self && new_required <= old_required &&
				p_new_info->argument_count >= old_required;
		if (!fits) {
			p_new_info = nullptr;
		}
	}
	r_replacements[p_old_info.function] = p_new_info ? p_new_info->function : nullptr;
	_get_list_ptr_replacements(r_replacements, p_old_info.inner_lambdas, p_new_info ? &p_new_info->inner_lambdas : nullptr);
}

void ZMScriptCompiler::_get_list_ptr_replacements(FunctionReplacements &r_replacements,
		const Vector<LambdaReplacementInfo> &p_old_infos, const Vector<LambdaReplacementInfo> *p_new_infos) {
	const bool paired = p_new_infos && p_new_infos->size() == p_old_infos.size();
	for (int i = 0; i < p_old_infos.size(); i++) {
		_get_function_ptr_replacements(r_replacements, p_old_infos[i], paired ? &(*p_new_infos)[i] : nullptr);
	}
}

void ZMScriptCompiler::_get_script_ptr_replacements(FunctionReplacements &r_replacements,
		const ScriptReplacementInfo &p_old_info, const ScriptReplacementInfo *p_new_info) {
	_get_list_ptr_replacements(r_replacements, p_old_info.implicit_initializer_lambdas,
			p_new_info ? &p_new_info->implicit_initializer_lambdas : nullptr);
	_get_list_ptr_replacements(r_replacements, p_old_info.implicit_ready_lambdas,
			p_new_info ? &p_new_info->implicit_ready_lambdas : nullptr);
	_get_list_ptr_replacements(r_replacements, p_old_info.static_initializer_lambdas,
			p_new_info ? &p_new_info->static_initializer_lambdas : nullptr);
	for (const KeyValue<StringName, Vector<LambdaReplacementInfo>> &E : p_old_info.member_function_lambdas) {
		const Vector<LambdaReplacementInfo> *new_list =
				p_new_info ? p_new_info->member_function_lambdas.getptr(E.key) : nullptr;
		_get_list_ptr_replacements(r_replacements, E.value, new_list);
	}
	for (const KeyValue<StringName, ScriptReplacementInfo> &E : p_old_info.inner_class_infos) {
		const ScriptReplacementInfo *new_inner = p_new_info ? p_new_info->inner_class_infos.getptr(E.key) : nullptr;
		_get_script_ptr_replacements(r_replacements, E.value, new_inner);
	}
}
