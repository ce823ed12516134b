// The script cache: one parse per script path raised through the analysis steps on demand, and the
// shallow and full script objects of each path.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/mutex.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

class ZMScript;
class ZMScriptAnalyzer;
class ZMScriptParser;

class ZMScriptParserRef : public RefCounted {
	ZMCLASS(ZMScriptParserRef, RefCounted);

public:
	enum Status {
		EMPTY,
		PARSED,
		INHERITANCE_SOLVED,
		INTERFACE_SOLVED,
		FULLY_SOLVED,
	};

private:
	friend class ZMScriptCache;

	ZMScriptParser *parser = nullptr;
	ZMScriptAnalyzer *analyzer = nullptr;
	Status status = EMPTY;
	Error result = OK;
	String path;
	uint32_t source_hash = 0;
	bool abandoned = false;
	bool clearing = false;

protected:
	static void _bind_methods() {}

public:
	Status get_status() const { return status; }
	Error get_result() const { return result; }
	const String &get_path() const { return path; }
	uint32_t get_source_hash() const { return source_hash; }
	ZMScriptParser *get_parser();
	ZMScriptAnalyzer *get_analyzer();
	Error raise_status(Status p_new_status);
	void clear();

	ZMScriptParserRef() {}
	~ZMScriptParserRef() override;
};

class ZMScriptCache {
	friend class ZMScriptParserRef;

	static ZMScriptCache *singleton;

	HashMap<String, ZMScriptParserRef *> parser_map;
	HashMap<String, Vector<ObjectID>> abandoned_parser_map;
	HashMap<String, Ref<ZMScript>> shallow_scripts;
	HashMap<String, Ref<ZMScript>> full_scripts;
	HashMap<String, Ref<ZMScript>> static_scripts;
	// Sets of paths as maps to `true`.
	HashMap<String, HashMap<String, bool>> dependencies;
	HashMap<String, HashMap<String, bool>> parser_inverse_dependencies;
	bool cleared = false;

	// Recursive: a parse or analysis inside a cache operation may ask the cache for another path.
	static Mutex mutex;

	static void _add_dependency(const String &p_path, const String &p_owner);
	// Gives the script the file's source text or, for a ".zmc" path, its binary tokens.
	static Error _read_script_file(ZMScript *p_script, const String &p_remapped_path);

public:
	static ZMScriptCache *get_singleton() { return singleton; }

	static Ref<ZMScriptParserRef> get_parser(const String &p_path, ZMScriptParserRef::Status p_status,
			Error &r_error, const String &p_owner = String());
	static bool has_parser(const String &p_path);
	// The hash a cached parse keeps of its text: djb2 (with xor) over binary tokens, else the source's hash.
	static uint32_t text_hash(const Vector<uint8_t> &p_tokens, const String &p_source);
	static void remove_parser(const String &p_path);
	static void move_script(const String &p_from, const String &p_to);
	static String get_source_code(const String &p_path);
	static Vector<uint8_t> get_binary_tokens(const String &p_path);
	static Ref<ZMScript> get_shallow_script(const String &p_path, Error &r_error, const String &p_owner = String());
	static Ref<ZMScript> get_full_script(const String &p_path, Error &r_error, const String &p_owner = String(),
			bool p_update_from_disk = false);
	static Ref<ZMScript> get_cached_script(const String &p_path);
	// Records a script that reloads itself under its own path before the cache made it.
	static void add_shallow_script(const String &p_path, const Ref<ZMScript> &p_script);
	static void add_static_script(const Ref<ZMScript> &p_script);
	static void clear();

	ZMScriptCache();
	~ZMScriptCache();
};
