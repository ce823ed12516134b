// The two run loops: which engine steps run in which order, and the exit code each outcome leaves.
#include "platform/macos/os_macos_headless.h"
#include "platform/macos/os_macos_nsapp.h"

#include "core/os/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the fake engine steps do and what they saw; one run at a time.
struct RunLoopScript {
	Error setup_result = OK;
	int start_result = 0;
	bool start_creates_main_loop = true;
	int frames_until_quit = 3;
	// The frame after which an interrupt arrives; -1 for none.
	int interrupt_after_frame = -1;
	std::vector<std::string> calls;
	int frames = 0;
};

RunLoopScript *run_loop_script = nullptr;

class RunLoopRecordingMainLoop : public MainLoop {
public:
	void initialize() override { run_loop_script->calls.push_back("initialize"); }
	void finalize() override { run_loop_script->calls.push_back("finalize"); }
};

Error run_loop_fake_setup(const char *, int, char **, bool p_second_phase) {
	run_loop_script->calls.push_back(p_second_phase ? "setup+setup2" : "setup");
	return run_loop_script->setup_result;
}

int run_loop_fake_start() {
	run_loop_script->calls.push_back("start");
	if (run_loop_script->start_creates_main_loop) {
		OS::get_singleton()->set_main_loop(memnew<RunLoopRecordingMainLoop>());
	}
	return run_loop_script->start_result;
}

bool run_loop_fake_iteration() {
	run_loop_script->frames++;
	if (run_loop_script->frames == run_loop_script->interrupt_after_frame) {
		OS_MacOS::handle_interrupt_signal(SIGINT);
	}
	return run_loop_script->frames >= run_loop_script->frames_until_quit;
}

void run_loop_fake_cleanup(bool p_force) {
	run_loop_script->calls.push_back(p_force ? "cleanup(force)" : "cleanup");
	OS::get_singleton()->finalize();
}

struct RunLoopCase {
	const char *name;
	Error setup_result;
	int start_result;
	bool start_creates_main_loop;
	int interrupt_after_frame;
	std::vector<std::string> calls;
	int frames;
	int exit_code;
};

template <typename Variant>
void run_with_script(const RunLoopCase &p_case, RunLoopScript &r_script, int &r_exit_code) {
	r_script.setup_result = p_case.setup_result;
	r_script.start_result = p_case.start_result;
	r_script.start_creates_main_loop = p_case.start_creates_main_loop;
	r_script.interrupt_after_frame = p_case.interrupt_after_frame;
	run_loop_script = &r_script;
	OS_MacOS::interrupt_requested = 0;
	char execpath[] = "/opt/zemlo";
	Variant *os = memnew<Variant>(execpath, 0, nullptr);
	os->set_engine_steps({ &run_loop_fake_setup, &run_loop_fake_start, &run_loop_fake_iteration, &run_loop_fake_cleanup });
	os->run();
	r_exit_code = os->get_exit_code();
	os->finalize();
	memdelete(os);
	run_loop_script = nullptr;
	OS_MacOS::interrupt_requested = 0;
	signal(SIGINT, SIG_DFL);
}

const std::vector<std::string> run_loop_full_run = { "setup+setup2", "start", "initialize", "finalize", "cleanup" };

TEST(OSMacOSRunLoops, TheHeadlessLoopRunsTheStepsAndSetsTheExitCode) {
	const RunLoopCase cases[] = {
		{ "frames until the engine quits", OK, 0, true, -1, run_loop_full_run, 3, 0 },
		{ "usage or version shown", ERR_HELP, 0, true, -1, { "setup+setup2" }, 0, 0 },
		{ "refused option", ERR_INVALID_PARAMETER, 0, true, -1, { "setup+setup2" }, 0, 1 },
		{ "failing start", OK, 1, true, -1, { "setup+setup2", "start", "cleanup" }, 0, 1 },
		{ "no main loop", OK, 0, false, -1, { "setup+setup2", "start", "cleanup" }, 0, 0 },
		{ "interrupt", OK, 0, true, 1, run_loop_full_run, 1, 0 },
	};
	for (const RunLoopCase &c : cases) {
		SCOPED_TRACE(c.name);
		RunLoopScript script;
		int exit_code = -1;
		run_with_script<OS_MacOS_Headless>(c, script, exit_code);
		EXPECT_EQ(script.calls, c.calls);
		EXPECT_EQ(script.frames, c.frames);
		EXPECT_EQ(exit_code, c.exit_code);
	}
}

