// Tests of the script tokens and the source text tokenizer.
#include "modules/zmscript/zmscript_tokenizer.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

using Token = ZMScriptTokenizer::Token;

namespace {

struct TokenCase {
	const char *source;
	const char *tokens;
};

void expect_token_cases(const std::vector<TokenCase> &p_cases) {
	for (const TokenCase &c : p_cases) {
		EXPECT_EQ(zmscript_dump_tokens(String::utf8(c.source)), c.tokens) << "source: " << c.source;
	}
}

} // namespace

TEST(ZMScriptTokenTest, NamesAndClassification) {
	EXPECT_STREQ(Token(Token::TK_EOF).get_name(), "End of file");
	EXPECT_STREQ(Token(Token::TK_CONST_NAN).get_name(), "NaN");
	EXPECT_STREQ(Token(Token::TK_CLASS_NAME).get_name(), "class_name");
	{
		ReportCapture capture;
		EXPECT_STREQ(Token(Token::Type(100)).get_name(), "<error>");
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message, "Using token type out of the enum.");
	}

	Token identifier(Token::TK_IDENTIFIER);
	identifier.source = "speed";
	EXPECT_EQ(identifier.get_quoted_name(), "identifier \"speed\"");
	identifier.source = String();
	EXPECT_EQ(identifier.get_quoted_name(), "identifier \"\"");
	EXPECT_EQ(Token(Token::TK_IF).get_quoted_name(), "\"if\"");
	EXPECT_EQ(Token(Token::TK_NEWLINE).get_quoted_name(), "\"Newline\"");

	for (Token::Type type : { Token::TK_NEWLINE, Token::TK_PARENTHESIS_OPEN, Token::TK_EQUAL, Token::TK_ERROR }) {
		EXPECT_FALSE(Token(type).can_precede_binary_operator()) << type;
	}
	for (Token::Type type : { Token::TK_IDENTIFIER, Token::TK_LITERAL, Token::TK_SELF, Token::TK_BRACKET_CLOSE,
				 Token::TK_CONST_NAN }) {
		EXPECT_TRUE(Token(type).can_precede_binary_operator()) << type;
	}
	EXPECT_FALSE(Token(Token::TK_SELF).is_identifier());
	EXPECT_FALSE(Token(Token::TK_UNDERSCORE).is_identifier());
	EXPECT_TRUE(Token(Token::TK_MATCH).is_identifier());
	EXPECT_TRUE(Token(Token::TK_CONST_TAU).is_identifier());
	EXPECT_TRUE(Token(Token::TK_CLASS).is_node_name());
	EXPECT_TRUE(Token(Token::TK_SELF).is_node_name());
	EXPECT_TRUE(Token(Token::TK_UNDERSCORE).is_node_name());
	EXPECT_TRUE(Token(Token::TK_NOT).is_node_name());
	EXPECT_FALSE(Token(Token::TK_ANNOTATION).is_node_name());
	EXPECT_FALSE(Token(Token::TK_LITERAL).is_node_name());
	EXPECT_FALSE(Token(Token::TK_PLUS).is_node_name());
}

TEST(ZMScriptTokenizerTest, LinesAndIndentation) {
	expect_token_cases({
			{ "a", "Identifier StringName:a 1:1-2:1\nNewline 1:1-1:2\nEnd of file 2:1-2:1\n" },
			{ "a\n", "Identifier StringName:a 1:1-1:2\nNewline 1:2-1:3\nEnd of file 3:1-3:1\n" },
			{ "if x:\n\tpass\n",
					"if String:if 1:1-1:3\nIdentifier StringName:x 1:4-1:5\n: 1:5-1:6\nNewline 1:6-1:7\n"
					"Indent 2:1-2:2\npass String:pass 2:2-2:6\nNewline 2:6-2:7\nDedent 4:1-4:2\n"
					"End of file 4:1-4:1\n" },
			// Blank and comment lines give no newline and leave the levels alone.
			{ "a\n\n  # note\n\nb\n",
					"Identifier StringName:a 1:1-1:2\nNewline 1:2-1:3\nIdentifier StringName:b 5:1-5:2\n"
					"Newline 5:2-5:3\nEnd of file 7:1-7:1\n" },
			// A backslash joins lines; its continuation line keeps the levels.
			{ "a = \\\n  1\n",
					"Identifier StringName:a 1:1-1:2\n= 1:3-1:4\nLiteral int:1 2:3-2:4\nNewline 2:4-2:5\n"
					"End of file 4:1-4:1\n" },
			{ "a \\ b", "Identifier StringName:a 1:1-1:2\nError String:Expected new line after \"\\\". 1:3-1:4\n"
						"Identifier StringName:b 1:5-2:1\nNewline 1:5-1:6\nEnd of file 2:1-2:1\n" },
			{ "a\rb", "Identifier StringName:a 1:1-1:2\n"
					  "Error String:Stray carriage return character in source code. 1:1-1:3\n"
					  "Identifier StringName:b 1:3-2:1\nNewline 1:3-1:4\nEnd of file 2:1-2:1\n" },
	});
}

