// AStar3D and AStar2D: the point graph, its A* search and the script-visible interface.
#include "core/math/a_star.h"

#include "core/math/a_star_hook_names.h"
#include "core/math/a_star_open_list.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/script_instance.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/variant_format.h"

#include <climits>

namespace {

// Asks the attached script for its override of a hook. False when there is no script, or when the
// call did not succeed (the script does not define the hook): the caller then falls back. The name
// is only interned once a script asks for it.
bool call_script_hook(const Object *p_owner, const StringName &(*p_hook)(), int64_t p_first_id, int64_t p_second_id,
		Variant &r_result) {
	ScriptInstance *script = p_owner->get_script_instance();
	if (script == nullptr) {
		return false;
	}
	const Variant first(p_first_id);
	const Variant second(p_second_id);
	const Variant *arguments[2] = { &first, &second };
	CallableCallError call_error;
	r_result = script->callp(p_hook(), arguments, 2, call_error);
	return call_error.error == CallableCallError::CALL_OK;
}

// The values of the points on the path that ends at p_end, start first. The path is counted first
// so that the result is sized once and filled backwards, with no reversal.
template <typename Point, typename Value, typename Extract>
Vector<Value> path_values(const Point *p_begin, const Point *p_end, Extract p_extract) {
	int64_t count = 1;
	for (const Point *point = p_end; point != p_begin; point = point->previous) {
		count++;
	}
	Vector<Value> values;
	values.resize(count);
	Value *write = values.ptrw();
	const Point *point = p_end;
	for (int64_t i = count - 1; i >= 0; i--) {
		write[i] = p_extract(point);
		point = point->previous;
	}
	return values;
}

// The declared form of the overridable hooks: two ids in, a cost or a verdict out, const.
MethodInfo hook_info(Variant::Type p_result, const char *p_name, const char *p_second_argument) {
	MethodInfo info(p_result, p_name, PropertyInfo(Variant::INT, "from_id"),
			PropertyInfo(Variant::INT, p_second_argument));
	info.flags = METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL;
	return info;
}

// A hook as a native extension overrides it: by name and by the signature hash of its declared form.
struct HookSignature {
	const StringName &(*name)();
	uint32_t hash;
};

const HookSignature &filter_neighbor_hook() {
	static const HookSignature hook = { &a_star_filter_neighbor_name,
		hook_info(Variant::BOOL, "_filter_neighbor", "neighbor_id").compute_signature_hash() };
	return hook;
}

const HookSignature &estimate_cost_hook() {
	static const HookSignature hook = { &a_star_estimate_cost_name,
		hook_info(Variant::FLOAT, "_estimate_cost", "end_id").compute_signature_hash() };
	return hook;
}

const HookSignature &compute_cost_hook() {
	static const HookSignature hook = { &a_star_compute_cost_name,
		hook_info(Variant::FLOAT, "_compute_cost", "to_id").compute_signature_hash() };
	return hook;
}

// Asks the object's native extension for its override of a hook, after the script: the ids in, the
// result in its native form (a bool verdict, a double cost). False when the extension has none.
bool call_extension_hook(const Object *p_owner, void *&r_slot, const HookSignature &p_hook, int64_t p_first_id,
		int64_t p_second_id, void *r_result) {
	const void *arguments[2] = { &p_first_id, &p_second_id };
	return p_owner->call_extension_override(r_slot, p_hook.name(), p_hook.hash, arguments, r_result);
}

void declare_hooks(const StringName &p_class) {
	ClassDB::add_virtual_method(p_class, hook_info(Variant::BOOL, "_filter_neighbor", "neighbor_id"), true,
			Vector<String>{ "from_id", "neighbor_id" });
	ClassDB::add_virtual_method(p_class, hook_info(Variant::FLOAT, "_estimate_cost", "end_id"), true,
			Vector<String>{ "from_id", "end_id" });
	ClassDB::add_virtual_method(p_class, hook_info(Variant::FLOAT, "_compute_cost", "to_id"), true,
			Vector<String>{ "from_id", "to_id" });
}

} // namespace

// ---- AStar3D: points and connections ----

uint32_t AStar3D::SegmentKey::hash() const {
	return hash_fmix32(hash_murmur3_one_64(uint64_t(second_id), hash_murmur3_one_64(uint64_t(first_id))));
}

AStar3D::SegmentKey AStar3D::_segment_key(int64_t p_from_id, int64_t p_to_id) {
	SegmentKey key;
	key.first_id = p_from_id < p_to_id ? p_from_id : p_to_id;
	key.second_id = p_from_id < p_to_id ? p_to_id : p_from_id;
	return key;
}

