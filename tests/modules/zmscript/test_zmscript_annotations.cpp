// ZMScript annotations: the registry, the parser's placement and argument checks, and every handler's
// result on analysed scripts.
#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

#include <gtest/gtest.h>

// Engine classes the export rules test against; this test program has no scene library.
namespace zmann_test_classes {
class Node : public Object {
	ZMCLASS(Node, Object);
};
class Node2D : public Node {
	ZMCLASS(Node2D, Node);
};
class Texture2D : public Resource {
	ZMCLASS(Texture2D, Resource);
};
} // namespace zmann_test_classes

class ZMScriptParserTestAccess {
public:
	static const HashMap<StringName, ZMScriptParser::AnnotationInfo> &registry() {
		return ZMScriptParser::valid_annotations;
	}
};

namespace {

struct ZMAnnRegistryRow {
	const char *name;
	uint32_t targets;
	const char *arguments; // "name:type" joined by ","
	const char *defaults; // the default values' texts joined by ","
	bool vararg;
};

const ZMAnnRegistryRow zmann_registry_rows[] = {
	{ "@tool", 0x01, "", "", false },
	{ "@icon", 0x01, "icon_path:String", "", false },
	{ "@static_unload", 0x01, "", "", false },
	{ "@abstract", 0x23, "", "", false },
	{ "@onready", 0x04, "", "", false },
	{ "@export", 0x04, "", "", false },
	{ "@export_enum", 0x04, "names:String", "", true },
	{ "@export_file", 0x04, "filter:String", "", true },
	{ "@export_file_path", 0x04, "filter:String", "", true },
	{ "@export_dir", 0x04, "", "", false },
	{ "@export_global_file", 0x04, "filter:String", "", true },
	{ "@export_global_dir", 0x04, "", "", false },
	{ "@export_multiline", 0x04, "hint:String", "", true },
	{ "@export_placeholder", 0x04, "placeholder:String", "", false },
	{ "@export_range", 0x04, "min:float,max:float,step:float,extra_hints:String", "1.0,", true },
	{ "@export_exp_easing", 0x04, "hints:String", "", true },
	{ "@export_color_no_alpha", 0x04, "", "", false },
	{ "@export_node_path", 0x04, "type:String", "", true },
	{ "@export_flags", 0x04, "names:String", "", true },
	{ "@export_flags_2d_render", 0x04, "", "", false },
	{ "@export_flags_2d_physics", 0x04, "", "", false },
	{ "@export_flags_2d_navigation", 0x04, "", "", false },
	{ "@export_flags_3d_render", 0x04, "", "", false },
	{ "@export_flags_3d_physics", 0x04, "", "", false },
	{ "@export_flags_3d_navigation", 0x04, "", "", false },
	{ "@export_flags_avoidance", 0x04, "", "", false },
	{ "@export_storage", 0x04, "", "", false },
	{ "@export_custom", 0x04, "hint:int,hint_string:String,usage:int", "6", false },
	{ "@export_tool_button", 0x04, "text:String,icon:String", "", false },
	{ "@export_category", 0x80, "name:String", "", false },
	{ "@export_group", 0x80, "name:String,prefix:String", "", false },
	{ "@export_subgroup", 0x80, "name:String,prefix:String", "", false },
	{ "@warning_ignore", 0x7e, "warning:String", "", true },
	{ "@warning_ignore_start", 0x80, "warning:String", "", true },
	{ "@warning_ignore_restore", 0x80, "warning:String", "", true },
	{ "@rpc", 0x20, "mode:String,sync:String,transfer_mode:String,transfer_channel:int",
			"authority,call_remote,reliable,0", false },
};

std::string zmann_join_arguments(const MethodInfo &p_info) {
	std::string result;
	for (int i = 0; i < p_info.arguments.size(); i++) {
		result += (i > 0 ? "," : "") + zmscript_utf8(p_info.arguments[i].name) + ":" +
				zmscript_utf8(Variant::get_type_name(p_info.arguments[i].type));
	}
	return result;
}

std::string zmann_join_defaults(const MethodInfo &p_info) {
	std::string result;
	for (int i = 0; i < p_info.default_arguments.size(); i++) {
		result += (i > 0 ? "," : "") + zmscript_utf8(String(p_info.default_arguments[i]));
	}
	return result;
}

class ZMScriptAnnotationsTest : public ::testing::Test {
protected:
	ZMScriptAnalysisEnvironment environment;

