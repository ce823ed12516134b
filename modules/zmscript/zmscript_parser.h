// The ZMScript parser: syntax tree nodes, script data types and the recursive-descent parser.
#pragma once

#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"
#include "modules/zmscript/zmscript_tokenizer.h"

class Resource;
class Script;
class ZMScriptParserRef;

class ZMScriptParser {
public:
	struct Node;
	struct AnnotationNode;
	struct ArrayNode;
	struct AssertNode;
	struct AssignableNode;
	struct AssignmentNode;
	struct AwaitNode;
	struct BinaryOpNode;
	struct BreakNode;
	struct BreakpointNode;
	struct CallNode;
	struct CastNode;
	struct ClassNode;
	struct ConstantNode;
	struct ContinueNode;
	struct DictionaryNode;
	struct EnumNode;
	struct ExpressionNode;
	struct ForNode;
	struct FunctionNode;
	struct GetNodeNode;
	struct IdentifierNode;
	struct IfNode;
	struct LambdaNode;
	struct LiteralNode;
	struct MatchNode;
	struct MatchBranchNode;
	struct ParameterNode;
	struct PassNode;
	struct PatternNode;
	struct PreloadNode;
	struct ReturnNode;
	struct SelfNode;
	struct SignalNode;
	struct SubscriptNode;
	struct SuiteNode;
	struct TernaryOpNode;
	struct TypeNode;
	struct TypeTestNode;
	struct UnaryOpNode;
	struct VariableNode;
	struct WhileNode;

	class DataType {
	public:
		enum Kind {
			BUILTIN,
			NATIVE,
			SCRIPT,
			CLASS,
			ENUM,
			VARIANT,
			RESOLVING,
			UNRESOLVED,
		};
		enum TypeSource {
			UNDETECTED,
			INFERRED,
			ANNOTATED_EXPLICIT,
			ANNOTATED_INFERRED,
		};

		Vector<DataType> container_element_types;
		Kind kind = UNRESOLVED;
		TypeSource type_source = UNDETECTED;
		bool is_constant = false;
		bool is_read_only = false;
		bool is_meta_type = false;
		bool is_pseudo_type = false;
		bool is_coroutine = false;
		Variant::Type builtin_type = Variant::NIL;
		StringName native_type;
		StringName enum_type;
		Ref<Script> script_type;
		String script_path;
		ClassNode *class_type = nullptr;
		MethodInfo method_info;
		HashMap<StringName, int64_t> enum_values;

		DataType();
		DataType(const DataType &p_other);
		DataType &operator=(const DataType &p_other);
		~DataType();

		bool is_set() const { return kind != RESOLVING && kind != UNRESOLVED; }
		bool is_hard_type() const { return type_source > INFERRED; }
		bool has_no_type() const { return type_source == UNDETECTED; }
		bool has_container_element_type(int p_index) const {
			return p_index >= 0 && p_index < container_element_types.size();
		}
		bool has_container_element_types() const { return !container_element_types.is_empty(); }
		DataType get_container_element_type(int p_index) const;
		// The element type at the index, or the weak variant type where there is none.
		DataType get_container_element_type_or_variant(int p_index) const;
		// Grows the element list with weak variant types up to the index.
		void set_container_element_type(int p_index, const DataType &p_type);
		bool is_packed_array_type() const;
		DataType get_packed_array_element_type() const;
		bool operator==(const DataType &p_other) const;
		bool operator!=(const DataType &p_other) const { return !(*this == p_other); }

		String to_string() const;
		String to_property_info_hint_string() const;
		PropertyInfo to_property_info(const String &p_name) const;
		bool can_reference(const DataType &p_other) const;
	};

	struct ParserError {
		String message;
		int start_line = 0;
		int start_column = 0;
		int end_line = 0;
		int end_column = 0;
	};

	typedef bool (ZMScriptParser::*AnnotationAction)(AnnotationNode *p_annotation, Node *p_target,
			ClassNode *p_class);

