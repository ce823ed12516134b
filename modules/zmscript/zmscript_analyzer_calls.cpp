// Calls: constructors of built-in types, utility functions, methods on a base, signatures and the
// checks of call arguments.
#include "modules/zmscript/zmscript_analyzer.h"

#include "core/config/engine.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_utility_functions.h"

static bool zmscript_call_variant_like(const ZMScriptParser::DataType &p_type) {
	return p_type.kind == ZMScriptParser::DataType::VARIANT || !p_type.is_set();
}

static String zmscript_call_signature_text(Variant::Type p_type, const ZMScriptParser::CallNode *p_call) {
	String text = Variant::get_type_name(p_type) + "(";
	for (int i = 0; i < p_call->arguments.size(); i++) {
		if (i > 0) {
			text += ", ";
		}
		text += p_call->arguments[i]->get_datatype().to_string();
	}
	return text + ")";
}

static void zmscript_collect_argument_values(const ZMScriptParser::CallNode *p_call, Vector<const Variant *> &r_args) {
	r_args.resize(p_call->arguments.size());
	for (int i = 0; i < p_call->arguments.size(); i++) {
		r_args.write[i] = &p_call->arguments[i]->reduced_value;
	}
}

// Folding and checking of a construction of a built-in type; the call gets the built-in type.
bool ZMScriptAnalyzer::analyze_builtin_constructor(ZMScriptParser::CallNode *p_call, Variant::Type p_type,
		bool p_all_constant) {
	DataType call_type;
	call_type.kind = DataType::BUILTIN;
	call_type.builtin_type = p_type;
	call_type.type_source = DataType::ANNOTATED_EXPLICIT;
	const String type_name = Variant::get_type_name(p_type);
	if (p_all_constant && !Variant::is_type_shared(p_type)) {
		Vector<const Variant *> args;
		zmscript_collect_argument_values(p_call, args);
		Variant value;
		CallableCallError error;
		Variant::construct(p_type, value, args.ptrw(), args.size(), error);
		switch (error.error) {
			case CallableCallError::CALL_OK:
				p_call->is_constant = true;
				p_call->reduced_value = value;
				break;
			case CallableCallError::CALL_METHOD_NOT_FOUND:
				push_error(vformat(R"~(No constructor of "%s" matches the signature "%s".)~", type_name,
								   zmscript_call_signature_text(p_type, p_call)),
						p_call->callee);
				break;
			case CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE:
				if (error.argument >= 0 && error.argument < p_call->arguments.size()) {
					push_error(vformat(R"~(Invalid argument for "%s()" constructor: argument %d should be "%s" but is "%s".)~",
									   type_name, error.argument + 1,
									   Variant::get_type_name(Variant::Type(error.expected)),
									   p_call->arguments[error.argument]->get_datatype().to_string()),
							p_call->arguments[error.argument]);
				}
				break;
			case CallableCallError::CALL_TOO_MANY_ARGS:
				push_error(vformat(R"~(Too many arguments for "%s()" constructor. Received %d but expected %d.)~", type_name,
								   p_call->arguments.size(), error.expected),
						p_call);
				break;
			case CallableCallError::CALL_TOO_FEW_ARGS:
				push_error(vformat(R"~(Too few arguments for "%s()" constructor. Received %d but expected %d.)~", type_name,
								   p_call->arguments.size(), error.expected),
						p_call);
				break;
			default:
				break;
		}
	} else if (p_call->arguments.size() == 1 &&
			(!p_call->arguments[0]->get_datatype().is_hard_type() ||
					zmscript_call_variant_like(p_call->arguments[0]->get_datatype()) ||
					(p_call->arguments[0]->get_datatype().kind == DataType::BUILTIN &&
							p_call->arguments[0]->get_datatype().builtin_type == p_type))) {
		// One argument of the type itself or of an unknown type: checked at run time.
	} else {
		List<MethodInfo> constructors;
		Variant::get_constructor_list(p_type, &constructors);
		bool matched = false;
		const int count = p_call->arguments.size();
		for (const MethodInfo &constructor : constructors) {
			const int parameters = constructor.arguments.size();
			const int defaults = constructor.default_arguments.size();
			if (count < parameters - defaults || count > parameters) {
				continue;
			}
			bool fits = true;
			for (int i = 0; i < count && fits; i++) {
				const DataType parameter = type_from_property(constructor.arguments[i], true, false);
				fits = check_type_compatibility(parameter, p_call->arguments[i]->get_datatype(), true);
			}
			if (!fits) {
				continue;
			}
			for (int i = 0; i < count; i++) {
				if (p_call->arguments[i]->is_constant) {
					update_constant_expression_type(p_call->arguments[i],
							type_from_property(constructor.arguments[i], true, false), "pass", false);
				}
			}
			call_type = type_from_property(constructor.return_val);
			matched = true;
			break;
		}
		if (!matched) {
			push_error(vformat(R"~(No constructor of "%s" matches the signature "%s".)~", type_name,
							   zmscript_call_signature_text(p_type, p_call)),
					p_call);
		}
	}
	p_call->set_datatype(call_type);
	return true;
}

