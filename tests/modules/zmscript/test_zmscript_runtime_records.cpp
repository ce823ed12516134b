// The runtime records analysis relies on: the language's utility functions, its global table and
// the script cache's bookkeeping.
#include "core/core_constants.h"
#include "core/variant/array.h"
#include "drivers/unix/file_access_unix.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_utility_functions.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ZMScriptUtilityCase {
	const char *function;
	std::vector<Variant> arguments;
	Variant expected;
	CallableCallError::Error error;
};

Variant zmscript_call_utility(const char *p_function, const std::vector<Variant> &p_arguments,
		CallableCallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Variant result;
	ZMScriptUtilityFunctions::get_function(p_function)(&result, pointers.data(), int(pointers.size()), r_error);
	return result;
}

Array zmscript_int_array(std::initializer_list<int64_t> p_values) {
	Array array;
	for (int64_t value : p_values) {
		array.push_back(value);
	}
	return array;
}

TEST(ZMScriptUtilityFunctions, RegistryAndBodies) {
	ZMScriptAnalysisEnvironment environment;
	List<StringName> names;
	ZMScriptUtilityFunctions::get_function_list(&names);
	std::string listed;
	for (const StringName &name : names) {
		listed += zmscript_utf8(name) + " ";
	}
	EXPECT_EQ(listed, "convert type_exists char ord range load inst_to_dict dict_to_inst Color8 print_debug print_stack "
					  "get_stack len is_instance_of ");
	EXPECT_TRUE(ZMScriptUtilityFunctions::is_function_constant("len"));
	EXPECT_FALSE(ZMScriptUtilityFunctions::is_function_constant("range"));
	EXPECT_EQ(ZMScriptUtilityFunctions::get_function_argument_count("Color8"), 4);
	EXPECT_TRUE(ZMScriptUtilityFunctions::get_function_info("range").flags & METHOD_FLAG_VARARG);

	const ZMScriptUtilityCase cases[] = {
		{ "range", { 4 }, zmscript_int_array({ 0, 1, 2, 3 }), CallableCallError::CALL_OK },
		{ "range", { 2, 5 }, zmscript_int_array({ 2, 3, 4 }), CallableCallError::CALL_OK },
		{ "range", { 10, 0, -4 }, zmscript_int_array({ 10, 6, 2 }), CallableCallError::CALL_OK },
		{ "range", { 0, 10, 0 }, "Step argument is zero!", CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE },
		{ "range", { int64_t(0), INT64_MAX }, "Range too big.", CallableCallError::CALL_METHOD_NOT_FOUND },
		{ "range", { INT64_MAX - 2, INT64_MAX, 1 }, zmscript_int_array({ INT64_MAX - 2, INT64_MAX - 1 }),
				CallableCallError::CALL_OK },
		{ "char", { 65 }, "A", CallableCallError::CALL_OK },
		{ "char", { -1 }, "Expected an integer between 0 and 2^32 - 1.", CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE },
		{ "ord", { "AB" }, "Expected a string of length 1 (a character).",
				CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE },
		{ "len", { zmscript_int_array({ 1, 2 }) }, 2, CallableCallError::CALL_OK },
		{ "len", { 1.5 }, "Value of type 'float' can't provide a length.",
				CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE },
		{ "is_instance_of", { 5, int64_t(Variant::INT) }, true, CallableCallError::CALL_OK },
		{ "is_instance_of", { 5, "x" },
				"Invalid type argument for is_instance_of(), should be a TYPE_* constant, a class or a script.",
				CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE },
		{ "convert", { "12", int64_t(Variant::INT) }, 12, CallableCallError::CALL_OK },
	};
	for (const ZMScriptUtilityCase &test : cases) {
		CallableCallError error;
		const Variant result = zmscript_call_utility(test.function, test.arguments, error);
		EXPECT_EQ(error.error, test.error) << test.function << " " << zmscript_utf8(String(test.expected));
		EXPECT_TRUE(result == test.expected) << test.function << " gave " << zmscript_utf8(String(result));
	}
}

