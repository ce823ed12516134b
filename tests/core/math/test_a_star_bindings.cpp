// The path finders' script-visible interfaces: registration order, constness and defaults of the
// methods, the properties and constants, the compatibility forms, and calls made by name.
#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"

#include "core/object/class_db.h"
#include "core/object/class_info.h"
#include "core/object/method_bind.h"
#include "core/templates/list.h"
#include "tests/core/math/a_star_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AStarBindings : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ClassDB::register_class<AStar3D>();
		ClassDB::register_class<AStar2D>();
		ClassDB::register_class<AStarGrid2D>();
	}
};

struct AStarMethodRow {
	const char *name;
	int arguments;
	bool is_const;
	std::vector<Variant> defaults;
};

void expect_a_star_methods(const char *p_class, const std::vector<AStarMethodRow> &p_rows) {
	List<MethodInfo> methods;
	ClassDB::get_method_list(p_class, &methods, true);
	std::vector<std::string> names;
	for (const MethodInfo &method : methods) {
		names.push_back(text_of(method.name));
	}
	std::vector<std::string> expected_names;
	for (const AStarMethodRow &row : p_rows) {
		expected_names.push_back(row.name);
	}
	EXPECT_EQ(names, expected_names);

	for (const AStarMethodRow &row : p_rows) {
		SCOPED_TRACE(row.name);
		MethodBind *bind = ClassDB::get_method(p_class, row.name);
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_argument_count(), row.arguments);
		EXPECT_EQ(bind->is_const(), row.is_const);
		ASSERT_EQ(bind->get_default_argument_count(), int32_t(row.defaults.size()));
		for (size_t i = 0; i < row.defaults.size(); i++) {
			const Variant *value = bind->get_default_argument_ptr(row.arguments - int(row.defaults.size()) + int(i));
			ASSERT_NE(value, nullptr);
			EXPECT_EQ(*value, row.defaults[i]);
		}
	}
}

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args) {
	MethodBind *bind = ClassDB::get_method(p_object->get_class_name(), p_method);
	EXPECT_NE(bind, nullptr) << p_method;
	if (!bind) {
		return Variant();
	}
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	CallableCallError error;
	const Variant result = bind->call(p_object, pointers.data(), int32_t(pointers.size()), error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
	return result;
}

// The compatibility form of a method, found by its argument count.
MethodBind *compatibility_method(const char *p_class, const char *p_method, int p_arguments) {
	ClassDB::ClassInfo *info = class_db_state().classes.getptr(p_class);
	if (!info) {
		return nullptr;
	}
	const Vector<MethodBind *> *binds = info->method_map_compatibility.getptr(p_method);
	if (!binds) {
		return nullptr;
	}
	for (MethodBind *bind : *binds) {
		if (bind->get_argument_count() == p_arguments) {
			return bind;
		}
	}
	return nullptr;
}

std::vector<AStarMethodRow> graph_rows(bool p_planar) {
	std::vector<AStarMethodRow> rows = {
		{ "get_available_point_id", 0, true, {} },
		{ "add_point", 3, false, { Variant(1.0) } },
		{ "get_point_position", 1, true, {} },
		{ "set_point_position", 2, false, {} },
		{ "get_point_weight_scale", 1, true, {} },
		{ "set_point_weight_scale", 2, false, {} },
		{ "remove_point", 1, false, {} },
		{ "has_point", 1, true, {} },
		{ "get_point_connections", 1, false, {} },
		{ "get_point_ids", 0, false, {} },
		{ "set_point_disabled", 2, false, { Variant(true) } },
		{ "is_point_disabled", 1, true, {} },
		{ "set_neighbor_filter_enabled", 1, false, {} },
		{ "is_neighbor_filter_enabled", 0, true, {} },
		{ "connect_points", 3, false, { Variant(true) } },
		{ "disconnect_points", 3, false, { Variant(true) } },
		{ "are_points_connected", 3, true, { Variant(true) } },
		{ "get_point_count", 0, true, {} },
		{ "get_point_capacity", 0, true, {} },
		{ "reserve_space", 1, false, {} },
		{ "clear", 0, false, {} },
		{ "get_closest_point", 2, true, { Variant(false) } },
		{ "get_closest_position_in_segment", 1, true, {} },
		{ "get_point_path", 3, false, { Variant(false) } },
		{ "get_id_path", 3, false, { Variant(false) } },
	};
	if (p_planar) {
		// The 2D graph registers the filter pair before the disabled pair.
		std::swap(rows[10], rows[12]);
		std::swap(rows[11], rows[13]);
	}
	return rows;
}

} // namespace

