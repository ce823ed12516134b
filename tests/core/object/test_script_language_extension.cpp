// Scripts and languages supplied from outside: the defaults when nothing answers, and the records
// that come back from completion, lookup, validation, templates, debugging and profiling.
#include "core/object/class_db.h"
#include "core/object/script_language_extension.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/object/script_test_support.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

Dictionary script_record_of(std::initializer_list<std::pair<const char *, Variant>> p_entries) {
	Dictionary result;
	for (const std::pair<const char *, Variant> &entry : p_entries) {
		result[entry.first] = entry.second;
	}
	return result;
}

// A language object driven by a ScriptedInstance that it owns.
class LanguageExtensionTest : public testing::Test {
protected:
	ScriptLanguageExtension *language = nullptr;
	ScriptedInstance *script = nullptr;

	void SetUp() override {
		language = memnew<ScriptLanguageExtension>();
		script = memnew<ScriptedInstance>();
		language->set_script_instance(script);
	}
	void TearDown() override { memdelete(language); }
};

Dictionary completion_option(const Variant &p_matches) {
	Dictionary option = script_record_of({ { "kind", 1 }, { "display", "foo" }, { "insert_text", "foo()" },
			{ "font_color", Color(1, 0, 0) }, { "icon", Variant() }, { "default_value", 3 }, { "location", 256 } });
	if (p_matches.get_type() != Variant::NIL) {
		option["matches"] = p_matches;
	}
	return option;
}

TEST_F(LanguageExtensionTest, CompletionOptionsAndTheirMatches) {
	PackedInt32Array pairs = { 0, 2, 5, 7 };
	PackedInt32Array odd = { 1, 2, 3 };
	Dictionary missing_kind = completion_option(Variant());
	missing_kind.erase("kind");
	script->answer("_complete_code", script_record_of({ { "result", int(OK) }, { "force", true }, { "call_hint", "hint" },
										   { "options", array_of({ completion_option(pairs), completion_option(odd),
													missing_kind, 5, completion_option(Variant()) }) } }));
	List<ScriptLanguage::CompletionOption> options;
	bool force = false;
	String hint;
	ReportCapture capture;
	EXPECT_EQ(language->complete_code("code", "res://a.x", nullptr, &options, force, hint), OK);
	ASSERT_EQ(options.size(), 2);
	const ScriptLanguage::CompletionOption &first = options.front()->get();
	ASSERT_EQ(first.matches.size(), 2);
	EXPECT_EQ(first.matches[0].start, 0);
	EXPECT_EQ(first.matches[0].length, 2);
	EXPECT_EQ(first.matches[1].start, 5);
	EXPECT_EQ(first.matches[1].length, 7);
	EXPECT_EQ(first.kind, 1);
	EXPECT_EQ(first.location, 256);
	EXPECT_EQ(first.insert_text, "foo()");
	EXPECT_TRUE(first.matches_dirty);
	EXPECT_EQ(options.back()->get().matches.size(), 0);
	EXPECT_TRUE(force);
	EXPECT_EQ(hint, "hint");
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"matches.size() & 1\" is true. Continuing.");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!op.has(\"kind\")\" is true. Continuing.");
	EXPECT_EQ(capture.reports()[2].error, "Condition \"!op.has(\"kind\")\" is true. Continuing.");
	EXPECT_EQ(capture.reports()[0].function, "complete_code");
}

