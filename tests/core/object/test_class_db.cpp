// ClassDB: a class registered through the class macro and the binding templates, seen through the
// registry's queries: inheritance, instantiation, methods, properties, signals, constants and enums.
#include "core/object/class_db.h"

#include "core/object/method_bind.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/object/zmtype.h"
#include "core/string/node_path.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/signal.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CDBShape : public Object {
	ZMCLASS(CDBShape, Object);

public:
	enum Mode {
		MODE_FILL,
		MODE_LINE,
	};
	enum Flags {
		FLAG_CLOSED = 1,
		FLAG_SMOOTH = 2,
	};
	static constexpr int64_t MAX_SIDES = 12;

	int64_t sides = 3;
	String label = "shape";
	double weights[2] = { 0.5, 1.5 };
	NodePath target;
	Mode mode = MODE_FILL;

	void set_sides(int64_t p_sides) { sides = p_sides; }
	int64_t get_sides() const { return sides; }
	String get_label() const { return label; }
	void set_weight(int32_t p_index, double p_weight) { weights[p_index] = p_weight; }
	double get_weight(int32_t p_index) const { return weights[p_index]; }
	void set_target(const NodePath &p_target) { target = p_target; }
	void set_mode(Mode p_mode) { mode = p_mode; }
	Mode get_mode() const { return mode; }
	String describe(int64_t p_count, const String &p_unit, bool p_loud) const {
		String text = String::num_int64(p_count) + " " + p_unit;
		return p_loud ? text + "!" : text;
	}

protected:
	static void _bind_methods();
};

class CDBSquare : public CDBShape {
	ZMCLASS(CDBSquare, CDBShape);

public:
	static constexpr int64_t CORNERS = 4;
	// Shadows the parent's constant of the same name.
	static constexpr int64_t MAX_SIDES = 4;

	String describe_square() const { return "square"; }
	// The class's part of the property list chain, which Object's property list builds on.
	void list_property_chain(List<PropertyInfo> *p_list, bool p_reversed) const {
		get_property_list_chain(p_list, p_reversed);
	}

protected:
	static void _bind_methods();
};

// Registered without a creation function.
class CDBOutline : public CDBShape {
	ZMCLASS(CDBOutline, CDBShape);
};

// Creatable by name from the engine only.
class CDBHidden : public Object {
	ZMCLASS(CDBHidden, Object);
};

class CDBCounted : public RefCounted {
	ZMCLASS(CDBCounted, RefCounted);

public:
	static inline int32_t count_at_postinitialize = -1;
	static inline int destroyed = 0;
	~CDBCounted() override { destroyed++; }

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_POSTINITIALIZE) {
			count_at_postinitialize = get_reference_count();
		}
	}
};

std::vector<std::string> hook_journal;

// Hooks of the class block's chains: each level handles its own names and records that it was asked.
class CDBHookBase : public Object {
	ZMCLASS(CDBHookBase, Object);

protected:
	bool _set(const StringName &p_name, const Variant &) {
		hook_journal.push_back("base set");
		return p_name == StringName("shared") || p_name == StringName("base_only");
	}
	bool _get(const StringName &p_name, Variant &r_value) const {
		hook_journal.push_back("base get");
		r_value = "base";
		return p_name == StringName("shared") || p_name == StringName("base_only");
	}
	void _validate_property(PropertyInfo &p_property) const { p_property.hint_string += "base;"; }
};

class CDBHookLeaf : public CDBHookBase {
	ZMCLASS(CDBHookLeaf, CDBHookBase);

protected:
	bool _set(const StringName &p_name, const Variant &) {
		hook_journal.push_back("leaf set");
		return p_name == StringName("shared") || p_name == StringName("leaf_only");
	}
	bool _get(const StringName &p_name, Variant &r_value) const {
		hook_journal.push_back("leaf get");
		r_value = "leaf";
		return p_name == StringName("shared") || p_name == StringName("leaf_only");
	}
	void _validate_property(PropertyInfo &p_property) const { p_property.hint_string += "leaf;"; }
};

} // namespace

VARIANT_ENUM_CAST(CDBShape::Mode)
VARIANT_BITFIELD_CAST(CDBShape::Flags)

