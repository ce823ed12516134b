// The language object: call stacks with tracking on and off, its shutdown, and the module's
// registration with the engine.
#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "drivers/unix/file_access_unix.h"
#include "modules/zmscript/register_types.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "tests/modules/zmscript/zmscript_runtime_test_support.h"
#include "tests/test_support/engine_thread.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Called from script code: records the call stack the language shows at that moment.
class ZMCallStackProbe : public Object {
	ZMCLASS(ZMCallStackProbe, Object);

public:
	std::vector<std::string> frames;
	int count = -1;
	std::string evaluated;

	void snapshot() {
		ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
		count = language->debug_get_stack_level_count();
		frames.clear();
		for (const ScriptLanguage::StackInfo &info : language->debug_get_current_stack_info()) {
			frames.push_back(std::string(String(info.func).utf8().get_data()) + ":" + std::to_string(info.line));
		}
		evaluated = count > 1 ? language->debug_parse_stack_level_expression(1, "factor * 2").utf8().get_data() : "";
	}

protected:
	static void _bind_methods() { ClassDB::bind_method(D_METHOD("snapshot"), &ZMCallStackProbe::snapshot); }
};

class ZMScriptLanguageTest : public testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;

	static void SetUpTestSuite() {
		if (!ClassDB::class_exists("ZMCallStackProbe")) {
			ClassDB::register_class<ZMCallStackProbe>();
		}
	}
};

const char *const zmlanguage_stack_source = R"(extends RefCounted
static func outer(probe):
	return inner(probe)
static func inner(probe):
	probe.snapshot()
	return 1
static func recurse(n):
	if n == 0:
		return 0
	return recurse(n - 1) + 1
)";

TEST_F(ZMScriptLanguageTest, CallStackIsRecordedOnlyWhenTracking) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	ZMCallStackProbe *probe = memnew<ZMCallStackProbe>();
	const Variant probe_value = probe;
	const Variant *argument = &probe_value;
	CallableCallError error;
	struct Case {
		bool track;
		int count;
		std::vector<std::string> frames;
	};
	const Case cases[] = {
		{ false, 0, {} },
		{ true, 2, { "inner:5", "outer:3" } },
	};
	for (const Case &test : cases) {
		language->track_call_stack = test.track;
		// Line instructions are emitted only while tracking, so each case compiles its own script.
		Error compile_error = OK;
		Ref<ZMScript> script = zm_runtime_script(zmlanguage_stack_source, &compile_error);
		ASSERT_EQ(compile_error, OK);
		script->callp("outer", &argument, 1, error);
		EXPECT_EQ(probe->count, test.count) << test.track;
		EXPECT_EQ(probe->frames, test.frames) << test.track;
		EXPECT_EQ(language->debug_get_stack_level_count(), 0) << "the stack is empty once the calls returned";
	}
	{
		ReportCapture capture;
		EXPECT_EQ(language->debug_get_stack_level_line(0), -1);
		EXPECT_EQ(capture.only().error, "Index p_level = 0 is out of bounds ((int)_call_stack_size = 0).");
	}
	// Deeper than the tracked limit: the extra levels run unrecorded and the stack unwinds cleanly.
	language->max_call_stack = 512;
	Error compile_error = OK;
	Ref<ZMScript> script = zm_runtime_script(zmlanguage_stack_source, &compile_error);
	const Variant depth = 600;
	const Variant *depth_argument = &depth;
	ReportCapture capture;
	EXPECT_EQ(int(script->callp("recurse", &depth_argument, 1, error)), 600);
	EXPECT_EQ(language->debug_get_error(),
			"Stack overflow (stack size: 512). Check for infinite recursion in your script.");
	EXPECT_EQ(language->debug_get_stack_level_count(), 0);
	EXPECT_EQ(capture.count(), 0u) << "no underflow report";
	language->track_call_stack = false;
	memdelete(probe);
}

