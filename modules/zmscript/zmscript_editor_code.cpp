// What the language tells tools about itself: words, delimiters, templates, validation, function
// stubs, re-indentation, public functions and constants, and the class name a file declares.
#include "modules/zmscript/zmscript.h"

#include "core/io/file_access.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_parser.h"
#include "modules/zmscript/zmscript_tokenizer.h"
#include "modules/zmscript/zmscript_utility_functions.h"

#include <cmath>
#include <limits>

namespace {

Vector<String> zmscript_editor_words(std::initializer_list<const char *> p_words) {
	Vector<String> words;
	for (const char *word : p_words) {
		words.push_back(word);
	}
	return words;
}

const Vector<String> &zmscript_editor_reserved_words() {
	static const Vector<String> words = zmscript_editor_words({ "break", "continue", "elif", "else", "for", "if",
			"match", "pass", "return", "when", "while", "class", "class_name", "const", "enum", "extends", "func",
			"namespace", "signal", "static", "trait", "var", "await", "breakpoint", "self", "super", "yield", "and",
			"as", "in", "is", "not", "or", "false", "null", "true", "INF", "NAN", "PI", "TAU", "assert", "preload",
			"void" });
	return words;
}

// Functions of a class and its inner classes by start line, named with their class path.
void zmscript_editor_collect_functions(const ZMScriptParser::ClassNode *p_class, const String &p_prefix,
		HashMap<int, String> &r_functions) {
	for (const ZMScriptParser::ClassNode::Member &member : p_class->members) {
		if (member.type == ZMScriptParser::ClassNode::Member::CLASS) {
			const String name = member.class_node->identifier->name;
			zmscript_editor_collect_functions(member.class_node, p_prefix.is_empty() ? name : p_prefix + "." + name,
					r_functions);
		} else if (member.type == ZMScriptParser::ClassNode::Member::FUNCTION) {
			const String name = member.function->identifier->name;
			r_functions[member.function->start_line] = p_prefix.is_empty() ? name : p_prefix + "." + name;
		}
	}
}

String zmscript_editor_read_text(const String &p_path) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return String();
	}
	Vector<uint8_t> bytes;
	bytes.resize(int(file->get_length()));
	file->get_buffer(bytes.ptrw(), uint64_t(bytes.size()));
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), bytes.size());
	return text;
}

// Follows the extends clauses for the base type; a broken base file stops the walk.
void zmscript_editor_find_base_type(const ZMScriptParser::ClassNode *p_class, const String &p_path,
		String *r_base_type, Vector<String> &r_visited);

String zmscript_editor_global_class_name(const String &p_path, String *r_base_type, String *r_icon_path,
		bool *r_is_abstract, bool *r_is_tool, Vector<String> &r_visited) {
	if (r_visited.has(p_path)) {
		return String();
	}
	r_visited.push_back(p_path);
	if (!FileAccess::exists(p_path)) {
		return String();
	}
	const String source = zmscript_editor_read_text(p_path);
	ZMScriptParser parser;
	parser.parse_source_text(source, p_path, false, false);
	const ZMScriptParser::ClassNode *top = parser.get_tree();
	if (!top) {
		return String();
	}
	if (r_base_type) {
		zmscript_editor_find_base_type(top, p_path, r_base_type, r_visited);
	}
	if (r_icon_path) {
		*r_icon_path = top->simplified_icon_path;
	}
	if (r_is_abstract) {
		*r_is_abstract = top->is_abstract;
	}
	if (r_is_tool) {
		*r_is_tool = parser.is_tool_script();
	}
	return top->identifier ? String(top->identifier->name) : String();
}