TEST(ZMScriptTokenizerTest, IndentationErrorsStartAtColumnOne) {
	// Levels 4 and 8, then a line at width 6: one dedent and the unindent error; width 6 is then a level.
	const std::string levels = zmscript_dump_tokens(String("a\n    b\n        c\n      d\n      e\n"));
	EXPECT_EQ(levels, "Identifier StringName:a 1:1-1:2\nNewline 1:2-1:3\nIndent 2:1-2:5\n"
					  "Identifier StringName:b 2:5-2:6\nNewline 2:6-2:7\nIndent 3:1-3:9\n"
					  "Identifier StringName:c 3:9-3:10\nNewline 3:10-3:11\n"
					  "Error String:Unindent doesn't match the previous indentation level. 4:1-4:8\n"
					  "Dedent 4:1-4:8\nIdentifier StringName:d 4:7-4:8\nNewline 4:8-4:9\n"
					  "Identifier StringName:e 5:7-5:8\nNewline 5:8-5:9\nDedent 7:1-7:2\nDedent 7:1-7:2\n"
					  "End of file 7:1-7:1\n");
	const std::string characters = zmscript_dump_tokens(String("a\n\tb\nc\n  d\n"));
	EXPECT_NE(characters.find("Error String:Used space character for indentation instead of tab as used before in "
							  "the file. 4:1-4:3\n"),
			std::string::npos)
			<< characters;
	const std::string mixed = zmscript_dump_tokens(String("a\n \tb\n"));
	EXPECT_NE(mixed.find("Error String:Mixed use of tabs and spaces for indentation. 2:1-2:3\n"), std::string::npos)
			<< mixed;
}

TEST(ZMScriptTokenizerTest, KeywordsAgainstIdentifiers) {
	expect_token_cases({
			{ "match when PI TAU INF NAN", "match String:match 1:1-1:6\nwhen String:when 1:7-1:11\n"
										   "PI String:PI 1:12-1:14\nTAU String:TAU 1:15-1:18\n"
										   "INF String:INF 1:19-1:22\nNaN String:NAN 1:23-2:1\nNewline 1:25-1:26\n"
										   "End of file 2:1-2:1\n" },
			{ "true false null _ _a Match nan", "Literal bool:true 1:1-1:5\nLiteral bool:false 1:6-1:11\n"
												"Literal 1:12-1:16\n_ String:_ 1:17-1:18\n"
												"Identifier StringName:_a 1:19-1:21\nIdentifier StringName:Match 1:22-1:27\n"
												"Identifier StringName:nan 1:28-2:1\nNewline 1:30-1:31\n"
												"End of file 2:1-2:1\n" },
			{ "@tool @", "Annotation StringName:@tool 1:1-1:6\nAnnotation StringName:@ 1:7-2:1\n"
						 "Error String:Expected annotation identifier after \"@\". 1:7-2:1\nNewline 1:7-1:8\n"
						 "End of file 2:1-2:1\n" },
	});
}

