// Expression reduction: the dispatcher, names (bare and on a base), literals, preload, get-node,
// lambdas, self, array literals, and attribute and index access.
#include "modules/zmscript/zmscript_analyzer.h"

#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer_globals.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_utility_callable.h"
#include "modules/zmscript/zmscript_utility_functions.h"

using ZMScriptExpressionMember = ZMScriptParser::ClassNode::Member;

static bool zmscript_expression_variant_like(const ZMScriptParser::DataType &p_type) {
	return p_type.kind == ZMScriptParser::DataType::VARIANT || !p_type.is_set();
}

static ZMScriptParser::DataType zmscript_expression_variant() {
	ZMScriptParser::DataType result;
	result.kind = ZMScriptParser::DataType::VARIANT;
	return result;
}

void ZMScriptAnalyzer::reduce_expression(ExpressionNode *p_expression, bool p_is_root) {
	if (p_expression == nullptr || p_expression->reduced) {
		return;
	}
	p_expression->reduced = true;
	switch (p_expression->type) {
		case Node::ARRAY:
			reduce_array(static_cast<ZMScriptParser::ArrayNode *>(p_expression));
			break;
		case Node::ASSIGNMENT:
			reduce_assignment(static_cast<ZMScriptParser::AssignmentNode *>(p_expression));
			break;
		case Node::AWAIT:
			reduce_await(static_cast<ZMScriptParser::AwaitNode *>(p_expression));
			break;
		case Node::BINARY_OPERATOR:
			reduce_binary_op(static_cast<ZMScriptParser::BinaryOpNode *>(p_expression));
			break;
		case Node::CALL:
			analyze_call_expression(static_cast<ZMScriptParser::CallNode *>(p_expression), false, p_is_root);
			break;
		case Node::CAST:
			reduce_cast(static_cast<ZMScriptParser::CastNode *>(p_expression));
			break;
		case Node::DICTIONARY:
			reduce_dictionary(static_cast<ZMScriptParser::DictionaryNode *>(p_expression));
			break;
		case Node::GET_NODE:
			reduce_get_node(static_cast<ZMScriptParser::GetNodeNode *>(p_expression));
			break;
		case Node::IDENTIFIER:
			reduce_identifier(static_cast<IdentifierNode *>(p_expression), false);
			break;
		case Node::LAMBDA:
			reduce_lambda(static_cast<ZMScriptParser::LambdaNode *>(p_expression));
			break;
		case Node::LITERAL:
			reduce_literal(static_cast<ZMScriptParser::LiteralNode *>(p_expression));
			break;
		case Node::PRELOAD:
			reduce_preload(static_cast<ZMScriptParser::PreloadNode *>(p_expression));
			break;
		case Node::SELF:
			reduce_self(static_cast<ZMScriptParser::SelfNode *>(p_expression));
			break;
		case Node::SUBSCRIPT:
			reduce_subscript(static_cast<ZMScriptParser::SubscriptNode *>(p_expression), false);
			break;
		case Node::TERNARY_OPERATOR:
			reduce_ternary_op(static_cast<ZMScriptParser::TernaryOpNode *>(p_expression), p_is_root);
			break;
		case Node::TYPE_TEST:
			reduce_type_test(static_cast<ZMScriptParser::TypeTestNode *>(p_expression));
			break;
		case Node::UNARY_OPERATOR:
			reduce_unary_op(static_cast<ZMScriptParser::UnaryOpNode *>(p_expression));
			break;
		default:
			ERR_FAIL_MSG("Reaching unreachable case");
	}
	if (p_expression->get_datatype().kind == DataType::UNRESOLVED) {
		p_expression->set_datatype(zmscript_expression_variant());
	}
}

// ---- Bare names ----

