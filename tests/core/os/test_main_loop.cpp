// MainLoop: each step dispatches to the script method of the same name, and finalising detaches the script.
#include "core/os/main_loop.h"

#include "core/object/class_db.h"
#include "core/object/script_instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A script that defines the steps named in `defined` and logs every call it answers.
class StepScript : public ScriptInstance {
public:
	std::vector<std::string> defined;
	std::vector<std::string> *calls;
	Variant process_result;

	StepScript(std::vector<std::string> p_defined, std::vector<std::string> *r_calls, Variant p_process_result) :
			defined(std::move(p_defined)), calls(r_calls), process_result(std::move(p_process_result)) {}

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override {
		const std::string name = String(p_method).utf8().get_data();
		if (std::find(defined.begin(), defined.end(), name) == defined.end()) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		r_error.error = CallableCallError::CALL_OK;
		std::string call = name + "(";
		for (int i = 0; i < p_argcount; i++) {
			call += p_args[i]->stringify().utf8().get_data();
		}
		calls->push_back(call + ")");
		return process_result;
	}
};

class MainLoopTest : public testing::Test {
protected:
	MainLoop *loop = nullptr;
	std::vector<std::string> calls;

	void SetUp() override { loop = memnew<MainLoop>(); }
	void TearDown() override { memdelete(loop); }
};

TEST_F(MainLoopTest, WithoutAScriptTheStepsDoNothing) {
	loop->initialize();
	EXPECT_FALSE(loop->physics_process(0.5));
	EXPECT_FALSE(loop->process(0.5));
	loop->finalize();
}

TEST_F(MainLoopTest, StepsDispatchToTheScript) {
	loop->set_script_instance(
			memnew<StepScript>(std::vector<std::string>{ "_initialize", "_physics_process", "_process" }, &calls, true));
	loop->initialize();
	EXPECT_TRUE(loop->physics_process(0.25));
	EXPECT_TRUE(loop->process(0.5));
	EXPECT_EQ(calls, (std::vector<std::string>{ "_initialize()", "_physics_process(0.25)", "_process(0.5)" }));
}

TEST_F(MainLoopTest, AStepTheScriptLacksAnswersFalse) {
	loop->set_script_instance(memnew<StepScript>(std::vector<std::string>{ "_process" }, &calls, 1));
	EXPECT_FALSE(loop->physics_process(0.1));
	EXPECT_TRUE(loop->process(0.1));
	loop->set_script_instance(memnew<StepScript>(std::vector<std::string>{ "_process" }, &calls, Variant()));
	EXPECT_FALSE(loop->process(0.1));
}

TEST_F(MainLoopTest, FinalizingDetachesTheScript) {
	loop->set_script_instance(memnew<StepScript>(std::vector<std::string>{ "_finalize" }, &calls, Variant()));
	loop->finalize();
	EXPECT_EQ(calls, std::vector<std::string>{ "_finalize()" });
	EXPECT_EQ(loop->get_script_instance(), nullptr);
}

TEST_F(MainLoopTest, ScriptsSeeTheNotificationsAndThePermissionSignal) {
	EXPECT_EQ(ClassDB::get_integer_constant("MainLoop", "NOTIFICATION_OS_MEMORY_WARNING"), 2009);
	EXPECT_EQ(ClassDB::get_integer_constant("MainLoop", "NOTIFICATION_WM_ABOUT"), 2011);
	EXPECT_EQ(ClassDB::get_integer_constant("MainLoop", "NOTIFICATION_APPLICATION_PIP_MODE_EXITED"), 2020);
	MethodInfo signal;
	ASSERT_TRUE(ClassDB::get_signal("MainLoop", "on_request_permissions_result", &signal));
	ASSERT_EQ(signal.arguments.size(), 2);
	EXPECT_EQ(signal.arguments[0].name, String("permission"));
	EXPECT_EQ(signal.arguments[0].type, Variant::STRING);
	EXPECT_EQ(signal.arguments[1].type, Variant::BOOL);
}

} // namespace