void CDBShape::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_sides", "sides"), &CDBShape::set_sides);
	ClassDB::bind_method(D_METHOD("get_sides"), &CDBShape::get_sides);
	ClassDB::bind_method(D_METHOD("get_label"), &CDBShape::get_label);
	ClassDB::bind_method(D_METHOD("set_weight", "index", "weight"), &CDBShape::set_weight);
	ClassDB::bind_method(D_METHOD("get_weight", "index"), &CDBShape::get_weight);
	ClassDB::bind_method(D_METHOD("set_target", "target"), &CDBShape::set_target);
	ClassDB::bind_method(D_METHOD("set_mode", "mode"), &CDBShape::set_mode);
	ClassDB::bind_method(D_METHOD("get_mode"), &CDBShape::get_mode);
	ClassDB::bind_method(D_METHOD("describe", "count", "unit", "loud"), &CDBShape::describe, DEFVAL("cm"),
			DEFVAL(false));

	ADD_GROUP("Geometry", "geo_");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "sides"), "set_sides", "get_sides");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "label"), "", "get_label");
	ADD_PROPERTY(PropertyInfo(Variant::NODE_PATH, "target"), "set_target", "");
	ADD_PROPERTYI(PropertyInfo(Variant::FLOAT, "weight_1"), "set_weight", "get_weight", 1);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "mode", PROPERTY_HINT_ENUM, "Fill,Line"), "set_mode", "get_mode");

	ADD_SIGNAL(MethodInfo("sides_changed", PropertyInfo(Variant::INT, "sides")));

	BIND_CONSTANT(MAX_SIDES);
	BIND_ENUM_CONSTANT(MODE_FILL);
	BIND_ENUM_CONSTANT(MODE_LINE);
	BIND_BITFIELD_FLAG(FLAG_CLOSED);
	BIND_BITFIELD_FLAG(FLAG_SMOOTH);
}

void CDBSquare::_bind_methods() {
	ClassDB::bind_method(D_METHOD("describe_square"), &CDBSquare::describe_square);
	ADD_SUBGROUP_INDENT("Corners", "corner_", 3);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "corner_count"), "set_sides", "get_sides");
	ADD_SIGNAL(MethodInfo("squared"));
	BIND_CONSTANT(CORNERS);
	BIND_CONSTANT(MAX_SIDES);
}

namespace {

class ClassDBTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ClassDB::register_class<CDBShape>();
		ClassDB::register_class<CDBSquare>();
		ClassDB::register_abstract_class<CDBOutline>();
		ClassDB::register_internal_class<CDBHidden>();
		ClassDB::register_class<CDBCounted>();
	}
};

template <typename T>
std::vector<std::string> names_of(const List<T> &p_list) {
	std::vector<std::string> names;
	for (const T &entry : p_list) {
		if constexpr (requires { entry.name; }) {
			names.push_back(text_of(entry.name));
		} else {
			names.push_back(text_of(entry));
		}
	}
	return names;
}

Variant call_bound(Object *p_object, const char *p_method, std::vector<Variant> p_args, CallableCallError &r_error) {
	MethodBind *bind = ClassDB::get_method(p_object->get_class_name(), StringName(p_method));
	EXPECT_NE(bind, nullptr) << p_method;
	if (!bind) {
		return Variant();
	}
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	return bind->call(p_object, pointers.data(), int32_t(pointers.size()), r_error);
}

// ---- Registry and inheritance ----

TEST_F(ClassDBTest, InheritanceQueriesFollowTheNameChain) {
	EXPECT_TRUE(ClassDB::class_exists("CDBSquare"));
	EXPECT_FALSE(ClassDB::class_exists("CDBNowhere"));
	EXPECT_EQ(text_of(ClassDB::get_parent_class("CDBSquare")), "CDBShape");
	EXPECT_EQ(text_of(ClassDB::get_parent_class_nocheck("Object")), "");
	EXPECT_TRUE(ClassDB::is_parent_class("CDBSquare", "Object"));
	EXPECT_TRUE(ClassDB::is_parent_class("CDBSquare", "CDBSquare"));
	EXPECT_FALSE(ClassDB::is_parent_class("CDBShape", "CDBSquare"));
	EXPECT_FALSE(ClassDB::is_parent_class("CDBNowhere", "Object"));

	Vector<StringName> chain;
	EXPECT_TRUE(ClassDB::get_inheritance_chain_nocheck("CDBSquare", chain));
	EXPECT_EQ(texts_of(chain), (std::vector<std::string>{ "CDBSquare", "CDBShape", "Object" }));
	EXPECT_FALSE(ClassDB::get_inheritance_chain_nocheck("CDBNowhere", chain));
	EXPECT_EQ(chain.size(), 3);

	Vector<StringName> inheriters;
	ClassDB::get_inheriters_from_class("CDBShape", inheriters);
	EXPECT_EQ(texts_of(inheriters), (std::vector<std::string>{ "CDBSquare", "CDBOutline" }));
}

TEST_F(ClassDBTest, UnknownClassesAreReportedWithTheirName) {
	ReportCapture capture;
	EXPECT_FALSE(ClassDB::can_instantiate("CDBNowhere"));
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: false");
	EXPECT_EQ(capture.only().message, "Cannot get class 'CDBNowhere'.");
	capture.clear();
	EXPECT_EQ(ClassDB::get_parent_class("CDBNowhere"), StringName());
	EXPECT_EQ(ClassDB::get_api_type("CDBNowhere"), ClassDB::API_NONE);
	EXPECT_EQ(ClassDB::get_zmtype("CDBNowhere"), nullptr);
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error, "Parameter \"ti\" is null.");
	EXPECT_EQ(capture.reports()[0].message, "Cannot get class 'CDBNowhere'.");
	EXPECT_EQ(capture.reports()[2].error, "Parameter \"type\" is null.");
	EXPECT_EQ(capture.reports()[2].message, "");
}

