// Class resolution: inheritance, the interface of members, and class bodies with their checks.
#include "modules/zmscript/zmscript_analyzer.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer_globals.h"
#include "modules/zmscript/zmscript_cache.h"

using ZMScriptClassMember = ZMScriptParser::ClassNode::Member;

static String zmscript_member_name(const ZMScriptClassMember &p_member) {
	switch (p_member.type) {
		case ZMScriptClassMember::UNDEFINED:
			return "<undefined member>";
		case ZMScriptClassMember::CLASS:
			return p_member.class_node->identifier ? String(p_member.class_node->identifier->name) : String();
		case ZMScriptClassMember::CONSTANT:
			return p_member.constant->identifier ? String(p_member.constant->identifier->name) : String();
		case ZMScriptClassMember::FUNCTION:
			return p_member.function->identifier ? String(p_member.function->identifier->name) : String();
		case ZMScriptClassMember::SIGNAL:
			return p_member.signal->identifier ? String(p_member.signal->identifier->name) : String();
		case ZMScriptClassMember::VARIABLE:
			return p_member.variable->identifier ? String(p_member.variable->identifier->name) : String();
		case ZMScriptClassMember::ENUM:
			return p_member.enum_node->identifier ? String(p_member.enum_node->identifier->name) : String();
		case ZMScriptClassMember::ENUM_VALUE:
			return p_member.enum_value.identifier ? String(p_member.enum_value.identifier->name) : String();
		case ZMScriptClassMember::GROUP:
			return p_member.annotation->export_info.name;
	}
	return String();
}

static String zmscript_error_name(Error p_error) {
	if (int(p_error) >= 0 && int(p_error) < int(ERR_MAX)) {
		return error_code_texts[p_error];
	}
	return String();
}

static String zmscript_class_display_name(const ZMScriptParser::ClassNode *p_class) {
	if (p_class->identifier != nullptr) {
		return p_class->identifier->name;
	}
	return p_class->fqcn.get_file();
}

bool ZMScriptAnalyzer::class_exists(const StringName &p_class) {
	return ClassDB::class_exists(p_class) && ClassDB::is_class_exposed(p_class);
}

// ---- Inheritance ----

Error ZMScriptAnalyzer::resolve_class_inheritance(ClassNode *p_class, bool p_recursive) {
	Error result = resolve_class_inheritance(p_class, static_cast<const Node *>(nullptr));
	if (result != OK || !p_recursive) {
		return result;
	}
	for (int i = 0; i < p_class->members.size(); i++) {
		if (p_class->members[i].type != ZMScriptClassMember::CLASS) {
			continue;
		}
		const Error inner = resolve_class_inheritance(p_class->members[i].class_node, true);
		if (inner != OK && result == OK) {
			result = inner;
		}
	}
	return result;
}

void ZMScriptAnalyzer::get_class_node_current_scope_classes(ClassNode *p_node, List<ClassNode *> *p_list,
		const Node *p_source) {
	ERR_FAIL_NULL(p_node);
	ERR_FAIL_NULL(p_list);
	if (p_list->find(p_node) != nullptr) {
		return;
	}
	p_list->push_back(p_node);
	if (ClassNode *base = p_node->base_type.class_type) {
		ensure_cached_external_parser_for_class(base, p_node, "Trying to fetch classes in the current scope", p_source);
		get_class_node_current_scope_classes(base, p_list, p_source);
	}
	if (p_node->outer != nullptr) {
		ensure_cached_external_parser_for_class(p_node->outer, p_node, "Trying to fetch classes in the current scope",
				p_source);
		get_class_node_current_scope_classes(p_node->outer, p_list, p_source);
	}
}

