// The script cache: parser references raised step by step, shallow scripts and dependency edges.
#include "modules/zmscript/zmscript_cache.h"

#include "core/io/resource_loader.h"

#include "core/io/file_access.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_parser.h"

#include <algorithm>

// ---- ZMScriptParserRef ----

ZMScriptParser *ZMScriptParserRef::get_parser() {
	if (parser == nullptr) {
		parser = memnew<ZMScriptParser>();
	}
	return parser;
}

ZMScriptAnalyzer *ZMScriptParserRef::get_analyzer() {
	if (analyzer == nullptr) {
		analyzer = memnew<ZMScriptAnalyzer>(get_parser());
	}
	return analyzer;
}

static uint32_t zmscript_cache_djb2_xor(const Vector<uint8_t> &p_bytes) {
	uint32_t hash = 5381;
	for (int i = 0; i < p_bytes.size(); i++) {
		hash = (hash * 33) ^ p_bytes[i];
	}
	return hash;
}

Error ZMScriptParserRef::raise_status(Status p_new_status) {
	ERR_FAIL_COND_V(clearing, ERR_BUG);
	ERR_FAIL_COND_V(parser == nullptr && status != EMPTY, ERR_BUG);
	if (status >= p_new_status) {
		return OK;
	}
	if (result != OK) {
		return result;
	}
	while (status < p_new_status) {
		switch (status) {
			case EMPTY: {
				get_parser()->clear();
				status = PARSED;
				// A packed project keeps ".zmc" tokens behind the source path's ".remap".
				const String remapped = ResourceLoader::path_remap(path);
				if (remapped.get_extension().to_lower() == "zmc") {
					const Vector<uint8_t> tokens = ZMScriptCache::get_binary_tokens(remapped);
					source_hash = zmscript_cache_djb2_xor(tokens);
					result = parser->parse_token_buffer(tokens, path);
				} else {
					const String source = ZMScriptCache::get_source_code(remapped);
					source_hash = source.hash();
					result = parser->parse_source_text(source, path, false, true);
				}
			} break;
			case PARSED:
				status = INHERITANCE_SOLVED;
				result = get_analyzer()->resolve_inheritance();
				break;
			case INHERITANCE_SOLVED:
				status = INTERFACE_SOLVED;
				result = get_analyzer()->resolve_interface();
				break;
			case INTERFACE_SOLVED:
				status = FULLY_SOLVED;
				result = get_analyzer()->resolve_body();
				break;
			case FULLY_SOLVED:
				return OK;
		}
		if (result != OK) {
			return result;
		}
	}
	return OK;
}

void ZMScriptParserRef::clear() {
	if (clearing) {
		return;
	}
	clearing = true;
	ZMScriptParser *old_parser = parser;
	ZMScriptAnalyzer *old_analyzer = analyzer;
	parser = nullptr;
	analyzer = nullptr;
	status = EMPTY;
	result = OK;
	source_hash = 0;
	// The analyzer reads the parser's tree, so it goes first; the parser releases the references of
	// the scripts it depends on, whose destructors re-enter the cache.
	if (old_analyzer != nullptr) {
		memdelete(old_analyzer);
	}
	if (old_parser != nullptr) {
		memdelete(old_parser);
	}
	clearing = false;
}

ZMScriptParserRef::~ZMScriptParserRef() {
	clear();
	if (!abandoned && ZMScriptCache::get_singleton() != nullptr) {
		MutexLock lock(ZMScriptCache::mutex);
		ZMScriptCache::singleton->parser_map.erase(path);
	}
}

// ---- ZMScriptCache ----

ZMScriptCache *ZMScriptCache::singleton = nullptr;
Mutex ZMScriptCache::mutex;

ZMScriptCache::ZMScriptCache() {
	singleton = this;
}

ZMScriptCache::~ZMScriptCache() {
	if (!cleared) {
		clear();
	}
	singleton = nullptr;
}

void ZMScriptCache::_add_dependency(const String &p_path, const String &p_owner) {
	if (p_owner.is_empty() || p_owner == p_path) {
		return;
	}
	singleton->dependencies[p_owner][p_path] = true;
}

Ref<ZMScriptParserRef> ZMScriptCache::get_parser(const String &p_path, ZMScriptParserRef::Status p_status,
		Error &r_error, const String &p_owner) {
	ERR_FAIL_NULL_V(singleton, Ref<ZMScriptParserRef>());
	MutexLock lock(mutex);
	if (!p_owner.is_empty() && p_owner != p_path) {
		_add_dependency(p_path, p_owner);
		singleton->parser_inverse_dependencies[p_path][p_owner] = true;
	}
	Ref<ZMScriptParserRef> ref;
	if (ZMScriptParserRef **existing = singleton->parser_map.getptr(p_path)) {
		ref = Ref<ZMScriptParserRef>(*existing);
		if (ref.is_null()) {
			r_error = ERR_INVALID_DATA;
			return ref;
		}
	} else {
		if (!FileAccess::exists(p_path)) {
			r_error = ERR_FILE_NOT_FOUND;
			return ref;
		}
		ref.instantiate();
		ref->path = p_path;
		singleton->parser_map[p_path] = ref.ptr();
	}
	r_error = ref->raise_status(p_status);
	return ref;
}

