// Compiles expressions into addresses: folded constants, identifiers, operators, containers,
// subscripts, casts, type tests, awaits and lambdas.
#include "modules/zmscript/zmscript_compiler.h"

#include "core/object/class_db.h"

#include "core/string/node_path.h"
#include "modules/zmscript/zmscript.h"

using ZMAddress = ZMScriptCodeGenerator::Address;

static ZMAddress zmscript_compiler_constant_address(ZMScriptCodeGenerator *p_generator, const Variant &p_value) {
	const ZMScriptDataType type = p_value.get_type() == Variant::NIL ? ZMScriptDataType()
																	: ZMScriptDataType::make_builtin(p_value.get_type());
	return ZMAddress(ZMAddress::CONSTANT, p_generator->add_or_get_constant(p_value), type);
}

bool ZMScriptCompiler::_parse_arguments(CodeContext &p_context, Error &r_error,
		const Vector<ExpressionNode *> &p_arguments, Vector<Address> &r_addresses) {
	for (const ExpressionNode *argument : p_arguments) {
		const Address address = _parse_expression(p_context, r_error, argument);
		if (r_error != OK) {
			_pop_arguments(p_context, r_addresses);
			r_addresses.clear();
			return false;
		}
		r_addresses.push_back(address);
	}
	return true;
}