TEST_F(ClassDBTest, ClassListSortsOnlyWhatItAppends) {
	Vector<StringName> classes;
	classes.push_back("zz_first");
	classes.push_back("aa_second");
	ClassDB::get_class_list(classes);
	ASSERT_GT(classes.size(), 5);
	EXPECT_EQ(text_of(classes[0]), "zz_first");
	EXPECT_EQ(text_of(classes[1]), "aa_second");
	for (int64_t i = 3; i < classes.size(); i++) {
		EXPECT_LT(String(classes[i - 1]), String(classes[i]));
	}
}

TEST_F(ClassDBTest, RegistrationDecidesExposureAndCreation) {
	struct Case {
		const char *name;
		bool exposed;
		bool can_instantiate;
		bool is_abstract;
	};
	const Case cases[] = {
		{ "CDBShape", true, true, false },
		{ "CDBOutline", true, false, true },
		{ "CDBHidden", false, false, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(ClassDB::is_class_exposed(c.name), c.exposed);
		EXPECT_EQ(ClassDB::can_instantiate(c.name), c.can_instantiate);
		EXPECT_EQ(ClassDB::is_abstract(c.name), c.is_abstract);
		EXPECT_FALSE(ClassDB::is_virtual(c.name));
		EXPECT_EQ(ClassDB::get_api_type(c.name), ClassDB::API_CORE);
	}
}

TEST_F(ClassDBTest, RegisteringAgainChangesNothing) {
	ReportCapture capture;
	ClassDB::register_class<CDBShape>();
	ClassDB::register_class<CDBShape>();
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(ClassDB::can_instantiate("CDBShape"));
	EXPECT_TRUE(ClassDB::has_method("CDBShape", "describe"));
}

TEST_F(ClassDBTest, AddingAClassTwiceKeepsTheFirstRecord) {
	ReportCapture capture;
	ClassDB::add_class(CDBShape::get_zmtype_static(), Object::get_zmtype_static());
	EXPECT_EQ(capture.only().error, "Condition \"classes.has(name)\" is true.");
	EXPECT_EQ(capture.only().message, "Class 'CDBShape' already exists.");
	EXPECT_TRUE(ClassDB::has_method("CDBShape", "describe"));
}

TEST_F(ClassDBTest, InstantiatesByName) {
	Object *object = ClassDB::instantiate("CDBSquare");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(text_of(object->get_class_name()), "CDBSquare");
	EXPECT_TRUE(object->is_class("CDBShape"));
	EXPECT_NE(Object::cast_to<CDBSquare>(object), nullptr);
	memdelete(object);
}

TEST_F(ClassDBTest, InstantiationRefusalsNameTheClass) {
	struct Case {
		const char *name;
		const char *error;
		const char *message;
	};
	const Case cases[] = {
		{ "CDBNowhere", "Parameter \"ti\" is null.", "Cannot get class 'CDBNowhere'." },
		{ "CDBOutline", "Parameter \"ti->creation_func\" is null.",
				"Class 'CDBOutline' or its base class cannot be instantiated." },
		{ "CDBHidden", "Condition \"!ti->exposed\" is true. Returning: nullptr", "Class 'CDBHidden' isn't exposed." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		ReportCapture capture;
		EXPECT_EQ(ClassDB::instantiate(c.name), nullptr);
		EXPECT_EQ(capture.only().error, c.error);
		EXPECT_EQ(capture.only().message, c.message);
	}
	// The engine itself may create an unexposed class.
	Object *hidden = ClassDB::_instantiate_internal("CDBHidden", true, false, false);
	ASSERT_NE(hidden, nullptr);
	memdelete(hidden);
}

TEST_F(ClassDBTest, CompatibilityNamesInstantiateTheirReplacement) {
	ClassDB::add_compatibility_class("CDBOldSquare", "CDBSquare");
	EXPECT_EQ(text_of(ClassDB::get_compatibility_remapped_class("CDBOldSquare")), "CDBSquare");
	EXPECT_EQ(text_of(ClassDB::get_compatibility_remapped_class("CDBShape")), "CDBShape");
	Object *object = ClassDB::instantiate("CDBOldSquare");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(text_of(object->get_class_name()), "CDBSquare");
	memdelete(object);

	// An abstract class whose entry names a concrete class creates that class.
	ClassDB::add_compatibility_class("CDBOutline", "CDBSquare");
	Object *outline = ClassDB::instantiate("CDBOutline");
	ASSERT_NE(outline, nullptr);
	EXPECT_EQ(text_of(outline->get_class_name()), "CDBSquare");
	memdelete(outline);
	// A replacement that is not registered fails as an unknown name, though the class exists.
	ClassDB::add_compatibility_class("CDBOutline", "CDBGone");
	ReportCapture capture;
	EXPECT_EQ(ClassDB::instantiate("CDBOutline"), nullptr);
	EXPECT_EQ(capture.only().message, "Cannot get class 'CDBOutline'.");
	EXPECT_FALSE(ClassDB::is_class_enabled("CDBOutline"));
}

TEST_F(ClassDBTest, ReferencedInstantiationHoldsTheFirstReference) {
	RefCounted *referenced = Object::cast_to<RefCounted>(ClassDB::instantiate_no_postinit_referenced("CDBCounted"));
	ASSERT_NE(referenced, nullptr);
	EXPECT_EQ(referenced->get_reference_count(), 1);
	// The caller's reference is already taken: a handle takes a second one.
	{
		Ref<RefCounted> handle(referenced);
		EXPECT_EQ(referenced->get_reference_count(), 2);
	}
	EXPECT_TRUE(referenced->unreference());
	memdelete(referenced);

	RefCounted *fresh = Object::cast_to<RefCounted>(ClassDB::instantiate("CDBCounted"));
	ASSERT_NE(fresh, nullptr);
	Ref<RefCounted> handle(fresh);
	// The initial reference was still pending, so the handle's is the first.
	EXPECT_EQ(fresh->get_reference_count(), 1);
}

TEST_F(ClassDBTest, RefInstantiateStoresTheNewObjectBeforeReleasingTheOld) {
	CDBCounted::destroyed = 0;
	Ref<CDBCounted> handle;
	handle.instantiate();
	ASSERT_TRUE(handle.is_valid());
	EXPECT_EQ(CDBCounted::count_at_postinitialize, 1);
	EXPECT_EQ(handle->get_reference_count(), 1);

	Ref<CDBCounted> kept = handle;
	CDBCounted *first = handle.ptr();
	handle.instantiate();
	EXPECT_NE(handle.ptr(), first);
	EXPECT_EQ(CDBCounted::destroyed, 0);
	EXPECT_EQ(first->get_reference_count(), 1);
	handle.instantiate();
	EXPECT_EQ(CDBCounted::destroyed, 1);
	kept.unref();
	handle.unref();
	EXPECT_EQ(CDBCounted::destroyed, 3);
}

// ---- Methods ----

TEST_F(ClassDBTest, MethodsAreVisibleWithTypesAndDefaults) {
	MethodInfo info;
	ASSERT_TRUE(ClassDB::get_method_info("CDBSquare", "describe", &info));
	EXPECT_EQ(text_of(info.name), "describe");
	ASSERT_EQ(info.arguments.size(), 3);
	EXPECT_EQ(info.arguments[0].type, Variant::INT);
	EXPECT_EQ(info.arguments[1].type, Variant::STRING);
	EXPECT_EQ(info.arguments[2].type, Variant::BOOL);
	EXPECT_EQ(info.return_val.type, Variant::STRING);
	ASSERT_EQ(info.default_arguments.size(), 2);
	EXPECT_EQ(text_of(info.default_arguments[0]), "cm");
	EXPECT_EQ(info.default_arguments[1], Variant(false));
	EXPECT_EQ(info.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_CONST));
	EXPECT_EQ(info.id, ClassDB::get_method("CDBShape", "describe")->get_method_id());

	bool valid = false;
	EXPECT_EQ(ClassDB::get_method_argument_count("CDBSquare", "describe", &valid), 3);
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_method_argument_count("CDBSquare", "nothing", &valid), 0);
	EXPECT_FALSE(valid);

	EXPECT_TRUE(ClassDB::has_method("CDBSquare", "describe"));
	EXPECT_FALSE(ClassDB::has_method("CDBSquare", "describe", true));
	EXPECT_TRUE(ClassDB::get_method_info("CDBSquare", "describe", nullptr));
	EXPECT_FALSE(ClassDB::get_method_info("CDBSquare", "describe", nullptr, true));
}

