// The placeholder instance: storing against defaults, the fallback mode, updates and the neutral
// answers of a placeholder without a script.
#include "core/object/placeholder_script_instance.h"
#include "tests/core/object/script_test_support.h"

#include <gtest/gtest.h>

namespace {

class PlaceholderTest : public testing::Test {
protected:
	Ref<TestScript> script;
	Object owner;

	void SetUp() override {
		script.instantiate();
		script->defaults["speed"] = 5;
	}
};

TEST_F(PlaceholderTest, StoresOnlyValuesThatDifferFromTheDefault) {
	PlaceHolderScriptInstance placeholder(nullptr, script, &owner);
	Variant value;
	EXPECT_TRUE(placeholder.set("speed", 5));
	EXPECT_FALSE(placeholder.get_property_type("speed") != Variant::NIL);
	EXPECT_TRUE(placeholder.set("speed", 6));
	ASSERT_TRUE(placeholder.get("speed", value));
	EXPECT_EQ(value, Variant(6));
	bool valid = false;
	EXPECT_EQ(placeholder.get_property_type("speed", &valid), Variant::INT);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(placeholder.set("speed", 5));
	EXPECT_EQ(placeholder.get_property_type("speed", &valid), Variant::NIL);
	EXPECT_FALSE(valid);
	ASSERT_TRUE(placeholder.get("speed", value));
	EXPECT_EQ(value, Variant(5));

	// No default and nothing stored: the owner's other handlers get their turn.
	EXPECT_FALSE(placeholder.set("unknown", 1));
	EXPECT_FALSE(placeholder.get("unknown", value));
}

TEST_F(PlaceholderTest, ExecutesNothing) {
	script->methods.push_back("run");
	PlaceHolderScriptInstance placeholder(nullptr, script, &owner);
	CallableCallError error;
	EXPECT_EQ(placeholder.callp("run", nullptr, 0, error), Variant());
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	error.error = CallableCallError::CALL_OK;
	placeholder.call_const("run", nullptr, 0, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_METHOD_NOT_FOUND);
	bool valid = true;
	EXPECT_EQ(placeholder.get_method_argument_count("run", &valid), 0);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(placeholder.has_method("run"));
	EXPECT_TRUE(placeholder.is_placeholder());
}

TEST_F(PlaceholderTest, HasMethodWalksBaseScripts) {
	Ref<TestScript> base;
	base.instantiate();
	base->methods.push_back("inherited");
	script->base = base;
	PlaceHolderScriptInstance placeholder(nullptr, script, &owner);
	EXPECT_TRUE(placeholder.has_method("inherited"));
	EXPECT_FALSE(placeholder.has_method("absent"));
}

TEST_F(PlaceholderTest, GetPrefersStoredThenConstantThenDefault) {
	script->constants["speed"] = 9;
	PlaceHolderScriptInstance placeholder(nullptr, script, &owner);
	List<PropertyInfo> list;
	HashMap<StringName, Variant> values;
	placeholder.update(list, values);
	Variant value;
	ASSERT_TRUE(placeholder.get("speed", value));
	EXPECT_EQ(value, Variant(9));
	placeholder.set("speed", 7);
	ASSERT_TRUE(placeholder.get("speed", value));
	EXPECT_EQ(value, Variant(7));
}

TEST_F(PlaceholderTest, UpdateReconcilesStoredValuesWithTheNewList) {
	PlaceHolderScriptInstance placeholder(nullptr, script, &owner);
	List<PropertyInfo> list;
	list.push_back(PropertyInfo(Variant::NIL, "Group", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_GROUP));
	list.push_back(PropertyInfo(Variant::INT, "count"));
	list.push_back(PropertyInfo(Variant::INT, "label"));
	list.push_back(PropertyInfo(Variant::INT, "speed"));
	HashMap<StringName, Variant> values;
	values["Group"] = 1;
	values["count"] = 3;
	values["speed"] = 5;
	values["unlisted"] = 1;
	placeholder.update(list, values);

	Variant value;
	ASSERT_TRUE(placeholder.get("count", value));
	EXPECT_EQ(value, Variant(3));
	// Equal to the default: not kept. Layout entries and unlisted names never store.
	EXPECT_EQ(placeholder.get_property_type("speed"), Variant::NIL);
	EXPECT_EQ(placeholder.get_property_type("Group"), Variant::NIL);
	EXPECT_EQ(placeholder.get_property_type("unlisted"), Variant::NIL);
	List<PropertyInfo> listed;
	placeholder.get_property_list(&listed);
	EXPECT_EQ(listed.size(), 4);

	// A stored value of the described type survives a new value; one of another type is replaced
	// only when a new value is given.
	values.clear();
	values["count"] = 4;
	placeholder.update(list, values);
	ASSERT_TRUE(placeholder.get("count", value));
	EXPECT_EQ(value, Variant(3));

	placeholder.update(List<PropertyInfo>(), HashMap<StringName, Variant>());
	EXPECT_EQ(placeholder.get_property_type("count"), Variant::NIL);
	listed.clear();
	placeholder.get_property_list(&listed);
	EXPECT_EQ(listed.size(), 0);
}

TEST_F(PlaceholderTest, UpdateNotifiesOnlyAnOwnerItIsAttachedTo) {
	ScriptSignalRecorder *recorder = memnew<ScriptSignalRecorder>();
	recorder->listen();
	PlaceHolderScriptInstance *attached = memnew<PlaceHolderScriptInstance>(nullptr, script, recorder);
	recorder->set_script_instance(attached);
	{
		PlaceHolderScriptInstance detached(nullptr, script, recorder);
		detached.update(List<PropertyInfo>(), HashMap<StringName, Variant>());
		EXPECT_TRUE(recorder->emitted.empty());
	}
	attached->update(List<PropertyInfo>(), HashMap<StringName, Variant>());
	EXPECT_EQ(recorder->emitted, std::vector<std::string>{ "property_list_changed" });
	recorder->set_script_instance(nullptr);
	// Both placeholders told their script when they went.
	EXPECT_EQ(script->placeholders_erased, 2);
	memdelete(recorder);
}

TEST_F(PlaceholderTest, FallbackModeStoresThroughTheFallbacksOnly) {
	script->fallback = true;
	PlaceHolderScriptInstance placeholder(nullptr, script, &owner);
	EXPECT_FALSE(placeholder.set("speed", 6));
	Variant value;
	EXPECT_FALSE(placeholder.get("speed", value));
	bool valid = true;
	placeholder.property_set_fallback("extra", 3, &valid);
	EXPECT_FALSE(valid);
	placeholder.property_set_fallback("extra", 4, &valid);
	List<PropertyInfo> listed;
	placeholder.get_property_list(&listed);
	ASSERT_EQ(listed.size(), 1);
	EXPECT_EQ(listed.front()->get().usage, uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_SCRIPT_VARIABLE));
	EXPECT_EQ(listed.front()->get().hint, PROPERTY_HINT_NONE);
	EXPECT_EQ(placeholder.property_get_fallback("extra", &valid), Variant(4));
	EXPECT_TRUE(valid);

	script->fallback = false;
	placeholder.property_set_fallback("other", 1, &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(placeholder.property_get_fallback("extra", &valid), Variant());
	EXPECT_FALSE(valid);
}

TEST(PlaceholderWithoutScript, AnswersNeutrally) {
	Object owner;
	PlaceHolderScriptInstance placeholder(nullptr, Ref<Script>(), &owner);
	Variant value;
	EXPECT_FALSE(placeholder.set("x", 1));
	EXPECT_FALSE(placeholder.get("x", value));
	EXPECT_FALSE(placeholder.has_method("x"));
	List<MethodInfo> methods;
	placeholder.get_method_list(&methods);
	EXPECT_EQ(methods.size(), 0);
	placeholder.update(List<PropertyInfo>(), HashMap<StringName, Variant>());
	EXPECT_EQ(placeholder.get_rpc_config(), Variant());
}

} // namespace
