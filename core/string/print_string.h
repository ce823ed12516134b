// Console output of the engine: lines, errors and the print handlers.
#pragma once

#include <cstdint>

class String;
class Variant;

using PrintHandlerFunc = void (*)(void *p_user_data, const String &p_text, bool p_error, bool p_rich);

// Owned by the registering code, which keeps it alive while it is registered.
struct PrintHandlerRecord {
	PrintHandlerFunc callback = nullptr;
	void *user_data = nullptr;
	PrintHandlerRecord *next = nullptr;
};

void add_print_handler(PrintHandlerRecord *p_handler);
void remove_print_handler(const PrintHandlerRecord *p_handler);

void print_line(const String &p_text);
// Turns the bracketed style tags into terminal escape sequences first.
void print_line_rich(const String &p_text);
void print_raw(const String &p_text);
void print_error(const String &p_text);

// Whether verbose messages are printed; guards every verbose message of the engine.
bool is_verbose_printing_enabled();

// The text forms of the values joined by single spaces.
String stringify_variants(const Variant *p_values, int64_t p_count);
