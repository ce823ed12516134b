// The report of a project that could not be loaded, with a hint at what the user probably did.
#include "main/main_setup_steps.h"

#include "core/io/file_access.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"

namespace {

String main_project_error_found_hint(const String &p_file) {
	return "\"" + p_file +
			"\" was found in the current working directory. To be able to load a project from the CWD, use the "
			"`disable_path_overrides=no` SCons option when compiling Zemlo.\n";
}

} // namespace

void main_setup_report_project_error(const String &p_execpath, const String &p_starting_directory) {
	OS *os = OS::get_singleton();
	String message = "Error: Couldn't load project data at path \"" + os->get_cwd() +
			"\". Is the .pck file missing?\n\n";
	const String pack_name = p_execpath.get_file().get_basename();
	if (FileAccess::exists(p_starting_directory.path_join(pack_name + ".pck"))) {
		message += main_project_error_found_hint(pack_name + ".pck");
	} else if (FileAccess::exists(p_starting_directory.path_join("project.zemlo"))) {
		message += main_project_error_found_hint("project.zemlo");
	} else {
		message += "If you've renamed the executable, the associated .pck file should also be renamed to match the "
				   "executable's name (without the extension).\n";
	}
	report_error("setup", "main/main", 2125, message);
	os->alert(message, "ALERT!");
}