void ZMScriptAnalyzer::reduce_identifier(IdentifierNode *p_identifier, bool p_can_be_builtin) {
	const StringName name = p_identifier->name;
	if (current_enum != nullptr) {
		for (const ZMScriptParser::EnumNode::Value &value : current_enum->values) {
			if (value.identifier == nullptr || value.identifier->name != name) {
				continue;
			}
			const StringName enum_name =
					current_enum->identifier != nullptr ? current_enum->identifier->name : StringName("<anonymous enum>");
			DataType type = make_enum_type(enum_name, parser->current_class->fqcn, false);
			type.script_path = parser->script_path;
			type.class_type = parser->current_class;
			if (value.parent_enum != nullptr && value.parent_enum->identifier != nullptr) {
				type.enum_type = value.parent_enum->identifier->name;
			}
			p_identifier->set_datatype(type);
			if (value.resolved) {
				p_identifier->is_constant = true;
				p_identifier->reduced_value = value.value;
			} else {
				push_error("Cannot use another enum element before it was declared.", p_identifier);
			}
			return;
		}
	}
	Node *source_node = p_identifier->source_node;
	bool check_members = false;
	switch (p_identifier->source) {
		case IdentifierNode::FUNCTION_PARAMETER:
		case IdentifierNode::LOCAL_VARIABLE:
		case IdentifierNode::LOCAL_ITERATOR:
		case IdentifierNode::STATIC_VARIABLE:
			if (source_node != nullptr) {
				p_identifier->set_datatype(source_node->get_datatype());
			}
			break;
		case IdentifierNode::LOCAL_CONSTANT:
		case IdentifierNode::MEMBER_CONSTANT:
			if (source_node != nullptr) {
				p_identifier->set_datatype(source_node->get_datatype());
				const ExpressionNode *initializer = static_cast<ZMScriptParser::ConstantNode *>(source_node)->initializer;
				p_identifier->is_constant = true;
				p_identifier->reduced_value = initializer != nullptr ? initializer->reduced_value : Variant();
			}
			break;
		case IdentifierNode::LOCAL_BIND:
			if (source_node != nullptr) {
				DataType bind_type = source_node->get_datatype();
				bind_type.is_constant = true;
				p_identifier->set_datatype(bind_type);
			}
			break;
		case IdentifierNode::MEMBER_VARIABLE:
			mark_open_lambdas_use_self();
			if (source_node != nullptr) {
				static_cast<ZMScriptParser::VariableNode *>(source_node)->usages++;
				p_identifier->set_datatype(source_node->get_datatype());
			}
			break;
		case IdentifierNode::MEMBER_SIGNAL:
			if (source_node != nullptr) {
				static_cast<ZMScriptParser::SignalNode *>(source_node)->usages++;
			}
			mark_open_lambdas_use_self();
			check_members = true;
			break;
		case IdentifierNode::INHERITED_VARIABLE:
			mark_open_lambdas_use_self();
			check_members = true;
			break;
		default:
			check_members = true;
			break;
	}
	if (check_members) {
		reduce_identifier_from_base(p_identifier, nullptr);
		if (p_identifier->source == IdentifierNode::UNDEFINED_SOURCE && !p_identifier->get_datatype().is_set()) {
			if (reduce_identifier_from_globals(p_identifier, p_can_be_builtin)) {
				return;
			}
		}
	}
	check_identifier_static_context(p_identifier);
	record_lambda_capture(p_identifier);
}

// Global names in their order of precedence; true when the name was decided here.
bool ZMScriptAnalyzer::reduce_identifier_from_globals(IdentifierNode *p_identifier, bool p_can_be_builtin) {
	const StringName name = p_identifier->name;
	DataType result;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	const Variant::Type builtin = ZMScriptParser::get_builtin_type(name);
	if (builtin < Variant::VARIANT_MAX) {
		if (p_can_be_builtin) {
			result.kind = DataType::BUILTIN;
			result.builtin_type = builtin;
			result.is_constant = true;
			result.is_meta_type = true;
			p_identifier->set_datatype(result);
			return true;
		}
		push_error("Builtin type cannot be used as a name on its own.", p_identifier);
	}
	if (class_exists(name)) {
		p_identifier->source = IdentifierNode::NATIVE_CLASS;
		result.kind = DataType::NATIVE;
		result.native_type = name;
		result.builtin_type = Variant::OBJECT;
		result.is_constant = true;
		result.is_meta_type = true;
		p_identifier->set_datatype(result);
		return true;
	}
	if (zmscript_is_global_class(name)) {
		p_identifier->set_datatype(make_global_class_meta_type(name, p_identifier));
		return true;
	}
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr && settings->has_autoload(name) && settings->get_autoload(name).is_singleton) {
		result.kind = DataType::NATIVE;
		result.native_type = StringName("Node");
		result.builtin_type = Variant::OBJECT;
		const String path = settings->get_autoload(name).path;
		String script_path;
		const String extension = path.get_extension().to_lower();
		if (extension == "zm") {
			script_path = path;
		} else if (extension == "tscn" || extension == "scn") {
			ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
			if (language != nullptr && language->has_any_global_constant(name)) {
				Object *node = language->get_any_global_constant(name).get_validated_object();
				if (node != nullptr && node->has_class_kind(Object::CLASS_KIND_NODE)) {
					Ref<ZMScript> script(node->get_script());
					if (script.is_valid()) {
						script_path = script->get_script_path();
					}
				}
			}
		}
		if (!script_path.is_empty()) {
			Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(script_path);
			if (ref.is_valid() && ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED) == OK) {
				result = type_from_metatype(ref->get_parser()->head->get_datatype());
			}
		}
		result.is_constant = true;
		p_identifier->set_datatype(result);
		return true;
	}
	int64_t constant_value = 0;
	StringName constant_enum;
	if (zmscript_get_core_global_constant(name, constant_value, constant_enum)) {
		DataType type = constant_enum != StringName() ? make_global_enum_type(constant_enum, StringName(), false)
													   : type_from_variant(constant_value, p_identifier);
		type.is_constant = true;
		p_identifier->set_datatype(type);
		p_identifier->is_constant = true;
		p_identifier->reduced_value = constant_value;
		return true;
	}
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language != nullptr && language->has_any_global_constant(name) && !ClassDB::class_exists(name)) {
		const Variant value = language->get_any_global_constant(name);
		DataType type = type_from_variant(value, p_identifier);
		type.is_constant = true;
		p_identifier->set_datatype(type);
		p_identifier->is_constant = true;
		p_identifier->reduced_value = value;
		return true;
	}
	if (zmscript_is_global_enum(name)) {
		p_identifier->set_datatype(make_global_enum_type(name, StringName(), true));
		if (!p_can_be_builtin) {
			push_error(vformat(R"~(Global enum "%s" cannot be used on its own.)~", name), p_identifier);
		}
		return true;
	}
	if (Variant::has_utility_function(name) || ZMScriptUtilityFunctions::function_exists(name)) {
		const MethodInfo info = ZMScriptUtilityFunctions::function_exists(name)
				? ZMScriptUtilityFunctions::get_function_info(name)
				: Variant::get_utility_function_info(name);
		p_identifier->is_constant = true;
		p_identifier->reduced_value = Callable(memnew<ZMScriptUtilityCallable>(name));
		p_identifier->set_datatype(make_callable_type(info));
		return true;
	}
	if (p_can_be_builtin && name == StringName("Variant")) {
		result.kind = DataType::VARIANT;
		result.is_meta_type = true;
		result.is_pseudo_type = true;
		p_identifier->set_datatype(result);
		return true;
	}
	push_error(vformat(R"~(Identifier "%s" not declared in the current scope.)~", name), p_identifier);
	p_identifier->set_datatype(zmscript_expression_variant());
	return true;
}