	struct AnnotationInfo {
		enum TargetKind {
			NONE = 0,
			SCRIPT = 1 << 0,
			CLASS = 1 << 1,
			VARIABLE = 1 << 2,
			CONSTANT = 1 << 3,
			SIGNAL = 1 << 4,
			FUNCTION = 1 << 5,
			STATEMENT = 1 << 6,
			STANDALONE = 1 << 7,
			CLASS_LEVEL = CLASS | VARIABLE | CONSTANT | SIGNAL | FUNCTION,
		};
		uint32_t target_kind = 0;
		AnnotationAction apply = nullptr;
		MethodInfo info;
	};

	struct Node {
		enum Type {
			NONE,
			ANNOTATION,
			ARRAY,
			ASSERT,
			ASSIGNMENT,
			AWAIT,
			BINARY_OPERATOR,
			BREAK,
			BREAKPOINT,
			CALL,
			CAST,
			CLASS,
			CONSTANT,
			CONTINUE,
			DICTIONARY,
			ENUM,
			FOR,
			FUNCTION,
			GET_NODE,
			IDENTIFIER,
			IF,
			LAMBDA,
			LITERAL,
			MATCH,
			MATCH_BRANCH,
			PARAMETER,
			PASS,
			PATTERN,
			PRELOAD,
			RETURN,
			SELF,
			SIGNAL,
			SUBSCRIPT,
			SUITE,
			TERNARY_OPERATOR,
			TYPE,
			TYPE_TEST,
			UNARY_OPERATOR,
			VARIABLE,
			WHILE,
		};

		Type type = NONE;
		int start_line = 0;
		int start_column = 0;
		int end_line = 0;
		int end_column = 0;
		Node *next = nullptr;
		List<AnnotationNode *> annotations;
		DataType datatype;

		virtual DataType get_datatype() const { return datatype; }
		virtual void set_datatype(const DataType &p_datatype) { datatype = p_datatype; }
		virtual bool is_expression() const { return false; }
		virtual ~Node() {}
	};

	struct ExpressionNode : public Node {
		bool reduced = false;
		bool is_constant = false;
		Variant reduced_value;

		bool is_expression() const override { return true; }
	};

	struct AssignableNode : public Node {
		IdentifierNode *identifier = nullptr;
		ExpressionNode *initializer = nullptr;
		TypeNode *datatype_specifier = nullptr;
		bool infer_datatype = false;
		bool use_conversion_assign = false;
		int usages = 0;
	};

	struct AnnotationNode : public Node {
		StringName name;
		Vector<ExpressionNode *> arguments;
		Vector<Variant> resolved_arguments;
		const AnnotationInfo *info = nullptr;
		PropertyInfo export_info;
		bool is_resolved = false;
		bool is_applied = false;

		bool apply(ZMScriptParser *p_parser, Node *p_target, ClassNode *p_class);
		AnnotationNode() { type = ANNOTATION; }
	};

	struct ArrayNode : public ExpressionNode {
		Vector<ExpressionNode *> elements;
		ArrayNode() { type = ARRAY; }
	};

	struct AssertNode : public Node {
		ExpressionNode *condition = nullptr;
		ExpressionNode *message = nullptr;
		AssertNode() { type = ASSERT; }
	};

	struct AssignmentNode : public ExpressionNode {
		enum Operation {
			ASSIGN_NONE,
			ASSIGN_ADD,
			ASSIGN_SUBTRACT,
			ASSIGN_MULTIPLY,
			ASSIGN_DIVIDE,
			ASSIGN_MODULO,
			ASSIGN_POWER,
			ASSIGN_SHIFT_LEFT,
			ASSIGN_SHIFT_RIGHT,
			ASSIGN_BIT_AND,
			ASSIGN_BIT_OR,
			ASSIGN_BIT_XOR,
		};
		Operation operation = ASSIGN_NONE;
		Variant::Operator variant_op = Variant::OP_MAX;
		ExpressionNode *assignee = nullptr;
		ExpressionNode *assigned_value = nullptr;
		bool use_conversion_assign = false;
		AssignmentNode() { type = ASSIGNMENT; }
	};

	struct AwaitNode : public ExpressionNode {
		ExpressionNode *to_await = nullptr;
		AwaitNode() { type = AWAIT; }
	};

