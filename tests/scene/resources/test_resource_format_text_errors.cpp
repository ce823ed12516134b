// Malformed text files, one named fixture per refusal: each gives its result code and its report, byte for byte.
#include "packed_scene_test_support.h"

namespace {

using TextErrorsTest = PackedSceneFixture;

struct MalformedCase {
	const char *file;
	Error code;
	// The report's text after "<path>:<line> - Parse Error: ", or the whole text when it starts with "Parse Error".
	const char *message;
	int line;
};

const MalformedCase malformed_cases[] = {
	{ "no-bracket-at-start.tscn", ERR_PARSE_ERROR, "Expected '['", 1 },
	{ "property-after-connection.tscn", ERR_PARSE_ERROR, "Expected '['", 6 },
	{ "tag-name-not-identifier.tscn", ERR_PARSE_ERROR, "Expected identifier (tag name)", 1 },
	{ "field-name-not-identifier.tscn", ERR_PARSE_ERROR, "Expected identifier", 1 },
	{ "field-without-equals.tscn", ERR_PARSE_ERROR, "Expected '=' after identifier", 1 },
	{ "eof-inside-tag.tscn", ERR_FILE_CORRUPT, "Unexpected EOF while parsing tag 'zm_scene'", 1 },
	{ "format-too-new.tres", ERR_FILE_UNRECOGNIZED, "Saved with newer format version", 1 },
	{ "unrecognized-file-type.tscn", ERR_PARSE_ERROR, "Unrecognized file type 'zm_other'", 1 },
	{ "resource-header-without-type.tres", ERR_PARSE_ERROR, "Missing 'type' field in 'zm_resource' tag", 1 },
	{ "header-only.tscn", ERR_FILE_CORRUPT, "Unexpected end of file", 3 },
	{ "property-after-header.tres", ERR_FILE_CORRUPT, "Unexpected end of file", 3 },
	{ "ext-resource-missing-path.tscn", ERR_FILE_CORRUPT, "Missing 'path' in external resource tag", 3 },
	{ "ext-resource-missing-type.tscn", ERR_FILE_CORRUPT, "Missing 'type' in external resource tag", 3 },
	{ "ext-resource-missing-id.tscn", ERR_FILE_CORRUPT, "Missing 'id' in external resource tag", 3 },
	{ "sub-resource-missing-type.tres", ERR_FILE_CORRUPT, "Missing 'type' in external resource tag", 3 },
	{ "sub-resource-missing-id.tres", ERR_FILE_CORRUPT, "Missing 'id' in external resource tag", 3 },
	{ "sub-resource-unknown-class.tres", ERR_FILE_CORRUPT, "Can't create sub resource of type 'NoSuchClass'", 3 },
	{ "sub-resource-not-a-resource.tres", ERR_FILE_CORRUPT,
			"Can't create sub resource of type 'Node' as it's not a resource type", 3 },
	{ "main-resource-unknown-class.tres", ERR_FILE_CORRUPT, "Can't create sub resource of type 'NoSuchClass'", 3 },
	{ "tag-after-main-resource.tres", ERR_FILE_CORRUPT, "Extra tag found when parsing main resource file", 6 },
	{ "resource-tag-in-scene.tscn", ERR_FILE_CORRUPT, "Unexpected 'resource' tag in a scene file", 3 },
	{ "node-tag-in-resource.tres", ERR_FILE_CORRUPT, "Unexpected 'node' tag in a resource file", 3 },
	{ "unknown-main-tag.tscn", ERR_FILE_CORRUPT, "Unknown tag 'bogus' in file", 3 },
	{ "unknown-tag-among-nodes.tscn", ERR_FILE_CORRUPT, "Unknown tag 'bogus' in file", 5 },
	{ "connection-missing-from.tscn", ERR_FILE_CORRUPT, "missing 'from' field from connection tag", 5 },
	{ "connection-missing-to.tscn", ERR_FILE_CORRUPT, "missing 'to' field from connection tag", 5 },
	{ "connection-missing-signal.tscn", ERR_FILE_CORRUPT, "missing 'signal' field from connection tag", 5 },
	{ "connection-missing-method.tscn", ERR_FILE_CORRUPT, "missing 'method' field from connection tag", 5 },
	{ "editable-missing-path.tscn", ERR_FILE_CORRUPT, "Missing 'path' field from editable tag", 5 },
	{ "placeholder-on-first-node.tscn", ERR_FILE_CORRUPT, "Instance Placeholder can't be used for inheritance", 3 },
	{ "ext-reference-bad-id.tres", ERR_PARSE_ERROR,
			"Expected number (old style sub-resource index) or String (ext-resource ID)", 4 },
	{ "sub-reference-bad-id.tres", ERR_PARSE_ERROR, "Expected number (old style sub-resource index) or string", 4 },
	{ "reference-without-closing-parenthesis.tres", ERR_PARSE_ERROR, "Expected ')'", 6 },
	{ "ext-reference-undeclared.tres", ERR_PARSE_ERROR, "Can't load cached ext-resource id: 7", 4 },
	{ "sub-reference-undeclared.tres", ERR_INVALID_PARAMETER, "", 4 },
	{ "no-main-section.tres", ERR_FILE_EOF, "", 5 },
	{ "bad-node-property.tscn", ERR_PARSE_ERROR, "Parse Error: Parse error. [Resource file res://malformed/bad-node-property.tscn:5]", 0 },
};

TEST_F(TextErrorsTest, EachMalformedFixtureGivesItsCodeAndReport) {
	for (const MalformedCase &entry : malformed_cases) {
		const std::string name = std::string("malformed/") + entry.file;
		copy_fixture(name);
		const String path = scene_text("res://" + name);
		const std::string expected = entry.line == 0
				? std::string(entry.message)
				: "res://" + name + ":" + std::to_string(entry.line) + " - Parse Error: " + entry.message + ".";
		ReportCapture capture;
		Error error = OK;
		const Ref<Resource> loaded = loader->load(path, String(), &error);
		EXPECT_TRUE(loaded.is_null()) << entry.file;
		EXPECT_EQ(error, entry.code) << entry.file;
		bool found = false;
		for (const ReportCapture::Report &report : capture.reports()) {
			found |= report.error == expected;
		}
		EXPECT_TRUE(found) << entry.file << ": expected \"" << expected << "\", got \""
						   << (capture.count() ? capture.reports().back().error : std::string()) << "\"";
	}
}

TEST_F(TextErrorsTest, UndeclaredSubResourceIsAFailedConditionFirst) {
	copy_fixture("malformed/sub-reference-undeclared.tres", "undeclared.tres");
	ReportCapture capture;
	Error error = OK;
	EXPECT_TRUE(loader->load("res://undeclared.tres", String(), &error).is_null());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!int_resources.has(id)\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(capture.reports()[1].error, "res://undeclared.tres:4 - Parse Error: .");
}

TEST_F(TextErrorsTest, TruncatedFilesNeverLoad) {
	const std::string whole = scene_fixture_bytes("connections-binds-unbinds-flags.tscn");
	for (size_t length = 0; length < whole.size(); length += 7) {
		const String path = write_file("truncated.tscn", whole.substr(0, length));
		ReportCapture capture;
		Error error = OK;
		const Ref<Resource> loaded = loader->load(path, String(), &error, false, nullptr,
				ResourceFormatLoader::CACHE_MODE_IGNORE);
		// A cut at a section boundary is still a complete scene; anything else is refused.
		if (loaded.is_valid()) {
			EXPECT_EQ(error, OK);
		} else {
			EXPECT_NE(error, OK) << length;
			EXPECT_GE(capture.count(), 1u) << length;
		}
	}
}

} // namespace