TEST_F(ZMScriptLanguageTest, ExpressionsSeeALevelsLocalsAndNeedAnInstance) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	language->track_call_stack = true;
	language->track_local_variables = true;
	Error compile_error = OK;
	Ref<ZMScript> script = zm_runtime_script(R"(extends RefCounted
func outer(probe):
	var factor = 21
	return inner(probe)
func inner(probe):
	probe.snapshot()
	return 0
static func static_outer(probe):
	var factor = 4
	return static_inner(probe)
static func static_inner(probe):
	probe.snapshot()
	return 0
)",
			&compile_error);
	ASSERT_EQ(compile_error, OK);
	ZMCallStackProbe *probe = memnew<ZMCallStackProbe>();
	Ref<RefCounted> owner;
	owner.instantiate();
	owner->set_script(Variant(script.ptr()));
	const Variant probe_value = probe;
	const Variant *argument = &probe_value;
	CallableCallError error;
	owner->callp("outer", &argument, 1, error);
	EXPECT_EQ(probe->evaluated, "42");
	script->callp("static_outer", &argument, 1, error);
	EXPECT_EQ(probe->evaluated, "") << "a level without instance evaluates nothing";
	owner->set_script(Variant());
	language->track_call_stack = false;
	language->track_local_variables = false;
	memdelete(probe);
}

TEST_F(ZMScriptLanguageTest, RunawayRecursionOnASmallThreadStackEndsWithTheDefault) {
	Error compile_error = OK;
	Ref<ZMScript> script = zm_runtime_script(
			"extends RefCounted\nstatic func forever(n: int) -> int:\n\treturn forever(n + 1) + 1\n", &compile_error);
	ASSERT_EQ(compile_error, OK);
	Variant result = -1;
	// Engine threads have a 1 MB stack: far fewer than 2048 levels fit, and the stack guard stops
	// the recursion before it overflows.
	run_on_engine_thread([&]() {
		const Variant start = 0;
		const Variant *argument = &start;
		CallableCallError error;
		result = script->callp("forever", &argument, 1, error);
	});
	EXPECT_EQ(result.get_type(), Variant::INT);
	EXPECT_GT(int64_t(result), 10) << "each level that ran adds one to the refused call's 0";
}

TEST_F(ZMScriptLanguageTest, GlobalsAndOrphans) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	List<String> names;
	List<Variant> values;
	language->add_global_constant("MY_GLOBAL", 7);
	language->debug_get_globals(&names, &values);
	ASSERT_EQ(names.size(), 1) << "engine classes, constants and PI are not listed";
	EXPECT_EQ(names.front()->get(), "MY_GLOBAL");

	Ref<ZMScript> kept;
	{
		Error error = OK;
		Ref<ZMScript> script = zm_runtime_script("extends RefCounted\nclass Kept:\n\tvar x\nclass Dropped:\n\tvar y\n", &error);
		ASSERT_EQ(error, OK);
		kept = script->inner_classes["Kept"];
		script->inner_classes["Kept"]->qualified_name = "q::Kept";
		script->inner_classes["Dropped"]->qualified_name = "q::Dropped";
		script->clear();
	}
	EXPECT_EQ(kept->outer, nullptr);
	EXPECT_EQ(language->get_orphan_subclass("q::Kept").ptr(), kept.ptr());
	EXPECT_TRUE(language->get_orphan_subclass("q::Kept").is_null()) << "taken once";
	EXPECT_TRUE(language->get_orphan_subclass("q::Dropped").is_null()) << "freed inner classes are not recorded";
}

TEST_F(ZMScriptLanguageTest, FinishBreaksScriptCycles) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	Error error = OK;
	Ref<ZMScript> script = zm_runtime_script(R"(extends RefCounted
class A extends RefCounted:
	var other: B
	func take(b: B) -> B:
		return b
class B extends RefCounted:
	var other: A
)",
			&error);
	ASSERT_EQ(error, OK);
	ASSERT_NE(language->script_list.first(), nullptr);
	language->finish();
	EXPECT_EQ(language->script_list.first(), nullptr);
	EXPECT_TRUE(script->methods.is_empty());
	EXPECT_TRUE(script->inner_classes.is_empty());
}

