// The compiler driver: the order of the compile steps and the preparation of each class's tables.
#include "modules/zmscript/zmscript_compiler.h"

#include "core/object/class_db.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_cache.h"

void ZMScriptCompiler::_record_error(const String &p_message, const ParserNode *p_node) {
	if (!error_message.is_empty()) {
		return;
	}
	error_message = p_message;
	error_line = p_node ? p_node->start_line : 0;
}

ZMScript *ZMScriptCompiler::_script_of_class(const ClassNode *p_class) const {
	if (!p_class) {
		return nullptr;
	}
	if (ZMScript *const *found = class_scripts.getptr(p_class)) {
		return *found;
	}
	return nullptr;
}

ZMScriptDataType ZMScriptCompiler::_runtime_type_from_datatype(const ZMScriptParser::DataType &p_type,
		ZMScript *p_owner, bool p_handle_metatype) const {
	if (!p_type.is_set() || !p_type.is_hard_type() || p_type.is_coroutine) {
		return ZMScriptDataType();
	}
	if (p_handle_metatype && p_type.is_meta_type) {
		// A class used as a value: the value is the class object.
		return p_type.kind == ZMScriptParser::DataType::ENUM ? ZMScriptDataType::make_builtin(Variant::DICTIONARY)
															: ZMScriptDataType::make_native(StringName("Object"));
	}
	ZMScriptDataType result;
	switch (p_type.kind) {
		case ZMScriptParser::DataType::VARIANT:
			return result;
		case ZMScriptParser::DataType::BUILTIN:
			result = ZMScriptDataType::make_builtin(p_type.builtin_type);
			for (const ZMScriptParser::DataType &element : p_type.container_element_types) {
				result.element_types.push_back(_runtime_type_from_datatype(element, p_owner, false));
			}
			return result;
		case ZMScriptParser::DataType::ENUM:
			return ZMScriptDataType::make_builtin(Variant::INT);
		case ZMScriptParser::DataType::NATIVE:
			return ZMScriptDataType::make_native(p_type.native_type);
		case ZMScriptParser::DataType::SCRIPT:
			if (p_type.script_type.is_null()) {
				return result;
			}
			result = ZMScriptDataType::make_script(p_type.script_type.ptr());
			result.native_class = p_type.native_type;
			return result;
		case ZMScriptParser::DataType::CLASS: {
			Script *script = _script_of_class(p_type.class_type);
			if (!script && p_type.script_type.is_valid()) {
				script = p_type.script_type.ptr();
			}
			if (!script && !p_type.script_path.is_empty() && p_type.class_type) {
				// A class of another file: that file's one script object, from the cache.
				Error error = OK;
				Ref<ZMScript> root = ZMScriptCache::get_shallow_script(p_type.script_path, error,
						p_owner ? p_owner->get_script_path() : String());
				script = root.is_valid() ? root->find_class(p_type.class_type->fqcn) : nullptr;
			}
			if (!script) {
				// A class of another file not known here: checked by the analyzer only.
				return ZMScriptDataType::make_native(p_type.native_type);
			}
			result = ZMScriptDataType::make_script(script);
			result.native_class = p_type.native_type;
			if (main_script && main_script->contains_class(Object::cast_to<ZMScript>(script))) {
				// The file's own classes own these functions: a strong reference would be a cycle.
				result.script_class_ref = Ref<Script>();
			}
			return result;
		}
		default:
			return result;
	}
}

void ZMScriptCompiler::_create_inner_scripts(ZMScript *p_script, const ClassNode *p_class, bool p_keep_state) {
	class_scripts[p_class] = p_script;
	p_script->qualified_name = p_class->fqcn;
	p_script->own_name = p_class->identifier ? p_class->identifier->name : StringName();
	p_script->global_name = (!p_class->outer && p_class->identifier) ? p_class->identifier->name : StringName();
	p_script->icon_path = p_class->simplified_icon_path;

	HashMap<StringName, Ref<ZMScript>> old_inner;
	if (p_keep_state) {
		old_inner = p_script->inner_classes;
	}
	p_script->inner_classes.clear();
	for (const ClassNode::Member &member : p_class->members) {
		if (member.type != ClassNode::Member::CLASS) {
			continue;
		}
		const ClassNode *inner_node = member.class_node;
		const StringName name = inner_node->identifier->name;
		Ref<ZMScript> inner;
		if (Ref<ZMScript> *kept = old_inner.getptr(name)) {
			inner = *kept;
		}
		ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
		if (inner.is_null() && language) {
			inner = language->get_orphan_subclass(inner_node->fqcn);
		}
		if (inner.is_null()) {
			inner.instantiate();
		}
		inner->outer = p_script;
		inner->set_path_cache(p_script->get_script_path());
		p_script->inner_classes[name] = inner;
		_create_inner_scripts(inner.ptr(), inner_node, p_keep_state);
	}
}

