// OS_MacOS: bundles, processes, the desktop shell, dynamic libraries and the login shell's environment.
#include "platform/macos/os_macos.h"

#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/variant/variant_format.h"

#include <cstring>
#include <dlfcn.h>

namespace {

// The options that make the process entry choose the headless variant; a new instance started with
// one of them is the bare executable, never a new application instance.
const char *const os_macos_headless_options[] = {
	"--headless",
	"-h",
	"--help",
	"/?",
	"--version",
	"--dump-zmextension-interface",
	"--dump-extension-api",
	"--dump-zmextension-interface-json",
	"--dump-extension-api-with-docs",
	"--validate-extension-api",
	"--convert-3to4",
	"--validate-conversion-3to4",
	"--doctool",
	"--test",
};

// An application bundle here is a directory named X.app, X.bundle or X.framework that holds its
// executable as Contents/MacOS/X; the answer is that executable, or empty when the path is no bundle.
String os_macos_bundle_executable(const String &p_path) {
	const String path = p_path.trim_suffix("/");
	const String extension = path.get_extension();
	if (extension != "app" && extension != "bundle" && extension != "framework") {
		return String();
	}
	if (!DirAccess::dir_exists_absolute(path)) {
		return String();
	}
	const String executable = path.path_join("Contents/MacOS").path_join(path.get_file().get_basename());
	return FileAccess::exists(executable) ? executable : String();
}

// Characters a URL fragment may hold as they are; everything else is percent-encoded.
bool os_macos_is_fragment_character(uint8_t p_byte) {
	if ((p_byte >= 'a' && p_byte <= 'z') || (p_byte >= 'A' && p_byte <= 'Z') || (p_byte >= '0' && p_byte <= '9')) {
		return true;
	}
	for (const char *allowed = "!$&'()*+,-./:;=?@_~"; *allowed; allowed++) {
		if (p_byte == uint8_t(*allowed)) {
			return true;
		}
	}
	return false;
}

String os_macos_percent_encode_fragment(const String &p_text) {
	static const char hex_digits[] = "0123456789ABCDEF";
	const CharString utf8 = p_text.utf8();
	const char *bytes = utf8.get_data();
	String encoded;
	for (int i = 0; i < utf8.length(); i++) {
		const uint8_t byte = uint8_t(bytes[i]);
		if (os_macos_is_fragment_character(byte)) {
			encoded += char32_t(byte);
			continue;
		}
		encoded += char32_t('%');
		encoded += char32_t(hex_digits[byte >> 4]);
		encoded += char32_t(hex_digits[byte & 15]);
	}
	return encoded;
}

// The URL scheme of a text that parses as a URL as it is; empty when it has none or does not parse.
String os_macos_url_scheme(const String &p_text) {
	for (int i = 0; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		if (c <= 32 || c >= 127 || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
				c == '{' || c == '|' || c == '}') {
			return String();
		}
	}
	const int colon = p_text.find_char(':');
	if (colon <= 0) {
		return String();
	}
	for (int i = 0; i < colon; i++) {
		const char32_t c = p_text[i];
		const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
		const bool later = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
		if (!letter && !(i > 0 && later)) {
			return String();
		}
	}
	return p_text.substr(0, colon);
}

// The desktop's opener stands in for the workspace: it gets one URL and runs detached.
void os_macos_open_with_desktop(OS_Unix *p_os, const String &p_url) {
	List<String> arguments;
	arguments.push_back(p_url);
	p_os->OS_Unix::create_process("xdg-open", arguments, nullptr, false);
}

bool os_macos_is_skipped_shell_variable(const String &p_name) {
	static const char *const kept_out[] = { "SHELL", "USER", "COMMAND_MODE", "TMPDIR", "TERM_SESSION_ID", "PWD",
		"OLDPWD", "SHLVL", "HOME", "DISPLAY", "LOGNAME", "TERM", "COLORTERM", "_" };
	for (const char *name : kept_out) {
		if (p_name == name) {
			return true;
		}
	}
	return p_name.begins_with("__CF") || p_name.begins_with("XPC_") || p_name.begins_with("__ZEMLO");
}

} // namespace

bool OS_MacOS::selects_headless(const char *p_argument) {
	for (const char *option : os_macos_headless_options) {
		if (strcmp(p_argument, option) == 0) {
			return true;
		}
	}
	return false;
}

String OS_MacOS::resolve_bundle_executable(const String &p_path) {
	const String bundle_executable = os_macos_bundle_executable(p_path);
	if (!bundle_executable.is_empty()) {
		return bundle_executable;
	}
	// A framework directory holds its executable under the directory's own base name.
	if (DirAccess::dir_exists_absolute(p_path)) {
		const String inner = p_path.path_join(p_path.trim_suffix("/").get_file().get_basename());
		if (FileAccess::exists(inner) && !DirAccess::dir_exists_absolute(inner)) {
			return inner;
		}
	}
	return p_path;
}

