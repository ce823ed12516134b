// Attaching scripts to objects, the script's own defaults, the instance interface's defaults and
// the completion option's ranking key.
#include "core/object/class_db.h"
#include "core/object/script_instance.h"
#include "core/object/script_language.h"
#include "tests/core/object/script_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectScript, SetScriptCreatesTheInstanceAndSignalsInOrder) {
	Ref<TestScript> script;
	script.instantiate();
	ScriptSignalRecorder *object = memnew<ScriptSignalRecorder>();
	object->listen();

	object->set_script(script);
	ASSERT_NE(object->get_script_instance(), nullptr);
	EXPECT_EQ(object->get_script_instance()->get_owner(), object);
	EXPECT_EQ(Object::cast_to<Object>(object->get_script()), script.ptr());
	EXPECT_TRUE(script->instance_has(object));
	EXPECT_EQ(object->emitted, (std::vector<std::string>{ "property_list_changed", "script_changed" }));

	// The same script again changes nothing.
	object->set_script(script);
	EXPECT_EQ(object->emitted.size(), 2u);

	object->set_script(Variant());
	EXPECT_EQ(object->get_script_instance(), nullptr);
	EXPECT_EQ(object->get_script(), Variant());
	EXPECT_FALSE(script->instance_has(object));
	EXPECT_FALSE(script->instance_has(nullptr));
	memdelete(object);
}

TEST(ObjectScript, RefusedScriptsLeaveTheOldOneInPlace) {
	Ref<TestScript> script;
	script.instantiate();
	Ref<TestScript> abstract_script;
	abstract_script.instantiate();
	abstract_script->abstract = true;
	abstract_script->set_path("res://abstract.tst", true);
	Object object;
	object.set_script(script);

	ReportCapture capture;
	object.set_script(abstract_script);
	EXPECT_EQ(capture.only().error, "Condition \"s->is_abstract()\" is true.");
	EXPECT_EQ(capture.only().message, "Cannot set object script. Script 'res://abstract.tst' should not be abstract.");
	capture.clear();
	Object other;
	object.set_script(&other);
	EXPECT_EQ(capture.only().message, "Cannot set object script. Parameter should be null or a reference to a valid script.");
	EXPECT_EQ(Object::cast_to<Object>(object.get_script()), script.ptr());
	object.set_script(Variant());
}

TEST(ObjectScript, ANonInstantiableScriptLeavesNoInstance) {
	Ref<TestScript> script;
	script.instantiate();
	script->instantiable = false;
	Object object;
	object.set_script(script);
	EXPECT_EQ(object.get_script_instance(), nullptr);
	EXPECT_EQ(object.get_script(), Variant());
}

TEST(ObjectScript, ScriptSignalsComeFirst) {
	Ref<TestScript> script;
	script.instantiate();
	script->signals.push_back("hit");
	Object object;
	EXPECT_FALSE(object.has_signal("hit"));
	object.set_script(script);
	EXPECT_TRUE(object.has_signal("hit"));
	List<MethodInfo> signals;
	object.get_signal_list(&signals);
	ASSERT_GT(signals.size(), 1);
	EXPECT_EQ(signals.front()->get().name, "hit");
	EXPECT_EQ(object.connect("hit", callable_mp_static(+[]() {})), OK);
	EXPECT_EQ(object.emit_signal("hit"), OK);
	object.set_script(Variant());
}

TEST(ScriptInstanceDefaults, ArgumentCountWalksTheScriptChain) {
	Ref<TestScript> base;
	base.instantiate();
	base->methods.push_back("inherited");
	Ref<TestScript> script;
	script.instantiate();
	script->base = base;
	TestScriptInstance instance;
	instance.script = script;

	bool valid = false;
	EXPECT_EQ(instance.get_method_argument_count("inherited", &valid), 1);
	EXPECT_TRUE(valid);
	EXPECT_EQ(instance.get_method_argument_count("absent", &valid), 0);
	EXPECT_FALSE(valid);
	EXPECT_EQ(instance.get_method_argument_count("absent"), 0);
	EXPECT_EQ(script->get_script_method_argument_count("absent", &valid), 0);
	EXPECT_FALSE(valid);

	EXPECT_EQ(instance.property_get_fallback("x", &valid), Variant());
	EXPECT_FALSE(valid);
	EXPECT_TRUE(instance.refcount_decremented());
	EXPECT_EQ(TestScriptInstance().get_rpc_config(), Variant());
}

