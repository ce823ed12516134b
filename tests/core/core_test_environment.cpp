// Brings the core up once for the whole test program, as engine start-up does, and takes it apart
// at the end, so that every test sees the registered core classes, constants and objects.
#include "core/os/thread.h"
#include "core/register_core_types.h"

#include <gtest/gtest.h>

namespace {

class CoreTestEnvironment : public testing::Environment {
public:
	void SetUp() override {
		// The first thread to ask for an id is the main thread, as at engine start-up; a test that
		// starts threads must not be the first to ask.
		Thread::get_caller_id();
		register_core_types();
	}
	void TearDown() override { unregister_core_types(); }
};

const testing::Environment *const core_test_environment =
		testing::AddGlobalTestEnvironment(new CoreTestEnvironment);

} // namespace
