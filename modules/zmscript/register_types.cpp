// The script language module's registration with the engine at start-up, and its removal.
#include "modules/zmscript/register_types.h"

void initialize_zmscript_module(ModuleInitializationLevel) {
}

void uninitialize_zmscript_module(ModuleInitializationLevel) {
}
