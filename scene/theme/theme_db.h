// ThemeDB: the process-wide registry of the default and project themes.
#pragma once

#include "core/object/object.h"

// Only its lifetime exists so far: start-up creates it before the scene classes and frees it after
// them. The themes themselves arrive with the Theme class.
class ThemeDB : public Object {
	ZMCLASS(ThemeDB, Object);

	static inline ThemeDB *singleton = nullptr;

public:
	static ThemeDB *get_singleton() { return singleton; }

	// Builds the default and project themes; there is no Theme class to build them from yet.
	void initialize_theme() {}

	ThemeDB() { singleton = this; }
	~ThemeDB() override {
		if (singleton == this) {
			singleton = nullptr;
		}
	}
};