Error ZMScriptCompiler::_prepare_base(ZMScript *p_script, const ClassNode *p_class, const ZMScriptDataType &p_base_type,
		bool p_keep_state) {
	switch (p_class->base_type.kind) {
		case ZMScriptParser::DataType::NATIVE:
			return OK;
		case ZMScriptParser::DataType::SCRIPT:
		case ZMScriptParser::DataType::CLASS: {
			ZMScript *base = Object::cast_to<ZMScript>(p_base_type.script_class);
			if (!base) {
				_record_error("Compiler bug (please report): base script type is null.", nullptr);
				return ERR_BUG;
			}
			if (main_script->contains_class(base)) {
				const Error error = _prepare_class(base, p_class->base_type.class_type, p_keep_state);
				if (error != OK) {
					return error;
				}
			} else if (!base->is_valid() && !base->reload_in_progress) {
				// A base in another file is compiled before the class that extends it.
				ZMScript *base_root = base;
				while (base_root->outer) {
					base_root = base_root->outer;
				}
				Error error = OK;
				ZMScriptCache::get_full_script(base_root->get_script_path(), error, main_script->get_script_path());
			}
			if (!main_script->contains_class(base) && !base->is_valid()) {
				_record_error(vformat("Could not populate class members of base class \"%s\" in \"%s\".",
									  base->qualified_name, base->get_script_path()),
						nullptr);
				return ERR_COMPILATION_FAILED;
			}
			p_script->base = Ref<ZMScript>(base);
			p_script->member_indices = base->member_indices;
			return OK;
		}
		default:
			_record_error("Parser bug (please report): invalid inheritance.", nullptr);
			return ERR_BUG;
	}
}

void ZMScriptCompiler::_prepare_variable(ZMScript *p_script, const ZMScriptParser::VariableNode *p_variable) {
	const StringName name = p_variable->identifier->name;
	ZMScript::MemberInfo info;
	if (p_variable->property == ZMScriptParser::VariableNode::PROP_INLINE) {
		if (p_variable->setter) {
			info.setter = StringName("@" + String(name) + "_setter");
		}
		if (p_variable->getter) {
			info.getter = StringName("@" + String(name) + "_getter");
		}
	} else if (p_variable->property == ZMScriptParser::VariableNode::PROP_SETGET) {
		if (p_variable->setter_pointer) {
			info.setter = p_variable->setter_pointer->name;
		}
		if (p_variable->getter_pointer) {
			info.getter = p_variable->getter_pointer->name;
		}
	}
	info.data_type = _runtime_type_from_datatype(p_variable->get_datatype(), p_script);
	info.property_info = p_variable->get_datatype().to_property_info(name);
	if (p_variable->exported) {
		if (info.data_type.kind == ZMScriptDataType::KIND_ANY) {
			info.property_info.type = p_variable->export_info.type;
			info.property_info.class_name = p_variable->export_info.class_name;
		}
		info.property_info.hint = p_variable->export_info.hint;
		info.property_info.hint_string = p_variable->export_info.hint_string;
		info.property_info.usage = p_variable->export_info.usage;
	} else {
		const ZMScriptParser::DataType datatype = p_variable->get_datatype();
		if (datatype.kind == ZMScriptParser::DataType::ENUM && !datatype.is_meta_type) {
			String hint_string;
			for (const KeyValue<StringName, int64_t> &E : datatype.enum_values) {
				if (!hint_string.is_empty()) {
					hint_string += ",";
				}
				hint_string += String(E.key).capitalize().xml_escape() + ":" + String::num_int64(E.value).xml_escape();
			}
			info.property_info.hint = PROPERTY_HINT_ENUM;
			info.property_info.hint_string = hint_string;
		}
	}
	info.property_info.usage |= PROPERTY_USAGE_SCRIPT_VARIABLE;
	if (p_variable->is_static) {
		info.index = p_script->static_member_indices.size();
		p_script->static_member_indices[name] = info;
		return;
	}
	info.index = p_script->member_indices.size();
	p_script->member_indices[name] = info;
	p_script->own_members[name] = true;
}