Error ZMScriptAnalyzer::resolve_class_inheritance(ClassNode *p_class, const Node *p_source) {
	if (p_source == nullptr && parser->has_class(p_class)) {
		p_source = p_class;
	}
	const char *context = "Trying to resolve class inheritance";
	Ref<ZMScriptParserRef> parser_ref = ensure_cached_external_parser_for_class(p_class, nullptr, context, p_source);
	struct BaseChainCacher {
		ZMScriptAnalyzer *analyzer;
		ClassNode *start;
		const Node *source;
		~BaseChainCacher() {
			for (ClassNode *walk = start; walk != nullptr && walk->base_type.class_type != nullptr;
					walk = walk->base_type.class_type) {
				analyzer->ensure_cached_external_parser_for_class(walk->base_type.class_type, walk,
						"Trying to resolve class inheritance", source);
				if (walk->base_type.class_type == start) {
					break;
				}
			}
		}
	} chain_cacher{ this, p_class, p_source };

	if (p_class->base_type.kind == DataType::RESOLVING) {
		push_error(vformat(R"~(Could not resolve class "%s": Cyclic reference.)~",
						   type_from_metatype(p_class->get_datatype()).to_string()),
				p_source);
		return ERR_PARSE_ERROR;
	}
	if (p_class->base_type.type_source != DataType::UNDETECTED) {
		return OK;
	}
	if (!parser->has_class(p_class)) {
		if (parser_ref.is_null()) {
			return ERR_PARSE_ERROR;
		}
		const Error err = raise_status(parser_ref, ZMScriptParserRef::PARSED);
		if (err != OK) {
			push_error(vformat(R"~(Could not parse script "%s": %s.)~", p_class->get_datatype().script_path,
							   zmscript_error_name(err)),
					p_source);
			return ERR_PARSE_ERROR;
		}
		ZMScriptParser *other = parser_ref->get_parser();
		const int before = get_error_count(other);
		parser_ref->get_analyzer()->resolve_class_inheritance(p_class, static_cast<const Node *>(nullptr));
		if (get_error_count(other) > before) {
			push_error(vformat(R"~(Could not resolve inheritance for class "%s".)~", p_class->fqcn), p_source);
			return ERR_PARSE_ERROR;
		}
		return OK;
	}

	ClassNode *previous_class = parser->current_class;
	parser->current_class = p_class;
	struct ClassRestorer {
		ZMScriptParser *parser;
		ClassNode *previous;
		~ClassRestorer() { parser->current_class = previous; }
	} restorer{ parser, previous_class };

	if (p_class->identifier != nullptr) {
		const StringName name = p_class->identifier->name;
		if (ZMScriptParser::get_builtin_type(name) < Variant::VARIANT_MAX) {
			push_error(vformat(R"~(Class "%s" hides a built-in type.)~", name), p_class->identifier);
		} else if (class_exists(name)) {
			push_error(vformat(R"~(Class "%s" hides a native class.)~", name), p_class->identifier);
		} else if (zmscript_is_global_class(name) &&
				(ZMScript::canonicalize_path(zmscript_get_global_class_path(name)) !=
								ZMScript::canonicalize_path(parser->script_path) ||
						p_class != parser->head)) {
			push_error(vformat(R"~(Class "%s" hides a global script class.)~", name), p_class->identifier);
		} else if (ProjectSettings::get_singleton() != nullptr && ProjectSettings::get_singleton()->has_autoload(name) &&
				ProjectSettings::get_singleton()->get_autoload(name).is_singleton) {
			push_error(vformat(R"~(Class "%s" hides an autoload singleton.)~", name), p_class->identifier);
		}
	}

	p_class->base_type.kind = DataType::RESOLVING;

	DataType meta_type;
	meta_type.kind = DataType::CLASS;
	meta_type.type_source = DataType::ANNOTATED_EXPLICIT;
	meta_type.is_constant = true;
	meta_type.is_meta_type = true;
	meta_type.builtin_type = Variant::OBJECT;
	meta_type.class_type = p_class;
	meta_type.script_path = parser->script_path;
	p_class->set_datatype(meta_type);

	DataType result;
	const Error found = find_inheritance_base(p_class, result);
	if (found != OK) {
		return found;
	}
	if (!result.is_set() || result.has_no_type()) {
		push_error(vformat(R"~(Could not resolve inheritance for class "%s".)~",
						   p_class->identifier != nullptr ? String(p_class->identifier->name) : String("<main>")),
				p_class);
		return ERR_PARSE_ERROR;
	}
	for (const ClassNode *walk = result.class_type; walk != nullptr; walk = walk->base_type.class_type) {
		if (walk->fqcn == p_class->fqcn) {
			push_error("Cyclic inheritance.", p_class);
			return ERR_PARSE_ERROR;
		}
		if (walk->base_type.class_type == walk) {
			break;
		}
	}
	p_class->base_type = result;
	meta_type.native_type = result.native_type;
	p_class->set_datatype(meta_type);

	for (ZMScriptParser::AnnotationNode *annotation : p_class->annotations) {
		resolve_annotation(annotation);
		annotation->apply(parser, p_class, p_class->outer);
	}
	return OK;
}

