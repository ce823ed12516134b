// Compiles calls: constructions of built-in types, utility functions, own methods, `super` calls,
// and methods of values, engine objects and classes.
#include "modules/zmscript/zmscript_compiler.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_utility_functions.h"

// Whether the engine method can be called through its validated entry: the argument types equal
// the declared parameter types exactly.
static bool zmscript_compiler_method_bind_validated(MethodBind *p_method, const Vector<ZMScriptCodeGenerator::Address> &p_arguments) {
	if (p_method->is_vararg() || p_arguments.size() != p_method->get_argument_count()) {
		return false;
	}
	for (int i = 0; i < p_arguments.size(); i++) {
		const ZMScriptDataType &type = p_arguments[i].type;
		const Variant::Type expected = p_method->get_argument_type(i);
		if (expected == Variant::NIL) {
			continue;
		}
		if (type.kind != ZMScriptDataType::KIND_BUILTIN || type.builtin_type != expected) {
			return false;
		}
	}
	return true;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_attribute_call(CodeContext &p_context, Error &r_error,
		const ZMScriptParser::CallNode *p_call, const Address &p_target, const Vector<Address> &p_arguments) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptParser::SubscriptNode *subscript = static_cast<const ZMScriptParser::SubscriptNode *>(p_call->callee);
	const ZMScriptParser::DataType base_type = subscript->base->get_datatype();
	const StringName &name = p_call->function_name;

	if (base_type.is_hard_type() && base_type.is_meta_type && base_type.kind == ZMScriptParser::DataType::BUILTIN) {
		gen->write_call_builtin_type_static(p_target, base_type.builtin_type, name, p_arguments);
		return p_target;
	}
	if (base_type.is_hard_type() && base_type.is_meta_type && base_type.kind == ZMScriptParser::DataType::NATIVE &&
			name != StringName("new")) {
		MethodBind *method = ClassDB::get_method(base_type.native_type, name);
		if (method && method->is_static()) {
			if (zmscript_compiler_method_bind_validated(method, p_arguments)) {
				gen->write_call_native_static_validated(p_target, method, p_arguments);
			} else {
				gen->write_call_native_static(p_target, base_type.native_type, name, p_arguments);
			}
			return p_target;
		}
	}

	const Address base = _parse_expression(p_context, r_error, subscript->base);
	if (r_error != OK) {
		return Address();
	}
	const bool is_awaited = awaited_expression == p_call;
	if (base_type.is_hard_type() && !base_type.is_meta_type && base_type.kind == ZMScriptParser::DataType::BUILTIN &&
			base_type.builtin_type != Variant::NIL && base_type.builtin_type != Variant::OBJECT) {
		gen->write_call_builtin_type(p_target, base, base_type.builtin_type, name, p_arguments);
	} else if (base_type.is_hard_type() && !base_type.is_meta_type && base_type.kind == ZMScriptParser::DataType::NATIVE &&
			!is_awaited) {
		MethodBind *method = ClassDB::get_method(base_type.native_type, name);
		if (method && !method->is_static() && zmscript_compiler_method_bind_validated(method, p_arguments)) {
			gen->write_call_method_bind_validated(p_target, base, method, p_arguments);
		} else if (method && !method->is_static()) {
			gen->write_call_method_bind(p_target, base, method, p_arguments);
		} else {
			gen->write_call(p_target, base, name, p_arguments);
		}
	} else if (is_awaited) {
		gen->write_call_async(p_target, base, name, p_arguments);
	} else {
		gen->write_call(p_target, base, name, p_arguments);
	}
	p_context.pop_if_temporary(base);
	return p_target;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_call(CodeContext &p_context, Error &r_error,
		const ZMScriptParser::CallNode *p_call, bool p_root) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptDataType type = _runtime_type_from_datatype(p_call->get_datatype(), p_context.script);
	// A call used as a statement keeps no result.
	Address target;
	if (!p_root) {
		target = Address(Address::TEMPORARY, gen->add_temporary(type), type);
	}
	Vector<Address> arguments;
	if (!_parse_arguments(p_context, r_error, p_call->arguments, arguments)) {
		if (!p_root) {
			gen->pop_temporary();
		}
		return Address();
	}
	const StringName &name = p_call->function_name;
	const Variant::Type builtin = ZMScriptParser::get_builtin_type(name);
	const bool plain_name = p_call->callee == nullptr || p_call->callee->type == ParserNode::IDENTIFIER;
	const bool is_awaited = awaited_expression == p_call;

	if (p_call->is_super) {
		gen->write_super_call(target, name, arguments);
	} else if (plain_name && builtin != Variant::VARIANT_MAX && builtin != Variant::NIL) {
		const ZMScriptParser::DataType result_type = p_call->get_datatype();
		if (builtin == Variant::ARRAY && result_type.has_container_element_type(0)) {
			gen->write_construct_typed_array(target, type.get_element_type(0), arguments);
		} else {
			gen->write_construct(target, builtin, arguments);
		}
	} else if (plain_name && Variant::has_utility_function(name)) {
		gen->write_call_utility(target, name, arguments);
	} else if (plain_name && ZMScriptUtilityFunctions::function_exists(name)) {
		gen->write_call_script_utility(target, name, arguments);
	} else if (plain_name) {
		const ZMScriptParser::IdentifierNode *callee = static_cast<const ZMScriptParser::IdentifierNode *>(p_call->callee);
		const Address *local = callee ? p_context.locals.getptr(callee->name) : nullptr;
		if (!local && callee) {
			local = p_context.parameters.getptr(callee->name);
		}
		if (local) {
			// A callable held in a variable is called through its `call` method.
			gen->write_call(target, *local, StringName("call"), arguments);
		} else if (p_context.is_static || p_call->is_static) {
			gen->write_call(target, Address(Address::CLASS), name, arguments);
		} else if (is_awaited) {
			gen->write_call_self_async(target, name, arguments);
		} else {
			gen->write_call_self(target, name, arguments);
		}
	} else if (p_call->callee->type == ParserNode::SUBSCRIPT &&
			static_cast<const ZMScriptParser::SubscriptNode *>(p_call->callee)->is_attribute) {
		_parse_attribute_call(p_context, r_error, p_call, target, arguments);
	} else {
		_record_error("Cannot call something that isn't a function.", p_call->callee);
		r_error = ERR_COMPILATION_FAILED;
	}
	_pop_arguments(p_context, arguments);
	if (r_error != OK) {
		if (!p_root) {
			gen->pop_temporary();
		}
		return Address();
	}
	return target;
}
