// AStarGrid2D: the grid's cells, their rebuilding, the neighbour rules, the search with its jump
// variant and the script-visible interface.
#include "core/math/a_star_grid_2d.h"

#include "core/math/a_star_hook_names.h"
#include "core/math/a_star_open_list.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/script_instance.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace {

// An empty Array typed to T, spelled the way the reports of the path queries name it.
template <typename T>
struct TypedArray : Array {
	TypedArray() { set_typed(GetTypeInfo<T>::VARIANT_TYPE, StringName(), Variant()); }
};

// The declared form of a cost override: two cell ids in, a cost out, const.
MethodInfo cost_hook_info(const char *p_name, const char *p_second_argument) {
	MethodInfo info(Variant::FLOAT, p_name, PropertyInfo(Variant::VECTOR2I, "from_id"),
			PropertyInfo(Variant::VECTOR2I, p_second_argument));
	info.flags = METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL;
	return info;
}

uint32_t estimate_cost_hash() {
	static const uint32_t hash = cost_hook_info("_estimate_cost", "end_id").compute_signature_hash();
	return hash;
}

uint32_t compute_cost_hash() {
	static const uint32_t hash = cost_hook_info("_compute_cost", "to_id").compute_signature_hash();
	return hash;
}

// A cost override: the attached script's method by name first (a failed call means the script has
// none), then the native extension's, looked up by name and signature hash at the object's first
// use and cached in r_slot. False when neither overrides it: the caller then uses the built-in
// cost. The name is only interned once someone asks for it.
bool call_cost_override(const Object *p_owner, const StringName &(*p_name)(), uint32_t (*p_hash)(), void *&r_slot,
		const Vector2i &p_from_id, const Vector2i &p_to_id, real_t &r_cost) {
	if (ScriptInstance *script = p_owner->get_script_instance()) {
		const Variant from(p_from_id);
		const Variant to(p_to_id);
		const Variant *arguments[2] = { &from, &to };
		CallableCallError call_error;
		const Variant result = script->callp(p_name(), arguments, 2, call_error);
		if (call_error.error == CallableCallError::CALL_OK) {
			r_cost = float(result);
			return true;
		}
	}
	const void *arguments[2] = { &p_from_id, &p_to_id };
	double cost = 0.0;
	if (!p_owner->call_extension_override(r_slot, p_name(), p_hash(), arguments, &cost)) {
		return false;
	}
	r_cost = real_t(cost);
	return true;
}

// |p_to - p_from| in 32-bit integer arithmetic, wrapping instead of overflowing.
uint32_t axis_distance(int32_t p_from, int32_t p_to) {
	const uint32_t difference = uint32_t(p_to) - uint32_t(p_from);
	return int32_t(difference) < 0 ? 0u - difference : difference;
}

// The sum of two coordinates in 32-bit integers, wrapping as the cell-position formulas do.
int32_t wrapping_add(int32_t p_a, int32_t p_b) {
	return int32_t(uint32_t(p_a) + uint32_t(p_b));
}

int32_t wrapping_subtract(int32_t p_a, int32_t p_b) {
	return int32_t(uint32_t(p_a) - uint32_t(p_b));
}

} // namespace

// ---- Layout and rebuilding ----

Vector2 AStarGrid2D::_cell_position(int32_t p_x, int32_t p_y) const {
	const Vector2 half(cell_size.x * 0.5f, cell_size.y * 0.5f);
	switch (cell_shape) {
		case CELL_SHAPE_ISOMETRIC_RIGHT:
			return offset + Vector2(float(wrapping_add(p_x, p_y)) * half.x + half.x,
									float(wrapping_subtract(p_y, p_x)) * half.y + half.y);
		case CELL_SHAPE_ISOMETRIC_DOWN:
			return offset + Vector2(float(wrapping_subtract(p_x, p_y)) * half.x + half.x,
									float(wrapping_add(p_x, p_y)) * half.y + half.y);
		default:
			return offset + Vector2(float(p_x) * cell_size.x, float(p_y) * cell_size.y);
	}
}

