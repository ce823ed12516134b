// Curve2D: point editing, segment evaluation, tessellation, the stored form and the per-point properties.
#include "scene/resources/curve.h"

#include "core/math/math_funcs.h"
#include "core/object/method_bind_templates.h"
#include "core/templates/list.h"

#include <algorithm>
#include <cmath>

namespace {

void curve_2d_sort_midpoints(Curve2D::Midpoints &r_map) {
	std::sort(r_map.ptr(), r_map.ptr() + r_map.size(),
			[](const Curve2D::Midpoint &p_a, const Curve2D::Midpoint &p_b) { return p_a.t < p_b.t; });
}

} // namespace

Curve2D::Curve2D() {
	ensure_class_initialized_static();
	point_property_helper.setup_for_object(class_point_property_helper, this);
}

// Indices compare unsigned, so a negative one counts as beyond the end.
bool Curve2D::curve_2d_index_refused(int p_index, const char *p_function, int p_line) const {
	if ((uint32_t)p_index < points.size()) {
		return false;
	}
	::report_index_error(p_function, ERR_SOURCE_PATH, p_line, int64_t((uint32_t)p_index), int64_t(points.size()),
			"(uint32_t)p_index", "points.size()");
	return true;
}

void Curve2D::mark_dirty() {
	baked_cache_dirty = true;
	emit_changed();
}

Vector2 Curve2D::bezier(const Vector2 &p_a, const Vector2 &p_c1, const Vector2 &p_c2, const Vector2 &p_b, float p_t) {
	const float omt = 1.0f - p_t;
	const float omt2 = omt * omt;
	const float t2 = p_t * p_t;
	return p_a * (omt2 * omt) + p_c1 * (3.0f * omt2 * p_t) + p_c2 * (3.0f * omt * t2) + p_b * (t2 * p_t);
}

void Curve2D::set_point_count(int p_count) {
	ERR_FAIL_COND(p_count < 0);
	const uint32_t old_size = points.size();
	if (old_size == uint32_t(p_count)) {
		return;
	}
	if (old_size > uint32_t(p_count)) {
		points.resize(p_count);
		mark_dirty();
	} else {
		for (uint32_t i = old_size; i < uint32_t(p_count); i++) {
			points.push_back(Point());
			mark_dirty();
		}
	}
	notify_property_list_changed();
}

void Curve2D::add_point(const Vector2 &p_position, const Vector2 &p_in, const Vector2 &p_out, int p_index) {
	const Point point{ p_in, p_out, p_position };
	const uint32_t at = uint32_t(p_index) < points.size() ? uint32_t(p_index) : points.size();
	points.push_back(point);
	for (uint32_t i = points.size() - 1; i > at; i--) {
		points[i] = points[i - 1];
	}
	points[at] = point;
	mark_dirty();
	notify_property_list_changed();
}

#define CURVE_2D_POINT_FIELD(m_setter, m_getter, m_field)                        \
	void Curve2D::m_setter(int p_index, const Vector2 &p_value) {                 \
		if (curve_2d_index_refused(p_index, __FUNCTION__, __LINE__)) {              \
			return;                                                                \
		}                                                                          \
		points[p_index].m_field = p_value;                                         \
		mark_dirty();                                                              \
	}                                                                              \
	Vector2 Curve2D::m_getter(int p_index) const {                                \
		if (curve_2d_index_refused(p_index, __FUNCTION__, __LINE__)) {              \
			return Vector2();                                                      \
		}                                                                          \
		return points[p_index].m_field;                                            \
	}

CURVE_2D_POINT_FIELD(set_point_position, get_point_position, position)
CURVE_2D_POINT_FIELD(set_point_in, get_point_in, in)
CURVE_2D_POINT_FIELD(set_point_out, get_point_out, out)

#undef CURVE_2D_POINT_FIELD

void Curve2D::_remove_point(int p_index) {
	if (curve_2d_index_refused(p_index, __FUNCTION__, __LINE__)) {
		return;
	}
	for (uint32_t i = uint32_t(p_index); i + 1 < points.size(); i++) {
		points[i] = points[i + 1];
	}
	points.resize(points.size() - 1);
	mark_dirty();
}

