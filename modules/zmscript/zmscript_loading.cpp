// Script text in, compiled class out: reading source files, the debug path, reload and the static
// initialisers.
#include "modules/zmscript/zmscript.h"

#include "core/debugger/engine_debugger.h"
#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/os/error_list.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_compiler.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"
#include "modules/zmscript/zmscript_parser.h"

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "modules/zmscript/zmscript"

namespace {

void zmscript_loading_script_error(const String &p_path, int p_line, const String &p_message) {
	const CharString file = (p_path.is_empty() ? String("built-in") : p_path).utf8();
	const CharString message = p_message.utf8();
	report_error("ZMScript::reload", file.get_data(), p_line, message.get_data(), false, ERROR_TYPE_SCRIPT);
}

String zmscript_loading_error_text(Error p_error) {
	if (int(p_error) >= 0 && int(p_error) < ERR_MAX) {
		return error_code_texts[p_error];
	}
	return "(invalid error code)";
}

// The member slots of a class and its inner classes, by name, as they were before a reload.
using ZMScriptMemberLayouts = HashMap<ZMScript *, HashMap<StringName, int32_t>>;

void zmscript_loading_record_layouts(ZMScript *p_script, ZMScriptMemberLayouts &r_layouts) {
	HashMap<StringName, int32_t> &layout = r_layouts[p_script];
	for (const KeyValue<StringName, ZMScript::MemberInfo> &E : p_script->member_indices) {
		layout[E.key] = E.value.index;
	}
	for (KeyValue<StringName, Ref<ZMScript>> &inner : p_script->inner_classes) {
		if (inner.value.is_valid()) {
			zmscript_loading_record_layouts(inner.value.ptr(), r_layouts);
		}
	}
}

// Live instances keep their values across a keep-state reload: each member moves to the slot its
// name has now, new members start nil and removed ones are dropped, so every slot the new code
// addresses exists.
void zmscript_loading_remap_members(const ZMScriptMemberLayouts &p_layouts) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	Mutex fallback;
	MutexLock lock(language ? language->mutex : fallback);
	for (const KeyValue<ZMScript *, HashMap<StringName, int32_t>> &E : p_layouts) {
		ZMScript *script = E.key;
		for (SelfList<ZMScriptInstance> *link = script->live_instances.first(); link; link = link->next()) {
			ZMScriptInstance *instance = link->self();
			Vector<Variant> remapped;
			remapped.resize(script->member_indices.size());
			for (const KeyValue<StringName, ZMScript::MemberInfo> &member : script->member_indices) {
				const int32_t *old_index = E.value.getptr(member.key);
				if (old_index && *old_index >= 0 && *old_index < instance->members.size() && member.value.index >= 0 &&
						member.value.index < remapped.size()) {
					remapped.write[member.value.index] = instance->members[*old_index];
				}
			}
			instance->members = remapped;
		}
	}
}

} // namespace

void ZMScript::set_source_code(const String &p_code) {
	if (source == p_code) {
		return;
	}
	source = p_code;
}

Error ZMScript::load_source_code(const String &p_path) {
	if (p_path.is_empty() || p_path.begins_with("zmscript://")) {
		return OK;
	}
	const int separator = p_path.find("::");
	const String file_path = separator < 0 ? p_path : p_path.substr(0, separator);
	if (ResourceLoader::get_resource_type(file_path) == "PackedScene") {
		return OK;
	}
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	if (err != OK) {
		ERR_REPORT("Condition \"err\" is true. Returning: err",
				"Attempt to open script '" + p_path + "' resulted in error '" + zmscript_loading_error_text(err) + "'.");
		return err;
	}
	const uint64_t len = file->get_length();
	Vector<uint8_t> buffer;
	buffer.resize(int(len + 1));
	const uint64_t r = file->get_buffer(buffer.ptrw(), len);
	ERR_FAIL_COND_V(r != len, ERR_CANT_OPEN);
	buffer.write[int(len)] = 0;
	String text;
	if (text.append_utf8(reinterpret_cast<const char *>(buffer.ptr()), int(len)) != OK) {
		ERR_FAIL_V_MSG(ERR_INVALID_DATA, "Script '" + p_path +
						"' contains invalid unicode (UTF-8), so it was not loaded. Please ensure that scripts are "
						"saved in valid UTF-8 unicode.");
	}
	source = text;
	path = p_path;
	path_set = true;
	return OK;
}

String ZMScript::effective_path() const {
	if (!path_set && !get_path().is_empty()) {
		return get_path();
	}
	return path;
}

