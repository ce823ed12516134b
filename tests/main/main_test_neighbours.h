// Test support: what the test-only stand-ins of start-up's neighbours record.
#pragma once

#include <string>
#include <vector>


struct MainTestNeighbours {
	// Calls in order: "modules up 1", "modules down 2", ...
	static inline std::vector<std::string> calls;
	static inline double process_time = -1.0;
	// When set, the servers level of the modules adds a text service with features, named "Featured".
	static inline bool add_featured_text_server = false;
};
