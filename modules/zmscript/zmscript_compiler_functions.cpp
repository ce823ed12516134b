// Compiles one function of a class: declared functions, accessors, lambdas, the implicit
// initialisers and the static initialiser.
#include "modules/zmscript/zmscript_compiler.h"

#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_byte_codegen.h"

#include <memory>

// Writes the empty value of a typed destination; false (nothing written) for untyped and object types.
bool ZMScriptCompiler::_write_typed_default(CodeContext &p_context, const Address &p_target) {
	const ZMScriptDataType &type = p_target.type;
	if (type.kind != ZMScriptDataType::KIND_BUILTIN) {
		return false;
	}
	if (type.builtin_type == Variant::DICTIONARY && type.has_element_types()) {
		p_context.generator->write_construct_typed_dictionary(p_target, type.get_element_type(0),
				type.get_element_type(1), Vector<Address>());
	} else if (type.builtin_type == Variant::ARRAY && type.has_element_types()) {
		p_context.generator->write_construct_typed_array(p_target, type.element_types[0], Vector<Address>());
	} else {
		p_context.generator->write_construct(p_target, type.builtin_type, Vector<Address>());
	}
	return true;
}

// A function that failed never owned its lambdas.
void ZMScriptCompiler::_discard_lambdas(CodeContext &p_context) {
	for (ZMScriptFunction *lambda : p_context.lambdas) {
		p_context.script->lambda_captures.erase(lambda);
		lambda->script = nullptr;
		memdelete(lambda);
	}
	p_context.lambdas.clear();
}

Error ZMScriptCompiler::_write_member_initializers(CodeContext &p_context, bool p_for_ready) {
	for (const ClassNode::Member &member : p_context.class_node->members) {
		if (member.type != ClassNode::Member::VARIABLE || member.variable->is_static) {
			continue;
		}
		const ZMScriptParser::VariableNode *variable = member.variable;
		const ZMScript::MemberInfo *info = p_context.script->member_indices.getptr(variable->identifier->name);
		ERR_CONTINUE(!info);
		const Address destination(Address::MEMBER, info->index, info->data_type);
		if (!p_for_ready) {
			// Every instance variable starts as its type's empty value, ready-time ones included.
			p_context.generator->write_newline(variable->start_line);
			_write_typed_default(p_context, destination);
		}
		if (variable->onready != p_for_ready || !variable->initializer) {
			continue;
		}
		p_context.generator->write_newline(variable->initializer->start_line);
		Error error = OK;
		const Address value = _parse_expression(p_context, error, variable->initializer, false, true);
		if (error != OK) {
			return error;
		}
		if (variable->use_conversion_assign) {
			p_context.generator->write_assign_with_conversion(destination, value);
		} else {
			p_context.generator->write_assign(destination, value);
		}
		p_context.pop_if_temporary(value);
	}
	return OK;
}

ZMScriptFunction *ZMScriptCompiler::_parse_function(Error &r_error, ZMScript *p_script, const ClassNode *p_class,
		const FunctionNode *p_function, bool p_for_ready, bool p_for_lambda) {
	r_error = OK;
	std::unique_ptr<ZMScriptByteCodeGenerator> generator = std::make_unique<ZMScriptByteCodeGenerator>();
	CodeContext context;
	context.script = p_script;
	context.class_node = p_class;
	context.function_node = p_function;
	context.generator = generator.get();

	StringName name = p_for_ready ? StringName("@implicit_ready") : StringName("@implicit_new");
	Variant rpc_config;
	ZMScriptDataType return_type = ZMScriptDataType::make_builtin(Variant::NIL);
	MethodInfo method_info;
	method_info.flags = METHOD_FLAG_NORMAL;
	if (p_function) {
		name = p_function->identifier ? p_function->identifier->name : StringName("<anonymous lambda>");
		context.is_static = p_function->is_static;
		rpc_config = p_function->rpc_config;
		return_type = _runtime_type_from_datatype(p_function->get_datatype(), p_script);
		if (p_function->is_abstract) {
			method_info.flags |= METHOD_FLAG_VIRTUAL_REQUIRED;
		}
		if (p_function->is_static) {
			method_info.flags |= METHOD_FLAG_STATIC;
		}
	}
	method_info.name = name;
	context.function_name = name;
	generator->write_start(p_script, name, context.is_static, rpc_config, return_type);

	int optional_parameters = 0;
	int rest_slot = -1;
	if (p_function) {
		for (const ZMScriptParser::ParameterNode *parameter : p_function->parameters) {
			const ZMScriptDataType type = _runtime_type_from_datatype(parameter->get_datatype(), p_script);
			const bool optional = parameter->initializer != nullptr;
			const uint32_t slot = generator->add_parameter(parameter->identifier->name, optional, type);
			context.parameters[parameter->identifier->name] = Address(Address::FUNCTION_PARAMETER, slot, type);
			method_info.arguments.push_back(parameter->get_datatype().to_property_info(parameter->identifier->name));
			optional_parameters += optional ? 1 : 0;
		}
		if (const ZMScriptParser::ParameterNode *rest = p_function->rest_parameter) {
			const ZMScriptDataType type = _runtime_type_from_datatype(rest->get_datatype(), p_script);
			rest_slot = generator->add_local(rest->identifier->name, type);
			context.locals[rest->identifier->name] = Address(Address::LOCAL_VARIABLE, rest_slot, type);
			method_info.flags |= METHOD_FLAG_VARARG;
		}
		for (const Variant &value : p_function->default_arg_values) {
			method_info.default_arguments.push_back(value);
		}
	}

	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	const bool is_constructor = p_function && !p_for_lambda && language && name == language->strings._init;
	const bool is_implicit = !p_function;

	Error error = OK;
	if (is_implicit) {
		error = _write_member_initializers(context, p_for_ready);
	}
	if (error == OK && optional_parameters > 0) {
		generator->start_parameters();
		const int first = p_function->parameters.size() - optional_parameters;
		for (int i = first; i < p_function->parameters.size() && error == OK; i++) {
			const ZMScriptParser::ParameterNode *parameter = p_function->parameters[i];
			const Address value = _parse_expression(context, error, parameter->initializer);
			if (error != OK) {
				break;
			}
			generator->write_assign_default_parameter(context.parameters[parameter->identifier->name], value,
					parameter->use_conversion_assign);
			context.pop_if_temporary(value);
		}
		generator->end_parameters();
	}
	if (error == OK && p_function && p_function->body) {
		error = _parse_block(context, p_function->body, true, false);
	}
	if (error == OK) {
		// A fault of the generator (an index past the operand range) ends the compile like any other.
		if (!generator->get_error().is_empty()) {
			_record_error(generator->get_error(), p_function);
			error = ERR_OUT_OF_MEMORY;
		}
	}
	if (error != OK) {
		r_error = error;
		_discard_lambdas(context);
		return nullptr;
	}

	generator->set_initial_line(p_function ? p_function->start_line : 0);
	ZMScriptFunction *function = generator->write_end();
	if (!generator->get_error().is_empty()) {
		_record_error(generator->get_error(), p_function);
		r_error = ERR_OUT_OF_MEMORY;
		function->script = nullptr;
		for (ZMScriptFunction *lambda : context.lambdas) {
			p_script->lambda_captures.erase(lambda);
		}
		memdelete(function); // Its lambdas go with it.
		return nullptr;
	}
	if (p_function) {
		method_info.return_val = p_function->get_datatype().to_property_info(String());
		function->rest_argument_slot = rest_slot;
	}
	function->method_info = method_info;
	if (is_implicit) {
		if (p_for_ready) {
			p_script->implicit_ready_function = function;
		} else {
			p_script->implicit_initializer = function;
		}
		return function;
	}
	if (p_for_lambda) {
		return function;
	}
	if (is_constructor) {
		p_script->init_function = function;
	}
	p_script->methods[name] = function;
	return function;
}

