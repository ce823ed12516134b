// A scripted object for the callable tests: its script answers a few methods and logs every call.
#pragma once

#include "core/object/object.h"
#include "core/object/script_instance.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <vector>

struct LoggedCall {
	StringName method;
	std::vector<Variant> arguments;
};

// "record" declares one argument but takes any number, logs them and returns how many it got;
// "less" returns whether its first integer is below its second; "rpc_id" exists only when a result
// for it is set.
class LoggingScript : public ScriptInstance {
	std::vector<LoggedCall> *calls;
	const Variant *rpc_result;

public:
	LoggingScript(std::vector<LoggedCall> *p_log, const Variant *p_rpc_result) :
			calls(p_log), rpc_result(p_rpc_result) {}

	bool has_method(const StringName &p_method) const override {
		return p_method == "record" || p_method == "less" || (p_method == "rpc_id" && rpc_result != nullptr);
	}

	int32_t get_method_argument_count(const StringName &p_method, bool *r_is_valid) const override {
		const bool known = p_method == "record" || p_method == "less";
		if (r_is_valid) {
			*r_is_valid = known;
		}
		if (!known) {
			return 0;
		}
		return p_method == "record" ? 1 : 2;
	}

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override {
		if (!has_method(p_method)) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		LoggedCall call{ p_method, {} };
		for (int i = 0; i < p_argcount; i++) {
			call.arguments.push_back(*p_args[i]);
		}
		calls->push_back(call);
		r_error.error = CallableCallError::CALL_OK;
		if (p_method == "less") {
			return Variant(int64_t(*p_args[0]) < int64_t(*p_args[1]));
		}
		if (p_method == "rpc_id") {
			return *rpc_result;
		}
		return Variant(int64_t(p_argcount));
	}
};

class CallTargetTest : public testing::Test {
protected:

	std::vector<LoggedCall> log;
	Variant rpc_result;
	std::vector<Object *> live_objects;

	Object *make_target(bool p_with_rpc = false) {
		Object *target = memnew<Object>();
		target->set_script_instance(memnew<LoggingScript>(&log, p_with_rpc ? &rpc_result : nullptr));
		live_objects.push_back(target);
		return target;
	}

	void free_target(Object *p_target) {
		std::erase(live_objects, p_target);
		memdelete(p_target);
	}

	void TearDown() override {
		for (Object *target : live_objects) {
			memdelete(target);
		}
	}

	// The arguments of the only logged call, as integers.
	std::vector<int64_t> only_call_integers() {
		std::vector<int64_t> values;
		EXPECT_EQ(log.size(), 1u);
		if (log.size() == 1) {
			for (const Variant &argument : log[0].arguments) {
				values.push_back(int64_t(argument));
			}
		}
		return values;
	}
};