TEST_F(AStarBindings, GraphMethodsAreRegisteredInTableOrder) {
	expect_a_star_methods("AStar3D", graph_rows(false));
	expect_a_star_methods("AStar2D", graph_rows(true));
	EXPECT_EQ(ClassDB::get_parent_class("AStar3D"), StringName("RefCounted"));
	EXPECT_EQ(ClassDB::get_parent_class("AStar2D"), StringName("RefCounted"));
}

TEST_F(AStarBindings, GridMethodsAreRegisteredInTableOrder) {
	expect_a_star_methods("AStarGrid2D",
			{
					{ "set_region", 1, false, {} },
					{ "get_region", 0, true, {} },
					{ "set_size", 1, false, {} },
					{ "get_size", 0, true, {} },
					{ "set_offset", 1, false, {} },
					{ "get_offset", 0, true, {} },
					{ "set_cell_size", 1, false, {} },
					{ "get_cell_size", 0, true, {} },
					{ "set_cell_shape", 1, false, {} },
					{ "get_cell_shape", 0, true, {} },
					{ "is_in_bounds", 2, true, {} },
					{ "is_in_boundsv", 1, true, {} },
					{ "is_dirty", 0, true, {} },
					{ "update", 0, false, {} },
					{ "set_jumping_enabled", 1, false, {} },
					{ "is_jumping_enabled", 0, true, {} },
					{ "set_diagonal_mode", 1, false, {} },
					{ "get_diagonal_mode", 0, true, {} },
					{ "set_default_compute_heuristic", 1, false, {} },
					{ "get_default_compute_heuristic", 0, true, {} },
					{ "set_default_estimate_heuristic", 1, false, {} },
					{ "get_default_estimate_heuristic", 0, true, {} },
					{ "set_point_solid", 2, false, { Variant(true) } },
					{ "is_point_solid", 1, true, {} },
					{ "set_point_weight_scale", 2, false, {} },
					{ "get_point_weight_scale", 1, true, {} },
					{ "fill_solid_region", 2, false, { Variant(true) } },
					{ "fill_weight_scale_region", 2, false, {} },
					{ "clear", 0, false, {} },
					{ "get_point_position", 1, true, {} },
					{ "get_point_data_in_region", 1, true, {} },
					{ "get_point_path", 3, false, { Variant(false) } },
					{ "get_id_path", 3, false, { Variant(false) } },
			});
}

TEST_F(AStarBindings, EnumerationArgumentsAndResultsNameTheirEnumeration) {
	const struct {
		const char *method;
		int argument;
		const char *enumeration;
	} cases[] = {
		{ "set_cell_shape", 0, "AStarGrid2D.CellShape" },
		{ "get_cell_shape", -1, "AStarGrid2D.CellShape" },
		{ "set_diagonal_mode", 0, "AStarGrid2D.DiagonalMode" },
		{ "get_diagonal_mode", -1, "AStarGrid2D.DiagonalMode" },
		{ "set_default_compute_heuristic", 0, "AStarGrid2D.Heuristic" },
		{ "get_default_estimate_heuristic", -1, "AStarGrid2D.Heuristic" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.method);
		MethodBind *bind = ClassDB::get_method("AStarGrid2D", c.method);
		ASSERT_NE(bind, nullptr);
		const PropertyInfo info = c.argument < 0 ? bind->get_return_info() : bind->get_argument_info(c.argument);
		EXPECT_EQ(info.type, Variant::INT);
		EXPECT_EQ(text_of(info.class_name), c.enumeration);
		EXPECT_TRUE(info.usage & PROPERTY_USAGE_CLASS_IS_ENUM);
	}
}