	struct BinaryOpNode : public ExpressionNode {
		enum OpType {
			BINARY_ADD,
			BINARY_SUBTRACT,
			BINARY_MULTIPLY,
			BINARY_DIVIDE,
			BINARY_MODULO,
			BINARY_POWER,
			BINARY_SHIFT_LEFT,
			BINARY_SHIFT_RIGHT,
			BINARY_BIT_AND,
			BINARY_BIT_OR,
			BINARY_BIT_XOR,
			BINARY_AND,
			BINARY_OR,
			BINARY_CONTENT_TEST,
			BINARY_EQUAL,
			BINARY_NOT_EQUAL,
			BINARY_LESS,
			BINARY_LESS_EQUAL,
			BINARY_GREATER,
			BINARY_GREATER_EQUAL,
		};
		OpType operation = OpType(0);
		Variant::Operator variant_op = Variant::OP_MAX;
		ExpressionNode *left_operand = nullptr;
		ExpressionNode *right_operand = nullptr;
		BinaryOpNode() { type = BINARY_OPERATOR; }
	};

	struct BreakNode : public Node {
		BreakNode() { type = BREAK; }
	};

	struct BreakpointNode : public Node {
		BreakpointNode() { type = BREAKPOINT; }
	};

	struct CallNode : public ExpressionNode {
		ExpressionNode *callee = nullptr;
		Vector<ExpressionNode *> arguments;
		StringName function_name;
		bool is_super = false;
		bool is_static = false;
		CallNode() { type = CALL; }
	};

	struct CastNode : public ExpressionNode {
		ExpressionNode *operand = nullptr;
		TypeNode *cast_type = nullptr;
		CastNode() { type = CAST; }
	};

	struct EnumNode : public Node {
		struct Value {
			IdentifierNode *identifier = nullptr;
			ExpressionNode *custom_value = nullptr;
			EnumNode *parent_enum = nullptr;
			int index = -1;
			bool resolved = false;
			int64_t value = 0;
			int line = 0;
			int start_column = 0;
			int end_column = 0;
		};
		IdentifierNode *identifier = nullptr;
		Vector<Value> values;
		Variant dictionary;
		EnumNode() { type = ENUM; }
	};

	struct ClassNode : public Node {
		struct Member {
			enum Type {
				UNDEFINED,
				CLASS,
				CONSTANT,
				FUNCTION,
				SIGNAL,
				VARIABLE,
				ENUM,
				ENUM_VALUE,
				GROUP,
			};
			Type type = UNDEFINED;
			union {
				ClassNode *class_node = nullptr;
				ConstantNode *constant;
				FunctionNode *function;
				SignalNode *signal;
				VariableNode *variable;
				EnumNode *enum_node;
				AnnotationNode *annotation;
			};
			EnumNode::Value enum_value;

			String kind_name() const;
			Node *get_source_node() const;
			DataType get_datatype() const;
		};

		IdentifierNode *identifier = nullptr;
		String icon_path;
		String simplified_icon_path;
		Vector<Member> members;
		HashMap<StringName, int> members_indices;
		ClassNode *outer = nullptr;
		bool extends_used = false;
		bool onready_used = false;
		bool is_abstract = false;
		bool has_static_data = false;
		bool annotated_static_unload = false;
		String extends_path;
		Vector<IdentifierNode *> extends;
		DataType base_type;
		String fqcn;
		bool resolved_interface = false;
		bool resolved_body = false;

		bool has_member(const StringName &p_name) const { return members_indices.has(p_name); }
		const Member &get_member(const StringName &p_name) const { return members[members_indices[p_name]]; }
		template <typename T>
		void add_member(T *p_member_node);
		void add_member_group(AnnotationNode *p_annotation);
		ClassNode() { type = CLASS; }
	};

	struct ConstantNode : public AssignableNode {
		ConstantNode() { type = CONSTANT; }
	};

	struct ContinueNode : public Node {
		ContinueNode() { type = CONTINUE; }
	};

	struct DictionaryNode : public ExpressionNode {
		struct Pair {
			ExpressionNode *key = nullptr;
			ExpressionNode *value = nullptr;
		};
		enum Style {
			LUA_STYLE,
			COLON_STYLE,
		};
		Vector<Pair> elements;
		Style style = COLON_STYLE;
		DictionaryNode() { type = DICTIONARY; }
	};