String ZMScript::get_debug_path() const {
	const String resource_path = get_path();
	const bool built_in =
			resource_path.is_empty() || resource_path.find("::") >= 0 || resource_path.begins_with("local://");
	if (built_in && !get_name().is_empty()) {
		return vformat("%s(%s)", get_name(), effective_path());
	}
	return effective_path();
}

bool ZMScript::has_live_instances() {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (!language) {
		return live_instances.first() != nullptr;
	}
	MutexLock lock(language->mutex);
	return live_instances.first() != nullptr;
}

Error ZMScript::reload(bool p_keep_state) {
	if (reload_in_progress) {
		return OK;
	}
	reload_in_progress = true;
	if (has_live_instances() && !p_keep_state) {
		reload_in_progress = false;
		ERR_FAIL_V_MSG(ERR_ALREADY_IN_USE, "Cannot reload script while instances exist.");
	}
	const String source_path = path.is_empty() ? get_path() : path;
	if (!source_path.is_empty()) {
		if (ZMScriptCache::get_cached_script(source_path).is_null()) {
			ZMScriptCache::add_shallow_script(source_path, Ref<ZMScript>(this));
		}
		if (ZMScriptCache::has_parser(source_path)) {
			Error cache_error = OK;
			Ref<ZMScriptParserRef> cached =
					ZMScriptCache::get_parser(source_path, ZMScriptParserRef::EMPTY, cache_error);
			if (cached.is_valid() && cached->get_source_hash() != ZMScriptCache::text_hash(binary_tokens, source)) {
				ZMScriptCache::remove_parser(source_path);
			}
		}
	}
	valid = false;

	ZMScriptParser parser;
	Error err = binary_tokens.is_empty() ? parser.parse_source_text(source, path, false, true)
										 : parser.parse_token_buffer(binary_tokens, path);
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	if (err != OK) {
		const ZMScriptParser::ParserError &first = parser.get_errors().front()->get();
		if (EngineDebugger::is_active() && language) {
			language->debug_break_parse(get_debug_path(), first.start_line, "Parser Error: " + first.message);
		}
		zmscript_loading_script_error(path, first.start_line, "Parse Error: " + first.message);
		reload_in_progress = false;
		return ERR_PARSE_ERROR;
	}
	ZMScriptAnalyzer analyzer(&parser);
	err = analyzer.analyze();
	if (err != OK) {
		if (EngineDebugger::is_active() && language && !parser.get_errors().is_empty()) {
			const ZMScriptParser::ParserError &first = parser.get_errors().front()->get();
			language->debug_break_parse(get_debug_path(), first.start_line, "Parser Error: " + first.message);
		}
		for (const ZMScriptParser::ParserError &error : parser.get_errors()) {
			zmscript_loading_script_error(path, error.start_line, "Parse Error: " + error.message);
		}
		reload_in_progress = false;
		return ERR_PARSE_ERROR;
	}

	const bool can_run = ScriptRegistry::is_scripting_enabled() || parser.is_tool_script();
	ZMScriptMemberLayouts old_layouts;
	if (p_keep_state) {
		zmscript_loading_record_layouts(this, old_layouts);
	}
	ZMScriptCompiler compiler;
	err = compiler.compile(&parser, this, p_keep_state);
	if (p_keep_state) {
		zmscript_loading_remap_members(old_layouts);
	}
	if (err != OK) {
		zmscript_loading_script_error(path, compiler.get_error_line(), "Compile Error: " + compiler.get_error_message());
		Error result = err;
		if (can_run) {
			if (EngineDebugger::is_active() && language) {
				language->debug_break_parse(get_debug_path(), compiler.get_error_line(),
						"Parser Error: " + compiler.get_error_message());
			}
			result = ERR_COMPILATION_FAILED;
		}
		reload_in_progress = false;
		return result;
	}
	if (can_run) {
		err = run_static_initializers();
		if (err != OK) {
			reload_in_progress = false;
			return err;
		}
	}
	reload_in_progress = false;
	return OK;
}

Error ZMScript::run_static_initializers() {
	if (valid && static_initializer_function) {
		CallableCallError error;
		static_initializer_function->call(nullptr, nullptr, 0, error);
		if (error.error != CallableCallError::CALL_OK) {
			return ERR_CANT_CREATE;
		}
	}
	for (KeyValue<StringName, Ref<ZMScript>> &inner : inner_classes) {
		if (inner.value.is_null()) {
			continue;
		}
		const Error err = inner.value->run_static_initializers();
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