TEST(ScriptInstanceDefaults, PropertyStateKeepsStoredPropertiesInListOrder) {
	struct StateInstance : ScriptInstance {
		void get_property_list(List<PropertyInfo> *r_list) const override {
			r_list->push_back(PropertyInfo(Variant::INT, "shown", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR));
			r_list->push_back(PropertyInfo(Variant::INT, "b"));
			r_list->push_back(PropertyInfo(Variant::INT, "missing"));
			r_list->push_back(PropertyInfo(Variant::INT, "a"));
		}
		bool get(const StringName &p_name, Variant &r_value) const override {
			if (p_name == StringName("missing")) {
				return false;
			}
			r_value = String(p_name);
			return true;
		}
	};
	StateInstance instance;
	List<ScriptPropertyState> state;
	state.push_back(ScriptPropertyState{ "earlier", 0 });
	instance.get_property_state(state);
	std::vector<std::string> names;
	for (const ScriptPropertyState &entry : state) {
		names.push_back(String(entry.name).utf8().get_data());
	}
	EXPECT_EQ(names, (std::vector<std::string>{ "earlier", "b", "a" }));
}

TEST(ScriptClass, ListsAndDefaultsAsScriptsSeeThem) {
	ClassDB::register_abstract_class<Script>();
	EXPECT_FALSE(ClassDB::can_instantiate("Script"));
	Ref<TestScript> script;
	script.instantiate();
	script->constants["LIMIT"] = 3;
	script->signals.push_back("hit");
	EXPECT_EQ(script->get_class_for_saving(), "Script");

	const Variant none = script->call("get_property_default_value", StringName("absent"));
	EXPECT_EQ(none, Variant());
	const Dictionary constants = script->call("get_script_constant_map");
	EXPECT_EQ(constants[StringName("LIMIT")], Variant(3));
	const Array signals = script->call("get_script_signal_list");
	ASSERT_EQ(signals.size(), 1);
	EXPECT_EQ(Dictionary(signals[0])["name"], Variant("hit"));
	EXPECT_EQ(Array(script->call("get_script_property_list")).size(), 0);

	PropertyInfo source;
	ASSERT_TRUE(ClassDB::get_property_info("Script", "source_code", &source));
	EXPECT_EQ(source.usage, 0u);
}

struct CompletionCase {
	const char *display;
	const char *base;
	std::vector<std::pair<int, int>> matches;
	std::vector<int64_t> expected;
};

TEST(CompletionOption, RankingKey) {
	const int64_t other = ScriptLanguage::LOCATION_OTHER;
	const CompletionCase cases[] = {
		{ "Foo", "", {}, { other } },
		{ "Foo", "fo", { { 0, 2 } }, { 1, 0, 1, other, 0 } },
		{ "xFoo", "Fo", { { 1, 2 } }, { 1, 1, 0, other, 1 } },
		{ "aXbY", "xy", { { 1, 1 }, { 3, 1 } }, { 2, 1, 2, other, 1 } },
		// No segment: ranked as for an empty base.
		{ "Foo", "fo", {}, { other } },
		// Segments claiming more than either text holds stop at the shorter one.
		{ "Fo", "f", { { 0, 9 } }, { 1, 0, 1, other, 0 } },
	};
	for (const CompletionCase &c : cases) {
		SCOPED_TRACE(c.display + std::string("/") + c.base);
		ScriptLanguage::CompletionOption option(c.display, ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT);
		for (const std::pair<int, int> &m : c.matches) {
			option.matches.push_back({ m.first, m.second });
		}
		const Array key = option.get_option_characteristics(c.base);
		ASSERT_EQ(key.size(), int64_t(c.expected.size()));
		for (size_t i = 0; i < c.expected.size(); i++) {
			EXPECT_EQ(int64_t(key[i]), c.expected[i]) << i;
		}
	}
}

TEST(CompletionOption, CacheHoldsUntilMatchesChange) {
	ScriptLanguage::CompletionOption option("Foo", ScriptLanguage::CODE_COMPLETION_KIND_CLASS);
	EXPECT_EQ(option.kind, ScriptLanguage::CODE_COMPLETION_KIND_CLASS);
	EXPECT_EQ(option.insert_text, "Foo");
	option.matches.push_back({ 0, 2 });
	{
		ReportCapture capture;
		option.get_option_cached_characteristics();
		EXPECT_EQ(capture.only().error, "Characteristics are not up to date.");
	}
	const Array first = option.get_option_characteristics("fo");
	EXPECT_EQ(option.get_option_characteristics("").size(), first.size());
	option.clear_characteristics();
	ReportCapture capture;
	EXPECT_EQ(option.get_option_cached_characteristics().size(), 0);
	EXPECT_EQ(capture.count(), 0u);
	ScriptLanguage::CompletionOption fresh;
	EXPECT_EQ(fresh.kind, ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT);
	EXPECT_EQ(fresh.font_color, Color(0, 0, 0, 1));
	EXPECT_EQ(fresh.location, ScriptLanguage::LOCATION_OTHER);
}

} // namespace