// The base named by the class's extends clause; errors end the step with their code.
Error ZMScriptAnalyzer::find_inheritance_base(ClassNode *p_class, DataType &r_base) {
	if (!p_class->extends_used) {
		r_base.kind = DataType::NATIVE;
		r_base.type_source = DataType::ANNOTATED_INFERRED;
		r_base.builtin_type = Variant::OBJECT;
		r_base.native_type = StringName("RefCounted");
		return OK;
	}
	DataType base;
	base.type_source = DataType::ANNOTATED_EXPLICIT;
	int index = 0;
	if (!p_class->extends_path.is_empty()) {
		if (p_class->extends_path.is_relative_path()) {
			p_class->extends_path = parser->script_path.get_base_dir().path_join(p_class->extends_path).simplify_path();
		}
		Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(p_class->extends_path);
		if (ref.is_null()) {
			push_error(vformat(R"~(Could not resolve super class path "%s".)~", p_class->extends_path), p_class);
			return ERR_PARSE_ERROR;
		}
		const Error err = ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED);
		if (err != OK) {
			push_error(vformat(R"~(Could not resolve super class inheritance from "%s".)~", p_class->extends_path),
					p_class);
			return err;
		}
		base = ref->get_parser()->head->get_datatype();
	} else if (p_class->extends.is_empty()) {
		push_error("Could not resolve an empty super class path.", p_class);
		return ERR_PARSE_ERROR;
	} else {
		IdentifierNode *id = p_class->extends[0];
		const StringName name = id->name;
		index = 1;
		ProjectSettings *settings = ProjectSettings::get_singleton();
		if (zmscript_is_global_class(name)) {
			const String path = zmscript_get_global_class_path(name);
			if (ZMScript::canonicalize_path(path) == ZMScript::canonicalize_path(parser->script_path)) {
				base = parser->head->get_datatype();
			} else {
				Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(path);
				if (ref.is_null()) {
					push_error(vformat(R"~(Could not resolve super class "%s".)~", name), id);
					return ERR_PARSE_ERROR;
				}
				const Error err = ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED);
				if (err != OK) {
					push_error(vformat(R"~(Could not resolve super class inheritance from "%s".)~", name), id);
					return err;
				}
				base = ref->get_parser()->head->get_datatype();
			}
		} else if (settings != nullptr && settings->has_autoload(name) && settings->get_autoload(name).is_singleton) {
			const ProjectSettings::AutoloadInfo info = settings->get_autoload(name);
			if (info.path.get_extension().to_lower() != "zm") {
				push_error(vformat("Singleton %s is not a ZMScript.", info.name), id);
				return ERR_PARSE_ERROR;
			}
			Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(info.path);
			if (ref.is_null()) {
				push_error(vformat(R"~(Could not parse singleton from "%s".)~", info.path), id);
				return ERR_PARSE_ERROR;
			}
			const Error err = ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED);
			if (err != OK) {
				push_error(vformat(R"~(Could not resolve super class inheritance from "%s".)~", name), id);
				return err;
			}
			base = ref->get_parser()->head->get_datatype();
		} else if (class_exists(name)) {
			if (Engine::get_singleton() != nullptr && Engine::get_singleton()->has_singleton(name)) {
				push_error(vformat(R"~(Cannot inherit native class "%s" because it is an engine singleton.)~", name), id);
				return ERR_PARSE_ERROR;
			}
			base.kind = DataType::NATIVE;
			base.builtin_type = Variant::OBJECT;
			base.native_type = name;
		} else {
			List<ClassNode *> scope;
			get_class_node_current_scope_classes(p_class, &scope, id);
			bool found = false;
			for (ClassNode *candidate : scope) {
				if (candidate->identifier != nullptr && candidate->identifier->name == name) {
					if (!candidate->get_datatype().is_set()) {
						const Error err = resolve_class_inheritance(candidate, id);
						if (err != OK) {
							return err;
						}
					}
					base = candidate->get_datatype();
					found = true;
					break;
				}
				if (!candidate->has_member(name)) {
					continue;
				}
				resolve_class_member(candidate, name, id);
				const ZMScriptClassMember &member = candidate->get_member(name);
				const DataType member_type = member.get_datatype();
				if (member.type == ZMScriptClassMember::CLASS) {
					base = member_type;
				} else if (member.type == ZMScriptClassMember::CONSTANT) {
					if (member_type.kind != DataType::SCRIPT && member_type.kind != DataType::CLASS) {
						push_error(vformat(R"~(Constant "%s" is not a preloaded script or class.)~", name), id);
						return ERR_PARSE_ERROR;
					}
					base = member_type;
				} else {
					push_error(vformat(R"~(Cannot use %s "%s" in extends chain.)~", member.kind_name(), name), id);
					return ERR_PARSE_ERROR;
				}
				found = true;
				break;
			}
			if (!found) {
				push_error(vformat(R"~(Could not find base class "%s".)~", name), id);
				return ERR_PARSE_ERROR;
			}
		}
	}
	for (int i = index; i < p_class->extends.size(); i++) {
		IdentifierNode *id = p_class->extends[i];
		if (base.kind != DataType::CLASS) {
			push_error(vformat(R"~(Cannot get nested types for extension from non-ZMScript type "%s".)~", base.to_string()),
					id);
			return ERR_PARSE_ERROR;
		}
		reduce_identifier_from_base(id, &base);
		const DataType id_type = id->get_datatype();
		if (!id_type.is_set()) {
			push_error(vformat(R"~(Could not find nested type "%s".)~", id->name), id);
			return ERR_PARSE_ERROR;
		}
		if (id_type.kind != DataType::SCRIPT && id_type.kind != DataType::CLASS) {
			push_error(vformat(R"~(Identifier "%s" is not a preloaded script or class.)~", id->name), id);
			return ERR_PARSE_ERROR;
		}
		base = id_type;
	}
	r_base = base;
	return OK;
}

