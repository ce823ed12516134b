// Tests of the script parser: tree dumps of valid programs, error tables and recovery.
#include "modules/zmscript/zmscript_parser.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ZMScriptTreeCase {
	const char *source;
	const char *tree;
};

struct ZMScriptErrorCase {
	const char *source;
	const char *errors;
	// Binary tokens have no columns and no source text; where they give more than that
	// difference, the errors expected from the ".zmc" form of the program.
	const char *binary_errors = nullptr;
};

const ZMScriptTreeCase zmscript_tree_cases[] = {
	{ "", "class:\n" },
	{ "# only a comment\n\n", "class:\n" },
	{ "class_name Player extends Node2D\n", "class Player extends Node2D:\n" },
	{ "extends \"res://base.zm\".Inner\nclass_name Foo\n", "class Foo extends \"res://base.zm\" Inner:\n" },
	{ "var a := 1 + 2 * 3\nconst B: int = -2 ** 2\n",
			"class:\n  var a: = (1 + (2 * 3))\n  const B: int = (-2 ** 2)\n" },
	{ "var c = -x ** 2\nvar d = not a in b and c or d\n",
			"class:\n  var c = (-(x ** 2))\n  var d = (((not (a in b)) and c) or d)\n" },
	{ "var e = a & b == c\nvar f = a | b ^ c & d\nvar g = a << 1 + 2\n",
			"class:\n  var e = ((a & b) == c)\n  var f = (a | (b ^ (c & d)))\n  var g = (a << (1 + 2))\n" },
	{ "var h = a ** b ** c\nvar i = a - b - c\nvar j = x if c else y if d else z\n",
			"class:\n  var h = ((a ** b) ** c)\n  var i = ((a - b) - c)\n  var j = (x if c else (y if d else z))\n" },
	{ "var k = a + b as int\nvar l = x is not Node\nvar m = a not in b\n",
			"class:\n  var k = ((a + b) as int)\n  var l = (not (x is Node))\n  var m = (not (a in b))\n" },
	{ "var n = [1, 2,]\nvar o = {a = 1, \"b\" = 2}\nvar p = {1: 2, x: [3]}\n",
			"class:\n  var n = [1, 2]\n  var o = {a = 1, \"b\" = 2}\n  var p = {1: 2, x: [3]}\n" },
	{ "var q = f(1, 2,).g[0].h(a)\nvar r = (a + b) * c\nvar s = $Path/To/%Node\nvar t = %Unique\n",
			"class:\n  var q = f(1, 2).g[0].h(a)\n  var r = ((a + b) * c)\n  var s = $\"Path/To/%Node\"\n  var t = \"%Unique\"\n" },
	{ "var u = preload(\"res://a.zm\")\nvar v = &\"name\"\nvar w = ^\"a/b\"\nvar x = match.when\n",
			"class:\n  var u = preload(\"res://a.zm\")\n  var v = &\"name\"\n  var w = ^\"a/b\"\n  var x = match.when\n" },
	{ "var y: Array[int] = []\nvar z: Dictionary[String, Node.Inner]\nvar pi = PI * TAU\n",
			"class:\n  var y: Array[int] = []\n  var z: Dictionary[String, Node.Inner]\n  var pi = (PI * TAU)\n" },
	{ "signal hit(a, b: int)\nenum {A, B = 3}\nenum Named {X, Y,}\n",
			"class:\n  signal hit(a, b)\n  enum {A, B = 3}\n  enum Named {X, Y}\n" },
	{ "class Inner extends Base:\n\tvar q = 1\n\tfunc f(): pass\n",
			"class:\n  class Inner extends Base:\n    var q = 1\n    func f():\n      pass\n" },
	{ "var p:\n\tget:\n\t\treturn 1\n\tset(value):\n\t\tp = value\nvar s: int: set = set_s, get = get_s\n",
			"class:\n  var p\n    set(value):\n      p = value\n    get:\n      return 1\n  var s: int setget(set_s, get_s)\n" },
	{ "static func f(a, b := 2, ...rest) -> void:\n\tpass\nfunc g(): pass; return\n",
			"class:\n  static func f(a, b: = 2, ...rest) -> void:\n    pass\n  func g():\n    pass\n    return\n" },
	{ "func f(x):\n\tif x:\n\t\tpass\n\telif y:\n\t\treturn 1\n\telse:\n\t\treturn 2\n",
			"class:\n  func f(x):\n    if x:\n      pass\n    else:\n      if y:\n        return 1\n      else:\n        return 2\n" },
	{ "func f():\n\tfor i: int in range(3):\n\t\tif i: continue\n\t\tbreak\n\twhile true:\n\t\tbreakpoint\n",
			"class:\n  func f():\n    for i: int in range(3):\n      if i:\n        continue\n      break\n    while true:\n      breakpoint\n" },
	{ "func f():\n\tvar a = 1\n\tconst B = 2\n\ta += B\n\ta **= 2\n\tassert(a, \"m\",)\n\tawait get().x\n",
			"class:\n  func f():\n    var a = 1\n    const B = 2\n    a += B\n    a **= 2\n    assert(a, \"m\")\n    (await get().x)\n" },
	{ "func f(v):\n\tmatch v:\n\t\t1, 2: pass\n\t\t[var a, ..]: return a\n\t\t{\"k\": var b, \"j\", ..} when b: pass\n\t\tvar c: pass\n\t\t_: pass\n",
			"class:\n  func f(v):\n    match v:\n      1, 2:\n        pass\n      [var a, ..]:\n        return a\n      {\"k\": var b, \"j\", ..} when b:\n        pass\n      var c:\n        pass\n      _:\n        pass\n" },
	{ "func f():\n\tvar g = func(x): return x + 1\n\th(func(): pass, 2)\n\tsuper()\n\tsuper.f(self)\n",
			"class:\n  func f():\n    var g = func(x) { return (x + 1) }\n    h(func() { pass }, 2)\n    super.f()\n    super.f(self)\n" },
	{ "func f():\n\tcall(func():\n\t\tvar a = 1\n\t\treturn a\n\t, 3)\n",
			"class:\n  func f():\n    call(func() { var a = 1; return a }, 3)\n" },
};

