// Benchmark support: the engine classes scripts extend, the script cache, the language and its
// utility functions, made once for the program.
#pragma once

#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_utility_functions.h"

inline void zmscript_bench_environment() {
	if (!ClassDB::class_exists("RefCounted")) {
		ClassDB::register_class<RefCounted>();
	}
	if (!ClassDB::class_exists("Resource")) {
		ClassDB::register_class<Resource>();
	}
	if (ZMScriptCache::get_singleton() == nullptr) {
		memnew<ZMScriptCache>();
	}
	if (ZMScriptLanguage::get_singleton() == nullptr) {
		memnew<ZMScriptLanguage>()->init();
		ZMScriptUtilityFunctions::register_functions();
	}
}