// A step on a class: done already, or handed to the analyzer of the file the class belongs to. True
// when the caller has nothing more to do; `r_source` becomes the class itself when none was given.
bool ZMScriptAnalyzer::resolve_class_elsewhere(ClassNode *p_class, const Node *&r_source, const char *p_context,
		bool ClassNode::*p_resolved, void (ZMScriptAnalyzer::*p_step)(ClassNode *, const Node *)) {
	if (r_source == nullptr && parser->has_class(p_class)) {
		r_source = p_class;
	}
	Ref<ZMScriptParserRef> parser_ref = ensure_cached_external_parser_for_class(p_class, nullptr, p_context, r_source);
	if (p_class->*p_resolved) {
		return true;
	}
	if (parser->has_class(p_class)) {
		return false;
	}
	if (parser_ref.is_null()) {
		return true;
	}
	const Error err = raise_status(parser_ref, ZMScriptParserRef::PARSED);
	if (err != OK) {
		push_error(vformat(R"~(Could not parse script "%s": %s.)~", p_class->get_datatype().script_path,
						   zmscript_error_name(err)),
				r_source);
		return true;
	}
	ZMScriptParser *other = parser_ref->get_parser();
	const int before = get_error_count(other);
	(parser_ref->get_analyzer()->*p_step)(p_class, static_cast<const Node *>(nullptr));
	if (get_error_count(other) > before) {
		push_error(vformat(R"~(Could not resolve class "%s".)~", p_class->fqcn), r_source);
	}
	return true;
}

// ---- Interface ----

void ZMScriptAnalyzer::resolve_class_interface(ClassNode *p_class, bool p_recursive) {
	resolve_class_interface(p_class, static_cast<const Node *>(nullptr));
	if (!p_recursive) {
		return;
	}
	for (int i = 0; i < p_class->members.size(); i++) {
		if (p_class->members[i].type == ZMScriptClassMember::CLASS) {
			resolve_class_interface(p_class->members[i].class_node, true);
		}
	}
}

void ZMScriptAnalyzer::resolve_class_interface(ClassNode *p_class, const Node *p_source) {
	if (resolve_class_elsewhere(p_class, p_source, "Trying to resolve class interface",
				&ClassNode::resolved_interface, &ZMScriptAnalyzer::resolve_class_interface)) {
		return;
	}
	p_class->resolved_interface = true;
	if (resolve_class_inheritance(p_class, static_cast<const Node *>(nullptr)) != OK) {
		return;
	}
	if (p_class->base_type.kind == DataType::CLASS && p_class->base_type.class_type != nullptr) {
		resolve_class_interface(p_class->base_type.class_type, p_class);
	}
	for (int i = 0; i < p_class->members.size(); i++) {
		resolve_class_member(p_class, i, nullptr);
	}
}

void ZMScriptAnalyzer::resolve_class_member(ClassNode *p_class, const StringName &p_name, const Node *p_source) {
	ERR_FAIL_COND(!p_class->has_member(p_name));
	resolve_class_member(p_class, p_class->members_indices[p_name], p_source);
}

