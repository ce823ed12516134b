// Scripts that extend, preload and name each other, analysed through the script cache in a
// project folder.
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "drivers/unix/file_access_unix.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class ZMScriptAnalyzerProjects : public ::testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;
	TempDir project;

	ZMScriptAnalyzerProjects() {
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	}

	// The script's parser reference, raised through every analysis step.
	Ref<ZMScriptParserRef> analyse(const std::string &p_file, Error &r_error) {
		Ref<ZMScriptParserRef> ref =
				ZMScriptCache::get_parser(project.str(p_file), ZMScriptParserRef::FULLY_SOLVED, r_error);
		return ref;
	}

	std::string errors_of(const std::string &p_file) {
		Error err = OK;
		Ref<ZMScriptParserRef> ref = analyse(p_file, err);
		return ref.is_valid() ? zmscript_dump_errors(*ref->get_parser()) : std::string("<no parser>");
	}
};

TEST_F(ZMScriptAnalyzerProjects, ExtendsByRelativePathAndInnerClass) {
	project.write("scripts/base.zm", "var base_value := 1\nclass Inner:\n\tconst INNER_VALUE = 2\n");
	project.write("scripts/sub/by_path.zm", "extends \"../base.zm\"\nfunc get_it() -> int:\n\treturn base_value\n");
	project.write("scripts/by_inner.zm", "extends \"base.zm\".Inner\nconst COPY = INNER_VALUE\n");
	Error err = OK;
	Ref<ZMScriptParserRef> by_path = analyse("scripts/sub/by_path.zm", err);
	ASSERT_TRUE(by_path.is_valid());
	EXPECT_EQ(err, OK) << zmscript_dump_errors(*by_path->get_parser());
	const ZMScriptParser::ClassNode *head = by_path->get_parser()->get_tree();
	EXPECT_EQ(head->base_type.kind, ZMScriptParser::DataType::CLASS);
	EXPECT_EQ(zmscript_utf8(head->extends_path), project.path("scripts/base.zm"));
	Ref<ZMScriptParserRef> by_inner = analyse("scripts/by_inner.zm", err);
	ASSERT_TRUE(by_inner.is_valid());
	EXPECT_EQ(err, OK) << zmscript_dump_errors(*by_inner->get_parser());
	EXPECT_EQ(zmscript_dump_typed_tree(*by_inner->get_parser()),
			"class extends \"" + project.path("scripts/base.zm") + "\" Inner:\n  const COPY = INNER_VALUE@member_constant  => int (2)\n");
}

TEST_F(ZMScriptAnalyzerProjects, InheritanceCyclesAreReported) {
	project.write("self.zm", "extends \"self.zm\"\n");
	project.write("a.zm", "extends \"b.zm\"\n");
	project.write("b.zm", "extends \"a.zm\"\n");
	EXPECT_EQ(errors_of("self.zm"), "1:1 Cyclic inheritance.\n");
	EXPECT_EQ(errors_of("a.zm"), "1:1 Cyclic inheritance.\n");
	// The second file takes the first one's class as its base while the first is in progress; the
	// first closes the cycle.
	Error err = OK;
	Ref<ZMScriptParserRef> b = ZMScriptCache::get_parser(project.str("b.zm"), ZMScriptParserRef::EMPTY, err);
	ASSERT_TRUE(b.is_valid());
	EXPECT_EQ(b->get_status(), ZMScriptParserRef::INHERITANCE_SOLVED);
	EXPECT_EQ(b->get_result(), OK);
	EXPECT_EQ(zmscript_dump_errors(*b->get_parser()), "");
}

TEST_F(ZMScriptAnalyzerProjects, MissingAndFailingDependencies) {
	project.write("data.unknown", "bytes");
	project.write("broken.zm", "var = \n");
	project.write("main.zm", "const MISSING = preload(\"missing.zm\")\n"
							 "const UNKNOWN = preload(\"data.unknown\")\n"
							 "const NOT_TEXT = preload(3)\n");
	project.write("extends_missing.zm", "extends \"nowhere.zm\"\n");
	project.write("extends_broken.zm", "extends \"broken.zm\"\n");
	EXPECT_EQ(errors_of("main.zm"), "1:25 Preload file \"" + project.path("missing.zm") + "\" does not exist.\n" +
											"2:25 Preload file \"" + project.path("data.unknown") +
											"\" has no resource loaders (unrecognized file extension).\n" +
											"3:26 Preloaded path must be a constant string.\n");
	EXPECT_EQ(errors_of("extends_missing.zm"),
			"1:1 Could not resolve super class path \"" + project.path("nowhere.zm") + "\".\n");
	EXPECT_EQ(errors_of("extends_broken.zm"),
			"1:1 Could not resolve super class inheritance from \"" + project.path("broken.zm") + "\".\n");
}