uint8_t AStar3D::_one_way_direction(int64_t p_from_id, int64_t p_to_id) {
	return p_from_id < p_to_id ? SEGMENT_FORWARD : SEGMENT_BACKWARD;
}

AStar3D::GraphPoint *AStar3D::_find_point(int64_t p_id) const {
	GraphPoint *const *entry = points.getptr(p_id);
	return entry ? *entry : nullptr;
}

void AStar3D::_free_points() {
	for (const KeyValue<int64_t, GraphPoint *> &entry : points) {
		memdelete(entry.value);
	}
}

AStar3D::~AStar3D() {
	_free_points();
}

int64_t AStar3D::get_available_point_id() const {
	int64_t candidate = next_free_id;
	if (!points.has(candidate)) {
		return candidate;
	}
	while (points.has(candidate)) {
		// Past the largest id the search wraps to 0; there are far fewer points than ids, so a free
		// one is always found.
		candidate = candidate == INT64_MAX ? 0 : candidate + 1;
	}
	next_free_id = candidate;
	return candidate;
}

void AStar3D::add_point(int64_t p_id, const Vector3 &p_position, real_t p_weight_scale) {
	ERR_FAIL_COND_MSG(p_id < 0, vformat("Can't add a point with negative id: %d.", p_id));
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0,
			vformat("Can't add a point with weight scale less than 0.0: %f.", p_weight_scale));

	GraphPoint *existing = _find_point(p_id);
	if (existing) {
		existing->position = p_position;
		existing->weight_scale = p_weight_scale;
		return;
	}
	GraphPoint *point = memnew<GraphPoint>();
	point->id = p_id;
	point->position = p_position;
	point->weight_scale = p_weight_scale;
	point->enabled = true;
	point->outgoing.reserve(4);
	point->incoming_only.reserve(4);
	points.insert_new(p_id, point);
}

Vector3 AStar3D::get_point_position(int64_t p_id) const {
	const GraphPoint *point_entry = _find_point(p_id);
	ERR_FAIL_COND_V_MSG(!point_entry, Vector3(),
			vformat("Can't get point's position. Point with id: %d doesn't exist.", p_id));
	return point_entry->position;
}

void AStar3D::set_point_position(int64_t p_id, const Vector3 &p_position) {
	GraphPoint *point_entry = _find_point(p_id);
	ERR_FAIL_COND_MSG(!point_entry, vformat("Can't set point's position. Point with id: %d doesn't exist.", p_id));
	point_entry->position = p_position;
}

real_t AStar3D::get_point_weight_scale(int64_t p_id) const {
	const GraphPoint *point_entry = _find_point(p_id);
	ERR_FAIL_COND_V_MSG(!point_entry, 0,
			vformat("Can't get point's weight scale. Point with id: %d doesn't exist.", p_id));
	return point_entry->weight_scale;
}

void AStar3D::set_point_weight_scale(int64_t p_id, real_t p_weight_scale) {
	GraphPoint *point_entry = _find_point(p_id);
	ERR_FAIL_COND_MSG(!point_entry,
			vformat("Can't set point's weight scale. Point with id: %d doesn't exist.", p_id));
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0,
			vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	point_entry->weight_scale = p_weight_scale;
}

void AStar3D::remove_point(int64_t p_id) {
	GraphPoint *point_entry = _find_point(p_id);
	ERR_FAIL_COND_MSG(!point_entry, vformat("Can't remove point. Point with id: %d doesn't exist.", p_id));

	// Connections are never to the point itself, so the maps walked here are not the ones changed.
	for (const KeyValue<int64_t, GraphPoint *> &entry : point_entry->outgoing) {
		segments.erase(_segment_key(p_id, entry.key));
		entry.value->outgoing.erase(p_id);
		entry.value->incoming_only.erase(p_id);
	}
	for (const KeyValue<int64_t, GraphPoint *> &entry : point_entry->incoming_only) {
		segments.erase(_segment_key(p_id, entry.key));
		entry.value->outgoing.erase(p_id);
		entry.value->incoming_only.erase(p_id);
	}
	memdelete(point_entry);
	points.erase(p_id);
	next_free_id = p_id;
}

bool AStar3D::has_point(int64_t p_id) const {
	return points.has(p_id);
}

PackedInt64Array AStar3D::get_point_connections(int64_t p_id) {
	const GraphPoint *p_entry = _find_point(p_id);
	ERR_FAIL_COND_V_MSG(!p_entry, Vector<int64_t>(),
			vformat("Can't get point's connections. Point with id: %d doesn't exist.", p_id));
	PackedInt64Array ids;
	for (const KeyValue<int64_t, GraphPoint *> &entry : p_entry->outgoing) {
		ids.push_back(entry.key);
	}
	return ids;
}