void zmscript_editor_find_base_type(const ZMScriptParser::ClassNode *p_class, const String &p_path,
		String *r_base_type, Vector<String> &r_visited) {
	const ZMScriptParser::ClassNode *subclass = p_class;
	String path = p_path;
	ZMScriptParser parser;
	while (subclass) {
		if (!subclass->extends_used) {
			*r_base_type = "RefCounted";
			return;
		}
		if (subclass->extends_path.is_empty()) {
			if (subclass->extends.size() == 1) {
				*r_base_type = subclass->extends[0]->name;
			}
			return;
		}
		if (subclass->extends.is_empty()) {
			zmscript_editor_global_class_name(subclass->extends_path, r_base_type, nullptr, nullptr, nullptr,
					r_visited);
			return;
		}
		const String base_source = zmscript_editor_read_text(subclass->extends_path);
		if (base_source.is_empty()) {
			return;
		}
		const String base_path = subclass->extends_path.is_relative_path()
				? path.get_base_dir().path_join(subclass->extends_path).simplify_path()
				: subclass->extends_path;
		if (parser.parse_source_text(base_source, base_path, false, true) != OK) {
			return;
		}
		path = base_path;
		const Vector<ZMScriptParser::IdentifierNode *> names = subclass->extends;
		subclass = parser.get_tree();
		for (const ZMScriptParser::IdentifierNode *name : names) {
			const ZMScriptParser::ClassNode *found = nullptr;
			for (const ZMScriptParser::ClassNode::Member &member : subclass->members) {
				if (member.type == ZMScriptParser::ClassNode::Member::CLASS &&
						member.class_node->identifier->name == name->name) {
					found = member.class_node;
					break;
				}
			}
			if (!found) {
				return;
			}
			subclass = found;
		}
	}
}

} // namespace

Vector<String> ZMScriptLanguage::get_reserved_words() const {
	return zmscript_editor_reserved_words();
}

bool ZMScriptLanguage::is_control_flow_keyword(const String &p_keyword) const {
	static const Vector<String> keywords = zmscript_editor_words(
			{ "break", "continue", "elif", "else", "for", "if", "match", "pass", "return", "when", "while" });
	return keywords.has(p_keyword);
}

Vector<String> ZMScriptLanguage::get_comment_delimiters() const {
	static const Vector<String> delimiters = zmscript_editor_words({ "#" });
	return delimiters;
}

Vector<String> ZMScriptLanguage::get_doc_comment_delimiters() const {
	static const Vector<String> delimiters = zmscript_editor_words({ "##" });
	return delimiters;
}

Vector<String> ZMScriptLanguage::get_string_delimiters() const {
	static const Vector<String> delimiters =
			zmscript_editor_words({ "\" \"", "' '", "\"\"\" \"\"\"", "''' '''" });
	return delimiters;
}

Ref<Script> ZMScriptLanguage::make_template(const String &p_template, const String &p_class_name,
		const String &p_base_class_name) const {
	Ref<ZMScript> script;
	script.instantiate();
	const String source = p_template.replace("_BASE_", p_base_class_name)
								  .replace("_CLASS_SNAKE_CASE_", p_class_name.to_snake_case().make_unicode_identifier())
								  .replace("_CLASS_", p_class_name.to_pascal_case().make_unicode_identifier())
								  .replace("_TS_", get_indentation());
	script->set_source_code(source);
	return script;
}

bool ZMScriptLanguage::validate(const String &p_script, const String &p_path, List<String> *r_functions,
		List<ValidationError> *r_errors, List<ValidationWarning> *, HashMap<int32_t, bool> *) const {
	ZMScriptParser parser;
	ZMScriptAnalyzer analyzer(&parser);
	Error err = parser.parse_source_text(p_script, p_path, false, true);
	if (err == OK) {
		err = analyzer.analyze();
	}
	if (err != OK) {
		if (r_errors) {
			for (const ZMScriptParser::ParserError &error : parser.get_errors()) {
				r_errors->push_back({ p_path, error.start_line, error.start_column, error.message });
			}
			for (const KeyValue<String, Ref<ZMScriptParserRef>> &E : parser.get_depended_parsers()) {
				ZMScriptParser *depended = E.value.is_valid() ? E.value->get_parser() : nullptr;
				if (!depended) {
					continue;
				}
				for (const ZMScriptParser::ParserError &error : depended->get_errors()) {
					r_errors->push_back({ E.key, error.start_line, error.start_column, error.message });
				}
			}
		}
		return false;
	}
	if (r_functions) {
		HashMap<int, String> functions;
		zmscript_editor_collect_functions(parser.get_tree(), String(), functions);
		for (const KeyValue<int, String> &E : functions) {
			r_functions->push_back(E.value + ":" + String::num_int64(E.key));
		}
	}
	return true;
}