void AStarGrid2D::update() {
	if (!dirty) {
		return;
	}
	// Cell ids, including those of the border, and the flag indices are 32-bit quantities; a region
	// beyond them stays unbuilt (and dirty), so no point operation ever runs on it.
	const int64_t end_x = int64_t(region.position.x) + region.size.x;
	const int64_t end_y = int64_t(region.position.y) + region.size.y;
	const int64_t flag_count = (int64_t(region.size.x) + 2) * (int64_t(region.size.y) + 2);
	const bool border_representable = region.position.x > INT32_MIN && region.position.y > INT32_MIN &&
			end_x < INT32_MAX && end_y < INT32_MAX;
	ERR_FAIL_COND_MSG(!border_representable || flag_count > INT32_MAX,
			vformat("Grid region %s is too large.", region));

	rows.reset();
	solid_flags.clear();
	solid_flags.reserve(uint32_t(flag_count));

	for (int32_t i = 0; i < region.size.x + 2; i++) {
		solid_flags.push_back(1);
	}
	for (int32_t y = region.position.y; y < end_y; y++) {
		solid_flags.push_back(1);
		LocalVector<GridPoint> row;
		row.resize(uint32_t(region.size.x));
		for (int32_t i = 0; i < region.size.x; i++) {
			const int32_t x = region.position.x + i;
			GridPoint &point = row[uint32_t(i)];
			point.id = Vector2i(x, y);
			point.position = _cell_position(x, y);
			solid_flags.push_back(0);
		}
		solid_flags.push_back(1);
		rows.push_back(std::move(row));
	}
	for (int32_t i = 0; i < region.size.x + 2; i++) {
		solid_flags.push_back(1);
	}
	dirty = false;
}

void AStarGrid2D::clear() {
	rows.reset();
	region = Rect2i();
}

bool AStarGrid2D::is_in_bounds(int32_t p_x, int32_t p_y) const {
	return p_x >= region.position.x && int64_t(p_x) < int64_t(region.position.x) + region.size.x &&
			p_y >= region.position.y && int64_t(p_y) < int64_t(region.position.y) + region.size.y;
}

bool AStarGrid2D::is_in_boundsv(const Vector2i &p_id) const {
	return is_in_bounds(p_id.x, p_id.y);
}

bool AStarGrid2D::_clip_to_region(const Rect2i &p_rect, int32_t &r_from_x, int32_t &r_from_y, int32_t &r_to_x,
		int32_t &r_to_y) const {
	// Ends are formed in 64 bits, so that no rectangle overflows.
	const int64_t from_x = std::max<int64_t>(p_rect.position.x, region.position.x);
	const int64_t from_y = std::max<int64_t>(p_rect.position.y, region.position.y);
	const int64_t to_x = std::min(int64_t(p_rect.position.x) + p_rect.size.x, int64_t(region.position.x) + region.size.x);
	const int64_t to_y = std::min(int64_t(p_rect.position.y) + p_rect.size.y, int64_t(region.position.y) + region.size.y);
	if (from_x >= to_x || from_y >= to_y) {
		return false;
	}
	r_from_x = int32_t(from_x);
	r_from_y = int32_t(from_y);
	r_to_x = int32_t(to_x);
	r_to_y = int32_t(to_y);
	return true;
}

// ---- Costs ----

real_t AStarGrid2D::_heuristic_distance(Heuristic p_heuristic, const Vector2i &p_from, const Vector2i &p_to) {
	const float dx = float(axis_distance(p_from.x, p_to.x));
	const float dy = float(axis_distance(p_from.y, p_to.y));
	switch (p_heuristic) {
		case HEURISTIC_MANHATTAN:
			return dx + dy;
		case HEURISTIC_OCTILE: {
			// The extra cost of a diagonal step over a straight one, rounded to a float.
			const float diagonal_extra = float(1.4142135623730951 - 1.0);
			return dx < dy ? diagonal_extra * dx + dy : diagonal_extra * dy + dx;
		}
		case HEURISTIC_CHEBYSHEV:
			return std::max(dx, dy);
		default:
			return std::sqrt(dx * dx + dy * dy);
	}
}

real_t AStarGrid2D::_estimate_cost(const Vector2i &p_from_id, const Vector2i &p_end_id) const {
	real_t cost = 0;
	if (call_cost_override(this, &a_star_estimate_cost_name, &estimate_cost_hash, extension_costs[0], p_from_id, p_end_id,
				cost)) {
		return cost;
	}
	return _heuristic_distance(default_estimate_heuristic, p_from_id, p_end_id);
}

real_t AStarGrid2D::_compute_cost(const Vector2i &p_from_id, const Vector2i &p_to_id) const {
	real_t cost = 0;
	if (call_cost_override(this, &a_star_compute_cost_name, &compute_cost_hash, extension_costs[1], p_from_id, p_to_id,
				cost)) {
		return cost;
	}
	return _heuristic_distance(default_compute_heuristic, p_from_id, p_to_id);
}

// ---- Search ----