static const char *zmscript_instance_use_kind(const ZMScriptParser::IdentifierNode *p_identifier) {
	switch (p_identifier->source) {
		case ZMScriptParser::IdentifierNode::MEMBER_VARIABLE:
		case ZMScriptParser::IdentifierNode::INHERITED_VARIABLE:
			return "non-static variable";
		case ZMScriptParser::IdentifierNode::MEMBER_SIGNAL:
			return "signal";
		case ZMScriptParser::IdentifierNode::MEMBER_FUNCTION:
			return p_identifier->function_source_is_static ? nullptr : "non-static function";
		default:
			return nullptr;
	}
}

void ZMScriptAnalyzer::check_identifier_static_context(IdentifierNode *p_identifier) {
	if (!static_context) {
		return;
	}
	const char *kind = zmscript_instance_use_kind(p_identifier);
	if (kind == nullptr) {
		return;
	}
	const FunctionNode *function = find_enclosing_named_function();
	if (function == nullptr) {
		push_error(vformat(R"~(Cannot access %s "%s" from a static variable initializer.)~", kind, p_identifier->name),
				p_identifier);
	} else {
		push_error(vformat(R"~(Cannot access %s "%s" from the static function "%s()".)~", kind, p_identifier->name,
						   function->identifier != nullptr ? function->identifier->name : StringName()),
				p_identifier);
	}
}

void ZMScriptAnalyzer::record_lambda_capture(IdentifierNode *p_identifier) {
	if (current_lambda == nullptr) {
		return;
	}
	if (zmscript_instance_use_kind(p_identifier) != nullptr) {
		mark_open_lambdas_use_self();
		return;
	}
	switch (p_identifier->source) {
		case IdentifierNode::FUNCTION_PARAMETER:
		case IdentifierNode::LOCAL_VARIABLE:
		case IdentifierNode::LOCAL_ITERATOR:
		case IdentifierNode::LOCAL_BIND:
			break;
		default:
			return;
	}
	FunctionNode *function = current_lambda->function;
	while (function != nullptr) {
		if (function == p_identifier->source_function || function->source_lambda == nullptr) {
			break;
		}
		ZMScriptParser::LambdaNode *lambda = function->source_lambda;
		if (lambda->captures_indices.has(p_identifier->name)) {
			break;
		}
		lambda->captures_indices[p_identifier->name] = lambda->captures.size();
		lambda->captures.push_back(p_identifier);
		function = lambda->parent_function;
	}
}

// ---- Names on a base ----

void ZMScriptAnalyzer::reduce_identifier_from_base(IdentifierNode *p_identifier, const DataType *p_base) {
	if (!p_identifier->get_datatype().has_no_type()) {
		return;
	}
	DataType base;
	if (p_base != nullptr) {
		base = *p_base;
	} else {
		if (parser->current_class == nullptr) {
			return;
		}
		base = type_from_metatype(parser->current_class->get_datatype());
	}
	if (base.kind == DataType::BUILTIN) {
		reduce_identifier_from_builtin_base(p_identifier, base);
		return;
	}
	if (base.kind == DataType::ENUM) {
		if (base.is_meta_type) {
			if (const int64_t *value = base.enum_values.getptr(p_identifier->name)) {
				p_identifier->set_datatype(type_from_metatype(base));
				p_identifier->is_constant = true;
				p_identifier->reduced_value = *value;
			}
		} else {
			push_error("Cannot get property from enum value.", p_identifier);
		}
		return;
	}
	StringName name = p_identifier->name;
	if (base.class_type != nullptr && reduce_identifier_from_class_members(p_identifier, base, p_base != nullptr, name)) {
		return;
	}
	const bool is_constructor = base.is_meta_type && p_identifier->name == StringName("new");
	reduce_identifier_from_native(p_identifier, base, name, is_constructor);
}

