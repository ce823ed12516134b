// Printing: the routing of the print functions, rich tags, print handlers and StringBuilder.
#include "core/core_globals.h"
#include "core/string/print_string.h"
#include "core/string/string.h"
#include "core/string/string_builder.h"
#include "core/variant/variant.h"
#include "core/variant/variant_format.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Streams {
	std::string out;
	std::string err;
};

template <typename Action>
Streams captured_streams(Action p_action) {
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	p_action();
	Streams streams;
	streams.out = testing::internal::GetCapturedStdout();
	streams.err = testing::internal::GetCapturedStderr();
	return streams;
}

struct HandledPrint {
	std::string text;
	bool error;
	bool rich;
};

// Keeps the console switches as each test found them and records what a print handler receives.
class PrintTest : public testing::Test {
protected:
	void SetUp() override {
		saved_set_up = CoreGlobals::set_up;
		saved_to_stdout = CoreGlobals::print_to_stdout;
		saved_error_messages = CoreGlobals::print_error_messages;
	}

	void TearDown() override {
		CoreGlobals::set_up = saved_set_up;
		CoreGlobals::print_to_stdout = saved_to_stdout;
		CoreGlobals::print_error_messages = saved_error_messages;
	}

	static void record(void *p_user_data, const String &p_text, bool p_error, bool p_rich) {
		static_cast<std::vector<HandledPrint> *>(p_user_data)->push_back({ text_of(p_text), p_error, p_rich });
	}

	std::vector<HandledPrint> handled;
	PrintHandlerRecord recorder{ record, &handled, nullptr };

private:
	bool saved_set_up = false;
	bool saved_to_stdout = true;
	bool saved_error_messages = true;
};

struct RichCase {
	const char *text;
	const char *converted;
};

TEST_F(PrintTest, RichTagsBecomeTerminalSequences) {
	const RichCase cases[] = {
		{ "", "" },
		{ "plain", "plain" },
		{ "[b]bold[/b]", "\033[1mbold\033[22m" },
		{ "[i]1[/i][u]2[/u][s]3[/s][code]4[/code]", "\033[3m1\033[23m\033[4m2\033[24m\033[9m3\033[29m\033[2m4\033[22m" },
		{ "[indent]x[/indent][url]y[/url]", "    xy" },
		{ "[center]c[/center][right]r[/right]", "\n\t\t\tc\n\t\t\t\t\t\tr" },
		{ "[color=red]r[/color]", "\033[91mr\033[39m" },
		{ "[bgcolor=lime]g[/bgcolor]", "\033[102mg\033[49m" },
		{ "[fgcolor=pink]p[/fgcolor]", "\033[38;5;218;48;5;218mp\033[39;49m" },
		{ "[color=gray][bgcolor=orange][fgcolor=purple]", "\033[90m\033[48;5;208m\033[38;5;98;48;5;98m" },
		{ "[color=#ff0000]x", "\033[38;2;255;0;0mx" },
		{ "[bgcolor=#0000ff]", "\033[48;2;0;0;255m" },
		{ "[fgcolor=#00ff00]", "\033[38;2;0;255;0;48;2;0;255;0m" },
		// A colour that does not parse is opaque black.
		{ "[color=not a colour]", "\033[38;2;0;0;0m" },
		// Unknown tags print as they stand; matching is case-sensitive.
		{ "a[x]b", "a[x]b" },
		{ "[Color=red]x[B]", "[Color=red]x[B]" },
		{ "a[b", "a[b" },
		{ "x]y", "x]y" },
		// Scanning resumes right after an unknown tag's bracket.
		{ "[[b]]", "[\033[1m]" },
		// Several openings share one closing bracket; long bracketed text is a tag only as a colour.
		{ "[[[b]x[y[/b]", "[[\033[1mx[y\033[22m" },
		{ "[a long text[color=red]x]", "[a long text\033[91mx]" },
		{ "[not a colour=red]", "[not a colour=red]" },
	};
	for (const RichCase &c : cases) {
		const Streams streams = captured_streams([&] { print_line_rich(c.text); });
		EXPECT_EQ(streams.out, std::string(c.converted) + "\033[0m\n") << c.text;
		EXPECT_EQ(streams.err, "");
	}
}