PackedInt64Array AStar3D::get_point_ids() {
	PackedInt64Array ids;
	for (const KeyValue<int64_t, GraphPoint *> &entry : points) {
		ids.push_back(entry.key);
	}
	return ids;
}

void AStar3D::set_point_disabled(int64_t p_id, bool p_disabled) {
	GraphPoint *p_entry = _find_point(p_id);
	ERR_FAIL_COND_MSG(!p_entry, vformat("Can't set if point is disabled. Point with id: %d doesn't exist.", p_id));
	p_entry->enabled = !p_disabled;
}

bool AStar3D::is_point_disabled(int64_t p_id) const {
	const GraphPoint *p_entry = _find_point(p_id);
	ERR_FAIL_COND_V_MSG(!p_entry, false,
			vformat("Can't get if point is disabled. Point with id: %d doesn't exist.", p_id));
	return !p_entry->enabled;
}

void AStar3D::set_neighbor_filter_enabled(bool p_enabled) {
	neighbor_filter_enabled = p_enabled;
}

bool AStar3D::is_neighbor_filter_enabled() const {
	return neighbor_filter_enabled;
}

void AStar3D::connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	ERR_FAIL_COND_MSG(p_id == p_with_id, vformat("Can't connect point with id: %d to itself.", p_id));
	GraphPoint *a_entry = _find_point(p_id);
	ERR_FAIL_COND_MSG(!a_entry, vformat("Can't connect points. Point with id: %d doesn't exist.", p_id));
	GraphPoint *b_entry = _find_point(p_with_id);
	ERR_FAIL_COND_MSG(!b_entry, vformat("Can't connect points. Point with id: %d doesn't exist.", p_with_id));

	a_entry->outgoing[p_with_id] = b_entry;
	if (p_bidirectional) {
		b_entry->outgoing[p_id] = a_entry;
	} else {
		b_entry->incoming_only[p_id] = a_entry;
	}

	const SegmentKey key = _segment_key(p_id, p_with_id);
	uint8_t direction = p_bidirectional ? uint8_t(SEGMENT_BOTH) : _one_way_direction(p_id, p_with_id);
	if (const uint8_t *stored = segments.getptr(key)) {
		direction |= *stored;
		if (direction == SEGMENT_BOTH) {
			a_entry->incoming_only.erase(p_with_id);
			b_entry->incoming_only.erase(p_id);
		}
		segments.erase(key);
	}
	segments.insert_new(key, direction);
}

void AStar3D::disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	GraphPoint *a_entry = _find_point(p_id);
	ERR_FAIL_COND_MSG(!a_entry, vformat("Can't disconnect points. Point with id: %d doesn't exist.", p_id));
	GraphPoint *b_entry = _find_point(p_with_id);
	ERR_FAIL_COND_MSG(!b_entry, vformat("Can't disconnect points. Point with id: %d doesn't exist.", p_with_id));

	const SegmentKey key = _segment_key(p_id, p_with_id);
	const uint8_t *stored = segments.getptr(key);
	if (!stored) {
		return;
	}
	const uint8_t stored_direction = *stored;
	const uint8_t removed = p_bidirectional ? uint8_t(SEGMENT_BOTH) : _one_way_direction(p_id, p_with_id);
	const uint8_t remaining = stored_direction & ~removed;

	a_entry->outgoing.erase(p_with_id);
	if (p_bidirectional) {
		b_entry->outgoing.erase(p_id);
		if (stored_direction != SEGMENT_BOTH) {
			a_entry->incoming_only.erase(p_with_id);
			b_entry->incoming_only.erase(p_id);
		}
	} else if (remaining != SEGMENT_NONE) {
		// The other point still reaches this one.
		a_entry->incoming_only[p_with_id] = b_entry;
	} else {
		b_entry->incoming_only.erase(p_id);
	}

	segments.erase(key);
	if (remaining != SEGMENT_NONE) {
		segments.insert_new(key, remaining);
	}
}

bool AStar3D::are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional) const {
	const uint8_t *stored = segments.getptr(_segment_key(p_id, p_with_id));
	if (!stored) {
		return false;
	}
	return p_bidirectional || (*stored & _one_way_direction(p_id, p_with_id)) != 0;
}

int64_t AStar3D::get_point_count() const {
	return points.size();
}

int64_t AStar3D::get_point_capacity() const {
	return points.get_capacity();
}

void AStar3D::reserve_space(int64_t p_num_nodes) {
	ERR_FAIL_COND_MSG(p_num_nodes <= 0, vformat("New capacity must be greater than 0, new was: %d.", p_num_nodes));
	// The map's capacity is a 32-bit power of two.
	points.reserve(uint32_t(p_num_nodes < INT32_MAX ? p_num_nodes : INT32_MAX));
}