bool ZMScriptAnalyzer::reduce_identifier_from_builtin_base(IdentifierNode *p_identifier, const DataType &p_base) {
	const StringName name = p_identifier->name;
	const Variant::Type type = p_base.builtin_type;
	if (p_base.is_meta_type) {
		if (Variant::has_constant(type, name)) {
			const Variant value = Variant::get_constant_value(type, name);
			p_identifier->is_constant = true;
			p_identifier->reduced_value = value;
			p_identifier->set_datatype(type_from_variant(value, p_identifier));
			return true;
		}
		const StringName enum_name = Variant::get_enum_for_enumeration(type, name);
		if (enum_name != StringName()) {
			p_identifier->is_constant = true;
			p_identifier->reduced_value = int64_t(Variant::get_enum_value(type, enum_name, name));
			p_identifier->set_datatype(make_builtin_enum_type(enum_name, type, false));
			return true;
		}
		if (Variant::has_enum(type, name)) {
			p_identifier->set_datatype(make_builtin_enum_type(name, type, true));
			return true;
		}
	} else if (type == Variant::DICTIONARY) {
		p_identifier->set_datatype(zmscript_expression_variant());
		return true;
	} else if (type == Variant::NIL) {
		if (p_base.is_hard_type()) {
			push_error(vformat(R"~(Cannot get property "%s" on a null object.)~", name), p_identifier);
		}
		return false;
	} else {
		Variant value;
		CallableCallError call_error;
		Variant::construct(type, value, nullptr, 0, call_error);
		List<PropertyInfo> properties;
		value.get_property_list(&properties);
		for (const PropertyInfo &property : properties) {
			if (property.name == String(name)) {
				p_identifier->set_datatype(type_from_property(property, false, false));
				return true;
			}
		}
		if (Variant::has_builtin_method(type, name)) {
			p_identifier->set_datatype(make_callable_type(Variant::get_builtin_method_info(type, name)));
			return true;
		}
	}
	if (p_base.is_hard_type()) {
		push_error(vformat(R"~(Cannot find member "%s" in base "%s".)~", name, p_base.to_string()), p_identifier);
	}
	return false;
}

bool ZMScriptAnalyzer::reduce_identifier_from_class_members(IdentifierNode *p_identifier, const DataType &p_base,
		bool p_has_base, StringName &r_name) {
	List<ClassNode *> scope;
	get_class_node_current_scope_classes(p_base.class_type, &scope, p_identifier);
	const bool is_constructor = p_base.is_meta_type && p_identifier->name == StringName("new");
	bool is_base = true;
	for (ClassNode *candidate : scope) {
		if (!p_has_base && candidate->identifier != nullptr && candidate->identifier->name == r_name) {
			reduce_identifier_from_base_set_class(p_identifier, candidate->get_datatype());
			if (candidate->outer != nullptr) {
				p_identifier->source = IdentifierNode::MEMBER_CLASS;
			}
			return true;
		}
		if (is_constructor) {
			r_name = StringName("_init");
		}
		if (candidate->has_member(r_name)) {
			resolve_class_member(candidate, r_name, p_identifier);
			const ZMScriptExpressionMember &member = candidate->get_member(r_name);
			const DataType member_type = member.get_datatype();
			switch (member.type) {
				case ZMScriptExpressionMember::CLASS:
					reduce_identifier_from_base_set_class(p_identifier, member_type);
					p_identifier->source = IdentifierNode::MEMBER_CLASS;
					return true;
				case ZMScriptExpressionMember::CONSTANT:
					p_identifier->set_datatype(member_type);
					p_identifier->is_constant = true;
					p_identifier->reduced_value =
							member.constant->initializer != nullptr ? member.constant->initializer->reduced_value : Variant();
					p_identifier->source = IdentifierNode::MEMBER_CONSTANT;
					p_identifier->source_node = member.constant;
					return true;
				case ZMScriptExpressionMember::FUNCTION:
					if (is_base && (!p_base.is_meta_type || member.function->is_static || is_constructor)) {
						p_identifier->set_datatype(make_callable_type(member.function->info));
						p_identifier->source = IdentifierNode::MEMBER_FUNCTION;
						p_identifier->source_node = member.function;
						p_identifier->function_source_is_static = member.function->is_static;
						return true;
					}
					break;
				case ZMScriptExpressionMember::SIGNAL:
					if (is_base && !p_base.is_meta_type) {
						p_identifier->set_datatype(member_type);
						member.signal->usages++;
						p_identifier->source = IdentifierNode::MEMBER_SIGNAL;
						p_identifier->source_node = member.signal;
						return true;
					}
					break;
				case ZMScriptExpressionMember::VARIABLE:
					if (is_base && (!p_base.is_meta_type || member.variable->is_static)) {
						p_identifier->set_datatype(member_type);
						member.variable->usages++;
						p_identifier->source = member.variable->is_static ? IdentifierNode::STATIC_VARIABLE
																		   : IdentifierNode::MEMBER_VARIABLE;
						p_identifier->source_node = member.variable;
						return true;
					}
					break;
				case ZMScriptExpressionMember::ENUM:
					p_identifier->set_datatype(member_type);
					p_identifier->is_constant = true;
					p_identifier->reduced_value = member.enum_node->dictionary;
					p_identifier->source = IdentifierNode::MEMBER_CONSTANT;
					return true;
				case ZMScriptExpressionMember::ENUM_VALUE:
					p_identifier->set_datatype(member_type);
					p_identifier->is_constant = true;
					p_identifier->reduced_value = member.enum_value.value;
					p_identifier->source = IdentifierNode::MEMBER_CONSTANT;
					return true;
				default:
					break;
			}
		}
		if (is_base) {
			is_base = candidate->base_type.class_type != nullptr;
			if (!is_base && p_has_base) {
				break;
			}
		}
	}
	return false;
}

