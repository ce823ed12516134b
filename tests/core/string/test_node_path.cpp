// NodePath: parsing, printing, hashing, equality, slicing, property paths and simplification.
#include "core/string/node_path.h"

#include "core/templates/hashfuncs.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reports go to a handler.
class NodePathTest : public ::testing::Test {
protected:
	ReportCapture capture;
	const std::vector<ReportCapture::Report> &reports = capture.reports();
};

struct NodePathParseCase {
	const char *text;
	bool empty;
	bool absolute;
	std::vector<std::string> names;
	std::vector<std::string> subnames;
	const char *printed;
};

TEST_F(NodePathTest, ParsesAndPrints) {
	const NodePathParseCase cases[] = {
		{ "", true, false, {}, {}, "" },
		{ ":", true, false, {}, {}, "" },
		{ "/", false, true, {}, {}, "/" },
		{ "a", false, false, { "a" }, {}, "a" },
		{ "a:", false, false, { "a" }, {}, "a" },
		{ "a//b/", false, false, { "a", "b" }, {}, "a/b" },
		{ "//a", false, true, { "a" }, {}, "/a" },
		{ "/root/a:b:c", false, true, { "root", "a" }, { "b", "c" }, "/root/a:b:c" },
		{ ":a:b", false, false, {}, { "a", "b" }, ":a:b" },
		{ "a:b:", false, false, { "a" }, { "b" }, "a:b" },
		// Taken as written: nothing is trimmed or simplified.
		{ "../x/./ y ", false, false, { "..", "x", ".", " y " }, {}, "../x/./ y " },
		{ "a/b:c/d", false, false, { "a", "b" }, { "c/d" }, "a/b:c/d" },
	};
	for (const NodePathParseCase &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		const NodePath path{ String(test_case.text) };
		EXPECT_EQ(path.is_empty(), test_case.empty);
		EXPECT_EQ(path.is_absolute(), test_case.absolute);
		EXPECT_EQ(texts_of(path.get_names()), test_case.names);
		EXPECT_EQ(texts_of(path.get_subnames()), test_case.subnames);
		EXPECT_EQ(path.get_name_count(), int(test_case.names.size()));
		EXPECT_EQ(path.get_subname_count(), int(test_case.subnames.size()));
		EXPECT_EQ(text_of(String(path)), test_case.printed);
	}
	EXPECT_TRUE(reports.empty());
}

TEST_F(NodePathTest, EmptySubNameIsReported) {
	for (const char *text : { "a::b", "::b", "a:b::" }) {
		SCOPED_TRACE(text);
		capture.clear();
		const NodePath path{ String(text) };
		EXPECT_TRUE(path.is_empty());
		ASSERT_EQ(reports.size(), 1u);
		EXPECT_EQ(reports[0].function, "NodePath");
		EXPECT_EQ(reports[0].file, "core/string/node_path");
		EXPECT_EQ(reports[0].error, "Method/function failed.");
		EXPECT_EQ(reports[0].message, std::string("Invalid NodePath '") + text + "'.");
	}
}

TEST_F(NodePathTest, Hashing) {
	EXPECT_EQ(NodePath().hash(), 0u);
	EXPECT_EQ(NodePath(String(":")).hash(), 0u);

	// The two joined names are empty, and an absolute path keeps the mixed value as it is.
	const uint32_t empty_hash = StringName::get_empty_hash();
	EXPECT_EQ(NodePath(String("/")).hash(), hash_one_uint64((uint64_t(empty_hash) << 32) | empty_hash));

	const NodePath relative(String("a/b:c"));
	EXPECT_EQ(relative.hash(), ~hash_one_uint64((uint64_t(hash_djb2("a/b")) << 32) | hash_djb2("c")));

	const NodePath first(String("node/child:prop"));
	const NodePath second(String("node//child:prop:"));
	EXPECT_EQ(first.hash(), second.hash());
	EXPECT_TRUE(first == second);

	const NodePath absolute(String("/a/b:c"));
	EXPECT_EQ(absolute.hash(), ~relative.hash());
	EXPECT_TRUE(absolute != relative);
}