uint32_t ZMScriptCache::text_hash(const Vector<uint8_t> &p_tokens, const String &p_source) {
	return p_tokens.is_empty() ? p_source.hash() : zmscript_cache_djb2_xor(p_tokens);
}

bool ZMScriptCache::has_parser(const String &p_path) {
	ERR_FAIL_NULL_V(singleton, false);
	MutexLock lock(mutex);
	return singleton->parser_map.has(p_path);
}

void ZMScriptCache::remove_parser(const String &p_path) {
	ERR_FAIL_NULL(singleton);
	MutexLock lock(mutex);
	if (ZMScriptParserRef **existing = singleton->parser_map.getptr(p_path)) {
		(*existing)->abandoned = true;
		singleton->abandoned_parser_map[p_path].push_back((*existing)->get_instance_id());
	}
	singleton->parser_map.erase(p_path);
	HashMap<String, bool> owners;
	if (HashMap<String, bool> *found = singleton->parser_inverse_dependencies.getptr(p_path)) {
		owners = *found;
		singleton->parser_inverse_dependencies.erase(p_path);
	}
	for (const KeyValue<String, bool> &owner : owners) {
		remove_parser(owner.key);
	}
}

void ZMScriptCache::move_script(const String &p_from, const String &p_to) {
	if (singleton == nullptr || p_from == p_to || p_from.is_empty()) {
		return;
	}
	MutexLock lock(mutex);
	if (singleton->cleared) {
		return;
	}
	remove_parser(p_from);
	for (HashMap<String, Ref<ZMScript>> *table : { &singleton->shallow_scripts, &singleton->full_scripts }) {
		if (Ref<ZMScript> *script = table->getptr(p_from)) {
			Ref<ZMScript> moved = *script;
			table->erase(p_from);
			(*table)[p_to] = moved;
		}
	}
}

String ZMScriptCache::get_source_code(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V(err, "");
	const uint64_t len = file->get_length();
	Vector<uint8_t> buffer;
	buffer.resize(int64_t(len) + 1);
	const uint64_t r = file->get_buffer(buffer.ptrw(), len);
	ERR_FAIL_COND_V(r != len, "");
	buffer.write[int64_t(len)] = 0;
	String source;
	if (source.append_utf8(reinterpret_cast<const char *>(buffer.ptr()), int(len)) != OK) {
		ERR_FAIL_V_MSG("", "Script '" + p_path +
						"' contains invalid unicode (UTF-8), so it was not loaded. Please ensure that scripts are saved in valid UTF-8 unicode.");
	}
	return source;
}

Vector<uint8_t> ZMScriptCache::get_binary_tokens(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK, Vector<uint8_t>(), "Failed to open binary ZMScript file '" + p_path + "'.");
	Vector<uint8_t> buffer;
	buffer.resize(int64_t(file->get_length()));
	const uint64_t r = file->get_buffer(buffer.ptrw(), uint64_t(buffer.size()));
	ERR_FAIL_COND_V_MSG(r != uint64_t(buffer.size()), Vector<uint8_t>(),
			"Failed to read binary ZMScript file '" + p_path + "'.");
	return buffer;
}

Ref<ZMScript> ZMScriptCache::get_shallow_script(const String &p_path, Error &r_error, const String &p_owner) {
	ERR_FAIL_NULL_V(singleton, Ref<ZMScript>());
	MutexLock lock(mutex);
	_add_dependency(p_path, p_owner);
	if (Ref<ZMScript> *full = singleton->full_scripts.getptr(p_path)) {
		return *full;
	}
	if (Ref<ZMScript> *shallow = singleton->shallow_scripts.getptr(p_path)) {
		return *shallow;
	}
	Ref<ZMScript> script;
	script.instantiate();
	script->set_path_cache(p_path);
	script->qualified_name = p_path;
	r_error = _read_script_file(script.ptr(), ResourceLoader::path_remap(p_path));
	if (r_error != OK) {
		return Ref<ZMScript>();
	}
	// The class skeleton (inner scripts, names) is the compiler's to build from the parse; until it
	// does, the script answers for its root class under that class's qualified name.
	Ref<ZMScriptParserRef> ref = get_parser(p_path, ZMScriptParserRef::PARSED, r_error);
	if (r_error == OK && ref.is_valid() && ref->get_parser()->get_tree() != nullptr) {
		script->qualified_name = ref->get_parser()->get_tree()->fqcn;
	}
	singleton->shallow_scripts[p_path] = script;
	return script;
}