void ZMScriptAnalyzer::reduce_identifier_from_native(IdentifierNode *p_identifier, const DataType &p_base,
		const StringName &p_name, bool p_is_constructor) {
	const StringName native = p_base.native_type;
	if (native == StringName() || !class_exists(native)) {
		return;
	}
	const StringName name = p_is_constructor ? StringName("_init") : p_name;
	if (ClassDB::has_property(native, name)) {
		if (MethodBind *getter = ClassDB::get_method(native, ClassDB::get_property_getter(native, name))) {
			const bool read_only = ClassDB::get_property_setter(native, name) == StringName();
			p_identifier->set_datatype(type_from_property(getter->get_return_info(), false, read_only));
			p_identifier->source = IdentifierNode::INHERITED_VARIABLE;
		}
		return;
	}
	MethodInfo info;
	if (ClassDB::get_method_info(native, name, &info)) {
		p_identifier->set_datatype(make_callable_type(info));
		p_identifier->source = IdentifierNode::INHERITED_VARIABLE;
		return;
	}
	if (ClassDB::get_signal(native, name, &info)) {
		p_identifier->set_datatype(make_signal_type(info));
		p_identifier->source = IdentifierNode::INHERITED_VARIABLE;
		return;
	}
	if (ClassDB::has_enum(native, name)) {
		p_identifier->set_datatype(make_native_enum_type(name, native, true));
		p_identifier->source = IdentifierNode::MEMBER_CONSTANT;
		return;
	}
	bool valid = false;
	const int64_t value = ClassDB::get_integer_constant(native, name, &valid);
	if (valid) {
		p_identifier->is_constant = true;
		p_identifier->reduced_value = value;
		p_identifier->source = IdentifierNode::MEMBER_CONSTANT;
		const StringName enum_name = ClassDB::get_integer_constant_enum(native, name);
		p_identifier->set_datatype(enum_name != StringName() ? make_native_enum_type(enum_name, native, false)
															  : type_from_variant(value, p_identifier));
	}
}

void ZMScriptAnalyzer::reduce_identifier_from_base_set_class(IdentifierNode *p_identifier,
		const DataType &p_class_type) {
	ERR_FAIL_NULL(p_identifier);
	p_identifier->set_datatype(p_class_type);
	Error err = OK;
	Ref<ZMScript> script = get_depended_shallow_script(p_class_type.script_path, err);
	if (err != OK || script.is_null()) {
		push_error(vformat(R"~(Error while getting cache for script "%s".)~", p_class_type.script_path), p_identifier);
		return;
	}
	// Inner classes get their script objects when the compiler builds the file's class skeleton;
	// until then only the root class can be folded.
	ZMScript *found = p_class_type.class_type != nullptr ? script->find_class(p_class_type.class_type->fqcn) : nullptr;
	if (found != nullptr) {
		p_identifier->reduced_value = Variant(static_cast<Object *>(found));
		p_identifier->is_constant = true;
	}
}

// ---- Small reducers ----

void ZMScriptAnalyzer::reduce_literal(ZMScriptParser::LiteralNode *p_literal) {
	p_literal->reduced_value = p_literal->value;
	p_literal->is_constant = true;
	p_literal->set_datatype(type_from_variant(p_literal->value, p_literal));
}