const ZMScriptErrorCase zmscript_error_cases[] = {
	{ "onready var a\n", "1:1 The \"onready\" keyword was removed in Zemlo 4. Use the \"@onready\" annotation instead.\n" },
	{ "export var a\n", "1:1 The \"export\" keyword was removed in Zemlo 4. Use an export annotation (\"@export\", \"@export_range\", etc.) instead.\n" },
	{ "remote func f(): pass\n", "1:1 The \"remote\" keyword was removed in Zemlo 4. Use the \"@rpc\" annotation with \"any_peer\" instead.\n" },
	{ "tool\n", "1:1 The \"tool\" keyword was removed in Zemlo 4. Use the \"@tool\" annotation instead.\n" },
	{ "func f():\n\tyield()\n", "2:2 \"yield\" was removed in Zemlo 4. Use \"await\" instead.\n2:7 Expected statement, found \"(\" instead.\n" },
	{ "var a = b ? c : d\n", "1:11 Unexpected \"?\" in source. If you want a ternary operator, use \"truthy_value if true_condition else falsy_value\".\n1:11 Expected end of statement after variable declaration, found \"Identifier\" instead.\n" },
	{ "foo\n", "1:1 Unexpected identifier \"foo\" in class body.\n" },
	{ "@tooling\n", "1:1 Unrecognized annotation: \"@tooling\".\n" },
	{ "@deprecated(\"x\")\nvar a\n", "1:1 \"@deprecated\" annotation does not exist. Use \"## @deprecated: Reason here.\" instead.\n" },
	{ "class_name A\nclass_name B\n", "2:1 \"class_name\" can only be used once.\n" },
	{ "extends A\nextends B\n", "2:1 \"extends\" can only be used once.\n" },
	{ "static signal s\n", "1:1 Expected \"func\" or \"var\" after \"static\".\n" },
	{ "var a\nconst a = 1\n", "2:7 Constant \"a\" has the same name as a previously declared variable.\n" },
	{ "func f():\n\tvar a = b = c\n", "2:12 Assignment is not allowed inside an expression.\n" },
	{ "func f():\n\tf() = 1\n", "2:6 Only identifier, attribute access, and subscription access can be used as assignment target.\n" },
	{ "func f():\n\tbreak\n", "2:2 Cannot use \"break\" outside of a loop.\n" },
	{ "func f():\n\telse\n", "2:2 Expected statement, found \"else\" instead.\n" },
	{ "func f(a = 1, b): pass\n", "1:15 Cannot have mandatory parameters after optional parameters.\n" },
	{ "func f(a, a): pass\n", "1:11 Parameter with name \"a\" was already declared for this function.\n" },
	{ "func _init():\n\treturn 1\n", "2:2 Constructor cannot return a value.\n" },
	{ "func f(a):\n\tvar a = 1\n", "2:6 There is already a parameter named \"a\" declared in this scope.\n" },
	{ "func f():\n\tmatch x:\n\t\t..: pass\n", "3:3 Rest pattern can only be used inside array and dictionary patterns.\n" },
	{ "var a = (1 +\n", "1:12 Expected expression after \"+\" operator.\n1:12 Expected closing \")\" after grouping expression.\n" },
	{ "var d = {a = 1, b: 2}\n", "1:18 Expected \"=\" after dictionary key. Mixing dictionary styles is not allowed.\n" },
	{ "var x: void\n", "1:8 \"void\" is only allowed for a function return type.\n" },
	// The binary stream ends on the last token's line.
	{ "func f():\n\tpass\n\t\tpass\n", "3:1 Expected statement, found \"Indent\" instead.\n5:1 Expected end of file.\n",
			"3:1 Expected statement, found \"Indent\" instead.\n3:1 Expected end of file.\n" },
};