TEST_F(LanguageExtensionTest, CompletionWithoutResultOrForce) {
	List<ScriptLanguage::CompletionOption> options;
	bool force = false;
	String hint = "kept";
	ReportCapture capture;
	script->answer("_complete_code", script_record_of({ { "options", array_of({ completion_option(Variant()) }) } }));
	EXPECT_EQ(language->complete_code("", "", nullptr, &options, force, hint), ERR_UNAVAILABLE);
	EXPECT_EQ(options.size(), 0);
	EXPECT_EQ(capture.count(), 0u);

	script->answer("_complete_code", script_record_of({ { "result", 0 }, { "options", array_of({ completion_option(Variant()) }) } }));
	EXPECT_EQ(language->complete_code("", "", nullptr, &options, force, hint), ERR_UNAVAILABLE);
	EXPECT_EQ(options.size(), 1);
	EXPECT_EQ(capture.only().error, "Condition \"!ret.has(\"force\")\" is true. Returning: ERR_UNAVAILABLE");
	EXPECT_FALSE(force);
	EXPECT_EQ(hint, "kept");
}

TEST_F(LanguageExtensionTest, LookupNeedsResultAndType) {
	ScriptLanguage::SymbolLookup lookup;
	lookup.class_name = "untouched";
	ReportCapture capture;
	script->answer("_lookup_code", script_record_of({ { "result", 0 } }));
	EXPECT_EQ(language->lookup_code("", "", "", nullptr, lookup), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.only().error, "Condition \"!ret.has(\"type\")\" is true. Returning: ERR_UNAVAILABLE");
	EXPECT_EQ(capture.only().function, "lookup_code");
	EXPECT_EQ(lookup.class_name, "untouched");

	script->answer("_lookup_code", script_record_of({ { "result", 0 }, { "type", 4 } }));
	EXPECT_EQ(language->lookup_code("", "", "", nullptr, lookup), OK);
	EXPECT_EQ(lookup.type, 4);
	EXPECT_EQ(lookup.class_name, "");
	EXPECT_FALSE(lookup.is_deprecated);
	EXPECT_TRUE(lookup.script.is_null());
	EXPECT_EQ(lookup.location, -1);
}

TEST_F(LanguageExtensionTest, ValidationFillsOnlyWhatWasAskedFor) {
	const Dictionary good_error = script_record_of({ { "line", 3 }, { "column", 4 }, { "message", "bad" } });
	const Dictionary no_column = script_record_of({ { "line", 3 }, { "message", "bad" } });
	const Dictionary bad_warning = script_record_of({ { "start_line", 1 } });
	script->methods["_validate"] = [&](const Variant **p_args, int p_count) -> Variant {
		EXPECT_EQ(p_count, 6);
		EXPECT_EQ(*p_args[2], Variant(false));
		EXPECT_EQ(*p_args[3], Variant(true));
		EXPECT_EQ(*p_args[4], Variant(false));
		EXPECT_EQ(*p_args[5], Variant(true));
		return script_record_of({ { "valid", false }, { "errors", array_of({ good_error, no_column, 7, good_error }) },
				{ "warnings", array_of({ bad_warning }) }, { "safe_lines", PackedInt32Array{ 3, 3, 7 } } });
	};
	List<ScriptLanguage::ValidationError> errors;
	HashMap<int32_t, bool> safe_lines;
	ReportCapture capture;
	EXPECT_FALSE(language->validate("src", "res://a.x", nullptr, &errors, nullptr, &safe_lines));
	ASSERT_EQ(errors.size(), 2);
	EXPECT_EQ(errors.front()->get().path, "");
	EXPECT_EQ(errors.front()->get().column, 4);
	EXPECT_EQ(safe_lines.size(), 2u);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!err.has(\"column\")\" is true. Continuing.");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!err.has(\"line\")\" is true. Continuing.");

	script->answer("_validate", script_record_of({ { "errors", array_of({ good_error }) } }));
	errors.clear();
	EXPECT_FALSE(language->validate("src", "", nullptr, &errors, nullptr, nullptr));
	EXPECT_EQ(errors.size(), 0);
}

