// Test support: the standard output of a shell command, to compare against the system's own tools.
#pragma once

#include <cstdio>
#include <string>

// Standard output of a shell command, or nothing when it fails to run.
inline std::string command_output(const std::string &p_command) {
	std::string output;
	FILE *pipe = popen(p_command.c_str(), "r");
	if (pipe == nullptr) {
		return output;
	}
	char buffer[4096];
	size_t read = 0;
	while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
		output.append(buffer, read);
	}
	pclose(pipe);
	return output;
}

inline bool tool_available(const char *p_tool) {
	return !command_output(std::string("command -v ") + p_tool + " 2>/dev/null").empty();
}