std::string zmscript_parse_dump(const char *p_source, std::string *r_errors = nullptr) {
	ZMScriptParser parser;
	parser.parse_source_text(String::utf8(p_source), "res://test.zm", false);
	if (r_errors != nullptr) {
		*r_errors = zmscript_dump_errors(parser);
	}
	return zmscript_dump_tree(parser);
}

// What errors read like from binary tokens: every column is 1 and identifiers are quoted as "".
std::string zmscript_binary_form_of_errors(const std::string &p_errors) {
	std::string result;
	size_t start = 0;
	while (start < p_errors.size()) {
		const size_t end = p_errors.find('\n', start);
		std::string line = p_errors.substr(start, end - start);
		start = end == std::string::npos ? p_errors.size() : end + 1;
		const size_t colon = line.find(':');
		const size_t space = line.find(' ');
		if (colon != std::string::npos && space != std::string::npos && colon < space) {
			line = line.substr(0, colon) + ":1" + line.substr(space);
		}
		const size_t quoted = line.find("identifier \"");
		if (quoted != std::string::npos) {
			const size_t open = quoted + strlen("identifier \"");
			line.erase(open, line.find('"', open) - open);
		}
		result += line + "\n";
	}
	return result;
}

std::string zmscript_parse_binary_dump(const char *p_source, std::string *r_errors = nullptr) {
	ZMScriptParser parser;
	const Error error = parser.parse_token_buffer(zmscript_write_binary(String::utf8(p_source)), "res://test.zmc");
	EXPECT_NE(error, ERR_INVALID_DATA) << p_source;
	if (r_errors != nullptr) {
		*r_errors = zmscript_dump_errors(parser);
	}
	return zmscript_dump_tree(parser);
}

} // namespace

TEST(ZMScriptParserTest, ProgramsDumpTheirTree) {
	for (const ZMScriptTreeCase &c : zmscript_tree_cases) {
		std::string errors;
		EXPECT_EQ(zmscript_parse_dump(c.source, &errors), c.tree) << "source:\n" << c.source;
		EXPECT_EQ(errors, "") << "source:\n" << c.source;
	}
}

TEST(ZMScriptParserTest, ErrorTable) {
	for (const ZMScriptErrorCase &c : zmscript_error_cases) {
		std::string errors;
		zmscript_parse_dump(c.source, &errors);
		EXPECT_EQ(errors, c.errors) << "source:\n" << c.source;
	}
}

