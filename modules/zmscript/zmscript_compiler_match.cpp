// Compiles `match`: every branch is a chain of conditions on the tested value and its type; a
// literal or expression pattern matches only a value of the same type.
#include "modules/zmscript/zmscript_compiler.h"

#include "modules/zmscript/zmscript.h"

using ZMMatchAddress = ZMScriptCodeGenerator::Address;

static ZMMatchAddress zmscript_match_int_constant(ZMScriptCodeGenerator *p_generator, int64_t p_value) {
	return ZMMatchAddress(ZMMatchAddress::CONSTANT, p_generator->add_or_get_constant(p_value),
			ZMScriptDataType::make_builtin(Variant::INT));
}

// Holds a new temporary of `p_type` until the pattern's conditions are closed.
static ZMMatchAddress zmscript_match_hold(ZMScriptCodeGenerator *p_generator, Vector<ZMMatchAddress> &r_held,
		const ZMScriptDataType &p_type) {
	const ZMMatchAddress address(ZMMatchAddress::TEMPORARY, p_generator->add_temporary(p_type), p_type);
	r_held.push_back(address);
	return address;
}

// Opens `if left <op> right`.
static void zmscript_match_open_compare(ZMScriptCodeGenerator *p_generator, Vector<ZMMatchAddress> &r_held,
		int &r_open_ifs, Variant::Operator p_operator, const ZMMatchAddress &p_left, const ZMMatchAddress &p_right) {
	const ZMMatchAddress test = zmscript_match_hold(p_generator, r_held, ZMScriptDataType::make_builtin(Variant::BOOL));
	p_generator->write_binary_operator(test, p_operator, p_left, p_right);
	p_generator->write_if(test);
	r_open_ifs++;
}

Error ZMScriptCompiler::_parse_match_pattern(CodeContext &p_context, const ZMScriptParser::PatternNode *p_pattern,
		const Address &p_value, const Address &p_type, int &r_open_ifs, Vector<Address> &r_held) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	const ZMScriptDataType int_type = ZMScriptDataType::make_builtin(Variant::INT);
	switch (p_pattern->pattern_type) {
		case ZMScriptParser::PatternNode::PT_LITERAL:
		case ZMScriptParser::PatternNode::PT_EXPRESSION: {
			const ExpressionNode *expression = p_pattern->pattern_type == ZMScriptParser::PatternNode::PT_LITERAL
					? static_cast<const ExpressionNode *>(p_pattern->literal)
					: p_pattern->expression;
			Error error = OK;
			const Address expected = _parse_expression(p_context, error, expression);
			if (error != OK) {
				return error;
			}
			if (expected.mode == Address::TEMPORARY) {
				r_held.push_back(expected);
			}
			const Address expected_type = zmscript_match_hold(gen, r_held, int_type);
			Vector<Address> arguments;
			arguments.push_back(expected);
			gen->write_call_utility(expected_type, StringName("typeof"), arguments);
			zmscript_match_open_compare(gen, r_held, r_open_ifs, Variant::OP_EQUAL, p_type, expected_type);
			zmscript_match_open_compare(gen, r_held, r_open_ifs, Variant::OP_EQUAL, p_value, expected);
			return OK;
		}
		case ZMScriptParser::PatternNode::PT_BIND: {
			const Address *bind = p_context.locals.getptr(p_pattern->bind->name);
			ERR_FAIL_NULL_V(bind, ERR_BUG);
			gen->write_assign(*bind, p_value);
			return OK;
		}
		case ZMScriptParser::PatternNode::PT_WILDCARD:
		case ZMScriptParser::PatternNode::PT_REST:
			return OK;
		case ZMScriptParser::PatternNode::PT_ARRAY:
		case ZMScriptParser::PatternNode::PT_DICTIONARY: {
			const bool is_array = p_pattern->pattern_type == ZMScriptParser::PatternNode::PT_ARRAY;
			const Variant::Type container = is_array ? Variant::ARRAY : Variant::DICTIONARY;
			zmscript_match_open_compare(gen, r_held, r_open_ifs, Variant::OP_EQUAL, p_type,
					zmscript_match_int_constant(gen, container));
			const Address size = zmscript_match_hold(gen, r_held, int_type);
			gen->write_call_builtin_type(size, p_value, container, StringName("size"), Vector<Address>());
			int64_t needed = is_array ? p_pattern->array.size() : p_pattern->dictionary.size();
			if (p_pattern->rest_used) {
				// The rest marker takes no element and allows any number more.
				needed = is_array ? needed - 1 : needed;
			}
			zmscript_match_open_compare(gen, r_held, r_open_ifs,
					p_pattern->rest_used ? Variant::OP_GREATER_EQUAL : Variant::OP_EQUAL, size,
					zmscript_match_int_constant(gen, needed));
			const int count = is_array ? p_pattern->array.size() : p_pattern->dictionary.size();
			for (int i = 0; i < count; i++) {
				const ZMScriptParser::PatternNode *sub = is_array ? p_pattern->array[i] : p_pattern->dictionary[i].value_pattern;
				if (is_array && sub->pattern_type == ZMScriptParser::PatternNode::PT_REST) {
					break;
				}
				Address key = zmscript_match_int_constant(gen, i);
				if (!is_array) {
					const ExpressionNode *key_node = p_pattern->dictionary[i].key;
					if (!key_node) {
						continue; // The rest marker.
					}
					Error error = OK;
					key = _parse_expression(p_context, error, key_node);
					if (error != OK) {
						return error;
					}
					if (key.mode == Address::TEMPORARY) {
						r_held.push_back(key);
					}
					const Address has = zmscript_match_hold(gen, r_held, ZMScriptDataType::make_builtin(Variant::BOOL));
					Vector<Address> arguments;
					arguments.push_back(key);
					gen->write_call_builtin_type(has, p_value, Variant::DICTIONARY, StringName("has"), arguments);
					gen->write_if(has);
					r_open_ifs++;
				}
				if (!sub) {
					continue;
				}
				const Address element = zmscript_match_hold(gen, r_held, ZMScriptDataType());
				gen->write_get(element, key, p_value);
				const Address element_type = zmscript_match_hold(gen, r_held, int_type);
				Vector<Address> arguments;
				arguments.push_back(element);
				gen->write_call_utility(element_type, StringName("typeof"), arguments);
				const Error error = _parse_match_pattern(p_context, sub, element, element_type, r_open_ifs, r_held);
				if (error != OK) {
					return error;
				}
			}
			return OK;
		}
	}
	return OK;
}