TEST_F(ClassDBTest, MethodListGoesFromTheClassToTheRoot) {
	List<MethodInfo> own;
	ClassDB::get_method_list("CDBSquare", &own, true);
	EXPECT_EQ(names_of(own), (std::vector<std::string>{ "describe_square" }));

	List<MethodInfo> all;
	ClassDB::get_method_list("CDBSquare", &all);
	const std::vector<std::string> names = names_of(all);
	ASSERT_GE(names.size(), 10u);
	EXPECT_EQ(names[0], "describe_square");
	EXPECT_EQ(names[1], "set_sides");
	EXPECT_EQ(names[9], "describe");
}

TEST_F(ClassDBTest, CallsByNameConvertArgumentsAndTakeDefaults) {
	CDBSquare *square = memnew<CDBSquare>();
	struct Case {
		std::vector<Variant> args;
		CallableCallError::Error error;
		const char *result;
	};
	const Case cases[] = {
		{ { int64_t(3), "m", true }, CallableCallError::CALL_OK, "3 m!" },
		{ { int64_t(3), "m" }, CallableCallError::CALL_OK, "3 m" },
		{ { int64_t(3) }, CallableCallError::CALL_OK, "3 cm" },
		// Extra arguments are ignored.
		{ { int64_t(3), "m", true, "extra" }, CallableCallError::CALL_OK, "3 m!" },
		// A value of another type is converted, not refused.
		{ { 2.75, 5, 1 }, CallableCallError::CALL_OK, "2 5!" },
		{ { Array(), "m" }, CallableCallError::CALL_OK, "0 m" },
		// No value and no default for the first argument.
		{ {}, CallableCallError::CALL_TOO_FEW_ARGS, "" },
	};
	for (const Case &c : cases) {
		CallableCallError error;
		error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		const Variant result = call_bound(square, "describe", c.args, error);
		EXPECT_EQ(error.error, c.error) << c.args.size();
		if (c.error == CallableCallError::CALL_OK) {
			EXPECT_EQ(text_of(result), c.result) << c.args.size();
		} else {
			EXPECT_EQ(error.expected, 1);
			EXPECT_EQ(result.get_type(), Variant::NIL);
		}
	}

	CallableCallError error;
	call_bound(square, "set_sides", { int64_t(8) }, error);
	EXPECT_EQ(square->sides, 8);
	call_bound(square, "set_target", { "a/b:c" }, error);
	EXPECT_EQ(text_of(square->target), "a/b:c");
	call_bound(square, "set_mode", { int64_t(1) }, error);
	EXPECT_EQ(square->mode, CDBShape::MODE_LINE);
	EXPECT_EQ(call_bound(square, "get_mode", {}, error), Variant(int64_t(1)));
	memdelete(square);
}