Error ZMScriptCache::_read_script_file(ZMScript *p_script, const String &p_remapped_path) {
	if (p_remapped_path.get_extension().to_lower() == "zmc") {
		const Vector<uint8_t> tokens = get_binary_tokens(p_remapped_path);
		if (tokens.is_empty()) {
			return ERR_FILE_CANT_READ;
		}
		p_script->set_binary_tokens(tokens);
		return OK;
	}
	return p_script->load_source_code(p_remapped_path);
}

Ref<ZMScript> ZMScriptCache::get_full_script(const String &p_path, Error &r_error, const String &p_owner,
		bool p_update_from_disk) {
	ERR_FAIL_NULL_V(singleton, Ref<ZMScript>());
	MutexLock lock(mutex);
	if (!p_owner.is_empty() && p_owner != p_path) {
		singleton->dependencies[p_owner][p_path] = true;
	}
	r_error = OK;
	Ref<ZMScript> script;
	if (Ref<ZMScript> *full = singleton->full_scripts.getptr(p_path)) {
		script = *full;
		if (!p_update_from_disk) {
			return script;
		}
	}
	if (script.is_null()) {
		script = get_shallow_script(p_path, r_error);
		if (script.is_null()) {
			return script;
		}
	}
	bool compile = true;
	if (p_update_from_disk) {
		r_error = _read_script_file(script.ptr(), ResourceLoader::path_remap(p_path));
		compile = r_error == OK;
	}
	if (compile) {
		r_error = script->reload(true);
	}
	singleton->full_scripts[p_path] = script;
	singleton->shallow_scripts.erase(p_path);
	script->set_path_cache(String());
	script->set_path(p_path, true);
	return script;
}

Ref<ZMScript> ZMScriptCache::get_cached_script(const String &p_path) {
	ERR_FAIL_NULL_V(singleton, Ref<ZMScript>());
	MutexLock lock(mutex);
	if (Ref<ZMScript> *full = singleton->full_scripts.getptr(p_path)) {
		return *full;
	}
	if (Ref<ZMScript> *shallow = singleton->shallow_scripts.getptr(p_path)) {
		return *shallow;
	}
	return Ref<ZMScript>();
}

void ZMScriptCache::add_shallow_script(const String &p_path, const Ref<ZMScript> &p_script) {
	if (singleton == nullptr) {
		return;
	}
	MutexLock lock(mutex);
	singleton->shallow_scripts[p_path] = p_script;
}

void ZMScriptCache::add_static_script(const Ref<ZMScript> &p_script) {
	ERR_FAIL_COND_MSG(p_script.is_null(), "Trying to cache empty script as static.");
	ERR_FAIL_COND_MSG(!p_script->is_valid(), "Trying to cache non-compiled script as static.");
	singleton->static_scripts[p_script->qualified_name] = p_script;
}

void ZMScriptCache::clear() {
	if (singleton == nullptr) {
		return;
	}
	MutexLock lock(mutex);
	if (singleton->cleared) {
		return;
	}
	singleton->cleared = true;
	singleton->parser_inverse_dependencies.clear();
	for (const KeyValue<String, Vector<ObjectID>> &entry : singleton->abandoned_parser_map) {
		for (const ObjectID &id : entry.value) {
			Ref<ZMScriptParserRef> ref(Object::cast_to<ZMScriptParserRef>(ObjectDB::get_instance(id)));
			if (ref.is_valid()) {
				ref->clear();
			}
		}
	}
	singleton->abandoned_parser_map.clear();
	// Clearing in address order keeps the order independent of the map's layout.
	Vector<Ref<ZMScriptParserRef>> refs;
	for (const KeyValue<String, ZMScriptParserRef *> &entry : singleton->parser_map) {
		Ref<ZMScriptParserRef> ref(entry.value);
		if (ref.is_valid()) {
			refs.push_back(ref);
		}
	}
	std::sort(refs.ptrw(), refs.ptrw() + refs.size(),
			[](const Ref<ZMScriptParserRef> &a, const Ref<ZMScriptParserRef> &b) { return a.ptr() < b.ptr(); });
	singleton->parser_map.clear();
	for (int i = 0; i < refs.size(); i++) {
		refs.write[i]->clear();
	}
	refs.clear();
	singleton->shallow_scripts.clear();
	singleton->full_scripts.clear();
	singleton->static_scripts.clear();
}