TEST(ZMScriptLanguageGlobals, IndexedAndNamedGlobals) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	ASSERT_NE(language, nullptr);
	EXPECT_EQ(double(language->get_any_global_constant("PI")), 3.141592653589793);
	const int index = language->get_global_map()["RefCounted"];
	EXPECT_NE(Object::cast_to<ZMScriptNativeClass>(language->get_global_array()[index].get_validated_object()), nullptr);
	language->add_named_global_constant("ANSWER", 42);
	EXPECT_EQ(int(language->get_any_global_constant("ANSWER")), 42);
	// The engine's global constants come first, then PI.
	const int pi_index = language->get_global_map()["PI"];
	EXPECT_EQ(pi_index, CoreConstants::get_global_constant_count());
	language->_add_global("PI", 3);
	EXPECT_EQ(language->get_global_map()["PI"], pi_index) << "a global keeps its index when replaced";
	EXPECT_EQ(int(language->get_any_global_constant("PI")), 3);
	ReportCapture capture;
	EXPECT_EQ(language->get_any_global_constant("NOTHING").get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().message, "Could not find any global constant with name: NOTHING.");
}

class ZMScriptCacheRecords : public ::testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;
	TempDir project;

	ZMScriptCacheRecords() {
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	}
};

TEST_F(ZMScriptCacheRecords, RemovingAParserDropsItsDependants) {
	project.write("base.zm", "var x = 1\n");
	project.write("a.zm", "extends \"base.zm\"\n");
	project.write("b.zm", "extends \"base.zm\"\n");
	Error err = OK;
	Ref<ZMScriptParserRef> a = ZMScriptCache::get_parser(project.str("a.zm"), ZMScriptParserRef::INHERITANCE_SOLVED, err);
	Ref<ZMScriptParserRef> b = ZMScriptCache::get_parser(project.str("b.zm"), ZMScriptParserRef::INHERITANCE_SOLVED, err);
	ASSERT_TRUE(ZMScriptCache::has_parser(project.str("base.zm")));
	ZMScriptCache::remove_parser(project.str("base.zm"));
	EXPECT_FALSE(ZMScriptCache::has_parser(project.str("base.zm")));
	EXPECT_FALSE(ZMScriptCache::has_parser(project.str("a.zm")));
	EXPECT_FALSE(ZMScriptCache::has_parser(project.str("b.zm")));
	EXPECT_EQ(a->get_status(), ZMScriptParserRef::INHERITANCE_SOLVED) << "the holders keep using their references";
	ZMScriptCache::clear();
	EXPECT_EQ(a->get_status(), ZMScriptParserRef::EMPTY) << "clearing reaches abandoned references";
	EXPECT_EQ(a->get_parser()->get_tree(), nullptr);
}

TEST_F(ZMScriptCacheRecords, ShallowScriptsAndSourceText) {
	project.write("s.zm", "var x = 1\n");
	project.write("bad.zm", std::string("var s = \"\xff\xfe\"\n"));
	Error err = OK;
	Ref<ZMScript> first = ZMScriptCache::get_shallow_script(project.str("s.zm"), err);
	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(ZMScriptCache::get_shallow_script(project.str("s.zm"), err).ptr(), first.ptr());
	EXPECT_EQ(ZMScriptCache::get_cached_script(project.str("s.zm")).ptr(), first.ptr());
	EXPECT_EQ(first->get_script_path(), project.str("s.zm"));
	EXPECT_TRUE(ZMScriptCache::get_shallow_script(project.str("none.zm"), err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	ReportCapture capture;
	EXPECT_EQ(ZMScriptCache::get_source_code(project.str("bad.zm")), "");
	EXPECT_EQ(capture.only().message, "Script '" + project.path("bad.zm") +
					"' contains invalid unicode (UTF-8), so it was not loaded. Please ensure that scripts are saved in "
					"valid UTF-8 unicode.");
	EXPECT_EQ(zmscript_utf8(ZMScript::canonicalize_path("res://a/b.zmc")), "res://a/b.zm");
	EXPECT_EQ(zmscript_utf8(ZMScript::canonicalize_path("res://a/b.zm")), "res://a/b.zm");
}

} // namespace