void ZMScriptAnalyzer::resolve_class_member(ClassNode *p_class, int p_index, const Node *p_source) {
	ERR_FAIL_INDEX(p_index, p_class->members.size());
	if (p_source == nullptr && parser->has_class(p_class)) {
		p_source = p_class->members[p_index].get_source_node();
	}
	Ref<ZMScriptParserRef> parser_ref =
			ensure_cached_external_parser_for_class(p_class, nullptr, "Trying to resolve class member", p_source);
	const DataType current = p_class->members[p_index].get_datatype();
	if (current.kind == DataType::RESOLVING) {
		push_error(vformat(R"~(Could not resolve member "%s": Cyclic reference.)~",
						   zmscript_member_name(p_class->members[p_index])),
				p_source);
	} else if (current.kind == DataType::UNRESOLVED &&
			(p_class->base_type.kind == DataType::RESOLVING ||
					resolve_class_inheritance(p_class, static_cast<const Node *>(nullptr)) == OK)) {
		if (!parser->has_class(p_class)) {
			const String member_name = zmscript_member_name(p_class->members[p_index]);
			if (parser_ref.is_valid()) {
				const Error err = raise_status(parser_ref, ZMScriptParserRef::PARSED);
				if (err != OK) {
					push_error(vformat(R"~(Could not parse script "%s": %s (While resolving external class member "%s").)~",
									   p_class->get_datatype().script_path, zmscript_error_name(err), member_name),
							p_source);
				} else {
					ZMScriptParser *other = parser_ref->get_parser();
					const int before = get_error_count(other);
					parser_ref->get_analyzer()->resolve_class_member(p_class, p_index, nullptr);
					if (get_error_count(other) > before) {
						push_error(vformat(R"~(Could not resolve external class member "%s".)~", member_name), p_source);
					}
				}
			}
		} else {
			ClassNode *previous_class = parser->current_class;
			parser->current_class = p_class;
			resolve_member_by_kind(p_class, p_index, p_source);
			parser->current_class = previous_class;
		}
	}
	const DataType resolved = p_class->members[p_index].get_datatype();
	const char *context = "Trying to resolve datatype of class member";
	ensure_cached_external_parser_for_class(resolved.class_type, p_class, context, p_source);
	for (const DataType &element : resolved.container_element_types) {
		ensure_cached_external_parser_for_class(element.class_type, p_class, context, p_source);
	}
}

void ZMScriptAnalyzer::apply_annotations(Node *p_target, ClassNode *p_class, bool p_skip_warning_ignore) {
	for (ZMScriptParser::AnnotationNode *annotation : p_target->annotations) {
		if (p_skip_warning_ignore && annotation->name == StringName("@warning_ignore")) {
			continue;
		}
		resolve_annotation(annotation);
		annotation->apply(parser, p_target, p_class);
	}
}

void ZMScriptAnalyzer::resolve_member_by_kind(ClassNode *p_class, int p_index, const Node *p_source) {
	ZMScriptClassMember &member = p_class->members.write[p_index];
	switch (member.type) {
		case ZMScriptClassMember::UNDEFINED:
			ERR_PRINT("Trying to resolve undefined member.");
			break;
		case ZMScriptClassMember::CLASS:
			check_class_member_name_conflict(p_class, member.class_node->identifier->name, member.class_node);
			if (member.class_node->base_type.kind != DataType::RESOLVING) {
				resolve_class_inheritance(member.class_node, p_source);
			}
			break;
		case ZMScriptClassMember::CONSTANT: {
			ZMScriptParser::ConstantNode *constant = member.constant;
			check_class_member_name_conflict(p_class, constant->identifier->name, constant);
			DataType resolving;
			resolving.kind = DataType::RESOLVING;
			constant->set_datatype(resolving);
			resolve_assignable(constant, "constant");
			apply_annotations(constant, p_class);
		} break;
		case ZMScriptClassMember::FUNCTION:
			apply_annotations(member.function, p_class);
			resolve_function_signature(member.function, p_source, false);
			break;
		case ZMScriptClassMember::SIGNAL: {
			ZMScriptParser::SignalNode *signal = member.signal;
			check_class_member_name_conflict(p_class, signal->identifier->name, signal);
			DataType resolving;
			resolving.kind = DataType::RESOLVING;
			signal->set_datatype(resolving);
			MethodInfo info;
			info.name = signal->identifier->name;
			for (ZMScriptParser::ParameterNode *parameter : signal->parameters) {
				DataType value_type = resolve_datatype(parameter->datatype_specifier);
				value_type.is_meta_type = false;
				value_type.is_pseudo_type = false;
				if (value_type.kind == DataType::ENUM) {
					value_type.builtin_type = Variant::INT;
				} else {
					value_type.is_constant = false;
				}
				parameter->set_datatype(value_type);
				info.arguments.push_back(value_type.to_property_info(parameter->identifier->name));
			}
			signal->set_datatype(make_signal_type(info));
			signal->method_info = info;
			apply_annotations(signal, p_class);
		} break;
		case ZMScriptClassMember::VARIABLE: {
			ZMScriptParser::VariableNode *variable = member.variable;
			const bool previous_static_context = static_context;
			static_context = variable->is_static;
			check_class_member_name_conflict(p_class, variable->identifier->name, variable);
			DataType resolving;
			resolving.kind = DataType::RESOLVING;
			variable->set_datatype(resolving);
			resolve_assignable(variable, "variable");
			resolve_pending_lambda_bodies();
			apply_annotations(variable, p_class, true);
			static_context = previous_static_context;
		} break;
		case ZMScriptClassMember::ENUM:
			resolve_named_enum(p_class, member.enum_node);
			break;
		case ZMScriptClassMember::ENUM_VALUE:
			resolve_enum_value(p_class, member);
			break;
		case ZMScriptClassMember::GROUP:
			break;
	}
}

