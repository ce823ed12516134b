// Test support: a fresh directory under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include "core/string/string.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
	std::string dir;

public:
	TempDir() {
		char name[] = "/tmp/zemlo-test-XXXXXX";
		const char *created = mkdtemp(name);
		dir = created ? created : "";
	}
	~TempDir() {
		if (!dir.empty()) {
			std::error_code ignored;
			std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
					std::filesystem::perm_options::add, ignored);
			std::filesystem::remove_all(dir, ignored);
		}
	}
	TempDir(const TempDir &) = delete;
	TempDir &operator=(const TempDir &) = delete;

	const std::string &path() const { return dir; }
	std::string path(const std::string &p_relative) const { return dir + "/" + p_relative; }
	String str() const { return String::utf8(dir.c_str()); }
	String str(const std::string &p_relative) const { return String::utf8(path(p_relative).c_str()); }

	// Writes a file with exactly these bytes, creating its parent directories.
	void write(const std::string &p_relative, const std::string &p_bytes) const {
		const std::filesystem::path file = path(p_relative);
		std::filesystem::create_directories(file.parent_path());
		std::ofstream out(file, std::ios::binary);
		out << p_bytes;
	}

	std::string read(const std::string &p_relative) const {
		std::ifstream in(path(p_relative), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	bool exists(const std::string &p_relative) const { return std::filesystem::exists(path(p_relative)); }
};
