// AStar3D and AStar2D: shortest paths through a graph of caller-numbered points in 3D or 2D space.
#pragma once

#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/ref_counted.h"
#include "core/templates/a_hash_map.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

class AStar3D : public RefCounted {
	ZMCLASS(AStar3D, RefCounted);

	// The 2D graph keeps one of these and runs the same search with its own hooks.
	friend class AStar2D;

	struct GraphPoint {
		int64_t id = 0;
		Vector3 position;
		real_t weight_scale = 0;
		bool enabled = false;

		// The points a path may step to from here.
		AHashMap<int64_t, GraphPoint *> outgoing;
		// The points that reach this one over a connection that is not returned, so that removing this
		// point costs its own connections only.
		AHashMap<int64_t, GraphPoint *> incoming_only;

		// Search state, meaningful only for the pass numbers that match the graph's current pass.
		GraphPoint *previous = nullptr;
		real_t g_score = 0;
		real_t f_score = 0;
		real_t remaining_estimate = 0;
		uint64_t opened_in_pass = 0;
		uint64_t closed_in_pass = 0;
	};

	enum SegmentDirection : uint8_t {
		SEGMENT_NONE = 0,
		SEGMENT_FORWARD = 1,
		SEGMENT_BACKWARD = 2,
		SEGMENT_BOTH = 3,
	};

	// A connected pair, smaller id first; the map of segments holds its direction flags.
	struct SegmentKey {
		int64_t first_id = 0;
		int64_t second_id = 0;

		uint32_t hash() const;
		bool operator==(const SegmentKey &p_other) const {
			return first_id == p_other.first_id && second_id == p_other.second_id;
		}
	};

	// Where get_available_point_id starts looking; read from a const query that may advance it.
	mutable int64_t next_free_id = 0;
	uint64_t search_pass = 1;
	AHashMap<int64_t, GraphPoint *> points;
	AHashMap<SegmentKey, uint8_t> segments;
	GraphPoint *closest_reached = nullptr;
	bool neighbor_filter_enabled = false;

	static SegmentKey _segment_key(int64_t p_from_id, int64_t p_to_id);
	static uint8_t _one_way_direction(int64_t p_from_id, int64_t p_to_id);

	GraphPoint *_find_point(int64_t p_id) const;
	void _free_points();

	// One search from begin to end, calling the cost and filter hooks on p_owner (this graph, or the
	// 2D graph that wraps it). True when the end was reached.
	template <typename Owner>
	bool _solve(const Owner &p_owner, GraphPoint *p_begin, GraphPoint *p_end, bool p_allow_partial_path);
	// The last point of the path the search found, or null when there is none to return.
	template <typename Owner>
	GraphPoint *_search_path_end(const Owner &p_owner, GraphPoint *p_begin, GraphPoint *p_end,
			bool p_allow_partial_path);
	bool _filter_neighbor_hook(int64_t p_from_id, int64_t p_neighbor_id) const;
	// The overridable hooks, in the order of the extension-override cache below.
	enum Hook {
		HOOK_FILTER_NEIGHBOR,
		HOOK_ESTIMATE_COST,
		HOOK_COMPUTE_COST,
		HOOK_COUNT,
	};
	// The native extension's override of each hook, looked up at its first use.
	mutable void *extension_hooks[HOOK_COUNT] = {};

	PackedInt64Array _get_id_path_two_points(int64_t p_from_id, int64_t p_to_id);
	PackedVector3Array _get_point_path_two_points(int64_t p_from_id, int64_t p_to_id);

protected:
	static void _bind_methods();
	static void _bind_compat_methods();

	// Overridable by scripts (by name), by native extensions and by C++ subclasses; the built-in
	// cost is the distance between the two points.
	virtual real_t _estimate_cost(int64_t p_from_id, int64_t p_end_id) const;
	virtual real_t _compute_cost(int64_t p_from_id, int64_t p_to_id) const;

public:
	AStar3D() = default;
	~AStar3D() override;

	int64_t get_available_point_id() const;

	void add_point(int64_t p_id, const Vector3 &p_position, real_t p_weight_scale = 1.0);
	Vector3 get_point_position(int64_t p_id) const;
	void set_point_position(int64_t p_id, const Vector3 &p_position);
	real_t get_point_weight_scale(int64_t p_id) const;
	void set_point_weight_scale(int64_t p_id, real_t p_weight_scale);
	void remove_point(int64_t p_id);
	bool has_point(int64_t p_id) const;
	PackedInt64Array get_point_connections(int64_t p_id);
	PackedInt64Array get_point_ids();

	void set_point_disabled(int64_t p_id, bool p_disabled = true);
	bool is_point_disabled(int64_t p_id) const;

	void set_neighbor_filter_enabled(bool p_enabled);
	bool is_neighbor_filter_enabled() const;

	void connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	void disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	bool are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) const;

	int64_t get_point_count() const;
	int64_t get_point_capacity() const;
	void reserve_space(int64_t p_num_nodes);
	void clear();

	int64_t get_closest_point(const Vector3 &p_point, bool p_include_disabled = false) const;
	Vector3 get_closest_position_in_segment(const Vector3 &p_point) const;

	PackedVector3Array get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
	PackedInt64Array get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
};

class AStar2D : public RefCounted {
	ZMCLASS(AStar2D, RefCounted);

	// The search of the inner graph calls this object's hooks.
	friend class AStar3D;

	// Every position is stored with z = 0, so the 3D distances are the planar ones.
	AStar3D graph;

	bool _filter_neighbor_hook(int64_t p_from_id, int64_t p_neighbor_id) const;
	// The native extension's override of each hook, looked up at its first use.
	mutable void *extension_hooks[AStar3D::HOOK_COUNT] = {};

	PackedInt64Array _get_id_path_two_points(int64_t p_from_id, int64_t p_to_id);
	PackedVector2Array _get_point_path_two_points(int64_t p_from_id, int64_t p_to_id);

protected:
	static void _bind_methods();
	static void _bind_compat_methods();

	virtual real_t _estimate_cost(int64_t p_from_id, int64_t p_end_id) const;
	virtual real_t _compute_cost(int64_t p_from_id, int64_t p_to_id) const;

public:
	int64_t get_available_point_id() const;

	void add_point(int64_t p_id, const Vector2 &p_position, real_t p_weight_scale = 1.0);
	Vector2 get_point_position(int64_t p_id) const;
	void set_point_position(int64_t p_id, const Vector2 &p_position);
	real_t get_point_weight_scale(int64_t p_id) const;
	void set_point_weight_scale(int64_t p_id, real_t p_weight_scale);
	void remove_point(int64_t p_id);
	bool has_point(int64_t p_id) const;
	PackedInt64Array get_point_connections(int64_t p_id);
	PackedInt64Array get_point_ids();

	void set_neighbor_filter_enabled(bool p_enabled);
	bool is_neighbor_filter_enabled() const;

	void set_point_disabled(int64_t p_id, bool p_disabled = true);
	bool is_point_disabled(int64_t p_id) const;

	void connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	void disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	bool are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) const;

	int64_t get_point_count() const;
	int64_t get_point_capacity() const;
	void reserve_space(int64_t p_num_nodes);
	void clear();

	int64_t get_closest_point(const Vector2 &p_point, bool p_include_disabled = false) const;
	Vector2 get_closest_position_in_segment(const Vector2 &p_point) const;

	PackedVector2Array get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
	PackedInt64Array get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
};
