// The script language joins the engine at the servers level: its classes, the language object,
// the file loader and saver, the script cache and the utility functions.
#include "modules/zmscript/register_types.h"

#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_parser.h"
#include "modules/zmscript/zmscript_resource_format.h"
#include "modules/zmscript/zmscript_utility_functions.h"

namespace {

ZMScriptLanguage *zmscript_module_language = nullptr;
Ref<ResourceFormatLoaderZMScript> zmscript_module_loader;
Ref<ResourceFormatSaverZMScript> zmscript_module_saver;
ZMScriptCache *zmscript_module_cache = nullptr;

} // namespace

void initialize_zmscript_module(ModuleInitializationLevel p_level) {
	if (p_level != MODULE_INITIALIZATION_LEVEL_SERVERS) {
		return;
	}
	ClassDB::register_class<ZMScript>();
	ClassDB::register_internal_class<ZMScriptFunctionState>();

	zmscript_module_language = memnew<ZMScriptLanguage>();
	ScriptRegistry::register_language(zmscript_module_language);

	zmscript_module_loader.instantiate();
	ResourceLoader::add_resource_format_loader(zmscript_module_loader);
	zmscript_module_saver.instantiate();
	ResourceSaver::add_resource_format_saver(zmscript_module_saver);

	zmscript_module_cache = memnew<ZMScriptCache>();
	ZMScriptUtilityFunctions::register_functions();
}

void uninitialize_zmscript_module(ModuleInitializationLevel p_level) {
	if (p_level != MODULE_INITIALIZATION_LEVEL_SERVERS) {
		return;
	}
	ScriptRegistry::unregister_language(zmscript_module_language);
	if (zmscript_module_cache) {
		memdelete(zmscript_module_cache);
		zmscript_module_cache = nullptr;
	}
	if (zmscript_module_language) {
		memdelete(zmscript_module_language);
		zmscript_module_language = nullptr;
	}
	ResourceLoader::remove_resource_format_loader(zmscript_module_loader);
	zmscript_module_loader = Ref<ResourceFormatLoaderZMScript>();
	ResourceSaver::remove_resource_format_saver(zmscript_module_saver);
	zmscript_module_saver = Ref<ResourceFormatSaverZMScript>();
	ZMScriptParser::cleanup();
	ZMScriptUtilityFunctions::unregister_functions();
}