TEST(ZMScriptModuleRegistration, ServersLevelRegistersAndRemovesTheLanguage) {
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	if (!ClassDB::class_exists("RefCounted") || !ClassDB::is_class_exposed("RefCounted")) {
		ClassDB::register_class<RefCounted>();
	}
	const int languages_before = ScriptRegistry::get_language_count();
	for (ModuleInitializationLevel level :
			{ MODULE_INITIALIZATION_LEVEL_CORE, MODULE_INITIALIZATION_LEVEL_SCENE, MODULE_INITIALIZATION_LEVEL_EDITOR }) {
		initialize_zmscript_module(level);
		EXPECT_EQ(ZMScriptLanguage::get_singleton(), nullptr) << level;
		uninitialize_zmscript_module(level);
	}
	initialize_zmscript_module(MODULE_INITIALIZATION_LEVEL_SERVERS);
	ASSERT_NE(ZMScriptLanguage::get_singleton(), nullptr);
	EXPECT_EQ(ScriptRegistry::get_language_count(), languages_before + 1);
	EXPECT_TRUE(ClassDB::is_class_exposed("ZMScript"));
	EXPECT_TRUE(ClassDB::class_exists("ZMScriptFunctionState"));
	EXPECT_FALSE(ClassDB::is_class_exposed("ZMScriptFunctionState"));
	ZMScriptLanguage::get_singleton()->init();
	{
		TempDir project;
		project.write("loaded.zm", "extends RefCounted\nstatic func f():\n\treturn 3\n");
		Ref<Resource> resource = ResourceLoader::load(project.str("loaded.zm"));
		Ref<ZMScript> script(Object::cast_to<ZMScript>(resource.ptr()));
		ASSERT_TRUE(script.is_valid()) << "the module's loader answers for script files";
		CallableCallError error;
		EXPECT_EQ(int(script->callp("f", nullptr, 0, error)), 3);
	}
	ZMScriptLanguage::get_singleton()->finish();
	uninitialize_zmscript_module(MODULE_INITIALIZATION_LEVEL_SERVERS);
	EXPECT_EQ(ZMScriptLanguage::get_singleton(), nullptr);
	EXPECT_EQ(ScriptRegistry::get_language_count(), languages_before);
	TempDir project;
	project.write("after.zm", "extends RefCounted\n");
	ReportCapture capture;
	EXPECT_TRUE(ResourceLoader::load(project.str("after.zm")).is_null()) << "no loader for scripts any more";
}

} // namespace

namespace {

TEST_F(ZMScriptLanguageTest, WordsAndDelimiters) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	const Vector<String> words = language->get_reserved_words();
	ASSERT_EQ(words.size(), 43);
	EXPECT_EQ(words[0], "break");
	EXPECT_EQ(words[42], "void");
	for (const char *word : { "trait", "namespace", "yield" }) {
		EXPECT_TRUE(words.has(word)) << word;
	}
	struct Case {
		const char *word;
		bool control_flow;
	};
	for (const Case &test : { Case{ "pass", true }, Case{ "when", true }, Case{ "class", false },
				 Case{ "Pass", false }, Case{ "", false } }) {
		EXPECT_EQ(language->is_control_flow_keyword(test.word), test.control_flow) << test.word;
	}
	const Vector<String> strings = language->get_string_delimiters();
	ASSERT_EQ(strings.size(), 4);
	EXPECT_EQ(strings[2], "\"\"\" \"\"\"");
	EXPECT_EQ(language->get_comment_delimiters()[0], "#");
	EXPECT_EQ(language->get_doc_comment_delimiters()[0], "##");
	List<ScriptLanguage::PublicConstant> constants;
	language->get_public_constants(&constants);
	ASSERT_EQ(constants.size(), 4);
	EXPECT_EQ(constants.back()->get().name, "NAN");
}

