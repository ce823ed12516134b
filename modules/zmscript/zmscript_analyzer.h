// The static analysis of a parsed script: class bases, member and expression types, checks and
// constant folding, with every problem recorded on the parser's error list.
#pragma once

#include "core/object/ref_counted.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "modules/zmscript/zmscript_parser.h"

class ZMScript;
class ZMScriptParserRef;

class ZMScriptAnalyzer {
	using DataType = ZMScriptParser::DataType;
	using ClassNode = ZMScriptParser::ClassNode;
	using FunctionNode = ZMScriptParser::FunctionNode;
	using ExpressionNode = ZMScriptParser::ExpressionNode;
	using IdentifierNode = ZMScriptParser::IdentifierNode;
	using Node = ZMScriptParser::Node;

	ZMScriptParser *parser = nullptr;
	ZMScriptParser::EnumNode *current_enum = nullptr;
	ZMScriptParser::LambdaNode *current_lambda = nullptr;
	List<ZMScriptParser::LambdaNode *> *pending_body_resolution_lambdas = nullptr;
	HashMap<const ClassNode *, Ref<ZMScriptParserRef>> external_class_parser_cache;
	bool static_context = false;

	void push_error(const String &p_message, const Node *p_origin);
	Error raise_status(const Ref<ZMScriptParserRef> &p_ref, int p_status);
	ZMScriptParser *get_ref_parser(const Ref<ZMScriptParserRef> &p_ref);
	ZMScriptAnalyzer *get_ref_analyzer(const Ref<ZMScriptParserRef> &p_ref);
	int get_error_count(ZMScriptParser *p_parser) const;
	void mark_open_lambdas_use_self();
	FunctionNode *find_enclosing_named_function() const;

	// Driver and other files' parsers.
	Ref<ZMScriptParserRef> ensure_cached_external_parser_for_class(const ClassNode *p_class,
			const ClassNode *p_from_class, const char *p_context, const Node *p_source);
	Ref<ZMScriptParserRef> find_cached_external_parser_for_class(const ClassNode *p_class, ZMScriptParser *p_dependant);
	Ref<ZMScriptParserRef> find_cached_external_parser_for_class(const ClassNode *p_class,
			const Ref<ZMScriptParserRef> &p_dependant);
	void resolve_pending_lambda_bodies();

	// Classes.
	Error resolve_class_inheritance(ClassNode *p_class, const Node *p_source);
	Error resolve_class_inheritance(ClassNode *p_class, bool p_recursive);
	Error find_inheritance_base(ClassNode *p_class, DataType &r_base);
	void get_class_node_current_scope_classes(ClassNode *p_node, List<ClassNode *> *p_list, const Node *p_source);
	bool resolve_class_elsewhere(ClassNode *p_class, const Node *&r_source, const char *p_context,
			bool ClassNode::*p_resolved, void (ZMScriptAnalyzer::*p_step)(ClassNode *, const Node *));
	void resolve_class_interface(ClassNode *p_class, const Node *p_source);
	void resolve_class_interface(ClassNode *p_class, bool p_recursive);
	void resolve_class_member(ClassNode *p_class, int p_index, const Node *p_source);
	void resolve_class_member(ClassNode *p_class, const StringName &p_name, const Node *p_source);
	void resolve_member_by_kind(ClassNode *p_class, int p_index, const Node *p_source);
	void resolve_named_enum(ClassNode *p_class, ZMScriptParser::EnumNode *p_enum);
	void resolve_enum_value(ClassNode *p_class, ClassNode::Member &p_member);
	bool resolve_enum_custom_value(ZMScriptParser::EnumNode::Value &p_value);
	void apply_annotations(Node *p_target, ClassNode *p_class, bool p_skip_warning_ignore = false);
	Error check_class_member_name_conflict(const ClassNode *p_class, const StringName &p_name, const Node *p_member);
	Error check_native_member_name_conflict(const StringName &p_name, const Node *p_member,
			const StringName &p_native_type);
	void resolve_class_body(ClassNode *p_class, const Node *p_source);
	void resolve_class_body(ClassNode *p_class, bool p_recursive);
	void check_named_accessors(ClassNode *p_class, ZMScriptParser::VariableNode *p_variable);
	void check_abstract_methods(ClassNode *p_class);