bool ZMScriptAnalyzer::resolve_enum_custom_value(ZMScriptParser::EnumNode::Value &p_value) {
	reduce_expression(p_value.custom_value);
	if (!p_value.custom_value->is_constant) {
		push_error("Enum values must be constant.", p_value.custom_value);
		return false;
	}
	if (p_value.custom_value->reduced_value.get_type() != Variant::INT) {
		push_error("Enum values must be integers.", p_value.custom_value);
		return false;
	}
	p_value.value = int64_t(p_value.custom_value->reduced_value);
	p_value.resolved = true;
	return true;
}

void ZMScriptAnalyzer::resolve_named_enum(ClassNode *p_class, ZMScriptParser::EnumNode *p_enum) {
	check_class_member_name_conflict(p_class, p_enum->identifier->name, p_enum);
	DataType resolving;
	resolving.kind = DataType::RESOLVING;
	p_enum->set_datatype(resolving);
	DataType enum_type = make_class_enum_type(p_enum->identifier->name, p_class, parser->script_path, true);
	ZMScriptParser::EnumNode *previous_enum = current_enum;
	current_enum = p_enum;
	Dictionary dictionary;
	for (int i = 0; i < p_enum->values.size(); i++) {
		ZMScriptParser::EnumNode::Value &value = p_enum->values.write[i];
		if (value.custom_value != nullptr) {
			resolve_enum_custom_value(value);
		} else {
			value.value = value.index < 1 ? 0 : value.parent_enum->values[value.index - 1].value + 1;
			value.resolved = true;
		}
		enum_type.enum_values[value.identifier->name] = value.value;
		dictionary[String(value.identifier->name)] = value.value;
	}
	current_enum = previous_enum;
	p_enum->set_datatype(enum_type);
	p_enum->dictionary = dictionary;
	apply_annotations(p_enum, p_class);
}

void ZMScriptAnalyzer::resolve_enum_value(ClassNode *p_class, ZMScriptClassMember &p_member) {
	ZMScriptParser::EnumNode::Value &value = p_member.enum_value;
	DataType resolving;
	resolving.kind = DataType::RESOLVING;
	value.identifier->set_datatype(resolving);
	if (value.custom_value != nullptr) {
		check_class_member_name_conflict(p_class, value.identifier->name, value.custom_value);
		ZMScriptParser::EnumNode *previous_enum = current_enum;
		current_enum = value.parent_enum;
		resolve_enum_custom_value(value);
		current_enum = previous_enum;
	} else {
		check_class_member_name_conflict(p_class, value.identifier->name, value.parent_enum);
		if (value.index < 1) {
			value.value = 0;
		} else {
			const StringName previous_name = value.parent_enum->values[value.index - 1].identifier->name;
			resolve_class_member(p_class, previous_name, value.identifier);
			value.value = value.parent_enum->values[value.index - 1].value + 1;
		}
		value.resolved = true;
	}
	ERR_FAIL_INDEX(value.index, value.parent_enum->values.size());
	value.parent_enum->values.write[value.index] = value;
	value.identifier->set_datatype(make_class_enum_type("<anonymous enum>", p_class, parser->script_path, false));
}

Error ZMScriptAnalyzer::check_class_member_name_conflict(const ClassNode *p_class, const StringName &p_name,
		const Node *p_member) {
	const ClassNode *current = p_class;
	while (current->base_type.kind == DataType::CLASS && current->base_type.class_type != nullptr) {
		const ClassNode *base = current->base_type.class_type;
		if (base == current) {
			break;
		}
		if (const int *index = base->members_indices.getptr(p_name)) {
			const ZMScriptClassMember &member = base->members[*index];
			const bool clash = member.type == ZMScriptClassMember::CLASS ||
					member.type == ZMScriptClassMember::CONSTANT || member.type == ZMScriptClassMember::SIGNAL ||
					member.type == ZMScriptClassMember::VARIABLE || member.type == ZMScriptClassMember::ENUM ||
					member.type == ZMScriptClassMember::ENUM_VALUE ||
					(member.type == ZMScriptClassMember::FUNCTION && p_member->type != Node::FUNCTION);
			if (clash) {
				push_error(vformat(R"~(The member "%s" already exists in parent class %s.)~", p_name,
								   base->identifier != nullptr ? String(base->identifier->name) : base->fqcn),
						p_member);
				return ERR_PARSE_ERROR;
			}
		}
		current = base;
	}
	if (current->base_type.kind == DataType::NATIVE && current->base_type.native_type != StringName()) {
		return check_native_member_name_conflict(p_name, p_member, current->base_type.native_type);
	}
	return OK;
}