TEST_F(ZMScriptLanguageTest, TemplatesAndFunctionStubs) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	Ref<Script> script = language->make_template("extends _BASE_\n# _CLASS_SNAKE_CASE_ / _CLASS_\n_TS_pass\n",
			"MyPlayer", "Node");
	EXPECT_EQ(script->get_source_code(), "extends Node\n# my_player / MyPlayer\n\tpass\n");
	EXPECT_FALSE(script->is_valid()) << "a template is not compiled";
	Vector<String> arguments;
	arguments.push_back("body:Node2D");
	arguments.push_back(" damage : int ");
	EXPECT_EQ(language->make_function("Any", "on_hit", arguments),
			"func on_hit(body: Node2D, damage: int) -> void:\n\tpass # Replace with function body.\n");
	EXPECT_EQ(language->make_function("Any", "f", Vector<String>()),
			"func f() -> void:\n\tpass # Replace with function body.\n");
}

TEST_F(ZMScriptLanguageTest, ValidateListsFunctionsOrErrorsWithLines) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	List<String> functions;
	List<ScriptLanguage::ValidationError> errors;
	EXPECT_TRUE(language->validate("extends RefCounted\nclass Inner:\n\tfunc f():\n\t\tpass\nfunc g():\n\tpass\n",
			"res://v.zm", &functions, &errors, nullptr, nullptr));
	std::vector<std::string> listed;
	for (const String &entry : functions) {
		listed.push_back(entry.utf8().get_data());
	}
	EXPECT_EQ(listed, (std::vector<std::string>{ "Inner.f:3", "g:5" }));
	EXPECT_TRUE(errors.is_empty());

	functions.clear();
	EXPECT_FALSE(language->validate("extends RefCounted\nfunc f():\n\treturn missing\n", "res://w.zm", &functions,
			&errors, nullptr, nullptr));
	EXPECT_TRUE(functions.is_empty());
	ASSERT_EQ(errors.size(), 1);
	EXPECT_EQ(errors.front()->get().line, 3);
	EXPECT_EQ(errors.front()->get().path, "res://w.zm");
	EXPECT_EQ(errors.front()->get().message, "Identifier \"missing\" not declared in the current scope.");
}

TEST_F(ZMScriptLanguageTest, FindFunctionAndAutoIndent) {
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	const String code = "extends RefCounted\nclass Inner:\n\tfunc hidden():\n\t\tpass\nfunc top():\n\tpass\n";
	EXPECT_EQ(language->find_function("top", code), 5);
	EXPECT_EQ(language->find_function("hidden", code), -1) << "inner classes are not searched";
	EXPECT_EQ(language->find_function("absent", code), -1);

	String spaced = "func f():\n    if true:\n        pass\n    # note\n\n    return 1\n";
	language->auto_indent_code(spaced, 0, 10);
	EXPECT_EQ(spaced, "func f():\n\tif true:\n\t\tpass\n    # note\n\n\treturn 1\n");
}

TEST_F(ZMScriptLanguageTest, GlobalClassNameAndBaseType) {
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	TempDir project;
	project.write("plain.zm", "class_name Plain\nvar x\n");
	project.write("self.zm", "class_name Looping\nextends \"" + project.path("self.zm") + "\"\n");
	project.write("named.zm", "@abstract\nclass_name Named\nextends Resource\n");
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	struct Case {
		const char *file;
		const char *name;
		const char *base;
		bool is_abstract;
	};
	for (const Case &test : { Case{ "plain.zm", "Plain", "RefCounted", false },
				 Case{ "self.zm", "Looping", "unchanged", false }, Case{ "named.zm", "Named", "Resource", true },
				 Case{ "missing.zm", "", "unchanged", false } }) {
		String base = "unchanged";
		bool is_abstract = false;
		EXPECT_EQ(language->get_global_class_name(project.str(test.file), &base, nullptr, &is_abstract), test.name)
				<< test.file;
		EXPECT_EQ(base, test.base) << test.file;
		EXPECT_EQ(is_abstract, test.is_abstract) << test.file;
	}
}

} // namespace