	struct ForNode : public Node {
		IdentifierNode *variable = nullptr;
		TypeNode *datatype_specifier = nullptr;
		bool use_conversion_assign = false;
		ExpressionNode *list = nullptr;
		SuiteNode *loop = nullptr;
		ForNode() { type = FOR; }
	};

	struct FunctionNode : public Node {
		IdentifierNode *identifier = nullptr;
		Vector<ParameterNode *> parameters;
		HashMap<StringName, int> parameters_indices;
		ParameterNode *rest_parameter = nullptr;
		TypeNode *return_type = nullptr;
		SuiteNode *body = nullptr;
		bool is_abstract = false;
		bool is_static = false;
		bool is_coroutine = false;
		Variant rpc_config;
		MethodInfo info;
		LambdaNode *source_lambda = nullptr;
		Vector<Variant> default_arg_values;
		bool resolved_signature = false;
		bool resolved_body = false;
		FunctionNode() { type = FUNCTION; }
	};

	struct GetNodeNode : public ExpressionNode {
		String full_path;
		bool use_dollar = true;
		GetNodeNode() { type = GET_NODE; }
	};

	struct IdentifierNode : public ExpressionNode {
		enum Source {
			UNDEFINED_SOURCE,
			FUNCTION_PARAMETER,
			LOCAL_VARIABLE,
			LOCAL_CONSTANT,
			LOCAL_ITERATOR,
			LOCAL_BIND,
			MEMBER_VARIABLE,
			MEMBER_CONSTANT,
			MEMBER_FUNCTION,
			MEMBER_SIGNAL,
			MEMBER_CLASS,
			INHERITED_VARIABLE,
			STATIC_VARIABLE,
			NATIVE_CLASS,
		};
		StringName name;
		SuiteNode *suite = nullptr;
		Source source = UNDEFINED_SOURCE;
		// The declaration named: a parameter, variable, constant, signal or function node, or the
		// identifier that declares an iterator or a pattern bind, as `source` says.
		Node *source_node = nullptr;
		bool function_source_is_static = false;
		FunctionNode *source_function = nullptr;
		int usages = 0;
		IdentifierNode() { type = IDENTIFIER; }
	};

	struct IfNode : public Node {
		ExpressionNode *condition = nullptr;
		SuiteNode *true_block = nullptr;
		SuiteNode *false_block = nullptr;
		IfNode() { type = IF; }
	};

	struct LambdaNode : public ExpressionNode {
		FunctionNode *function = nullptr;
		FunctionNode *parent_function = nullptr;
		LambdaNode *parent_lambda = nullptr;
		Vector<IdentifierNode *> captures;
		HashMap<StringName, int> captures_indices;
		bool use_self = false;
		LambdaNode() { type = LAMBDA; }
	};

	struct LiteralNode : public ExpressionNode {
		Variant value;
		LiteralNode() { type = LITERAL; }
	};

	struct MatchNode : public Node {
		ExpressionNode *test = nullptr;
		Vector<MatchBranchNode *> branches;
		MatchNode() { type = MATCH; }
	};

	struct MatchBranchNode : public Node {
		Vector<PatternNode *> patterns;
		SuiteNode *block = nullptr;
		bool has_wildcard = false;
		SuiteNode *guard_body = nullptr;
		MatchBranchNode() { type = MATCH_BRANCH; }
	};

	struct ParameterNode : public AssignableNode {
		ParameterNode() { type = PARAMETER; }
	};

	struct PassNode : public Node {
		PassNode() { type = PASS; }
	};

	struct PatternNode : public Node {
		enum Type {
			PT_LITERAL,
			PT_EXPRESSION,
			PT_BIND,
			PT_ARRAY,
			PT_DICTIONARY,
			PT_REST,
			PT_WILDCARD,
		};
		struct Pair {
			ExpressionNode *key = nullptr;
			PatternNode *value_pattern = nullptr;
		};
		Type pattern_type = PT_LITERAL;
		union {
			LiteralNode *literal = nullptr;
			IdentifierNode *bind;
			ExpressionNode *expression;
		};
		Vector<PatternNode *> array;
		bool rest_used = false;
		Vector<Pair> dictionary;
		HashMap<StringName, IdentifierNode *> binds;
		PatternNode() { type = PATTERN; }
	};