struct RoutingCase {
	const char *name;
	void (*print)(const String &);
	const char *out;
	const char *err;
};

TEST_F(PrintTest, BeforeSetUpPrintsGoStraightToTheStreams) {
	CoreGlobals::set_up = false;
	add_print_handler(&recorder);
	const RoutingCase cases[] = {
		{ "print_line", print_line, "text\n", "" },
		{ "print_line_rich", print_line_rich, "text\033[0m\n", "" },
		{ "print_raw", print_raw, "text\n", "" },
		{ "print_error", print_error, "", "text\n" },
	};
	for (const RoutingCase &c : cases) {
		const Streams streams = captured_streams([&] { c.print("text"); });
		EXPECT_EQ(streams.out, c.out) << c.name;
		EXPECT_EQ(streams.err, c.err) << c.name;
	}
	remove_print_handler(&recorder);
	EXPECT_TRUE(handled.empty());
}

TEST_F(PrintTest, SwitchesGateThePrints) {
	for (const bool set_up : { false, true }) {
		CoreGlobals::set_up = set_up;
		CoreGlobals::print_to_stdout = false;
		CoreGlobals::print_error_messages = false;
		const Streams streams = captured_streams([] {
			print_line("line");
			print_line_rich("rich");
			print_error("error");
			print_raw("raw");
		});
		// print_raw has no gate of its own; once routed the output drops it like the loggers do.
		EXPECT_EQ(streams.out, set_up ? "" : "raw\n");
		EXPECT_EQ(streams.err, "");
	}
}

TEST_F(PrintTest, RoutedPrintsReachTheHandlers) {
	CoreGlobals::set_up = true;
	add_print_handler(&recorder);
	const Streams streams = captured_streams([] {
		print_line("line");
		print_line_rich("[b]rich[/b]");
		print_raw("raw");
		print_error("error");
	});
	remove_print_handler(&recorder);

	EXPECT_EQ(streams.out, "line\n\033[1mrich\033[22m\033[0m\nraw");
	EXPECT_EQ(streams.err, "error\n");
	ASSERT_EQ(handled.size(), 3u);
	EXPECT_EQ(handled[0].text, "line");
	EXPECT_FALSE(handled[0].error);
	EXPECT_FALSE(handled[0].rich);
	// The handlers see the text before the tags were converted.
	EXPECT_EQ(handled[1].text, "[b]rich[/b]");
	EXPECT_FALSE(handled[1].error);
	EXPECT_TRUE(handled[1].rich);
	EXPECT_EQ(handled[2].text, "error");
	EXPECT_TRUE(handled[2].error);
	EXPECT_FALSE(handled[2].rich);
}

TEST_F(PrintTest, HandlersRunNewestFirst) {
	CoreGlobals::set_up = true;
	std::vector<int> order;
	PrintHandlerRecord first{ [](void *p_order, const String &, bool, bool) { static_cast<std::vector<int> *>(p_order)->push_back(1); },
		&order, nullptr };
	PrintHandlerRecord second{ [](void *p_order, const String &, bool, bool) { static_cast<std::vector<int> *>(p_order)->push_back(2); },
		&order, nullptr };
	add_print_handler(&first);
	add_print_handler(&second);
	captured_streams([] { print_line("x"); });
	remove_print_handler(&first);
	captured_streams([] { print_line("y"); });
	remove_print_handler(&second);
	EXPECT_EQ(order, (std::vector<int>{ 2, 1, 2 }));
}

