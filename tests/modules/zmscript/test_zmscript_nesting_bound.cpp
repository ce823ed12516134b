// The nesting bound of the parser holds on an engine thread's 1 MiB stack for every recursive form.
#include "modules/zmscript/zmscript_parser.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/engine_thread.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ZMScriptNestingForm {
	const char *name;
	// The program with `depth` levels of the form.
	std::function<std::string(int depth)> program;
	// A depth far past the bound; blocks grow with the square of their depth, so they stop sooner.
	int far_depth = 5000;
};

std::string zmscript_repeat(const std::string &p_text, int p_count) {
	std::string result;
	for (int i = 0; i < p_count; i++) {
		result += p_text;
	}
	return result;
}

std::string zmscript_nested_blocks(const std::string &p_header, const std::string &p_prefix, int p_depth) {
	std::string program = p_prefix;
	for (int i = 0; i < p_depth; i++) {
		program += std::string(i + 1, '\t') + p_header + "\n";
	}
	return program + std::string(p_depth + 1, '\t') + "pass\n";
}

const ZMScriptNestingForm zmscript_nesting_forms[] = {
	{ "parentheses", [](int d) { return "var a = " + zmscript_repeat("(", d) + "1" + zmscript_repeat(")", d) + "\n"; } },
	{ "arrays", [](int d) { return "var a = " + zmscript_repeat("[", d) + zmscript_repeat("]", d) + "\n"; } },
	{ "dictionaries", [](int d) { return "var a = " + zmscript_repeat("{1: ", d) + "2" + zmscript_repeat("}", d) + "\n"; } },
	{ "calls", [](int d) { return "var a = " + zmscript_repeat("f(", d) + zmscript_repeat(")", d) + "\n"; } },
	{ "subscripts", [](int d) { return "var a = x" + zmscript_repeat("[x", d) + zmscript_repeat("]", d) + "\n"; } },
	{ "unary minus", [](int d) { return "var a = " + zmscript_repeat("- ", d) + "x\n"; } },
	{ "not", [](int d) { return "var a = " + zmscript_repeat("not ", d) + "x\n"; } },
	{ "await", [](int d) { return "func f():\n\tvar a = " + zmscript_repeat("await ", d) + "x\n"; } },
	{ "ternaries", [](int d) { return "var a = " + zmscript_repeat("x if y else ", d) + "z\n"; } },
	{ "power", [](int d) { return "var a = " + zmscript_repeat("x ** -", d) + "x\n"; } },
	{ "lambdas", [](int d) { return "var a = " + zmscript_repeat("func(): return ", d) + "1\n"; } },
	{ "if blocks", [](int d) { return zmscript_nested_blocks("if x:", "func f():\n", d); }, 400 },
	{ "while blocks", [](int d) { return zmscript_nested_blocks("while x:", "func f():\n", d); }, 400 },
	{ "inner classes", [](int d) { return zmscript_nested_blocks("class A:", "class A:\n", d); }, 400 },
	{ "array patterns", [](int d) {
		 return "func f(v):\n\tmatch v:\n\t\t" + zmscript_repeat("[", d) + zmscript_repeat("]", d) + ": pass\n";
	 } },
};

bool zmscript_has_nesting_error(const ZMScriptParser &p_parser) {
	for (const ZMScriptParser::ParserError &error : p_parser.get_errors()) {
		if (error.message.begins_with("Nesting is too deep")) {
			return true;
		}
	}
	return false;
}

// Parses both the source and its binary tokens; true when either hits the bound.
bool zmscript_parse_both_forms(const std::string &p_program, bool *r_had_errors = nullptr) {
	const String source = String::utf8(p_program.c_str());
	ZMScriptParser text_parser;
	text_parser.parse_source_text(source, "res://deep.zm", false);
	ZMScriptParser binary_parser;
	binary_parser.parse_token_buffer(zmscript_write_binary(source), "res://deep.zmc");
	EXPECT_EQ(zmscript_has_nesting_error(text_parser), zmscript_has_nesting_error(binary_parser)) << p_program;
	if (r_had_errors != nullptr) {
		*r_had_errors = !text_parser.get_errors().is_empty();
	}
	return zmscript_has_nesting_error(text_parser);
}

} // namespace

TEST(ZMScriptNestingBoundTest, DeepestAcceptedAndRefusedFitAnEngineThread) {
	run_on_engine_thread([] {
		for (const ZMScriptNestingForm &form : zmscript_nesting_forms) {
			// Every depth up to the first refused one parses cleanly: the deepest accepted program
			// is the one that needs the most stack.
			int refused_at = 0;
			for (int depth = 1; depth <= 2 * ZMScriptParser::MAX_NESTING_DEPTH + 2 && refused_at == 0; depth++) {
				bool had_errors = false;
				if (zmscript_parse_both_forms(form.program(depth), &had_errors)) {
					refused_at = depth;
				} else {
					EXPECT_FALSE(had_errors) << form.name << " at depth " << depth;
				}
			}
			EXPECT_GT(refused_at, 1) << form.name;
			EXPECT_LE(refused_at, ZMScriptParser::MAX_NESTING_DEPTH + 1) << form.name;
			// Far past the bound the parser stops at it rather than recursing on.
			EXPECT_TRUE(zmscript_parse_both_forms(form.program(form.far_depth))) << form.name;
		}
	});
}
