// File paths held as Strings: normalisation, roots, directory and file parts, joining and relative paths.
#include "core/string/string.h"

#include "core/string/char_utils.h"

namespace {

// The characters a file name may not contain, in the order they are replaced.
const char *const invalid_filename_chars = ":/\\?*\"|%<>";

int last_separator(const String &p_path) {
	const int slash = p_path.rfind_char('/');
	const int backslash = p_path.rfind_char('\\');
	return slash > backslash ? slash : backslash;
}

// Splits off the root of a path: a scheme, a network share, the UNIX root or a drive.
String split_root(String &r_path) {
	const int scheme_end = r_path.find("://");
	if (scheme_end > 0) {
		bool plain_scheme = true;
		for (int i = 0; i < scheme_end; i++) {
			if (!is_ascii_alphanumeric(r_path[i])) {
				plain_scheme = false;
				break;
			}
		}
		if (plain_scheme) {
			const String root = r_path.substr(0, scheme_end + 3);
			r_path = r_path.substr(scheme_end + 3);
			return root;
		}
	}
	int root_length = 0;
	if (r_path.is_unc_path()) {
		root_length = 2;
	} else if (r_path.begins_with("/") || r_path.begins_with("\\")) {
		root_length = 1;
	} else {
		int drive_end = r_path.find(":/");
		if (drive_end == -1) {
			drive_end = r_path.find(":\\");
		}
		// The colon must come before any '/', so that "a/b:/c" is not a drive path.
		if (drive_end != -1 && drive_end < r_path.find_char('/')) {
			root_length = drive_end + 2;
		}
	}
	if (root_length == 0) {
		return String();
	}
	const String root = r_path.substr(0, root_length);
	r_path = r_path.substr(root_length);
	return root;
}

} // namespace

String String::simplify_path() const {
	String path = *this;
	const String root = split_root(path);
	path = path.replace_char('\\', '/');
	while (true) {
		const String merged = path.replace("//", "/");
		if (merged == path) {
			break;
		}
		path = merged;
	}
	const PackedStringArray pieces = path.split("/", false);
	// A ".." above an absolute root has nowhere to go, except in "res://" paths, which keep it.
	const bool rooted = is_absolute_path() && !begins_with("res://");
	PackedStringArray kept;
	for (const String &piece : pieces) {
		if (piece == ".") {
			continue;
		}
		if (piece == "..") {
			if (kept.is_empty()) {
				if (rooted) {
					continue;
				}
			} else if (kept[kept.size() - 1] != "..") {
				kept.remove_at(kept.size() - 1);
				continue;
			}
		}
		kept.push_back(piece);
	}
	return root + String("/").join(kept);
}

bool String::is_absolute_path() const {
	const int own_length = length();
	if (own_length == 0) {
		return false;
	}
	const char32_t first = get_data()[0];
	if (first == '/' || first == '\\') {
		return true;
	}
	return own_length > 1 && (find(":/") != -1 || find(":\\") != -1);
}

bool String::is_relative_path() const {
	return !is_absolute_path();
}

bool String::is_unc_path() const {
	return begins_with("//") || begins_with("\\\\");
}

String String::get_base_dir() const {
	int root_length = 0;
	int position = find("://");
	if (position != -1) {
		root_length = position + 3;
	} else {
		position = find(":/");
		if (position == -1) {
			position = find(":\\");
		}
		if (position != -1) {
			root_length = position + 2;
		} else if (is_unc_path()) {
			// The root of a network share path is "//server/share/".
			int server_end = find_char('/', 2);
			if (server_end == -1) {
				server_end = find_char('\\', 2);
			}
			int share_end = find_char('/', server_end + 1);
			if (share_end == -1) {
				share_end = find_char('\\', server_end + 1);
			}
			if (share_end != -1) {
				root_length = share_end + 1;
			}
		} else if (begins_with("/")) {
			root_length = 1;
		}
	}
	const String base = root_length > 0 ? substr(0, root_length) : String();
	const String rest = root_length > 0 ? substr(root_length) : *this;
	const int separator = last_separator(rest);
	if (separator == -1) {
		return base;
	}
	return base + rest.substr(0, separator);
}

String String::get_file() const {
	const int separator = last_separator(*this);
	if (separator == -1) {
		return *this;
	}
	return substr(separator + 1);
}

String String::get_extension() const {
	const int dot = rfind_char('.');
	if (dot == -1 || dot < last_separator(*this)) {
		return String();
	}
	return substr(dot + 1);
}

String String::get_basename() const {
	const int dot = rfind_char('.');
	if (dot == -1 || dot < last_separator(*this)) {
		return *this;
	}
	return substr(0, dot);
}

String String::path_join(const String &p_path) const {
	if (is_empty()) {
		return p_path;
	}
	if (ends_with("/") || p_path.begins_with("/")) {
		return *this + p_path;
	}
	return *this + "/" + p_path;
}

String String::relative_path_to(const String &p_path) const {
	String source = replace_char('\\', '/');
	String destination = p_path.replace_char('\\', '/');
	if (!source.ends_with("/")) {
		source += "/";
	}
	if (!destination.ends_with("/")) {
		destination += "/";
	}

	if (source.begins_with("res://") && destination.begins_with("res://")) {
		source = source.replace("res://", "/");
		destination = destination.replace("res://", "/");
	} else if (source.begins_with("user://") && destination.begins_with("user://")) {
		source = source.replace("user://", "/");
		destination = destination.replace("user://", "/");
	} else if (!(source.begins_with("/") && destination.begins_with("/"))) {
		// Different drives (or schemes) have no relative path between them.
		const String source_root = source.get_slicec('/', 0);
		const String destination_root = destination.get_slicec('/', 0);
		if (source_root != destination_root) {
			return p_path;
		}
		source = source.substr(source_root.length());
		destination = destination.substr(destination_root.length());
	}

	// Both now begin and end with '/'.
	const PackedStringArray source_dirs = source.substr(1, source.length() - 2).split("/");
	const PackedStringArray destination_dirs = destination.substr(1, destination.length() - 2).split("/");
	int64_t common = 0;
	while (common < source_dirs.size() && common < destination_dirs.size() &&
			source_dirs[common] == destination_dirs[common]) {
		common++;
	}

	String relative = String("../").repeat(int(source_dirs.size() - common));
	for (int64_t i = common; i < destination_dirs.size(); i++) {
		relative += destination_dirs[i] + "/";
	}
	if (relative.is_empty()) {
		return "./";
	}
	return relative;
}

String String::relative_path_to_file(const String &p_file) const {
	const String source = replace_char('\\', '/');
	const String destination = p_file.get_base_dir().replace_char('\\', '/');
	const String relative = source.relative_path_to(destination);
	if (relative == destination) {
		return p_file;
	}
	return relative + p_file.get_file();
}

bool String::is_resource_file() const {
	return begins_with("res://") && find("::") == -1;
}

bool String::is_valid_filename() const {
	const String stripped = strip_edges();
	if (*this != stripped || stripped.is_empty()) {
		return false;
	}
	for (const char *c = invalid_filename_chars; *c; c++) {
		if (find_char(char32_t(static_cast<unsigned char>(*c))) != -1) {
			return false;
		}
	}
	return true;
}

String String::validate_filename() const {
	return strip_edges().replace_chars(invalid_filename_chars, '_');
}
