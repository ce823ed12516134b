// The module registry: each level reaches the modules that act on it, and only those.
#include "core/object/class_db.h"
#include "core/register_core_types.h"
#include "modules/register_module_types.h"

#include "tests/test_support/child_process.h"

#include <gtest/gtest.h>

namespace {

// The classes a module registers stay for the life of the process, so the levels are raised in a
// child process that starts with nothing registered.
void module_registry_levels() {
	register_core_types();
	const ModuleInitializationLevel other_levels[] = { MODULE_INITIALIZATION_LEVEL_CORE,
		MODULE_INITIALIZATION_LEVEL_SERVERS, MODULE_INITIALIZATION_LEVEL_EDITOR };
	for (ModuleInitializationLevel level : other_levels) {
		initialize_all_modules(level);
		EXPECT_FALSE(ClassDB::class_exists("RegEx")) << level;
		EXPECT_FALSE(ClassDB::class_exists("RegExMatch")) << level;
	}
	initialize_all_modules(MODULE_INITIALIZATION_LEVEL_SCENE);
	EXPECT_TRUE(ClassDB::class_exists("RegEx"));
	EXPECT_TRUE(ClassDB::class_exists("RegExMatch"));
	uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_SCENE);
	EXPECT_TRUE(ClassDB::class_exists("RegEx")) << "the module has no uninitialization work";
	uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_SERVERS);
	uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_CORE);
	unregister_core_types();
}

TEST(RegisterModuleTypesTest, RegularExpressionsArriveWithTheSceneLevelOnly) {
	expect_passes_in_child(module_registry_levels);
}

} // namespace
