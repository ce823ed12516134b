// Expression: parses one line of the expression language into a node tree and evaluates it.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <cstdint>

class Expression : public RefCounted {
	ZMCLASS(Expression, RefCounted);

public:
	// The tree's node classes; their layout is private to the implementation (expression_nodes.h).
	struct ENode;
	struct InputNode;
	struct ConstantNode;
	struct SelfNode;
	struct OperatorNode;
	struct IndexNode;
	struct NamedIndexNode;
	struct ArrayNode;
	struct DictionaryNode;
	struct ConstructorNode;
	struct BuiltinFuncNode;
	struct CallNode;

	enum TokenType : int32_t {
		TOKEN_CURLY_OPEN,
		TOKEN_CURLY_CLOSE,
		TOKEN_BRACKET_OPEN,
		TOKEN_BRACKET_CLOSE,
		TOKEN_PAREN_OPEN,
		TOKEN_PAREN_CLOSE,
		TOKEN_IDENTIFIER,
		TOKEN_BUILTIN_FUNC,
		TOKEN_SELF,
		TOKEN_CONSTANT,
		TOKEN_BASIC_TYPE,
		TOKEN_COLON,
		TOKEN_COMMA,
		TOKEN_PERIOD,
		TOKEN_OP_IN,
		TOKEN_OP_EQUAL,
		TOKEN_OP_NOT_EQUAL,
		TOKEN_OP_LESS,
		TOKEN_OP_LESS_EQUAL,
		TOKEN_OP_GREATER,
		TOKEN_OP_GREATER_EQUAL,
		TOKEN_OP_AND,
		TOKEN_OP_OR,
		TOKEN_OP_NOT,
		TOKEN_OP_ADD,
		TOKEN_OP_SUB,
		TOKEN_OP_MUL,
		TOKEN_OP_DIV,
		TOKEN_OP_MOD,
		TOKEN_OP_POW,
		TOKEN_OP_SHIFT_LEFT,
		TOKEN_OP_SHIFT_RIGHT,
		TOKEN_OP_BIT_AND,
		TOKEN_OP_BIT_OR,
		TOKEN_OP_BIT_XOR,
		TOKEN_OP_BIT_INVERT,
		TOKEN_INPUT,
		TOKEN_EOF,
		TOKEN_ERROR,
		TOKEN_MAX,
	};

	struct Token {
		TokenType type = TOKEN_EOF;
		Variant value;
	};

private:
	// Parser state, private to the parser's source.
	struct ParseItem;
	struct ParseFrame;

	String text;
	int32_t read_pos = 0;
	String error_text;
	// True until the first successful parse, so that a fresh object refuses to execute.
	bool error_set = true;
	ENode *root = nullptr;
	// Every node of the current tree, newest first; the chain owns them, child pointers do not.
	ENode *all_nodes = nullptr;
	Vector<String> input_names;
	bool execution_failed = false;
	// The tree in evaluation order, children before their parent, with each node's child count and
	// the value stack's peak: executing walks this list instead of the tree.
	Vector<const ENode *> program_nodes;
	Vector<uint32_t> program_child_counts;
	uint32_t program_depth = 0;

	// Tokenizer helpers.
	char32_t _read_char();
	char32_t _peek_char() const;
	Error _token_error(Token &r_token, const char *p_message);
	Error _read_string(char32_t p_quote, Token &r_token);
	Error _read_number(char32_t p_first, Token &r_token);
	void _read_identifier(char32_t p_first, Token &r_token);

	// Only the first message of a parse survives.
	void _set_error(const String &p_message);

	template <typename T>
	T *_alloc_node();
	void _free_nodes();

	ENode *_parse_expression();
	ENode *_reduce_items(ParseFrame &r_frame);

	void _flatten();
	bool _run_program(const Array &p_inputs, Object *p_instance, Variant &r_ret, String &r_error_text,
			bool p_const_calls_only);

protected:
	static void _bind_methods();

	// Reads the next token from `text` at `read_pos`; the parser calls it for every token.
	virtual Error _get_token(Token &r_token);

public:
	Error parse(const String &p_expression, const Vector<String> &p_input_names = Vector<String>());
	Variant execute(const Array &p_inputs = Array(), Object *p_base = nullptr, bool p_show_error = true,
			bool p_const_calls_only = false);
	bool has_execute_failed() const { return execution_failed; }
	String get_error_text() const { return error_text; }

	Expression() = default;
	~Expression() override;
};
