// ScriptRegistry: the table of script languages, their start and stop, thread entry and the
// backtrace capture across them.
#include "core/object/script_language.h"

#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/os/mutex.h"

#include <atomic>

namespace {

ScriptLanguage *script_registry_languages[ScriptRegistry::MAX_LANGUAGES] = {};
int _language_count = 0;
bool script_registry_languages_ready = false;
// Constructed before the exit guard below, so at process exit the guard goes first.
Mutex script_registry_languages_mutex;
std::atomic<bool> script_registry_program_exiting{ false };

// Once its destructor ran, capture no longer touches the (soon destroyed) lock.
struct ScriptRegistryExitGuard {
	~ScriptRegistryExitGuard() { script_registry_program_exiting.store(true); }
};
ScriptRegistryExitGuard script_registry_exit_guard;

thread_local bool script_registry_thread_entered = false;

// The distinct languages of the table, in table order, collected under the lock so that `init`
// and `finish` can run without it.
Vector<ScriptLanguage *> script_registry_collect_languages() {
	Vector<ScriptLanguage *> languages;
	MutexLock lock(script_registry_languages_mutex);
	for (int i = 0; i < _language_count; i++) {
		ScriptLanguage *language = script_registry_languages[i];
		if (language != nullptr && !languages.has(language)) {
			languages.push_back(language);
		}
	}
	return languages;
}

} // namespace

Error ScriptRegistry::register_language(ScriptLanguage *p_language) {
	MutexLock lock(script_registry_languages_mutex);
	ERR_FAIL_NULL_V(p_language, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V_MSG(_language_count >= MAX_LANGUAGES, ERR_UNAVAILABLE,
			"Script languages limit has been reach, cannot register more.");
	for (int i = 0; i < _language_count; i++) {
		const ScriptLanguage *other_language = script_registry_languages[i];
		ERR_FAIL_COND_V_MSG(other_language->get_extension() == p_language->get_extension(), ERR_ALREADY_EXISTS,
				"A script language with extension '" + p_language->get_extension() + "' is already registered.");
		ERR_FAIL_COND_V_MSG(other_language->get_name() == p_language->get_name(), ERR_ALREADY_EXISTS,
				"A script language with name '" + p_language->get_name() + "' is already registered.");
		ERR_FAIL_COND_V_MSG(other_language->get_type() == p_language->get_type(), ERR_ALREADY_EXISTS,
				"A script language with type '" + p_language->get_type() + "' is already registered.");
	}
	script_registry_languages[_language_count++] = p_language;
	if (script_registry_languages_ready) {
		p_language->init();
	}
	return OK;
}

Error ScriptRegistry::unregister_language(const ScriptLanguage *p_language) {
	MutexLock lock(script_registry_languages_mutex);
	for (int i = 0; i < _language_count; i++) {
		if (script_registry_languages[i] != p_language) {
			continue;
		}
		_language_count--;
		if (i < _language_count) {
			script_registry_languages[i] = script_registry_languages[_language_count];
		}
		script_registry_languages[_language_count] = nullptr;
		return OK;
	}
	return ERR_DOES_NOT_EXIST;
}

ScriptLanguage *ScriptRegistry::get_language(int p_idx) {
	MutexLock lock(script_registry_languages_mutex);
	ERR_FAIL_INDEX_V(p_idx, _language_count, nullptr);
	return script_registry_languages[p_idx];
}

int ScriptRegistry::get_language_count() {
	return _language_count;
}

void ScriptRegistry::init_languages() {
	load_global_classes();
	for (ScriptLanguage *language : script_registry_collect_languages()) {
		language->init();
	}
	MutexLock lock(script_registry_languages_mutex);
	script_registry_languages_ready = true;
}

void ScriptRegistry::finish_languages() {
	for (ScriptLanguage *language : script_registry_collect_languages()) {
		// The script-defined loggers of the OS binding go with their language once that binding
		// exists; until then there are none to drop.
		language->finish();
	}
	{
		MutexLock lock(script_registry_languages_mutex);
		script_registry_languages_ready = false;
	}
	clear_global_classes();
}

bool ScriptRegistry::are_languages_initialized() {
	MutexLock lock(script_registry_languages_mutex);
	return script_registry_languages_ready;
}

void ScriptRegistry::thread_enter() {
	// After a thread's first entry this is all a pool task costs.
	if (script_registry_thread_entered) {
		return;
	}
	MutexLock lock(script_registry_languages_mutex);
	if (!script_registry_languages_ready) {
		return;
	}
	for (int i = 0; i < _language_count; i++) {
		script_registry_languages[i]->thread_enter();
	}
	script_registry_thread_entered = true;
}

void ScriptRegistry::thread_exit() {
	if (!script_registry_thread_entered) {
		return;
	}
	MutexLock lock(script_registry_languages_mutex);
	if (!script_registry_languages_ready) {
		return;
	}
	for (int i = 0; i < _language_count; i++) {
		script_registry_languages[i]->thread_exit();
	}
	script_registry_thread_entered = false;
}

Vector<Ref<ScriptBacktrace>> ScriptRegistry::capture_script_backtraces(bool p_include_variables) {
	if (script_registry_program_exiting.load()) {
		return Vector<Ref<ScriptBacktrace>>();
	}
	MutexLock lock(script_registry_languages_mutex);
	Vector<Ref<ScriptBacktrace>> result;
	if (!script_registry_languages_ready) {
		return result;
	}
	result.resize(_language_count);
	for (int i = 0; i < _language_count; i++) {
		result.write[i] = Ref<ScriptBacktrace>(memnew<ScriptBacktrace>(script_registry_languages[i], p_include_variables));
	}
	return result;
}

bool ScriptRegistry::is_scripting_enabled() {
	return true;
}

bool ScriptRegistry::is_reload_scripts_on_save_enabled() {
	return false;
}

void ScriptLanguage::_bind_methods() {
	BIND_ENUM_CONSTANT(SCRIPT_NAME_CASING_AUTO);
	BIND_ENUM_CONSTANT(SCRIPT_NAME_CASING_PASCAL_CASE);
	BIND_ENUM_CONSTANT(SCRIPT_NAME_CASING_SNAKE_CASE);
	BIND_ENUM_CONSTANT(SCRIPT_NAME_CASING_KEBAB_CASE);
	BIND_ENUM_CONSTANT(SCRIPT_NAME_CASING_CAMEL_CASE);
}
