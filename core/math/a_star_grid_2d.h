// AStarGrid2D: A* and jump point search over the cells of a rectangular grid.
#pragma once

#include "core/math/rect2i.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

class AStarGrid2D : public RefCounted {
	ZMCLASS(AStarGrid2D, RefCounted);

public:
	// Fixed underlying types, so that an out-of-range value from a script is representable and can be
	// refused by the setters.
	enum CellShape : int32_t {
		CELL_SHAPE_SQUARE,
		CELL_SHAPE_ISOMETRIC_RIGHT,
		CELL_SHAPE_ISOMETRIC_DOWN,
		CELL_SHAPE_MAX,
	};

	enum DiagonalMode : int32_t {
		DIAGONAL_MODE_ALWAYS,
		DIAGONAL_MODE_NEVER,
		DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE,
		DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES,
		DIAGONAL_MODE_MAX,
	};

	enum Heuristic : int32_t {
		HEURISTIC_EUCLIDEAN,
		HEURISTIC_MANHATTAN,
		HEURISTIC_OCTILE,
		HEURISTIC_CHEBYSHEV,
		HEURISTIC_MAX,
	};

private:
	struct GridPoint {
		Vector2i id;
		Vector2 position;
		real_t weight_scale = 1.0;

		// Search state, meaningful only for the pass numbers that match the grid's current pass.
		GridPoint *previous = nullptr;
		real_t g_score = 0;
		real_t f_score = 0;
		uint64_t opened_in_pass = 0;
		uint64_t closed_in_pass = 0;
		real_t reached_cost = 0;
		real_t remaining_estimate = 0;
	};

	Rect2i region;
	Vector2 offset;
	Vector2 cell_size = Vector2(1, 1);
	bool dirty = false;
	CellShape cell_shape = CELL_SHAPE_SQUARE;
	bool jumping_enabled = false;
	DiagonalMode diagonal_mode = DIAGONAL_MODE_ALWAYS;
	Heuristic default_compute_heuristic = HEURISTIC_EUCLIDEAN;
	Heuristic default_estimate_heuristic = HEURISTIC_EUCLIDEAN;

	// One flag per cell of the region grown by a solid one-cell border, row-major: the border makes
	// every probe of the neighbour, jump and scan steps safe without range tests.
	LocalVector<uint8_t> solid_flags;
	// One array per row of the region, top row first.
	LocalVector<LocalVector<GridPoint>> rows;

	GridPoint *search_target = nullptr;
	GridPoint *closest_reached = nullptr;
	uint64_t search_pass = 1;

	int64_t _flag_index(int32_t p_x, int32_t p_y) const {
		const int64_t column = int64_t(p_x) - region.position.x + 1;
		const int64_t row = int64_t(p_y) - region.position.y + 1;
		return column + row * (int64_t(region.size.x) + 2);
	}
	// Defined for the region and its border. The searches probe these in their innermost loops, and
	// the border already keeps every probe in range, so the arrays are indexed without checks.
	bool _is_walkable(int32_t p_x, int32_t p_y) const { return solid_flags.ptr()[_flag_index(p_x, p_y)] == 0; }
	// The caller has checked that the id is in bounds.
	GridPoint *_point_at(int32_t p_x, int32_t p_y) {
		return &rows.ptr()[p_y - region.position.y].ptr()[p_x - region.position.x];
	}
	const GridPoint *_point_at(int32_t p_x, int32_t p_y) const {
		return &rows.ptr()[p_y - region.position.y].ptr()[p_x - region.position.x];
	}
	Vector2 _cell_position(int32_t p_x, int32_t p_y) const;
	// The cells of p_rect that lie in the region, as a half-open range; false when there are none.
	bool _clip_to_region(const Rect2i &p_rect, int32_t &r_from_x, int32_t &r_from_y, int32_t &r_to_x,
			int32_t &r_to_y) const;

