// Compiles assignments: locals, members through their setters, static variables, engine
// properties, and subscripts with the value written back through every level.
#include "modules/zmscript/zmscript_compiler.h"

#include "modules/zmscript/zmscript.h"

static void zmscript_compiler_write_store(ZMScriptCodeGenerator *p_generator, const ZMScriptCodeGenerator::Address &p_target,
		const ZMScriptCodeGenerator::Address &p_value, bool p_use_conversion) {
	if (p_use_conversion) {
		p_generator->write_assign_with_conversion(p_target, p_value);
	} else {
		p_generator->write_assign(p_target, p_value);
	}
}

// Stores `p_value` into what `p_assignee` names. A subscript reads its base into a temporary,
// changes it and stores the base back, so values held by value are updated at every level.
Error ZMScriptCompiler::_store_into(CodeContext &p_context, const ExpressionNode *p_assignee, const Address &p_value,
		bool p_use_conversion) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	if (p_assignee->type == ParserNode::IDENTIFIER) {
		const ZMScriptParser::IdentifierNode *identifier = static_cast<const ZMScriptParser::IdentifierNode *>(p_assignee);
		const StringName &name = identifier->name;
		if (const Address *local = p_context.locals.getptr(name)) {
			zmscript_compiler_write_store(gen, *local, p_value, p_use_conversion);
			return OK;
		}
		if (const Address *parameter = p_context.parameters.getptr(name)) {
			zmscript_compiler_write_store(gen, *parameter, p_value, p_use_conversion);
			return OK;
		}
		if (identifier->source == ZMScriptParser::IdentifierNode::STATIC_VARIABLE) {
			int index = -1;
			const Address class_address = _static_variable_class(p_context, name, index);
			if (index >= 0) {
				gen->write_set_static_variable(p_value, class_address, index);
				return OK;
			}
		}
		const ZMScript::MemberInfo *info = p_context.script->member_indices.getptr(name);
		if (info && !p_context.is_static) {
			if (info->setter != StringName() && info->setter != p_context.function_name &&
					info->getter != p_context.function_name) {
				Vector<Address> arguments;
				arguments.push_back(p_value);
				gen->write_call_self(Address(), info->setter, arguments);
				return OK;
			}
			zmscript_compiler_write_store(gen, Address(Address::MEMBER, info->index, info->data_type), p_value,
					p_use_conversion);
			return OK;
		}
		// An engine property of the owner.
		gen->write_set_member(p_value, name);
		return OK;
	}
	if (p_assignee->type != ParserNode::SUBSCRIPT) {
		_record_error("Compiler bug (please report): Expected the assignee to be an identifier here.",
				p_assignee);
		return ERR_COMPILATION_FAILED;
	}
	const ZMScriptParser::SubscriptNode *subscript = static_cast<const ZMScriptParser::SubscriptNode *>(p_assignee);
	if (subscript->is_attribute && subscript->base->type == ParserNode::SELF && !p_context.is_static) {
		const ZMScript::MemberInfo *info = p_context.script->member_indices.getptr(subscript->attribute->name);
		if (info && ((info->setter == StringName()) || info->setter == p_context.function_name)) {
			zmscript_compiler_write_store(gen, Address(Address::MEMBER, info->index, info->data_type), p_value,
					p_use_conversion);
		} else {
			// Goes through the instance: a setter runs, an engine property is set.
			gen->write_set_named(Address(Address::SELF), subscript->attribute->name, p_value);
		}
		return OK;
	}

	Error error = OK;
	const Address base = _parse_expression(p_context, error, subscript->base);
	if (error != OK) {
		return error;
	}
	if (subscript->is_attribute) {
		gen->write_set_named(base, subscript->attribute->name, p_value);
	} else if (subscript->index->reduced && subscript->index->reduced_value.get_type() == Variant::STRING_NAME) {
		gen->write_set_named(base, subscript->index->reduced_value, p_value);
	} else {
		const Address index = _parse_expression(p_context, error, subscript->index);
		if (error != OK) {
			p_context.pop_if_temporary(base);
			return error;
		}
		gen->write_set(base, index, p_value);
		p_context.pop_if_temporary(index);
	}
	if (base.mode == Address::TEMPORARY) {
		// The base was a copy: store it back where it came from, unless it holds a shared value.
		const bool writes_back = subscript->base->type == ParserNode::SUBSCRIPT ||
				(subscript->base->type == ParserNode::IDENTIFIER && !subscript->base->is_constant);
		if (writes_back) {
			gen->write_jump_if_shared(base);
			error = _store_into(p_context, subscript->base, base, false);
			gen->write_end_jump_if_shared();
		}
		p_context.pop_if_temporary(base);
	}
	return error;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_assignment(CodeContext &p_context, Error &r_error,
		const ZMScriptParser::AssignmentNode *p_assignment, bool p_root) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	(void)p_root;
	const Address value = _parse_expression(p_context, r_error, p_assignment->assigned_value);
	if (r_error != OK) {
		return Address();
	}
	Address stored = value;
	const bool compound = p_assignment->operation != ZMScriptParser::AssignmentNode::ASSIGN_NONE;
	if (compound) {
		const Address current = _parse_expression(p_context, r_error, p_assignment->assignee);
		if (r_error != OK) {
			p_context.pop_if_temporary(value);
			return Address();
		}
		const ZMScriptDataType type = _runtime_type_from_datatype(p_assignment->get_datatype(), p_context.script);
		stored = Address(Address::TEMPORARY, gen->add_temporary(type), type);
		gen->write_binary_operator(stored, p_assignment->variant_op, current, value);
		r_error = _store_into(p_context, p_assignment->assignee, stored, p_assignment->use_conversion_assign);
		gen->pop_temporary();
		p_context.pop_if_temporary(current);
	} else {
		r_error = _store_into(p_context, p_assignment->assignee, value, p_assignment->use_conversion_assign);
	}
	p_context.pop_if_temporary(value);
	return Address();
}