	// Types.
	DataType resolve_datatype(ZMScriptParser::TypeNode *p_type);
	DataType resolve_type_first_name(ZMScriptParser::TypeNode *p_type, bool &r_done);
	DataType resolve_type_from_scope(ZMScriptParser::TypeNode *p_type, const StringName &p_name);
	DataType resolve_type_nested_names(ZMScriptParser::TypeNode *p_type, DataType p_result);
	DataType type_of_script_file(const String &p_path, const Node *p_source, bool &r_ok);
	DataType type_from_script_constant(const Variant &p_value, const Node *p_source, bool &r_ok);
	DataType make_script_meta_type(const Ref<Script> &p_script);
	DataType make_enum_type(const StringName &p_enum_name, const String &p_base_name, bool p_meta);
	DataType make_global_enum_type(const StringName &p_enum_name, const StringName &p_base, bool p_meta);
	DataType make_builtin_enum_type(const StringName &p_enum_name, Variant::Type p_type, bool p_meta);
	DataType make_native_enum_type(const StringName &p_enum_name, const StringName &p_native_class, bool p_meta);
	DataType make_class_enum_type(const StringName &p_enum_name, const ClassNode *p_class, const String &p_script_path,
			bool p_meta);
	DataType make_signal_type(const MethodInfo &p_info);
	DataType make_callable_type(const MethodInfo &p_info);
	DataType type_from_variant(const Variant &p_value, const Node *p_source);
	DataType type_from_script(const Ref<Script> &p_script, const Node *p_source, bool p_meta);
	DataType make_global_class_meta_type(const StringName &p_class_name, const Node *p_source);
	DataType type_from_property(const PropertyInfo &p_property, bool p_is_arg = false, bool p_read_only = false);
	bool function_signature_from_info(const MethodInfo &p_info, DataType &r_return_type, List<DataType> &r_par_types,
			int &r_default_arg_count, uint32_t &r_method_flags);
	Ref<ZMScript> get_depended_shallow_script(const String &p_path, Error &r_error);

	// Annotations and folding.
	void resolve_annotation(ZMScriptParser::AnnotationNode *p_annotation);
	Variant make_expression_reduced_value(ExpressionNode *p_expression, bool &is_reduced);
	Variant make_array_reduced_value(ZMScriptParser::ArrayNode *p_array, bool &is_reduced);
	Variant make_dictionary_reduced_value(ZMScriptParser::DictionaryNode *p_dictionary, bool &is_reduced);
	Variant make_subscript_reduced_value(ZMScriptParser::SubscriptNode *p_subscript, bool &is_reduced);
	Variant make_call_reduced_value(ZMScriptParser::CallNode *p_call, bool &is_reduced);
	Variant make_binary_op_reduced_value(ZMScriptParser::BinaryOpNode *p_op, bool &is_reduced);
	Variant make_ternary_op_reduced_value(ZMScriptParser::TernaryOpNode *p_op, bool &is_reduced);
	Variant make_cast_reduced_value(ZMScriptParser::CastNode *p_cast, bool &is_reduced);
	Variant make_type_test_reduced_value(ZMScriptParser::TypeTestNode *p_test, bool &is_reduced);
	Array make_array_from_element_datatype(const DataType &p_element, const Node *p_source);
	Dictionary make_dictionary_from_element_datatype(const DataType &p_key, const DataType &p_value,
			const Node *p_source);
	bool element_type_script(const DataType &p_element, const Node *p_source, Variant &r_script);

	// Functions, statements and declarations.
	void resolve_function_signature(FunctionNode *p_function, const Node *p_source, bool p_is_lambda);
	void resolve_function_body(FunctionNode *p_function, bool p_is_lambda);
	void resolve_node(Node *p_node, bool p_is_root);
	void resolve_suite(ZMScriptParser::SuiteNode *p_suite, bool p_is_root = true);
	void propagate_statement_type(Node *p_container, Node *p_statement);
	void resolve_if(ZMScriptParser::IfNode *p_if);
	void resolve_for(ZMScriptParser::ForNode *p_for);
	DataType resolve_for_variable_type(ZMScriptParser::ForNode *p_for, DataType &r_list_type);
	void resolve_assert(ZMScriptParser::AssertNode *p_assert);
	void resolve_match(ZMScriptParser::MatchNode *p_match);
	void resolve_match_branch(ZMScriptParser::MatchBranchNode *p_branch, ExpressionNode *p_test);
	void resolve_match_pattern(ZMScriptParser::PatternNode *p_pattern, ExpressionNode *p_test);
	void resolve_return(ZMScriptParser::ReturnNode *p_return);
	void resolve_assignable(ZMScriptParser::AssignableNode *p_assignable, const char *p_kind);
	void update_constant_expression_type(ExpressionNode *p_expression, const DataType &p_type, const char *p_usage,
			bool p_is_cast);
	void update_array_literal_element_type(ZMScriptParser::ArrayNode *p_array, const DataType &p_element_type);
	void update_dictionary_literal_element_type(ZMScriptParser::DictionaryNode *p_dictionary,
			const DataType &p_key_type, const DataType &p_value_type);
	bool check_literal_element(ExpressionNode *p_element, const DataType &p_expected);
	void reset_source_type_to_variant(ExpressionNode *p_node);