TEST_F(ClassDBTest, SecondBindingOfANameIsRefused) {
	ReportCapture capture;
	EXPECT_EQ(ClassDB::bind_method(D_METHOD("get_sides"), &CDBShape::get_label), nullptr);
	EXPECT_EQ(capture.only().error, "Method/function failed. Returning: nullptr");
	EXPECT_EQ(capture.only().message, "Method already bound 'CDBShape::get_sides'.");
	EXPECT_EQ(ClassDB::get_method("CDBShape", "get_sides")->get_return_info().type, Variant::INT);
}

TEST_F(ClassDBTest, MethodFlagsChangeOnlyOnTheOwningClass) {
	ClassDB::set_method_flags("CDBShape", "get_label", METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR);
	EXPECT_EQ(ClassDB::get_method("CDBShape", "get_label")->get_method_flags(),
			uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_EDITOR | METHOD_FLAG_CONST));
	ReportCapture capture;
	ClassDB::set_method_flags("CDBSquare", "get_label", METHOD_FLAG_NORMAL);
	EXPECT_EQ(capture.only().error, "Condition \"!check->method_map.has(p_method)\" is true.");
	ClassDB::set_method_flags("CDBShape", "get_label", METHOD_FLAGS_DEFAULT);
}

// ---- Properties ----

TEST_F(ClassDBTest, PropertyListHasGroupsAndGoesToTheRoot) {
	List<PropertyInfo> own;
	ClassDB::get_property_list("CDBSquare", &own, true);
	ASSERT_EQ(own.size(), 2);
	EXPECT_EQ(text_of(own.front()->get().name), "Corners");
	EXPECT_EQ(own.front()->get().usage, uint32_t(PROPERTY_USAGE_SUBGROUP));
	EXPECT_EQ(text_of(own.front()->get().hint_string), "corner_,3");

	List<PropertyInfo> all;
	ClassDB::get_property_list("CDBSquare", &all);
	EXPECT_EQ(names_of(all),
			(std::vector<std::string>{ "Corners", "corner_count", "Geometry", "sides", "label", "target", "weight_1", "mode" }));
	const PropertyInfo &group = all.front()->next()->next()->get();
	EXPECT_EQ(group.usage, uint32_t(PROPERTY_USAGE_GROUP));
	EXPECT_EQ(text_of(group.hint_string), "geo_");

	PropertyInfo mode;
	ASSERT_TRUE(ClassDB::get_property_info("CDBSquare", "mode", &mode));
	EXPECT_EQ(mode.hint, PROPERTY_HINT_ENUM);
	EXPECT_EQ(text_of(mode.hint_string), "Fill,Line");
	EXPECT_FALSE(ClassDB::get_property_info("CDBSquare", "mode", nullptr, true));
	EXPECT_TRUE(ClassDB::has_property("CDBSquare", "sides"));
	EXPECT_FALSE(ClassDB::has_property("CDBSquare", "sides", true));
	EXPECT_EQ(text_of(ClassDB::get_property_setter("CDBSquare", "sides")), "set_sides");
	EXPECT_EQ(text_of(ClassDB::get_property_getter("CDBSquare", "weight_1")), "get_weight");
}