	struct PreloadNode : public ExpressionNode {
		ExpressionNode *path = nullptr;
		String resolved_path;
		Ref<Resource> resource;
		PreloadNode();
		~PreloadNode() override;
	};

	struct ReturnNode : public Node {
		ExpressionNode *return_value = nullptr;
		bool void_return = false;
		bool use_conversion_assign = false;
		ReturnNode() { type = RETURN; }
	};

	struct SelfNode : public ExpressionNode {
		ClassNode *current_class = nullptr;
		SelfNode() { type = SELF; }
	};

	struct SignalNode : public Node {
		IdentifierNode *identifier = nullptr;
		Vector<ParameterNode *> parameters;
		HashMap<StringName, int> parameters_indices;
		MethodInfo method_info;
		int usages = 0;
		SignalNode() { type = SIGNAL; }
	};

	struct SubscriptNode : public ExpressionNode {
		ExpressionNode *base = nullptr;
		union {
			ExpressionNode *index = nullptr;
			IdentifierNode *attribute;
		};
		bool is_attribute = false;
		SubscriptNode() { type = SUBSCRIPT; }
	};

	struct SuiteNode : public Node {
		struct Local {
			enum Type {
				UNDEFINED,
				CONSTANT,
				VARIABLE,
				PARAMETER,
				FOR_VARIABLE,
				PATTERN_BIND,
			};
			Type type = UNDEFINED;
			// The declaring constant, variable or parameter, or the identifier of an iterator or bind.
			Node *node = nullptr;
			StringName name;
			FunctionNode *source_function = nullptr;
			int start_line = 0;
			int start_column = 0;
			int end_line = 0;
			int end_column = 0;

			String get_name() const;
			DataType get_datatype() const;
		};

		SuiteNode *parent_block = nullptr;
		Vector<Node *> statements;
		Local empty;
		Vector<Local> locals;
		HashMap<StringName, int> locals_indices;
		FunctionNode *parent_function = nullptr;
		IfNode *parent_if = nullptr;
		bool has_return = false;
		bool has_continue = false;
		bool is_in_loop = false;

		bool has_local(const StringName &p_name) const;
		const Local &get_local(const StringName &p_name) const;
		void add_local(Local::Type p_type, Node *p_node, FunctionNode *p_source_function);
		SuiteNode() { type = SUITE; }
	};

	struct TernaryOpNode : public ExpressionNode {
		ExpressionNode *condition = nullptr;
		ExpressionNode *true_expr = nullptr;
		ExpressionNode *false_expr = nullptr;
		TernaryOpNode() { type = TERNARY_OPERATOR; }
	};

	struct TypeNode : public Node {
		Vector<IdentifierNode *> type_chain;
		Vector<TypeNode *> container_types;
		TypeNode() { type = TYPE; }
	};

	struct TypeTestNode : public ExpressionNode {
		ExpressionNode *operand = nullptr;
		TypeNode *test_type = nullptr;
		DataType test_datatype;
		TypeTestNode() { type = TYPE_TEST; }
	};

	struct UnaryOpNode : public ExpressionNode {
		enum OpType {
			UNARY_PLUS,
			UNARY_MINUS,
			UNARY_BIT_NOT,
			UNARY_NOT,
		};
		OpType operation = UNARY_PLUS;
		Variant::Operator variant_op = Variant::OP_MAX;
		ExpressionNode *operand = nullptr;
		UnaryOpNode() { type = UNARY_OPERATOR; }
	};

	struct VariableNode : public AssignableNode {
		enum PropertyStyle {
			PROP_NONE,
			PROP_INLINE,
			PROP_SETGET,
		};
		PropertyStyle property = PROP_NONE;
		union {
			FunctionNode *setter = nullptr;
			IdentifierNode *setter_pointer;
		};
		IdentifierNode *setter_parameter = nullptr;
		union {
			FunctionNode *getter = nullptr;
			IdentifierNode *getter_pointer;
		};
		bool exported = false;
		bool onready = false;
		PropertyInfo export_info;
		int assignments = 0;
		bool is_static = false;
		VariableNode() { type = VARIABLE; }
	};

