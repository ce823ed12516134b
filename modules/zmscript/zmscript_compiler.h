// Turns an analysed script tree into filled script records and compiled functions.
#pragma once

#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "modules/zmscript/zmscript_codegen.h"
#include "modules/zmscript/zmscript_parser.h"

class ZMScript;

class ZMScriptCompiler {
	using Address = ZMScriptCodeGenerator::Address;
	using ParserNode = ZMScriptParser::Node;
	using ExpressionNode = ZMScriptParser::ExpressionNode;
	using ClassNode = ZMScriptParser::ClassNode;
	using FunctionNode = ZMScriptParser::FunctionNode;
	using SuiteNode = ZMScriptParser::SuiteNode;

	// The state of one function's compilation.
	struct CodeContext {
		ZMScript *script = nullptr;
		const ClassNode *class_node = nullptr;
		const FunctionNode *function_node = nullptr;
		StringName function_name;
		ZMScriptCodeGenerator *generator = nullptr;
		HashMap<StringName, Address> parameters;
		HashMap<StringName, Address> locals;
		List<HashMap<StringName, Address>> scope_stack;
		bool is_static = false;
		// Lambdas made for this function: owned by it only once it is finished.
		Vector<ZMScriptFunction *> lambdas;

		void start_block() {
			scope_stack.push_back(locals);
			generator->start_block();
		}
		void end_block() {
			locals = scope_stack.back()->get();
			scope_stack.pop_back();
			generator->end_block();
		}
		void pop_if_temporary(const Address &p_address) {
			if (p_address.mode == Address::TEMPORARY) {
				generator->pop_temporary();
			}
		}
	};

public:
	// One compiled lambda as a reload pairs it with its counterpart in the new code.
	struct LambdaReplacementInfo {
		ZMScriptFunction *function = nullptr;
		ZMScript *script = nullptr;
		int capture_count = 0;
		bool uses_self = false;
		int argument_count = 0;
		int default_argument_count = 0;
		Vector<LambdaReplacementInfo> inner_lambdas;
	};

	struct ScriptReplacementInfo {
		Vector<LambdaReplacementInfo> implicit_initializer_lambdas;
		Vector<LambdaReplacementInfo> implicit_ready_lambdas;
		Vector<LambdaReplacementInfo> static_initializer_lambdas;
		HashMap<StringName, Vector<LambdaReplacementInfo>> member_function_lambdas;
		HashMap<StringName, ScriptReplacementInfo> inner_class_infos;
	};

	using FunctionReplacements = HashMap<ZMScriptFunction *, ZMScriptFunction *>;

	static ScriptReplacementInfo _get_script_replacement_info(ZMScript *p_script);
	static LambdaReplacementInfo _get_function_replacement_info(ZMScriptFunction *p_function);
	static Vector<LambdaReplacementInfo> _get_lambda_replacement_infos(ZMScriptFunction *p_function);
	static void _get_function_ptr_replacements(FunctionReplacements &r_replacements,
			const LambdaReplacementInfo &p_old_info, const LambdaReplacementInfo *p_new_info);
	static void _get_list_ptr_replacements(FunctionReplacements &r_replacements,
			const Vector<LambdaReplacementInfo> &p_old_infos, const Vector<LambdaReplacementInfo> *p_new_infos);
	static void _get_script_ptr_replacements(FunctionReplacements &r_replacements,
			const ScriptReplacementInfo &p_old_info, const ScriptReplacementInfo *p_new_info);

private:
	const ZMScriptParser *parser = nullptr;
	HashMap<ZMScript *, bool> prepared_classes;
	HashMap<ZMScript *, bool> classes_in_preparation;
	ZMScript *main_script = nullptr;
	// The script made for each class node of this file.
	HashMap<const ClassNode *, ZMScript *> class_scripts;
	int error_line = 0;
	StringName source_path;
	String error_message;
	const ExpressionNode *awaited_expression = nullptr;
	bool keeps_static_data = false;

	// Classes.
	Error _prepare_class(ZMScript *p_script, const ClassNode *p_class, bool p_keep_state);
	Error _prepare_base(ZMScript *p_script, const ClassNode *p_class, const ZMScriptDataType &p_base_type,
			bool p_keep_state);
	void _prepare_variable(ZMScript *p_script, const ZMScriptParser::VariableNode *p_variable);
	void _prepare_group(ZMScript *p_script, const ZMScriptParser::AnnotationNode *p_group);
	Error _compile_class_code(ZMScript *p_script, const ClassNode *p_class, bool p_keep_state);
	ZMScript *_script_of_class(const ClassNode *p_class) const;