void AStar3D::clear() {
	next_free_id = 0;
	_free_points();
	points.clear();
	segments.clear();
}

int64_t AStar3D::get_closest_point(const Vector3 &p_point, bool p_include_disabled) const {
	int64_t closest_id = -1;
	real_t closest_distance = 1e20f;
	for (const KeyValue<int64_t, GraphPoint *> &entry : points) {
		if (!p_include_disabled && !entry.value->enabled) {
			continue;
		}
		const real_t distance = p_point.distance_squared_to(entry.value->position);
		// Ties go to the smaller id, whatever the order of the map.
		if (distance < closest_distance || (distance == closest_distance && entry.key < closest_id)) {
			closest_distance = distance;
			closest_id = entry.key;
		}
	}
	return closest_id;
}

Vector3 AStar3D::get_closest_position_in_segment(const Vector3 &p_point) const {
	real_t closest_distance = 1e20f;
	Vector3 closest_position;
	for (const KeyValue<SegmentKey, uint8_t> &entry : segments) {
		const GraphPoint *from = _find_point(entry.key.first_id);
		const GraphPoint *to = _find_point(entry.key.second_id);
		if (!from->enabled || !to->enabled) {
			continue;
		}
		const Vector3 start = from->position;
		const Vector3 along = to->position - start;
		const real_t length_squared = along.length_squared();
		Vector3 candidate = start;
		if (length_squared >= 1e-20f) {
			const real_t t = along.dot(p_point - start) / length_squared;
			if (t >= 1.0f) {
				candidate = to->position;
			} else if (t > 0.0f) {
				candidate = start + along * t;
			}
		}
		const real_t distance = p_point.distance_squared_to(candidate);
		if (distance < closest_distance) {
			closest_distance = distance;
			closest_position = candidate;
		}
	}
	return closest_position;
}

// ---- AStar3D: search ----

bool AStar3D::_filter_neighbor_hook(int64_t p_from_id, int64_t p_neighbor_id) const {
	Variant verdict;
	if (call_script_hook(this, &a_star_filter_neighbor_name, p_from_id, p_neighbor_id, verdict)) {
		return Variant::is_truthy(verdict);
	}
	bool extension_verdict = false;
	call_extension_hook(this, extension_hooks[HOOK_FILTER_NEIGHBOR], filter_neighbor_hook(), p_from_id, p_neighbor_id,
			&extension_verdict);
	return extension_verdict;
}

real_t AStar3D::_estimate_cost(int64_t p_from_id, int64_t p_end_id) const {
	Variant cost;
	if (call_script_hook(this, &a_star_estimate_cost_name, p_from_id, p_end_id, cost)) {
		return float(cost);
	}
	double extension_cost = 0.0;
	if (call_extension_hook(this, extension_hooks[HOOK_ESTIMATE_COST], estimate_cost_hook(), p_from_id, p_end_id,
				&extension_cost)) {
		return real_t(extension_cost);
	}
	const GraphPoint *from_entry = _find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_from_id));
	const GraphPoint *end_entry = _find_point(p_end_id);
	ERR_FAIL_COND_V_MSG(!end_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_end_id));
	return from_entry->position.distance_to(end_entry->position);
}

real_t AStar3D::_compute_cost(int64_t p_from_id, int64_t p_to_id) const {
	Variant cost;
	if (call_script_hook(this, &a_star_compute_cost_name, p_from_id, p_to_id, cost)) {
		return float(cost);
	}
	double extension_cost = 0.0;
	if (call_extension_hook(this, extension_hooks[HOOK_COMPUTE_COST], compute_cost_hook(), p_from_id, p_to_id,
				&extension_cost)) {
		return real_t(extension_cost);
	}
	const GraphPoint *from_entry = _find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_from_id));
	const GraphPoint *to_entry = _find_point(p_to_id);
	ERR_FAIL_COND_V_MSG(!to_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_to_id));
	return from_entry->position.distance_to(to_entry->position);
}

