// Object's properties: where set and get look, property paths, keyed access, the property list,
// revert values, the script property and the metadata store.
#include "core/object/object.h"

#include "core/math/vector2.h"
#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_templates.h"
#include "core/os/memory.h"
#include "core/string/node_path.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// "position" is a registered property; "mood" is answered by the class's own handlers.
class PropertySubject : public Object {
	ZMCLASS(PropertySubject, Object);

public:
	Vector2 position;
	String mood = "calm";
	int list_changes = 0;

	void set_position(const Vector2 &p_position) { position = p_position; }
	Vector2 get_position() const { return position; }
	void count_list_change() { list_changes++; }

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name == StringName("mood")) {
			mood = p_value;
			return true;
		}
		return false;
	}
	bool _get(const StringName &p_name, Variant &r_value) const {
		if (p_name == StringName("mood")) {
			r_value = mood;
			return true;
		}
		return false;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const { p_list->push_back(PropertyInfo(Variant::STRING, "mood")); }
	bool _property_can_revert(const StringName &p_name) const { return p_name == StringName("mood"); }
	bool _property_get_revert(const StringName &p_name, Variant &r_value) const {
		if (p_name != StringName("mood")) {
			return false;
		}
		r_value = "calm";
		return true;
	}

	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("set_position", "position"), &PropertySubject::set_position);
		ClassDB::bind_method(D_METHOD("get_position"), &PropertySubject::get_position);
		ClassDB::add_property(get_class_name_static(), PropertyInfo(Variant::VECTOR2, "position"), "set_position",
				"get_position");
	}
};

class ObjectPropertyTest : public testing::Test {
protected:
	PropertySubject *subject = nullptr;

	void SetUp() override {
		subject = memnew<PropertySubject>();
		subject->connect("property_list_changed", callable_mp(subject, &PropertySubject::count_list_change));
	}
	void TearDown() override { memdelete(subject); }

	std::vector<std::string> property_names() const {
		List<PropertyInfo> properties;
		subject->get_property_list(&properties);
		std::vector<std::string> names;
		for (const PropertyInfo &property : properties) {
			names.push_back(property.name.utf8().get_data());
		}
		return names;
	}
};

