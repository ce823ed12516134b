// Test support for the script front end: token listings and tree dumps as plain text.
#pragma once

#include "modules/zmscript/zmscript_tokenizer.h"
#include "modules/zmscript/zmscript_tokenizer_buffer.h"

#include <string>

class ZMScriptParser;

// One line per token: kind, literal (type and text), then start and end as line:column.
std::string zmscript_token_text(const ZMScriptTokenizer::Token &p_token);
// Every token of `p_source` up to and including the end of file, one line each.
std::string zmscript_dump_tokens(const String &p_source);
// Every token of a tokenizer up to the end of file.
std::string zmscript_dump_tokens(ZMScriptTokenizer &p_tokenizer);
// The tree of a parsed script as indented text: one node a line, children below.
std::string zmscript_dump_tree(const ZMScriptParser &p_parser);
// The same tree after analysis: names carry their source ("x@member_variable"), declarations,
// returns, loops, functions and expression statements their type ("  => int", "~" for a weak type),
// folded values and the conversion flags.
std::string zmscript_dump_typed_tree(const ZMScriptParser &p_parser);
// The recorded errors, one a line: "line:column message".
std::string zmscript_dump_errors(const ZMScriptParser &p_parser);
// Text as UTF-8 for comparisons and messages.
std::string zmscript_utf8(const String &p_text);
// A ".zmc" file of `p_source`: its tokens without layout tokens, a line and a column entry for the
// first token of each line, identifier characters combined with `p_xor_key`.
Vector<uint8_t> zmscript_write_binary(const String &p_source,
		uint8_t p_xor_key = ZMScriptTokenizerBuffer::IDENTIFIER_XOR_KEY);
