// Compiles blocks and statements: locals, conditionals, loops, returns, asserts and expression
// statements.
#include "modules/zmscript/zmscript_compiler.h"

#include "modules/zmscript/zmscript.h"

Error ZMScriptCompiler::_parse_variable(CodeContext &p_context, const ZMScriptParser::VariableNode *p_variable) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptDataType type = _runtime_type_from_datatype(p_variable->get_datatype(), p_context.script);
	Error error = OK;
	Address value;
	if (p_variable->initializer) {
		// The initializer is read before the name exists, so `var x = x` sees the outer `x`.
		value = _parse_expression(p_context, error, p_variable->initializer);
		if (error != OK) {
			return error;
		}
	}
	const Address local(Address::LOCAL_VARIABLE, gen->add_local(p_variable->identifier->name, type), type);
	p_context.locals[p_variable->identifier->name] = local;
	if (!p_variable->initializer) {
		// A slot reused from an earlier block, or a typed one, starts again from its empty value.
		if (type.kind == ZMScriptDataType::KIND_BUILTIN || gen->is_local_dirty(local)) {
			gen->clear_address(local);
		}
		return OK;
	}
	if (p_variable->use_conversion_assign) {
		gen->write_assign_with_conversion(local, value);
	} else {
		gen->write_assign(local, value);
	}
	p_context.pop_if_temporary(value);
	return OK;
}

Error ZMScriptCompiler::_parse_if(CodeContext &p_context, const ZMScriptParser::IfNode *p_if) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	Error error = OK;
	const Address condition = _parse_expression(p_context, error, p_if->condition);
	if (error != OK) {
		return error;
	}
	gen->write_if(condition);
	p_context.pop_if_temporary(condition);
	error = _parse_block(p_context, p_if->true_block);
	if (error != OK) {
		return error;
	}
	if (p_if->false_block) {
		gen->write_else();
		error = _parse_block(p_context, p_if->false_block);
		if (error != OK) {
			return error;
		}
	}
	gen->write_endif();
	return OK;
}

// A `range()` call of one to three integer arguments loops over numbers without building an array.
static bool zmscript_compiler_is_int_range(const ZMScriptParser::ExpressionNode *p_list) {
	if (p_list->type != ZMScriptParser::Node::CALL) {
		return false;
	}
	const ZMScriptParser::CallNode *call = static_cast<const ZMScriptParser::CallNode *>(p_list);
	if (call->function_name != StringName("range") || !call->callee ||
			call->callee->type != ZMScriptParser::Node::IDENTIFIER || call->arguments.is_empty() ||
			call->arguments.size() > 3) {
		return false;
	}
	for (const ZMScriptParser::ExpressionNode *argument : call->arguments) {
		const ZMScriptParser::DataType type = argument->get_datatype();
		if (!type.is_hard_type() && !argument->reduced) {
			return false;
		}
		if (type.kind != ZMScriptParser::DataType::BUILTIN || type.builtin_type != Variant::INT) {
			return false;
		}
	}
	return true;
}

Error ZMScriptCompiler::_parse_for(CodeContext &p_context, const ZMScriptParser::ForNode *p_for) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const bool is_range = zmscript_compiler_is_int_range(p_for->list);
	p_context.start_block();
	const ZMScriptDataType iterator_type = _runtime_type_from_datatype(p_for->variable->get_datatype(), p_context.script);
	const Address iterator(Address::LOCAL_VARIABLE, gen->add_local(p_for->variable->name, iterator_type), iterator_type);
	const ZMScriptDataType list_type = _runtime_type_from_datatype(p_for->list->get_datatype(), p_context.script);
	gen->start_for(iterator_type, list_type, is_range);

	Error error = OK;
	if (is_range) {
		const ZMScriptParser::CallNode *call = static_cast<const ZMScriptParser::CallNode *>(p_for->list);
		Vector<Address> values;
		if (!_parse_arguments(p_context, error, call->arguments, values)) {
			p_context.end_block();
			return error;
		}
		const Address zero = Address(Address::CONSTANT, gen->add_or_get_constant(int64_t(0)),
				ZMScriptDataType::make_builtin(Variant::INT));
		const Address one = Address(Address::CONSTANT, gen->add_or_get_constant(int64_t(1)),
				ZMScriptDataType::make_builtin(Variant::INT));
		const Address from = values.size() >= 2 ? values[0] : zero;
		const Address to = values.size() >= 2 ? values[1] : values[0];
		const Address step = values.size() == 3 ? values[2] : one;
		gen->write_for_range_assignment(from, to, step);
		_pop_arguments(p_context, values);
	} else {
		const Address list = _parse_expression(p_context, error, p_for->list);
		if (error != OK) {
			p_context.end_block();
			return error;
		}
		gen->write_for_assignment(list);
		p_context.pop_if_temporary(list);
	}
	gen->write_for(iterator, p_for->use_conversion_assign, is_range);
	p_context.locals[p_for->variable->name] = iterator;
	error = _parse_block(p_context, p_for->loop);
	if (error == OK) {
		gen->write_endfor(is_range);
	}
	p_context.end_block();
	return error;
}