TEST(ZMScriptTokenizerTest, NumberForms) {
	expect_token_cases({
			{ "1_000 0x1F 0b101 1. .5 1e3", "Literal int:1000 1:1-1:6\nLiteral int:31 1:7-1:11\nLiteral int:5 1:12-1:17\n"
											"Literal float:1.0 1:18-1:20\nLiteral float:0.5 1:21-1:23\n"
											"Literal float:1000.0 1:24-2:1\nNewline 1:26-1:27\nEnd of file 2:1-2:1\n" },
			{ "x = -5", "Identifier StringName:x 1:1-1:2\n= 1:3-1:4\nLiteral int:-5 1:5-2:1\nNewline 1:6-1:7\n"
						"End of file 2:1-2:1\n" },
			{ "x-5", "Identifier StringName:x 1:1-1:2\n- 1:2-1:3\nLiteral int:5 1:3-2:1\nNewline 1:3-1:4\n"
					 "End of file 2:1-2:1\n" },
			{ "x.5", "Identifier StringName:x 1:1-1:2\nLiteral float:0.5 1:2-2:1\nNewline 1:3-1:4\nEnd of file 2:1-2:1\n" },
			{ "=-0x1F", "= 1:1-1:2\nLiteral int:-31 1:2-2:1\nNewline 1:6-1:7\nEnd of file 2:1-2:1\n" },
			{ "0x", "Error String:Expected hexadecimal digit after \"0x\". 1:1-2:2\nNewline 1:2-1:3\nEnd of file 2:1-2:1\n" },
			{ "0B2 ", "Error String:Expected binary digit after \"0b\". 1:3-1:4\nLiteral int:2 1:3-1:4\nNewline 1:4-1:5\n"
					  "End of file 2:1-2:1\n" },
			{ "1.2.3 ", "Literal float:1.2 1:1-1:4\nError String:Cannot use a decimal point twice in a number. 1:4-1:5\n"
						"Literal float:0.3 1:4-1:6\nNewline 1:6-1:7\nEnd of file 2:1-2:1\n" },
			{ "12abc ", "Literal int:12 1:1-1:3\nError String:Invalid numeric notation. 1:1-1:3\n"
						"Identifier StringName:abc 1:3-1:6\nNewline 1:6-1:7\nEnd of file 2:1-2:1\n" },
			{ "1..5 ", "Literal int:1 1:1-1:2\n.. 1:2-1:4\nLiteral int:5 1:4-1:5\nNewline 1:5-1:6\nEnd of file 2:1-2:1\n" },
			{ "1__0 ", "Literal int:10 1:1-1:5\n"
					   "Error String:Multiple underscores cannot be adjacent in a numeric literal. 1:3-1:4\n"
					   "Newline 1:5-1:6\nEnd of file 2:1-2:1\n" },
	});
}

TEST(ZMScriptTokenizerTest, SignRule) {
	// After an operand a sign is an operator; elsewhere it belongs to the number.
	EXPECT_EQ(zmscript_dump_tokens(String("-2 ** 2 ")),
			"Literal int:-2 1:1-1:3\n** 1:4-1:6\nLiteral int:2 1:7-1:8\nNewline 1:8-1:9\nEnd of file 2:1-2:1\n");
	EXPECT_EQ(zmscript_dump_tokens(String("-x ** 2 ")),
			"- 1:1-1:2\nIdentifier StringName:x 1:2-1:3\n** 1:4-1:6\nLiteral int:2 1:7-1:8\nNewline 1:8-1:9\n"
			"End of file 2:1-2:1\n");
	EXPECT_EQ(zmscript_dump_tokens(String("(1)+2 ")),
			"( 1:1-1:2\nLiteral int:1 1:2-1:3\n) 1:3-1:4\n+ 1:4-1:5\nLiteral int:2 1:5-1:6\nNewline 1:6-1:7\n"
			"End of file 2:1-2:1\n");
}

TEST(ZMScriptTokenizerTest, StringFormsAndEscapes) {
	expect_token_cases({
			{ "\"a\\tb\" 'c' \"\"\"x\"y\"\"\" ", "Literal String:a\tb 1:1-1:7\nLiteral String:c 1:8-1:11\n"
												 "Literal String:x\"y 1:12-1:21\nNewline 1:21-1:22\nEnd of file 2:1-2:1\n" },
			{ "r\"a\\\"b\" ", "Literal String:a\\\"b 1:1-1:8\nNewline 1:8-1:9\nEnd of file 2:1-2:1\n" },
			{ "&\"name\" ^\"a/b\" & x", "Literal StringName:name 1:1-1:8\nLiteral NodePath:a/b 1:9-1:15\n& 1:16-1:17\n"
									  "Identifier StringName:x 1:18-2:1\nNewline 1:18-1:19\nEnd of file 2:1-2:1\n" },
			{ "\"\\u00e9\\uD83D\\uDE00\" ", "Literal String:é😀 1:1-1:21\nNewline 1:21-1:22\nEnd of file 2:1-2:1\n" },
			{ "\"\\U01F600\" ", "Literal String:😀 1:1-1:11\nNewline 1:11-1:12\nEnd of file 2:1-2:1\n" },
			{ "\"a\\uDE00b\" ", "Literal String:ab 1:1-1:11\n"
							   "Error String:Invalid UTF-16 sequence in string, unpaired trail surrogate. 1:7-1:9\n"
							   "Newline 1:11-1:12\nEnd of file 2:1-2:1\n" },
			{ "\"\\uD83Dx\" ", "Literal String:x 1:1-1:10\n"
							  "Error String:Invalid UTF-16 sequence in string, unpaired lead surrogate 1:6-1:8\n"
							  "Newline 1:10-1:11\nEnd of file 2:1-2:1\n" },
			{ "\"\\q\" ", "Literal String: 1:1-1:5\nError String:Invalid escape in string. 1:2-1:4\nNewline 1:5-1:6\n"
						 "End of file 2:1-2:1\n" },
			{ "\"\\u12G4\" ", "Literal String:G4 1:1-1:9\n"
							 "Error String:Invalid hexadecimal digit in unicode escape sequence. 1:6-1:7\n"
							 "Newline 1:9-1:10\nEnd of file 2:1-2:1\n" },
			{ "\"a\nb\" x", "Literal String:a\nb 1:1-2:3\nIdentifier StringName:x 2:4-3:1\nNewline 2:4-2:5\n"
						   "End of file 3:1-3:1\n" },
			{ "\"a\\\nb\" ", "Literal String:ab 1:1-2:3\nNewline 2:3-2:4\nEnd of file 3:1-3:1\n" },
			{ "\"abc", "Error String:Unterminated string. 1:1-2:1\nNewline 1:4-1:5\nEnd of file 2:1-2:1\n" },
	});
}