int32_t ZMScriptLanguage::find_function(const String &p_function, const String &p_code) const {
	ZMScriptTokenizerText tokenizer;
	tokenizer.set_source_code(p_code);
	int indent = 0;
	ZMScriptTokenizer::Token current = tokenizer.scan();
	while (current.type != ZMScriptTokenizer::Token::TK_EOF && current.type != ZMScriptTokenizer::Token::TK_ERROR) {
		if (current.type == ZMScriptTokenizer::Token::TK_INDENT) {
			indent++;
		} else if (current.type == ZMScriptTokenizer::Token::TK_DEDENT) {
			indent--;
		}
		if (indent == 0 && current.type == ZMScriptTokenizer::Token::TK_FUNC) {
			current = tokenizer.scan();
			if (current.is_identifier() && String(current.literal) == p_function) {
				return current.start_line;
			}
		}
		current = tokenizer.scan();
	}
	return -1;
}

String ZMScriptLanguage::make_function(const String &, const String &p_name, const Vector<String> &p_args) const {
	String text = "func " + p_name + "(";
	for (int i = 0; i < p_args.size(); i++) {
		if (i > 0) {
			text += ", ";
		}
		const int colon = p_args[i].find(":");
		const String name = (colon < 0 ? p_args[i] : p_args[i].substr(0, colon)).strip_edges();
		const String type = colon < 0 ? String() : p_args[i].substr(colon + 1).strip_edges();
		text += name;
		if (!type.is_empty()) {
			text += ": " + type;
		}
	}
	return text + ") -> void:\n" + get_indentation() + "pass # Replace with function body.\n";
}

void ZMScriptLanguage::auto_indent_code(String &p_code, int32_t p_from_line, int32_t p_to_line) const {
	Vector<String> lines = p_code.split("\n");
	Vector<int> indent_stack;
	for (int i = 0; i < lines.size(); i++) {
		const String &line = lines[i];
		int width = 0;
		while (width < line.length() && (line[width] == ' ' || line[width] == '\t')) {
			width++;
		}
		const String statement = line.strip_edges();
		if (statement.is_empty() || statement.begins_with("#")) {
			continue;
		}
		const int level = indent_stack.is_empty() ? 0 : indent_stack[indent_stack.size() - 1];
		if (width > level) {
			indent_stack.push_back(width);
		} else if (width < level) {
			while (!indent_stack.is_empty() && indent_stack[indent_stack.size() - 1] > width) {
				indent_stack.resize(indent_stack.size() - 1);
			}
			if (!indent_stack.is_empty() && indent_stack[indent_stack.size() - 1] != width) {
				indent_stack.push_back(width);
			}
		}
		if (i >= p_from_line) {
			String indented;
			for (int j = 0; j < indent_stack.size(); j++) {
				indented += get_indentation();
			}
			lines.write[i] = indented + statement;
		} else if (i > p_to_line) {
			break;
		}
	}
	p_code = String("\n").join(lines);
}

void ZMScriptLanguage::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("zm");
}

void ZMScriptLanguage::get_public_functions(List<MethodInfo> *p_functions) const {
	List<StringName> names;
	ZMScriptUtilityFunctions::get_function_list(&names);
	for (const StringName &name : names) {
		p_functions->push_back(ZMScriptUtilityFunctions::get_function_info(name));
	}
	MethodInfo preload_info("preload", PropertyInfo(Variant::STRING, "path"));
	preload_info.return_val = PropertyInfo(Variant::OBJECT, "", PROPERTY_HINT_RESOURCE_TYPE, "Resource");
	p_functions->push_back(preload_info);
	MethodInfo assert_info("assert", PropertyInfo(Variant::BOOL, "condition"), PropertyInfo(Variant::STRING, "message"));
	assert_info.default_arguments.push_back(String());
	p_functions->push_back(assert_info);
}

void ZMScriptLanguage::get_public_constants(List<PublicConstant> *p_constants) const {
	p_constants->push_back({ "PI", 3.141592653589793 });
	p_constants->push_back({ "TAU", 6.283185307179586 });
	p_constants->push_back({ "INF", std::numeric_limits<double>::infinity() });
	p_constants->push_back({ "NAN", std::numeric_limits<double>::quiet_NaN() });
}

void ZMScriptLanguage::get_public_annotations(List<MethodInfo> *p_annotations) const {
	ZMScriptParser parser;
	List<MethodInfo> annotations;
	parser.get_annotation_list(&annotations);
	for (const MethodInfo &info : annotations) {
		p_annotations->push_back(info);
	}
}

String ZMScriptLanguage::get_global_class_name(const String &p_path, String *r_base_type, String *r_icon_path,
		bool *r_is_abstract, bool *r_is_tool) const {
	Vector<String> visited;
	return zmscript_editor_global_class_name(p_path, r_base_type, r_icon_path, r_is_abstract, r_is_tool, visited);
}
