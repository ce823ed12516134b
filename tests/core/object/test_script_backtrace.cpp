// Script backtraces before any script language exists: nothing to capture, nothing to print.
#include "core/object/script_backtrace.h"
#include "core/object/script_language.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptBacktrace, NoLanguageMeansNoBacktraces) {
	EXPECT_EQ(ScriptRegistry::capture_script_backtraces(false).size(), 0);
	EXPECT_EQ(ScriptServer::capture_script_backtraces(true).size(), 0);
}

TEST(ScriptBacktrace, AnEmptyBacktracePrintsNothing) {
	Ref<ScriptBacktrace> backtrace;
	backtrace.instantiate();
	EXPECT_TRUE(backtrace->is_empty());
	EXPECT_EQ(backtrace->get_frame_count(), 0);
	EXPECT_TRUE(backtrace->get_language_name().is_empty());
	// No header either: the loggers skip it.
	EXPECT_TRUE(backtrace->format(3, 4).is_empty());
	EXPECT_TRUE(backtrace->to_string().is_empty());
}

} // namespace