TEST_F(AStarBindings, PropertiesAreServedByTheirAccessors) {
	struct PropertyRow {
		const char *name;
		Variant::Type type;
		PropertyHint hint;
		const char *hint_string;
		const char *setter;
		const char *getter;
	};
	const std::vector<PropertyRow> grid_rows = {
		{ "region", Variant::RECT2I, PROPERTY_HINT_NONE, "", "set_region", "get_region" },
		{ "size", Variant::VECTOR2I, PROPERTY_HINT_NONE, "", "set_size", "get_size" },
		{ "offset", Variant::VECTOR2, PROPERTY_HINT_NONE, "", "set_offset", "get_offset" },
		{ "cell_size", Variant::VECTOR2, PROPERTY_HINT_NONE, "", "set_cell_size", "get_cell_size" },
		{ "cell_shape", Variant::INT, PROPERTY_HINT_ENUM, "Square,IsometricRight,IsometricDown", "set_cell_shape",
				"get_cell_shape" },
		{ "jumping_enabled", Variant::BOOL, PROPERTY_HINT_NONE, "", "set_jumping_enabled", "is_jumping_enabled" },
		{ "default_compute_heuristic", Variant::INT, PROPERTY_HINT_ENUM, "Euclidean,Manhattan,Octile,Chebyshev",
				"set_default_compute_heuristic", "get_default_compute_heuristic" },
		{ "default_estimate_heuristic", Variant::INT, PROPERTY_HINT_ENUM, "Euclidean,Manhattan,Octile,Chebyshev",
				"set_default_estimate_heuristic", "get_default_estimate_heuristic" },
		{ "diagonal_mode", Variant::INT, PROPERTY_HINT_ENUM, "Always,Never,At Least One Walkable,Only If No Obstacles",
				"set_diagonal_mode", "get_diagonal_mode" },
	};
	const std::vector<PropertyRow> graph_rows = {
		{ "neighbor_filter_enabled", Variant::BOOL, PROPERTY_HINT_NONE, "", "set_neighbor_filter_enabled",
				"is_neighbor_filter_enabled" },
	};
	const std::pair<const char *, const std::vector<PropertyRow> *> classes[] = {
		{ "AStar3D", &graph_rows }, { "AStar2D", &graph_rows }, { "AStarGrid2D", &grid_rows }
	};
	for (const auto &[class_name, rows] : classes) {
		SCOPED_TRACE(class_name);
		List<PropertyInfo> properties;
		ClassDB::get_property_list(class_name, &properties, true);
		ASSERT_EQ(properties.size(), int(rows->size()));
		size_t i = 0;
		for (const PropertyInfo &property : properties) {
			const PropertyRow &row = (*rows)[i++];
			EXPECT_EQ(text_of(property.name), row.name);
			EXPECT_EQ(property.type, row.type);
			EXPECT_EQ(property.hint, row.hint);
			EXPECT_EQ(text_of(property.hint_string), row.hint_string);
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
			EXPECT_EQ(text_of(ClassDB::get_property_setter(class_name, row.name)), row.setter);
			EXPECT_EQ(text_of(ClassDB::get_property_getter(class_name, row.name)), row.getter);
		}
	}
}

TEST_F(AStarBindings, GridConstantsAreFiledUnderTheirEnumerations) {
	List<String> constants;
	ClassDB::get_integer_constant_list("AStarGrid2D", &constants, true);
	const std::vector<std::pair<std::string, std::pair<std::string, int64_t>>> expected = {
		{ "HEURISTIC_EUCLIDEAN", { "Heuristic", 0 } },
		{ "HEURISTIC_MANHATTAN", { "Heuristic", 1 } },
		{ "HEURISTIC_OCTILE", { "Heuristic", 2 } },
		{ "HEURISTIC_CHEBYSHEV", { "Heuristic", 3 } },
		{ "HEURISTIC_MAX", { "Heuristic", 4 } },
		{ "DIAGONAL_MODE_ALWAYS", { "DiagonalMode", 0 } },
		{ "DIAGONAL_MODE_NEVER", { "DiagonalMode", 1 } },
		{ "DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE", { "DiagonalMode", 2 } },
		{ "DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES", { "DiagonalMode", 3 } },
		{ "DIAGONAL_MODE_MAX", { "DiagonalMode", 4 } },
		{ "CELL_SHAPE_SQUARE", { "CellShape", 0 } },
		{ "CELL_SHAPE_ISOMETRIC_RIGHT", { "CellShape", 1 } },
		{ "CELL_SHAPE_ISOMETRIC_DOWN", { "CellShape", 2 } },
		{ "CELL_SHAPE_MAX", { "CellShape", 3 } },
	};
	ASSERT_EQ(constants.size(), int(expected.size()));
	size_t i = 0;
	for (const String &constant : constants) {
		const auto &[name, filed] = expected[i++];
		EXPECT_EQ(text_of(constant), name);
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("AStarGrid2D", StringName(constant), &found), filed.second);
		EXPECT_TRUE(found);
		const std::string enumeration = text_of(ClassDB::get_integer_constant_enum("AStarGrid2D", StringName(constant), true));
		EXPECT_NE(enumeration.find(filed.first), std::string::npos) << enumeration;
	}
	List<String> none;
	ClassDB::get_integer_constant_list("AStar3D", &none, true);
	EXPECT_EQ(none.size(), 0);
}

