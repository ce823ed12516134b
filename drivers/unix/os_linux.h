// OS_Linux: the concrete OS over the POSIX base on Linux, with the XDG directories.
#pragma once

#include "drivers/unix/os_unix.h"

class OS_Linux : public OS_Unix {
	MainLoop *main_loop = nullptr;

public:
	OS_Linux();

	void initialize() override;
	void initialize_joypads() override {}
	void set_main_loop(MainLoop *p_main_loop) override { main_loop = p_main_loop; }
	void delete_main_loop() override;
	void finalize() override;
	bool _check_internal_feature_support(const String &p_feature) override;
	MainLoop *get_main_loop() const override { return main_loop; }

	// One shared text: feature checks ask for the name on every settings lookup.
	String get_name() const override {
		static const String name = "Linux";
		return name;
	}
	// The application-support folder name, capitalised as on macOS.
	String get_engine_dir_name() const override { return "Zemlo"; }
	String get_data_dir() const override;
	String get_config_dir() const override;
	String get_cache_dir() const override;
};
