// Static types: resolution of written types, the makers of meta types, the types of values and
// property descriptions, and type compatibility.
#include "modules/zmscript/zmscript_analyzer.h"

#include "core/config/project_settings.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer_globals.h"
#include "modules/zmscript/zmscript_cache.h"

using ZMScriptTypeMember = ZMScriptParser::ClassNode::Member;

static ZMScriptParser::DataType zmscript_bad_type() {
	ZMScriptParser::DataType bad;
	bad.kind = ZMScriptParser::DataType::VARIANT;
	bad.type_source = ZMScriptParser::DataType::INFERRED;
	return bad;
}

static ZMScriptParser::DataType zmscript_variant_undetected() {
	ZMScriptParser::DataType result;
	result.kind = ZMScriptParser::DataType::VARIANT;
	return result;
}

// ---- Makers ----

ZMScriptParser::DataType ZMScriptAnalyzer::type_from_metatype(const DataType &p_meta_type) {
	DataType result = p_meta_type;
	result.is_meta_type = false;
	result.is_pseudo_type = false;
	if (result.kind == DataType::ENUM) {
		result.builtin_type = Variant::INT;
	} else {
		result.is_constant = false;
	}
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_script_meta_type(const Ref<Script> &p_script) {
	DataType result;
	result.kind = DataType::SCRIPT;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	result.builtin_type = Variant::OBJECT;
	if (p_script.is_valid()) {
		result.native_type = p_script->get_instance_base_type();
		result.script_path = p_script->get_path();
	}
	result.script_type = p_script;
	result.is_constant = true;
	result.is_meta_type = true;
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_enum_type(const StringName &p_enum_name, const String &p_base_name,
		bool p_meta) {
	DataType result;
	result.kind = DataType::ENUM;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	result.enum_type = p_enum_name;
	result.is_constant = true;
	result.is_meta_type = p_meta;
	result.builtin_type = p_meta ? Variant::DICTIONARY : Variant::INT;
	result.native_type = p_base_name.is_empty() ? p_enum_name : StringName(p_base_name + "." + String(p_enum_name));
	return result;
}

static void zmscript_mark_enum_pseudo(ZMScriptParser::DataType &r_type, bool p_meta) {
	if (p_meta) {
		r_type.builtin_type = Variant::NIL;
		r_type.is_pseudo_type = true;
	}
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_global_enum_type(const StringName &p_enum_name,
		const StringName &p_base, bool p_meta) {
	DataType result = make_enum_type(p_enum_name, p_base, p_meta);
	zmscript_mark_enum_pseudo(result, p_meta);
	result.enum_values = zmscript_get_global_enum_values(result.native_type);
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_builtin_enum_type(const StringName &p_enum_name, Variant::Type p_type,
		bool p_meta) {
	DataType result = make_enum_type(p_enum_name, Variant::get_type_name(p_type), p_meta);
	zmscript_mark_enum_pseudo(result, p_meta);
	List<StringName> values;
	Variant::get_enumerations_for_enum(p_type, p_enum_name, &values);
	for (const StringName &value : values) {
		result.enum_values[value] = Variant::get_enum_value(p_type, p_enum_name, value);
	}
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_native_enum_type(const StringName &p_enum_name,
		const StringName &p_native_class, bool p_meta) {
	StringName declaring = p_native_class;
	while (declaring != StringName() && !ClassDB::has_enum(declaring, p_enum_name, true)) {
		declaring = ClassDB::get_parent_class(declaring);
	}
	DataType result = make_enum_type(p_enum_name, declaring, p_meta);
	zmscript_mark_enum_pseudo(result, p_meta);
	List<StringName> constants;
	ClassDB::get_enum_constants(declaring, p_enum_name, &constants, true);
	for (const StringName &constant : constants) {
		result.enum_values[constant] = ClassDB::get_integer_constant(declaring, constant);
	}
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_class_enum_type(const StringName &p_enum_name,
		const ClassNode *p_class, const String &p_script_path, bool p_meta) {
	DataType result = make_enum_type(p_enum_name, p_class->fqcn, p_meta);
	result.class_type = const_cast<ClassNode *>(p_class);
	result.script_path = p_script_path;
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_signal_type(const MethodInfo &p_info) {
	DataType result;
	result.kind = DataType::BUILTIN;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	result.builtin_type = Variant::SIGNAL;
	result.is_constant = true;
	result.method_info = p_info;
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_callable_type(const MethodInfo &p_info) {
	DataType result;
	result.kind = DataType::BUILTIN;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	result.builtin_type = Variant::CALLABLE;
	result.is_constant = true;
	result.method_info = p_info;
	return result;
}

// ---- Written types ----

// The root class type of a script file, its parser raised far enough to know the class's base.
ZMScriptParser::DataType ZMScriptAnalyzer::type_of_script_file(const String &p_path, const Node *p_source,
		bool &r_ok) {
	Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(p_path);
	r_ok = ref.is_valid() && ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED) == OK;
	if (!r_ok) {
		push_error(vformat(R"~(Could not parse script from "%s".)~", p_path), p_source);
		return zmscript_bad_type();
	}
	return ref->get_parser()->head->get_datatype();
}

// A constant holding a script as a type: a ZMScript gives the root class of its file.
ZMScriptParser::DataType ZMScriptAnalyzer::type_from_script_constant(const Variant &p_value, const Node *p_source,
		bool &r_ok) {
	Object *object = p_value.get_validated_object();
	r_ok = false;
	if (object == nullptr || !object->has_class_kind(Object::CLASS_KIND_SCRIPT)) {
		return zmscript_bad_type();
	}
	if (ZMScript *script = Object::cast_to<ZMScript>(object)) {
		return type_of_script_file(script->get_script_path(), p_source, r_ok);
	}
	r_ok = true;
	return make_script_meta_type(Ref<Script>(Object::cast_to<Script>(object)));
}

ZMScriptParser::DataType ZMScriptAnalyzer::resolve_datatype(ZMScriptParser::TypeNode *p_type) {
	if (p_type == nullptr) {
		return zmscript_bad_type();
	}
	const DataType stored = p_type->get_datatype();
	if (stored.kind == DataType::RESOLVING) {
		push_error("Could not resolve datatype: Cyclic reference.", p_type);
		return zmscript_bad_type();
	}
	if (stored.type_source != DataType::UNDETECTED) {
		return stored;
	}
	DataType resolving;
	resolving.kind = DataType::RESOLVING;
	p_type->set_datatype(resolving);
	// Every path stores its result, the bad type included, so that the mark never outlives this call.
	DataType result;
	if (p_type->type_chain.is_empty()) {
		result.kind = DataType::BUILTIN;
		result.builtin_type = Variant::NIL;
		result.type_source = DataType::ANNOTATED_EXPLICIT;
		p_type->set_datatype(result);
		return result;
	}
	bool done = false;
	result = resolve_type_first_name(p_type, done);
	if (!done) {
		if (!result.is_set()) {
			push_error(vformat(R"~(Could not find type "%s" in the current scope.)~", p_type->type_chain[0]->name),
					p_type);
			result = zmscript_bad_type();
			done = true;
		} else if (p_type->type_chain.size() > 1) {
			result = resolve_type_nested_names(p_type, result);
			done = result.kind == DataType::VARIANT && result.type_source == DataType::INFERRED;
		}
	}
	if (!done && !p_type->container_types.is_empty()) {
		const char *count_error = nullptr;
		if (result.builtin_type == Variant::DICTIONARY && result.kind == DataType::BUILTIN) {
			count_error = p_type->container_types.size() != 2 ? "Typed dictionaries require exactly two collection element types." : nullptr;
		} else if (result.builtin_type == Variant::ARRAY && result.kind == DataType::BUILTIN) {
			count_error = p_type->container_types.size() != 1 ? "Typed arrays require exactly one collection element type." : nullptr;
		} else {
			count_error = "Only arrays and dictionaries can specify collection element types.";
		}
		if (count_error != nullptr) {
			push_error(count_error, p_type);
			result = zmscript_bad_type();
		}
	}
	p_type->set_datatype(result);
	return result;
}

// The first name of a written type. `r_done` is set when the result is final (an error or a
// nested enum), so nested names and element counts are not looked at again.
ZMScriptParser::DataType ZMScriptAnalyzer::resolve_type_first_name(ZMScriptParser::TypeNode *p_type, bool &r_done) {
	IdentifierNode *first = p_type->type_chain[0];
	const StringName name = first->name;
	const int chain = p_type->type_chain.size();
	DataType result;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	r_done = true;

	if (first->suite != nullptr && first->suite->has_local(name)) {
		const ZMScriptParser::SuiteNode::Local &local = first->suite->get_local(name);
		if (local.type != ZMScriptParser::SuiteNode::Local::CONSTANT) {
			push_error(vformat(R"~(Local %s "%s" cannot be used as a type.)~", local.get_name(), name), first);
			return zmscript_bad_type();
		}
		const DataType constant_type = local.get_datatype();
		if (!constant_type.is_set()) {
			push_error(vformat(R"~(Local constant "%s" is not resolved at this point.)~", name), first);
			return zmscript_bad_type();
		}
		if (constant_type.is_meta_type) {
			r_done = false;
			return constant_type;
		}
		const ZMScriptParser::ConstantNode *constant = static_cast<const ZMScriptParser::ConstantNode *>(local.node);
		const Variant value = constant->initializer != nullptr ? constant->initializer->reduced_value : Variant();
		bool ok = false;
		Object *object = value.get_validated_object();
		if (object == nullptr || !object->has_class_kind(Object::CLASS_KIND_SCRIPT)) {
			push_error(vformat(R"~(Local constant "%s" is not a valid type.)~", name), first);
			return zmscript_bad_type();
		}
		const DataType script_type = type_from_script_constant(value, first, ok);
		r_done = !ok;
		return script_type;
	}
	if (name == StringName("Variant")) {
		if (chain == 2) {
			const StringName enum_name = p_type->type_chain[1]->name;
			if (zmscript_is_global_enum(StringName("Variant." + String(enum_name)))) {
				result = make_global_enum_type(enum_name, StringName("Variant"), true);
				p_type->set_datatype(result);
				return result;
			}
			push_error(vformat(R"~(Name "%s" is not a nested type of "Variant".)~", enum_name), p_type->type_chain[1]);
			return zmscript_bad_type();
		}
		if (chain > 2) {
			push_error("Variant only contains enum types, which do not have nested types.", p_type->type_chain[2]);
			return zmscript_bad_type();
		}
		result.kind = DataType::VARIANT;
		r_done = false;
		return result;
	}
	const Variant::Type builtin = ZMScriptParser::get_builtin_type(name);
	if (builtin < Variant::VARIANT_MAX) {
		if (chain == 2) {
			const StringName enum_name = p_type->type_chain[1]->name;
			if (Variant::has_enum(builtin, enum_name)) {
				result = make_builtin_enum_type(enum_name, builtin, true);
				p_type->set_datatype(result);
				return result;
			}
			push_error(vformat(R"~(Name "%s" is not a nested type of "%s".)~", enum_name, name), p_type->type_chain[1]);
			return zmscript_bad_type();
		}
		if (chain > 2) {
			push_error("Built-in types only contain enum types, which do not have nested types.", p_type->type_chain[2]);
			return zmscript_bad_type();
		}
		result.kind = DataType::BUILTIN;
		result.builtin_type = builtin;
		const int element_count = builtin == Variant::DICTIONARY ? 2 : (builtin == Variant::ARRAY ? 1 : 0);
		for (int i = 0; i < element_count; i++) {
			ZMScriptParser::TypeNode *element_node = i < p_type->container_types.size() ? p_type->container_types[i] : nullptr;
			if (element_node == nullptr && p_type->container_types.is_empty()) {
				break;
			}
			DataType element = type_from_metatype(resolve_datatype(element_node));
			if (element.kind != DataType::VARIANT) {
				element.is_constant = false;
				result.set_container_element_type(i, element);
			}
		}
		r_done = false;
		return result;
	}
	if (class_exists(name)) {
		result.kind = DataType::NATIVE;
		result.builtin_type = Variant::OBJECT;
		result.native_type = name;
		r_done = false;
		return result;
	}
	if (zmscript_is_global_class(name)) {
		const String path = zmscript_get_global_class_path(name);
		if (ZMScript::canonicalize_path(parser->script_path) == ZMScript::canonicalize_path(path)) {
			r_done = false;
			return parser->head->get_datatype();
		}
		if (path.get_extension() != "zm") {
			Ref<Script> script = ResourceLoader::load(path, "Script");
			if (script.is_null()) {
				push_error(vformat(R"~(Could not resolve script "%s".)~", path), p_type);
				return zmscript_bad_type();
			}
			r_done = false;
			return make_script_meta_type(script);
		}
		Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(path);
		if (ref.is_null() || ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED) != OK) {
			push_error(vformat(R"~(Could not parse global class "%s" from "%s".)~", name, path), p_type);
			return zmscript_bad_type();
		}
		r_done = false;
		return ref->get_parser()->head->get_datatype();
	}
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr && settings->has_autoload(name) && settings->get_autoload(name).is_singleton) {
		const String path = settings->get_autoload(name).path;
		String script_path;
		if (path.get_extension().to_lower() == "zm") {
			script_path = path;
		} else if (ZMScriptLanguage *language = ZMScriptLanguage::get_singleton()) {
			if (language->has_any_global_constant(name)) {
				Object *node = language->get_any_global_constant(name).get_validated_object();
				if (node != nullptr && node->has_class_kind(Object::CLASS_KIND_NODE)) {
					Ref<ZMScript> script(node->get_script());
					if (script.is_valid()) {
						script_path = script->get_script_path();
					}
				}
			}
		}
		if (script_path.is_empty()) {
			return zmscript_bad_type();
		}
		Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(script_path);
		if (ref.is_null()) {
			push_error(vformat(R"~(The referenced autoload "%s" (from "%s") could not be loaded.)~", name, script_path),
					p_type);
			return zmscript_bad_type();
		}
		if (ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED) != OK) {
			push_error(vformat(R"~(Could not parse singleton "%s" from "%s".)~", name, script_path), p_type);
			return zmscript_bad_type();
		}
		r_done = false;
		return ref->get_parser()->head->get_datatype();
	}
	const ClassNode *current = parser->current_class;
	if (current != nullptr && current->base_type.native_type != StringName() &&
			ClassDB::has_enum(current->base_type.native_type, name)) {
		r_done = false;
		return make_native_enum_type(name, current->base_type.native_type, true);
	}
	if (zmscript_is_global_enum(name)) {
		if (chain > 1) {
			push_error("Enums cannot contain nested types.", p_type->type_chain[1]);
			return zmscript_bad_type();
		}
		r_done = false;
		return make_global_enum_type(name, StringName(), true);
	}
	result = resolve_type_from_scope(p_type, name);
	r_done = result.kind == DataType::VARIANT && result.type_source == DataType::INFERRED;
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::resolve_type_from_scope(ZMScriptParser::TypeNode *p_type,
		const StringName &p_name) {
	DataType unresolved;
	if (parser->current_class == nullptr) {
		return unresolved;
	}
	List<ClassNode *> scope;
	get_class_node_current_scope_classes(parser->current_class, &scope, p_type);
	for (ClassNode *candidate : scope) {
		if (candidate->identifier != nullptr && candidate->identifier->name == p_name) {
			return candidate->get_datatype();
		}
		if (!candidate->has_member(p_name)) {
			continue;
		}
		resolve_class_member(candidate, p_name, p_type);
		const ZMScriptTypeMember &member = candidate->get_member(p_name);
		const DataType member_type = member.get_datatype();
		if (member.type == ZMScriptTypeMember::CLASS || member.type == ZMScriptTypeMember::ENUM) {
			return member_type;
		}
		if (member.type == ZMScriptTypeMember::CONSTANT) {
			if (member_type.is_meta_type) {
				return member_type;
			}
			const Variant value =
					member.constant->initializer != nullptr ? member.constant->initializer->reduced_value : Variant();
			Object *object = value.get_validated_object();
			if (object != nullptr && object->has_class_kind(Object::CLASS_KIND_SCRIPT)) {
				bool ok = false;
				return type_from_script_constant(value, p_type, ok);
			}
		}
		push_error(vformat(R"~("%s" is a %s but does not contain a type.)~", p_name, member.kind_name()), p_type);
		return zmscript_bad_type();
	}
	return unresolved;
}

ZMScriptParser::DataType ZMScriptAnalyzer::resolve_type_nested_names(ZMScriptParser::TypeNode *p_type,
		DataType p_result) {
	IdentifierNode *second = p_type->type_chain[1];
	if (p_result.kind == DataType::CLASS) {
		for (int i = 1; i < p_type->type_chain.size(); i++) {
			const DataType base = p_result;
			IdentifierNode *nested = p_type->type_chain[i];
			reduce_identifier_from_base(nested, &base);
			p_result = nested->get_datatype();
			if (!p_result.is_set()) {
				push_error(vformat(R"~(Could not find type "%s" under base "%s".)~", nested->name, base.to_string()),
						second);
				return zmscript_bad_type();
			}
			if (!p_result.is_meta_type) {
				push_error(vformat(R"~(Member "%s" under base "%s" is not a valid type.)~", nested->name,
								   base.to_string()),
						second);
				return zmscript_bad_type();
			}
		}
		return p_result;
	}
	if (p_result.kind == DataType::NATIVE) {
		if (!ClassDB::has_enum(p_result.native_type, second->name)) {
			push_error(vformat(R"~(Could not find type "%s" in "%s".)~", second->name, p_type->type_chain[0]->name),
					second);
			return zmscript_bad_type();
		}
		if (p_type->type_chain.size() > 2) {
			push_error("Enums cannot contain nested types.", p_type->type_chain[2]);
			return zmscript_bad_type();
		}
		return make_native_enum_type(second->name, p_result.native_type, true);
	}
	push_error(vformat(R"~(Could not find nested type "%s" under base "%s".)~", second->name, p_result.to_string()),
			second);
	return zmscript_bad_type();
}

// ---- Types of values ----

static ZMScriptParser::DataType zmscript_element_meta_type(ZMScriptAnalyzer *p_analyzer, const Variant &p_script,
		const StringName &p_class_name, Variant::Type p_builtin, bool &r_has) {
	ZMScriptParser::DataType meta;
	r_has = true;
	meta.type_source = ZMScriptParser::DataType::ANNOTATED_EXPLICIT;
	meta.is_constant = true;
	meta.is_meta_type = true;
	if (p_class_name != StringName()) {
		meta.kind = ZMScriptParser::DataType::NATIVE;
		meta.builtin_type = Variant::OBJECT;
		meta.native_type = p_class_name;
	} else if (p_builtin != Variant::NIL) {
		meta.kind = ZMScriptParser::DataType::BUILTIN;
		meta.builtin_type = p_builtin;
	} else {
		r_has = false;
	}
	(void)p_analyzer;
	(void)p_script;
	return meta;
}

ZMScriptParser::DataType ZMScriptAnalyzer::type_from_variant(const Variant &p_value, const Node *p_source) {
	DataType result;
	result.kind = DataType::BUILTIN;
	result.builtin_type = p_value.get_type();
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	result.is_constant = true;
	if (p_value.get_type() == Variant::ARRAY) {
		const Array array = p_value;
		if (array.is_typed()) {
			const Ref<Script> script(array.get_typed_script());
			bool has = false;
			DataType element = script.is_valid()
					? type_from_script(script, p_source, true)
					: zmscript_element_meta_type(this, Variant(), array.get_typed_class_name(), array.get_typed_builtin(), has);
			if (script.is_valid() || has) {
				result.set_container_element_type(0, type_from_metatype(element));
			}
		}
	} else if (p_value.get_type() == Variant::DICTIONARY) {
		const Dictionary dictionary = p_value;
		if (dictionary.is_typed()) {
			for (int i = 0; i < 2; i++) {
				const Ref<Script> script(i == 0 ? dictionary.get_typed_key_script() : dictionary.get_typed_value_script());
				bool has = false;
				DataType element = script.is_valid()
						? type_from_script(script, p_source, true)
						: zmscript_element_meta_type(this, Variant(),
								  i == 0 ? dictionary.get_typed_key_class_name() : dictionary.get_typed_value_class_name(),
								  i == 0 ? dictionary.get_typed_key_builtin() : dictionary.get_typed_value_builtin(), has);
				if (script.is_valid() || has) {
					result.set_container_element_type(i, type_from_metatype(element));
				}
			}
		}
	} else if (p_value.get_type() == Variant::OBJECT) {
		result.kind = DataType::NATIVE;
		Object *object = p_value.get_validated_object();
		if (object == nullptr) {
			return DataType();
		}
		result.native_type = object->get_class_name();
		if (object->has_class_kind(Object::CLASS_KIND_SCRIPT)) {
			return type_from_script(Ref<Script>(Object::cast_to<Script>(object)), p_source, true);
		}
		Ref<Script> attached(object->get_script());
		if (attached.is_valid()) {
			return type_from_script(attached, p_source, false);
		}
		result.is_meta_type = result.native_type == StringName("ZMScriptNativeClass");
	}
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::type_from_script(const Ref<Script> &p_script, const Node *p_source,
		bool p_meta) {
	ERR_FAIL_COND_V(p_script.is_null(), DataType());
	DataType result;
	result.is_constant = true;
	result.is_meta_type = p_meta;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	result.builtin_type = Variant::OBJECT;
	ZMScript *script = Object::cast_to<ZMScript>(p_script.ptr());
	if (script == nullptr) {
		result.kind = DataType::SCRIPT;
		result.native_type = p_script->get_instance_base_type();
		result.script_path = p_script->get_path();
		result.script_type = p_script;
		return result;
	}
	const String path = script->get_script_path();
	Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(path);
	if (ref.is_null()) {
		push_error(vformat(R"~(Could not find script "%s".)~", path), p_source);
		return zmscript_variant_undetected();
	}
	ClassNode *found = nullptr;
	if (ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED) == OK) {
		found = ref->get_parser()->find_class(script->qualified_name);
		if (found != nullptr && resolve_class_inheritance(found, p_source) != OK) {
			found = nullptr;
		}
	}
	if (found == nullptr) {
		push_error(vformat(R"~(Could not resolve script "%s".)~", path), p_source);
		return zmscript_variant_undetected();
	}
	result.kind = DataType::CLASS;
	result.native_type = found->get_datatype().native_type;
	result.class_type = found;
	result.script_path = ref->get_parser()->script_path;
	result.script_type = p_script;
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::make_global_class_meta_type(const StringName &p_class_name,
		const Node *p_source) {
	const String path = zmscript_get_global_class_path(p_class_name);
	if (path.get_extension() == "zm") {
		Ref<ZMScriptParserRef> ref = parser->get_depended_parser_for(path);
		if (ref.is_null()) {
			push_error(vformat(R"~(Could not find script for class "%s".)~", p_class_name), p_source);
			return zmscript_variant_undetected();
		}
		if (ref->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED) != OK) {
			push_error(vformat(R"~(Could not resolve class "%s", because of a parser error.)~", p_class_name), p_source);
			return zmscript_variant_undetected();
		}
		return ref->get_parser()->head->get_datatype();
	}
	Ref<Script> script = ResourceLoader::load(path, "Script");
	if (script.is_null()) {
		push_error(vformat(R"~(Could not resolve script "%s".)~", path), p_source);
		return zmscript_bad_type();
	}
	return make_script_meta_type(script);
}

ZMScriptParser::DataType ZMScriptAnalyzer::type_from_property_hint_string(const String &p_hint_string) {
	DataType result;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	const StringName name(p_hint_string);
	const Variant::Type builtin = ZMScriptParser::get_builtin_type(name);
	if (builtin < Variant::VARIANT_MAX) {
		result.kind = DataType::BUILTIN;
		result.builtin_type = builtin;
		return result;
	}
	if (class_exists(name)) {
		result.kind = DataType::NATIVE;
		result.builtin_type = Variant::OBJECT;
		result.native_type = name;
		return result;
	}
	if (zmscript_is_global_class(name)) {
		Ref<Script> script = ResourceLoader::load(zmscript_get_global_class_path(name));
		result.kind = DataType::SCRIPT;
		result.builtin_type = Variant::OBJECT;
		result.native_type = script.is_valid() ? script->get_instance_base_type() : StringName();
		result.script_type = script;
		return result;
	}
	result.kind = DataType::VARIANT;
	if (p_hint_string != "Variant") {
		ERR_FAIL_V_MSG(result, "Could not find type from property hint string.");
	}
	return result;
}

ZMScriptParser::DataType ZMScriptAnalyzer::type_from_property(const PropertyInfo &p_property, bool p_is_arg,
		bool p_read_only) {
	DataType result;
	result.type_source = DataType::ANNOTATED_EXPLICIT;
	result.is_read_only = p_read_only;
	if (p_property.type == Variant::NIL) {
		if (p_is_arg || (p_property.usage & PROPERTY_USAGE_NIL_IS_VARIANT)) {
			result.kind = DataType::VARIANT;
		} else {
			result.kind = DataType::BUILTIN;
			result.builtin_type = Variant::NIL;
		}
		return result;
	}
	if (p_property.type == Variant::OBJECT) {
		result.builtin_type = Variant::OBJECT;
		if (zmscript_is_global_class(p_property.class_name)) {
			result.kind = DataType::SCRIPT;
			result.script_path = zmscript_get_global_class_path(p_property.class_name);
			result.native_type = zmscript_get_global_class_native_base(p_property.class_name);
			Ref<Script> script = ResourceLoader::load(result.script_path);
			result.script_type = script;
		} else {
			result.kind = DataType::NATIVE;
			result.native_type = p_property.class_name == StringName() ? StringName("Object") : p_property.class_name;
		}
		return result;
	}
	result.kind = DataType::BUILTIN;
	result.builtin_type = p_property.type;
	if (p_property.type == Variant::ARRAY && p_property.hint == PROPERTY_HINT_ARRAY_TYPE) {
		result.set_container_element_type(0, type_from_property_hint_string(p_property.hint_string));
	} else if (p_property.type == Variant::DICTIONARY && p_property.hint == PROPERTY_HINT_DICTIONARY_TYPE) {
		result.set_container_element_type(0, type_from_property_hint_string(p_property.hint_string.get_slicec(';', 0)));
		result.set_container_element_type(1, type_from_property_hint_string(p_property.hint_string.get_slicec(';', 1)));
	} else if (p_property.type == Variant::INT && (p_property.usage & PROPERTY_USAGE_CLASS_IS_ENUM) &&
			p_property.class_name != StringName()) {
		if (zmscript_is_global_enum(p_property.class_name)) {
			result = make_global_enum_type(p_property.class_name, StringName(), false);
			result.is_constant = false;
		} else {
			const PackedStringArray parts = String(p_property.class_name).split(".");
			if (parts.size() == 2) {
				result = make_enum_type(StringName(parts[1]), parts[0], false);
				result.is_constant = false;
			}
		}
	}
	return result;
}

bool ZMScriptAnalyzer::function_signature_from_info(const MethodInfo &p_info, DataType &r_return_type,
		List<DataType> &r_par_types, int &r_default_arg_count, uint32_t &r_method_flags) {
	r_return_type = type_from_property(p_info.return_val);
	r_default_arg_count = p_info.default_arguments.size();
	r_method_flags = p_info.flags;
	for (const PropertyInfo &argument : p_info.arguments) {
		r_par_types.push_back(type_from_property(argument, true));
	}
	return true;
}

Ref<ZMScript> ZMScriptAnalyzer::get_depended_shallow_script(const String &p_path, Error &r_error) {
	parser->get_depended_parser_for(p_path);
	if (ZMScriptCache::get_singleton() == nullptr) {
		r_error = ERR_UNAVAILABLE;
		return Ref<ZMScript>();
	}
	return ZMScriptCache::get_shallow_script(p_path, r_error, parser->script_path);
}

// ---- Compatibility ----

static bool zmscript_native_is(const StringName &p_class, const StringName &p_ancestor) {
	return p_class == p_ancestor || ClassDB::is_parent_class(p_class, p_ancestor);
}

bool ZMScriptAnalyzer::check_type_compatibility(const DataType &p_target, const DataType &p_source,
		bool p_allow_implicit_conversion) {
	ERR_FAIL_COND_V_MSG(!p_target.is_set(), true,
			"Parser bug (please report): Trying to check compatibility of unset target type");
	ERR_FAIL_COND_V_MSG(!p_source.is_set(), true,
			"Parser bug (please report): Trying to check compatibility of unset value type");
	if (p_target.kind == DataType::VARIANT || p_source.kind == DataType::VARIANT) {
		return true;
	}
	if (p_target.kind == DataType::ENUM) {
		if (p_source.kind == DataType::BUILTIN && p_source.builtin_type == Variant::INT) {
			return true;
		}
		return p_source.kind == DataType::ENUM && p_source.native_type == p_target.native_type;
	}
	if (p_target.kind == DataType::BUILTIN) {
		bool valid = p_source.kind == DataType::BUILTIN && p_source.builtin_type == p_target.builtin_type;
		if (!valid && p_allow_implicit_conversion) {
			valid = Variant::can_convert_strict(p_source.builtin_type, p_target.builtin_type);
		}
		if (!valid && p_source.kind == DataType::ENUM && !p_source.is_meta_type && p_target.builtin_type == Variant::INT) {
			return true;
		}
		if (valid && p_source.builtin_type == Variant::ARRAY && p_target.builtin_type == Variant::ARRAY) {
			if (p_target.container_element_types.size() > 0 && p_source.container_element_types.size() > 0) {
				return p_target.container_element_types[0] == p_source.container_element_types[0];
			}
			return true;
		}
		if (valid && p_source.builtin_type == Variant::DICTIONARY && p_target.builtin_type == Variant::DICTIONARY) {
			if (p_target.container_element_types.is_empty()) {
				return true;
			}
			if (p_source.container_element_types.size() > 0 &&
					p_target.container_element_types[0] != p_source.container_element_types[0]) {
				return false;
			}
			if (p_target.container_element_types.size() > 1 && p_source.container_element_types.size() > 1) {
				return p_target.container_element_types[1] == p_source.container_element_types[1];
			}
			return true;
		}
		return valid;
	}
	if (p_source.kind == DataType::BUILTIN && p_source.builtin_type == Variant::NIL) {
		return true;
	}
	StringName source_native;
	Ref<Script> source_script;
	const ClassNode *source_class = nullptr;
	switch (p_source.kind) {
		case DataType::NATIVE:
			if (p_target.kind != DataType::NATIVE) {
				return false;
			}
			source_native = p_source.is_meta_type ? StringName("ZMScriptNativeClass") : p_source.native_type;
			break;
		case DataType::SCRIPT:
			if (p_target.kind == DataType::CLASS || p_source.script_type.is_null()) {
				return false;
			}
			if (p_source.is_meta_type) {
				source_native = p_source.script_type->get_class_name();
			} else {
				source_script = p_source.script_type;
				source_native = source_script->get_instance_base_type();
			}
			break;
		case DataType::CLASS:
			if (p_source.is_meta_type) {
				source_native = StringName("ZMScript");
			} else {
				source_class = p_source.class_type;
				const ClassNode *walk = source_class;
				int guard = 0;
				while (walk != nullptr && walk->base_type.kind == DataType::CLASS && walk->base_type.class_type != nullptr &&
						guard++ < 4096) {
					walk = walk->base_type.class_type;
				}
				if (walk != nullptr) {
					source_native = walk->base_type.native_type;
					source_script = walk->base_type.script_type;
				}
			}
			break;
		default:
			return false;
	}
	switch (p_target.kind) {
		case DataType::CLASS: {
			if (p_target.is_meta_type) {
				return zmscript_native_is(source_native, StringName("ZMScript"));
			}
			int guard = 0;
			for (const ClassNode *walk = source_class; walk != nullptr && guard++ < 4096; walk = walk->base_type.class_type) {
				if (walk == p_target.class_type || (p_target.class_type != nullptr && walk->fqcn == p_target.class_type->fqcn)) {
					return true;
				}
			}
			return false;
		}
		case DataType::SCRIPT: {
			if (p_target.is_meta_type) {
				return p_target.script_type.is_valid() &&
						zmscript_native_is(source_native, p_target.script_type->get_class_name());
			}
			for (Ref<Script> walk = source_script; walk.is_valid(); walk = walk->get_base_script()) {
				if (walk == p_target.script_type) {
					return true;
				}
			}
			return false;
		}
		case DataType::NATIVE:
			if (p_target.is_meta_type) {
				return zmscript_native_is(source_native, StringName("ZMScriptNativeClass"));
			}
			return zmscript_native_is(source_native, p_target.native_type);
		default:
			return false;
	}
}
