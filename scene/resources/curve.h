// Curve2D: a 2D path of cubic Bezier segments, with a baked cache that measures it by arc length.
#pragma once

#include "core/io/resource.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/templates/local_vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "scene/array_property_helper.h"

class Curve2D : public Resource {
	ZMCLASS(Curve2D, Resource);

public:
	struct Point {
		Vector2 in;
		Vector2 out;
		Vector2 position;
	};

	struct Midpoint {
		float t = 0.0f;
		Vector2 point;
	};
	// A segment's midpoints in ascending parameter order.
	using Midpoints = LocalVector<Midpoint>;

private:
	struct BakedInterval {
		int32_t idx = -1;
		float fraction = 0.0f;
	};

	static inline ArrayPropertyHelper class_point_property_helper;
	ArrayPropertyHelper point_property_helper;
	LocalVector<Point> points;
	mutable bool baked_cache_dirty = false;
	mutable PackedVector2Array baked_point_cache;
	mutable PackedVector2Array baked_forward_cache;
	mutable PackedFloat32Array baked_distance_cache;
	mutable float baked_length = 0.0f;
	float bake_interval = 5.0f;

	void mark_dirty();
	bool curve_2d_index_refused(int p_index, const char *p_function, int p_line) const;
	void _remove_point(int p_index);
	void _update_baked_cache() const;
	BakedInterval _find_interval(float p_offset) const;
	Vector2 _sample_baked(BakedInterval p_interval, bool p_cubic) const;
	Transform2D _sample_posture(BakedInterval p_interval) const;
	void _subdivide_by_angle(Midpoints &r_map, float p_begin, float p_end, const Point &p_from, const Point &p_to,
			int p_depth, int p_max_stages, float p_tolerance) const;
	void _subdivide_by_length(Midpoints &r_map, float p_begin, float p_end, const Point &p_from, const Point &p_to,
			int p_depth, int p_max_stages, float p_length) const;
	PackedVector2Array _assemble(const LocalVector<Midpoints> &p_maps) const;

protected:
	static void _bind_methods();
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	bool _property_can_revert(const StringName &p_name) const;
	bool _property_get_revert(const StringName &p_name, Variant &r_property) const;

public:
	static Vector2 bezier(const Vector2 &p_a, const Vector2 &p_c1, const Vector2 &p_c2, const Vector2 &p_b, float p_t);
	static Vector2 _segment_tangent(const Vector2 &p_a, const Vector2 &p_c1, const Vector2 &p_c2, const Vector2 &p_b,
			float p_t);

	int get_point_count() const { return int(points.size()); }
	void set_point_count(int p_count);
	void add_point(const Vector2 &p_position, const Vector2 &p_in = Vector2(), const Vector2 &p_out = Vector2(),
			int p_index = -1);
	void set_point_position(int p_index, const Vector2 &p_position);
	Vector2 get_point_position(int p_index) const;
	void set_point_in(int p_index, const Vector2 &p_in);
	Vector2 get_point_in(int p_index) const;
	void set_point_out(int p_index, const Vector2 &p_out);
	Vector2 get_point_out(int p_index) const;
	void remove_point(int p_index);
	void clear_points();
	bool is_point_property_listed(const String &p_name, int p_index) const;

	Vector2 sample(int p_index, float p_offset) const;
	Vector2 samplef(float p_findex) const;
	PackedVector2Array tessellate(int p_max_stages = 5, float p_tolerance = 4) const;
	LocalVector<Midpoints> _tessellate_even_length(int p_max_stages, float p_length) const;
	PackedVector2Array tessellate_even_length(int p_max_stages = 5, float p_length = 20.0) const;

	void set_bake_interval(float p_tolerance);
	float get_bake_interval() const { return bake_interval; }
	float get_baked_length() const;
	PackedVector2Array get_baked_points() const;
	Vector2 sample_baked(float p_offset = 0.0, bool p_cubic = false) const;
	Transform2D sample_baked_with_rotation(float p_offset = 0.0, bool p_cubic = false) const;
	Vector2 get_closest_point(const Vector2 &p_to_point) const;
	float get_closest_offset(const Vector2 &p_to_point) const;

	Dictionary _get_data() const;
	void _set_data(const Dictionary &p_data);

	Curve2D();
};