void ZMScriptCompiler::_pop_arguments(CodeContext &p_context, const Vector<Address> &p_arguments) {
	for (int i = p_arguments.size() - 1; i >= 0; i--) {
		p_context.pop_if_temporary(p_arguments[i]);
	}
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_static_variable_class(CodeContext &p_context,
		const StringName &p_name, int &r_index) {
	for (ZMScript *walk = p_context.script; walk; walk = walk->outer) {
		for (ZMScript *level = walk; level; level = level->base.ptr()) {
			const ZMScript::MemberInfo *info = level->static_member_indices.getptr(p_name);
			if (!info) {
				continue;
			}
			r_index = info->index;
			if (level == p_context.script) {
				return Address(Address::CLASS);
			}
			return zmscript_compiler_constant_address(p_context.generator, Variant(level));
		}
	}
	r_index = -1;
	return Address();
}

namespace {

// Whether the engine class under the script answers the name itself (the self-property read goes
// through the class registry alone).
bool zmscript_compiler_is_engine_member(const ZMScript *p_script, const StringName &p_name) {
	const ZMScript *top = p_script;
	while (top->base.is_valid()) {
		top = top->base.ptr();
	}
	if (top->native.is_null()) {
		return true;
	}
	const StringName &native = top->native->get_name();
	return ClassDB::has_property(native, p_name) || ClassDB::has_method(native, p_name) ||
			ClassDB::has_signal(native, p_name) || ClassDB::has_integer_constant(native, p_name);
}

} // namespace

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_identifier(CodeContext &p_context, Error &r_error,
		const ZMScriptParser::IdentifierNode *p_identifier) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const StringName &name = p_identifier->name;
	if (const Address *local = p_context.locals.getptr(name)) {
		return *local;
	}
	if (const Address *parameter = p_context.parameters.getptr(name)) {
		return *parameter;
	}
	switch (p_identifier->source) {
		case ZMScriptParser::IdentifierNode::MEMBER_VARIABLE:
		case ZMScriptParser::IdentifierNode::INHERITED_VARIABLE: {
			const ZMScript::MemberInfo *info = p_context.script->member_indices.getptr(name);
			if (!info || p_context.is_static) {
				break;
			}
			if (info->getter != StringName() && info->getter != p_context.function_name &&
					info->setter != p_context.function_name) {
				const Address result(Address::TEMPORARY, gen->add_temporary(info->data_type), info->data_type);
				gen->write_call_self(result, info->getter, Vector<Address>());
				return result;
			}
			return Address(Address::MEMBER, info->index, info->data_type);
		}
		case ZMScriptParser::IdentifierNode::STATIC_VARIABLE: {
			int index = -1;
			const Address class_address = _static_variable_class(p_context, name, index);
			if (index < 0) {
				break;
			}
			const ZMScriptDataType type = _runtime_type_from_datatype(p_identifier->get_datatype(), p_context.script);
			const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
			gen->write_get_static_variable(result, class_address, index);
			return result;
		}
		default:
			break;
	}
	for (ZMScript *walk = p_context.script; walk; walk = walk->outer) {
		for (ZMScript *level = walk; level; level = level->base.ptr()) {
			if (const Variant *value = level->constants.getptr(name)) {
				return zmscript_compiler_constant_address(gen, *value);
			}
		}
	}
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language) {
		if (const int *slot = language->get_global_map().getptr(name)) {
			const Address result(Address::TEMPORARY, gen->add_temporary());
			gen->write_store_global(result, *slot);
			return result;
		}
		if (language->get_named_globals_map().has(name)) {
			const Address result(Address::TEMPORARY, gen->add_temporary());
			gen->write_store_named_global(result, name);
			return result;
		}
	}
	// Anything else (an engine property, a method as a value, a signal) is read from the instance by name.
	(void)r_error;
	const ZMScriptDataType type = _runtime_type_from_datatype(p_identifier->get_datatype(), p_context.script);
	const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
	if (zmscript_compiler_is_engine_member(p_context.script, name)) {
		gen->write_get_member(result, name);
	} else {
		// A signal or function of the script chain: only the script instance knows it by name.
		gen->write_get_named(result, name, Address(Address::SELF));
	}
	return result;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_binary(CodeContext &p_context, Error &r_error,
		const ZMScriptParser::BinaryOpNode *p_binary) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptDataType type = _runtime_type_from_datatype(p_binary->get_datatype(), p_context.script);
	const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
	const bool is_and = p_binary->operation == ZMScriptParser::BinaryOpNode::BINARY_AND;
	const bool is_or = p_binary->operation == ZMScriptParser::BinaryOpNode::BINARY_OR;
	const Address left = _parse_expression(p_context, r_error, p_binary->left_operand);
	if (r_error != OK) {
		gen->pop_temporary();
		return Address();
	}
	if (is_and || is_or) {
		// The right operand is evaluated only when the left one does not decide the result.
		if (is_and) {
			gen->write_and_left_operand(left);
		} else {
			gen->write_or_left_operand(left);
		}
		const Address right = _parse_expression(p_context, r_error, p_binary->right_operand);
		if (r_error != OK) {
			p_context.pop_if_temporary(left);
			gen->pop_temporary();
			return Address();
		}
		if (is_and) {
			gen->write_and_right_operand(right);
			gen->write_end_and(result);
		} else {
			gen->write_or_right_operand(right);
			gen->write_end_or(result);
		}
		p_context.pop_if_temporary(right);
		p_context.pop_if_temporary(left);
		return result;
	}
	const Address right = _parse_expression(p_context, r_error, p_binary->right_operand);
	if (r_error != OK) {
		p_context.pop_if_temporary(left);
		gen->pop_temporary();
		return Address();
	}
	gen->write_binary_operator(result, p_binary->variant_op, left, right);
	p_context.pop_if_temporary(right);
	p_context.pop_if_temporary(left);
	return result;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_subscript(CodeContext &p_context, Error &r_error,
		const ZMScriptParser::SubscriptNode *p_subscript) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptDataType type = _runtime_type_from_datatype(p_subscript->get_datatype(), p_context.script);
	if (p_subscript->is_attribute && p_subscript->base->type == ParserNode::SELF && !p_context.is_static) {
		// `self.x` reads the member directly unless a getter must run.
		const ZMScript::MemberInfo *info = p_context.script->member_indices.getptr(p_subscript->attribute->name);
		if (info && ((info->getter == StringName()) || info->getter == p_context.function_name)) {
			return Address(Address::MEMBER, info->index, info->data_type);
		}
	}
	const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
	const Address base = _parse_expression(p_context, r_error, p_subscript->base);
	if (r_error != OK) {
		gen->pop_temporary();
		return Address();
	}
	if (p_subscript->is_attribute) {
		gen->write_get_named(result, p_subscript->attribute->name, base);
		p_context.pop_if_temporary(base);
		return result;
	}
	if (p_subscript->index->reduced && p_subscript->index->reduced_value.get_type() == Variant::STRING_NAME) {
		// A constant name index reads the property by name.
		gen->write_get_named(result, p_subscript->index->reduced_value, base);
		p_context.pop_if_temporary(base);
		return result;
	}
	const Address index = _parse_expression(p_context, r_error, p_subscript->index);
	if (r_error != OK) {
		p_context.pop_if_temporary(base);
		gen->pop_temporary();
		return Address();
	}
	gen->write_get(result, index, base);
	p_context.pop_if_temporary(index);
	p_context.pop_if_temporary(base);
	return result;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_container(CodeContext &p_context, Error &r_error,
		const ExpressionNode *p_expression) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptDataType type = _runtime_type_from_datatype(p_expression->get_datatype(), p_context.script);
	const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
	Vector<Address> values;
	if (p_expression->type == ParserNode::ARRAY) {
		const ZMScriptParser::ArrayNode *array = static_cast<const ZMScriptParser::ArrayNode *>(p_expression);
		if (!_parse_arguments(p_context, r_error, array->elements, values)) {
			gen->pop_temporary();
			return Address();
		}
		if (type.is_builtin(Variant::ARRAY) && type.has_element_types()) {
			gen->write_construct_typed_array(result, type.element_types[0], values);
		} else {
			gen->write_construct_array(result, values);
		}
	} else {
		const ZMScriptParser::DictionaryNode *dictionary =
				static_cast<const ZMScriptParser::DictionaryNode *>(p_expression);
		Vector<ExpressionNode *> pairs;
		for (const ZMScriptParser::DictionaryNode::Pair &pair : dictionary->elements) {
			pairs.push_back(pair.key);
			pairs.push_back(pair.value);
		}
		if (dictionary->style == ZMScriptParser::DictionaryNode::LUA_STYLE) {
			// `{a = 1}` keys are names written as identifiers: their text is the key.
			for (int i = 0; i < pairs.size(); i += 2) {
				if (pairs[i]->type == ParserNode::IDENTIFIER) {
					const StringName key = static_cast<const ZMScriptParser::IdentifierNode *>(pairs[i])->name;
					values.push_back(zmscript_compiler_constant_address(gen, key));
				} else {
					const Address key = _parse_expression(p_context, r_error, pairs[i]);
					if (r_error != OK) {
						_pop_arguments(p_context, values);
						gen->pop_temporary();
						return Address();
					}
					values.push_back(key);
				}
				const Address value = _parse_expression(p_context, r_error, pairs[i + 1]);
				if (r_error != OK) {
					_pop_arguments(p_context, values);
					gen->pop_temporary();
					return Address();
				}
				values.push_back(value);
			}
		} else if (!_parse_arguments(p_context, r_error, pairs, values)) {
			gen->pop_temporary();
			return Address();
		}
		if (type.is_builtin(Variant::DICTIONARY) && type.has_element_types()) {
			gen->write_construct_typed_dictionary(result, type.get_element_type(0), type.get_element_type(1), values);
		} else {
			gen->write_construct_dictionary(result, values);
		}
	}
	_pop_arguments(p_context, values);
	return result;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_lambda(CodeContext &p_context, Error &r_error,
		const ZMScriptParser::LambdaNode *p_lambda) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptDataType type = ZMScriptDataType::make_builtin(Variant::CALLABLE);
	const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
	Vector<Address> captures;
	for (const ZMScriptParser::IdentifierNode *capture : p_lambda->captures) {
		const Address address = _parse_identifier(p_context, r_error, capture);
		if (r_error != OK) {
			_pop_arguments(p_context, captures);
			gen->pop_temporary();
			return Address();
		}
		captures.push_back(address);
	}
	ZMScriptFunction *function =
			_parse_function(r_error, p_context.script, p_context.class_node, p_lambda->function, false, true);
	if (r_error != OK) {
		_pop_arguments(p_context, captures);
		gen->pop_temporary();
		return Address();
	}
	p_context.lambdas.push_back(function);
	p_context.script->lambda_captures[function] = { int32_t(captures.size()), p_lambda->use_self };
	gen->write_lambda(result, function, captures, p_lambda->use_self);
	_pop_arguments(p_context, captures);
	return result;
}

