// Expression's parser: operands by descent over an explicit stack, operators by precedence folding.
#include "core/math/expression.h"

#include "core/math/expression_nodes.h"
#include "core/os/error_macros.h"
#include "core/string/string_name.h"
#include "core/templates/local_vector.h"

#include <utility>

// One entry of the flat list of operands and operators that one expression level collects.
struct Expression::ParseItem {
	bool is_op = false;
	Variant::Operator op = Variant::OP_ADD;
	ENode *node = nullptr;
};

// Nested expressions (brackets, arguments, keys, indices) are parsed on an explicit stack of frames
// rather than by native recursion, so that deep nesting in the text cannot exhaust the thread's stack.
// A frame is one expression level: the items it collected and the operand it is building.
struct Expression::ParseFrame {
	// What this frame does with the finished expression of the frame above it.
	enum Resume {
		RESUME_PAREN,
		RESUME_DICTIONARY_KEY,
		RESUME_DICTIONARY_VALUE,
		RESUME_ARRAY_ELEMENT,
		RESUME_ARGUMENT,
		RESUME_INDEX_KEY,
	};

	LocalVector<ParseItem> items;
	// A container, call, constructor or index under construction, or the finished operand.
	ENode *operand = nullptr;
	// The argument list being read for `operand`, and the utility function whose count is checked.
	Vector<ENode *> *arguments = nullptr;
	BuiltinFuncNode *builtin = nullptr;
	Resume resume = RESUME_PAREN;
};

namespace {

struct OperatorInfo {
	int priority = 0;
	bool unary = false;
};

// Lower priorities bind tighter; 10 is unused. Operators no token yields have no entry.
constexpr int LOOSEST_PRIORITY = 14;

bool get_operator_info(Variant::Operator p_op, OperatorInfo &r_info) {
	switch (p_op) {
		case Variant::OP_POWER:
			r_info = { 0, false };
			return true;
		case Variant::OP_BIT_NEGATE:
			r_info = { 1, true };
			return true;
		case Variant::OP_NEGATE:
			r_info = { 2, true };
			return true;
		case Variant::OP_MULTIPLY:
		case Variant::OP_DIVIDE:
		case Variant::OP_MODULE:
			r_info = { 3, false };
			return true;
		case Variant::OP_ADD:
		case Variant::OP_SUBTRACT:
			r_info = { 4, false };
			return true;
		case Variant::OP_SHIFT_LEFT:
		case Variant::OP_SHIFT_RIGHT:
			r_info = { 5, false };
			return true;
		case Variant::OP_BIT_AND:
			r_info = { 6, false };
			return true;
		case Variant::OP_BIT_XOR:
			r_info = { 7, false };
			return true;
		case Variant::OP_BIT_OR:
			r_info = { 8, false };
			return true;
		case Variant::OP_LESS:
		case Variant::OP_LESS_EQUAL:
		case Variant::OP_GREATER:
		case Variant::OP_GREATER_EQUAL:
		case Variant::OP_EQUAL:
		case Variant::OP_NOT_EQUAL:
			r_info = { 9, false };
			return true;
		case Variant::OP_IN:
			r_info = { 11, false };
			return true;
		case Variant::OP_NOT:
			r_info = { 12, true };
			return true;
		case Variant::OP_AND:
			r_info = { 13, false };
			return true;
		case Variant::OP_OR:
			r_info = { 14, false };
			return true;
		default:
			return false;
	}
}

// The operator a token yields where an operator is expected.
bool get_token_operator(Expression::TokenType p_token, Variant::Operator &r_op) {
	switch (p_token) {
		case Expression::TOKEN_OP_IN:
			r_op = Variant::OP_IN;
			return true;
		case Expression::TOKEN_OP_EQUAL:
			r_op = Variant::OP_EQUAL;
			return true;
		case Expression::TOKEN_OP_NOT_EQUAL:
			r_op = Variant::OP_NOT_EQUAL;
			return true;
		case Expression::TOKEN_OP_LESS:
			r_op = Variant::OP_LESS;
			return true;
		case Expression::TOKEN_OP_LESS_EQUAL:
			r_op = Variant::OP_LESS_EQUAL;
			return true;
		case Expression::TOKEN_OP_GREATER:
			r_op = Variant::OP_GREATER;
			return true;
		case Expression::TOKEN_OP_GREATER_EQUAL:
			r_op = Variant::OP_GREATER_EQUAL;
			return true;
		case Expression::TOKEN_OP_AND:
			r_op = Variant::OP_AND;
			return true;
		case Expression::TOKEN_OP_OR:
			r_op = Variant::OP_OR;
			return true;
		case Expression::TOKEN_OP_NOT:
			r_op = Variant::OP_NOT;
			return true;
		case Expression::TOKEN_OP_ADD:
			r_op = Variant::OP_ADD;
			return true;
		case Expression::TOKEN_OP_SUB:
			r_op = Variant::OP_SUBTRACT;
			return true;
		case Expression::TOKEN_OP_MUL:
			r_op = Variant::OP_MULTIPLY;
			return true;
		case Expression::TOKEN_OP_DIV:
			r_op = Variant::OP_DIVIDE;
			return true;
		case Expression::TOKEN_OP_MOD:
			r_op = Variant::OP_MODULE;
			return true;
		case Expression::TOKEN_OP_POW:
			r_op = Variant::OP_POWER;
			return true;
		case Expression::TOKEN_OP_SHIFT_LEFT:
			r_op = Variant::OP_SHIFT_LEFT;
			return true;
		case Expression::TOKEN_OP_SHIFT_RIGHT:
			r_op = Variant::OP_SHIFT_RIGHT;
			return true;
		case Expression::TOKEN_OP_BIT_AND:
			r_op = Variant::OP_BIT_AND;
			return true;
		case Expression::TOKEN_OP_BIT_OR:
			r_op = Variant::OP_BIT_OR;
			return true;
		case Expression::TOKEN_OP_BIT_XOR:
			r_op = Variant::OP_BIT_XOR;
			return true;
		case Expression::TOKEN_OP_BIT_INVERT:
			r_op = Variant::OP_BIT_NEGATE;
			return true;
		default:
			return false;
	}
}

} // namespace