TEST_F(AStarBindings, CompatibilityFormsTakeTwoIdsAndSearchWithoutPartialPaths) {
	Object *object = ClassDB::instantiate("AStar3D");
	ASSERT_NE(object, nullptr);
	Ref<AStar3D> graph(Object::cast_to<AStar3D>(object));
	graph->add_point(1, Vector3());
	graph->add_point(2, Vector3(1, 0, 0));
	graph->set_point_disabled(2);
	graph->connect_points(1, 2);

	for (const char *method : { "get_id_path", "get_point_path" }) {
		SCOPED_TRACE(method);
		for (const char *class_name : { "AStar3D", "AStar2D", "AStarGrid2D" }) {
			MethodBind *compatibility = compatibility_method(class_name, method, 2);
			ASSERT_NE(compatibility, nullptr) << class_name;
			EXPECT_FALSE(compatibility->is_const());
		}
		MethodBind *bind = compatibility_method("AStar3D", method, 2);
		const Variant from(int64_t(1));
		const Variant to(int64_t(2));
		const Variant *arguments[2] = { &from, &to };
		CallableCallError error;
		const Variant result = bind->call(graph.operator->(), arguments, 2, error);
		EXPECT_EQ(error.error, CallableCallError::CALL_OK);
		EXPECT_EQ(result.get_type(),
				std::string(method) == "get_id_path" ? Variant::PACKED_INT64_ARRAY : Variant::PACKED_VECTOR3_ARRAY);
		EXPECT_EQ(result, call(graph.operator->(), method, { from, to, Variant(false) }));
		EXPECT_NE(result, call(graph.operator->(), method, { from, to, Variant(true) }));
	}
}

TEST_F(AStarBindings, CallsByNameApplyTheDefaults) {
	Object *object = ClassDB::instantiate("AStar2D");
	ASSERT_NE(object, nullptr);
	Ref<AStar2D> graph(Object::cast_to<AStar2D>(object));
	call(object, "add_point", { Variant(int64_t(4)), Variant(Vector2(1, 2)) });
	EXPECT_EQ(graph->get_point_weight_scale(4), 1.0f);
	call(object, "add_point", { Variant(int64_t(5)), Variant(Vector2(3, 2)), Variant(2.5) });
	call(object, "connect_points", { Variant(int64_t(4)), Variant(int64_t(5)) });
	EXPECT_TRUE(graph->are_points_connected(5, 4, false));
	EXPECT_EQ(call(object, "get_point_position", { Variant(int64_t(5)) }), Variant(Vector2(3, 2)));
	EXPECT_EQ(call(object, "get_closest_point", { Variant(Vector2(3, 3)) }), Variant(int64_t(5)));
	call(object, "set_point_disabled", { Variant(int64_t(5)) });
	EXPECT_TRUE(graph->is_point_disabled(5));

	bool valid = false;
	ClassDB::set_property(object, "neighbor_filter_enabled", Variant(true), &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(graph->is_neighbor_filter_enabled());

	Object *grid_object = ClassDB::instantiate("AStarGrid2D");
	ASSERT_NE(grid_object, nullptr);
	Ref<AStarGrid2D> grid(Object::cast_to<AStarGrid2D>(grid_object));
	call(grid_object, "set_region", { Variant(Rect2i(0, 0, 3, 3)) });
	call(grid_object, "update", {});
	call(grid_object, "set_diagonal_mode", { Variant(int64_t(AStarGrid2D::DIAGONAL_MODE_NEVER)) });
	call(grid_object, "set_point_solid", { Variant(Vector2i(1, 1)) });
	EXPECT_TRUE(grid->is_point_solid(Vector2i(1, 1)));
	const Array cells = call(grid_object, "get_id_path", { Variant(Vector2i(0, 0)), Variant(Vector2i(2, 2)) });
	EXPECT_EQ(cells.size(), 5);
	EXPECT_EQ(call(grid_object, "get_diagonal_mode", {}), Variant(int64_t(AStarGrid2D::DIAGONAL_MODE_NEVER)));
}
