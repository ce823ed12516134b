// Process-wide console switches, plain bytes read without locks.
#pragma once

struct CoreGlobals {
	// Raised by start-up at its first set-up step, lowered when clean-up begins. While it is
	// down, reports and prints go straight to the standard streams.
	static inline bool set_up = false;
	static inline bool print_error_messages = true;
	static inline bool print_to_stdout = true;
	static inline bool flush_stdout_on_print = true;
	// Whether pools and tables report what is still in use when they are torn down.
	static inline bool leak_reporting_enabled = true;
};