void ZMScriptAnalyzer::reduce_preload(ZMScriptParser::PreloadNode *p_preload) {
	if (p_preload->path == nullptr) {
		return;
	}
	reduce_expression(p_preload->path);
	if (!p_preload->path->is_constant) {
		push_error("Preloaded path must be a constant string.", p_preload->path);
		return;
	}
	if (p_preload->path->reduced_value.get_type() != Variant::STRING) {
		push_error("Preloaded path must be a constant string.", p_preload->path);
	} else {
		String path = p_preload->path->reduced_value;
		if (path.is_relative_path()) {
			path = parser->script_path.get_base_dir().path_join(path);
		}
		p_preload->resolved_path = path.simplify_path();
		const String &resolved = p_preload->resolved_path;
		const bool is_script = resolved.get_extension().to_lower() == "zm" || resolved.get_extension().to_lower() == "zmc";
		if (is_script && FileAccess::exists(resolved)) {
			Error err = OK;
			Ref<ZMScript> script = get_depended_shallow_script(resolved, err);
			p_preload->resource = Ref<Resource>(script.ptr());
			if (err != OK) {
				push_error(vformat(R"~(Could not preload resource script "%s".)~", resolved), p_preload->path);
			}
		} else if (!ResourceLoader::exists(resolved)) {
			if (FileAccess::exists(resolved)) {
				push_error(vformat(R"~(Preload file "%s" has no resource loaders (unrecognized file extension).)~", resolved),
						p_preload->path);
			} else {
				push_error(vformat(R"~(Preload file "%s" does not exist.)~", resolved), p_preload->path);
			}
		} else {
			Error err = OK;
			p_preload->resource = ResourceLoader::load(resolved, String(), ResourceFormatLoader::CACHE_MODE_REUSE, &err);
			if (p_preload->resource.is_null()) {
				push_error(vformat(R"~(Could not preload resource file "%s".)~", resolved), p_preload->path);
			}
		}
	}
	p_preload->is_constant = true;
	p_preload->reduced_value = Variant(static_cast<Object *>(p_preload->resource.ptr()));
	p_preload->set_datatype(type_from_variant(p_preload->reduced_value, p_preload));
	ensure_cached_external_parser_for_class(p_preload->get_datatype().class_type, nullptr, "Trying to resolve preload",
			p_preload);
}

void ZMScriptAnalyzer::reduce_get_node(ZMScriptParser::GetNodeNode *p_get_node) {
	DataType result = zmscript_expression_variant();
	const String sign = p_get_node->use_dollar ? "$" : "%";
	const StringName native = parser->current_class->base_type.native_type;
	if (native != StringName("Node") && !ClassDB::is_parent_class(native, StringName("Node"))) {
		push_error(vformat(R"~(Cannot use shorthand "get_node()" notation ("%c") on a class that isn't a node.)~",
						   sign),
				p_get_node);
	} else if (static_context) {
		push_error(vformat(R"~(Cannot use shorthand "get_node()" notation ("%c") in a static function.)~",
						   sign),
				p_get_node);
	} else {
		mark_open_lambdas_use_self();
		result.kind = DataType::NATIVE;
		result.native_type = StringName("Node");
		result.builtin_type = Variant::OBJECT;
		result.type_source = DataType::ANNOTATED_EXPLICIT;
	}
	p_get_node->set_datatype(result);
}

void ZMScriptAnalyzer::reduce_lambda(ZMScriptParser::LambdaNode *p_lambda) {
	DataType callable;
	callable.kind = DataType::BUILTIN;
	callable.builtin_type = Variant::CALLABLE;
	callable.type_source = DataType::ANNOTATED_INFERRED;
	p_lambda->set_datatype(callable);
	if (p_lambda->function == nullptr) {
		return;
	}
	ZMScriptParser::LambdaNode *previous_lambda = current_lambda;
	current_lambda = p_lambda;
	resolve_function_signature(p_lambda->function, p_lambda, true);
	current_lambda = previous_lambda;
	if (pending_body_resolution_lambdas == nullptr) {
		pending_body_resolution_lambdas = memnew<List<ZMScriptParser::LambdaNode *>>();
	}
	pending_body_resolution_lambdas->push_back(p_lambda);
}

void ZMScriptAnalyzer::reduce_self(ZMScriptParser::SelfNode *p_self) {
	p_self->is_constant = false;
	p_self->set_datatype(type_from_metatype(parser->current_class->get_datatype()));
	mark_open_lambdas_use_self();
}

void ZMScriptAnalyzer::reduce_array(ZMScriptParser::ArrayNode *p_array) {
	for (ExpressionNode *element : p_array->elements) {
		reduce_expression(element);
	}
	DataType array_type;
	array_type.kind = DataType::BUILTIN;
	array_type.builtin_type = Variant::ARRAY;
	array_type.type_source = DataType::ANNOTATED_EXPLICIT;
	array_type.is_constant = true;
	p_array->set_datatype(array_type);
}

// ---- Attribute and index access ----

void ZMScriptAnalyzer::reduce_subscript(ZMScriptParser::SubscriptNode *p_subscript, bool p_can_be_pseudo_type) {
	ExpressionNode *base = p_subscript->base;
	if (base == nullptr) {
		return;
	}
	if (base->type == Node::SUBSCRIPT) {
		reduce_subscript(static_cast<ZMScriptParser::SubscriptNode *>(base), true);
	} else if (base->type == Node::IDENTIFIER) {
		reduce_identifier(static_cast<IdentifierNode *>(base), true);
	} else {
		reduce_expression(base);
	}
	if (p_subscript->is_attribute) {
		reduce_attribute(p_subscript, p_can_be_pseudo_type);
	} else {
		reduce_index(p_subscript);
	}
}