ZMScriptCodeGenerator::Address ZMScriptCompiler::_parse_expression(CodeContext &p_context, Error &r_error,
		const ExpressionNode *p_expression, bool p_root, bool p_initializer) {
	(void)p_initializer;
	ZMScriptCodeGenerator *gen = p_context.generator;
	if (p_expression->is_constant && p_expression->reduced &&
			!(p_expression->type == ParserNode::CALL && p_root)) {
		// A folded expression costs no code.
		return zmscript_compiler_constant_address(gen, p_expression->reduced_value);
	}
	const ZMScriptDataType type = _runtime_type_from_datatype(p_expression->get_datatype(), p_context.script);
	switch (p_expression->type) {
		case ParserNode::LITERAL:
			return zmscript_compiler_constant_address(gen,
					static_cast<const ZMScriptParser::LiteralNode *>(p_expression)->value);
		case ParserNode::IDENTIFIER:
			return _parse_identifier(p_context, r_error, static_cast<const ZMScriptParser::IdentifierNode *>(p_expression));
		case ParserNode::SELF:
			return Address(Address::SELF);
		case ParserNode::ARRAY:
		case ParserNode::DICTIONARY:
			return _parse_container(p_context, r_error, p_expression);
		case ParserNode::BINARY_OPERATOR:
			return _parse_binary(p_context, r_error, static_cast<const ZMScriptParser::BinaryOpNode *>(p_expression));
		case ParserNode::UNARY_OPERATOR: {
			const ZMScriptParser::UnaryOpNode *unary = static_cast<const ZMScriptParser::UnaryOpNode *>(p_expression);
			const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
			const Address operand = _parse_expression(p_context, r_error, unary->operand);
			if (r_error != OK) {
				gen->pop_temporary();
				return Address();
			}
			gen->write_unary_operator(result, unary->variant_op, operand);
			p_context.pop_if_temporary(operand);
			return result;
		}
		case ParserNode::TERNARY_OPERATOR: {
			const ZMScriptParser::TernaryOpNode *ternary = static_cast<const ZMScriptParser::TernaryOpNode *>(p_expression);
			const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
			gen->write_start_ternary(result);
			const Address condition = _parse_expression(p_context, r_error, ternary->condition);
			if (r_error != OK) {
				gen->pop_temporary();
				return Address();
			}
			gen->write_ternary_condition(condition);
			p_context.pop_if_temporary(condition);
			const Address true_value = _parse_expression(p_context, r_error, ternary->true_expr);
			if (r_error != OK) {
				gen->pop_temporary();
				return Address();
			}
			gen->write_ternary_true_expr(true_value);
			p_context.pop_if_temporary(true_value);
			const Address false_value = _parse_expression(p_context, r_error, ternary->false_expr);
			if (r_error != OK) {
				gen->pop_temporary();
				return Address();
			}
			gen->write_ternary_false_expr(false_value);
			p_context.pop_if_temporary(false_value);
			gen->write_end_ternary();
			return result;
		}
		case ParserNode::SUBSCRIPT:
			return _parse_subscript(p_context, r_error, static_cast<const ZMScriptParser::SubscriptNode *>(p_expression));
		case ParserNode::CALL:
			return _parse_call(p_context, r_error, static_cast<const ZMScriptParser::CallNode *>(p_expression), p_root);
		case ParserNode::ASSIGNMENT:
			return _parse_assignment(p_context, r_error,
					static_cast<const ZMScriptParser::AssignmentNode *>(p_expression), p_root);
		case ParserNode::CAST: {
			const ZMScriptParser::CastNode *cast = static_cast<const ZMScriptParser::CastNode *>(p_expression);
			const ZMScriptDataType cast_type = _runtime_type_from_datatype(cast->get_datatype(), p_context.script, false);
			if (cast_type.kind == ZMScriptDataType::KIND_ANY) {
				// A cast to an untyped type changes nothing.
				return _parse_expression(p_context, r_error, cast->operand);
			}
			const Address result(Address::TEMPORARY, gen->add_temporary(cast_type), cast_type);
			const Address source = _parse_expression(p_context, r_error, cast->operand);
			if (r_error != OK) {
				gen->pop_temporary();
				return Address();
			}
			gen->write_cast(result, source, cast_type);
			p_context.pop_if_temporary(source);
			return result;
		}
		case ParserNode::TYPE_TEST: {
			const ZMScriptParser::TypeTestNode *test = static_cast<const ZMScriptParser::TypeTestNode *>(p_expression);
			const ZMScriptDataType bool_type = ZMScriptDataType::make_builtin(Variant::BOOL);
			const Address result(Address::TEMPORARY, gen->add_temporary(bool_type), bool_type);
			const Address operand = _parse_expression(p_context, r_error, test->operand);
			if (r_error != OK) {
				gen->pop_temporary();
				return Address();
			}
			gen->write_type_test(result, operand, _runtime_type_from_datatype(test->test_datatype, p_context.script, false));
			p_context.pop_if_temporary(operand);
			return result;
		}
		case ParserNode::AWAIT: {
			const ZMScriptParser::AwaitNode *await = static_cast<const ZMScriptParser::AwaitNode *>(p_expression);
			const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
			const ExpressionNode *previous = awaited_expression;
			awaited_expression = await->to_await;
			const Address operand = _parse_expression(p_context, r_error, await->to_await);
			awaited_expression = previous;
			if (r_error != OK) {
				gen->pop_temporary();
				return Address();
			}
			gen->write_await(result, operand);
			p_context.pop_if_temporary(operand);
			return result;
		}
		case ParserNode::LAMBDA:
			return _parse_lambda(p_context, r_error, static_cast<const ZMScriptParser::LambdaNode *>(p_expression));
		case ParserNode::GET_NODE: {
			// `$path` is the owner's get_node with the path.
			const ZMScriptParser::GetNodeNode *get_node = static_cast<const ZMScriptParser::GetNodeNode *>(p_expression);
			const Address result(Address::TEMPORARY, gen->add_temporary(type), type);
			Vector<Address> arguments;
			arguments.push_back(zmscript_compiler_constant_address(gen, NodePath(get_node->full_path)));
			gen->write_call(result, Address(Address::SELF), StringName("get_node"), arguments);
			return result;
		}
		default:
			break;
	}
	_record_error("Compiler bug (please report): Unexpected node in parse tree while parsing expression.",
			p_expression);
	r_error = ERR_COMPILATION_FAILED;
	return Address();
}
