// The levels at which start-up initialises the modules, lowest first, and the calls that raise and lower them.
#pragma once

enum ModuleInitializationLevel {
	MODULE_INITIALIZATION_LEVEL_CORE,
	MODULE_INITIALIZATION_LEVEL_SERVERS,
	MODULE_INITIALIZATION_LEVEL_SCENE,
	MODULE_INITIALIZATION_LEVEL_EDITOR,
};

// Every built-in module's initializer, then uninitializer, in the registry's fixed order (the same
// order both ways); each acts only at the levels it cares about.
void initialize_all_modules(ModuleInitializationLevel p_level);
void uninitialize_all_modules(ModuleInitializationLevel p_level);