TEST_F(NodePathTest, Equality) {
	const NodePath path(String("/a/b:c"));
	const NodePath copy = path;
	EXPECT_TRUE(path == copy);
	EXPECT_TRUE(NodePath() == NodePath(String("")));
	EXPECT_FALSE(path == NodePath());
	EXPECT_FALSE(NodePath() == path);

	const char *different[] = { "a/b:c", "/a/b", "/a/b:d", "/a/c:c", "/a/b/c", "/a/b:c:d", "/a:b:c" };
	for (const char *text : different) {
		SCOPED_TRACE(text);
		const NodePath other{ String(text) };
		EXPECT_FALSE(path == other);
		// Also without the hashes known, which skips the early rejection.
		EXPECT_FALSE(NodePath(String(text)) == NodePath(String("/a/b:c")));
	}

	const NodePath built(Vector<StringName>{ StringName("a"), StringName("b") }, Vector<StringName>{ StringName("c") },
			true);
	EXPECT_TRUE(built == path);
	EXPECT_EQ(built.hash(), path.hash());
	EXPECT_TRUE(NodePath(Vector<StringName>(), false).is_empty());
	EXPECT_FALSE(NodePath(Vector<StringName>(), true).is_empty());
}

TEST_F(NodePathTest, AccessorsReportBadIndices) {
	const NodePath path(String("a/b:c"));
	EXPECT_EQ(text_of(path.get_name(1)), "b");
	EXPECT_EQ(text_of(path.get_subname(0)), "c");
	EXPECT_TRUE(reports.empty());

	EXPECT_TRUE(path.get_name(-1) == StringName());
	EXPECT_TRUE(path.get_name(2) == StringName());
	EXPECT_TRUE(path.get_subname(1) == StringName());
	ASSERT_EQ(reports.size(), 3u);
	EXPECT_EQ(reports[0].function, "get_name");
	EXPECT_EQ(reports[0].error, "Index p_idx = -1 is out of bounds (data->path.size() = 2).");
	EXPECT_EQ(reports[1].error, "Index p_idx = 2 is out of bounds (data->path.size() = 2).");
	EXPECT_EQ(reports[2].function, "get_subname");
	EXPECT_EQ(reports[2].error, "Index p_idx = 1 is out of bounds (data->subpath.size() = 1).");

	capture.clear();
	const NodePath empty;
	EXPECT_TRUE(empty.get_name(0) == StringName());
	EXPECT_TRUE(empty.get_subname(0) == StringName());
	EXPECT_TRUE(empty.get_concatenated_names() == StringName());
	EXPECT_TRUE(empty.get_concatenated_subnames() == StringName());
	ASSERT_EQ(reports.size(), 4u);
	const char *functions[] = { "get_name", "get_subname", "get_concatenated_names", "get_concatenated_subnames" };
	for (size_t i = 0; i < 4; i++) {
		EXPECT_EQ(reports[i].function, functions[i]);
		EXPECT_EQ(reports[i].file, "core/string/node_path");
		EXPECT_EQ(reports[i].error, "Parameter \"data\" is null.");
	}
	EXPECT_EQ(empty.get_name_count(), 0);
	EXPECT_FALSE(empty.is_absolute());
}

TEST_F(NodePathTest, ConcatenatedNames) {
	const NodePath path(String("/root/a:b:c"));
	EXPECT_TRUE(path.get_concatenated_names() == StringName("root/a"));
	EXPECT_TRUE(path.get_concatenated_subnames() == StringName("b:c"));
	EXPECT_TRUE(NodePath(String("/")).get_concatenated_names() == StringName());
}

TEST_F(NodePathTest, PropertyPath) {
	const NodePath property = NodePath(String("/root/a:b:c")).get_as_property_path();
	EXPECT_EQ(property.get_name_count(), 0);
	EXPECT_FALSE(property.is_absolute());
	EXPECT_EQ(texts_of(property.get_subnames()), (std::vector<std::string>{ "root/a", "b", "c" }));
	EXPECT_EQ(text_of(String(property)), ":root/a:b:c");

	const NodePath only_subnames(String(":x:y"));
	EXPECT_TRUE(only_subnames.get_as_property_path() == only_subnames);
	EXPECT_TRUE(NodePath().get_as_property_path().is_empty());
	EXPECT_EQ(text_of(String(NodePath(String("a")).get_as_property_path())), ":a");
}

