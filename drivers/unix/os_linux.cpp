// OS_Linux: start-up of the POSIX layer and the directories Linux keeps per user.
#include "drivers/unix/os_linux.h"

#include "core/os/main_loop.h"
#include "core/os/memory.h"

OS_Linux::OS_Linux() = default;

void OS_Linux::initialize() {
	initialize_core();
}

void OS_Linux::delete_main_loop() {
	if (main_loop) {
		memdelete(main_loop);
	}
	main_loop = nullptr;
}

void OS_Linux::finalize() {
	delete_main_loop();
}

bool OS_Linux::_check_internal_feature_support(const String &p_feature) {
	return p_feature == "pc";
}

String OS_Linux::get_data_dir() const {
	return xdg_base_dir("XDG_DATA_HOME", ".local/share");
}

String OS_Linux::get_config_dir() const {
	return xdg_base_dir("XDG_CONFIG_HOME", ".config");
}

String OS_Linux::get_cache_dir() const {
	return xdg_base_dir("XDG_CACHE_HOME", ".cache");
}