	struct WhileNode : public Node {
		ExpressionNode *condition = nullptr;
		SuiteNode *loop = nullptr;
		WhileNode() { type = WHILE; }
	};

	enum CompletionType {
		COMPLETION_NONE,
		COMPLETION_ANNOTATION,
		COMPLETION_ANNOTATION_ARGUMENTS,
		COMPLETION_ASSIGN,
		COMPLETION_ATTRIBUTE,
		COMPLETION_ATTRIBUTE_METHOD,
		COMPLETION_BUILT_IN_TYPE_CONSTANT_OR_STATIC_METHOD,
		COMPLETION_CALL_ARGUMENTS,
		COMPLETION_DECLARATION_NAME,
		COMPLETION_GET_NODE,
		COMPLETION_IDENTIFIER,
		COMPLETION_INHERIT_TYPE,
		COMPLETION_METHOD,
		COMPLETION_OVERRIDE_METHOD,
		COMPLETION_PROPERTY_DECLARATION,
		COMPLETION_PROPERTY_DECLARATION_OR_TYPE,
		COMPLETION_PROPERTY_METHOD,
		COMPLETION_RESOURCE_PATH,
		COMPLETION_SUBSCRIPT,
		COMPLETION_SUPER,
		COMPLETION_SUPER_METHOD,
		COMPLETION_TYPE_ATTRIBUTE,
		COMPLETION_TYPE_NAME,
		COMPLETION_TYPE_NAME_OR_VOID,
	};

	struct CompletionCall {
		Node *call = nullptr;
		int argument = -1;
	};

	struct CompletionContext {
		CompletionType type = COMPLETION_NONE;
		ClassNode *current_class = nullptr;
		FunctionNode *current_function = nullptr;
		SuiteNode *current_suite = nullptr;
		int current_line = -1;
		int current_argument = -1;
		Variant::Type builtin_type = Variant::VARIANT_MAX;
		Node *node = nullptr;
		Object *base = nullptr;
		ZMScriptParser *parser = nullptr;
		CompletionCall call;
	};

	// Deeper nesting of expressions, blocks, types, patterns or classes is refused: every level is a
	// native recursion here and in the passes that walk the tree later, and this bound keeps all of
	// them well inside a 1 MB thread stack.
	static constexpr int MAX_NESTING_DEPTH = 64;

private:
	friend class ZMScriptParserTestAccess;
	friend class ZMScriptAnalyzer;

	using Token = ZMScriptTokenizer::Token;

	bool is_tool = false;
	String script_path;
	bool for_completion = false;
	bool parse_body = true;
	bool panic_mode = false;
	bool can_break = false;
	bool can_continue = false;
	List<bool> multiline_stack;
	ClassNode *head = nullptr;
	Node *list = nullptr;
	List<ParserError> errors;
	HashMap<String, Ref<ZMScriptParserRef>> depended_parsers;
	ZMScriptTokenizer *tokenizer = nullptr;
	Token previous;
	Token current;
	ClassNode *current_class = nullptr;
	FunctionNode *current_function = nullptr;
	LambdaNode *current_lambda = nullptr;
	SuiteNode *current_suite = nullptr;
	CompletionContext completion_context;
	List<CompletionCall> completion_call_stack;
	bool in_lambda = false;
	bool lambda_ended = false;
	List<AnnotationNode *> annotation_stack;
	List<Node *> nodes_in_progress;
	int nesting_depth = 0;

	static HashMap<StringName, Variant::Type> builtin_types;
	static HashMap<StringName, AnnotationInfo> valid_annotations;

	typedef ExpressionNode *(ZMScriptParser::*ParseFunction)(ExpressionNode *p_previous_operand, bool p_can_assign);

	enum PrecedenceLevel {
		LEVEL_NONE,
		LEVEL_ASSIGNMENT,
		LEVEL_CAST,
		LEVEL_TERNARY,
		LEVEL_OR,
		LEVEL_AND,
		LEVEL_NOT,
		LEVEL_CONTENT_TEST,
		LEVEL_COMPARISON,
		LEVEL_BIT_OR,
		LEVEL_BIT_XOR,
		LEVEL_BIT_AND,
		LEVEL_SHIFT,
		LEVEL_SUM,
		LEVEL_PRODUCT,
		LEVEL_SIGN,
		LEVEL_BIT_NOT,
		LEVEL_POWER,
		LEVEL_TYPE_TEST,
		LEVEL_AWAIT,
		LEVEL_CALL,
		LEVEL_ATTRIBUTE,
		LEVEL_SUBSCRIPT,
	};