void Curve2D::remove_point(int p_index) {
	_remove_point(p_index);
	notify_property_list_changed();
}

void Curve2D::clear_points() {
	if (points.is_empty()) {
		return;
	}
	points.clear();
	mark_dirty();
	notify_property_list_changed();
}

bool Curve2D::is_point_property_listed(const String &p_name, int p_index) const {
	if (p_index == 0) {
		return p_name != "in";
	}
	if (p_index == int(points.size()) - 1) {
		return p_name != "out";
	}
	return true;
}

Vector2 Curve2D::sample(int p_index, float p_offset) const {
	const int pc = int(points.size());
	ERR_FAIL_COND_V(pc == 0, Vector2());
	if (p_index >= pc - 1) {
		return points[pc - 1].position;
	}
	if (p_index < 0) {
		return points[0].position;
	}
	const Point &from = points[p_index];
	const Point &to = points[p_index + 1];
	return bezier(from.position, from.position + from.out, to.position + to.in, to.position, p_offset);
}

Vector2 Curve2D::samplef(float p_findex) const {
	if (p_findex < 0) {
		p_findex = 0;
	} else if (p_findex >= float(points.size())) {
		p_findex = float(points.size());
	}
	return sample(int(p_findex), std::fmod(p_findex, 1.0f));
}

void Curve2D::_subdivide_by_angle(Midpoints &r_map, float p_begin, float p_end, const Point &p_from, const Point &p_to,
		int p_depth, int p_max_stages, float p_tolerance) const {
	const Vector2 a = p_from.position;
	const Vector2 c1 = a + p_from.out;
	const Vector2 b = p_to.position;
	const Vector2 c2 = b + p_to.in;
	const float mid = p_begin + (p_end - p_begin) * 0.5f;
	const Vector2 begin_point = bezier(a, c1, c2, b, p_begin);
	const Vector2 mid_point = bezier(a, c1, c2, b, mid);
	const Vector2 end_point = bezier(a, c1, c2, b, p_end);
	const Vector2 na = (mid_point - begin_point).normalized();
	const Vector2 nb = (end_point - mid_point).normalized();
	if (na.dot(nb) < std::cos(p_tolerance * 0.017453292f)) {
		r_map.push_back({ mid, mid_point });
	}
	if (p_depth < p_max_stages) {
		_subdivide_by_angle(r_map, p_begin, mid, p_from, p_to, p_depth + 1, p_max_stages, p_tolerance);
		_subdivide_by_angle(r_map, mid, p_end, p_from, p_to, p_depth + 1, p_max_stages, p_tolerance);
	}
}

void Curve2D::_subdivide_by_length(Midpoints &r_map, float p_begin, float p_end, const Point &p_from,
		const Point &p_to, int p_depth, int p_max_stages, float p_length) const {
	const Vector2 a = p_from.position;
	const Vector2 c1 = a + p_from.out;
	const Vector2 b = p_to.position;
	const Vector2 c2 = b + p_to.in;
	const float chord = bezier(a, c1, c2, b, p_begin).distance_to(bezier(a, c1, c2, b, p_end));
	if (p_depth >= p_max_stages || !(chord > p_length)) {
		return;
	}
	const float mid = (p_begin + p_end) * 0.5f;
	r_map.push_back({ mid, bezier(a, c1, c2, b, mid) });
	_subdivide_by_length(r_map, p_begin, mid, p_from, p_to, p_depth + 1, p_max_stages, p_length);
	_subdivide_by_length(r_map, mid, p_end, p_from, p_to, p_depth + 1, p_max_stages, p_length);
}

