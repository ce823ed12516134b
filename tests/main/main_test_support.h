// Test support for the start-up steps: an OS whose printed output the test reads, an engine, and
// the start-up state put back afterwards.
#pragma once

#include "core/config/engine.h"
#include "core/core_globals.h"
#include "core/io/logger.h"
#include "main/main_state.h"
#include "servers/display/display_server.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Keeps normal output and error output apart, as the OS print routine and the reports write them.
class MainOutputLogger : public Logger {
public:
	std::string *out;
	std::string *err;

	MainOutputLogger(std::string *r_out, std::string *r_err) :
			out(r_out), err(r_err) {}

	void logv(const char *p_format, va_list p_list, bool p_err) override __attribute__((format(printf, 2, 0))) {
		va_list copy;
		va_copy(copy, p_list);
		const int length = vsnprintf(nullptr, 0, p_format, copy);
		va_end(copy);
		std::string text(size_t(length > 0 ? length : 0), '\0');
		vsnprintf(text.data(), text.size() + 1, p_format, p_list);
		*(p_err ? err : out) += text;
	}
};

// A display driver with the rendering drivers of the platform's windowed driver, registered once
// per program; creating it fails, as it does where no window server exists.
inline void main_test_register_display_driver() {
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		if (strcmp(DisplayServer::get_create_function_name(i), "macos") == 0) {
			return;
		}
	}
	DisplayServer::register_create_function(
			"macos",
			[](const String &, DisplayServer::WindowMode, DisplayServer::VSyncMode, uint32_t, const Vector2i *,
					const Vector2i &, int32_t, int32_t, int64_t, Error &r_error) -> DisplayServer * {
				r_error = ERR_UNAVAILABLE;
				return nullptr;
			},
			[]() {
				Vector<String> drivers;
				drivers.push_back("vulkan");
				drivers.push_back("opengl3");
				drivers.push_back("opengl3_angle");
				drivers.push_back("dummy");
				return drivers;
			});
}

// A TestOS with a recording logger and an Engine, with prints routed as after set-up has begun.
class MainStepFixture : public testing::Test {
protected:
	TestOS *os = nullptr;
	Engine *engine = nullptr;
	std::string out;
	std::string err;
	bool was_set_up = false;

	void SetUp() override {
		MainState::reset();
		os = memnew<TestOS>();
		Vector<Logger *> loggers;
		loggers.push_back(memnew<MainOutputLogger>(&out, &err));
		os->set_logger(memnew<CompositeLogger>(loggers));
		if (Engine::get_singleton() == nullptr) {
			engine = memnew<Engine>();
		}
		was_set_up = CoreGlobals::set_up;
		CoreGlobals::set_up = true;
	}

	void TearDown() override {
		CoreGlobals::set_up = was_set_up;
		if (engine) {
			memdelete(engine);
		}
		memdelete(os);
		MainState::reset();
	}
};