void ZMScriptCompiler::_prepare_group(ZMScript *p_script, const ZMScriptParser::AnnotationNode *p_group) {
	const StringName name = vformat("@group_%d_%s", p_script->own_members.size(), p_group->export_info.name);
	ZMScript::MemberInfo info;
	info.index = p_script->member_indices.size();
	info.property_info.name = p_group->export_info.name;
	info.property_info.usage = p_group->export_info.usage;
	info.property_info.hint_string = p_group->export_info.hint_string;
	p_script->member_indices[name] = info;
	p_script->own_members[name] = true;
}

Error ZMScriptCompiler::_prepare_class(ZMScript *p_script, const ClassNode *p_class, bool p_keep_state) {
	if (prepared_classes.has(p_script)) {
		return OK;
	}
	if (classes_in_preparation.has(p_script)) {
		const String name = p_class->identifier ? String(p_class->identifier->name) : p_class->fqcn;
		_record_error(vformat("Cyclic class reference for \"%s\".", name), p_class);
		return ERR_PARSE_ERROR;
	}
	classes_in_preparation[p_script] = true;

	p_script->clear_in_progress = true;
	// Valid again only once its code is compiled.
	p_script->valid = false;
	p_script->native = Ref<ZMScriptNativeClass>();
	p_script->base = Ref<ZMScript>();
	p_script->clear_compiled_data();
	p_script->clear_in_progress = false;

	p_script->tool = parser->is_tool_script();
	p_script->abstract = p_class->is_abstract;

	if (!(p_script->own_name == StringName()) && ClassDB::class_exists(p_script->own_name) &&
			ClassDB::is_class_exposed(p_script->own_name)) {
		_record_error(vformat("The class \"%s\" shadows a native class", p_script->own_name), p_class);
		return ERR_ALREADY_EXISTS;
	}

	// The base is described whatever its type source: it is always a class.
	ZMScriptParser::DataType base_datatype = p_class->base_type;
	base_datatype.type_source = ZMScriptParser::DataType::ANNOTATED_EXPLICIT;
	base_datatype.is_meta_type = false;
	const ZMScriptDataType base_type = _runtime_type_from_datatype(base_datatype, p_script, false);
	if (base_type.native_class == StringName()) {
		_record_error(vformat("Parser bug (please report): Empty native type in base class \"%s\"",
							  p_script->get_script_path()),
				p_class);
		return ERR_BUG;
	}
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (language) {
		if (const int *slot = language->get_global_map().getptr(base_type.native_class)) {
			p_script->native = language->get_global_array()[*slot];
		}
	}
	if (p_script->native.is_null()) {
		_record_error("Compiler bug (please report): script native type is null.", nullptr);
		return ERR_BUG;
	}
	const Error base_error = _prepare_base(p_script, p_class, base_type, p_keep_state);
	if (base_error != OK) {
		return base_error;
	}

	for (const ClassNode::Member &member : p_class->members) {
		switch (member.type) {
			case ClassNode::Member::CONSTANT:
				p_script->constants[member.constant->identifier->name] = member.constant->initializer->reduced_value;
				break;
			case ClassNode::Member::FUNCTION:
				if (member.function->rpc_config.get_type() != Variant::NIL) {
					p_script->rpc_config[member.function->identifier->name] = member.function->rpc_config;
				}
				break;
			case ClassNode::Member::SIGNAL:
				p_script->signals[member.signal->identifier->name] = member.signal->method_info;
				break;
			case ClassNode::Member::VARIABLE:
				_prepare_variable(p_script, member.variable);
				break;
			case ClassNode::Member::ENUM:
				p_script->constants[member.enum_node->identifier->name] = member.enum_node->dictionary;
				break;
			case ClassNode::Member::ENUM_VALUE:
				p_script->constants[member.enum_value.identifier->name] = member.enum_value.value;
				break;
			case ClassNode::Member::GROUP:
				_prepare_group(p_script, member.annotation);
				break;
			default:
				break;
		}
	}
	p_script->static_values.resize(p_script->static_member_indices.size());
	prepared_classes[p_script] = true;
	classes_in_preparation.erase(p_script);

	for (const ClassNode::Member &member : p_class->members) {
		if (member.type != ClassNode::Member::CLASS) {
			continue;
		}
		const StringName name = member.class_node->identifier->name;
		Ref<ZMScript> *inner = p_script->inner_classes.getptr(name);
		ERR_CONTINUE(!inner || inner->is_null());
		if (!classes_in_preparation.has(inner->ptr())) {
			const Error error = _prepare_class(inner->ptr(), member.class_node, p_keep_state);
			if (error != OK) {
				return error;
			}
		}
		p_script->constants[name] = Variant(inner->ptr());
	}
	return OK;
}