Error ZMScriptAnalyzer::check_native_member_name_conflict(const StringName &p_name, const Node *p_member,
		const StringName &p_native_type) {
	if (ClassDB::has_signal(p_native_type, p_name) || ClassDB::has_property(p_native_type, p_name) ||
			ClassDB::has_integer_constant(p_native_type, p_name) || p_name == StringName("script")) {
		push_error(vformat(R"~(Member "%s" redefined (original in native class '%s'))~", p_name, p_native_type),
				p_member);
		return ERR_PARSE_ERROR;
	}
	if (class_exists(p_name)) {
		push_error(vformat(R"~(The member "%s" shadows a native class.)~", p_name), p_member);
		return ERR_PARSE_ERROR;
	}
	if (ZMScriptParser::get_builtin_type(p_name) < Variant::VARIANT_MAX) {
		push_error(vformat(R"~(The member "%s" cannot have the same name as a builtin type.)~", p_name), p_member);
		return ERR_PARSE_ERROR;
	}
	return OK;
}

// ---- Bodies ----

void ZMScriptAnalyzer::resolve_class_body(ClassNode *p_class, bool p_recursive) {
	resolve_class_body(p_class, static_cast<const Node *>(nullptr));
	if (!p_recursive) {
		return;
	}
	for (int i = 0; i < p_class->members.size(); i++) {
		if (p_class->members[i].type == ZMScriptClassMember::CLASS) {
			resolve_class_body(p_class->members[i].class_node, true);
		}
	}
}

void ZMScriptAnalyzer::resolve_class_body(ClassNode *p_class, const Node *p_source) {
	if (resolve_class_elsewhere(p_class, p_source, "Trying to resolve class body", &ClassNode::resolved_body,
				&ZMScriptAnalyzer::resolve_class_body)) {
		return;
	}
	p_class->resolved_body = true;
	ClassNode *previous_class = parser->current_class;
	parser->current_class = p_class;
	resolve_class_interface(p_class, p_source);
	const DataType base_type = p_class->base_type;
	if (base_type.kind == DataType::CLASS && base_type.class_type != nullptr) {
		resolve_class_body(base_type.class_type, p_class);
	}
	for (int i = 0; i < p_class->members.size(); i++) {
		ZMScriptClassMember &member = p_class->members.write[i];
		if (member.type == ZMScriptClassMember::GROUP) {
			resolve_annotation(member.annotation);
			member.annotation->apply(parser, nullptr, p_class);
		} else if (member.type == ZMScriptClassMember::VARIABLE &&
				member.variable->property == ZMScriptParser::VariableNode::PROP_INLINE) {
			ZMScriptParser::VariableNode *variable = member.variable;
			// The parser leaves an inline accessor's own types unwritten: the variable's written type
			// stays, and the accessors take the variable's resolved type.
			if (variable->getter != nullptr) {
				if (variable->getter->return_type != nullptr) {
					variable->datatype_specifier = variable->getter->return_type;
				}
				variable->getter->set_datatype(member.get_datatype());
				resolve_function_body(variable->getter, false);
			}
			if (variable->setter != nullptr) {
				if (variable->setter->parameters.is_empty()) {
					ERR_PRINT(R"~(Condition "member.variable->setter->parameters.is_empty()" is true. Continuing.)~");
				} else {
					if (variable->setter->parameters[0]->datatype_specifier != nullptr) {
						variable->datatype_specifier = variable->setter->parameters[0]->datatype_specifier;
					}
					variable->setter->parameters[0]->set_datatype(member.get_datatype());
					resolve_function_body(variable->setter, false);
				}
			}
		} else if (member.type == ZMScriptClassMember::FUNCTION) {
			apply_annotations(member.function, p_class);
			resolve_function_body(member.function, false);
		}
	}
	for (int i = 0; i < p_class->members.size(); i++) {
		const ZMScriptClassMember &member = p_class->members[i];
		if (member.type == ZMScriptClassMember::VARIABLE &&
				member.variable->property == ZMScriptParser::VariableNode::PROP_SETGET) {
			check_named_accessors(p_class, member.variable);
		}
	}
	if (pending_body_resolution_lambdas != nullptr && !pending_body_resolution_lambdas->is_empty()) {
		ERR_PRINT("ZMScript bug (please report): Not all pending lambda bodies were resolved in time.");
		resolve_pending_lambda_bodies();
	}
	if (!p_class->is_abstract) {
		check_abstract_methods(p_class);
	}
	parser->current_class = previous_class;
}