	void _collect_neighbors(const GridPoint *p_point, LocalVector<GridPoint *> &r_neighbors);
	GridPoint *_scan_straight(int32_t p_x, int32_t p_y, int32_t p_dx, int32_t p_dy, bool p_lagged);
	GridPoint *_jump(const GridPoint *p_from, const GridPoint *p_to);
	bool _find_path(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path);
	// The last cell of the path the search found, or null when there is none to return.
	GridPoint *_search_path_end(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path);
	Array _build_id_path(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path);
	PackedVector2Array _build_point_path(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path);

	static real_t _heuristic_distance(Heuristic p_heuristic, const Vector2i &p_from, const Vector2i &p_to);

	// The native extension's overrides of _estimate_cost and _compute_cost, looked up at first use.
	mutable void *extension_costs[2] = {};

	Array _get_id_path_two_points(const Vector2i &p_from_id, const Vector2i &p_to_id);
	PackedVector2Array _get_point_path_two_points(const Vector2i &p_from_id, const Vector2i &p_to_id);

protected:
	static void _bind_methods();
	static void _bind_compat_methods();

	// Overridable by scripts (by name), by native extensions and by C++ subclasses; the built-in
	// cost is the distance chosen by the default heuristics, in cell units.
	virtual real_t _estimate_cost(const Vector2i &p_from_id, const Vector2i &p_end_id) const;
	virtual real_t _compute_cost(const Vector2i &p_from_id, const Vector2i &p_to_id) const;

public:
	void set_region(const Rect2i &p_region);
	Rect2i get_region() const;
	// Deprecated in favour of the region.
	void set_size(const Vector2i &p_size);
	Vector2i get_size() const;
	void set_offset(const Vector2 &p_offset);
	Vector2 get_offset() const;
	void set_cell_size(const Vector2 &p_cell_size);
	Vector2 get_cell_size() const;
	void set_cell_shape(CellShape p_cell_shape);
	CellShape get_cell_shape() const;

	bool is_in_bounds(int32_t p_x, int32_t p_y) const;
	bool is_in_boundsv(const Vector2i &p_id) const;
	bool is_dirty() const;
	// Rebuilds the cells from the layout when it changed; every cell is walkable with weight 1 after.
	void update();

	void set_jumping_enabled(bool p_enabled);
	bool is_jumping_enabled() const;
	void set_diagonal_mode(DiagonalMode p_diagonal_mode);
	DiagonalMode get_diagonal_mode() const;
	void set_default_compute_heuristic(Heuristic p_heuristic);
	Heuristic get_default_compute_heuristic() const;
	void set_default_estimate_heuristic(Heuristic p_heuristic);
	Heuristic get_default_estimate_heuristic() const;

	void set_point_solid(const Vector2i &p_id, bool p_solid = true);
	bool is_point_solid(const Vector2i &p_id) const;
	void set_point_weight_scale(const Vector2i &p_id, real_t p_weight_scale);
	real_t get_point_weight_scale(const Vector2i &p_id) const;
	void fill_solid_region(const Rect2i &p_region, bool p_solid = true);
	void fill_weight_scale_region(const Rect2i &p_region, real_t p_weight_scale);

	// Drops every cell and empties the region; the dirty flag keeps its value.
	void clear();

	Vector2 get_point_position(const Vector2i &p_id) const;
	// One Dictionary per cell ("id", "position", "solid", "weight_scale"), rows top to bottom.
	Array get_point_data_in_region(const Rect2i &p_region) const;
	PackedVector2Array get_point_path(const Vector2i &p_from_id, const Vector2i &p_to_id,
			bool p_allow_partial_path = false);
	// An Array typed to Vector2i.
	Array get_id_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path = false);
};

VARIANT_ENUM_CAST(AStarGrid2D::CellShape)
VARIANT_ENUM_CAST(AStarGrid2D::DiagonalMode)
VARIANT_ENUM_CAST(AStarGrid2D::Heuristic)