template <typename Owner>
bool AStar3D::_solve(const Owner &p_owner, GraphPoint *p_begin, GraphPoint *p_end, bool p_allow_partial_path) {
	closest_reached = nullptr;
	// A new pass number makes every mark of earlier searches stale, so nothing is reset.
	search_pass++;

	if (!p_begin->enabled) {
		return false;
	}
	if (p_begin == p_end) {
		return true;
	}
	if (!p_end->enabled && !p_allow_partial_path) {
		return false;
	}

	AStarOpenList<GraphPoint> open_list;
	p_begin->g_score = 0;
	p_begin->f_score = p_owner._estimate_cost(p_begin->id, p_end->id);
	p_begin->remaining_estimate = p_owner._estimate_cost(p_begin->id, p_end->id);
	open_list.push(p_begin);

	while (!open_list.is_empty()) {
		GraphPoint *point = open_list.top();
		if (closest_reached == nullptr || closest_reached->remaining_estimate > point->remaining_estimate ||
				(closest_reached->remaining_estimate == point->remaining_estimate &&
						closest_reached->g_score > point->g_score)) {
			closest_reached = point;
		}
		// The end counts as reached when it is taken from the open list, not when first seen.
		if (point == p_end) {
			return true;
		}
		open_list.pop();
		point->closed_in_pass = search_pass;

		for (const KeyValue<int64_t, GraphPoint *> &entry : point->outgoing) {
			GraphPoint *neighbor = entry.value;
			if (!neighbor->enabled || neighbor->closed_in_pass == search_pass) {
				continue;
			}
			if (neighbor_filter_enabled && p_owner._filter_neighbor_hook(point->id, neighbor->id)) {
				continue;
			}
			// Only the weight of the point being entered counts.
			const real_t tentative_g_score =
					point->g_score + p_owner._compute_cost(point->id, neighbor->id) * neighbor->weight_scale;
			const bool newly_opened = neighbor->opened_in_pass != search_pass;
			if (newly_opened) {
				neighbor->opened_in_pass = search_pass;
			} else if (tentative_g_score >= neighbor->g_score) {
				continue;
			}
			neighbor->previous = point;
			neighbor->g_score = tentative_g_score;
			neighbor->f_score = tentative_g_score + p_owner._estimate_cost(neighbor->id, p_end->id);
			neighbor->remaining_estimate = neighbor->f_score - neighbor->g_score;
			if (newly_opened) {
				open_list.push(neighbor);
			} else {
				open_list.improve(neighbor);
			}
		}
	}
	return false;
}

template <typename Owner>
AStar3D::GraphPoint *AStar3D::_search_path_end(const Owner &p_owner, GraphPoint *p_begin, GraphPoint *p_end,
		bool p_allow_partial_path) {
	if (_solve(p_owner, p_begin, p_end, p_allow_partial_path)) {
		return p_end;
	}
	return p_allow_partial_path ? closest_reached : nullptr;
}

PackedVector3Array AStar3D::get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	GraphPoint *a_entry = _find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<Vector3>(),
			vformat("Can't get point path. Point with id: %d doesn't exist.", p_from_id));
	GraphPoint *b_entry = _find_point(p_to_id);
	ERR_FAIL_COND_V_MSG(!b_entry, Vector<Vector3>(),
			vformat("Can't get point path. Point with id: %d doesn't exist.", p_to_id));

	const GraphPoint *path_end = _search_path_end(*this, a_entry, b_entry, p_allow_partial_path);
	if (!path_end) {
		return PackedVector3Array();
	}
	return path_values<GraphPoint, Vector3>(a_entry, path_end,
			[](const GraphPoint *p_point) { return p_point->position; });
}

PackedInt64Array AStar3D::get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	GraphPoint *a_entry = _find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<int64_t>(),
			vformat("Can't get id path. Point with id: %d doesn't exist.", p_from_id));
	GraphPoint *b_entry = _find_point(p_to_id);
	ERR_FAIL_COND_V_MSG(!b_entry, Vector<int64_t>(),
			vformat("Can't get id path. Point with id: %d doesn't exist.", p_to_id));

	const GraphPoint *path_end = _search_path_end(*this, a_entry, b_entry, p_allow_partial_path);
	if (!path_end) {
		return PackedInt64Array();
	}
	return path_values<GraphPoint, int64_t>(a_entry, path_end, [](const GraphPoint *p_point) { return p_point->id; });
}

PackedInt64Array AStar3D::_get_id_path_two_points(int64_t p_from_id, int64_t p_to_id) {
	return get_id_path(p_from_id, p_to_id, false);
}

PackedVector3Array AStar3D::_get_point_path_two_points(int64_t p_from_id, int64_t p_to_id) {
	return get_point_path(p_from_id, p_to_id, false);
}