	// Functions.
	ZMScriptFunction *_parse_function(Error &r_error, ZMScript *p_script, const ClassNode *p_class,
			const FunctionNode *p_function, bool p_for_ready = false, bool p_for_lambda = false);
	ZMScriptFunction *_build_static_initializer(Error &r_error, ZMScript *p_script, const ClassNode *p_class);
	void _discard_lambdas(CodeContext &p_context);
	bool _write_typed_default(CodeContext &p_context, const Address &p_target);
	Error _write_member_initializers(CodeContext &p_context, bool p_for_ready);

	// Expressions.
	Address _parse_expression(CodeContext &p_context, Error &r_error, const ExpressionNode *p_expression,
			bool p_root = false, bool p_initializer = false);
	Address _parse_identifier(CodeContext &p_context, Error &r_error, const ZMScriptParser::IdentifierNode *p_identifier);
	Address _parse_binary(CodeContext &p_context, Error &r_error, const ZMScriptParser::BinaryOpNode *p_binary);
	Address _parse_call(CodeContext &p_context, Error &r_error, const ZMScriptParser::CallNode *p_call, bool p_root);
	Address _parse_attribute_call(CodeContext &p_context, Error &r_error, const ZMScriptParser::CallNode *p_call,
			const Address &p_target, const Vector<Address> &p_arguments);
	Address _parse_subscript(CodeContext &p_context, Error &r_error, const ZMScriptParser::SubscriptNode *p_subscript);
	Address _parse_lambda(CodeContext &p_context, Error &r_error, const ZMScriptParser::LambdaNode *p_lambda);
	Address _parse_container(CodeContext &p_context, Error &r_error, const ExpressionNode *p_expression);
	bool _parse_arguments(CodeContext &p_context, Error &r_error, const Vector<ExpressionNode *> &p_arguments,
			Vector<Address> &r_addresses);
	void _pop_arguments(CodeContext &p_context, const Vector<Address> &p_arguments);
	Address _static_variable_class(CodeContext &p_context, const StringName &p_name, int &r_index);

	// Assignments.
	Address _parse_assignment(CodeContext &p_context, Error &r_error, const ZMScriptParser::AssignmentNode *p_assignment,
			bool p_root);
	Error _store_into(CodeContext &p_context, const ExpressionNode *p_assignee, const Address &p_value,
			bool p_use_conversion);

	// Statements.
	Error _parse_block(CodeContext &p_context, const SuiteNode *p_block, bool p_add_locals = true,
			bool p_clear_locals = false);
	Error _parse_statement(CodeContext &p_context, const ParserNode *p_statement);
	Error _parse_variable(CodeContext &p_context, const ZMScriptParser::VariableNode *p_variable);
	Error _parse_if(CodeContext &p_context, const ZMScriptParser::IfNode *p_if);
	Error _parse_for(CodeContext &p_context, const ZMScriptParser::ForNode *p_for);
	Error _parse_match(CodeContext &p_context, const ZMScriptParser::MatchNode *p_match);
	// Writes the tests of one pattern as nested conditions; the caller closes the `r_open_ifs` it
	// opened and gives back the temporaries listed in `r_held`.
	Error _parse_match_pattern(CodeContext &p_context, const ZMScriptParser::PatternNode *p_pattern,
			const Address &p_value, const Address &p_type, int &r_open_ifs, Vector<Address> &r_held);

	void _record_error(const String &p_message, const ParserNode *p_node);
	ZMScriptDataType _runtime_type_from_datatype(const ZMScriptParser::DataType &p_type, ZMScript *p_owner,
			bool p_handle_metatype = true) const;

public:
	// Fills `p_script` (the file's outermost class) and its inner classes from the analysed tree.
	Error compile(const ZMScriptParser *p_parser, ZMScript *p_script, bool p_keep_state);
	// Makes (or keeps, with `p_keep_state`) one script per inner class, recursively.
	void _create_inner_scripts(ZMScript *p_script, const ClassNode *p_class, bool p_keep_state);

	String get_error_message() const { return error_message; }
	int get_error_line() const { return error_line; }
};