	void SetUp() override {
		if (!ClassDB::class_exists("Node")) {
			ClassDB::register_class<zmann_test_classes::Node>();
		}
		if (!ClassDB::class_exists("Node2D")) {
			ClassDB::register_class<zmann_test_classes::Node2D>();
		}
		if (!ClassDB::class_exists("Texture2D")) {
			ClassDB::register_class<zmann_test_classes::Texture2D>();
		}
	}
};

std::string zmann_parse_errors(const char *p_source) {
	ZMScriptParser parser;
	parser.parse_source_text(String::utf8(p_source), "res://test.zm", false);
	return zmscript_dump_errors(parser);
}

ZMScriptParser::VariableNode *zmann_find_variable(ZMScriptParser::ClassNode *p_class, const char *p_name) {
	for (const ZMScriptParser::ClassNode::Member &member : p_class->members) {
		if (member.type == ZMScriptParser::ClassNode::Member::VARIABLE &&
				member.variable->identifier->name == StringName(p_name)) {
			return member.variable;
		}
	}
	return nullptr;
}

ZMScriptParser::FunctionNode *zmann_find_function(ZMScriptParser::ClassNode *p_class, const char *p_name) {
	for (const ZMScriptParser::ClassNode::Member &member : p_class->members) {
		if (member.type == ZMScriptParser::ClassNode::Member::FUNCTION &&
				member.function->identifier->name == StringName(p_name)) {
			return member.function;
		}
	}
	return nullptr;
}

// "exported type hint usage hint_string|class_name" of the variable `v`.
std::string zmann_export_text(const ZMScriptParser::VariableNode *p_variable) {
	const PropertyInfo &info = p_variable->export_info;
	return std::string(p_variable->exported ? "exported " : "plain ") + std::to_string(info.type) + " " +
			std::to_string(info.hint) + " " + std::to_string(info.usage) + " " + zmscript_utf8(info.hint_string) + "|" +
			zmscript_utf8(info.class_name);
}

} // namespace

TEST_F(ZMScriptAnnotationsTest, RegistryHoldsTheTableInOrder) {
	ZMScriptParser first;
	ZMScriptParser second;
	List<MethodInfo> listing;
	second.get_annotation_list(&listing);
	ASSERT_EQ(listing.size(), int(std::size(zmann_registry_rows)));
	int index = 0;
	for (const MethodInfo &info : listing) {
		const ZMAnnRegistryRow &row = zmann_registry_rows[index++];
		SCOPED_TRACE(row.name);
		EXPECT_EQ(zmscript_utf8(info.name), row.name);
		EXPECT_EQ(zmann_join_arguments(info), row.arguments);
		EXPECT_EQ(zmann_join_defaults(info), row.defaults);
		EXPECT_EQ(info.flags, row.vararg ? uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_VARARG) : uint32_t(METHOD_FLAG_NORMAL));
		const ZMScriptParser::AnnotationInfo *entry = ZMScriptParserTestAccess::registry().getptr(StringName(row.name));
		ASSERT_NE(entry, nullptr);
		EXPECT_EQ(entry->target_kind, row.targets);
	}
	const MethodInfo &custom = ZMScriptParserTestAccess::registry()[StringName("@export_custom")].info;
	EXPECT_EQ(custom.arguments[0].class_name, StringName("PropertyHint"));
	EXPECT_EQ(custom.arguments[0].usage, uint32_t(PROPERTY_USAGE_CLASS_IS_ENUM));
	EXPECT_EQ(custom.arguments[2].class_name, StringName("PropertyUsageFlags"));
	EXPECT_EQ(custom.arguments[2].usage, uint32_t(PROPERTY_USAGE_CLASS_IS_BITFIELD));
	EXPECT_EQ(custom.default_arguments[0].get_type(), Variant::INT);
}

TEST_F(ZMScriptAnnotationsTest, OnlyTheWarningRegionsShareAHandler) {
	ZMScriptParser parser;
	const auto &registry = ZMScriptParserTestAccess::registry();
	const auto start = registry[StringName("@warning_ignore_start")].apply;
	EXPECT_TRUE(start == registry[StringName("@warning_ignore_restore")].apply);
	for (const KeyValue<StringName, ZMScriptParser::AnnotationInfo> &a : registry) {
		EXPECT_NE(a.value.apply, nullptr) << zmscript_utf8(a.key);
		for (const KeyValue<StringName, ZMScriptParser::AnnotationInfo> &b : registry) {
			const bool pair = (a.value.apply == start && b.value.apply == start);
			if (a.key != b.key && !pair) {
				EXPECT_FALSE(a.value.apply == b.value.apply) << zmscript_utf8(a.key) << " " << zmscript_utf8(b.key);
			}
		}
	}
}

