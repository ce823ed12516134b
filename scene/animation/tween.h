// Tween: the part of a tween the scene tree steps: validity, binding, pause and process modes.
#pragma once

#include "core/object/ref_counted.h"
#include "core/object/type_info.h"

class Node;
class SceneTree;

class Tween : public RefCounted {
	ZMCLASS(Tween, RefCounted);

public:
	enum TweenProcessMode {
		TWEEN_PROCESS_PHYSICS,
		TWEEN_PROCESS_IDLE,
	};

	enum TweenPauseMode {
		TWEEN_PAUSE_BOUND,
		TWEEN_PAUSE_STOP,
		TWEEN_PAUSE_PROCESS,
	};

private:
	SceneTree *parent_tree = nullptr;
	ObjectID bound_node;
	bool is_bound = false;
	bool valid = false;
	bool ignore_time_scale = false;
	TweenProcessMode process_mode = TWEEN_PROCESS_IDLE;
	TweenPauseMode pause_mode = TWEEN_PAUSE_BOUND;
	double total_time = 0.0;

protected:
	static void _bind_methods();

public:
	Tween() = default;
	// A tween the tree steps: it starts valid.
	explicit Tween(SceneTree *p_tree);

	Ref<Tween> bind_node(Node *p_node);
	Ref<Tween> set_process_mode(TweenProcessMode p_mode);
	TweenProcessMode get_process_mode() const { return process_mode; }
	Ref<Tween> set_pause_mode(TweenPauseMode p_mode);
	TweenPauseMode get_pause_mode() const { return pause_mode; }
	Ref<Tween> set_ignore_time_scale(bool p_ignore);
	bool is_ignoring_time_scale() const { return ignore_time_scale; }
	bool is_valid() const { return valid; }
	double get_total_elapsed_time() const { return total_time; }
	bool may_step(bool p_tree_paused) const;
	// False when the tween has finished or is invalid. Without tweeners there is nothing left to run.
	bool step(double p_delta);
	void invalidate() { valid = false; }
};

VARIANT_ENUM_CAST(Tween::TweenProcessMode)
VARIANT_ENUM_CAST(Tween::TweenPauseMode)