TEST_F(ClassDBTest, PropertiesReadAndWriteThroughTheirAccessors) {
	CDBSquare *square = memnew<CDBSquare>();
	bool valid = false;
	EXPECT_TRUE(ClassDB::set_property(square, "sides", int64_t(6), &valid));
	EXPECT_TRUE(valid);
	EXPECT_EQ(square->sides, 6);
	Variant value;
	EXPECT_TRUE(ClassDB::get_property(square, "corner_count", value));
	EXPECT_EQ(value, Variant(int64_t(6)));

	// An indexed property passes its index first.
	EXPECT_TRUE(ClassDB::set_property(square, "weight_1", 4.25, &valid));
	EXPECT_TRUE(valid);
	EXPECT_EQ(square->weights[1], 4.25);
	EXPECT_EQ(square->weights[0], 0.5);
	EXPECT_TRUE(ClassDB::get_property(square, "weight_1", value));
	EXPECT_EQ(value, Variant(4.25));

	// Without a setter the property is handled but not set; without a getter the value stays.
	valid = true;
	EXPECT_TRUE(ClassDB::set_property(square, "label", "new", &valid));
	EXPECT_FALSE(valid);
	EXPECT_EQ(text_of(square->label), "shape");
	value = "kept";
	EXPECT_TRUE(ClassDB::get_property(square, "target", value));
	EXPECT_EQ(text_of(value), "kept");

	EXPECT_FALSE(ClassDB::set_property(square, "nothing", 1, &valid));
	EXPECT_FALSE(ClassDB::get_property(square, "nothing", value));
	memdelete(square);
}

TEST_F(ClassDBTest, OtherMembersReadAsValues) {
	CDBSquare *square = memnew<CDBSquare>();
	struct Case {
		const char *name;
		Variant::Type type;
	};
	const Case cases[] = {
		{ "CORNERS", Variant::INT },
		{ "MODE_LINE", Variant::INT },
		{ "describe", Variant::CALLABLE },
		{ "sides_changed", Variant::SIGNAL },
		{ "free", Variant::CALLABLE },
	};
	for (const Case &c : cases) {
		Variant value;
		EXPECT_TRUE(ClassDB::get_property(square, c.name, value)) << c.name;
		EXPECT_EQ(value.get_type(), c.type) << c.name;
	}
	Variant corners;
	ClassDB::get_property(square, "CORNERS", corners);
	EXPECT_EQ(corners, Variant(int64_t(4)));
	Variant method;
	ClassDB::get_property(square, "describe", method);
	EXPECT_EQ(Callable(method).get_object(), square);
	memdelete(square);
}

TEST_F(ClassDBTest, NullObjectsAreRefused) {
	ReportCapture capture;
	Variant value;
	EXPECT_FALSE(ClassDB::set_property(nullptr, "sides", 1));
	EXPECT_FALSE(ClassDB::get_property(nullptr, "sides", value));
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Parameter \"p_object\" is null.");
}

TEST_F(ClassDBTest, PropertyListChainAddsACategoryPerClass) {
	CDBSquare *square = memnew<CDBSquare>();
	const std::vector<std::string> shape_part = { "CDBShape", "Geometry", "sides", "label", "target", "weight_1", "mode" };
	const std::vector<std::string> square_part = { "CDBSquare", "Corners", "corner_count" };

	List<PropertyInfo> forward;
	square->list_property_chain(&forward, false);
	std::vector<std::string> expected = shape_part;
	expected.insert(expected.end(), square_part.begin(), square_part.end());
	EXPECT_EQ(names_of(forward), expected);
	const PropertyInfo &category = forward.front()->get();
	EXPECT_EQ(category.type, Variant::NIL);
	EXPECT_EQ(text_of(category.hint_string), "CDBShape");
	EXPECT_EQ(category.usage, uint32_t(PROPERTY_USAGE_CATEGORY));

	List<PropertyInfo> reversed;
	square->list_property_chain(&reversed, true);
	expected = square_part;
	expected.insert(expected.end(), shape_part.begin(), shape_part.end());
	EXPECT_EQ(names_of(reversed), expected);
	memdelete(square);
}

