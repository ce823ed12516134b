// CoreStringNames: creation and release of the shared name table.
#include "core/core_string_names.h"

#include "core/os/memory.h"

void CoreStringNames::create() {
	singleton = memnew<CoreStringNames>();
}

void CoreStringNames::destroy() {
	if (singleton != nullptr) {
		memdelete(singleton);
		singleton = nullptr;
	}
}