	struct ExpressionRule {
		ParseFunction prefix = nullptr;
		ParseFunction infix = nullptr;
		PrecedenceLevel level = LEVEL_NONE;
	};

	template <typename T>
	T *alloc_node();
	void clear_tree();
	void push_error(const String &p_message, const Node *p_origin = nullptr);
	void push_error(const String &p_message, const Token &p_token);
	void clear_unused_annotations();

	void push_multiline(bool p_state);
	void pop_multiline();
	void record_completion_context(CompletionType p_type, Node *p_node, int p_argument = -1);
	void push_completion_call(Node *p_call);
	void pop_completion_call();
	void set_last_completion_call_arg(int p_argument);

	Token advance();
	bool match(Token::Type p_token_type);
	bool check(Token::Type p_token_type) const;
	bool consume(Token::Type p_token_type, const String &p_error_message);
	// Literal messages become text only when the token is missing.
	bool consume(Token::Type p_token_type, const char *p_error_message);
	bool is_at_end() const;
	bool is_statement_end_token() const;
	bool is_statement_end() const;
	void end_statement(const String &p_context);
	void synchronize();
	void skip_layout_tokens();
	bool enter_nesting();

	void reset_extents(Node *p_node, const Token &p_token);
	void complete_extents(Node *p_node);
	bool validate_annotation_arguments(AnnotationNode *p_annotation);

	// Annotation registry and handlers.
	static void fill_annotation_registry();
	bool tool_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool icon_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool static_unload_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool abstract_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool onready_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	template <PropertyHint t_hint, Variant::Type t_type>
	bool export_annotations(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool apply_export_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class, PropertyHint p_hint,
			Variant::Type p_type);
	bool check_export_variable(AnnotationNode *p_annotation, VariableNode *p_variable);
	bool build_export_hint_string(AnnotationNode *p_annotation, String &r_hint_string);
	bool describe_export_type(const DataType &p_type, AnnotationNode *p_annotation, VariableNode *p_variable,
			ClassNode *p_class);
	bool export_storage_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool export_custom_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool export_tool_button_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	template <PropertyUsageFlags t_usage>
	bool export_group_annotations(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool warning_ignore_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool warning_ignore_start_restore_annotations(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);
	bool rpc_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class);

	// Program and class members.
	void parse_program();
	void parse_class_name();
	template <typename T>
	T *start_declaration(CompletionType p_completion, const char *p_missing_name);
	void parse_extends();
	void parse_class_body(bool p_is_multiline);
	template <typename T>
	void parse_class_member(T *(ZMScriptParser::*p_parse_function)(bool), AnnotationInfo::TargetKind p_target,
			const String &p_member_kind, bool p_is_static = false);
	ClassNode *parse_class(bool p_is_static);
	void handle_standalone_annotation(AnnotationNode *p_annotation, ClassNode *p_class, bool &r_leave);
	void move_pending_annotations_to_head();
	AnnotationNode *parse_annotation(uint32_t p_valid_targets);
	ConstantNode *parse_constant(bool p_is_static);
	SignalNode *parse_signal(bool p_is_static);
	EnumNode *parse_enum(bool p_is_static);
	FunctionNode *parse_function(bool p_is_static);
	VariableNode *parse_variable(bool p_is_static);
	VariableNode *parse_variable(bool p_is_static, bool p_allow_property);
	VariableNode *parse_property(VariableNode *p_variable, bool p_need_indent);
	void parse_property_setter(VariableNode *p_variable);
	void parse_property_getter(VariableNode *p_variable);
	TypeNode *parse_type(bool p_allow_void = false);
	ParameterNode *parse_parameter();
	bool parse_function_signature(FunctionNode *p_function, SuiteNode *p_body, const String &p_type);
	SuiteNode *parse_suite(const String &p_context, SuiteNode *p_suite = nullptr, bool p_for_lambda = false);

