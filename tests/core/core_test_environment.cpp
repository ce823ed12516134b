// Fills the engine's value tables once for the whole test program, as engine start-up does.
#include "core/variant/variant.h"

#include <gtest/gtest.h>

namespace {

class CoreTestEnvironment : public testing::Environment {
public:
	void SetUp() override { Variant::register_types(); }
	void TearDown() override { Variant::unregister_types(); }
};

const testing::Environment *const core_test_environment =
		testing::AddGlobalTestEnvironment(new CoreTestEnvironment);

} // namespace