TEST_F(LanguageExtensionTest, TemplatesSkipIncompleteEntries) {
	const Dictionary complete = script_record_of({ { "inherit", "" }, { "name", "n" }, { "description", "d" }, { "content", "c" },
			{ "id", 2 }, { "origin", 1 } });
	Dictionary no_origin = complete.duplicate();
	no_origin.erase("origin");
	Dictionary no_name_no_id = complete.duplicate();
	no_name_no_id.erase("name");
	no_name_no_id.erase("id");
	script->answer("_get_built_in_templates", array_of({ complete, no_origin, no_name_no_id, complete }));
	ReportCapture capture;
	const Vector<ScriptLanguage::BuiltInTemplate> templates = language->get_built_in_templates("Node");
	ASSERT_EQ(templates.size(), 2);
	EXPECT_EQ(templates[0].inherit, "");
	EXPECT_EQ(templates[1].id, 2);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!d.has(\"origin\")\" is true. Continuing.");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!d.has(\"name\")\" is true. Continuing.");
}

TEST_F(LanguageExtensionTest, DebugListingsAndStack) {
	script->answer("_debug_get_stack_level_locals",
			script_record_of({ { "locals", PackedStringArray{ "a", "b" } }, { "values", array_of({ 1 }) } }));
	script->answer("_debug_get_globals", script_record_of({ { "values", array_of({ 9 }) } }));
	const Dictionary frame = script_record_of({ { "file", "res://a.x" }, { "func", "f" }, { "line", 3 } });
	const Dictionary no_func = script_record_of({ { "file", "res://b.x" }, { "line", 4 } });
	script->answer("_debug_get_current_stack_info", array_of({ frame, no_func, frame }));

	List<String> names;
	List<Variant> values;
	language->debug_get_stack_level_locals(0, &names, &values);
	EXPECT_EQ(names.size(), 2);
	EXPECT_EQ(values.size(), 1);
	names.clear();
	values.clear();
	language->debug_get_globals(&names, &values);
	EXPECT_EQ(names.size(), 0);
	EXPECT_EQ(values.size(), 1);

	ReportCapture capture;
	const Vector<ScriptLanguage::StackInfo> stack = language->debug_get_current_stack_info();
	ASSERT_EQ(stack.size(), 2);
	EXPECT_EQ(stack[0].func, "f");
	EXPECT_EQ(stack[1].line, 3);
	EXPECT_EQ(capture.only().error, "Condition \"!d.has(\"func\")\" is true. Continuing.");

	// An element that is no dictionary fails the typed conversion as a whole.
	capture.clear();
	script->answer("_debug_get_current_stack_info", array_of({ frame, 5 }));
	EXPECT_EQ(language->debug_get_current_stack_info().size(), 0);
	EXPECT_GE(capture.count(), 1u);
}

TEST_F(LanguageExtensionTest, ABacktraceOfAnExtensionLanguage) {
	script->answer("_get_name", "Ext");
	script->answer("_debug_get_current_stack_info",
			array_of({ script_record_of({ { "file", "res://a.x" }, { "func", "run" }, { "line", 12 } }) }));
	Ref<ScriptBacktrace> backtrace(memnew<ScriptBacktrace>(language, false));
	EXPECT_EQ(backtrace->format(0, 2), "Ext backtrace (most recent call first):\n  [0] run (res://a.x:12)");
}

TEST_F(LanguageExtensionTest, PublicConstantsVisitExactlyTheirCount) {
	Dictionary constants;
	constants[0] = script_record_of({ { "name", "A" }, { "value", 1 } });
	constants[1] = script_record_of({ { "name", "B" }, { "value", 2 } });
	script->answer("_get_public_constants", constants);
	List<ScriptLanguage::PublicConstant> listed;
	language->get_public_constants(&listed);
	ASSERT_EQ(listed.size(), 2);
	EXPECT_EQ(listed.back()->get().name, "B");

	Dictionary string_keyed;
	string_keyed["x"] = script_record_of({ { "name", "A" }, { "value", 1 } });
	script->answer("_get_public_constants", string_keyed);
	listed.clear();
	ReportCapture capture;
	language->get_public_constants(&listed);
	EXPECT_EQ(listed.size(), 0);
	EXPECT_EQ(capture.only().error, "Condition \"!d.has(\"name\")\" is true. Continuing.");
}