void AStar3D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_available_point_id"), &AStar3D::get_available_point_id);
	ClassDB::bind_method(D_METHOD("add_point", "id", "position", "weight_scale"), &AStar3D::add_point, DEFVAL(1.0));
	ClassDB::bind_method(D_METHOD("get_point_position", "id"), &AStar3D::get_point_position);
	ClassDB::bind_method(D_METHOD("set_point_position", "id", "position"), &AStar3D::set_point_position);
	ClassDB::bind_method(D_METHOD("get_point_weight_scale", "id"), &AStar3D::get_point_weight_scale);
	ClassDB::bind_method(D_METHOD("set_point_weight_scale", "id", "weight_scale"), &AStar3D::set_point_weight_scale);
	ClassDB::bind_method(D_METHOD("remove_point", "id"), &AStar3D::remove_point);
	ClassDB::bind_method(D_METHOD("has_point", "id"), &AStar3D::has_point);
	ClassDB::bind_method(D_METHOD("get_point_connections", "id"), &AStar3D::get_point_connections);
	ClassDB::bind_method(D_METHOD("get_point_ids"), &AStar3D::get_point_ids);
	ClassDB::bind_method(D_METHOD("set_point_disabled", "id", "disabled"), &AStar3D::set_point_disabled, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("is_point_disabled", "id"), &AStar3D::is_point_disabled);
	ClassDB::bind_method(D_METHOD("set_neighbor_filter_enabled", "enabled"), &AStar3D::set_neighbor_filter_enabled);
	ClassDB::bind_method(D_METHOD("is_neighbor_filter_enabled"), &AStar3D::is_neighbor_filter_enabled);
	ClassDB::bind_method(D_METHOD("connect_points", "id", "with_id", "bidirectional"), &AStar3D::connect_points,
			DEFVAL(true));
	ClassDB::bind_method(D_METHOD("disconnect_points", "id", "with_id", "bidirectional"), &AStar3D::disconnect_points,
			DEFVAL(true));
	ClassDB::bind_method(D_METHOD("are_points_connected", "id", "with_id", "bidirectional"),
			&AStar3D::are_points_connected, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("get_point_count"), &AStar3D::get_point_count);
	ClassDB::bind_method(D_METHOD("get_point_capacity"), &AStar3D::get_point_capacity);
	ClassDB::bind_method(D_METHOD("reserve_space", "num_nodes"), &AStar3D::reserve_space);
	ClassDB::bind_method(D_METHOD("clear"), &AStar3D::clear);
	ClassDB::bind_method(D_METHOD("get_closest_point", "to_position", "include_disabled"), &AStar3D::get_closest_point,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_closest_position_in_segment", "to_position"),
			&AStar3D::get_closest_position_in_segment);
	ClassDB::bind_method(D_METHOD("get_point_path", "from_id", "to_id", "allow_partial_path"), &AStar3D::get_point_path,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_id_path", "from_id", "to_id", "allow_partial_path"), &AStar3D::get_id_path,
			DEFVAL(false));

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "neighbor_filter_enabled"), "set_neighbor_filter_enabled",
			"is_neighbor_filter_enabled");

	declare_hooks(get_class_name_static());
}

void AStar3D::_bind_compat_methods() {
	ClassDB::bind_compatibility_method(D_METHOD("get_id_path", "from_id", "to_id"), &AStar3D::_get_id_path_two_points);
	ClassDB::bind_compatibility_method(D_METHOD("get_point_path", "from_id", "to_id"),
			&AStar3D::_get_point_path_two_points);
}

// ---- AStar2D ----

int64_t AStar2D::get_available_point_id() const {
	return graph.get_available_point_id();
}

void AStar2D::add_point(int64_t p_id, const Vector2 &p_position, real_t p_weight_scale) {
	graph.add_point(p_id, Vector3(p_position.x, p_position.y, 0), p_weight_scale);
}

Vector2 AStar2D::get_point_position(int64_t p_id) const {
	const Vector3 position = graph.get_point_position(p_id);
	return Vector2(position.x, position.y);
}

void AStar2D::set_point_position(int64_t p_id, const Vector2 &p_position) {
	graph.set_point_position(p_id, Vector3(p_position.x, p_position.y, 0));
}

real_t AStar2D::get_point_weight_scale(int64_t p_id) const {
	return graph.get_point_weight_scale(p_id);
}

void AStar2D::set_point_weight_scale(int64_t p_id, real_t p_weight_scale) {
	graph.set_point_weight_scale(p_id, p_weight_scale);
}

void AStar2D::remove_point(int64_t p_id) {
	graph.remove_point(p_id);
}

bool AStar2D::has_point(int64_t p_id) const {
	return graph.has_point(p_id);
}

PackedInt64Array AStar2D::get_point_connections(int64_t p_id) {
	return graph.get_point_connections(p_id);
}

PackedInt64Array AStar2D::get_point_ids() {
	return graph.get_point_ids();
}

void AStar2D::set_neighbor_filter_enabled(bool p_enabled) {
	graph.set_neighbor_filter_enabled(p_enabled);
}

