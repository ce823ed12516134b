// The registry of the fourteen built-in modules, in the order start-up and clean-up call them.
#include "modules/register_module_types.h"

#include "modules/jpg/register_types.h"
#include "modules/regex/register_types.h"
#include "modules/zmscript/register_types.h"

namespace {

using ModuleLevelFunction = void (*)(ModuleInitializationLevel p_level);

struct ModuleEntry {
	const char *name;
	ModuleLevelFunction initialize;
	ModuleLevelFunction uninitialize;
};

// A module that is not part of this build yet keeps its place with no functions.
constexpr ModuleEntry BUILT_IN_MODULES[] = {
	{ "astcenc", nullptr, nullptr },
	{ "bcdec", nullptr, nullptr },
	{ "zmscript", initialize_zmscript_module, uninitialize_zmscript_module },
	{ "glslang", nullptr, nullptr },
	{ "jpg", initialize_jpg_module, uninitialize_jpg_module },
	{ "mbedtls", nullptr, nullptr },
	{ "mp3", nullptr, nullptr },
	{ "ogg", nullptr, nullptr },
	{ "regex", initialize_regex_module, uninitialize_regex_module },
	{ "svg", nullptr, nullptr },
	{ "text_server_adv", nullptr, nullptr },
	{ "theora", nullptr, nullptr },
	{ "vorbis", nullptr, nullptr },
	{ "webp", nullptr, nullptr },
};

static_assert(sizeof(BUILT_IN_MODULES) / sizeof(BUILT_IN_MODULES[0]) == 14);

} // namespace

void initialize_all_modules(ModuleInitializationLevel p_level) {
	for (const ModuleEntry &module : BUILT_IN_MODULES) {
		if (module.initialize != nullptr) {
			module.initialize(p_level);
		}
	}
}

void uninitialize_all_modules(ModuleInitializationLevel p_level) {
	for (const ModuleEntry &module : BUILT_IN_MODULES) {
		if (module.uninitialize != nullptr) {
			module.uninitialize(p_level);
		}
	}
}