void ZMScriptAnalyzer::reduce_attribute(ZMScriptParser::SubscriptNode *p_subscript, bool p_can_be_pseudo_type) {
	IdentifierNode *attribute = p_subscript->attribute;
	if (attribute == nullptr) {
		return;
	}
	ExpressionNode *base = p_subscript->base;
	const DataType base_type = base->get_datatype();
	DataType result;
	bool valid = false;
	if (base->is_constant && !base_type.is_meta_type) {
		Object *object = base->reduced_value.get_validated_object();
		if (object != nullptr && Object::cast_to<ZMScript>(object) != nullptr) {
			const DataType script_type = type_from_variant(base->reduced_value, p_subscript);
			reduce_identifier_from_base(attribute, &script_type);
			const DataType attribute_type = attribute->get_datatype();
			if (attribute_type.is_set()) {
				valid = !attribute_type.is_pseudo_type || p_can_be_pseudo_type;
				result = attribute_type;
				p_subscript->is_constant = attribute->is_constant;
				p_subscript->reduced_value = attribute->reduced_value;
			}
			if (!valid) {
				attribute->set_datatype(DataType());
			}
		} else {
			const Variant value = base->reduced_value.get_named(attribute->name, valid);
			if (valid) {
				p_subscript->is_constant = true;
				p_subscript->reduced_value = value;
				result = type_from_variant(value, p_subscript);
			}
		}
	}
	if (!valid) {
		if (zmscript_expression_variant_like(base_type)) {
			valid = !base_type.is_pseudo_type || p_can_be_pseudo_type;
			result = zmscript_expression_variant();
			if (base_type.is_pseudo_type && base_type.is_hard_type() && base_type.is_meta_type) {
				const StringName dotted = base->type == Node::IDENTIFIER
						? StringName(String(static_cast<IdentifierNode *>(base)->name) + "." + String(attribute->name))
						: StringName();
				if (dotted != StringName() && zmscript_is_global_enum(dotted)) {
					result = make_global_enum_type(dotted, StringName(), true);
				} else {
					valid = false;
				}
			}
		} else if (!base_type.is_hard_type()) {
			valid = !base_type.is_pseudo_type || p_can_be_pseudo_type;
			result = zmscript_expression_variant();
		} else {
			reduce_identifier_from_base(attribute, &base_type);
			const DataType attribute_type = attribute->get_datatype();
			if (attribute_type.is_set()) {
				if (base_type.builtin_type == Variant::DICTIONARY && base_type.has_container_element_types()) {
					const Variant::Type key = base_type.container_element_types[0].builtin_type;
					valid = key == Variant::NIL || key == Variant::STRING || key == Variant::STRING_NAME;
					if (base_type.container_element_types.size() > 1) {
						result = base_type.container_element_types[1];
						result.type_source = base_type.type_source;
					} else {
						result = zmscript_expression_variant();
					}
				} else {
					valid = !attribute_type.is_pseudo_type || p_can_be_pseudo_type;
					result = attribute_type;
					p_subscript->is_constant = attribute->is_constant;
					p_subscript->reduced_value = attribute->reduced_value;
				}
			} else if (!base_type.is_meta_type || !base_type.is_constant) {
				valid = base_type.kind != DataType::BUILTIN;
				result = zmscript_expression_variant();
			}
		}
	}
	if (!valid) {
		const String base_text = type_from_metatype(base_type).to_string();
		if (!p_can_be_pseudo_type && (attribute->get_datatype().is_pseudo_type || result.is_pseudo_type)) {
			push_error(vformat(R"~(Type "%s" in base "%s" cannot be used on its own.)~", attribute->name, base_text),
					attribute);
		} else {
			push_error(vformat(R"~(Cannot find member "%s" in base "%s".)~", attribute->name, base_text), attribute);
		}
		result.kind = DataType::VARIANT;
	}
	p_subscript->set_datatype(result);
}

bool ZMScriptAnalyzer::check_index_type(const DataType &p_base, const DataType &p_index) {
	const Variant::Type index = p_index.builtin_type;
	switch (p_base.builtin_type) {
		case Variant::STRING:
		case Variant::ARRAY:
			return index == Variant::INT || index == Variant::FLOAT;
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
		case Variant::TRANSFORM2D:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
		case Variant::BASIS:
		case Variant::TRANSFORM3D:
		case Variant::PROJECTION:
			return index == Variant::INT || index == Variant::FLOAT || index == Variant::STRING ||
					index == Variant::STRING_NAME;
		case Variant::RECT2:
		case Variant::RECT2I:
		case Variant::PLANE:
		case Variant::QUATERNION:
		case Variant::AABB:
		case Variant::OBJECT:
			return index == Variant::STRING || index == Variant::STRING_NAME;
		case Variant::COLOR:
			return index == Variant::INT || index == Variant::STRING || index == Variant::STRING_NAME;
		case Variant::DICTIONARY: {
			if (!p_base.has_container_element_types()) {
				return true;
			}
			const DataType key = p_base.container_element_types[0];
			switch (index) {
				case Variant::NIL:
					return key.builtin_type == Variant::OBJECT;
				case Variant::INT:
					return key.builtin_type == Variant::INT || key.builtin_type == Variant::FLOAT;
				case Variant::STRING:
				case Variant::STRING_NAME:
					return key.builtin_type == Variant::STRING || key.builtin_type == Variant::STRING_NAME;
				case Variant::OBJECT:
					return (key.builtin_type == Variant::OBJECT && key.can_reference(p_index)) ||
							key.builtin_type == Variant::NIL;
				default:
					return key.builtin_type == index;
			}
		}
		default:
			if (p_base.builtin_type >= Variant::PACKED_BYTE_ARRAY && p_base.builtin_type <= Variant::PACKED_VECTOR4_ARRAY) {
				return index == Variant::INT || index == Variant::FLOAT;
			}
			return true;
	}
}