TEST_F(LanguageExtensionTest, GlobalClassRecordTouchesOnlyPresentKeys) {
	script->answer("_get_global_class_name", script_record_of({ { "name", "Thing" }, { "is_tool", true } }));
	String base = "keep";
	String icon = "keep";
	bool is_abstract = true;
	bool is_tool = false;
	EXPECT_EQ(language->get_global_class_name("res://t.x", &base, &icon, &is_abstract, &is_tool), "Thing");
	EXPECT_EQ(base, "keep");
	EXPECT_TRUE(is_abstract);
	EXPECT_TRUE(is_tool);
	script->answer("_get_global_class_name", Dictionary());
	EXPECT_EQ(language->get_global_class_name("res://t.x", &base, &icon, &is_abstract, &is_tool), "");
}

TEST_F(LanguageExtensionTest, ProfilingCountsOutsideTheCapacityAreClamped) {
	ScriptLanguageExtensionProfilingInfo records[4];
	struct Case {
		int answer;
		int capacity;
		int expected;
		size_t reports;
	};
	const Case cases[] = { { 2, 4, 2, 0 }, { 0, 0, 0, 0 }, { 9, 4, 4, 1 }, { -3, 4, 0, 1 } };
	for (const Case &c : cases) {
		script->answer("_profiling_get_frame_data", c.answer);
		ReportCapture capture;
		EXPECT_EQ(language->profiling_get_frame_data(records, c.capacity), c.expected);
		EXPECT_EQ(capture.count(), c.reports);
	}
}

TEST(ScriptLanguageExtensionDefaults, NothingAnswersGivesDefaultsReportedOnce) {
	ScriptLanguageExtension *language = memnew<ScriptLanguageExtension>();
	ReportCapture capture;
	EXPECT_EQ(language->preferred_file_name_casing(), ScriptLanguage::SCRIPT_NAME_CASING_SNAKE_CASE);
	EXPECT_EQ(language->get_doc_comment_delimiters().size(), 0);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(language->open_in_external_editor(Ref<Script>(), 0, 0), OK);
	EXPECT_EQ(language->open_in_external_editor(Ref<Script>(), 0, 0), OK);
	EXPECT_EQ(capture.only().message, "");
	EXPECT_EQ(capture.only().error,
			"Required virtual method ScriptLanguageExtension::_open_in_external_editor must be overridden before calling.");
	memdelete(language);
}

TEST(ScriptLanguageExtensionClass, PublishesItsTwentyEightConstants) {
	ClassDB::register_class<ScriptLanguageExtension>(true);
	List<StringName> enums;
	ClassDB::get_enum_list("ScriptLanguageExtension", &enums, true);
	ASSERT_EQ(enums.size(), 3);
	List<String> constants;
	ClassDB::get_integer_constant_list("ScriptLanguageExtension", &constants, true);
	EXPECT_EQ(constants.size(), 28);
	struct Case {
		const char *name;
		int64_t value;
		const char *enum_name;
	};
	const Case cases[] = { { "LOOKUP_RESULT_MAX", 11, "LookupResultType" }, { "LOCATION_PARENT_MASK", 256, "CodeCompletionLocation" },
		{ "LOCATION_OTHER", 1024, "CodeCompletionLocation" }, { "CODE_COMPLETION_KIND_MAX", 11, "CodeCompletionKind" } };
	for (const Case &c : cases) {
		EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguageExtension", c.name), c.value) << c.name;
		EXPECT_EQ(ClassDB::get_integer_constant_enum("ScriptLanguageExtension", c.name, true), StringName(c.enum_name));
		EXPECT_FALSE(ClassDB::is_enum_bitfield("ScriptLanguageExtension", c.enum_name, true));
	}
	EXPECT_EQ(GetTypeInfo<ScriptLanguageExtension::CodeCompletionKind>::get_class_info().class_name,
			StringName("ScriptLanguageExtension.CodeCompletionKind"));
	EXPECT_EQ(GetTypeInfo<ScriptLanguageExtension::CodeCompletionKind>::get_class_info().usage, 0x10006u);
}