TEST(OSMacOSRunLoops, TheWindowedLoopRunsTheStepsAndSetsTheExitCode) {
	const RunLoopCase cases[] = {
		{ "frames until the engine quits", OK, 0, true, -1, run_loop_full_run, 3, 0 },
		{ "usage or version shown", ERR_HELP, 0, true, -1, { "setup+setup2" }, 0, 0 },
		{ "failed set-up", ERR_CANT_CREATE, 0, true, -1, { "setup+setup2" }, 0, 1 },
		// The main loop the failing start made is still finalised before the clean-up.
		{ "failing start", OK, 1, true, -1, { "setup+setup2", "start", "finalize", "cleanup" }, 0, 1 },
		{ "no main loop", OK, 0, false, -1, { "setup+setup2", "start", "cleanup" }, 0, 0 },
		{ "interrupt", OK, 0, true, 2, run_loop_full_run, 2, 0 },
	};
	for (const RunLoopCase &c : cases) {
		SCOPED_TRACE(c.name);
		RunLoopScript script;
		int exit_code = -1;
		run_with_script<OS_MacOS_NSApp>(c, script, exit_code);
		EXPECT_EQ(script.calls, c.calls);
		EXPECT_EQ(script.frames, c.frames);
		EXPECT_EQ(exit_code, c.exit_code);
	}
}

TEST(OSMacOSRunLoops, TheInterruptHandlerOnlyStoresTheRequest) {
	OS_MacOS::interrupt_requested = 0;
	OS_MacOS::handle_interrupt_signal(SIGTERM);
	EXPECT_EQ(OS_MacOS::interrupt_requested, 0);
	OS_MacOS::install_interrupt_handler();
	raise(SIGINT);
	EXPECT_EQ(OS_MacOS::interrupt_requested, 1);
	OS_MacOS::interrupt_requested = 0;
	signal(SIGINT, SIG_DFL);
}

TEST(OSMacOSRunLoops, AFrameDelayThatMustServeEventsSetsATimerInsteadOfSleeping) {
	char execpath[] = "/opt/zemlo";
	OS_MacOS_NSApp *os = memnew<OS_MacOS_NSApp>(execpath, 0, nullptr);
	os->initialize();
	signal(SIGINT, SIG_DFL);
	// Nothing to wait for: no timer.
	os->add_frame_delay(true, true);
	EXPECT_FALSE(os->has_frame_delay_timer());

	os->set_low_processor_usage_mode(true);
	os->set_low_processor_usage_mode_sleep_usec(200000);
	const uint64_t before = os->get_ticks_usec();
	os->add_frame_delay(true, true);
	EXPECT_TRUE(os->has_frame_delay_timer());
	EXPECT_LT(os->get_ticks_usec() - before, 100000u) << "the delay slept instead of setting a timer";

	// Without events to serve the same delay sleeps, as the OS base does.
	OS_MacOS_NSApp *sleeper = memnew<OS_MacOS_NSApp>(execpath, 0, nullptr);
	sleeper->initialize();
	signal(SIGINT, SIG_DFL);
	sleeper->set_low_processor_usage_mode(true);
	sleeper->set_low_processor_usage_mode_sleep_usec(20000);
	const uint64_t sleep_start = sleeper->get_ticks_usec();
	sleeper->add_frame_delay(true, false);
	EXPECT_FALSE(sleeper->has_frame_delay_timer());
	EXPECT_GE(sleeper->get_ticks_usec() - sleep_start, 19000u);
	sleeper->finalize();
	memdelete(sleeper);
	os->finalize();
	memdelete(os);
}

} // namespace