Error ZMScriptCompiler::_compile_class_code(ZMScript *p_script, const ClassNode *p_class, bool p_keep_state) {
	Error error = OK;
	for (const ClassNode::Member &member : p_class->members) {
		if (member.type == ClassNode::Member::FUNCTION) {
			_parse_function(error, p_script, p_class, member.function);
		} else if (member.type == ClassNode::Member::VARIABLE &&
				member.variable->property == ZMScriptParser::VariableNode::PROP_INLINE) {
			if (member.variable->setter) {
				_parse_function(error, p_script, p_class, member.variable->setter);
			}
			if (error == OK && member.variable->getter) {
				_parse_function(error, p_script, p_class, member.variable->getter);
			}
		}
		if (error != OK) {
			return error;
		}
	}
	_parse_function(error, p_script, p_class, nullptr);
	if (error != OK) {
		return error;
	}
	if (p_class->onready_used) {
		_parse_function(error, p_script, p_class, nullptr, true);
		if (error != OK) {
			return error;
		}
	}
	if (p_class->has_static_data) {
		p_script->static_initializer_function = _build_static_initializer(error, p_script, p_class);
		if (error != OK) {
			return error;
		}
	}
	bool nested_static_data = p_class->has_static_data;
	for (const ClassNode::Member &member : p_class->members) {
		if (member.type != ClassNode::Member::CLASS) {
			continue;
		}
		Ref<ZMScript> *inner = p_script->inner_classes.getptr(member.class_node->identifier->name);
		ERR_CONTINUE(!inner || inner->is_null());
		keeps_static_data = false;
		error = _compile_class_code(inner->ptr(), member.class_node, p_keep_state);
		if (error != OK) {
			return error;
		}
		nested_static_data = nested_static_data || keeps_static_data;
	}
	keeps_static_data = nested_static_data;
	p_script->init_static_defaults();
	p_script->valid = true;
	return OK;
}

Error ZMScriptCompiler::compile(const ZMScriptParser *p_parser, ZMScript *p_script, bool p_keep_state) {
	error_line = -1;
	error_message = String();
	parser = p_parser;
	main_script = p_script;
	const ClassNode *root = p_parser->get_tree();
	ERR_FAIL_NULL_V(root, ERR_INVALID_DATA);
	source_path = p_script->get_script_path();
	class_scripts.clear();

	const ScriptReplacementInfo old_info = _get_script_replacement_info(p_script);
	_create_inner_scripts(p_script, root, p_keep_state);
	p_script->outer = nullptr;

	Error error = _prepare_class(p_script, root, p_keep_state);
	if (error != OK) {
		return error;
	}
	error = _compile_class_code(p_script, root, p_keep_state);
	if (error != OK) {
		return error;
	}
	const ScriptReplacementInfo new_info = _get_script_replacement_info(p_script);
	FunctionReplacements replacements;
	_get_script_ptr_replacements(replacements, old_info, &new_info);
	p_script->replace_function_pointers(replacements);
	if (keeps_static_data && !root->annotated_static_unload && ZMScriptCache::get_singleton()) {
		// Static values must survive while nothing else holds the script.
		ZMScriptCache::add_static_script(Ref<ZMScript>(p_script));
	}
	return OK;
}