// Folds the tightest-binding operator first, the leftmost among equals, so that equal priorities
// group from the left. One left-to-right sweep per priority level gives the same tree and the same
// first error as picking that operator again after every fold, in linear time per level: a sweep
// meets a level's operators in pick order, and every tighter one is folded by then.
Expression::ENode *Expression::_reduce_items(ParseFrame &r_frame) {
	LocalVector<ParseItem> &items = r_frame.items;
	for (const ParseItem &item : items) {
		OperatorInfo info;
		if (item.is_op && !get_operator_info(item.op, info)) {
			_set_error("Parser bug, invalid operator in expression: " + String::num_int64(item.op));
			return nullptr;
		}
	}

	LocalVector<ParseItem> folded;
	for (int priority = 0; priority <= LOOSEST_PRIORITY && items.size() > 1; priority++) {
		folded.clear();
		for (uint32_t i = 0; i < items.size(); i++) {
			OperatorInfo info;
			if (!items[i].is_op || !get_operator_info(items[i].op, info) || info.priority != priority) {
				folded.push_back(items[i]);
				continue;
			}

			if (info.unary) {
				// A run of operators in front of an operand folds from the inside out, each as unary.
				uint32_t operand_pos = i;
				while (items[operand_pos].is_op) {
					operand_pos++;
					if (operand_pos == items.size()) {
						_set_error("Unexpected end of expression...");
						return nullptr;
					}
				}
				ENode *operand = items[operand_pos].node;
				for (uint32_t j = operand_pos; j-- > i;) {
					OperatorNode *node = _alloc_node<OperatorNode>();
					node->op = items[j].op;
					node->operands[0] = operand;
					operand = node;
				}
				ParseItem result;
				result.node = operand;
				folded.push_back(result);
				i = operand_pos;
				continue;
			}

			if (folded.is_empty() || i + 1 >= items.size() || folded[folded.size() - 1].is_op) {
				_set_error("Parser bug...");
				ERR_FAIL_V_MSG(nullptr, "Parser bug...");
			}
			if (items[i + 1].is_op) {
				_set_error("Unexpected two consecutive operators.");
				return nullptr;
			}
			OperatorNode *node = _alloc_node<OperatorNode>();
			node->op = items[i].op;
			node->operands[0] = folded[folded.size() - 1].node;
			node->operands[1] = items[i + 1].node;
			folded[folded.size() - 1].node = node;
			i++;
		}
		std::swap(items, folded);
	}

	if (items.size() > 1) {
		// Operands side by side with no operator left to join them.
		_set_error("Yet another parser bug....");
		ERR_FAIL_V_MSG(nullptr, "Yet another parser bug....");
	}
	return items[0].node;
}

