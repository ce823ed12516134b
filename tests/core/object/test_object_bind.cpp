// Object's script-visible interface as the class database holds it: methods with their defaults,
// overridable methods, signals and constants.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "core/templates/list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BindProbe : public Object {
	ZMCLASS(BindProbe, Object);

public:
	std::vector<int> notifications;

	bool is_class_by_text(const String &p_class) const { return _is_class_bind_compat(p_class); }

protected:
	void _notification(int p_what) { notifications.push_back(p_what); }
};

class ObjectBindTest : public testing::Test {
protected:
	BindProbe *probe = nullptr;

	void SetUp() override { probe = memnew<BindProbe>(); }
	void TearDown() override { memdelete(probe); }
};

TEST_F(ObjectBindTest, EveryMethodIsRegisteredWithItsArgumentCount) {
	struct Case {
		const char *name;
		int32_t arguments;
		int32_t defaults;
		bool is_const;
	};
	const Case cases[] = {
		{ "get_class", 0, 0, true },
		{ "is_class", 1, 0, true },
		{ "set", 2, 0, false },
		{ "get", 1, 0, true },
		{ "set_indexed", 2, 0, false },
		{ "get_indexed", 1, 0, true },
		{ "get_property_list", 0, 0, true },
		{ "get_method_list", 0, 0, true },
		{ "property_can_revert", 1, 0, true },
		{ "property_get_revert", 1, 0, true },
		{ "notification", 2, 1, false },
		{ "to_string", 0, 0, false },
		{ "get_instance_id", 0, 0, true },
		{ "set_script", 1, 0, false },
		{ "get_script", 0, 0, true },
		{ "set_meta", 2, 0, false },
		{ "remove_meta", 1, 0, false },
		{ "get_meta", 2, 1, true },
		{ "has_meta", 1, 0, true },
		{ "get_meta_list", 0, 0, true },
		{ "add_user_signal", 2, 1, false },
		{ "has_user_signal", 1, 0, true },
		{ "remove_user_signal", 1, 0, false },
		{ "set_deferred", 2, 0, false },
		{ "callv", 2, 0, false },
		{ "has_method", 1, 0, true },
		{ "get_method_argument_count", 1, 0, true },
		{ "has_signal", 1, 0, true },
		{ "get_signal_list", 0, 0, true },
		{ "get_signal_connection_list", 1, 0, true },
		{ "get_incoming_connections", 0, 0, true },
		{ "connect", 3, 1, false },
		{ "disconnect", 2, 0, false },
		{ "is_connected", 2, 0, true },
		{ "has_connections", 1, 0, true },
		{ "set_block_signals", 1, 0, false },
		{ "is_blocking_signals", 0, 0, true },
		{ "notify_property_list_changed", 0, 0, false },
		{ "set_message_translation", 1, 0, false },
		{ "can_translate_messages", 0, 0, true },
		{ "tr", 2, 1, true },
		{ "tr_n", 4, 1, true },
		{ "get_translation_domain", 0, 0, true },
		{ "set_translation_domain", 1, 0, false },
		{ "is_queued_for_deletion", 0, 0, true },
		{ "cancel_free", 0, 0, false },
		// The variadic ones count their declared leading argument.
		{ "emit_signal", 1, 0, false },
		{ "call", 1, 0, false },
		{ "call_deferred", 1, 0, false },
	};
	for (const Case &test_case : cases) {
		MethodBind *method = ClassDB::get_method("Object", test_case.name);
		ASSERT_NE(method, nullptr) << test_case.name;
		EXPECT_EQ(method->get_argument_count(), test_case.arguments) << test_case.name;
		EXPECT_EQ(method->get_default_argument_count(), test_case.defaults) << test_case.name;
		EXPECT_EQ(method->is_const(), test_case.is_const) << test_case.name;
		EXPECT_TRUE(method->get_instance_class() == StringName("Object")) << test_case.name;
	}
	EXPECT_TRUE(ClassDB::get_method("Object", "emit_signal")->is_vararg());
	EXPECT_EQ(ClassDB::get_method("Object", "emit_signal")->get_argument_type(-1), Variant::INT);
	EXPECT_EQ(ClassDB::get_method("Object", "connect")->get_argument_type(2), Variant::INT);
}

TEST_F(ObjectBindTest, DefaultsFillTheShortScriptCalls) {
	Callable::CallError call_error;
	// connect with two arguments connects with no flags.
	probe->add_user_signal(MethodInfo("ping"));
	const Variant signal = StringName("ping");
	const Variant callable = Callable(probe, "get_class");
	const Variant *connect_args[] = { &signal, &callable };
	EXPECT_EQ(int64_t(probe->callp("connect", connect_args, 2, call_error)), int64_t(OK));
	List<Object::Connection> connections;
	probe->get_signal_connection_list("ping", &connections);
	ASSERT_EQ(connections.size(), 1);
	EXPECT_EQ(connections.front()->get().flags, 0u);

	// notification with one argument goes forward: the class chain, base first.
	const Variant what = 120;
	const Variant *notification_args[] = { &what };
	probe->callp("notification", notification_args, 1, call_error);
	EXPECT_EQ(probe->notifications.back(), 120);
}

TEST_F(ObjectBindTest, ClassAndTextQueries) {
	Callable::CallError call_error;
	EXPECT_EQ(String(probe->callp("get_class", nullptr, 0, call_error)), "BindProbe");
	EXPECT_EQ(String(probe->callp("to_string", nullptr, 0, call_error)),
			"<BindProbe#" + int_to_string(int64_t(probe->get_instance_id())) + ">");
	EXPECT_EQ(ObjectID(uint64_t(probe->callp("get_instance_id", nullptr, 0, call_error))), probe->get_instance_id());

	EXPECT_TRUE(probe->is_class_by_text("BindProbe"));
	EXPECT_TRUE(probe->is_class_by_text("Object"));
	EXPECT_FALSE(probe->is_class_by_text("RefCounted"));
}

TEST_F(ObjectBindTest, SignalsAndConstants) {
	EXPECT_TRUE(ClassDB::has_signal("Object", "script_changed"));
	EXPECT_TRUE(ClassDB::has_signal("Object", "property_list_changed"));
	EXPECT_TRUE(probe->has_signal("script_changed"));

	EXPECT_TRUE(ClassDB::has_enum("Object", "ConnectFlags"));
	EXPECT_TRUE(ClassDB::is_enum_bitfield("Object", "ConnectFlags"));
	List<StringName> flags;
	ClassDB::get_enum_constants("Object", "ConnectFlags", &flags);
	std::vector<std::string> names;
	for (const StringName &name : flags) {
		names.push_back(String(name).utf8().get_data());
		EXPECT_EQ(ClassDB::get_integer_constant("Object", name), int64_t(1) << (names.size() - 1));
	}
	EXPECT_EQ(names, (std::vector<std::string>{ "CONNECT_DEFERRED", "CONNECT_PERSIST", "CONNECT_ONE_SHOT",
							 "CONNECT_REFERENCE_COUNTED", "CONNECT_APPEND_SOURCE_OBJECT" }));

	EXPECT_EQ(ClassDB::get_integer_constant("Object", "NOTIFICATION_PREDELETE"), 1);
	EXPECT_TRUE(ClassDB::get_integer_constant_enum("Object", "NOTIFICATION_PREDELETE") == StringName());
	EXPECT_TRUE(ClassDB::get_integer_constant_enum("Object", "CONNECT_ONE_SHOT") == StringName("ConnectFlags"));
}

} // namespace
