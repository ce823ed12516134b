// The benchmark program's entry: the engine's tables are filled once before any benchmark runs, as
// engine start-up fills them, and emptied again at exit.
#include "core/object/class_db.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
	// Flags first: --help and bad flags leave through exit(), before the engine has anything to free.
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
		return 1;
	}
	StringName::setup();
	Variant::register_types();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	ClassDB::cleanup_defaults();
	ClassDB::cleanup();
	Variant::unregister_types();
	StringName::cleanup();
	return 0;
}
