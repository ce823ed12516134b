// The levels at which start-up initialises the modules, lowest first; clean-up runs them in reverse.
#pragma once

enum ModuleInitializationLevel {
	MODULE_INITIALIZATION_LEVEL_CORE,
	MODULE_INITIALIZATION_LEVEL_SERVERS,
	MODULE_INITIALIZATION_LEVEL_SCENE,
	MODULE_INITIALIZATION_LEVEL_EDITOR,
};

// Calls every built-in module's initializer (or uninitializer) for one level, in the list order.
void initialize_all_modules(ModuleInitializationLevel p_level);
void uninitialize_all_modules(ModuleInitializationLevel p_level);
