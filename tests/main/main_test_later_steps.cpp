// Test-only stand-ins, weak so that the real ones win once they are linked: the later start-up
// steps that the first one calls.
#include "main/main.h"

__attribute__((weak)) Error Main::setup2(bool) {
	return ERR_UNAVAILABLE;
}

__attribute__((weak)) void Main::steal_focus_callback() {}