TEST(ZMScriptTokenizerTest, OperatorsMarkersAndBrackets) {
	expect_token_cases({
			{ "<<<<<<< x", "VCS conflict marker 1:1-1:8\nIdentifier StringName:x 1:9-2:1\nNewline 1:9-1:10\n"
						   "End of file 2:1-2:1\n" },
			{ "<<< ", "<< 1:1-1:3\n< 1:3-1:4\nNewline 1:4-1:5\nEnd of file 2:1-2:1\n" },
			{ "======= ", "VCS conflict marker 1:1-1:8\nNewline 1:8-1:9\nEnd of file 2:1-2:1\n" },
			{ "=== ", "== 1:1-1:3\n= 1:3-1:4\nNewline 1:4-1:5\nEnd of file 2:1-2:1\n" },
			{ "**= <<= >>= -> ... ? ` $ ",
					"**= 1:1-1:4\n<<= 1:5-1:8\n>>= 1:9-1:12\n-> 1:13-1:15\n... 1:16-1:19\n? 1:20-1:21\n` 1:22-1:23\n"
					"$ 1:24-1:25\nNewline 1:25-1:26\nEnd of file 2:1-2:1\n" },
			{ "(])", "( 1:1-1:2\nError String:Closing \"]\" doesn't match the opening \"(\". 1:2-1:3\n"
					 "Error String:Closing \")\" doesn't have an opening counterpart. 1:3-2:1\nNewline 1:3-1:4\n"
					 "End of file 2:1-2:1\n" },
			{ "a\u00a0§", "Identifier StringName:a 1:1-1:2\nError String:Invalid white space character U+00A0. 1:2-1:3\n"
						   "Error String:Invalid character \"§\" (U+00A7). 1:3-2:1\nNewline 1:3-1:4\nEnd of file 2:1-2:1\n" },
	});
}

TEST(ZMScriptTokenizerTest, MultilineModeAndExpressionBlocks) {
	ZMScriptTokenizerText tokenizer;
	tokenizer.set_source_code("f(\n    a,\n\tb \\\n)\n");
	tokenizer.set_multiline_mode(true);
	EXPECT_EQ(zmscript_dump_tokens(tokenizer), "Identifier StringName:f 1:1-1:2\n( 1:2-1:3\n"
											   "Identifier StringName:a 2:5-2:6\n, 2:6-2:7\n"
											   "Identifier StringName:b 3:2-3:3\n) 4:1-4:2\nEnd of file 6:1-6:1\n");

	ZMScriptTokenizerText popped;
	ReportCapture capture;
	popped.pop_expression_indented_block();
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"indent_stack_stack.is_empty()\" is true.");
	EXPECT_EQ(capture.only().file, "modules/zmscript/zmscript_tokenizer");
}

TEST(ZMScriptTokenizerTest, CursorPlace) {
	ZMScriptTokenizerText end_only;
	end_only.set_source_code("abc de");
	end_only.set_cursor_position(1, 4);
	EXPECT_EQ(end_only.scan().cursor_place, ZMScriptTokenizer::CURSOR_END);
	EXPECT_EQ(end_only.scan().cursor_place, ZMScriptTokenizer::CURSOR_NONE);

	ZMScriptTokenizerText both;
	both.set_source_code("abc de");
	both.set_cursor_position(1, 5);
	EXPECT_EQ(both.scan().cursor_place, ZMScriptTokenizer::CURSOR_END);
	EXPECT_EQ(both.scan().cursor_place, ZMScriptTokenizer::CURSOR_BEGINNING);
}
