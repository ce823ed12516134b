// Fills the engine's value tables once for the whole test program, as engine start-up does: the name
// table first, because every table is keyed by interned names.
#include "core/object/class_db.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

namespace {

class CoreTestEnvironment : public testing::Environment {
public:
	void SetUp() override {
		// The first thread to ask for an id is the main thread, as at engine start-up; a test that
		// starts threads must not be the first to ask.
		Thread::get_caller_id();
		StringName::setup();
		Variant::register_types();
	}
	// The classes the tests registered go first: their records hold names and values.
	void TearDown() override {
		ClassDB::cleanup_defaults();
		ClassDB::cleanup();
		Variant::unregister_types();
		StringName::cleanup();
	}
};

const testing::Environment *const core_test_environment =
		testing::AddGlobalTestEnvironment(new CoreTestEnvironment);

} // namespace