void AStarGrid2D::_collect_neighbors(const GridPoint *p_point, LocalVector<GridPoint *> &r_neighbors) {
	const int32_t x = p_point->id.x;
	const int32_t y = p_point->id.y;
	const bool has_left = int64_t(x) - 1 >= region.position.x;
	const bool has_right = int64_t(x) + 1 < int64_t(region.position.x) + region.size.x;
	const bool has_top = int64_t(y) - 1 >= region.position.y;
	const bool has_bottom = int64_t(y) + 1 < int64_t(region.position.y) + region.size.y;

	bool top_taken = false;
	bool right_taken = false;
	bool bottom_taken = false;
	bool left_taken = false;
	if (has_top && _is_walkable(x, y - 1)) {
		r_neighbors.push_back(_point_at(x, y - 1));
		top_taken = true;
	}
	if (has_right && _is_walkable(x + 1, y)) {
		r_neighbors.push_back(_point_at(x + 1, y));
		right_taken = true;
	}
	if (has_bottom && _is_walkable(x, y + 1)) {
		r_neighbors.push_back(_point_at(x, y + 1));
		bottom_taken = true;
	}
	if (has_left && _is_walkable(x - 1, y)) {
		r_neighbors.push_back(_point_at(x - 1, y));
		left_taken = true;
	}

	bool top_left = false;
	bool top_right = false;
	bool bottom_right = false;
	bool bottom_left = false;
	switch (diagonal_mode) {
		case DIAGONAL_MODE_ALWAYS:
			top_left = top_right = bottom_right = bottom_left = true;
			break;
		case DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE:
			top_left = top_taken || left_taken;
			top_right = top_taken || right_taken;
			bottom_right = right_taken || bottom_taken;
			bottom_left = bottom_taken || left_taken;
			break;
		case DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES:
			top_left = top_taken && left_taken;
			top_right = top_taken && right_taken;
			bottom_right = right_taken && bottom_taken;
			bottom_left = bottom_taken && left_taken;
			break;
		default:
			return;
	}

	if (top_left && has_top && has_left && _is_walkable(x - 1, y - 1)) {
		r_neighbors.push_back(_point_at(x - 1, y - 1));
	}
	if (top_right && has_top && has_right && _is_walkable(x + 1, y - 1)) {
		r_neighbors.push_back(_point_at(x + 1, y - 1));
	}
	if (bottom_right && has_bottom && has_right && _is_walkable(x + 1, y + 1)) {
		r_neighbors.push_back(_point_at(x + 1, y + 1));
	}
	if (bottom_left && has_bottom && has_left && _is_walkable(x - 1, y + 1)) {
		r_neighbors.push_back(_point_at(x - 1, y + 1));
	}
}

AStarGrid2D::GridPoint *AStarGrid2D::_scan_straight(int32_t p_x, int32_t p_y, int32_t p_dx, int32_t p_dy,
		bool p_lagged) {
	// The current cell c, and the reference cell r whose sides are compared with those of r + d.
	int32_t x = p_lagged ? p_x + p_dx : p_x;
	int32_t y = p_lagged ? p_y + p_dy : p_y;
	int32_t reference_x = p_x;
	int32_t reference_y = p_y;
	const int32_t side_x = p_dy;
	const int32_t side_y = p_dx;

	if (!_is_walkable(x, y)) {
		return nullptr;
	}
	// The side cells beside r; each step's cells beside r + d are the next step's cells beside r,
	// so every side cell is tested once.
	bool first_side_open = _is_walkable(reference_x + side_x, reference_y + side_y);
	bool second_side_open = _is_walkable(reference_x - side_x, reference_y - side_y);
	while (true) {
		GridPoint *current = _point_at(x, y);
		if (current == search_target) {
			return current;
		}
		const bool next_first_side_open = _is_walkable(reference_x + p_dx + side_x, reference_y + p_dy + side_y);
		const bool next_second_side_open = _is_walkable(reference_x + p_dx - side_x, reference_y + p_dy - side_y);
		if ((!second_side_open && next_second_side_open) || (!first_side_open && next_first_side_open)) {
			return current;
		}
		x += p_dx;
		y += p_dy;
		reference_x += p_dx;
		reference_y += p_dy;
		if (!_is_walkable(x, y)) {
			return nullptr;
		}
		first_side_open = next_first_side_open;
		second_side_open = next_second_side_open;
	}
}

