// Stand-ins for unbuilt core classes: the parts that need a definition of their own.
#include "core/core_stand_ins.h"

ZMExtensionManager::ZMExtensionManager() {
	ERR_FAIL_COND(singleton != nullptr);
	singleton = this;
}

ZMExtensionManager::~ZMExtensionManager() {
	if (singleton == this) {
		singleton = nullptr;
	}
}