TEST(ZMScriptParserTest, BinaryTokensGiveTheSameTreeAndErrors) {
	for (const ZMScriptTreeCase &c : zmscript_tree_cases) {
		std::string errors;
		EXPECT_EQ(zmscript_parse_binary_dump(c.source, &errors), c.tree) << "source:\n" << c.source;
		EXPECT_EQ(errors, "") << "source:\n" << c.source;
	}
	for (const ZMScriptErrorCase &c : zmscript_error_cases) {
		std::string errors;
		zmscript_parse_binary_dump(c.source, &errors);
		const std::string expected = c.binary_errors != nullptr ? c.binary_errors : zmscript_binary_form_of_errors(c.errors);
		EXPECT_EQ(errors, expected) << "source:\n" << c.source;
	}
}

TEST(ZMScriptParserTest, RecoveryParsesTheNextStatement) {
	const char *source = "func f():\n\tvar = 1\n\tvar ok = 2\n\telse\n\treturn ok\n";
	std::string errors;
	const std::string tree = zmscript_parse_dump(source, &errors);
	EXPECT_EQ(errors, "2:2 Expected variable name after \"var\".\n4:2 Expected statement, found \"else\" instead.\n");
	EXPECT_EQ(tree, "class:\n  func f():\n    var ok = 2\n    return ok\n");
	EXPECT_EQ(zmscript_parse_binary_dump(source, &errors), tree);
	EXPECT_EQ(errors, zmscript_binary_form_of_errors("2:2 Expected variable name after \"var\".\n4:2 Expected statement, found \"else\" instead.\n"));
}

TEST(ZMScriptParserTest, TooManyStatementErrors) {
	std::string source = "func f():\n";
	for (int i = 0; i < 102; i++) {
		source += "\telse\n";
	}
	std::string errors;
	zmscript_parse_dump(source.c_str(), &errors);
	int count = 0;
	for (size_t at = errors.find("Expected statement"); at != std::string::npos; at = errors.find("Expected statement", at + 1)) {
		count++;
	}
	EXPECT_EQ(count, 102);
	EXPECT_NE(errors.find("Too many statement errors."), std::string::npos);
	// One statement fewer is tolerated.
	std::string fewer = "func f():\n";
	for (int i = 0; i < 101; i++) {
		fewer += "\telse\n";
	}
	zmscript_parse_dump(fewer.c_str(), &errors);
	EXPECT_EQ(errors.find("Too many statement errors."), std::string::npos);
}

TEST(ZMScriptParserTest, NestingBeyondTheBoundIsRefused) {
	std::string source = "var a = ";
	for (int i = 0; i < 10000; i++) {
		source += "(";
	}
	std::string errors;
	zmscript_parse_dump(source.c_str(), &errors);
	EXPECT_NE(errors.find("Nesting is too deep: more than 64 levels."), std::string::npos);

	std::string within = "var a = ";
	for (int i = 0; i < 30; i++) {
		within += "[";
	}
	for (int i = 0; i < 30; i++) {
		within += "]";
	}
	zmscript_parse_dump(within.c_str(), &errors);
	EXPECT_EQ(errors, "");
}

TEST(ZMScriptParserTest, MalformedInputGivesErrorsNotCrashes) {
	// Every prefix of a program that uses most forms: each is parsed to errors and a tree.
	const std::string program = "@export var a: Array[int] = [1, {b = 2}]\nclass I extends \"x\".Y:\n\tenum {A}\n"
								"func f(x := 1, ...r) -> int:\n\tmatch x:\n\t\t[var q, ..] when q: return (func(): pass)\n"
								"\tvar s = $a/%b if x is not int else ^\"p\"\n\tfor i in x: while i: i -= 1\n";
	for (size_t length = 0; length <= program.size(); length++) {
		ZMScriptParser parser;
		parser.parse_source_text(String::utf8(program.substr(0, length).c_str()), "res://t.zm", false);
		EXPECT_NE(parser.get_tree(), nullptr) << length;
	}
	for (const char *source : { "\\", "\"\"\"", ")]}", "func(", "var a = func():\n", "match\n", "@", "$", "%%%",
				 "class A:\nclass", "\t\t\tpass", "a\n\t\tb\n\tc\n", "var a: Array[Array[int]]", "enum {" }) {
		ZMScriptParser parser;
		parser.parse_source_text(String::utf8(source), "res://t.zm", false);
		EXPECT_NE(parser.get_tree(), nullptr) << source;
		EXPECT_FALSE(parser.get_errors().is_empty()) << source;
	}
}