AStarGrid2D::GridPoint *AStarGrid2D::_jump(const GridPoint *p_from, const GridPoint *p_to) {
	const int32_t dx = p_to->id.x - p_from->id.x;
	const int32_t dy = p_to->id.y - p_from->id.y;
	int32_t x = p_to->id.x;
	int32_t y = p_to->id.y;

	switch (diagonal_mode) {
		case DIAGONAL_MODE_ALWAYS:
		case DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE: {
			if (dx == 0 || dy == 0) {
				return _scan_straight(x, y, dx, dy, false);
			}
			const bool always = diagonal_mode == DIAGONAL_MODE_ALWAYS;
			while (_is_walkable(x, y) && (always || _is_walkable(x, y - dy) || _is_walkable(x - dx, y))) {
				GridPoint *current = _point_at(x, y);
				if (current == search_target) {
					return current;
				}
				if ((_is_walkable(x - dx, y + dy) && !_is_walkable(x - dx, y)) ||
						(_is_walkable(x + dx, y - dy) && !_is_walkable(x, y - dy))) {
					return current;
				}
				if (_scan_straight(x + dx, y, dx, 0, false) || _scan_straight(x, y + dy, 0, dy, false)) {
					return current;
				}
				x += dx;
				y += dy;
			}
			return nullptr;
		}
		case DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES: {
			if (dx == 0 || dy == 0) {
				return _scan_straight(p_from->id.x, p_from->id.y, dx, dy, true);
			}
			while (_is_walkable(x, y) && _is_walkable(x, y - dy) && _is_walkable(x - dx, y)) {
				GridPoint *current = _point_at(x, y);
				if (current == search_target) {
					return current;
				}
				if ((_is_walkable(x + dx, y + dy) && !_is_walkable(x, y + dy)) || !_is_walkable(x + dx, y)) {
					return current;
				}
				if (_scan_straight(x, y, dx, 0, false) || _scan_straight(x, y, 0, dy, false)) {
					return current;
				}
				x += dx;
				y += dy;
			}
			return nullptr;
		}
		default: {
			if (dy == 0) {
				return _scan_straight(p_from->id.x, p_from->id.y, dx, 0, true);
			}
			while (_is_walkable(x, y)) {
				GridPoint *current = _point_at(x, y);
				if (current == search_target) {
					return current;
				}
				if ((_is_walkable(x - 1, y) && !_is_walkable(x - 1, y - dy)) ||
						(_is_walkable(x + 1, y) && !_is_walkable(x + 1, y - dy))) {
					return current;
				}
				if (_scan_straight(x, y, 1, 0, true) || _scan_straight(x, y, -1, 0, true)) {
					return current;
				}
				y += dy;
			}
			return nullptr;
		}
	}
}