ZMScriptParser::DataType ZMScriptAnalyzer::index_result_type(ZMScriptParser::SubscriptNode *p_subscript,
		const DataType &p_base) {
	DataType result;
	result.kind = DataType::BUILTIN;
	result.type_source = p_base.is_hard_type() ? DataType::ANNOTATED_INFERRED : DataType::INFERRED;
	if (p_base.kind != DataType::BUILTIN) {
		return zmscript_expression_variant();
	}
	switch (p_base.builtin_type) {
		case Variant::NIL:
		case Variant::BOOL:
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::STRING_NAME:
		case Variant::NODE_PATH:
		case Variant::RID:
		case Variant::CALLABLE:
		case Variant::SIGNAL:
			push_error(vformat(R"~(Cannot use subscript operator on a base of type "%s".)~", p_base.to_string()),
					p_subscript->base);
			result.kind = DataType::VARIANT;
			return result;
		case Variant::STRING:
		case Variant::PACKED_STRING_ARRAY:
			result.builtin_type = Variant::STRING;
			return result;
		case Variant::VECTOR2:
		case Variant::VECTOR3:
		case Variant::VECTOR4:
		case Variant::QUATERNION:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
			result.builtin_type = Variant::FLOAT;
			return result;
		case Variant::VECTOR2I:
		case Variant::VECTOR3I:
		case Variant::VECTOR4I:
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
			result.builtin_type = Variant::INT;
			return result;
		case Variant::RECT2:
		case Variant::TRANSFORM2D:
		case Variant::PACKED_VECTOR2_ARRAY:
			result.builtin_type = Variant::VECTOR2;
			return result;
		case Variant::RECT2I:
			result.builtin_type = Variant::VECTOR2I;
			return result;
		case Variant::AABB:
		case Variant::BASIS:
		case Variant::PACKED_VECTOR3_ARRAY:
			result.builtin_type = Variant::VECTOR3;
			return result;
		case Variant::PACKED_COLOR_ARRAY:
			result.builtin_type = Variant::COLOR;
			return result;
		case Variant::PACKED_VECTOR4_ARRAY:
			result.builtin_type = Variant::VECTOR4;
			return result;
		case Variant::ARRAY:
			if (p_base.has_container_element_types()) {
				result = p_base.container_element_types[0];
				result.type_source = p_base.type_source;
				return result;
			}
			return zmscript_expression_variant();
		case Variant::DICTIONARY:
			if (p_base.container_element_types.size() > 1) {
				result = p_base.container_element_types[1];
				result.type_source = p_base.type_source;
				return result;
			}
			return zmscript_expression_variant();
		default:
			return zmscript_expression_variant();
	}
}

void ZMScriptAnalyzer::reduce_index(ZMScriptParser::SubscriptNode *p_subscript) {
	ExpressionNode *index = p_subscript->index;
	if (index == nullptr) {
		return;
	}
	reduce_expression(index);
	ExpressionNode *base = p_subscript->base;
	if (base->is_constant && index->is_constant) {
		bool valid = false;
		const Variant value = base->reduced_value.get(index->reduced_value, &valid);
		if (!valid) {
			push_error(vformat(R"~(Cannot get index "%s" from "%s".)~", index->reduced_value, base->reduced_value), index);
			p_subscript->set_datatype(zmscript_expression_variant());
		} else {
			p_subscript->is_constant = true;
			p_subscript->reduced_value = value;
			p_subscript->set_datatype(type_from_variant(value, p_subscript));
		}
		return;
	}
	const DataType base_type = base->get_datatype();
	const DataType index_type = index->get_datatype();
	if (zmscript_expression_variant_like(base_type)) {
		p_subscript->set_datatype(zmscript_expression_variant());
		return;
	}
	if (base_type.kind != DataType::BUILTIN) {
		if (!zmscript_expression_variant_like(index_type) && index_type.builtin_type != Variant::STRING &&
				index_type.builtin_type != Variant::STRING_NAME) {
			push_error(vformat(R"~(Only "String" or "StringName" can be used as index for type "%s", but received "%s".)~",
							   base_type.to_string(), index_type.to_string()),
					index);
		}
	} else {
		const bool validate = index_type.kind == DataType::BUILTIN ||
				(base_type.builtin_type == Variant::DICTIONARY && !zmscript_expression_variant_like(index_type));
		if (validate && !check_index_type(base_type, index_type)) {
			push_error(vformat(R"~(Invalid index type "%s" for a base of type "%s".)~", index_type.to_string(),
							   base_type.to_string()),
					index);
		}
	}
	p_subscript->set_datatype(index_result_type(p_subscript, base_type));
}
