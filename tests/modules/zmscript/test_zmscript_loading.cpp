// Script files in: reading source text, ".zmc" tokens behind a ".remap", the loader's answers and
// errors, the saver, paths that follow a move, and static initialisers at reload.
#include "core/io/file_access.h"
#include "core/object/ref_counted.h"
#include "core/io/dir_access.h"
#include "core/io/resource_loader.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_resource_format.h"
#include "tests/modules/zmscript/zmscript_runtime_test_support.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZMScriptLoadingTest : public testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;
	TempDir project;
	Ref<ResourceFormatLoaderZMScript> loader;

	ZMScriptLoadingTest() {
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
		loader.instantiate();
	}

	void write_bytes(const std::string &p_name, const Vector<uint8_t> &p_bytes) {
		project.write(p_name, std::string(reinterpret_cast<const char *>(p_bytes.ptr()), size_t(p_bytes.size())));
	}

	Ref<ZMScript> load(const std::string &p_name, Error &r_error) {
		const String path = project.str(p_name);
		return Ref<ZMScript>(Object::cast_to<ZMScript>(loader->load(path, path, &r_error).ptr()));
	}

	static int64_t run(const Ref<ZMScript> &p_script, const char *p_function) {
		CallableCallError error;
		return int64_t(p_script->callp(StringName(p_function), nullptr, 0, error));
	}
};

TEST_F(ZMScriptLoadingTest, TokensBehindARemapKeepTheSourcePath) {
	write_bytes("a.zmc", zmscript_write_binary("extends RefCounted\nstatic func answer():\n\treturn 42\n"));
	project.write("a.zm.remap", "[remap]\n\npath=\"" + project.path("a.zmc") + "\"\n");
	Error error = FAILED;
	Ref<ZMScript> script = load("a.zm", error);
	ASSERT_TRUE(script.is_valid());
	EXPECT_EQ(error, OK);
	EXPECT_TRUE(script->is_valid());
	EXPECT_EQ(script->get_path(), project.str("a.zm"));
	EXPECT_EQ(script->get_script_path(), project.str("a.zm"));
	EXPECT_FALSE(script->get_binary_tokens().is_empty());
	EXPECT_EQ(run(script, "answer"), 42);
	Error again = FAILED;
	EXPECT_EQ(load("a.zm", again).ptr(), script.ptr()) << "one script per path";

	// A listing shows the source name the game asks for, once, not the files behind it.
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM);
	ResourceLoader::add_resource_format_loader(loader);
	const PackedStringArray listed = ResourceLoader::list_directory(project.str());
	ResourceLoader::remove_resource_format_loader(loader);
	EXPECT_EQ(listed, PackedStringArray({ "a.zm" }));
}

TEST_F(ZMScriptLoadingTest, ScriptsExtendingOtherFilesAndCyclicPreloadsLoad) {
	// Each case: the base's extra text (which may preload the derived file), then the derived file's.
	struct Case {
		std::string base_extra;
		std::string derived_extra;
	};
	const Case cases[] = {
		{ "", "" },
		{ "const DERIVED = preload(\"%derived%\")\n", "const BASE = preload(\"%base%\")\n" },
	};
	int index = 0;
	for (const Case &test : cases) {
		// Files of their own per case: the cache keeps one script per path.
		const std::string base_name = "base" + std::to_string(index) + ".zm";
		const std::string derived_name = "derived" + std::to_string(index++) + ".zm";
		const auto paths = [&](std::string p_text) {
			for (const auto &[mark, name] : { std::pair{ std::string("%base%"), base_name },
						 std::pair{ std::string("%derived%"), derived_name } }) {
				const size_t at = p_text.find(mark);
				if (at != std::string::npos) {
					p_text.replace(at, mark.size(), project.path(name));
				}
			}
			return p_text;
		};
		project.write(base_name, "extends RefCounted\n" + paths(test.base_extra) +
						"static func base_value():\n\treturn 1\n");
		project.write(derived_name, "extends \"" + project.path(base_name) + "\"\n" + paths(test.derived_extra) +
						"static func value():\n\treturn base_value() + 10\n");
		Error error = FAILED;
		Ref<ZMScript> derived = load(derived_name, error);
		ASSERT_TRUE(derived.is_valid()) << test.base_extra;
		EXPECT_EQ(error, OK);
		EXPECT_TRUE(derived->is_valid()) << test.base_extra;
		EXPECT_EQ(run(derived, "value"), 11) << test.base_extra;
		Error base_error = FAILED;
		Ref<ZMScript> base = load(base_name, base_error);
		EXPECT_EQ(derived->get_base_script().ptr(), base.ptr()) << "the base is the one script of its path";
		EXPECT_TRUE(base->is_valid());
	}
}