TEST_F(ObjectPropertyTest, SetAndGetFindEachKindOfProperty) {
	bool valid = false;
	subject->set("position", Vector2(1, 2), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(subject->position, Vector2(1, 2));
	EXPECT_EQ(Vector2(subject->get("position", &valid)), Vector2(1, 2));
	EXPECT_TRUE(valid);

	subject->set("mood", "cheerful", &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(String(subject->get("mood", &valid)), "cheerful");
	EXPECT_TRUE(valid);

	subject->set("unknown", 1, &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(subject->get("unknown", &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);

	// The script property always answers, nil without a script.
	EXPECT_EQ(subject->get("script", &valid).get_type(), Variant::NIL);
	EXPECT_TRUE(valid);
}

TEST_F(ObjectPropertyTest, MetadataPropertiesAreCreatedBySetOnly) {
	bool valid = false;
	subject->set("metadata/speed", 3, &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(subject->has_meta("speed"));
	EXPECT_EQ(int64_t(subject->get("metadata/speed", &valid)), 3);
	EXPECT_TRUE(valid);
	EXPECT_EQ(subject->get("metadata/nothing", &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);

	// A write through the property reaches the same entry.
	subject->set("metadata/speed", 4);
	EXPECT_EQ(int64_t(subject->get_meta("speed")), 4);
}

TEST_F(ObjectPropertyTest, PropertyPathsWriteBackEachLevel) {
	subject->set_indexed(NodePath("position:x").get_as_property_path().get_subnames(), 5);
	EXPECT_EQ(subject->position, Vector2(5, 0));

	bool valid = false;
	Vector<StringName> path;
	path.push_back("position");
	path.push_back("y");
	subject->set_indexed(path, 7, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(subject->position, Vector2(5, 7));
	EXPECT_EQ(double(subject->get_indexed(path, &valid)), 7.0);
	EXPECT_TRUE(valid);

	path.write[1] = "nothing";
	subject->set_indexed(path, 1, &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(subject->position, Vector2(5, 7));
	subject->set_indexed(Vector<StringName>(), 1, &valid);
	EXPECT_FALSE(valid);

	// The script forms take node paths.
	Callable::CallError call_error;
	const Variant node_path = NodePath(":position:x");
	const Variant value = 9;
	const Variant *arguments[] = { &node_path, &value };
	subject->callp("set_indexed", arguments, 2, call_error);
	EXPECT_EQ(subject->position, Vector2(9, 7));
	EXPECT_EQ(double(subject->callp("get_indexed", arguments, 1, call_error)), 9.0);
}

TEST_F(ObjectPropertyTest, KeyedAccessTakesOnlyNames) {
	bool valid = true;
	EXPECT_EQ(subject->get_keyed(5, valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	subject->set_keyed(5, 1, valid);
	EXPECT_FALSE(valid);

	subject->set_keyed(StringName("mood"), "bright", valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(String(subject->get_keyed(String("mood"), valid)), "bright");
	EXPECT_TRUE(valid);
}

TEST_F(ObjectPropertyTest, PropertyListOrder) {
	subject->set_meta("tag", "x");
	subject->set_meta("other", subject);
	List<PropertyInfo> properties;
	subject->get_property_list(&properties);

	std::vector<std::string> names;
	for (const PropertyInfo &property : properties) {
		names.push_back(property.name.utf8().get_data());
	}
	// Object's own level lists nothing.
	EXPECT_EQ(names, (std::vector<std::string>{ "PropertySubject", "position", "mood", "script", "metadata/tag",
							 "metadata/other" }));

	const PropertyInfo *category = &properties.front()->get();
	EXPECT_EQ(category->usage, uint32_t(PROPERTY_USAGE_CATEGORY));
	EXPECT_EQ(category->hint_string, "PropertySubject");
	const PropertyInfo &script = properties.back()->prev()->prev()->get();
	EXPECT_EQ(script.type, Variant::OBJECT);
	EXPECT_EQ(script.hint, PROPERTY_HINT_RESOURCE_TYPE);
	EXPECT_EQ(script.hint_string, "Script");
	EXPECT_EQ(script.usage, 1048590u);
	const PropertyInfo &tag = properties.back()->prev()->get();
	EXPECT_EQ(tag.type, Variant::STRING);
	EXPECT_EQ(tag.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	const PropertyInfo &other = properties.back()->get();
	EXPECT_EQ(other.type, Variant::OBJECT);
	EXPECT_EQ(other.hint, PROPERTY_HINT_RESOURCE_TYPE);
	EXPECT_EQ(other.hint_string, "Resource");

	// The reversed list puts each class's own part before its parent's.
	List<PropertyInfo> reversed;
	subject->get_property_list(&reversed, true);
	EXPECT_EQ(String(reversed.front()->get().name), "PropertySubject");
}

TEST_F(ObjectPropertyTest, RevertComesFromTheClassHandlers) {
	EXPECT_TRUE(subject->property_can_revert("mood"));
	EXPECT_FALSE(subject->property_can_revert("position"));
	EXPECT_EQ(String(subject->property_get_revert("mood")), "calm");
	EXPECT_EQ(subject->property_get_revert("position").get_type(), Variant::NIL);
}

TEST_F(ObjectPropertyTest, MetadataStoreAndItsNotifications) {
	subject->set_meta("count", 1);
	EXPECT_EQ(subject->list_changes, 1);
	// Changing an existing entry does not change the list.
	subject->set_meta("count", 2);
	EXPECT_EQ(subject->list_changes, 1);
	// Entries starting with an underscore are hidden from the notification, not from the list.
	subject->set_meta("_hidden", 3);
	EXPECT_EQ(subject->list_changes, 1);
	const std::vector<std::string> names = property_names();
	EXPECT_NE(std::find(names.begin(), names.end(), "metadata/_hidden"), names.end());

	const Array keys = subject->get_meta_list();
	EXPECT_EQ(keys.get_typed_builtin(), Variant::STRING_NAME);
	ASSERT_EQ(keys.size(), 2);
	EXPECT_TRUE(StringName(keys[0]) == StringName("count"));
	EXPECT_TRUE(StringName(keys[1]) == StringName("_hidden"));

	subject->remove_meta("count");
	EXPECT_EQ(subject->list_changes, 2);
	EXPECT_FALSE(subject->has_meta("count"));
	bool valid = true;
	subject->get("metadata/count", &valid);
	EXPECT_FALSE(valid);
	subject->remove_meta("count");
	EXPECT_EQ(subject->list_changes, 2);

	PropertySubject *copy = memnew<PropertySubject>();
	copy->copy_meta_from(subject);
	EXPECT_EQ(int64_t(copy->get_meta("_hidden")), 3);
	memdelete(copy);
}

TEST_F(ObjectPropertyTest, MetadataRefusalsAndDefaults) {
	ReportCapture capture;
	subject->set_meta("two words", 1);
	EXPECT_FALSE(subject->has_meta("two words"));
	EXPECT_EQ(capture.only().error, "Condition \"!p_name.operator String().is_valid_ascii_identifier()\" is true.");
	EXPECT_EQ(capture.only().message, "Invalid metadata identifier: 'two words'.");
	EXPECT_EQ(subject->list_changes, 0);

	capture.clear();
	EXPECT_EQ(int64_t(subject->get_meta("missing", 8)), 8);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(subject->get_meta("missing").get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: Variant()");
	EXPECT_EQ(capture.only().message, "The object does not have any 'meta' values with the key 'missing'.");

	// The script form defaults its second argument to nil, so it reports too.
	capture.clear();
	Callable::CallError call_error;
	const Variant key = StringName("missing");
	const Variant *arguments[] = { &key };
	EXPECT_EQ(subject->callp("get_meta", arguments, 1, call_error).get_type(), Variant::NIL);
	EXPECT_EQ(call_error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(capture.count(), 1u);
}

TEST_F(ObjectPropertyTest, ScriptPropertyRefusesObjectsThatAreNotScripts) {
	PropertySubject *other = memnew<PropertySubject>();
	ReportCapture capture;
	subject->set_script(Variant(other));
	EXPECT_EQ(capture.only().error, "Condition \"s.is_null()\" is true.");
	EXPECT_EQ(capture.only().message,
			"Cannot set object script. Parameter should be null or a reference to a valid script.");
	EXPECT_EQ(subject->list_changes, 0);
	memdelete(other);

	// The same script as now (none) changes nothing.
	subject->set_script(Variant());
	EXPECT_EQ(subject->list_changes, 0);
}

TEST_F(ObjectPropertyTest, SetDeferredWaitsForTheFlush) {
	MessageQueue *queue = memnew<MessageQueue>();
	Callable::CallError call_error;
	const Variant name = StringName("mood");
	const Variant value = "later";
	const Variant *arguments[] = { &name, &value };
	subject->callp("set_deferred", arguments, 2, call_error);
	EXPECT_EQ(subject->mood, "calm");
	queue->flush();
	EXPECT_EQ(subject->mood, "later");
	memdelete(queue);
}

} // namespace