bool AStarGrid2D::_find_path(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path) {
	closest_reached = nullptr;
	// A new pass number makes every mark of earlier searches stale, so nothing is reset.
	search_pass++;

	if (!_is_walkable(p_begin->id.x, p_begin->id.y)) {
		return false;
	}
	if (p_begin == p_end) {
		return true;
	}
	if (!_is_walkable(p_end->id.x, p_end->id.y) && !p_allow_partial_path) {
		return false;
	}

	AStarOpenList<GridPoint> open_list;
	LocalVector<GridPoint *> neighbors;

	p_begin->g_score = 0;
	p_begin->f_score = _estimate_cost(p_begin->id, p_end->id);
	p_begin->reached_cost = 0;
	p_begin->remaining_estimate = _estimate_cost(p_begin->id, p_end->id);
	open_list.push(p_begin);
	search_target = p_end;

	while (!open_list.is_empty()) {
		GridPoint *point = open_list.top();
		if (closest_reached == nullptr || closest_reached->remaining_estimate > point->remaining_estimate ||
				(closest_reached->remaining_estimate == point->remaining_estimate &&
						closest_reached->reached_cost > point->reached_cost)) {
			closest_reached = point;
		}
		if (point == p_end) {
			return true;
		}
		open_list.pop();
		point->closed_in_pass = search_pass;

		neighbors.clear();
		_collect_neighbors(point, neighbors);
		for (GridPoint *neighbor : neighbors) {
			real_t weight_scale = 1.0;
			if (jumping_enabled) {
				// Jump points stand for whole runs of cells, so per-cell weights do not apply.
				neighbor = _jump(point, neighbor);
				if (!neighbor || neighbor->closed_in_pass == search_pass) {
					continue;
				}
			} else {
				if (!_is_walkable(neighbor->id.x, neighbor->id.y) || neighbor->closed_in_pass == search_pass) {
					continue;
				}
				weight_scale = neighbor->weight_scale;
			}

			const real_t step_cost = _compute_cost(point->id, neighbor->id) * weight_scale;
			const real_t tentative_g_score = point->g_score + step_cost;
			const bool newly_opened = neighbor->opened_in_pass != search_pass;
			if (newly_opened) {
				neighbor->opened_in_pass = search_pass;
			} else if (tentative_g_score >= neighbor->g_score) {
				continue;
			}
			neighbor->previous = point;
			neighbor->g_score = tentative_g_score;
			neighbor->f_score = tentative_g_score + _estimate_cost(neighbor->id, p_end->id);
			neighbor->reached_cost = tentative_g_score;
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

AStarGrid2D::GridPoint *AStarGrid2D::_search_path_end(GridPoint *p_begin, GridPoint *p_end,
		bool p_allow_partial_path) {
	if (_find_path(p_begin, p_end, p_allow_partial_path)) {
		return p_end;
	}
	return p_allow_partial_path ? closest_reached : nullptr;
}

Array AStarGrid2D::_build_id_path(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path) {
	TypedArray<Vector2i> path;
	const GridPoint *path_end = _search_path_end(p_begin, p_end, p_allow_partial_path);
	if (!path_end) {
		return path;
	}
	// Counted first, so that the result is sized once and filled backwards.
	int32_t count = 1;
	for (const GridPoint *point = path_end; point != p_begin; point = point->previous) {
		count++;
	}
	path.resize(count);
	const GridPoint *point = path_end;
	for (int32_t i = count - 1; i >= 0; i--) {
		path[i] = point->id;
		point = point->previous;
	}
	return path;
}

PackedVector2Array AStarGrid2D::_build_point_path(GridPoint *p_begin, GridPoint *p_end, bool p_allow_partial_path) {
	PackedVector2Array path;
	const GridPoint *path_end = _search_path_end(p_begin, p_end, p_allow_partial_path);
	if (!path_end) {
		return path;
	}
	int64_t count = 1;
	for (const GridPoint *point = path_end; point != p_begin; point = point->previous) {
		count++;
	}
	path.resize(count);
	Vector2 *write = path.ptrw();
	const GridPoint *point = path_end;
	for (int64_t i = count - 1; i >= 0; i--) {
		write[i] = point->position;
		point = point->previous;
	}
	return path;
}

// ---- Script-visible interface ----

void AStarGrid2D::set_region(const Rect2i &p_region) {
	ERR_FAIL_COND(p_region.size.x < 0 || p_region.size.y < 0);
	if (p_region == region) {
		return;
	}
	region = p_region;
	dirty = true;
}

Rect2i AStarGrid2D::get_region() const {
	return region;
}

void AStarGrid2D::set_size(const Vector2i &p_size) {
	static std::atomic<bool> deprecation_reported{ false };
	if (!deprecation_reported.exchange(true)) {
		ERR_REPORT("This method has been deprecated and will be removed in the future.",
				"The \"size\" property is deprecated, use \"region\" instead.", false, ERROR_TYPE_WARNING);
	}
	ERR_FAIL_COND(p_size.x < 0 || p_size.y < 0);
	if (p_size == region.size) {
		return;
	}
	region.size = p_size;
	dirty = true;
}

Vector2i AStarGrid2D::get_size() const {
	return region.size;
}

void AStarGrid2D::set_offset(const Vector2 &p_offset) {
	if (offset.is_equal_approx(p_offset)) {
		return;
	}
	offset = p_offset;
	dirty = true;
}

Vector2 AStarGrid2D::get_offset() const {
	return offset;
}

void AStarGrid2D::set_cell_size(const Vector2 &p_cell_size) {
	if (cell_size.is_equal_approx(p_cell_size)) {
		return;
	}
	cell_size = p_cell_size;
	dirty = true;
}

Vector2 AStarGrid2D::get_cell_size() const {
	return cell_size;
}

void AStarGrid2D::set_cell_shape(CellShape p_cell_shape) {
	if (cell_shape == p_cell_shape) {
		return;
	}
	ERR_FAIL_INDEX(p_cell_shape, CellShape::CELL_SHAPE_MAX);
	cell_shape = p_cell_shape;
	dirty = true;
}

AStarGrid2D::CellShape AStarGrid2D::get_cell_shape() const {
	return cell_shape;
}

bool AStarGrid2D::is_dirty() const {
	return dirty;
}

void AStarGrid2D::set_jumping_enabled(bool p_enabled) {
	jumping_enabled = p_enabled;
}

bool AStarGrid2D::is_jumping_enabled() const {
	return jumping_enabled;
}

void AStarGrid2D::set_diagonal_mode(DiagonalMode p_diagonal_mode) {
	ERR_FAIL_INDEX((int)p_diagonal_mode, (int)DIAGONAL_MODE_MAX);
	diagonal_mode = p_diagonal_mode;
}

AStarGrid2D::DiagonalMode AStarGrid2D::get_diagonal_mode() const {
	return diagonal_mode;
}

void AStarGrid2D::set_default_compute_heuristic(Heuristic p_heuristic) {
	ERR_FAIL_INDEX((int)p_heuristic, (int)HEURISTIC_MAX);
	default_compute_heuristic = p_heuristic;
}

AStarGrid2D::Heuristic AStarGrid2D::get_default_compute_heuristic() const {
	return default_compute_heuristic;
}

void AStarGrid2D::set_default_estimate_heuristic(Heuristic p_heuristic) {
	ERR_FAIL_INDEX((int)p_heuristic, (int)HEURISTIC_MAX);
	default_estimate_heuristic = p_heuristic;
}

AStarGrid2D::Heuristic AStarGrid2D::get_default_estimate_heuristic() const {
	return default_estimate_heuristic;
}

void AStarGrid2D::set_point_solid(const Vector2i &p_id, bool p_solid) {
	ERR_FAIL_COND_MSG(dirty, "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_MSG(!is_in_boundsv(p_id),
			vformat("Can't set if point is disabled. Point %s out of bounds %s.", p_id, region));
	solid_flags[uint32_t(_flag_index(p_id.x, p_id.y))] = p_solid ? 1 : 0;
}

bool AStarGrid2D::is_point_solid(const Vector2i &p_id) const {
	ERR_FAIL_COND_V_MSG(dirty, false, "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_id), false,
			vformat("Can't get if point is disabled. Point %s out of bounds %s.", p_id, region));
	return !_is_walkable(p_id.x, p_id.y);
}

void AStarGrid2D::set_point_weight_scale(const Vector2i &p_id, real_t p_weight_scale) {
	ERR_FAIL_COND_MSG(dirty, "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_MSG(!is_in_boundsv(p_id),
			vformat("Can't set point's weight scale. Point %s out of bounds %s.", p_id, region));
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0,
			vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	_point_at(p_id.x, p_id.y)->weight_scale = p_weight_scale;
}

real_t AStarGrid2D::get_point_weight_scale(const Vector2i &p_id) const {
	ERR_FAIL_COND_V_MSG(dirty, 0, "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_id), 0,
			vformat("Can't get point's weight scale. Point %s out of bounds %s.", p_id, region));
	return _point_at(p_id.x, p_id.y)->weight_scale;
}

void AStarGrid2D::fill_solid_region(const Rect2i &p_region, bool p_solid) {
	ERR_FAIL_COND_MSG(dirty, "Grid is not initialized. Call the update method.");
	int32_t from_x = 0;
	int32_t from_y = 0;
	int32_t to_x = 0;
	int32_t to_y = 0;
	if (!_clip_to_region(p_region, from_x, from_y, to_x, to_y)) {
		return;
	}
	for (int32_t y = from_y; y < to_y; y++) {
		for (int32_t x = from_x; x < to_x; x++) {
			solid_flags[uint32_t(_flag_index(x, y))] = p_solid ? 1 : 0;
		}
	}
}

void AStarGrid2D::fill_weight_scale_region(const Rect2i &p_region, real_t p_weight_scale) {
	ERR_FAIL_COND_MSG(dirty, "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_MSG(p_weight_scale < 0.0,
			vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	int32_t from_x = 0;
	int32_t from_y = 0;
	int32_t to_x = 0;
	int32_t to_y = 0;
	if (!_clip_to_region(p_region, from_x, from_y, to_x, to_y)) {
		return;
	}
	for (int32_t y = from_y; y < to_y; y++) {
		for (int32_t x = from_x; x < to_x; x++) {
			_point_at(x, y)->weight_scale = p_weight_scale;
		}
	}
}

Vector2 AStarGrid2D::get_point_position(const Vector2i &p_id) const {
	ERR_FAIL_COND_V_MSG(dirty, Vector2(), "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_id), Vector2(),
			vformat("Can't get point's position. Point %s out of bounds %s.", p_id, region));
	return _point_at(p_id.x, p_id.y)->position;
}

Array AStarGrid2D::get_point_data_in_region(const Rect2i &p_region) const {
	ERR_FAIL_COND_V_MSG(dirty, TypedArray<Dictionary>(), "Grid is not initialized. Call the update method.");
	TypedArray<Dictionary> data;
	int32_t from_x = 0;
	int32_t from_y = 0;
	int32_t to_x = 0;
	int32_t to_y = 0;
	if (!_clip_to_region(p_region, from_x, from_y, to_x, to_y)) {
		return data;
	}
	for (int32_t y = from_y; y < to_y; y++) {
		for (int32_t x = from_x; x < to_x; x++) {
			const GridPoint *point = _point_at(x, y);
			Dictionary cell;
			cell["id"] = point->id;
			cell["position"] = point->position;
			cell["solid"] = !_is_walkable(x, y);
			cell["weight_scale"] = point->weight_scale;
			data.push_back(cell);
		}
	}
	return data;
}

PackedVector2Array AStarGrid2D::get_point_path(const Vector2i &p_from_id, const Vector2i &p_to_id,
		bool p_allow_partial_path) {
	ERR_FAIL_COND_V_MSG(dirty, Vector<Vector2>(), "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_from_id), Vector<Vector2>(),
			vformat("Can't get id path. Point %s out of bounds %s.", p_from_id, region));
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_to_id), Vector<Vector2>(),
			vformat("Can't get id path. Point %s out of bounds %s.", p_to_id, region));
	return _build_point_path(_point_at(p_from_id.x, p_from_id.y), _point_at(p_to_id.x, p_to_id.y),
			p_allow_partial_path);
}

Array AStarGrid2D::get_id_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path) {
	ERR_FAIL_COND_V_MSG(dirty, TypedArray<Vector2i>(), "Grid is not initialized. Call the update method.");
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_from_id), TypedArray<Vector2i>(),
			vformat("Can't get id path. Point %s out of bounds %s.", p_from_id, region));
	ERR_FAIL_COND_V_MSG(!is_in_boundsv(p_to_id), TypedArray<Vector2i>(),
			vformat("Can't get id path. Point %s out of bounds %s.", p_to_id, region));
	return _build_id_path(_point_at(p_from_id.x, p_from_id.y), _point_at(p_to_id.x, p_to_id.y), p_allow_partial_path);
}