PackedVector2Array Curve2D::_assemble(const LocalVector<Midpoints> &p_maps) const {
	uint32_t total = 1;
	for (const Midpoints &map : p_maps) {
		total += map.size() + 1;
	}
	PackedVector2Array result;
	result.resize(total);
	Vector2 *write = result.ptrw();
	uint32_t next = 0;
	write[next++] = points[0].position;
	for (uint32_t segment = 0; segment < p_maps.size(); segment++) {
		for (const Midpoint &midpoint : p_maps[segment]) {
			write[next++] = midpoint.point;
		}
		write[next++] = points[segment + 1].position;
	}
	return result;
}

PackedVector2Array Curve2D::tessellate(int p_max_stages, float p_tolerance) const {
	if (points.is_empty()) {
		return PackedVector2Array();
	}
	LocalVector<Midpoints> maps;
	maps.resize(points.size() - 1);
	for (uint32_t segment = 0; segment + 1 < points.size(); segment++) {
		_subdivide_by_angle(maps[segment], 0, 1, points[segment], points[segment + 1], 0, p_max_stages, p_tolerance);
		curve_2d_sort_midpoints(maps[segment]);
	}
	return _assemble(maps);
}

LocalVector<Curve2D::Midpoints> Curve2D::_tessellate_even_length(int p_max_stages, float p_length) const {
	LocalVector<Midpoints> midpoints;
	ERR_FAIL_COND_V_MSG(points.size() < 2, midpoints, "Curve must have at least 2 control point");
	midpoints.resize(points.size() - 1);
	for (uint32_t segment = 0; segment + 1 < points.size(); segment++) {
		_subdivide_by_length(midpoints[segment], 0, 1, points[segment], points[segment + 1], 0, p_max_stages,
				p_length);
		curve_2d_sort_midpoints(midpoints[segment]);
	}
	return midpoints;
}

PackedVector2Array Curve2D::tessellate_even_length(int p_max_stages, float p_length) const {
	const LocalVector<Midpoints> maps = _tessellate_even_length(p_max_stages, p_length);
	if (maps.is_empty()) {
		return PackedVector2Array();
	}
	return _assemble(maps);
}

void Curve2D::set_bake_interval(float p_tolerance) {
	bake_interval = p_tolerance;
	mark_dirty();
}

Dictionary Curve2D::_get_data() const {
	PackedVector2Array data;
	data.resize(points.size() * 3);
	Vector2 *write = data.ptrw();
	for (uint32_t i = 0; i < points.size(); i++) {
		write[i * 3 + 0] = points[i].in;
		write[i * 3 + 1] = points[i].out;
		write[i * 3 + 2] = points[i].position;
	}
	Dictionary dictionary;
	dictionary["points"] = data;
	return dictionary;
}

void Curve2D::_set_data(const Dictionary &p_data) {
	ERR_FAIL_COND(!p_data.has("points"));
	const PackedVector2Array data = p_data["points"];
	const int64_t pc = data.size();
	ERR_FAIL_COND(pc % 3 != 0);
	const uint32_t old_size = points.size();
	points.resize(uint32_t(pc / 3));
	const Vector2 *read = data.ptr();
	for (uint32_t i = 0; i < points.size(); i++) {
		points[i].in = read[i * 3 + 0];
		points[i].out = read[i * 3 + 1];
		points[i].position = read[i * 3 + 2];
	}
	mark_dirty();
	if (old_size != points.size()) {
		notify_property_list_changed();
	}
}

bool Curve2D::_set(const StringName &p_name, const Variant &p_value) {
	return point_property_helper.set_array_property(p_name, p_value);
}

bool Curve2D::_get(const StringName &p_name, Variant &r_value) const {
	return point_property_helper.get_array_property(p_name, r_value);
}

void Curve2D::_get_property_list(List<PropertyInfo> *p_list) const {
	point_property_helper.append_property_list(p_list);
}

bool Curve2D::_property_can_revert(const StringName &p_name) const {
	return point_property_helper.has_array_property(p_name);
}

bool Curve2D::_property_get_revert(const StringName &p_name, Variant &r_property) const {
	return point_property_helper.get_array_property_revert(p_name, r_property);
}

