// Test support: the standard output of a shell command, for comparisons with the system's tools.
#pragma once

#include <cstdio>
#include <string>

inline std::string command_output(const std::string &p_command) {
	std::string output;
	FILE *pipe = popen(p_command.c_str(), "r");
	if (!pipe) {
		return output;
	}
	char buffer[4096];
	size_t got;
	while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
		output.append(buffer, got);
	}
	pclose(pipe);
	return output;
}
