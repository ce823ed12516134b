// Test support for the signal and call-queue tests: an object class whose methods log their calls.
#pragma once

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Every probe writes "<label>.<method>(<arguments>)" into the shared log. "record" takes any
// arguments; "pair" takes exactly two integers; notifications from 100 up are logged too; "fired"
// and "changed" are declared signals.
class SignalProbe : public Object {
	ZMCLASS(SignalProbe, Object);

public:
	std::vector<std::string> *log = nullptr;
	std::string label;
	// Runs after each call of "record" is logged; a test's way to act from inside an emission.
	std::function<void(SignalProbe *)> on_record;

	Variant record(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		std::string text = label + ".record(";
		for (int i = 0; i < p_argcount; i++) {
			if (i > 0) {
				text += ", ";
			}
			text += p_args[i]->stringify().utf8().get_data();
		}
		log->push_back(text + ")");
		if (on_record) {
			// The action may free this probe, so it runs from a copy.
			const std::function<void(SignalProbe *)> action = on_record;
			action(this);
		}
		return Variant();
	}

	void pair(int p_a, int p_b) { log->push_back(label + ".pair(" + std::to_string(p_a) + ", " + std::to_string(p_b) + ")"); }

protected:
	// Numbers below 100 are the engine's own lifecycle notifications.
	void _notification(int p_what) {
		if (p_what >= 100) {
			log->push_back(label + ".notification(" + std::to_string(p_what) + ")");
		}
	}

	static void _bind_methods() {
		ClassDB::bind_vararg_method("record", &SignalProbe::record, MethodInfo("record"));
		ClassDB::bind_method(D_METHOD("pair", "a", "b"), &SignalProbe::pair);
		ClassDB::add_signal(get_class_name_static(), MethodInfo("fired"));
		ClassDB::add_signal(get_class_name_static(), MethodInfo("changed"));
	}
};

// Probes that share one log, a main message queue for deferred work, and clean-up of whatever a
// test leaves alive.
class SignalProbeTest : public testing::Test {
protected:
	std::vector<std::string> log;
	std::vector<SignalProbe *> probes;
	MessageQueue *queue = nullptr;

	void SetUp() override { queue = memnew<MessageQueue>(); }

	void TearDown() override {
		for (SignalProbe *probe : probes) {
			memdelete(probe);
		}
		probes.clear();
		memdelete(queue);
	}

	SignalProbe *make_probe(const std::string &p_label) {
		SignalProbe *probe = memnew<SignalProbe>();
		probe->log = &log;
		probe->label = p_label;
		probes.push_back(probe);
		return probe;
	}

	void free_probe(SignalProbe *p_probe) {
		probes.erase(std::find(probes.begin(), probes.end(), p_probe));
		memdelete(p_probe);
	}

	static Callable record_of(SignalProbe *p_probe) { return Callable(p_probe, StringName("record")); }

	std::vector<std::string> take_log() {
		std::vector<std::string> taken;
		taken.swap(log);
		return taken;
	}
};