// A print from inside a handler goes straight to the stream with the warning line, and reaches
// no handler.
TEST_F(PrintTest, PrintsFromInsideAHandlerAreNotRoutedAgain) {
	struct Reentry {
		void (*inner)(const String &);
		const char *out;
		const char *err;
	};
	const Reentry cases[] = {
		{ print_line, "outer\nWhile attempting to print an error, another error was printed:\ninner\n", "" },
		{ print_line_rich, "outer\nWhile attempting to print an error, another error was printed:\n\033[1minner\033[0m\n", "" },
		{ print_raw, "outer\n", "While attempting to print an error, another error was printed:\ninner\n" },
		{ print_error, "outer\n", "While attempting to print an error, another error was printed:\ninner\n" },
	};
	CoreGlobals::set_up = true;
	for (const Reentry &c : cases) {
		struct Inner {
			void (*print)(const String &);
			int calls = 0;
		} inner{ c.inner };
		PrintHandlerRecord reprinting{ [](void *p_inner, const String &, bool, bool) {
										  Inner *state = static_cast<Inner *>(p_inner);
										  state->calls++;
										  state->print(state->print == print_line_rich ? "[b]inner" : "inner");
									  },
			&inner, nullptr };
		add_print_handler(&reprinting);
		const Streams streams = captured_streams([] { print_line("outer"); });
		remove_print_handler(&reprinting);
		EXPECT_EQ(inner.calls, 1);
		EXPECT_EQ(streams.out, c.out);
		EXPECT_EQ(streams.err, c.err);
	}
}

TEST_F(PrintTest, AHandlerMayRemoveItselfWhileCalled) {
	CoreGlobals::set_up = true;
	struct SelfRemoving {
		PrintHandlerRecord record;
		int calls = 0;
	} self;
	self.record = { [](void *p_self, const String &, bool, bool) {
					   SelfRemoving *state = static_cast<SelfRemoving *>(p_self);
					   state->calls++;
					   remove_print_handler(&state->record);
				   },
		&self, nullptr };
	add_print_handler(&self.record);
	captured_streams([] {
		print_line("a");
		print_line("b");
	});
	EXPECT_EQ(self.calls, 1);
}

TEST_F(PrintTest, RemovingAnUnknownHandlerIsReported) {
	const std::string output = captured_stderr([&] { remove_print_handler(&recorder); });
	expect_single_report(output, "Parameter \"l\" is null.", "remove_print_handler", "core/string/print_string");
}

TEST_F(PrintTest, VariantsPrintJoinedBySpaces) {
	const Variant values[] = { 1, "a", 2.5, Variant() };
	EXPECT_EQ(text_of(stringify_variants(values, 4)), "1 a 2.5 " + text_of(Variant()));
	EXPECT_EQ(text_of(stringify_variants(values, 1)), "1");
	EXPECT_EQ(text_of(stringify_variants(nullptr, 0)), "");

	CoreGlobals::set_up = false;
	const Streams streams = captured_streams([] { print_line(7, "seven", 7.5); });
	EXPECT_EQ(streams.out, "7 seven 7.5\n");
}

TEST(StringBuilder, JoinsPiecesInAppendOrder) {
	StringBuilder builder;
	builder.append("ab");
	builder.append(String());
	builder.append(String("cd"));
	EXPECT_EQ(builder.get_string_length(), 4);
	EXPECT_EQ(text_of(builder.as_string()), "abcd");

	StringBuilder empty;
	EXPECT_TRUE(empty.as_string().is_empty());
	empty.append("");
	EXPECT_EQ(empty.get_string_length(), 0);
	EXPECT_TRUE(empty.as_string().is_empty());
}

TEST(StringBuilder, CStringBytesAreLatin1AndStringsKeepTheirCodePoints) {
	StringBuilder builder;
	builder.append(String(U"\u4e2d"));
	builder.append("\xE9-");
	builder.append(String(U"\U0001F600"));
	EXPECT_EQ(builder.get_string_length(), 4);
	EXPECT_EQ(code_points(builder.as_string()), U"\u4e2d\u00e9-\U0001F600");
}

TEST(StringBuilder, ManyPiecesKeepTheirOrder) {
	StringBuilder builder;
	std::vector<std::string> numbers;
	std::string expected;
	for (int i = 0; i < 200; i++) {
		numbers.push_back(std::to_string(i));
	}
	for (int i = 0; i < 200; i++) {
		if (i % 3 == 0) {
			builder.append(numbers[i].c_str());
		} else {
			builder.append(String(numbers[i].c_str()));
		}
		expected += numbers[i];
	}
	EXPECT_EQ(builder.get_string_length(), int(expected.size()));
	EXPECT_EQ(text_of(builder.as_string()), expected);
}

} // namespace