TEST_F(ClassDBTest, DefaultValuesComeFromAThrowAwayInstance) {
	// Recorded before the first request: it survives the computation.
	ClassDB::set_property_default_value("CDBSquare", "sides", 99);
	bool valid = false;
	EXPECT_EQ(ClassDB::class_get_default_property_value("CDBSquare", "sides", &valid), Variant(99));
	EXPECT_TRUE(valid);
	EXPECT_EQ(text_of(ClassDB::class_get_default_property_value("CDBSquare", "label", &valid)), "shape");
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::class_get_default_property_value("CDBSquare", "weight_1"), Variant(1.5));
	EXPECT_EQ(ClassDB::class_get_default_property_value("CDBSquare", "nothing", &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	// Recorded afterwards: it replaces the computed value.
	ClassDB::set_property_default_value("CDBSquare", "label", "later");
	EXPECT_EQ(text_of(ClassDB::class_get_default_property_value("CDBSquare", "label")), "later");

	// A class that cannot be instantiated has no defaults, and is not tried again.
	EXPECT_EQ(ClassDB::class_get_default_property_value("CDBOutline", "sides", &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
}

TEST_F(ClassDBTest, ChainHooksRunSettersBaseFirstAndGettersLeafFirst) {
	CDBHookLeaf *leaf = memnew<CDBHookLeaf>();
	struct Case {
		const char *name;
		bool valid;
		std::vector<std::string> set_order;
		std::vector<std::string> get_order;
		const char *value;
	};
	const Case cases[] = {
		{ "shared", true, { "base set" }, { "leaf get" }, "leaf" },
		{ "leaf_only", true, { "base set", "leaf set" }, { "leaf get" }, "leaf" },
		{ "base_only", true, { "base set" }, { "leaf get", "base get" }, "base" },
		{ "neither", false, { "base set", "leaf set" }, { "leaf get", "base get" }, "" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		bool valid = !c.valid;
		hook_journal.clear();
		leaf->set(c.name, 1, &valid);
		EXPECT_EQ(valid, c.valid);
		EXPECT_EQ(hook_journal, c.set_order);
		hook_journal.clear();
		const Variant value = leaf->get(c.name, &valid);
		EXPECT_EQ(valid, c.valid);
		EXPECT_EQ(hook_journal, c.get_order);
		if (c.valid) {
			EXPECT_EQ(text_of(value), c.value);
		}
	}
	PropertyInfo property(Variant::INT, "any");
	leaf->validate_property(property);
	EXPECT_EQ(text_of(property.hint_string), "base;leaf;");
	memdelete(leaf);
}

// ---- Signals ----

TEST_F(ClassDBTest, SignalsAreListedOwnOrInherited) {
	List<MethodInfo> own;
	ClassDB::get_signal_list("CDBSquare", &own, true);
	EXPECT_EQ(names_of(own), (std::vector<std::string>{ "squared" }));
	// The ancestors' signals come first, in the order their classes declared them.
	List<MethodInfo> all;
	ClassDB::get_signal_list("CDBSquare", &all);
	List<MethodInfo> expected;
	ClassDB::get_signal_list("Object", &expected);
	expected.push_back(MethodInfo("sides_changed"));
	expected.push_back(MethodInfo("squared"));
	EXPECT_EQ(names_of(all), names_of(expected));

	EXPECT_TRUE(ClassDB::has_signal("CDBSquare", "sides_changed"));
	EXPECT_FALSE(ClassDB::has_signal("CDBSquare", "sides_changed", true));
	EXPECT_FALSE(ClassDB::has_signal("CDBNowhere", "sides_changed"));
	MethodInfo signal;
	ASSERT_TRUE(ClassDB::get_signal("CDBSquare", "sides_changed", &signal));
	ASSERT_EQ(signal.arguments.size(), 1);
	EXPECT_EQ(text_of(signal.arguments[0].name), "sides");
	EXPECT_EQ(signal.arguments[0].type, Variant::INT);
}

TEST_F(ClassDBTest, AnInheritedSignalCannotBeDeclaredAgain) {
	ReportCapture capture;
	ClassDB::add_signal("CDBOutline", MethodInfo("sides_changed"));
	EXPECT_EQ(capture.only().error, "Condition \"signal_map.has(signal_name)\" is true.");
	EXPECT_EQ(capture.only().message, "Class 'CDBOutline' already has signal 'sides_changed'.");
	EXPECT_FALSE(ClassDB::has_signal("CDBOutline", "sides_changed", true));
	capture.clear();
	ClassDB::add_signal("CDBNowhere", MethodInfo("lost"));
	EXPECT_EQ(capture.only().message, "Cannot get class \"CDBNowhere\".");
}

// ---- Constants and enumerations ----

TEST_F(ClassDBTest, ConstantsIncludeTheAncestorsUnlessAskedNotTo) {
	bool success = false;
	EXPECT_EQ(ClassDB::get_integer_constant("CDBSquare", "CORNERS", &success), 4);
	EXPECT_TRUE(success);
	EXPECT_EQ(ClassDB::get_integer_constant("CDBSquare", "FLAG_SMOOTH", &success), 2);
	EXPECT_TRUE(success);
	EXPECT_EQ(ClassDB::get_integer_constant("CDBSquare", "MAX_SIDES"), 4);
	EXPECT_EQ(ClassDB::get_integer_constant("CDBShape", "MAX_SIDES"), 12);
	EXPECT_EQ(ClassDB::get_integer_constant("CDBNowhere", "MAX_SIDES", &success), 0);
	EXPECT_FALSE(success);

	EXPECT_TRUE(ClassDB::has_integer_constant("CDBSquare", "MODE_FILL"));
	EXPECT_FALSE(ClassDB::has_integer_constant("CDBSquare", "MODE_FILL", true));

	List<String> own;
	own.push_back("kept");
	ClassDB::get_integer_constant_list("CDBSquare", &own, true);
	EXPECT_EQ(names_of(own), (std::vector<std::string>{ "kept", "CORNERS", "MAX_SIDES" }));
	// Everything Object declares, then the parent's, then the class's new names; the shadowing
	// MAX_SIDES keeps its place.
	List<String> all;
	ClassDB::get_integer_constant_list("CDBSquare", &all);
	List<String> expected;
	ClassDB::get_integer_constant_list("Object", &expected);
	for (const char *name : { "MAX_SIDES", "MODE_FILL", "MODE_LINE", "FLAG_CLOSED", "FLAG_SMOOTH", "CORNERS" }) {
		expected.push_back(name);
	}
	EXPECT_EQ(names_of(all), names_of(expected));
}

TEST_F(ClassDBTest, EnumerationsGroupTheirConstants) {
	List<StringName> enums;
	ClassDB::get_enum_list("CDBSquare", &enums);
	List<StringName> expected;
	ClassDB::get_enum_list("Object", &expected);
	expected.push_back("Mode");
	expected.push_back("Flags");
	EXPECT_EQ(names_of(enums), names_of(expected));
	List<StringName> own_enums;
	ClassDB::get_enum_list("CDBSquare", &own_enums, true);
	EXPECT_TRUE(own_enums.is_empty());

	List<StringName> constants;
	ClassDB::get_enum_constants("CDBSquare", "Mode", &constants);
	EXPECT_EQ(names_of(constants), (std::vector<std::string>{ "MODE_FILL", "MODE_LINE" }));
	EXPECT_EQ(text_of(ClassDB::get_integer_constant_enum("CDBSquare", "FLAG_SMOOTH")), "Flags");
	EXPECT_EQ(text_of(ClassDB::get_integer_constant_enum("CDBSquare", "CORNERS")), "");
	EXPECT_EQ(text_of(ClassDB::get_integer_constant_enum("CDBSquare", "FLAG_SMOOTH", true)), "");
	EXPECT_TRUE(ClassDB::has_enum("CDBSquare", "Mode"));
	EXPECT_FALSE(ClassDB::has_enum("CDBSquare", "Mode", true));
	EXPECT_TRUE(ClassDB::is_enum_bitfield("CDBShape", "Flags"));
	EXPECT_FALSE(ClassDB::is_enum_bitfield("CDBShape", "Mode"));

	ReportCapture capture;
	List<StringName> missing;
	missing.push_back("kept");
	ClassDB::get_enum_constants("CDBShape", "Nothing", &missing);
	EXPECT_EQ(capture.only().error, "Parameter \"enum_info\" is null.");
	EXPECT_EQ(names_of(missing), (std::vector<std::string>{ "kept" }));
}

TEST_F(ClassDBTest, ConstantsBoundByNameGoToTheTypeRecord) {
	ReportCapture capture;
	// The class's record is frozen once a child initialised from it.
	ClassDB::bind_integer_constant("CDBShape", StringName(), "LATE", 1);
	EXPECT_EQ(capture.only().error, "Condition \"init_state != InitState::MUTABLE\" is true.");
	EXPECT_FALSE(ClassDB::has_integer_constant("CDBShape", "LATE"));
	capture.clear();
	ClassDB::bind_integer_constant("CDBNowhere", StringName(), "LATE", 1);
	EXPECT_EQ(capture.only().message, "Cannot get class \"CDBNowhere\".");
}

// ---- The registry lock ----

TEST_F(ClassDBTest, ReadsNestInsideTheWriteLock) {
	ClassDB::Lock write(ClassDB::LOCK_WRITE);
	EXPECT_EQ(write.get_taken(), uint32_t(ClassDB::LOCK_WRITE));
	{
		ClassDB::Lock nested(ClassDB::LOCK_WRITE);
		EXPECT_EQ(nested.get_taken(), uint32_t(ClassDB::LOCK_NONE));
	}
	// Still held: readers on this thread go through without taking anything.
	EXPECT_TRUE(ClassDB::class_exists("CDBShape"));
	EXPECT_NE(ClassDB::get_method("CDBShape", "describe"), nullptr);
}

TEST(ClassDBLockDeathTest, ReadCannotBeUpgradedToWrite) {
	EXPECT_DEATH(
			{
				ClassDB::Lock read(ClassDB::LOCK_READ);
				ClassDB::Lock write(ClassDB::LOCK_WRITE);
			},
			"Lock can't be upgraded from read to write\\.\n   at: Lock \\(core/object/class_db:");
}

} // namespace