Error OS_MacOS::open_dynamic_library(const String &p_path, void *&r_library_handle, LibraryLoadOptions *p_options) {
	const String executable_dir = get_executable_path().get_base_dir();
	String candidate = resolve_bundle_executable(p_path);
	if (!FileAccess::exists(candidate)) {
		candidate = resolve_bundle_executable(executable_dir.path_join(p_path.get_file()));
	}
	if (!FileAccess::exists(candidate)) {
		candidate = resolve_bundle_executable(executable_dir.path_join("../Frameworks").path_join(p_path.get_file()));
	}
	if (!FileAccess::exists(candidate)) {
		// The system's own library search applies to the name as given.
		candidate = resolve_bundle_executable(p_path);
	} else if (candidate.is_relative_path() && candidate.find_char('/') == -1) {
		// A bare name found in the working directory must not send the loader through its search path.
		candidate = "./" + candidate;
	}

	r_library_handle = dlopen(candidate.utf8().get_data(), RTLD_NOW);
	if (r_library_handle == nullptr) {
		ERR_REPORT("Parameter \"p_library_handle\" is null.",
				vformat("Can't open dynamic library: %s. Error: %s.", p_path, String::utf8(dlerror())));
		return ERR_CANT_OPEN;
	}
	if (p_options && p_options->r_resolved_path) {
		*p_options->r_resolved_path = candidate;
	}
	return OK;
}

Error OS_MacOS::create_process(const String &p_path, const List<String> &p_arguments, int32_t *r_child_id,
		bool p_open_console) {
	const String bundle_executable = os_macos_bundle_executable(p_path);
	if (bundle_executable.is_empty()) {
		return OS_Unix::create_process(p_path, p_arguments, r_child_id, p_open_console);
	}
	// A bundle starts as a new instance of its application, with this process's environment.
	int32_t child_id = 0;
	const Error err = OS_Unix::create_process(bundle_executable, p_arguments, &child_id, false);
	if (err != OK) {
		return ERR_CANT_FORK;
	}
	if (r_child_id) {
		*r_child_id = child_id;
	}
	return OK;
}

Error OS_MacOS::create_instance(const List<String> &p_arguments, int32_t *r_child_id) {
	for (const String &argument : p_arguments) {
		if (selects_headless(argument.utf8().get_data())) {
			return OS_Unix::create_process(get_executable_path(), p_arguments, r_child_id, false);
		}
	}
	const String executable_dir = get_executable_path().get_base_dir();
	if (executable_dir.ends_with(".app/Contents/MacOS")) {
		return create_process(executable_dir.get_base_dir().get_base_dir(), p_arguments, r_child_id, false);
	}
	return create_process(get_executable_path(), p_arguments, r_child_id, false);
}

Error OS_MacOS::open_with_program(const String &p_program, const List<String> &p_paths) {
	if (p_program.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	const String bundle_executable = os_macos_bundle_executable(p_program);
	if (bundle_executable.is_empty()) {
		return OS_Unix::create_process(p_program, p_paths, nullptr, false);
	}
	List<String> paths;
	for (const String &path : p_paths) {
		if (!path.is_empty()) {
			paths.push_back(path);
		}
	}
	if (paths.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	return OS_Unix::create_process(bundle_executable, paths, nullptr, false) == OK ? OK : ERR_CANT_FORK;
}

String OS_MacOS::file_url_of(const String &p_path) {
	const String scheme = os_macos_url_scheme(p_path);
	if (!scheme.is_empty() && scheme != "file") {
		return p_path;
	}
	const String with_scheme = p_path.begins_with("file://") ? p_path : "file://" + p_path;
	return os_macos_percent_encode_fragment(with_scheme);
}

Error OS_MacOS::shell_open(const String &p_uri) {
	os_macos_open_with_desktop(this, file_url_of(p_uri));
	return OK;
}

Error OS_MacOS::shell_show_in_file_manager(String p_path, bool p_open_folder) {
	const String plain_path = p_path.trim_prefix("file://");
	const bool open_folder = p_open_folder && DirAccess::dir_exists_absolute(plain_path) &&
			os_macos_bundle_executable(plain_path).is_empty();
	// The desktop's file manager cannot select an item: it is shown by opening its folder.
	const String target = open_folder ? plain_path : plain_path.trim_suffix("/").get_base_dir();
	os_macos_open_with_desktop(this, file_url_of(target));
	return OK;
}

void OS_MacOS::import_shell_environment(const String &p_env_listing) const {
	const PackedStringArray lines = p_env_listing.split("\n", true);
	for (const String &line : lines) {
		const PackedStringArray pieces = line.split("=", true);
		// A value that holds an equals sign gives more pieces and is left out.
		if (pieces.size() != 2 || os_macos_is_skipped_shell_variable(pieces[0])) {
			continue;
		}
		set_environment(pieces[0], pieces[1]);
	}
}

void OS_MacOS::load_shell_environment() const {
	static bool shell_environment_loaded = false;
	if (shell_environment_loaded) {
		return;
	}
	shell_environment_loaded = true;
	if (has_environment("TERM") || has_environment("__ZEMLO_SHELL_ENV_SET")) {
		return;
	}
	List<String> arguments;
	arguments.push_back("-c");
	arguments.push_back(". /etc/zshrc;. /etc/zprofile;. ~/.zshenv;. ~/.zshrc;. ~/.zprofile;env");
	String output;
	if (const_cast<OS_MacOS *>(this)->execute("zsh", arguments, &output) == OK) {
		import_shell_environment(output);
	}
	set_environment("__ZEMLO_SHELL_ENV_SET", "1");
}