bool AStar2D::is_neighbor_filter_enabled() const {
	return graph.is_neighbor_filter_enabled();
}

void AStar2D::set_point_disabled(int64_t p_id, bool p_disabled) {
	graph.set_point_disabled(p_id, p_disabled);
}

bool AStar2D::is_point_disabled(int64_t p_id) const {
	return graph.is_point_disabled(p_id);
}

void AStar2D::connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	graph.connect_points(p_id, p_with_id, p_bidirectional);
}

void AStar2D::disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	graph.disconnect_points(p_id, p_with_id, p_bidirectional);
}

bool AStar2D::are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional) const {
	return graph.are_points_connected(p_id, p_with_id, p_bidirectional);
}

int64_t AStar2D::get_point_count() const {
	return graph.get_point_count();
}

int64_t AStar2D::get_point_capacity() const {
	return graph.get_point_capacity();
}

void AStar2D::reserve_space(int64_t p_num_nodes) {
	graph.reserve_space(p_num_nodes);
}

void AStar2D::clear() {
	graph.clear();
}

int64_t AStar2D::get_closest_point(const Vector2 &p_point, bool p_include_disabled) const {
	return graph.get_closest_point(Vector3(p_point.x, p_point.y, 0), p_include_disabled);
}

Vector2 AStar2D::get_closest_position_in_segment(const Vector2 &p_point) const {
	const Vector3 position = graph.get_closest_position_in_segment(Vector3(p_point.x, p_point.y, 0));
	return Vector2(position.x, position.y);
}

bool AStar2D::_filter_neighbor_hook(int64_t p_from_id, int64_t p_neighbor_id) const {
	Variant verdict;
	if (call_script_hook(this, &a_star_filter_neighbor_name, p_from_id, p_neighbor_id, verdict)) {
		return Variant::is_truthy(verdict);
	}
	bool extension_verdict = false;
	call_extension_hook(this, extension_hooks[AStar3D::HOOK_FILTER_NEIGHBOR], filter_neighbor_hook(), p_from_id,
			p_neighbor_id, &extension_verdict);
	return extension_verdict;
}

real_t AStar2D::_estimate_cost(int64_t p_from_id, int64_t p_end_id) const {
	Variant cost;
	if (call_script_hook(this, &a_star_estimate_cost_name, p_from_id, p_end_id, cost)) {
		return float(cost);
	}
	double extension_cost = 0.0;
	if (call_extension_hook(this, extension_hooks[AStar3D::HOOK_ESTIMATE_COST], estimate_cost_hook(), p_from_id,
				p_end_id, &extension_cost)) {
		return real_t(extension_cost);
	}
	const AStar3D::GraphPoint *from_entry = graph._find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_from_id));
	const AStar3D::GraphPoint *end_entry = graph._find_point(p_end_id);
	ERR_FAIL_COND_V_MSG(!end_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_end_id));
	return from_entry->position.distance_to(end_entry->position);
}

real_t AStar2D::_compute_cost(int64_t p_from_id, int64_t p_to_id) const {
	Variant cost;
	if (call_script_hook(this, &a_star_compute_cost_name, p_from_id, p_to_id, cost)) {
		return float(cost);
	}
	double extension_cost = 0.0;
	if (call_extension_hook(this, extension_hooks[AStar3D::HOOK_COMPUTE_COST], compute_cost_hook(), p_from_id,
				p_to_id, &extension_cost)) {
		return real_t(extension_cost);
	}
	const AStar3D::GraphPoint *from_entry = graph._find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_from_id));
	const AStar3D::GraphPoint *to_entry = graph._find_point(p_to_id);
	ERR_FAIL_COND_V_MSG(!to_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_to_id));
	return from_entry->position.distance_to(to_entry->position);
}

PackedVector2Array AStar2D::get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	AStar3D::GraphPoint *a_entry = graph._find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<Vector2>(),
			vformat("Can't get point path. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::GraphPoint *b_entry = graph._find_point(p_to_id);
	ERR_FAIL_COND_V_MSG(!b_entry, Vector<Vector2>(),
			vformat("Can't get point path. Point with id: %d doesn't exist.", p_to_id));

	const AStar3D::GraphPoint *path_end = graph._search_path_end(*this, a_entry, b_entry, p_allow_partial_path);
	if (!path_end) {
		return PackedVector2Array();
	}
	return path_values<AStar3D::GraphPoint, Vector2>(a_entry, path_end,
			[](const AStar3D::GraphPoint *p_point) { return Vector2(p_point->position.x, p_point->position.y); });
}