void ZMScriptAnalyzer::analyze_utility_call(ZMScriptParser::CallNode *p_call, const MethodInfo &p_info,
		bool p_can_fold, bool p_is_script_utility, bool p_awaited, bool p_is_root) {
	const StringName name = p_call->function_name;
	if (!p_awaited && !p_is_root && p_info.return_val.type == Variant::NIL &&
			!(p_info.return_val.usage & PROPERTY_USAGE_NIL_IS_VARIANT)) {
		push_error(vformat(R"~(Cannot get return value of call to "%s()" because it returns "void".)~", name), p_call);
	}
	// The language's bodies read their declared arguments unchecked: a call with a wrong count is
	// never run here, and the signature check below reports it.
	const int argument_count = p_call->arguments.size();
	const bool count_fits = argument_count >= p_info.arguments.size() - p_info.default_arguments.size() &&
			(argument_count <= p_info.arguments.size() || (p_info.flags & METHOD_FLAG_VARARG));
	if (p_can_fold && count_fits) {
		Vector<const Variant *> args;
		zmscript_collect_argument_values(p_call, args);
		Variant value;
		CallableCallError error;
		if (p_is_script_utility) {
			ZMScriptUtilityFunctions::get_function(name)(&value, args.ptrw(), args.size(), error);
		} else {
			Variant::call_utility_function(name, &value, args.ptrw(), args.size(), error);
		}
		switch (error.error) {
			case CallableCallError::CALL_OK:
				p_call->is_constant = true;
				p_call->reduced_value = value;
				break;
			case CallableCallError::CALL_METHOD_NOT_FOUND:
				push_error(vformat(R"~(Invalid call for function "%s".)~", name), p_call);
				break;
			case CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE: {
				const Node *origin = error.argument >= 0 && error.argument < p_call->arguments.size()
						? static_cast<const Node *>(p_call->arguments[error.argument])
						: p_call;
				if (value.get_type() == Variant::STRING && !String(value).is_empty()) {
					push_error(vformat(R"~(Invalid argument for "%s()" function: %s)~", name, value), origin);
				} else if (origin != p_call) {
					push_error(vformat(R"~(Invalid argument for "%s()" function: argument %d should be "%s" but is "%s".)~",
									   name, error.argument + 1, Variant::get_type_name(Variant::Type(error.expected)),
									   p_call->arguments[error.argument]->get_datatype().to_string()),
							origin);
				}
			} break;
			case CallableCallError::CALL_TOO_MANY_ARGS:
				push_error(vformat(R"~(Too many arguments for "%s()" call. Expected at most %d but received %d.)~", name,
								   error.expected, p_call->arguments.size()),
						p_call);
				break;
			case CallableCallError::CALL_TOO_FEW_ARGS:
				push_error(vformat(R"~(Too few arguments for "%s()" call. Expected at least %d but received %d.)~", name,
								   error.expected, p_call->arguments.size()),
						p_call);
				break;
			default:
				break;
		}
	} else {
		validate_call_arg(p_info, p_call);
	}
	p_call->set_datatype(type_from_property(p_info.return_val));
}

