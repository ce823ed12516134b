// Test support: a small OS of the tests' own, with the POSIX file backends and a clock the test drives.
#pragma once

#include "core/core_globals.h"
#include "core/os/os.h"
#include "core/os/time.h"
#include "core/variant/dictionary.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"
#include "drivers/unix/ip_unix.h"
#include "drivers/unix/net_socket_unix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/random.h>
#include <string>
#include <vector>

// Until the platform OS class exists, this stands in for it: it registers the POSIX file, directory
// and network backends, keeps "user://" under a directory the test chooses, and reads its date and
// ticks from fields the test sets. Sleeps only advance the clock and are recorded.
class TestOS : public OS {
public:
	String name = "TestPlatform";
	String data_dir = ".";
	String temp_dir = "/tmp";
	DateTime now;
	uint64_t ticks_usec = 0;
	std::vector<uint32_t> sleeps;
	MainLoop *main_loop = nullptr;
	// Off by default: tests of failing entropy rely on the refusal.
	bool kernel_entropy = false;

	TestOS() {
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_USERDATA);
		FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
		DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_RESOURCES);
		DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_USERDATA);
		DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM);
		NetSocketUnix::make_default();
		IPUnix::make_default();
		now.year = 2024;
		now.month = MONTH_MAY;
		now.day = 1;
		now.hour = 13;
		now.minute = 45;
		now.second = 0;
	}

	void set_verbose(bool p_verbose) { _verbose_stdout = p_verbose; }
	void set_writing_movie(bool p_writing) { _writing_movie = p_writing; }
	void set_stderr_enabled(bool p_enabled) { _stderr_enabled = p_enabled; }

	void initialize() override {}
	void initialize_joypads() override {}
	void set_main_loop(MainLoop *p_main_loop) override { main_loop = p_main_loop; }
	void delete_main_loop() override { main_loop = nullptr; }
	void finalize() override {}
	void finalize_core() override {}
	bool _check_internal_feature_support(const String &p_feature) override { return p_feature == "test_platform_tag"; }
	Vector<String> get_video_adapter_driver_info() const override { return Vector<String>(); }
	String read_string_from_stdin(int64_t) override { return String(); }
	PackedByteArray read_buffer_from_stdin(int64_t) override { return PackedByteArray(); }
	Error get_entropy(uint8_t *r_buffer, int p_bytes) override {
		if (!kernel_entropy) {
			return ERR_UNAVAILABLE;
		}
		return getrandom(r_buffer, size_t(p_bytes), 0) == p_bytes ? OK : FAILED;
	}
	Error execute(const String &, const List<String> &, String *, int *, bool, void *, bool) override {
		return ERR_UNAVAILABLE;
	}
	Error create_process(const String &, const List<String> &, int32_t *, bool) override { return ERR_UNAVAILABLE; }
	Error kill(const int32_t &) override { return ERR_UNAVAILABLE; }
	bool is_process_running(const int32_t &) const override { return false; }
	int32_t get_process_exit_code(const int32_t &) const override { return 0; }
	bool has_environment(const String &p_var) const override { return getenv(p_var.utf8().get_data()) != nullptr; }
	String get_environment(const String &p_var) const override {
		const char *value = getenv(p_var.utf8().get_data());
		return value ? String::utf8(value) : String();
	}
	void set_environment(const String &, const String &) const override {}
	void unset_environment(const String &) const override {}
	String get_name() const override { return name; }
	String get_distribution_name() const override { return String(); }
	String get_version() const override { return String(); }
	MainLoop *get_main_loop() const override { return main_loop; }
	DateTime get_datetime(bool) const override { return now; }
	TimeZoneInfo get_time_zone_info() const override { return TimeZoneInfo(); }
	void delay_usec(uint32_t p_usec) const override {
		auto *self = const_cast<TestOS *>(this);
		self->sleeps.push_back(p_usec);
		self->ticks_usec += p_usec;
	}
	uint64_t get_ticks_usec() const override { return ticks_usec; }
	String get_temp_dir() const override { return temp_dir; }
	String get_user_data_dir(const String &p_user_dir) const override { return data_dir.path_join(p_user_dir); }
	using OS::get_user_data_dir;
};

// A TestOS and a Time for the length of one test, with reports routed through the OS as after
// engine set-up; standard error is captured so the loggers' copies stay out of the test output.
class TestOSFixture : public testing::Test {
protected:
	TestOS *os = nullptr;
	Time *time = nullptr;
	bool was_set_up = false;

	void SetUp() override {
		os = memnew<TestOS>();
		if (Time::get_singleton() == nullptr) {
			time = memnew<Time>();
		}
		was_set_up = CoreGlobals::set_up;
	}

	void TearDown() override {
		CoreGlobals::set_up = was_set_up;
		if (time) {
			memdelete(time);
		}
		memdelete(os);
	}
};