PackedInt64Array AStar2D::get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	AStar3D::GraphPoint *a_entry = graph._find_point(p_from_id);
	ERR_FAIL_COND_V_MSG(!a_entry, Vector<int64_t>(),
			vformat("Can't get id path. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::GraphPoint *to_entry = graph._find_point(p_to_id);
	ERR_FAIL_COND_V_MSG(!to_entry, Vector<int64_t>(),
			vformat("Can't get id path. Point with id: %d doesn't exist.", p_to_id));

	const AStar3D::GraphPoint *path_end = graph._search_path_end(*this, a_entry, to_entry, p_allow_partial_path);
	if (!path_end) {
		return PackedInt64Array();
	}
	return path_values<AStar3D::GraphPoint, int64_t>(a_entry, path_end,
			[](const AStar3D::GraphPoint *p_point) { return p_point->id; });
}

PackedInt64Array AStar2D::_get_id_path_two_points(int64_t p_from_id, int64_t p_to_id) {
	return get_id_path(p_from_id, p_to_id, false);
}

PackedVector2Array AStar2D::_get_point_path_two_points(int64_t p_from_id, int64_t p_to_id) {
	return get_point_path(p_from_id, p_to_id, false);
}

void AStar2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_available_point_id"), &AStar2D::get_available_point_id);
	ClassDB::bind_method(D_METHOD("add_point", "id", "position", "weight_scale"), &AStar2D::add_point, DEFVAL(1.0));
	ClassDB::bind_method(D_METHOD("get_point_position", "id"), &AStar2D::get_point_position);
	ClassDB::bind_method(D_METHOD("set_point_position", "id", "position"), &AStar2D::set_point_position);
	ClassDB::bind_method(D_METHOD("get_point_weight_scale", "id"), &AStar2D::get_point_weight_scale);
	ClassDB::bind_method(D_METHOD("set_point_weight_scale", "id", "weight_scale"), &AStar2D::set_point_weight_scale);
	ClassDB::bind_method(D_METHOD("remove_point", "id"), &AStar2D::remove_point);
	ClassDB::bind_method(D_METHOD("has_point", "id"), &AStar2D::has_point);
	ClassDB::bind_method(D_METHOD("get_point_connections", "id"), &AStar2D::get_point_connections);
	ClassDB::bind_method(D_METHOD("get_point_ids"), &AStar2D::get_point_ids);
	ClassDB::bind_method(D_METHOD("set_neighbor_filter_enabled", "enabled"), &AStar2D::set_neighbor_filter_enabled);
	ClassDB::bind_method(D_METHOD("is_neighbor_filter_enabled"), &AStar2D::is_neighbor_filter_enabled);
	ClassDB::bind_method(D_METHOD("set_point_disabled", "id", "disabled"), &AStar2D::set_point_disabled, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("is_point_disabled", "id"), &AStar2D::is_point_disabled);
	ClassDB::bind_method(D_METHOD("connect_points", "id", "with_id", "bidirectional"), &AStar2D::connect_points,
			DEFVAL(true));
	ClassDB::bind_method(D_METHOD("disconnect_points", "id", "with_id", "bidirectional"), &AStar2D::disconnect_points,
			DEFVAL(true));
	ClassDB::bind_method(D_METHOD("are_points_connected", "id", "with_id", "bidirectional"),
			&AStar2D::are_points_connected, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("get_point_count"), &AStar2D::get_point_count);
	ClassDB::bind_method(D_METHOD("get_point_capacity"), &AStar2D::get_point_capacity);
	ClassDB::bind_method(D_METHOD("reserve_space", "num_nodes"), &AStar2D::reserve_space);
	ClassDB::bind_method(D_METHOD("clear"), &AStar2D::clear);
	ClassDB::bind_method(D_METHOD("get_closest_point", "to_position", "include_disabled"), &AStar2D::get_closest_point,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_closest_position_in_segment", "to_position"),
			&AStar2D::get_closest_position_in_segment);
	ClassDB::bind_method(D_METHOD("get_point_path", "from_id", "to_id", "allow_partial_path"), &AStar2D::get_point_path,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_id_path", "from_id", "to_id", "allow_partial_path"), &AStar2D::get_id_path,
			DEFVAL(false));

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "neighbor_filter_enabled"), "set_neighbor_filter_enabled",
			"is_neighbor_filter_enabled");

	declare_hooks(get_class_name_static());
}

void AStar2D::_bind_compat_methods() {
	ClassDB::bind_compatibility_method(D_METHOD("get_id_path", "from_id", "to_id"), &AStar2D::_get_id_path_two_points);
	ClassDB::bind_compatibility_method(D_METHOD("get_point_path", "from_id", "to_id"),
			&AStar2D::_get_point_path_two_points);
}
