// Console output of the engine: lines, errors and the print handlers.
#include "core/string/print_string.h"

#include "core/core_globals.h"
#include "core/math/color.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/string/string.h"
#include "core/variant/variant.h"
#include "core/variant/variant_format.h"

#include <cstdio>
#include <string>

namespace {

thread_local bool is_printing = false;
PrintHandlerRecord *print_handlers = nullptr;

constexpr const char *REENTRY_WARNING = "While attempting to print an error, another error was printed:\n";

enum class PrintKind {
	LINE,
	RAW,
	ERROR,
};

// Through the OS's loggers; while no OS singleton exists, to the standard streams as the standard
// logger would write them.
void write_to_os(const char *p_text, PrintKind p_kind) {
	if (OS *os = OS::get_singleton()) {
		switch (p_kind) {
			case PrintKind::LINE:
				os->print("%s\n", p_text);
				break;
			case PrintKind::RAW:
				os->print("%s", p_text);
				break;
			case PrintKind::ERROR:
				os->printerr("%s\n", p_text);
				break;
		}
		return;
	}
	if (p_kind == PrintKind::ERROR) {
		if (CoreGlobals::print_error_messages) {
			std::fprintf(stderr, "%s\n", p_text);
		}
		return;
	}
	if (!CoreGlobals::print_to_stdout) {
		return;
	}
	std::fprintf(stdout, p_kind == PrintKind::RAW ? "%s" : "%s\n", p_text);
	if (CoreGlobals::flush_stdout_on_print) {
		std::fflush(stdout);
	}
}

// The shared road of every print; `p_handler_text` is what the handlers see (null: no handlers).
void route_print(const String &p_text, PrintKind p_kind, const String *p_handler_text, bool p_rich) {
	const CharString text = p_text.utf8();
	if (!CoreGlobals::set_up) {
		std::fprintf(p_kind == PrintKind::ERROR ? stderr : stdout, "%s\n", text.get_data());
		return;
	}
	if (is_printing) {
		// A print from inside a logger or a handler: routing it again could loop forever.
		std::FILE *stream = p_kind == PrintKind::LINE ? stdout : stderr;
		std::fputs(REENTRY_WARNING, stream);
		std::fprintf(stream, "%s\n", text.get_data());
		return;
	}

	is_printing = true;
	write_to_os(text.get_data(), p_kind);
	if (p_handler_text) {
		const bool is_error = p_kind == PrintKind::ERROR;
		global_lock();
		for (PrintHandlerRecord *record = print_handlers; record; record = record->next) {
			record->callback(record->user_data, *p_handler_text, is_error, p_rich);
		}
		global_unlock();
	}
	is_printing = false;
}

struct TagSequence {
	const char *tag;
	const char *sequence;
};

constexpr TagSequence STYLE_TAGS[] = {
	{ "b", "\033[1m" },
	{ "/b", "\033[22m" },
	{ "i", "\033[3m" },
	{ "/i", "\033[23m" },
	{ "u", "\033[4m" },
	{ "/u", "\033[24m" },
	{ "s", "\033[9m" },
	{ "/s", "\033[29m" },
	{ "code", "\033[2m" },
	{ "/code", "\033[22m" },
	{ "indent", "    " },
	{ "/indent", "" },
	{ "url", "" },
	{ "/url", "" },
	{ "center", "\n\t\t\t" },
	{ "/center", "" },
	{ "right", "\n\t\t\t\t\t\t" },
	{ "/right", "" },
	{ "/color", "\033[39m" },
	{ "/bgcolor", "\033[49m" },
	{ "/fgcolor", "\033[39;49m" },
};

struct NamedColor {
	const char *name;
	const char *foreground;
	const char *background;
	const char *both;
};

constexpr NamedColor TERMINAL_COLORS[] = {
	{ "black", "\033[30m", "\033[40m", "\033[30;40m" },
	{ "red", "\033[91m", "\033[101m", "\033[91;101m" },
	{ "green", "\033[92m", "\033[102m", "\033[92;102m" },
	{ "lime", "\033[92m", "\033[102m", "\033[92;102m" },
	{ "yellow", "\033[93m", "\033[103m", "\033[93;103m" },
	{ "blue", "\033[94m", "\033[104m", "\033[94;104m" },
	{ "magenta", "\033[95m", "\033[105m", "\033[95;105m" },
	{ "pink", "\033[38;5;218m", "\033[48;5;218m", "\033[38;5;218;48;5;218m" },
	{ "purple", "\033[38;5;98m", "\033[48;5;98m", "\033[38;5;98;48;5;98m" },
	{ "cyan", "\033[96m", "\033[106m", "\033[96;106m" },
	{ "white", "\033[97m", "\033[107m", "\033[97;107m" },
	{ "orange", "\033[38;5;208m", "\033[48;5;208m", "\033[38;5;208;48;5;208m" },
	{ "gray", "\033[90m", "\033[100m", "\033[90;100m" },
};

enum class ColorTarget {
	FOREGROUND,
	BACKGROUND,
	BOTH,
};

String color_sequence(const String &p_name, ColorTarget p_target) {
	for (const NamedColor &named : TERMINAL_COLORS) {
		if (p_name != named.name) {
			continue;
		}
		switch (p_target) {
			case ColorTarget::FOREGROUND:
				return named.foreground;
			case ColorTarget::BACKGROUND:
				return named.background;
			case ColorTarget::BOTH:
				return named.both;
		}
	}
	// Any other colour goes out as 24-bit RGB; the fraction of each channel is dropped.
	const Color color = Color::from_string(p_name, Color(0, 0, 0, 1));
	const float red = color.r * 255;
	const float green = color.g * 255;
	const float blue = color.b * 255;
	switch (p_target) {
		case ColorTarget::FOREGROUND:
			return vformat("\033[38;2;%d;%d;%dm", red, green, blue);
		case ColorTarget::BACKGROUND:
			return vformat("\033[48;2;%d;%d;%dm", red, green, blue);
		case ColorTarget::BOTH:
			break;
	}
	return vformat("\033[38;2;%d;%d;%d;48;2;%d;%d;%dm", red, green, blue, red, green, blue);
}

// Appends the tag's sequence and answers true, or answers false for a tag of no table.
struct ColorPrefix {
	const char *prefix;
	int length;
	ColorTarget target;
};

constexpr ColorPrefix COLOR_PREFIXES[] = {
	{ "color=", 6, ColorTarget::FOREGROUND },
	{ "bgcolor=", 8, ColorTarget::BACKGROUND },
	{ "fgcolor=", 8, ColorTarget::BOTH },
};

// The longest tag of the table; longer bracketed text is a tag only when it names a colour.
constexpr int longest_style_tag() {
	int longest = 0;
	for (const TagSequence &entry : STYLE_TAGS) {
		const int length = int(std::char_traits<char>::length(entry.tag));
		longest = length > longest ? length : longest;
	}
	return longest;
}

// Whether the `p_length` code points at `p_from` may be a tag, without copying them: so that text
// full of brackets that are no tags is scanned in linear time.
bool may_be_tag(const String &p_text, int p_from, int p_length) {
	if (p_length <= longest_style_tag()) {
		return true;
	}
	const char32_t *text = p_text.get_data() + p_from;
	for (const ColorPrefix &prefix : COLOR_PREFIXES) {
		int i = 0;
		while (i < prefix.length && text[i] == char32_t(prefix.prefix[i])) {
			i++;
		}
		if (i == prefix.length) {
			return true;
		}
	}
	return false;
}

bool append_tag_sequence(const String &p_tag, String &r_output) {
	for (const TagSequence &entry : STYLE_TAGS) {
		if (p_tag == entry.tag) {
			r_output += entry.sequence;
			return true;
		}
	}
	for (const ColorPrefix &prefix : COLOR_PREFIXES) {
		if (p_tag.begins_with(prefix.prefix)) {
			r_output += color_sequence(p_tag.substr(prefix.length), prefix.target);
			return true;
		}
	}
	return false;
}

String convert_style_tags(const String &p_text) {
	const int text_length = p_text.length();
	String output;
	int position = 0;
	// The first ']' after the last '['; it stays the first one for every later '[' before it.
	int close = -1;
	while (position <= text_length) {
		int open = p_text.find_char('[', position);
		if (open == -1) {
			open = text_length;
		}
		output += p_text.substr(position, open - position);
		if (open == text_length) {
			break;
		}
		if (close <= open) {
			close = p_text.find_char(']', open + 1);
		}
		if (close == -1) {
			output += p_text.substr(open);
			break;
		}
		position = close + 1;
		const int tag_length = close - open - 1;
		if (!may_be_tag(p_text, open + 1, tag_length) ||
				!append_tag_sequence(p_text.substr(open + 1, tag_length), output)) {
			// Not a style tag: print the bracket and scan on from just after it.
			output += U'[';
			position = open + 1;
		}
	}
	output += "\033[0m";
	return output;
}

} // namespace