static ZMScriptParser::FunctionNode *zmscript_own_function(const ZMScriptParser::ClassNode *p_class,
		const StringName &p_name) {
	const int *index = p_class->members_indices.getptr(p_name);
	if (index == nullptr || p_class->members[*index].type != ZMScriptClassMember::FUNCTION) {
		return nullptr;
	}
	return p_class->members[*index].function;
}

void ZMScriptAnalyzer::check_named_accessors(ClassNode *p_class, ZMScriptParser::VariableNode *p_variable) {
	const DataType variable_type = p_variable->get_datatype();
	FunctionNode *getter = nullptr;
	if (p_variable->getter_pointer != nullptr) {
		getter = zmscript_own_function(p_class, p_variable->getter_pointer->name);
		if (getter == nullptr) {
			push_error(vformat(R"~(Getter "%s" not found.)~", p_variable->getter_pointer->name), p_variable);
		} else {
			DataType return_type = getter->get_datatype();
			if (getter->return_type != nullptr) {
				return_type = getter->return_type->get_datatype();
				return_type.is_meta_type = false;
			}
			if (!getter->parameters.is_empty() || return_type.has_no_type()) {
				push_error(vformat(R"~(Function "%s" cannot be used as getter because of its signature.)~",
								   getter->identifier->name),
						p_variable);
				getter = nullptr;
			} else if (!check_type_compatibility(variable_type, return_type, true)) {
				push_error(vformat(R"~(Function with return type "%s" cannot be used as getter for a property of type "%s".)~",
								   return_type.to_string(), variable_type.to_string()),
						p_variable);
				getter = nullptr;
			}
		}
	}
	if (p_variable->setter_pointer == nullptr) {
		return;
	}
	FunctionNode *setter = zmscript_own_function(p_class, p_variable->setter_pointer->name);
	if (setter == nullptr) {
		push_error(vformat(R"~(Setter "%s" not found.)~", p_variable->setter_pointer->name), p_variable);
		return;
	}
	if (setter->parameters.size() != 1) {
		push_error(vformat(R"~(Function "%s" cannot be used as setter because of its signature.)~",
						   setter->identifier->name),
				p_variable);
		return;
	}
	const DataType parameter_type = setter->parameters[0]->get_datatype();
	if (!check_type_compatibility(variable_type, parameter_type, true)) {
		push_error(vformat(R"~(Function with argument type "%s" cannot be used as setter for a property of type "%s".)~",
						   parameter_type.to_string(), variable_type.to_string()),
				p_variable);
		return;
	}
	const bool untyped = variable_type.kind == DataType::VARIANT || !variable_type.is_set();
	if (getter != nullptr && untyped && getter->get_datatype().is_set() && parameter_type.is_set() &&
			!check_type_compatibility(getter->get_datatype(), parameter_type, true)) {
		push_error(vformat(R"~(Getter with type "%s" cannot be used along with setter of type "%s".)~",
						   getter->get_datatype().to_string(), parameter_type.to_string()),
				p_variable);
	}
}

void ZMScriptAnalyzer::check_abstract_methods(ClassNode *p_class) {
	HashMap<StringName, bool> implemented;
	const ClassNode *walk = p_class;
	int guard = 0;
	while (walk != nullptr && (walk == p_class || walk->is_abstract) && guard++ < 4096) {
		for (int i = 0; i < walk->members.size(); i++) {
			const ZMScriptClassMember &member = walk->members[i];
			if (member.type != ZMScriptClassMember::FUNCTION) {
				continue;
			}
			const StringName name = member.function->identifier->name;
			if (!member.function->is_abstract) {
				implemented[name] = true;
				continue;
			}
			if (walk == p_class) {
				push_error(vformat(R"~(Class "%s" is not abstract but contains abstract methods. Mark the class as "@abstract" or remove "@abstract" from all methods in this class.)~",
								   zmscript_class_display_name(p_class)),
						p_class);
				break;
			}
			if (!implemented.has(name)) {
				push_error(vformat(R"~(Class "%s" must implement "%s.%s()" and other inherited abstract methods or be marked as "@abstract".)~",
								   zmscript_class_display_name(p_class), zmscript_class_display_name(walk), name),
						p_class);
				break;
			}
		}
		const DataType &base = walk->base_type;
		if (base.kind == DataType::SCRIPT) {
			Ref<ZMScriptParserRef> base_ref = parser->get_depended_parser_for(base.script_path);
			ERR_BREAK(base_ref.is_null());
			walk = base_ref->get_parser()->head;
		} else if (base.kind == DataType::CLASS) {
			walk = base.class_type;
		} else {
			walk = nullptr;
		}
	}
}