	// Statements.
	Node *parse_statement();
	IfNode *parse_if(const String &p_token = "if");
	ForNode *parse_for();
	WhileNode *parse_while();
	BreakNode *parse_break();
	ContinueNode *parse_continue();
	AssertNode *parse_assert();
	MatchNode *parse_match();
	MatchBranchNode *parse_match_branch();
	PatternNode *parse_match_pattern(PatternNode *p_root_pattern = nullptr);

	// Expressions.
	ExpressionNode *parse_expression(bool p_can_assign, bool p_stop_on_assign = false);
	ExpressionNode *parse_precedence(PrecedenceLevel p_level, bool p_can_assign, bool p_stop_on_assign = false);
	static const ExpressionRule *get_rule(Token::Type p_token_type);
	ExpressionNode *parse_literal(ExpressionNode *p_previous_operand, bool p_can_assign);
	LiteralNode *parse_literal();
	ExpressionNode *parse_self(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_identifier(ExpressionNode *p_previous_operand, bool p_can_assign);
	IdentifierNode *parse_identifier();
	ExpressionNode *parse_unary_operator(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_binary_operator(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_binary_not_in_operator(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_ternary_operator(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_assignment(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_array(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_dictionary(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_call(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_get_node(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_preload(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_grouping(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_cast(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_await(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_attribute(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_subscript(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_lambda(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_type_test(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_yield(ExpressionNode *p_previous_operand, bool p_can_assign);
	ExpressionNode *parse_invalid_token(ExpressionNode *p_previous_operand, bool p_can_assign);

	Error _parse_tokens();

public:
	Error parse_source_text(const String &p_source_code, const String &p_script_path, bool p_for_completion,
			bool p_parse_body = true);
	Error parse_token_buffer(const Vector<uint8_t> &p_binary, const String &p_script_path);

	ClassNode *get_tree() const { return head; }
	bool is_tool_script() const { return is_tool; }
	const List<ParserError> &get_errors() const { return errors; }
	const CompletionContext &get_completion_context() const { return completion_context; }

	static Variant::Type get_builtin_type(const StringName &p_type);
	static StringName _find_narrowest_native_or_global_class(const DataType &p_type);
	static String export_type_error_message(const StringName &p_annotation, const Vector<Variant::Type> &p_types,
			const DataType &p_given);

	// The parser reference of a script this one depends on, asked of the script cache once per path.
	Ref<ZMScriptParserRef> get_depended_parser_for(const String &p_path);
	const HashMap<String, Ref<ZMScriptParserRef>> &get_depended_parsers() const { return depended_parsers; }

	ClassNode *find_class(const String &p_qualified_name) const;
	bool has_class(const ClassNode *p_class) const;
	void get_annotation_list(List<MethodInfo> *r_annotations) const;
	static bool register_annotation(const MethodInfo &p_info, uint32_t p_target_kinds, AnnotationAction p_apply,
			const Vector<Variant> &p_default_arguments = Vector<Variant>(), bool p_is_vararg = false);

	void clear();
	static void cleanup();

	ZMScriptParser();
	~ZMScriptParser();
};

template <typename T>
void ZMScriptParser::ClassNode::add_member(T *p_member_node) {
	Member member;
	if constexpr (std::is_same_v<T, ClassNode>) {
		member.type = Member::CLASS;
		member.class_node = p_member_node;
	} else if constexpr (std::is_same_v<T, ConstantNode>) {
		member.type = Member::CONSTANT;
		member.constant = p_member_node;
	} else if constexpr (std::is_same_v<T, FunctionNode>) {
		member.type = Member::FUNCTION;
		member.function = p_member_node;
	} else if constexpr (std::is_same_v<T, SignalNode>) {
		member.type = Member::SIGNAL;
		member.signal = p_member_node;
	} else if constexpr (std::is_same_v<T, VariableNode>) {
		member.type = Member::VARIABLE;
		member.variable = p_member_node;
	} else if constexpr (std::is_same_v<T, EnumNode>) {
		member.type = Member::ENUM;
		member.enum_node = p_member_node;
	}
	members_indices[p_member_node->identifier->name] = members.size();
	members.push_back(member);
}
