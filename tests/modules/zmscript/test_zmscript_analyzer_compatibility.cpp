// Type compatibility: which static types a value may have where another type is expected, with
// and without the implicit conversions between built-in types.
#include "modules/zmscript/zmscript_analyzer.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"

#include <gtest/gtest.h>

namespace {

using ZMScriptCompatibilityType = ZMScriptParser::DataType;

ZMScriptCompatibilityType zmscript_builtin(Variant::Type p_type) {
	ZMScriptCompatibilityType type;
	type.kind = ZMScriptCompatibilityType::BUILTIN;
	type.type_source = ZMScriptCompatibilityType::ANNOTATED_EXPLICIT;
	type.builtin_type = p_type;
	return type;
}

ZMScriptCompatibilityType zmscript_typed(Variant::Type p_container, std::initializer_list<Variant::Type> p_elements,
		ZMScriptCompatibilityType::TypeSource p_element_source = ZMScriptCompatibilityType::ANNOTATED_EXPLICIT) {
	ZMScriptCompatibilityType type = zmscript_builtin(p_container);
	int index = 0;
	for (Variant::Type element : p_elements) {
		ZMScriptCompatibilityType element_type = zmscript_builtin(element);
		element_type.type_source = p_element_source;
		type.set_container_element_type(index++, element_type);
	}
	return type;
}

ZMScriptCompatibilityType zmscript_native(const char *p_class, bool p_meta = false) {
	ZMScriptCompatibilityType type;
	type.kind = ZMScriptCompatibilityType::NATIVE;
	type.type_source = ZMScriptCompatibilityType::ANNOTATED_EXPLICIT;
	type.builtin_type = Variant::OBJECT;
	type.native_type = p_class;
	type.is_meta_type = p_meta;
	return type;
}

ZMScriptCompatibilityType zmscript_enum(const char *p_name, bool p_meta) {
	ZMScriptCompatibilityType type;
	type.kind = ZMScriptCompatibilityType::ENUM;
	type.type_source = ZMScriptCompatibilityType::ANNOTATED_EXPLICIT;
	type.builtin_type = p_meta ? Variant::DICTIONARY : Variant::INT;
	type.native_type = p_name;
	type.is_meta_type = p_meta;
	return type;
}

struct ZMScriptCompatibilityCase {
	const char *name;
	ZMScriptCompatibilityType target;
	ZMScriptCompatibilityType source;
	bool strict;
	bool implicit;
};

TEST(ZMScriptAnalyzerCompatibility, Table) {
	ZMScriptAnalysisEnvironment environment;
	const ZMScriptCompatibilityCase cases[] = {
		{ "int into enum", zmscript_enum("C.E", false), zmscript_builtin(Variant::INT), true, true },
		{ "same enum", zmscript_enum("C.E", false), zmscript_enum("C.E", false), true, true },
		{ "other enum", zmscript_enum("C.E", false), zmscript_enum("C.F", false), false, false },
		{ "enum value into int", zmscript_builtin(Variant::INT), zmscript_enum("C.E", false), true, true },
		{ "enum type into int", zmscript_builtin(Variant::INT), zmscript_enum("C.E", true), false, false },
		{ "float into int", zmscript_builtin(Variant::INT), zmscript_builtin(Variant::FLOAT), false, true },
		{ "String into StringName", zmscript_builtin(Variant::STRING_NAME), zmscript_builtin(Variant::STRING), false,
				true },
		{ "int into String", zmscript_builtin(Variant::STRING), zmscript_builtin(Variant::INT), false, false },
		{ "Array[int] into Array[String]", zmscript_typed(Variant::ARRAY, { Variant::STRING }),
				zmscript_typed(Variant::ARRAY, { Variant::INT }), false, false },
		{ "Array[int] into Array", zmscript_builtin(Variant::ARRAY), zmscript_typed(Variant::ARRAY, { Variant::INT }), true,
				true },
		{ "Array into Array[int]", zmscript_typed(Variant::ARRAY, { Variant::INT }), zmscript_builtin(Variant::ARRAY), true,
				true },
		{ "weak element", zmscript_typed(Variant::ARRAY, { Variant::INT }),
				zmscript_typed(Variant::ARRAY, { Variant::STRING }, ZMScriptCompatibilityType::INFERRED), true, true },
		{ "dictionary values differ", zmscript_typed(Variant::DICTIONARY, { Variant::STRING, Variant::INT }),
				zmscript_typed(Variant::DICTIONARY, { Variant::STRING, Variant::FLOAT }), false, false },
		{ "dictionary keys differ", zmscript_typed(Variant::DICTIONARY, { Variant::STRING, Variant::INT }),
				zmscript_typed(Variant::DICTIONARY, { Variant::STRING_NAME, Variant::INT }), false, false },
		{ "typed into untyped dictionary", zmscript_builtin(Variant::DICTIONARY),
				zmscript_typed(Variant::DICTIONARY, { Variant::STRING, Variant::INT }), true, true },
		{ "null into object", zmscript_native("RefCounted"), zmscript_builtin(Variant::NIL), true, true },
		{ "null into int", zmscript_builtin(Variant::INT), zmscript_builtin(Variant::NIL), false, false },
		{ "subclass into class", zmscript_native("RefCounted"), zmscript_native("Resource"), true, true },
		{ "class into subclass", zmscript_native("Resource"), zmscript_native("RefCounted"), false, false },
		{ "engine class value into Object", zmscript_native("Object"), zmscript_native("RefCounted", true), true, true },
		{ "engine class value into RefCounted", zmscript_native("Resource"), zmscript_native("RefCounted", true), false,
				false },
	};
	for (const ZMScriptCompatibilityCase &test : cases) {
		EXPECT_EQ(ZMScriptAnalyzer::check_type_compatibility(test.target, test.source, false), test.strict) << test.name;
		EXPECT_EQ(ZMScriptAnalyzer::check_type_compatibility(test.target, test.source, true), test.implicit) << test.name;
	}
}

TEST(ZMScriptAnalyzerCompatibility, ClassesOfParsedScripts) {
	ZMScriptAnalysisEnvironment environment;
	ZMScriptAnalysisResult result = zmscript_analyze_source("class Base:\n\tpass\nclass Derived extends Base:\n\tpass\n");
	ASSERT_EQ(result.errors, "");
	const ZMScriptParser::ClassNode *head = result.parser->get_tree();
	const ZMScriptCompatibilityType base = ZMScriptAnalyzer::type_from_metatype(head->get_member("Base").get_datatype());
	const ZMScriptCompatibilityType derived =
			ZMScriptAnalyzer::type_from_metatype(head->get_member("Derived").get_datatype());
	EXPECT_TRUE(ZMScriptAnalyzer::check_type_compatibility(base, derived));
	EXPECT_FALSE(ZMScriptAnalyzer::check_type_compatibility(derived, base));
	EXPECT_TRUE(ZMScriptAnalyzer::check_type_compatibility(zmscript_native("RefCounted"), derived));
	EXPECT_FALSE(ZMScriptAnalyzer::check_type_compatibility(zmscript_native("Resource"), derived));
}

} // namespace