	// Expressions.
	void reduce_expression(ExpressionNode *p_expression, bool p_is_root = false);
	void reduce_identifier(IdentifierNode *p_identifier, bool p_can_be_builtin = false);
	bool reduce_identifier_from_globals(IdentifierNode *p_identifier, bool p_can_be_builtin);
	void check_identifier_static_context(IdentifierNode *p_identifier);
	void record_lambda_capture(IdentifierNode *p_identifier);
	void reduce_identifier_from_base(IdentifierNode *p_identifier, const DataType *p_base = nullptr);
	bool reduce_identifier_from_builtin_base(IdentifierNode *p_identifier, const DataType &p_base);
	bool reduce_identifier_from_class_members(IdentifierNode *p_identifier, const DataType &p_base, bool p_has_base,
			StringName &r_name);
	bool reduce_identifier_from_script(IdentifierNode *p_identifier, const DataType &p_base);
	void reduce_identifier_from_native(IdentifierNode *p_identifier, const DataType &p_base, const StringName &p_name,
			bool p_is_constructor);
	void reduce_identifier_from_base_set_class(IdentifierNode *p_identifier, const DataType &p_class_type);
	void reduce_literal(ZMScriptParser::LiteralNode *p_literal);
	void reduce_preload(ZMScriptParser::PreloadNode *p_preload);
	void reduce_get_node(ZMScriptParser::GetNodeNode *p_get_node);
	void reduce_lambda(ZMScriptParser::LambdaNode *p_lambda);
	void reduce_self(ZMScriptParser::SelfNode *p_self);
	void reduce_array(ZMScriptParser::ArrayNode *p_array);
	void reduce_subscript(ZMScriptParser::SubscriptNode *p_subscript, bool p_can_be_pseudo_type = false);
	void reduce_attribute(ZMScriptParser::SubscriptNode *p_subscript, bool p_can_be_pseudo_type);
	void reduce_index(ZMScriptParser::SubscriptNode *p_subscript);
	bool check_index_type(const DataType &p_base, const DataType &p_index);
	DataType index_result_type(ZMScriptParser::SubscriptNode *p_subscript, const DataType &p_base);
	void analyze_call_expression(ZMScriptParser::CallNode *p_call, bool p_awaited, bool p_is_root);
	bool analyze_builtin_constructor(ZMScriptParser::CallNode *p_call, Variant::Type p_type, bool p_all_constant);
	void analyze_utility_call(ZMScriptParser::CallNode *p_call, const MethodInfo &p_info, bool p_can_fold,
			bool p_is_script_utility, bool p_awaited, bool p_is_root);
	void report_missing_call(ZMScriptParser::CallNode *p_call, DataType &p_base, bool p_is_self);
	MethodInfo info_from_utility_func(const StringName &p_function);
	bool get_function_signature(const Node *p_source, bool p_is_constructor, DataType p_base,
			const StringName &p_function, DataType &r_return_type, List<DataType> &r_par_types,
			int &r_default_arg_count, uint32_t &r_method_flags);
	void validate_call_arg(const List<DataType> &p_par_types, int p_default_args_count, bool p_is_vararg,
			ZMScriptParser::CallNode *p_call);
	void validate_call_arg(const MethodInfo &p_method, ZMScriptParser::CallNode *p_call);
	DataType get_operation_type(Variant::Operator p_operation, const DataType &p_a, const DataType &p_b,
			bool &r_valid);
	void reduce_binary_op(ZMScriptParser::BinaryOpNode *p_binary_op);
	void reduce_unary_op(ZMScriptParser::UnaryOpNode *p_unary_op);
	void reduce_ternary_op(ZMScriptParser::TernaryOpNode *p_ternary_op, bool p_is_root);
	void reduce_assignment(ZMScriptParser::AssignmentNode *p_assignment);
	bool check_assignment_protection(ZMScriptParser::AssignmentNode *p_assignment);
	void reduce_cast(ZMScriptParser::CastNode *p_cast);
	void reduce_type_test(ZMScriptParser::TypeTestNode *p_type_test);
	void reduce_await(ZMScriptParser::AwaitNode *p_await);
	void reduce_dictionary(ZMScriptParser::DictionaryNode *p_dictionary);

public:
	// An engine class of that name exists and scripts may use it.
	static bool class_exists(const StringName &p_class);
	static bool check_type_compatibility(const DataType &p_target, const DataType &p_source,
			bool p_allow_implicit_conversion = false);
	static DataType type_from_metatype(const DataType &p_meta_type);
	DataType type_from_property_hint_string(const String &p_hint_string);

	Error resolve_inheritance();
	Error resolve_interface();
	Error resolve_body();
	// All three steps, then the inheritance of every script this one depends on.
	Error analyze();

	ZMScriptParser *get_parser() const { return parser; }

	explicit ZMScriptAnalyzer(ZMScriptParser *p_parser);
	~ZMScriptAnalyzer();
};
