// Console output of the engine: lines, errors and the print handlers.
#pragma once

class String;

void print_error(const String &p_text);

// Whether verbose messages are printed; guards every verbose message of the engine.
bool is_verbose_printing_enabled();