TEST_F(ZMScriptAnnotationsTest, SecondRegistrationKeepsTheFirstEntry) {
	ZMScriptParser parser;
	const ZMScriptParser::AnnotationInfo before = ZMScriptParserTestAccess::registry()[StringName("@rpc")];
	EXPECT_FALSE(ZMScriptParser::register_annotation(MethodInfo("@rpc"), ZMScriptParser::AnnotationInfo::VARIABLE,
			nullptr, Vector<Variant>(), true));
	const ZMScriptParser::AnnotationInfo &after = ZMScriptParserTestAccess::registry()[StringName("@rpc")];
	EXPECT_EQ(after.target_kind, before.target_kind);
	EXPECT_TRUE(after.apply == before.apply);
	EXPECT_EQ(after.info.arguments.size(), 4);
	EXPECT_EQ(after.info.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(ZMScriptParserTestAccess::registry().size(), 36u);
}

// The follow-up error of an annotation the parser refused to attach.
#define DROPPED(m_line, m_name) \
	#m_line ":1 Annotation \"" m_name "\" does not precede a valid target, so it will have no effect.\n"

TEST_F(ZMScriptAnnotationsTest, ParserChecksPlacementAndArguments) {
	struct Row {
		const char *source;
		const char *errors;
	};
	const Row rows[] = {
		{ "@exprot\nvar a = 1\n", "1:1 Unrecognized annotation: \"@exprot\".\n" },
		{ "@export\nfunc f():\n\tpass\n", "2:1 Annotation \"@export\" cannot be applied to a function.\n" DROPPED(1, "@export") },
		{ "@export\nconst C = 1\n", "2:1 Annotation \"@export\" cannot be applied to a constant.\n" DROPPED(1, "@export") },
		{ "@rpc\nvar a = 1\n", "2:1 Annotation \"@rpc\" cannot be applied to a variable.\n" DROPPED(1, "@rpc") },
		{ "func f():\n\t@export\n\tvar a = 1\n", "2:2 Annotation \"@export\" is not allowed in this level.\n" },
		{ "@tool\n@abstract\nextends Object\n@abstract\nvar a = 1\n",
			"5:1 Annotation \"@abstract\" cannot be applied to a variable.\n" DROPPED(4, "@abstract") },
		{ "@abstract\nclass I:\n\t@abstract\n\tfunc f()\n", "" },
		{ "@export_range(5)\nvar a: int\n", "1:17 Annotation \"@export_range\" requires at least 2 arguments, but 1 were given.\n" },
		{ "@export_placeholder(\"a\", \"b\")\nvar a: String\n",
			"1:30 Annotation \"@export_placeholder\" requires at most 1 arguments, but 2 were given.\n" },
		{ "@export_color_no_alpha(1)\nvar a: Color\n",
			"1:26 Annotation \"@export_color_no_alpha\" requires at most 0 arguments, but 1 were given.\n" },
		{ "@export_custom(1)\nvar a: int\n", "1:18 Annotation \"@export_custom\" requires at least 2 arguments, but 1 were given.\n" },
		{ "@export_flags()\nvar a: int\n", "1:16 Annotation \"@export_flags\" requires at least 1 arguments, but 0 were given.\n" },
		{ "@rpc(\"a\", \"b\", \"c\", 1, 2)\nfunc f():\n\tpass\n", "1:26 Annotation \"@rpc\" requires at most 4 arguments, but 5 were given.\n" },
		{ "@icon(1)\n", "1:7 Argument 1 of annotation \"@icon\" must be a string literal.\n" },
		{ "@warning_ignore_start(\"a\", x)\n", "1:28 Argument 2 of annotation \"@warning_ignore_start\" must be a string literal.\n" },
		{ "func f():\n\t@warning_ignore_restore(1)\n\tpass\n",
			"2:26 Argument 1 of annotation \"@warning_ignore_restore\" must be a string literal.\n" },
		{ "@export_group(\"g\") var a = 1\n", "1:18 Expected newline after a standalone annotation.\n" },
		{ "func f():\n\t@export_group(\"g\")\n\tpass\n", "2:20 Unexpected standalone annotation.\n" },
		{ "func f():\n\t@warning_ignore_start(\"x\")\n\tpass\n", "" },
		{ "@export_range(0, 10, 0.5, \"or_greater\", \"suffix:m\")\nvar a: float\n", "" },
		{ "@abstract\nsignal s\n", "2:1 Annotation \"@abstract\" cannot be applied to a signal.\n" DROPPED(1, "@abstract") },
		{ "@warning_ignore(\"unused\")\nclass I:\n\tpass\nfunc f():\n\t@warning_ignore(\"a\", \"b\")\n\tvar x = 1\n", "" },
		{ "@rpc\n@rpc(\"any_peer\", \"call_local\", \"reliable\", 3)\nfunc f():\n\tpass\n", "" },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(zmann_parse_errors(row.source), row.errors) << row.source;
	}
}

TEST_F(ZMScriptAnnotationsTest, RefusedAnnotationsAreDropped) {
	for (const char *source : { "@rpc\nvar a = 1\n", "@export_range(5)\nvar a: int\n", "@exprot\nvar a = 1\n" }) {
		ZMScriptParser parser;
		parser.parse_source_text(String::utf8(source), "res://test.zm", false);
		ZMScriptParser::VariableNode *variable = zmann_find_variable(parser.get_tree(), "a");
		ASSERT_NE(variable, nullptr) << source;
		EXPECT_TRUE(variable->annotations.is_empty()) << source;
		EXPECT_FALSE(parser.get_errors().is_empty()) << source;
	}
}

namespace {

struct ZMAnnExportRow {
	const char *source; // the class body after "extends Node" (or the given header)
	const char *expected; // zmann_export_text of variable "v"
	const char *errors;
};

// Analyses `p_source` and returns the export text of its variable "v" followed by the errors.
std::string zmann_analyze_export(const std::string &p_source, std::string *r_errors) {
	ZMScriptAnalysisResult result = zmscript_analyze_source(p_source);
	*r_errors = result.errors;
	if (result.parser->get_tree() == nullptr) {
		return "no tree";
	}
	ZMScriptParser::VariableNode *variable = zmann_find_variable(result.parser->get_tree(), "v");
	return variable == nullptr ? "no variable" : zmann_export_text(variable);
}

void zmann_check_export_rows(const ZMAnnExportRow *p_rows, size_t p_count, const char *p_header) {
	for (size_t i = 0; i < p_count; i++) {
		const std::string source = std::string(p_header) + p_rows[i].source;
		std::string errors;
		EXPECT_EQ(zmann_analyze_export(source, &errors), p_rows[i].expected) << source;
		EXPECT_EQ(errors, p_rows[i].errors) << source;
	}
}

} // namespace

TEST_F(ZMScriptAnnotationsTest, ExportTakesTypeHintAndHintStringFromTheVariable) {
	const ZMAnnExportRow rows[] = {
		{ "@export var v: int\n", "exported 2 0 6 |",
			"" },
		{ "@export var v := 1.5\n", "exported 3 0 6 |",
			"" },
		{ "@export var v = \"text\"\n", "exported 4 0 6 |",
			"" },
		{ "@export var v: Color\n", "exported 20 0 6 |",
			"" },
		{ "@export var v: NodePath\n", "exported 22 0 6 |",
			"" },
		{ "@export var v: Texture2D\n", "exported 24 17 6 Texture2D|",
			"" },
		{ "@export var v: Node2D\n", "exported 24 34 6 Node2D|", "" },
		{ "@export var v: Array[Texture2D]\n", "exported 28 23 6 24/17:Texture2D|",
			"" },
		{ "@export var v: Array\n", "exported 28 0 6 |",
			"" },
		{ "@export var v: Dictionary[String, int]\n", "exported 27 23 6 4:;2:|",
			"" },
		{ "@export var v: Dictionary[String, Variant]\n", "exported 27 23 6 4:;0:|",
			"" },
		{ "@export var v: Dictionary[int, Texture2D]\n", "exported 27 23 6 2:;24/17:Texture2D|",
			"" },
		{ "@export var v: PackedStringArray\n", "exported 34 23 6 4:|",
			"" },
		{ "enum E { RED, DARK_GREEN = 5 }\n@export var v: E\n", "exported 2 2 65542 Red:0,Dark Green:5|/zmscript-analysis/test.zm.E",
			"" },
		{ "@export var v: Variant\n", "exported 0 0 131078 |",
			"" },
		{ "@export var v: Variant = 3\n", "exported 2 0 6 |",
			"" },
		{ "@export var v\n", "exported 0 0 6 |",
			"2:1 Cannot use simple \"@export\" annotation with variable without type or initializer, since type can't be inferred.\n" },
		{ "@export static var v: int\n", "plain 0 0 6 |",
			"2:1 Annotation \"@export\" cannot be applied to a static variable.\n" },
		{ "@export @export_storage var v: int\n", "exported 2 0 6 |",
			"2:9 Annotation \"@export_storage\" cannot be used with another \"@export\" annotation.\n" },
		{ "@export_tool_button(\"Go\") @export var v: int\n", "exported 2 0 6 |",
			"" },
		{ "@export @export_tool_button(\"Go\") var v: int\n", "exported 2 0 6 |",
			"" },
		{ "@export_tool_button(\"Go\") var v: int\n", "plain 0 0 6 |",
			"" },
	};
	zmann_check_export_rows(rows, std::size(rows), "extends Node\n");
	const ZMAnnExportRow resource_rows[] = {
		{ "@export var v: Node2D\n", "exported 24 34 6 Node2D|",
			"2:1 Node export is only supported in Node-derived classes, but the current class inherits \"Resource\".\n" },
		{ "@export var v: Array[Node2D]\n", "exported 24 34 6 Node2D|",
			"2:1 Node export is only supported in Node-derived classes, but the current class inherits \"Resource\".\n" },
		{ "@export var v: Dictionary[int, Node2D]\n", "exported 24 34 6 Node2D|",
			"2:1 Node export is only supported in Node-derived classes, but the current class inherits \"Resource\".\n" },
		{ "@export var v: Texture2D\n", "exported 24 17 6 Texture2D|",
			"" },
	};
	zmann_check_export_rows(resource_rows, std::size(resource_rows), "extends Resource\n");
}

TEST_F(ZMScriptAnnotationsTest, ExportFamilyMembersCheckTheTypeAndJoinTheArguments) {
	const ZMAnnExportRow rows[] = {
		{ "@export_enum(\"A\", \"B:5\") var v: String\n", "exported 4 2 6 A,B:5|",
			"" },
		{ "@export_enum(\"A\", \"B\") var v\n", "exported 2 2 6 A,B|",
			"" },
		{ "@export_enum(\"A\") var v: float\n", "exported 2 2 6 A|",
			"2:1 \"@export_enum\" annotation requires a variable of type \"int\", \"Array[int]\", \"PackedByteArray\", \"PackedInt32Array\", \"PackedInt64Array\", \"String\", \"Array[String]\", or \"PackedStringArray\", but type \"float\" was given instead.\n" },
		{ "@export_file(\"*.png\", \"*.jpg\") var v: String\n", "exported 4 13 6 *.png,*.jpg|",
			"" },
		{ "@export_file(\"*.png\", \"*.jpg\") var v: PackedStringArray\n", "exported 34 23 6 4/13:*.png,*.jpg|",
			"" },
		{ "@export_file(\"*.png,*.jpg\") var v: String\n", "exported 4 13 6 |",
			"2:14 Argument 1 of annotation \"@export_file\" contains a comma. Use separate arguments instead.\n" },
		{ "@export_file(\"\") var v: String\n", "exported 4 13 6 |",
			"2:14 Argument 1 of annotation \"@export_file\" is empty.\n" },
		{ "@export_enum(\"A\", \"B\") var v: PackedStringArray\n", "exported 34 23 6 4/2:A,B|", "" },
		{ "@export_file_path var v: String\n", "exported 4 44 6 |",
			"" },
		{ "@export_dir var v: int\n", "exported 4 14 6 |",
			"2:1 \"@export_dir\" annotation requires a variable of type \"String\", \"Array[String]\", or \"PackedStringArray\", but type \"int\" was given instead.\n" },
		{ "@export_global_file var v: String\n", "exported 4 15 6 |",
			"" },
		{ "@export_global_dir var v: String\n", "exported 4 16 6 |",
			"" },
		{ "@export_multiline var v: Dictionary\n", "exported 27 18 6 |",
			"" },
		{ "@export_multiline var v\n", "exported 4 18 6 |",
			"2:1 \"@export_multiline\" annotation requires a variable of type \"String\", \"Array[String]\", \"PackedStringArray\", \"Dictionary\", or \"Array[Dictionary]\", but type \"Variant\" was given instead.\n" },
		{ "@export_multiline(\"a,b\") var v: String\n", "exported 4 18 6 |",
			"2:19 Argument 1 of annotation \"@export_multiline\" contains a comma. Use separate arguments instead.\n" },
		{ "@export_multiline var v: Dictionary[String, int]\n", "exported 4 18 6 |",
			"" },
		{ "@export_placeholder(\"a,b\") var v: String\n", "exported 4 20 6 a,b|",
			"" },
		{ "@export_placeholder(\"\") var v\n", "exported 4 20 6 |",
			"" },
		{ "@export_range(0, 10) var v: int\n", "exported 2 1 6 0.0,10.0|",
			"" },
		{ "@export_range(0, 10) var v: float\n", "exported 3 1 6 0.0,10.0|",
			"" },
		{ "enum E { A }\n@export_range(0, 10) var v: E\n", "exported 2 1 6 0.0,10.0|",
			"" },
		{ "@export_range(0, 10, 0.5, \"or_greater\", \"suffix:m\") var v: float\n", "exported 3 1 6 0.0,10.0,0.5,or_greater,suffix:m|",
			"" },
		{ "@export_range(0, 10) var v: Array[int]\n", "exported 28 23 6 2/1:0.0,10.0|",
			"" },
		{ "@export_range(0, 10) var v: String\n", "exported 3 1 6 0.0,10.0|",
			"2:1 \"@export_range\" annotation requires a variable of type \"float\", \"Array[float]\", \"PackedFloat32Array\", or \"PackedFloat64Array\", but type \"String\" was given instead.\n" },
		{ "@export_exp_easing var v: int\n", "exported 3 4 6 |",
			"" },
		{ "@export_color_no_alpha var v: Color\n", "exported 20 21 6 |",
			"" },
		{ "@export_color_no_alpha var v: Vector2\n", "exported 20 21 6 |",
			"2:1 \"@export_color_no_alpha\" annotation requires a variable of type \"Color\", \"Array[Color]\", or \"PackedColorArray\", but type \"Vector2\" was given instead.\n" },
		{ "@export_node_path(\"Node2D\", \"Node\") var v: NodePath\n", "exported 22 26 6 Node2D,Node|",
			"" },
		{ "@export_node_path(\"Resource\") var v: NodePath\n", "exported 22 26 6 |",
			"2:19 Invalid argument 1 of annotation \"@export_node_path\": The class \"Resource\" does not inherit \"Node\".\n" },
		{ "@export_node_path(\"Nowhere\") var v: NodePath\n", "exported 22 26 6 |",
			"2:19 Invalid argument 1 of annotation \"@export_node_path\": The class \"Nowhere\" was not found in the global scope.\n" },
		{ "@export_flags(\"A\", \"B:4\") var v: int\n", "exported 2 6 6 A,B:4|",
			"" },
		{ "@export_flags(\"A\") var v: PackedFloat32Array\n", "exported 32 23 6 2/6:A|",
			"" },
		{ "enum E { A }\n@export_flags(\"A\") var v: E\n", "exported 2 6 6 A|",
			"3:1 \"@export_flags\" annotation requires a variable of type \"int\", \"Array[int]\", \"PackedByteArray\", \"PackedInt32Array\", or \"PackedInt64Array\", but type \"test.zm.E\" was given instead.\n" },
		{ "@export_flags_3d_physics var v: float\n", "exported 2 11 6 |",
			"" },
		{ "@export_flags_avoidance var v: int\n", "exported 2 37 6 |",
			"" },
		{ "@export_flags_2d_render var v: String\n", "exported 2 7 6 |",
			"2:1 \"@export_flags_2d_render\" annotation requires a variable of type \"int\", \"Array[int]\", \"PackedByteArray\", \"PackedInt32Array\", or \"PackedInt64Array\", but type \"String\" was given instead.\n" },
	};
	zmann_check_export_rows(rows, std::size(rows), "extends Node\n");
}

TEST_F(ZMScriptAnnotationsTest, FlagListRules) {
	const ZMAnnExportRow rows[] = {
		{ "@export_flags(\":3\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": Expected flag name.\n" },
		{ "@export_flags(\"A:\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": Expected flag value.\n" },
		{ "@export_flags(\"A:x\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": The flag value must be a valid integer.\n" },
		{ "@export_flags(\"A:0\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": The flag value must be at least 1 and at most 2 ** 32 - 1.\n" },
		{ "@export_flags(\"A:4294967295\") var v: int\n", "exported 2 6 6 A:4294967295|",
			"" },
		{ "@export_flags(\"A:4294967296\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": The flag value must be at least 1 and at most 2 ** 32 - 1.\n" },
		{ "@export_flags(\"A:99999999999999999999999\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": The flag value must be at least 1 and at most 2 ** 32 - 1.\n" },
		{ "@export_flags(\"A:-1\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": The flag value must be at least 1 and at most 2 ** 32 - 1.\n" },
		{ "@export_flags(\"A:b:c\") var v: int\n", "exported 2 6 6 |",
			"2:15 Invalid argument 1 of annotation \"@export_flags\": The flag value must be a valid integer.\n" },
	};
	zmann_check_export_rows(rows, std::size(rows), "extends Node\n");
	// 32 flags without values pass; the 33rd needs an explicit value; 10,000 flags stop at the first bad one.
	for (const int count : { 32, 33, 10000 }) {
		std::string arguments;
		for (int i = 0; i < count; i++) {
			arguments += (i > 0 ? ", \"F" : "\"F") + std::to_string(i) + "\"";
		}
		std::string errors;
		const std::string text =
				zmann_analyze_export("extends Node\n@export_flags(" + arguments + ") var v: int\n", &errors);
		EXPECT_EQ(errors, count == 32 ? ""
									  : "2:229 Invalid argument 33 of annotation \"@export_flags\": Starting from argument 33, "
										"the flag value must be specified explicitly.\n")
				<< count;
		EXPECT_EQ(text.substr(0, 15), "exported 2 6 6 ") << count;
		if (count == 32) {
			EXPECT_EQ(text.substr(15, 8), "F0,F1,F2") << count;
		}
	}
}


TEST_F(ZMScriptAnnotationsTest, StorageAndCustomExports) {
	const ZMAnnExportRow rows[] = {
		{ "@export_storage var v: int\n", "exported 2 0 2 |", "" },
		{ "@export_storage var v\n", "exported 0 0 131074 |", "" },
		{ "enum E { A }\n@export_storage var v: E\n", "exported 2 0 65538 |/zmscript-analysis/test.zm.E", "" },
		{ "@export_storage var v: Array[int]\n", "exported 28 31 2 int|", "" },
		{ "@export_storage static var v: int\n", "plain 0 0 6 |",
			"2:1 Annotation \"@export_storage\" cannot be applied to a static variable.\n" },
		{ "@export_storage @export var v: int\n", "exported 2 0 2 |",
			"2:17 Annotation \"@export\" cannot be used with another \"@export\" annotation.\n" },
		{ "@export_custom(1, \"0,10,1\") var v: float\n", "exported 3 1 6 0,10,1|", "" },
		{ "@export_custom(0, \"\", 2) var v: int\n", "exported 2 0 2 |", "" },
		{ "@export_custom(1, \"x\", 0x100000002) var v: int\n", "exported 2 1 2 x|", "" },
		{ "@export_custom(0x100000001, \"x\") var v: int\n", "exported 2 1 6 x|", "" },
		{ "@export_custom(1, v) var v: int\n", "plain 0 0 6 |",
			"2:19 Argument 2 of annotation \"@export_custom\" isn't a constant expression.\n" },
		{ "@export_custom(1, \"x\") static var v: int\n", "plain 0 0 6 |",
			"2:1 Annotation \"@export_custom\" cannot be applied to a static variable.\n" },
	};
	zmann_check_export_rows(rows, std::size(rows), "extends Node\n");
}

TEST_F(ZMScriptAnnotationsTest, GroupsBecomeMembersInOrder) {
	ZMScriptAnalysisResult result = zmscript_analyze_source("extends Node\n"
															"@export_category(\"Stats\")\n"
															"@export_group(\"Body\")\n"
															"@export var a: int\n"
															"@export_group(\"Arm\", \"arm_\")\n"
															"@export_subgroup(\"Hand\", \"hand_\")\n"
															"@export var b: int\n"
															"@export_subgroup(\"Foot\")\n");
	EXPECT_EQ(result.errors, "");
	std::string groups;
	for (const KeyValue<StringName, int> &index : result.parser->get_tree()->members_indices) {
		const ZMScriptParser::ClassNode::Member &member = result.parser->get_tree()->members[index.value];
		if (member.type == ZMScriptParser::ClassNode::Member::GROUP) {
			const PropertyInfo &info = member.annotation->export_info;
			groups += zmscript_utf8(index.key) + " " + zmscript_utf8(info.name) + " " + std::to_string(info.usage) + " " +
					zmscript_utf8(info.hint_string) + " " + std::to_string(info.type) + "\n";
		}
	}
	EXPECT_EQ(groups, "@group_0_ Stats 128  0\n@group_1_ Body 64  0\n@group_3_ Arm 64 arm_ 0\n@group_4_ Hand 256 hand_ 0\n"
					  "@group_6_ Foot 256  0\n");
}

#define RPC_ONCE(m_group) "2:1 Invalid RPC config. The " m_group " must be specified no more than once.\n"

TEST_F(ZMScriptAnnotationsTest, RpcConfiguration) {
	struct Row {
		const char *annotation;
		const char *config;
		const char *errors;
	};
	const Row rows[] = {
		{ "@rpc", "rpc_mode=2", "" },
		{ "@rpc(\"any_peer\", \"call_local\", \"unreliable_ordered\", 2)", "rpc_mode=1 call_local=true transfer_mode=1 channel=2",
			"" },
		{ "@rpc(\"call_remote\", \"reliable\", \"any_peer\")", "rpc_mode=1 call_local=false transfer_mode=2", "" },
		{ "@rpc(\"unreliable\")", "rpc_mode=2 transfer_mode=0", "" },
		{ "@rpc(\"any_peer\", \"authority\")", "rpc_mode=2", RPC_ONCE("permission (\"any_peer\"/\"authority\")") },
		{ "@rpc(\"call_local\", \"call_remote\")", "rpc_mode=2 call_local=false", RPC_ONCE("locality (\"call_local\"/\"call_remote\")") },
		{ "@rpc(\"reliable\", \"unreliable\", \"call_local\")", "rpc_mode=2 call_local=true transfer_mode=0",
			RPC_ONCE("transfer mode (\"reliable\"/\"unreliable\"/\"unreliable_ordered\")") },
		{ "@rpc(\"call_local\", \"call_remote\", \"any_peer\")", "rpc_mode=1 call_local=false",
			RPC_ONCE("locality (\"call_local\"/\"call_remote\")") },
		{ "@rpc(\"sideways\")", "rpc_mode=2",
			"2:1 Invalid RPC argument. Must be one of: \"call_local\"/\"call_remote\" (local calls), \"any_peer\"/\"authority\" "
			"(permission), \"reliable\"/\"unreliable\"/\"unreliable_ordered\" (transfer mode).\n" },
		{ "@rpc(\"authority\", \"call_remote\", \"reliable\", 0x1FFFFFFFF)", "rpc_mode=2 call_local=false transfer_mode=2 channel=-1",
			"" },
		{ "@rpc(\"any_peer\")\n@rpc(\"call_local\")", "rpc_mode=1", "3:1 RPC annotations can only be used once per function.\n" },
	};
	for (const Row &row : rows) {
		const std::string source = std::string("extends Node\n") + row.annotation + "\nfunc f():\n\tpass\n";
		ZMScriptAnalysisResult result = zmscript_analyze_source(source);
		EXPECT_EQ(result.errors, row.errors) << source;
		ZMScriptParser::FunctionNode *function = zmann_find_function(result.parser->get_tree(), "f");
		ASSERT_NE(function, nullptr) << source;
		std::string config;
		if (function->rpc_config.get_type() == Variant::DICTIONARY) {
			const Dictionary dictionary = function->rpc_config;
			for (const char *key : { "rpc_mode", "call_local", "transfer_mode", "channel" }) {
				if (dictionary.has(key)) {
					config += std::string(config.empty() ? "" : " ") + key + "=" +
							zmscript_utf8(String(dictionary[key]));
				}
			}
			EXPECT_EQ(dictionary.size(), int(std::count(config.begin(), config.end(), '=')));
		}
		EXPECT_EQ(config, row.config) << source;
	}
}

TEST_F(ZMScriptAnnotationsTest, ClassAndMemberAnnotations) {
	{
		ZMScriptAnalysisResult result =
				zmscript_analyze_source("@tool\n@icon(\"icons/x.svg\")\n@static_unload\n@abstract\nextends Node\n"
										"@onready var a = 1\n@abstract\nclass Inner:\n\t@abstract\n\tfunc g()\n",
						"res://a/b/s.zm");
		EXPECT_EQ(result.errors, "");
		ZMScriptParser::ClassNode *tree = result.parser->get_tree();
		EXPECT_TRUE(result.parser->is_tool_script());
		EXPECT_EQ(zmscript_utf8(tree->icon_path), "icons/x.svg");
		EXPECT_EQ(zmscript_utf8(tree->simplified_icon_path), "res://a/b/icons/x.svg");
		EXPECT_TRUE(tree->annotated_static_unload);
		EXPECT_TRUE(tree->is_abstract);
		EXPECT_TRUE(tree->onready_used);
		EXPECT_TRUE(zmann_find_variable(tree, "a")->onready);
		ZMScriptParser::ClassNode *inner = tree->get_member("Inner").class_node;
		EXPECT_TRUE(inner->is_abstract);
		EXPECT_TRUE(zmann_find_function(inner, "g")->is_abstract);
	}
	struct IconRow {
		const char *icon;
		const char *simplified;
	};
	for (const IconRow &row : { IconRow{ "../x.svg", "res://a/x.svg" }, IconRow{ "res://x.svg", "res://x.svg" },
				 IconRow{ "", "" }, IconRow{ "/abs/./x.svg", "/abs/x.svg" } }) {
		ZMScriptParser parser;
		parser.parse_source_text(String::utf8((std::string("@icon(\"") + row.icon + "\")\n").c_str()), "res://a/b/s.zm",
				false);
		EXPECT_EQ(zmscript_utf8(parser.get_tree()->icon_path), row.icon);
		EXPECT_EQ(zmscript_utf8(parser.get_tree()->simplified_icon_path), row.simplified) << row.icon;
	}
	struct ErrorRow {
		const char *source;
		const char *errors;
	};
	const ErrorRow rows[] = {
		{ "@static_unload\n@static_unload\nextends Node\n", "2:1 \"@static_unload\" annotation can only be used once per script.\n" },
		{ "@abstract\n@abstract\nextends Node\n", "2:1 \"@abstract\" annotation can only be used once per class.\n" },
		{ "extends Node\n@abstract\nstatic func f()\n",
			"2:1 \"@abstract\" annotation cannot be applied to static functions.\n3:8 A function must either have a \":\" "
			"followed by a body, or be marked as \"@abstract\".\n" },
		{ "@abstract\nextends Node\n@abstract\n@abstract\nfunc f()\n",
			"4:1 \"@abstract\" annotation can only be used once per function.\n" },
		{ "extends Resource\n@onready var a = 1\n", "2:1 \"@onready\" can only be used in classes that inherit \"Node\".\n" },
		{ "extends Resource\n@onready static var a = 1\n", "2:1 \"@onready\" can only be used in classes that inherit \"Node\".\n" },
		{ "extends Node\n@onready static var a = 1\n", "2:1 \"@onready\" annotation cannot be applied to a static variable.\n" },
		{ "extends Node\n@onready @onready var a = 1\n", "2:10 \"@onready\" annotation can only be used once per variable.\n" },
		{ "@tool\n@tool\nextends Node\n", "" },
	};
	for (const ErrorRow &row : rows) {
		EXPECT_EQ(zmscript_analyze_source(row.source).errors, row.errors) << row.source;
	}
}