Error ZMScriptCompiler::_parse_statement(CodeContext &p_context, const ParserNode *p_statement) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	Error error = OK;
	switch (p_statement->type) {
		case ParserNode::MATCH:
			return _parse_match(p_context, static_cast<const ZMScriptParser::MatchNode *>(p_statement));
		case ParserNode::IF:
			return _parse_if(p_context, static_cast<const ZMScriptParser::IfNode *>(p_statement));
		case ParserNode::FOR:
			return _parse_for(p_context, static_cast<const ZMScriptParser::ForNode *>(p_statement));
		case ParserNode::WHILE: {
			const ZMScriptParser::WhileNode *loop = static_cast<const ZMScriptParser::WhileNode *>(p_statement);
			gen->start_while_condition();
			const Address condition = _parse_expression(p_context, error, loop->condition);
			if (error != OK) {
				return error;
			}
			gen->write_while(condition);
			p_context.pop_if_temporary(condition);
			error = _parse_block(p_context, loop->loop);
			if (error != OK) {
				return error;
			}
			gen->write_endwhile();
			return OK;
		}
		case ParserNode::BREAK:
			gen->write_break();
			return OK;
		case ParserNode::CONTINUE:
			gen->write_continue();
			return OK;
		case ParserNode::BREAKPOINT:
			gen->write_breakpoint();
			return OK;
		case ParserNode::PASS:
		case ParserNode::CONSTANT:
			// Local constants were entered with the block's locals.
			return OK;
		case ParserNode::RETURN: {
			const ZMScriptParser::ReturnNode *ret = static_cast<const ZMScriptParser::ReturnNode *>(p_statement);
			Address value;
			if (ret->return_value) {
				value = _parse_expression(p_context, error, ret->return_value);
				if (error != OK) {
					return error;
				}
			}
			gen->write_return(value, ret->use_conversion_assign);
			p_context.pop_if_temporary(value);
			return OK;
		}
		case ParserNode::ASSERT: {
			const ZMScriptParser::AssertNode *assert = static_cast<const ZMScriptParser::AssertNode *>(p_statement);
			const Address condition = _parse_expression(p_context, error, assert->condition);
			if (error != OK) {
				return error;
			}
			Address message;
			if (assert->message) {
				message = _parse_expression(p_context, error, assert->message);
				if (error != OK) {
					p_context.pop_if_temporary(condition);
					return error;
				}
			}
			gen->write_assert(condition, message);
			p_context.pop_if_temporary(message);
			p_context.pop_if_temporary(condition);
			return OK;
		}
		case ParserNode::VARIABLE:
			return _parse_variable(p_context, static_cast<const ZMScriptParser::VariableNode *>(p_statement));
		default:
			break;
	}
	if (!p_statement->is_expression()) {
		_record_error("Compiler bug (please report): unexpected node in parse tree while parsing statement.",
				p_statement);
		return ERR_COMPILATION_FAILED;
	}
	const ExpressionNode *expression = static_cast<const ExpressionNode *>(p_statement);
	if (expression->is_constant && expression->reduced && expression->type != ParserNode::CALL) {
		// A constant expression statement has no effect.
		return OK;
	}
	const Address result = _parse_expression(p_context, error, expression, true);
	if (error != OK) {
		return error;
	}
	p_context.pop_if_temporary(result);
	return OK;
}

Error ZMScriptCompiler::_parse_block(CodeContext &p_context, const SuiteNode *p_block, bool p_add_locals,
		bool p_clear_locals) {
	if (!p_block) {
		return OK;
	}
	ZMScriptCodeGenerator *gen = p_context.generator;
	if (p_add_locals) {
		p_context.start_block();
		for (const SuiteNode::Local &local : p_block->locals) {
			if (local.type != SuiteNode::Local::CONSTANT) {
				continue;
			}
			const ZMScriptParser::ConstantNode *constant = static_cast<const ZMScriptParser::ConstantNode *>(local.node);
			const Variant value = constant->initializer ? constant->initializer->reduced_value : Variant();
			const ZMScriptDataType type = value.get_type() == Variant::NIL ? ZMScriptDataType()
																		  : ZMScriptDataType::make_builtin(value.get_type());
			p_context.locals[local.name] = Address(Address::CONSTANT, gen->add_local_constant(local.name, value), type);
		}
	}
	Error error = OK;
	for (const ParserNode *statement : p_block->statements) {
		gen->write_newline(statement->start_line);
		error = _parse_statement(p_context, statement);
		if (error != OK) {
			break;
		}
		gen->clear_temporaries();
	}
	if (p_add_locals) {
		if (p_clear_locals && error == OK) {
			for (const SuiteNode::Local &local : p_block->locals) {
				if (const Address *address = p_context.locals.getptr(local.name)) {
					if (address->mode == Address::LOCAL_VARIABLE) {
						gen->clear_address(*address);
					}
				}
			}
		}
		p_context.end_block();
	}
	return error;
}