Array AStarGrid2D::_get_id_path_two_points(const Vector2i &p_from_id, const Vector2i &p_to_id) {
	return get_id_path(p_from_id, p_to_id, false);
}

PackedVector2Array AStarGrid2D::_get_point_path_two_points(const Vector2i &p_from_id, const Vector2i &p_to_id) {
	return get_point_path(p_from_id, p_to_id, false);
}

void AStarGrid2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_region", "region"), &AStarGrid2D::set_region);
	ClassDB::bind_method(D_METHOD("get_region"), &AStarGrid2D::get_region);
	ClassDB::bind_method(D_METHOD("set_size", "size"), &AStarGrid2D::set_size);
	ClassDB::bind_method(D_METHOD("get_size"), &AStarGrid2D::get_size);
	ClassDB::bind_method(D_METHOD("set_offset", "offset"), &AStarGrid2D::set_offset);
	ClassDB::bind_method(D_METHOD("get_offset"), &AStarGrid2D::get_offset);
	ClassDB::bind_method(D_METHOD("set_cell_size", "cell_size"), &AStarGrid2D::set_cell_size);
	ClassDB::bind_method(D_METHOD("get_cell_size"), &AStarGrid2D::get_cell_size);
	ClassDB::bind_method(D_METHOD("set_cell_shape", "cell_shape"), &AStarGrid2D::set_cell_shape);
	ClassDB::bind_method(D_METHOD("get_cell_shape"), &AStarGrid2D::get_cell_shape);
	ClassDB::bind_method(D_METHOD("is_in_bounds", "x", "y"), &AStarGrid2D::is_in_bounds);
	ClassDB::bind_method(D_METHOD("is_in_boundsv", "id"), &AStarGrid2D::is_in_boundsv);
	ClassDB::bind_method(D_METHOD("is_dirty"), &AStarGrid2D::is_dirty);
	ClassDB::bind_method(D_METHOD("update"), &AStarGrid2D::update);
	ClassDB::bind_method(D_METHOD("set_jumping_enabled", "enabled"), &AStarGrid2D::set_jumping_enabled);
	ClassDB::bind_method(D_METHOD("is_jumping_enabled"), &AStarGrid2D::is_jumping_enabled);
	ClassDB::bind_method(D_METHOD("set_diagonal_mode", "diagonal_mode"), &AStarGrid2D::set_diagonal_mode);
	ClassDB::bind_method(D_METHOD("get_diagonal_mode"), &AStarGrid2D::get_diagonal_mode);
	ClassDB::bind_method(D_METHOD("set_default_compute_heuristic", "heuristic"),
			&AStarGrid2D::set_default_compute_heuristic);
	ClassDB::bind_method(D_METHOD("get_default_compute_heuristic"), &AStarGrid2D::get_default_compute_heuristic);
	ClassDB::bind_method(D_METHOD("set_default_estimate_heuristic", "heuristic"),
			&AStarGrid2D::set_default_estimate_heuristic);
	ClassDB::bind_method(D_METHOD("get_default_estimate_heuristic"), &AStarGrid2D::get_default_estimate_heuristic);
	ClassDB::bind_method(D_METHOD("set_point_solid", "id", "solid"), &AStarGrid2D::set_point_solid, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("is_point_solid", "id"), &AStarGrid2D::is_point_solid);
	ClassDB::bind_method(D_METHOD("set_point_weight_scale", "id", "weight_scale"),
			&AStarGrid2D::set_point_weight_scale);
	ClassDB::bind_method(D_METHOD("get_point_weight_scale", "id"), &AStarGrid2D::get_point_weight_scale);
	ClassDB::bind_method(D_METHOD("fill_solid_region", "region", "solid"), &AStarGrid2D::fill_solid_region,
			DEFVAL(true));
	ClassDB::bind_method(D_METHOD("fill_weight_scale_region", "region", "weight_scale"),
			&AStarGrid2D::fill_weight_scale_region);
	ClassDB::bind_method(D_METHOD("clear"), &AStarGrid2D::clear);
	ClassDB::bind_method(D_METHOD("get_point_position", "id"), &AStarGrid2D::get_point_position);
	ClassDB::bind_method(D_METHOD("get_point_data_in_region", "region"), &AStarGrid2D::get_point_data_in_region);
	ClassDB::bind_method(D_METHOD("get_point_path", "from_id", "to_id", "allow_partial_path"),
			&AStarGrid2D::get_point_path, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_id_path", "from_id", "to_id", "allow_partial_path"), &AStarGrid2D::get_id_path,
			DEFVAL(false));

	ADD_PROPERTY(PropertyInfo(Variant::RECT2I, "region"), "set_region", "get_region");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2I, "size"), "set_size", "get_size");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "offset"), "set_offset", "get_offset");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "cell_size"), "set_cell_size", "get_cell_size");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "cell_shape", PROPERTY_HINT_ENUM, "Square,IsometricRight,IsometricDown"),
			"set_cell_shape", "get_cell_shape");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "jumping_enabled"), "set_jumping_enabled", "is_jumping_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "default_compute_heuristic", PROPERTY_HINT_ENUM,
						 "Euclidean,Manhattan,Octile,Chebyshev"),
			"set_default_compute_heuristic", "get_default_compute_heuristic");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "default_estimate_heuristic", PROPERTY_HINT_ENUM,
						 "Euclidean,Manhattan,Octile,Chebyshev"),
			"set_default_estimate_heuristic", "get_default_estimate_heuristic");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "diagonal_mode", PROPERTY_HINT_ENUM,
						 "Always,Never,At Least One Walkable,Only If No Obstacles"),
			"set_diagonal_mode", "get_diagonal_mode");

	BIND_ENUM_CONSTANT(HEURISTIC_EUCLIDEAN);
	BIND_ENUM_CONSTANT(HEURISTIC_MANHATTAN);
	BIND_ENUM_CONSTANT(HEURISTIC_OCTILE);
	BIND_ENUM_CONSTANT(HEURISTIC_CHEBYSHEV);
	BIND_ENUM_CONSTANT(HEURISTIC_MAX);

	BIND_ENUM_CONSTANT(DIAGONAL_MODE_ALWAYS);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_NEVER);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES);
	BIND_ENUM_CONSTANT(DIAGONAL_MODE_MAX);

	BIND_ENUM_CONSTANT(CELL_SHAPE_SQUARE);
	BIND_ENUM_CONSTANT(CELL_SHAPE_ISOMETRIC_RIGHT);
	BIND_ENUM_CONSTANT(CELL_SHAPE_ISOMETRIC_DOWN);
	BIND_ENUM_CONSTANT(CELL_SHAPE_MAX);

	// The cost overrides are called by name; they are declared here, not bound.
	ClassDB::add_virtual_method(get_class_name_static(), cost_hook_info("_estimate_cost", "end_id"), true,
			Vector<String>{ "from_id", "end_id" });
	ClassDB::add_virtual_method(get_class_name_static(), cost_hook_info("_compute_cost", "to_id"), true,
			Vector<String>{ "from_id", "to_id" });
}

void AStarGrid2D::_bind_compat_methods() {
	ClassDB::bind_compatibility_method(D_METHOD("get_id_path", "from_id", "to_id"),
			&AStarGrid2D::_get_id_path_two_points);
	ClassDB::bind_compatibility_method(D_METHOD("get_point_path", "from_id", "to_id"),
			&AStarGrid2D::_get_point_path_two_points);
}
