// Test support for scripts that run: compiling source through reload, and capturing printed lines.
#pragma once

#include "core/core_globals.h"
#include "core/string/print_string.h"
#include "modules/zmscript/zmscript.h"
#include "tests/modules/zmscript/zmscript_analysis_environment.h"

#include <string>
#include <vector>

// A script made from source text and reloaded; the reload's result in `r_error`.
inline Ref<ZMScript> zm_runtime_script(const std::string &p_source, Error *r_error = nullptr) {
	Ref<ZMScript> script;
	script.instantiate();
	script->set_source_code(String::utf8(p_source.c_str()));
	const Error error = script->reload();
	if (r_error) {
		*r_error = error;
	}
	return script;
}

// The lines printed while an instance lives.
class ZMPrintCapture {
	static void record(void *p_user_data, const String &p_text, bool, bool) {
		static_cast<std::vector<std::string> *>(p_user_data)->push_back(p_text.utf8().get_data());
	}

	PrintHandlerRecord handler{ record, &lines, nullptr };
	bool was_set_up = false;

public:
	std::vector<std::string> lines;

	// Printing reaches the handlers only once the engine counts as set up.
	ZMPrintCapture() {
		was_set_up = CoreGlobals::set_up;
		CoreGlobals::set_up = true;
		add_print_handler(&handler);
	}
	~ZMPrintCapture() {
		remove_print_handler(&handler);
		CoreGlobals::set_up = was_set_up;
	}
	ZMPrintCapture(const ZMPrintCapture &) = delete;
	ZMPrintCapture &operator=(const ZMPrintCapture &) = delete;

	std::string joined() const {
		std::string text;
		for (const std::string &line : lines) {
			text += line + "\n";
		}
		return text;
	}
};