MethodInfo ZMScriptAnalyzer::info_from_utility_func(const StringName &p_function) {
	ERR_FAIL_COND_V(!Variant::has_utility_function(p_function), MethodInfo());
	MethodInfo info(p_function);
	if (Variant::has_utility_function_return_value(p_function)) {
		info.return_val.type = Variant::get_utility_function_return_type(p_function);
		if (info.return_val.type == Variant::NIL) {
			info.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
	}
	if (Variant::is_utility_function_vararg(p_function)) {
		info.flags |= METHOD_FLAG_VARARG;
	} else {
		for (int i = 0; i < Variant::get_utility_function_argument_count(p_function); i++) {
			PropertyInfo argument;
			argument.name = "arg" + String::num_int64(i + 1);
			argument.type = Variant::get_utility_function_argument_type(p_function, i);
			info.arguments.push_back(argument);
		}
	}
	return info;
}

void ZMScriptAnalyzer::analyze_call_expression(ZMScriptParser::CallNode *p_call, bool p_awaited, bool p_is_root) {
	bool all_constant = true;
	HashMap<int, ZMScriptParser::ArrayNode *> array_arguments;
	HashMap<int, ZMScriptParser::DictionaryNode *> dictionary_arguments;
	for (int i = 0; i < p_call->arguments.size(); i++) {
		ExpressionNode *argument = p_call->arguments[i];
		reduce_expression(argument);
		if (argument->type == Node::ARRAY) {
			array_arguments[i] = static_cast<ZMScriptParser::ArrayNode *>(argument);
		} else if (argument->type == Node::DICTIONARY) {
			dictionary_arguments[i] = static_cast<ZMScriptParser::DictionaryNode *>(argument);
		}
		all_constant = all_constant && argument->is_constant;
	}
	const StringName name = p_call->function_name;
	if (!p_call->is_super && p_call->callee != nullptr && p_call->callee->type == Node::IDENTIFIER) {
		if (name == StringName("Object")) {
			push_error(R"~(Invalid constructor "Object()", use "Object.new()" instead.)~", p_call);
			p_call->set_datatype(DataType());
			return;
		}
		const Variant::Type builtin = ZMScriptParser::get_builtin_type(name);
		if (builtin < Variant::VARIANT_MAX) {
			analyze_builtin_constructor(p_call, builtin, all_constant);
			return;
		}
		if (ZMScriptUtilityFunctions::function_exists(name)) {
			analyze_utility_call(p_call, ZMScriptUtilityFunctions::get_function_info(name),
					all_constant && ZMScriptUtilityFunctions::is_function_constant(name), true, p_awaited, p_is_root);
			return;
		}
		if (Variant::has_utility_function(name)) {
			analyze_utility_call(p_call, info_from_utility_func(name),
					all_constant && Variant::get_utility_function_category(name) == Variant::CATEGORY_MATH, false,
					p_awaited, p_is_root);
			return;
		}
	}

	DataType call_type;
	call_type.kind = DataType::VARIANT;
	DataType base_type;
	bool is_self = false;
	if (p_call->is_super) {
		base_type = parser->current_class->base_type;
		base_type.is_meta_type = false;
		is_self = true;
		if (p_call->callee == nullptr && current_lambda != nullptr) {
			push_error("Cannot use `super()` inside a lambda.", p_call);
		}
	} else if (p_call->callee != nullptr && p_call->callee->type == Node::IDENTIFIER) {
		base_type = parser->current_class->get_datatype();
		base_type.is_meta_type = false;
		is_self = true;
	} else if (p_call->callee != nullptr && p_call->callee->type == Node::SUBSCRIPT) {
		ZMScriptParser::SubscriptNode *subscript = static_cast<ZMScriptParser::SubscriptNode *>(p_call->callee);
		if (subscript->base == nullptr || !subscript->is_attribute || subscript->attribute == nullptr) {
			p_call->set_datatype(call_type);
			return;
		}
		const Variant::Type builtin = subscript->base->type == Node::IDENTIFIER
				? ZMScriptParser::get_builtin_type(static_cast<IdentifierNode *>(subscript->base)->name)
				: Variant::VARIANT_MAX;
		if (builtin < Variant::VARIANT_MAX) {
			base_type.kind = DataType::BUILTIN;
			base_type.builtin_type = builtin;
			base_type.type_source = DataType::ANNOTATED_EXPLICIT;
			base_type.is_constant = true;
			base_type.is_meta_type = true;
			// The compiler reads the base's type to emit the static call of the value type.
			subscript->base->set_datatype(base_type);
		} else {
			reduce_expression(subscript->base);
			base_type = subscript->base->get_datatype();
			is_self = subscript->base->type == Node::SELF;
		}
	} else {
		p_call->set_datatype(call_type);
		return;
	}

	const bool is_constructor =
			name == StringName("new") && (base_type.is_meta_type || (p_call->callee != nullptr && p_call->callee->type == Node::IDENTIFIER));
	if (is_constructor) {
		if (Engine::get_singleton() != nullptr && Engine::get_singleton()->has_singleton(base_type.native_type)) {
			push_error(vformat(R"~(Cannot construct native class "%s" because it is an engine singleton.)~",
							   base_type.native_type),
					p_call);
			p_call->set_datatype(call_type);
			return;
		}
		if (base_type.kind == DataType::CLASS && base_type.class_type != nullptr && base_type.class_type->is_abstract) {
			push_error(vformat(R"~(Cannot construct abstract class "%s".)~", base_type.to_string()), p_call);
		}
	}

	DataType return_type;
	List<DataType> parameter_types;
	int default_count = 0;
	uint32_t flags = METHOD_FLAG_NORMAL;
	if (get_function_signature(p_call, is_constructor, base_type, name, return_type, parameter_types, default_count,
				flags)) {
		p_call->is_static = (flags & METHOD_FLAG_STATIC) != 0;
		if (p_call->is_super) {
			if (flags & METHOD_FLAG_VIRTUAL) {
				push_error(vformat(R"~(Cannot call the parent class' virtual function "%s()" because it hasn't been defined.)~",
								   name),
						p_call);
			} else if (flags & METHOD_FLAG_VIRTUAL_REQUIRED) {
				push_error(vformat(R"~(Cannot call the parent class' abstract function "%s()" because it hasn't been defined.)~",
								   name),
						p_call);
			}
		}
		Vector<DataType> parameters;
		for (const DataType &parameter : parameter_types) {
			parameters.push_back(parameter);
		}
		for (int i = 0; i < p_call->arguments.size(); i++) {
			if (ZMScriptParser::ArrayNode **array = array_arguments.getptr(i)) {
				if (i < parameters.size() && parameters[i].is_hard_type() && parameters[i].has_container_element_types()) {
					update_array_literal_element_type(*array, parameters[i].get_container_element_type(0));
				}
			}
		}
		for (int i = 0; i < p_call->arguments.size(); i++) {
			if (ZMScriptParser::DictionaryNode **dictionary = dictionary_arguments.getptr(i)) {
				if (i < parameters.size() && parameters[i].is_hard_type() && parameters[i].has_container_element_types()) {
					update_dictionary_literal_element_type(*dictionary,
							parameters[i].get_container_element_type_or_variant(0),
							parameters[i].get_container_element_type_or_variant(1));
				}
			}
		}
		validate_call_arg(parameter_types, default_count, (flags & METHOD_FLAG_VARARG) != 0, p_call);
		bool check_static = true;
		if (base_type.kind == DataType::ENUM && base_type.is_meta_type) {
			base_type.is_meta_type = false;
			check_static = is_self;
		}
		if (check_static && is_self) {
			if (!static_context && !p_call->is_static) {
				mark_open_lambdas_use_self();
			} else if (static_context && !p_call->is_static) {
				const FunctionNode *function = find_enclosing_named_function();
				if (function != nullptr) {
					push_error(vformat(R"~(Cannot call non-static function "%s()" from the static function "%s()".)~", name,
									   function->identifier != nullptr ? function->identifier->name : StringName()),
							p_call);
				} else {
					push_error(vformat(R"~(Cannot call non-static function "%s()" from a static variable initializer.)~", name),
							p_call);
				}
			}
		} else if (check_static && base_type.is_meta_type && !p_call->is_static) {
			base_type.is_meta_type = false;
			push_error(vformat(R"~(Cannot call non-static function "%s()" on the class "%s" directly. Make an instance instead.)~",
							   name, base_type.to_string()),
					p_call);
		}
		if (!p_awaited && !p_is_root && return_type.is_hard_type() && return_type.kind == DataType::BUILTIN &&
				return_type.builtin_type == Variant::NIL) {
			push_error(vformat(R"~(Cannot get return value of call to "%s()" because it returns "void".)~", name), p_call);
		}
		call_type = return_type;
	} else {
		report_missing_call(p_call, base_type, is_self);
	}
	if (call_type.is_coroutine && !p_awaited && !p_is_root) {
		push_error(vformat(R"~(Function "%s()" is a coroutine, so it must be called with "await".)~", name), p_call);
	}
	p_call->set_datatype(call_type);
}

void ZMScriptAnalyzer::report_missing_call(ZMScriptParser::CallNode *p_call, DataType &p_base, bool p_is_self) {
	const StringName name = p_call->function_name;
	if (p_base.kind == DataType::ENUM && p_base.is_meta_type) {
		if (p_base.builtin_type == Variant::DICTIONARY) {
			push_error(vformat(R"~(Enums only have Dictionary built-in methods. Function "%s()" does not exist for enum "%s".)~",
							   name, p_base.enum_type),
					p_call->callee);
		} else {
			push_error(vformat(R"~(The native enum "%s" does not behave like Dictionary and does not have methods of its own.)~",
							   p_base.enum_type),
					p_call->callee);
		}
	} else if (!p_call->is_super && p_call->callee != nullptr) {
		IdentifierNode *identifier = nullptr;
		if (p_call->callee->type == Node::IDENTIFIER) {
			identifier = static_cast<IdentifierNode *>(p_call->callee);
		} else if (p_call->callee->type == Node::SUBSCRIPT) {
			identifier = static_cast<ZMScriptParser::SubscriptNode *>(p_call->callee)->attribute;
		}
		if (identifier != nullptr) {
			reduce_identifier_from_base(identifier, &p_base);
			const DataType identifier_type = identifier->get_datatype();
			if (!zmscript_call_variant_like(identifier_type)) {
				if (identifier_type.builtin_type == Variant::CALLABLE) {
					push_error(vformat(R"~(Name "%s" is a Callable. You can call it with "%s.call()" instead.)~", name, name),
							p_call->callee);
				} else {
					push_error(vformat(R"~(Name "%s" called as a function but is a "%s".)~", name,
									   identifier_type.to_string()),
							p_call->callee);
				}
				return;
			}
		}
	}
	if (p_is_self) {
		push_error(vformat("Function \"%s()\" not found in base %s.", name,
						   p_call->is_super ? p_base.to_string() : String("self")),
				p_call->is_super ? static_cast<const Node *>(p_call) : p_call->callee);
	} else if (p_base.is_hard_type() && p_base.kind == DataType::BUILTIN && !p_base.is_meta_type) {
		push_error(vformat("Function \"%s()\" not found in base %s.", name, p_base.to_string()), p_call->callee);
	} else if (!p_call->is_super && p_base.is_hard_type() && p_base.is_meta_type) {
		push_error(vformat(R"~(Static function "%s()" not found in base "%s".)~", name, p_base.to_string()), p_call);
	}
}

bool ZMScriptAnalyzer::get_function_signature(const Node *p_source, bool p_is_constructor, DataType p_base,
		const StringName &p_function, DataType &r_return_type, List<DataType> &r_par_types, int &r_default_arg_count,
		uint32_t &r_method_flags) {
	r_method_flags = METHOD_FLAG_NORMAL;
	r_default_arg_count = 0;
	StringName function_name = p_function;
	bool was_enum = false;
	if (p_base.kind == DataType::ENUM) {
		if (!p_base.is_meta_type) {
			push_error("Cannot call function on enum value.", p_source);
			return false;
		}
		was_enum = true;
		p_base.kind = DataType::BUILTIN;
		p_base.is_meta_type = false;
	}
	if (p_base.kind == DataType::BUILTIN) {
		Variant value;
		CallableCallError error;
		Variant::construct(p_base.builtin_type, value, nullptr, 0, error);
		ERR_FAIL_COND_V_MSG(error.error != CallableCallError::CALL_OK, false, "Could not construct base Variant type.");
		List<MethodInfo> methods;
		value.get_method_list(&methods);
		for (const MethodInfo &method : methods) {
			if (method.name != String(function_name)) {
				continue;
			}
			function_signature_from_info(method, r_return_type, r_par_types, r_default_arg_count, r_method_flags);
			if (was_enum && !(r_method_flags & METHOD_FLAG_STATIC) && !(method.flags & METHOD_FLAG_CONST)) {
				push_error(vformat(R"~(Cannot call non-const Dictionary function "%s()" on enum "%s".)~", function_name,
								   p_base.enum_type),
						p_source);
			}
			return true;
		}
		return false;
	}
	const StringName native = p_base.native_type;
	if (native == StringName()) {
		if (p_is_constructor) {
			function_name = StringName("_init");
			r_method_flags |= METHOD_FLAG_STATIC;
		}
	} else if (class_exists(native)) {
		if (p_is_constructor) {
			if (ClassDB::is_abstract(native)) {
				if (p_base.kind == DataType::SCRIPT) {
					push_error(vformat(R"~(Script "%s" cannot be constructed as it is based on abstract native class "%s".)~",
									   p_base.script_path.get_file(), native),
							p_source);
				} else if (p_base.kind == DataType::CLASS) {
					push_error(vformat(R"~(Class "%s" cannot be constructed as it is based on abstract native class "%s".)~",
									   p_base.class_type != nullptr ? p_base.class_type->fqcn.get_file() : String(), native),
							p_source);
				} else {
					push_error(vformat(R"~(Native class "%s" cannot be constructed as it is abstract.)~", native), p_source);
				}
				return false;
			}
			function_name = StringName("_init");
			r_method_flags |= METHOD_FLAG_STATIC;
		}
	} else {
		push_error(vformat("Native class %s used in script doesn't exist or isn't exposed.", native), p_source);
		return false;
	}
	ClassNode *class_node = p_base.class_type;
	FunctionNode *found = nullptr;
	int guard = 0;
	while (class_node != nullptr && guard++ < 4096) {
		if (class_node->has_member(function_name)) {
			const ZMScriptParser::ClassNode::Member &member = class_node->get_member(function_name);
			if (member.type != ZMScriptParser::ClassNode::Member::FUNCTION) {
				push_error(vformat(R"~(Member "%s" is not a function.)~", function_name), p_source);
				return false;
			}
			resolve_class_member(class_node, function_name, p_source);
			found = member.function;
		}
		resolve_class_inheritance(class_node, static_cast<const Node *>(nullptr));
		if (found != nullptr) {
			break;
		}
		class_node = class_node->base_type.class_type;
	}
	if (found != nullptr) {
		if (found->is_abstract) {
			r_method_flags |= METHOD_FLAG_VIRTUAL_REQUIRED;
		}
		if (p_is_constructor || found->is_static) {
			r_method_flags |= METHOD_FLAG_STATIC;
		}
		for (ZMScriptParser::ParameterNode *parameter : found->parameters) {
			r_par_types.push_back(parameter->get_datatype());
			if (parameter->initializer != nullptr) {
				r_default_arg_count++;
			}
		}
		if (found->rest_parameter != nullptr) {
			r_method_flags |= METHOD_FLAG_VARARG;
		}
		r_return_type = p_is_constructor ? p_base : found->get_datatype();
		r_return_type.is_meta_type = false;
		r_return_type.is_coroutine = found->is_coroutine;
		return true;
	}
	MethodInfo info;
	if (p_base.is_meta_type && !p_is_constructor && (p_base.kind == DataType::SCRIPT || p_base.kind == DataType::CLASS)) {
		const StringName script_class = p_base.kind == DataType::SCRIPT && p_base.script_type.is_valid()
				? p_base.script_type->get_class_name()
				: StringName("ZMScript");
		if (ClassDB::get_method_info(script_class, function_name, &info)) {
			return function_signature_from_info(info, r_return_type, r_par_types, r_default_arg_count, r_method_flags);
		}
	}
	if (p_is_constructor) {
		r_return_type = p_base;
		r_return_type.type_source = DataType::ANNOTATED_EXPLICIT;
		r_return_type.is_meta_type = false;
		return true;
	}
	if (native != StringName() && ClassDB::get_method_info(native, function_name, &info)) {
		function_signature_from_info(info, r_return_type, r_par_types, r_default_arg_count, r_method_flags);
		if (Engine::get_singleton() != nullptr && Engine::get_singleton()->has_singleton(native)) {
			r_method_flags |= METHOD_FLAG_STATIC;
		}
		return true;
	}
	return false;
}

void ZMScriptAnalyzer::validate_call_arg(const List<DataType> &p_par_types, int p_default_args_count,
		bool p_is_vararg, ZMScriptParser::CallNode *p_call) {
	const int parameters = p_par_types.size();
	const int count = p_call->arguments.size();
	if (count < parameters - p_default_args_count) {
		push_error(vformat(R"~(Too few arguments for "%s()" call. Expected at least %d but received %d.)~",
						   p_call->function_name, parameters - p_default_args_count, count),
				p_call);
	}
	if (!p_is_vararg && count > parameters) {
		push_error(vformat(R"~(Too many arguments for "%s()" call. Expected at most %d but received %d.)~",
						   p_call->function_name, parameters, count),
				p_call->arguments[parameters]);
	}
	int i = 0;
	for (const DataType &parameter : p_par_types) {
		if (i >= count) {
			break;
		}
		ExpressionNode *argument = p_call->arguments[i];
		if (parameter.is_hard_type() && argument->is_constant) {
			update_constant_expression_type(argument, parameter, "pass", false);
		}
		const DataType argument_type = argument->get_datatype();
		if (!zmscript_call_variant_like(argument_type) && argument_type.is_hard_type() && parameter.is_hard_type() &&
				parameter.is_set() && !check_type_compatibility(parameter, argument_type, true) &&
				!check_type_compatibility(argument_type, parameter)) {
			push_error(vformat(R"~(Invalid argument for "%s()" function: argument %d should be "%s" but is "%s".)~",
							   p_call->function_name, i + 1, parameter.to_string(), argument_type.to_string()),
					argument);
		}
		i++;
	}
}

void ZMScriptAnalyzer::validate_call_arg(const MethodInfo &p_method, ZMScriptParser::CallNode *p_call) {
	List<DataType> parameters;
	for (const PropertyInfo &argument : p_method.arguments) {
		parameters.push_back(type_from_property(argument, true, false));
	}
	validate_call_arg(parameters, p_method.default_arguments.size(), (p_method.flags & METHOD_FLAG_VARARG) != 0, p_call);
}