TEST_F(ZMScriptAnalyzerProjects, PreloadedScriptsTypeEachOtherInACycle) {
	project.write("a.zm", "const B = preload(\"b.zm\")\nconst VALUE := 1\nvar other: B\nfunc read() -> int:\n\treturn B.VALUE\n");
	project.write("b.zm", "const A = preload(\"a.zm\")\nconst VALUE := 2\nvar other: A\nfunc read() -> int:\n\treturn A.VALUE\n");
	EXPECT_EQ(errors_of("a.zm"), "");
	EXPECT_EQ(errors_of("b.zm"), "");
	Error err = OK;
	Ref<ZMScriptParserRef> a = analyse("a.zm", err);
	const std::string tree = zmscript_dump_typed_tree(*a->get_parser());
	EXPECT_NE(tree.find("var other: B  => " + project.path("b.zm") + "\n"), std::string::npos) << tree;
	EXPECT_NE(tree.find("return B@member_constant.VALUE  => int"), std::string::npos) << tree;
}

TEST_F(ZMScriptAnalyzerProjects, EveryFileIsParsedOnce) {
	project.write("shared.zm", "const SHARED := 1\n");
	project.write("one.zm", "const S = preload(\"shared.zm\")\nconst V = S.SHARED\n");
	project.write("two.zm", "extends \"shared.zm\"\nconst W = SHARED\n");
	EXPECT_EQ(errors_of("one.zm"), "");
	EXPECT_EQ(errors_of("two.zm"), "");
	Error err = OK;
	Ref<ZMScriptParserRef> one = analyse("one.zm", err);
	Ref<ZMScriptParserRef> two = analyse("two.zm", err);
	const String shared_path = project.str("shared.zm");
	const Ref<ZMScriptParserRef> *from_one = one->get_parser()->get_depended_parsers().getptr(shared_path);
	const Ref<ZMScriptParserRef> *from_two = two->get_parser()->get_depended_parsers().getptr(shared_path);
	ASSERT_NE(from_one, nullptr);
	ASSERT_NE(from_two, nullptr);
	EXPECT_EQ(from_one->ptr(), from_two->ptr()) << "both files share the one parse of the shared file";
	EXPECT_EQ((*from_one)->get_status(), ZMScriptParserRef::INHERITANCE_SOLVED);
	Ref<ZMScriptParserRef> again = analyse("shared.zm", err);
	EXPECT_EQ(again.ptr(), from_one->ptr());
	EXPECT_EQ(again->get_status(), ZMScriptParserRef::FULLY_SOLVED);
}

TEST_F(ZMScriptAnalyzerProjects, ReferenceOfAMissingFileFailsUntilTheFileExists) {
	Error err = OK;
	EXPECT_TRUE(ZMScriptCache::get_parser(project.str("later.zm"), ZMScriptParserRef::PARSED, err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_FALSE(ZMScriptCache::has_parser(project.str("later.zm")));
	project.write("later.zm", "var x = 1\n");
	Ref<ZMScriptParserRef> ref = ZMScriptCache::get_parser(project.str("later.zm"), ZMScriptParserRef::PARSED, err);
	EXPECT_EQ(err, OK);
	ASSERT_TRUE(ref.is_valid());
	EXPECT_EQ(ref->get_status(), ZMScriptParserRef::PARSED);
}

TEST_F(ZMScriptAnalyzerProjects, AFailedStepIsRememberedForHigherStatuses) {
	project.write("bad.zm", "var x: Nowhere\n");
	Error err = OK;
	Ref<ZMScriptParserRef> ref = ZMScriptCache::get_parser(project.str("bad.zm"), ZMScriptParserRef::INTERFACE_SOLVED, err);
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	EXPECT_EQ(ref->raise_status(ZMScriptParserRef::FULLY_SOLVED), ERR_PARSE_ERROR);
	EXPECT_EQ(ref->get_status(), ZMScriptParserRef::INTERFACE_SOLVED) << "a failed step ends the raising";
	EXPECT_EQ(ref->raise_status(ZMScriptParserRef::PARSED), OK) << "a lower status is already reached";
	EXPECT_EQ(zmscript_dump_errors(*ref->get_parser()), "1:6 Could not find type \"Nowhere\" in the current scope.\n");
}

} // namespace