ZMScriptFunction *ZMScriptCompiler::_build_static_initializer(Error &r_error, ZMScript *p_script,
		const ClassNode *p_class) {
	r_error = OK;
	std::unique_ptr<ZMScriptByteCodeGenerator> generator = std::make_unique<ZMScriptByteCodeGenerator>();
	CodeContext context;
	context.script = p_script;
	context.class_node = p_class;
	context.function_name = StringName("@static_initializer");
	context.is_static = true;
	context.generator = generator.get();
	generator->write_start(p_script, context.function_name, true, Variant(),
			ZMScriptDataType::make_builtin(Variant::NIL));
	const Address class_address(Address::CLASS);

	for (const ClassNode::Member &member : p_class->members) {
		if (member.type != ClassNode::Member::VARIABLE || !member.variable->is_static) {
			continue;
		}
		const ZMScript::MemberInfo *info = p_script->static_member_indices.getptr(member.variable->identifier->name);
		ERR_CONTINUE(!info);
		generator->write_newline(member.variable->start_line);
		const Address temporary(Address::TEMPORARY, generator->add_temporary(info->data_type), info->data_type);
		if (_write_typed_default(context, temporary)) {
			generator->write_set_static_variable(temporary, class_address, info->index);
		}
		generator->pop_temporary();
	}

	for (const ClassNode::Member &member : p_class->members) {
		if (member.type != ClassNode::Member::VARIABLE || !member.variable->is_static ||
				!member.variable->initializer) {
			continue;
		}
		const ZMScript::MemberInfo *info = p_script->static_member_indices.getptr(member.variable->identifier->name);
		ERR_CONTINUE(!info);
		generator->write_newline(member.variable->initializer->start_line);
		Error error = OK;
		const Address value = _parse_expression(context, error, member.variable->initializer, false, true);
		if (error != OK) {
			r_error = error;
			_discard_lambdas(context);
			return nullptr;
		}
		const Address temporary(Address::TEMPORARY, generator->add_temporary(info->data_type), info->data_type);
		if (member.variable->use_conversion_assign) {
			generator->write_assign_with_conversion(temporary, value);
		} else {
			generator->write_assign(temporary, value);
		}
		generator->write_set_static_variable(temporary, class_address, info->index);
		generator->pop_temporary();
		context.pop_if_temporary(value);
	}

	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language && p_script->methods.has(language->strings._static_init)) {
		generator->write_newline(p_class->start_line);
		generator->write_call(Address(), class_address, language->strings._static_init, Vector<Address>());
	}
	generator->set_initial_line(p_class->start_line);
	ZMScriptFunction *function = generator->write_end();
	if (!generator->get_error().is_empty()) {
		_record_error(generator->get_error(), p_class);
		r_error = ERR_OUT_OF_MEMORY;
		for (ZMScriptFunction *lambda : context.lambdas) {
			p_script->lambda_captures.erase(lambda);
		}
		function->script = nullptr;
		memdelete(function);
		return nullptr;
	}
	return function;
}