void Curve2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_point_count"), &Curve2D::get_point_count);
	ClassDB::bind_method(D_METHOD("set_point_count", "count"), &Curve2D::set_point_count);
	ClassDB::bind_method(D_METHOD("add_point", "position", "in", "out", "index"), &Curve2D::add_point,
			DEFVAL(Vector2()), DEFVAL(Vector2()), DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("set_point_position", "idx", "position"), &Curve2D::set_point_position);
	ClassDB::bind_method(D_METHOD("get_point_position", "idx"), &Curve2D::get_point_position);
	ClassDB::bind_method(D_METHOD("set_point_in", "idx", "position"), &Curve2D::set_point_in);
	ClassDB::bind_method(D_METHOD("get_point_in", "idx"), &Curve2D::get_point_in);
	ClassDB::bind_method(D_METHOD("set_point_out", "idx", "position"), &Curve2D::set_point_out);
	ClassDB::bind_method(D_METHOD("get_point_out", "idx"), &Curve2D::get_point_out);
	ClassDB::bind_method(D_METHOD("remove_point", "idx"), &Curve2D::remove_point);
	ClassDB::bind_method(D_METHOD("clear_points"), &Curve2D::clear_points);
	ClassDB::bind_method(D_METHOD("sample", "idx", "t"), &Curve2D::sample);
	ClassDB::bind_method(D_METHOD("samplef", "fofs"), &Curve2D::samplef);
	ClassDB::bind_method(D_METHOD("set_bake_interval", "distance"), &Curve2D::set_bake_interval);
	ClassDB::bind_method(D_METHOD("get_bake_interval"), &Curve2D::get_bake_interval);
	ClassDB::bind_method(D_METHOD("get_baked_length"), &Curve2D::get_baked_length);
	ClassDB::bind_method(D_METHOD("sample_baked", "offset", "cubic"), &Curve2D::sample_baked, DEFVAL(0.0),
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("sample_baked_with_rotation", "offset", "cubic"),
			&Curve2D::sample_baked_with_rotation, DEFVAL(0.0), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_baked_points"), &Curve2D::get_baked_points);
	ClassDB::bind_method(D_METHOD("get_closest_point", "to_point"), &Curve2D::get_closest_point);
	ClassDB::bind_method(D_METHOD("get_closest_offset", "to_point"), &Curve2D::get_closest_offset);
	ClassDB::bind_method(D_METHOD("tessellate", "max_stages", "tolerance_degrees"), &Curve2D::tessellate, DEFVAL(5),
			DEFVAL(4));
	ClassDB::bind_method(D_METHOD("tessellate_even_length", "max_stages", "tolerance_length"),
			&Curve2D::tessellate_even_length, DEFVAL(5), DEFVAL(20.0));
	ClassDB::bind_method(D_METHOD("_get_data"), &Curve2D::_get_data);
	ClassDB::bind_method(D_METHOD("_set_data", "data"), &Curve2D::_set_data);

	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "bake_interval", PROPERTY_HINT_RANGE, "0.01,512,0.01"),
			"set_bake_interval", "get_bake_interval");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "_data", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL),
			"_set_data", "_get_data");
	ADD_ARRAY_COUNT("Points", "point_count", "set_point_count", "get_point_count", "point_");

	class_point_property_helper.prefix = "point_";
	class_point_property_helper.count_getter = create_method_bind(&Curve2D::get_point_count);
	class_point_property_helper.element_filter = create_method_bind(&Curve2D::is_point_property_listed);
	class_point_property_helper.register_property(
			PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR), Vector2(),
			&Curve2D::set_point_position, &Curve2D::get_point_position);
	class_point_property_helper.register_property(
			PropertyInfo(Variant::VECTOR2, "in", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR), Vector2(),
			&Curve2D::set_point_in, &Curve2D::get_point_in);
	class_point_property_helper.register_property(
			PropertyInfo(Variant::VECTOR2, "out", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR), Vector2(),
			&Curve2D::set_point_out, &Curve2D::get_point_out);
	ArrayPropertyHelper::register_class_helper(get_class_name_static(), &class_point_property_helper);
}
