// The process entry's argument filter: dropped options, the os-debug value and the variant chosen.
#include "platform/macos/process_entry_macos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ProcessEntryCase {
	std::vector<std::string> given;
	std::vector<std::string> kept;
	bool headless;
	bool embedded;
	int os_debug;
};

std::vector<std::string> process_entry_kept_texts(const ProcessEntryArguments &p_arguments) {
	std::vector<std::string> texts;
	for (char *argument : p_arguments.kept) {
		texts.push_back(argument);
	}
	return texts;
}

TEST(ProcessEntryArguments, SystemOptionsAreDroppedAndTheVariantIsChosen) {
	const ProcessEntryCase cases[] = {
		{ { "zemlo" }, { "zemlo" }, false, false, 0 },
		{ { "zemlo", "--headless", "--quit" }, { "zemlo", "--headless", "--quit" }, true, false, 0 },
		{ { "zemlo", "-h" }, { "zemlo", "-h" }, true, false, 0 },
		{ { "zemlo", "/?" }, { "zemlo", "/?" }, true, false, 0 },
		{ { "zemlo", "--version" }, { "zemlo", "--version" }, true, false, 0 },
		{ { "zemlo", "--test" }, { "zemlo", "--test" }, true, false, 0 },
		{ { "zemlo", "--headlessly" }, { "zemlo", "--headlessly" }, false, false, 0 },
		{ { "zemlo", "-NSDocumentRevisionsDebugMode", "YES" }, { "zemlo", "YES" }, false, false, 0 },
		{ { "zemlo", "--os-debug", "0" }, { "zemlo" }, false, false, 0 },
		{ { "zemlo", "--os-debug", "12", "--quit" }, { "zemlo", "--quit" }, false, false, 12 },
		{ { "zemlo", "--os-debug", "--verbose" }, { "zemlo" }, false, false, 5000 },
		{ { "zemlo", "--os-debug" }, { "zemlo" }, false, false, 5000 },
		{ { "zemlo", "--os-debug", "abc" }, { "zemlo" }, false, false, 0 },
		{ { "zemlo", "--display-driver", "headless" }, { "zemlo", "--display-driver", "headless" }, true, false, 0 },
		{ { "zemlo", "--display-driver", "macos" }, { "zemlo", "--display-driver", "macos" }, false, false, 0 },
		{ { "zemlo", "--display-driver" }, { "zemlo", "--display-driver" }, false, false, 0 },
		{ { "zemlo", "--verbose", "--embedded" }, { "zemlo", "--verbose", "--embedded" }, false, true, 0 },
		{ { "zemlo", "--", "--headless" }, { "zemlo", "--", "--headless" }, true, false, 0 },
	};
	for (const ProcessEntryCase &c : cases) {
		std::vector<std::string> storage = c.given;
		std::vector<char *> argv;
		for (std::string &argument : storage) {
			argv.push_back(argument.data());
		}
		const ProcessEntryArguments arguments = filter_process_arguments(int(argv.size()), argv.data());
		const std::string label = testing::PrintToString(c.given);
		EXPECT_EQ(process_entry_kept_texts(arguments), c.kept) << label;
		EXPECT_EQ(arguments.headless, c.headless) << label;
		EXPECT_EQ(arguments.embedded, c.embedded) << label;
		EXPECT_EQ(arguments.os_debug, c.os_debug) << label;
	}
}

TEST(ProcessEntryArguments, TheOSGetsTheExecutableAndTheArgumentsAfterIt) {
	std::string storage[] = { "/opt/zemlo", "--headless", "--quit" };
	char *argv[] = { storage[0].data(), storage[1].data(), storage[2].data() };
	ProcessEntryArguments arguments = filter_process_arguments(3, argv);
	EXPECT_STREQ(arguments.execpath(), "/opt/zemlo");
	ASSERT_EQ(arguments.argument_count(), 2);
	EXPECT_STREQ(arguments.arguments()[0], "--headless");
	EXPECT_STREQ(arguments.arguments()[1], "--quit");

	ProcessEntryArguments alone = filter_process_arguments(1, argv);
	EXPECT_EQ(alone.argument_count(), 0);
	EXPECT_EQ(alone.arguments(), nullptr);

	// A process started with no arguments at all still hands the OS a valid executable text.
	ProcessEntryArguments none = filter_process_arguments(0, argv);
	EXPECT_STREQ(none.execpath(), "");
	EXPECT_EQ(none.argument_count(), 0);
	EXPECT_EQ(none.arguments(), nullptr);
}

} // namespace
