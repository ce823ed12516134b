// Test support: token listings.
#include "tests/modules/zmscript/zmscript_test_tools.h"

std::string zmscript_utf8(const String &p_text) {
	return std::string(p_text.utf8().get_data());
}

std::string zmscript_token_text(const ZMScriptTokenizer::Token &p_token) {
	std::string text = p_token.get_name();
	if (p_token.literal.get_type() != Variant::NIL) {
		text += " " + zmscript_utf8(Variant::get_type_name(p_token.literal.get_type())) + ":" +
				zmscript_utf8(String(p_token.literal));
	}
	text += " " + std::to_string(p_token.start_line) + ":" + std::to_string(p_token.start_column) + "-" +
			std::to_string(p_token.end_line) + ":" + std::to_string(p_token.end_column);
	return text;
}

std::string zmscript_dump_tokens(ZMScriptTokenizer &p_tokenizer) {
	std::string text;
	// Bounded so that a tokenizer that never ends fails the test instead of hanging it.
	for (int i = 0; i < 100000; i++) {
		const ZMScriptTokenizer::Token token = p_tokenizer.scan();
		text += zmscript_token_text(token) + "\n";
		if (token.type == ZMScriptTokenizer::Token::TK_EOF) {
			break;
		}
	}
	return text;
}

std::string zmscript_dump_tokens(const String &p_source) {
	ZMScriptTokenizerText tokenizer;
	tokenizer.set_source_code(p_source);
	return zmscript_dump_tokens(tokenizer);
}