TEST_F(NodePathTest, Slice) {
	const struct {
		const char *text;
		int begin;
		int end;
		const char *sliced;
	} cases[] = {
		{ "a/b:c", -2, 3, "b:c" },
		{ "a/b:c", 0, 1, "a" },
		{ "a/b:c", 2, 3, ":c" },
		{ "a/b:c", 0, 100, "a/b:c" },
		{ "a/b:c", -100, -1, "a/b" },
		{ "a/b:c", 1, 1, "" },
		{ "/a/b", 0, 1, "/a" },
		{ "/a/b", 1, 2, "b" },
		{ "/a/b", 0, 0, "/" },
		{ "", 0, 5, "" },
	};
	for (const auto &test_case : cases) {
		SCOPED_TRACE(std::string(test_case.text) + " " + std::to_string(test_case.begin) + " " +
				std::to_string(test_case.end));
		const NodePath sliced = NodePath(String(test_case.text)).slice(test_case.begin, test_case.end);
		EXPECT_EQ(text_of(String(sliced)), test_case.sliced);
	}
	EXPECT_TRUE(reports.empty());
}

TEST_F(NodePathTest, SliceWithBeginAfterEnd) {
	const NodePath sliced = NodePath(String("a/b:c")).slice(2, 1);
	EXPECT_TRUE(sliced.is_empty());
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].function, "slice");
	EXPECT_EQ(reports[0].file, "./core/templates/vector");
	EXPECT_EQ(reports[0].error, "Condition \"begin > end\" is true. Returning: result");
}

TEST_F(NodePathTest, Simplify) {
	const struct {
		const char *text;
		const char *simplified;
	} cases[] = {
		{ "a/./b", "a/b" },
		{ "a/..", "." },
		{ "../a", "../a" },
		{ "a/../../b", "../b" },
		{ "./a", "a" },
		{ ".", "." },
		{ "a/b/../c/./d/..", "a/c" },
		{ "/root/./x/../y:p", "/root/y:p" },
		{ "../..", "../.." },
		{ "", "" },
	};
	for (const auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		NodePath path{ String(test_case.text) };
		const NodePath copy = path;
		const uint32_t hash_before = path.hash();
		const NodePath simplified = path.simplified();
		EXPECT_EQ(text_of(String(simplified)), test_case.simplified);
		EXPECT_EQ(text_of(String(path)), test_case.text);
		EXPECT_EQ(path.hash(), hash_before);

		path.simplify();
		EXPECT_EQ(text_of(String(path)), test_case.simplified);
		// The data is changed in place, so copies sharing it see the change and a fresh hash.
		EXPECT_EQ(text_of(String(copy)), test_case.simplified);
		EXPECT_EQ(path.hash(), NodePath(String(test_case.simplified)).hash());
	}
}

TEST_F(NodePathTest, PrependDot) {
	const struct {
		const char *text;
		const char *result;
	} cases[] = {
		{ "a/b", "./a/b" },
		{ "./a", "./a" },
		{ "", "" },
		{ ":p", ":p" },
		{ "/a", "/./a" },
	};
	for (const auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		NodePath path{ String(test_case.text) };
		const NodePath copy = path;
		(void)path.hash();
		path.prepend_dot();
		EXPECT_EQ(text_of(String(path)), test_case.result);
		EXPECT_EQ(text_of(String(copy)), test_case.result);
		EXPECT_EQ(path.hash(), NodePath(String(test_case.result)).hash());
	}
}

TEST_F(NodePathTest, CopiesShareAndOutliveTheOriginal) {
	NodePath copy;
	{
		const NodePath original(String("/a/b:c"));
		copy = original;
		const NodePath &same = copy;
		copy = same;
	}
	EXPECT_EQ(text_of(String(copy)), "/a/b:c");
	copy = NodePath();
	EXPECT_TRUE(copy.is_empty());
}

} // namespace