void add_print_handler(PrintHandlerRecord *p_handler) {
	global_lock();
	p_handler->next = print_handlers;
	print_handlers = p_handler;
	global_unlock();
}

void remove_print_handler(const PrintHandlerRecord *p_handler) {
	global_lock();
	PrintHandlerRecord *previous = nullptr;
	PrintHandlerRecord *l = print_handlers;
	while (l) {
		if (l == p_handler) {
			(previous ? previous->next : print_handlers) = l->next;
			break;
		}
		previous = l;
		l = l->next;
	}
	global_unlock();
	ERR_FAIL_NULL(l);
}

void print_line(const String &p_text) {
	if (!CoreGlobals::print_to_stdout) {
		return;
	}
	route_print(p_text, PrintKind::LINE, &p_text, false);
}

void print_line_rich(const String &p_text) {
	if (!CoreGlobals::print_to_stdout) {
		return;
	}
	route_print(convert_style_tags(p_text), PrintKind::LINE, &p_text, true);
}

void print_raw(const String &p_text) {
	route_print(p_text, PrintKind::RAW, nullptr, false);
}

void print_error(const String &p_text) {
	if (!CoreGlobals::print_error_messages) {
		return;
	}
	route_print(p_text, PrintKind::ERROR, &p_text, false);
}

bool is_verbose_printing_enabled() {
	// The verbose switch belongs to the OS singleton; until one exists nothing is verbose.
	const OS *os = OS::get_singleton();
	return os && os->is_stdout_verbose();
}

String stringify_variants(const Variant *p_values, int64_t p_count) {
	String text;
	for (int64_t i = 0; i < p_count; i++) {
		if (i > 0) {
			text += U' ';
		}
		text += p_values[i].stringify();
	}
	return text;
}