// ScriptExtension: each Script operation asks its virtual.
class ScriptExtensionTest : public testing::Test {
protected:
	Ref<ScriptExtension> script_object;
	ScriptedInstance *script = nullptr;

	void SetUp() override {
		script_object.instantiate();
		script = memnew<ScriptedInstance>();
		script_object->set_script_instance(script);
	}
	void TearDown() override { script_object->set_script_instance(nullptr); }
};

TEST_F(ScriptExtensionTest, ArgumentCountPrefersAnIntegerAnswer) {
	script->answer("_get_method_info", script_record_of({ { "name", "f" }, { "args", array_of({ Dictionary(), Dictionary() }) } }));
	bool valid = false;
	script->answer("_get_script_method_argument_count", 3);
	EXPECT_EQ(script_object->get_script_method_argument_count("f", &valid), 3);
	EXPECT_TRUE(valid);
	script->answer("_get_script_method_argument_count", 3.0);
	EXPECT_EQ(script_object->get_script_method_argument_count("f", &valid), 2);
	EXPECT_TRUE(valid);
	script->answer("_get_method_info", Dictionary());
	EXPECT_EQ(script_object->get_script_method_argument_count("f", &valid), 0);
	EXPECT_FALSE(valid);
}

TEST_F(ScriptExtensionTest, ListsAppendAndMapsOverwrite) {
	script->answer("_get_script_method_list", array_of({ script_record_of({ { "name", "a" } }), script_record_of({ { "name", "b" } }) }));
	List<MethodInfo> methods;
	methods.push_back(MethodInfo("earlier"));
	script_object->get_script_method_list(&methods);
	ASSERT_EQ(methods.size(), 3);
	EXPECT_EQ(methods.back()->get().name, "b");

	script->answer("_get_constants", script_record_of({ { "K", 2 } }));
	HashMap<StringName, Variant> constants;
	constants["K"] = 1;
	script_object->get_constants(&constants);
	EXPECT_EQ(constants.size(), 1u);
	EXPECT_EQ(constants["K"], Variant(2));
}

TEST_F(ScriptExtensionTest, DefaultValueAsksTheSecondVirtualOnlyAfterTheFirst) {
	script->answer("_has_property_default_value", false);
	script->answer("_get_property_default_value", 5);
	Variant value = "untouched";
	EXPECT_FALSE(script_object->get_property_default_value("p", value));
	EXPECT_EQ(value, Variant("untouched"));
	EXPECT_EQ(script->calls, std::vector<std::string>{ "_has_property_default_value" });
	script->answer("_has_property_default_value", true);
	EXPECT_TRUE(script_object->get_property_default_value("p", value));
	EXPECT_EQ(value, Variant(5));
}

TEST(ScriptExtensionDefaults, NothingAnswersGivesDefaultsReportedOnce) {
	Ref<ScriptExtension> script;
	script.instantiate();
	ReportCapture capture;
	EXPECT_FALSE(script->is_abstract());
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_FALSE(script->can_instantiate());
	EXPECT_FALSE(script->can_instantiate());
	EXPECT_EQ(script->reload(), OK);
	List<MethodInfo> methods;
	script->get_script_method_list(&methods);
	EXPECT_EQ(methods.size(), 0);
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error,
			"Required virtual method ScriptExtension::_can_instantiate must be overridden before calling.");
	// A script extension object cannot be attached where it cannot instantiate.
	Object object;
	object.set_script(script);
	EXPECT_EQ(object.get_script_instance(), nullptr);
}

} // namespace