TEST_F(ZMScriptLoadingTest, SourceReadFailures) {
	const unsigned char invalid[] = { 'v', 'a', 'r', ' ', 'x', 0xC3, 0x28, '\n' };
	project.write("bad.zm", std::string(reinterpret_cast<const char *>(invalid), sizeof(invalid)));
	Ref<ZMScript> script;
	script.instantiate();
	script->set_source_code("var kept = 1\n");
	struct Case {
		const char *file;
		Error error;
		std::string message;
	};
	const Case cases[] = {
		{ "missing.zm", ERR_FILE_NOT_FOUND,
				"Attempt to open script '" + project.path("missing.zm") + "' resulted in error 'File not found'." },
		{ "bad.zm", ERR_INVALID_DATA,
				"Script '" + project.path("bad.zm") +
						"' contains invalid unicode (UTF-8), so it was not loaded. Please ensure that scripts are "
						"saved in valid UTF-8 unicode." },
	};
	for (const Case &test : cases) {
		ReportCapture capture;
		EXPECT_EQ(script->load_source_code(project.str(test.file)), test.error) << test.file;
		ASSERT_GE(capture.count(), 1u) << test.file;
		EXPECT_EQ(capture.reports().back().message, test.message);
		EXPECT_EQ(script->get_source_code(), "var kept = 1\n") << "the source stays as it was";
	}
	EXPECT_EQ(script->load_source_code("zmscript://5.zm"), OK) << "a path without a file reads nothing";
}

TEST_F(ZMScriptLoadingTest, ScriptThatFailsToCompileLoadsInvalid) {
	project.write("broken.zm", "extends RefCounted\nfunc f():\n\treturn undefined_name\n");
	ReportCapture capture;
	Error error = FAILED;
	Ref<ZMScript> script = load("broken.zm", error);
	ASSERT_TRUE(script.is_valid());
	EXPECT_EQ(error, OK) << "the script is returned; the failure is reported";
	EXPECT_FALSE(script->is_valid());
	bool reported = false;
	for (const ReportCapture::Report &report : capture.reports()) {
		reported = reported || report.error == "Failed to load script \"" + project.path("broken.zm") +
								"\" with error \"Parse error\".";
	}
	EXPECT_TRUE(reported);
	CallableCallError call_error;
	EXPECT_EQ(script->_new(nullptr, 0, call_error).get_type(), Variant::NIL);
	EXPECT_EQ(call_error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
}

TEST_F(ZMScriptLoadingTest, LoaderAndSaverAnswers) {
	List<String> extensions;
	loader->get_recognized_extensions(&extensions);
	ASSERT_EQ(extensions.size(), 2);
	EXPECT_EQ(extensions.front()->get(), "zm");
	EXPECT_EQ(extensions.back()->get(), "zmc");
	const char *const types[][2] = { { "x.zm", "ZMScript" }, { "X.ZMC", "ZMScript" }, { "x.txt", "" } };
	for (const auto &entry : types) {
		EXPECT_EQ(loader->get_resource_type(entry[0]), entry[1]) << entry[0];
	}
	EXPECT_TRUE(loader->handles_type("Script"));
	EXPECT_TRUE(loader->handles_type("ZMScript"));
	EXPECT_FALSE(loader->handles_type("Resource"));

	Ref<ResourceFormatSaverZMScript> saver;
	saver.instantiate();
	Ref<ZMScript> script;
	script.instantiate();
	script->set_source_code("extends RefCounted\n# saved\n");
	EXPECT_TRUE(saver->recognize(script));
	EXPECT_EQ(saver->save(script, project.str("saved.zm")), OK);
	EXPECT_EQ(FileAccess::get_file_as_string(project.str("saved.zm")), "extends RefCounted\n# saved\n");
	Ref<RefCounted> other;
	other.instantiate();
	ReportCapture capture;
	EXPECT_EQ(saver->save(Ref<Resource>(), project.str("other.zm")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().error, "Condition \"sqscr.is_null()\" is true. Returning: ERR_INVALID_PARAMETER");
}

TEST_F(ZMScriptLoadingTest, MovingARootScriptRenamesItsInnerClasses) {
	Error error = OK;
	Ref<ZMScript> script = zm_runtime_script("extends RefCounted\nclass Inner:\n\tvar x = 1\n", &error);
	ASSERT_EQ(error, OK);
	script->set_path("res://a.zmc");
	Ref<ZMScript> inner = script->inner_classes["Inner"];
	inner->qualified_name = "res://a.zm::Inner";
	script->set_path("res://b.zm");
	EXPECT_EQ(inner->qualified_name, "res://b.zm::Inner");
	EXPECT_EQ(inner->get_script_path(), "res://b.zm");
}

TEST_F(ZMScriptLoadingTest, StaticInitialisersRunAtReloadAndFailuresReport) {
	Error error = OK;
	Ref<ZMScript> script = zm_runtime_script(R"(extends RefCounted
static var numbers: Array[int]
static var start = 5
static func get_start():
	return start
static func count():
	return numbers.size()
)",
			&error);
	ASSERT_EQ(error, OK);
	EXPECT_EQ(run(script, "get_start"), 5);
	EXPECT_EQ(run(script, "count"), 0) << "a typed static array starts empty";
	Variant numbers = script->get("numbers");
	ASSERT_EQ(numbers.get_type(), Variant::ARRAY);
	EXPECT_TRUE(Array(numbers).is_typed());

	ReportCapture capture;
	Ref<ZMScript> twice = zm_runtime_script("extends RefCounted\nvar a = 1\nvar b = a.nothing()\nfunc f(:\n", &error);
	EXPECT_EQ(error, ERR_PARSE_ERROR);
	int script_errors = 0;
	for (const ReportCapture::Report &report : capture.reports()) {
		script_errors += report.type == ERROR_TYPE_SCRIPT ? 1 : 0;
	}
	EXPECT_EQ(script_errors, 1) << "a syntax error reports only the first";
}

} // namespace