// Once an error is recorded the parse can only fail and later messages are dropped, so every step
// stops at the first one.
Expression::ENode *Expression::_parse_expression() {
	enum Step {
		STEP_OPERAND,
		STEP_DICTIONARY_NEXT,
		STEP_ARRAY_NEXT,
		STEP_ARGUMENT_NEXT,
		STEP_POSTFIX,
		STEP_OPERATOR,
		STEP_REDUCE,
		STEP_RESUME,
	};

	LocalVector<ParseFrame> frames;
	frames.push_back(ParseFrame());
	Step step = STEP_OPERAND;
	// The finished expression of a popped frame, for the frame below it.
	ENode *finished = nullptr;
	Token token;

	const auto read = [&]() {
		_get_token(token);
		return !error_set;
	};
	// Opening a nested expression: the frame resumes when that expression is finished.
	const auto open_nested = [&](ParseFrame::Resume p_resume) {
		frames[frames.size() - 1].resume = p_resume;
		frames.push_back(ParseFrame());
		step = STEP_OPERAND;
	};

	while (true) {
		// Re-fetched every round: opening a nested frame may move the frames.
		ParseFrame &frame = frames[frames.size() - 1];
		switch (step) {
			case STEP_OPERAND: {
				if (!read()) {
					return nullptr;
				}
				switch (token.type) {
					case TOKEN_CURLY_OPEN:
						frame.operand = _alloc_node<DictionaryNode>();
						step = STEP_DICTIONARY_NEXT;
						break;
					case TOKEN_BRACKET_OPEN:
						frame.operand = _alloc_node<ArrayNode>();
						step = STEP_ARRAY_NEXT;
						break;
					case TOKEN_PAREN_OPEN:
						open_nested(ParseFrame::RESUME_PAREN);
						break;
					case TOKEN_IDENTIFIER: {
						const String name = token.value;
						const int32_t saved_pos = read_pos;
						if (!read()) {
							return nullptr;
						}
						if (token.type == TOKEN_PAREN_OPEN) {
							CallNode *call = _alloc_node<CallNode>();
							call->method = StringName(name);
							call->base = _alloc_node<SelfNode>();
							frame.operand = call;
							frame.arguments = &call->arguments;
							frame.builtin = nullptr;
							step = STEP_ARGUMENT_NEXT;
							break;
						}
						read_pos = saved_pos;
						const int64_t input_index = input_names.find(name);
						if (input_index >= 0) {
							InputNode *input = _alloc_node<InputNode>();
							input->index = int32_t(input_index);
							frame.operand = input;
						} else {
							// A name that is no input is a member of the base instance.
							NamedIndexNode *member = _alloc_node<NamedIndexNode>();
							member->base = _alloc_node<SelfNode>();
							member->name = StringName(name);
							frame.operand = member;
						}
						step = STEP_POSTFIX;
					} break;
					case TOKEN_BUILTIN_FUNC: {
						const String name = token.value;
						if (!read()) {
							return nullptr;
						}
						if (token.type != TOKEN_PAREN_OPEN) {
							_set_error("Expected '('");
							return nullptr;
						}
						BuiltinFuncNode *function = _alloc_node<BuiltinFuncNode>();
						function->function = StringName(name);
						frame.operand = function;
						frame.arguments = &function->arguments;
						frame.builtin = function;
						step = STEP_ARGUMENT_NEXT;
					} break;
					case TOKEN_SELF:
						frame.operand = _alloc_node<SelfNode>();
						step = STEP_POSTFIX;
						break;
					case TOKEN_CONSTANT: {
						ConstantNode *constant = _alloc_node<ConstantNode>();
						constant->value = token.value;
						frame.operand = constant;
						step = STEP_POSTFIX;
					} break;
					case TOKEN_BASIC_TYPE: {
						const Variant::Type type = Variant::Type(int64_t(token.value));
						if (!read()) {
							return nullptr;
						}
						if (token.type != TOKEN_PAREN_OPEN) {
							_set_error("Expected '('");
							return nullptr;
						}
						ConstructorNode *constructor = _alloc_node<ConstructorNode>();
						constructor->type = type;
						frame.operand = constructor;
						frame.arguments = &constructor->arguments;
						frame.builtin = nullptr;
						step = STEP_ARGUMENT_NEXT;
					} break;
					case TOKEN_OP_NOT: {
						ParseItem item;
						item.is_op = true;
						item.op = Variant::OP_NOT;
						frame.items.push_back(item);
					} break;
					case TOKEN_OP_SUB: {
						ParseItem item;
						item.is_op = true;
						item.op = Variant::OP_NEGATE;
						frame.items.push_back(item);
					} break;
					case TOKEN_INPUT: {
						InputNode *input = _alloc_node<InputNode>();
						input->index = int32_t(int64_t(token.value));
						frame.operand = input;
						step = STEP_POSTFIX;
					} break;
					default:
						_set_error("Expected expression.");
						return nullptr;
				}
			} break;

			case STEP_DICTIONARY_NEXT:
			case STEP_ARRAY_NEXT:
			case STEP_ARGUMENT_NEXT: {
				TokenType closing = TOKEN_PAREN_CLOSE;
				ParseFrame::Resume resume = ParseFrame::RESUME_ARGUMENT;
				if (step == STEP_DICTIONARY_NEXT) {
					closing = TOKEN_CURLY_CLOSE;
					resume = ParseFrame::RESUME_DICTIONARY_KEY;
				} else if (step == STEP_ARRAY_NEXT) {
					closing = TOKEN_BRACKET_CLOSE;
					resume = ParseFrame::RESUME_ARRAY_ELEMENT;
				}
				const int32_t saved_pos = read_pos;
				if (!read()) {
					return nullptr;
				}
				if (token.type != closing) {
					read_pos = saved_pos;
					open_nested(resume);
					break;
				}
				if (step == STEP_ARGUMENT_NEXT && frame.builtin != nullptr &&
						!Variant::is_utility_function_vararg(frame.builtin->function)) {
					const int expected = Variant::get_utility_function_argument_count(frame.builtin->function);
					if (expected != frame.builtin->arguments.size()) {
						_set_error("Builtin func '" + String(frame.builtin->function) + "' expects " +
								String::num_int64(expected) + " argument(s).");
						return nullptr;
					}
				}
				step = STEP_POSTFIX;
			} break;

			case STEP_POSTFIX: {
				const int32_t saved_pos = read_pos;
				if (!read()) {
					return nullptr;
				}
				if (token.type == TOKEN_BRACKET_OPEN) {
					IndexNode *index = _alloc_node<IndexNode>();
					index->base = frame.operand;
					frame.operand = index;
					open_nested(ParseFrame::RESUME_INDEX_KEY);
					break;
				}
				if (token.type != TOKEN_PERIOD) {
					read_pos = saved_pos;
					step = STEP_OPERATOR;
					break;
				}
				if (!read()) {
					return nullptr;
				}
				if (token.type != TOKEN_IDENTIFIER && token.type != TOKEN_BUILTIN_FUNC) {
					_set_error("Expected identifier after '.'");
					return nullptr;
				}
				const StringName name = StringName(String(token.value));
				const int32_t name_end = read_pos;
				if (!read()) {
					return nullptr;
				}
				if (token.type == TOKEN_PAREN_OPEN) {
					CallNode *call = _alloc_node<CallNode>();
					call->base = frame.operand;
					call->method = name;
					frame.operand = call;
					frame.arguments = &call->arguments;
					frame.builtin = nullptr;
					step = STEP_ARGUMENT_NEXT;
					break;
				}
				read_pos = name_end;
				NamedIndexNode *member = _alloc_node<NamedIndexNode>();
				member->base = frame.operand;
				member->name = name;
				frame.operand = member;
			} break;

			case STEP_OPERATOR: {
				ParseItem operand;
				operand.node = frame.operand;
				frame.items.push_back(operand);
				frame.operand = nullptr;

				const int32_t saved_pos = read_pos;
				if (!read()) {
					return nullptr;
				}
				ParseItem op;
				op.is_op = true;
				if (get_token_operator(token.type, op.op)) {
					frame.items.push_back(op);
					step = STEP_OPERAND;
				} else {
					// The token belongs to whoever reads after this expression.
					read_pos = saved_pos;
					step = STEP_REDUCE;
				}
			} break;

			case STEP_REDUCE: {
				ENode *result = _reduce_items(frame);
				if (result == nullptr) {
					return nullptr;
				}
				frames.resize(frames.size() - 1);
				if (frames.is_empty()) {
					return result;
				}
				finished = result;
				step = STEP_RESUME;
			} break;

			case STEP_RESUME: {
				switch (frame.resume) {
					case ParseFrame::RESUME_PAREN:
						if (!read()) {
							return nullptr;
						}
						if (token.type != TOKEN_PAREN_CLOSE) {
							_set_error("Expected ')'");
							return nullptr;
						}
						frame.operand = finished;
						step = STEP_POSTFIX;
						break;
					case ParseFrame::RESUME_DICTIONARY_KEY:
						static_cast<DictionaryNode *>(frame.operand)->entries.push_back(finished);
						if (!read()) {
							return nullptr;
						}
						if (token.type != TOKEN_COLON) {
							_set_error("Expected ':'");
							return nullptr;
						}
						open_nested(ParseFrame::RESUME_DICTIONARY_VALUE);
						break;
					case ParseFrame::RESUME_DICTIONARY_VALUE:
					case ParseFrame::RESUME_ARRAY_ELEMENT:
					case ParseFrame::RESUME_ARGUMENT: {
						TokenType closing = TOKEN_PAREN_CLOSE;
						const char *message = "Expected ',' or ')'";
						if (frame.resume == ParseFrame::RESUME_DICTIONARY_VALUE) {
							static_cast<DictionaryNode *>(frame.operand)->entries.push_back(finished);
							closing = TOKEN_CURLY_CLOSE;
							message = "Expected ',' or '}'";
							step = STEP_DICTIONARY_NEXT;
						} else if (frame.resume == ParseFrame::RESUME_ARRAY_ELEMENT) {
							static_cast<ArrayNode *>(frame.operand)->elements.push_back(finished);
							closing = TOKEN_BRACKET_CLOSE;
							message = "Expected ',' or ']'";
							step = STEP_ARRAY_NEXT;
						} else {
							frame.arguments->push_back(finished);
							step = STEP_ARGUMENT_NEXT;
						}
						// A comma is consumed, so a trailing one is allowed; the closing token is left for the loop.
						const int32_t saved_pos = read_pos;
						if (!read()) {
							return nullptr;
						}
						if (token.type == closing) {
							read_pos = saved_pos;
						} else if (token.type != TOKEN_COMMA) {
							_set_error(message);
							return nullptr;
						}
					} break;
					case ParseFrame::RESUME_INDEX_KEY:
						static_cast<IndexNode *>(frame.operand)->key = finished;
						if (!read()) {
							return nullptr;
						}
						if (token.type != TOKEN_BRACKET_CLOSE) {
							_set_error("Expected ']' at end of index.");
							return nullptr;
						}
						step = STEP_POSTFIX;
						break;
				}
			} break;
		}
	}
}

Error Expression::parse(const String &p_expression, const Vector<String> &p_input_names) {
	if (all_nodes != nullptr) {
		_free_nodes();
	}
	error_text = String();
	error_set = false;
	read_pos = 0;
	input_names = p_input_names;
	text = p_expression;

	root = _parse_expression();
	if (error_set) {
		_free_nodes();
		return ERR_INVALID_PARAMETER;
	}
	_flatten();
	return OK;
}

void Expression::_free_nodes() {
	// Along the chain, not the tree, so that neither the tree's shape nor its depth matters.
	while (all_nodes != nullptr) {
		ENode *next = all_nodes->next;
		memdelete(all_nodes);
		all_nodes = next;
	}
	root = nullptr;
	program_nodes.clear();
	program_child_counts.clear();
	program_depth = 0;
}