Error ZMScriptCompiler::_parse_match(CodeContext &p_context, const ZMScriptParser::MatchNode *p_match) {
	ZMScriptCodeGenerator *gen = p_context.generator;
	Error error = OK;
	p_context.start_block();
	const Address tested = _parse_expression(p_context, error, p_match->test);
	if (error != OK) {
		p_context.end_block();
		return error;
	}
	const Address value(Address::LOCAL_VARIABLE, gen->add_local("@match_value", tested.type), tested.type);
	gen->write_assign(value, tested);
	p_context.pop_if_temporary(tested);
	const ZMScriptDataType int_type = ZMScriptDataType::make_builtin(Variant::INT);
	const Address type(Address::LOCAL_VARIABLE, gen->add_local("@match_type", int_type), int_type);
	Vector<Address> arguments;
	arguments.push_back(value);
	gen->write_call_utility(type, StringName("typeof"), arguments);

	int open_branches = 0;
	for (const ZMScriptParser::MatchBranchNode *branch : p_match->branches) {
		gen->write_newline(branch->start_line);
		p_context.start_block();
		// The binds exist before the patterns run, which fill them.
		if (!branch->patterns.is_empty()) {
			for (const KeyValue<StringName, ZMScriptParser::IdentifierNode *> &bind : branch->patterns[0]->binds) {
				const ZMScriptDataType bind_type = _runtime_type_from_datatype(bind.value->get_datatype(), p_context.script);
				p_context.locals[bind.key] =
						Address(Address::LOCAL_VARIABLE, gen->add_local(bind.key, bind_type), bind_type);
			}
		}
		const ZMScriptDataType bool_type = ZMScriptDataType::make_builtin(Variant::BOOL);
		const Address matched(Address::TEMPORARY, gen->add_temporary(bool_type), bool_type);
		gen->write_assign_false(matched);
		for (const ZMScriptParser::PatternNode *pattern : branch->patterns) {
			int open_ifs = 0;
			Vector<Address> held;
			error = _parse_match_pattern(p_context, pattern, value, type, open_ifs, held);
			if (error == OK) {
				gen->write_assign_true(matched);
			}
			for (int i = 0; i < open_ifs; i++) {
				gen->write_endif();
			}
			_pop_arguments(p_context, held);
			if (error != OK) {
				break;
			}
		}
		if (error == OK && branch->guard_body && !branch->guard_body->statements.is_empty() &&
				branch->guard_body->statements[0]->is_expression()) {
			gen->write_if(matched);
			const Address guard = _parse_expression(p_context, error,
					static_cast<const ExpressionNode *>(branch->guard_body->statements[0]));
			if (error == OK) {
				gen->write_assign(matched, guard);
				p_context.pop_if_temporary(guard);
			}
			gen->write_endif();
		}
		if (error != OK) {
			gen->pop_temporary();
			p_context.end_block();
			break;
		}
		gen->write_if(matched);
		gen->pop_temporary();
		error = _parse_block(p_context, branch->block);
		p_context.end_block();
		if (error != OK) {
			break;
		}
		gen->write_else();
		open_branches++;
	}
	for (int i = 0; i < open_branches; i++) {
		gen->write_endif();
	}
	p_context.end_block();
	return error;
}
