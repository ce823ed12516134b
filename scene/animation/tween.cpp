// Tween: binding to a node and the step rules the scene tree relies on.
#include "scene/animation/tween.h"

#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "scene/main/node.h"

Tween::Tween(SceneTree *p_tree) :
		parent_tree(p_tree), valid(true) {}

void Tween::_bind_methods() {
	ClassDB::bind_method(D_METHOD("bind_node", "node"), &Tween::bind_node);
	ClassDB::bind_method(D_METHOD("is_valid"), &Tween::is_valid);
	ClassDB::bind_method(D_METHOD("get_total_elapsed_time"), &Tween::get_total_elapsed_time);
	BIND_ENUM_CONSTANT(TWEEN_PROCESS_PHYSICS);
	BIND_ENUM_CONSTANT(TWEEN_PROCESS_IDLE);
	BIND_ENUM_CONSTANT(TWEEN_PAUSE_BOUND);
	BIND_ENUM_CONSTANT(TWEEN_PAUSE_STOP);
	BIND_ENUM_CONSTANT(TWEEN_PAUSE_PROCESS);
}

Ref<Tween> Tween::bind_node(Node *p_node) {
	ERR_FAIL_NULL_V_MSG(p_node, this, "Required object \"rp_node\" is null.");
	bound_node = p_node->get_instance_id();
	is_bound = true;
	return this;
}

Ref<Tween> Tween::set_process_mode(TweenProcessMode p_mode) {
	process_mode = p_mode;
	return this;
}

Ref<Tween> Tween::set_pause_mode(TweenPauseMode p_mode) {
	pause_mode = p_mode;
	return this;
}

Ref<Tween> Tween::set_ignore_time_scale(bool p_ignore) {
	ignore_time_scale = p_ignore;
	return this;
}

bool Tween::may_step(bool p_tree_paused) const {
	if (is_bound && pause_mode == TWEEN_PAUSE_BOUND) {
		if (Node *node = Object::cast_to<Node>(ObjectDB::get_instance(bound_node))) {
			return node->is_inside_tree() && node->can_process();
		}
	}
	return p_tree_paused ? pause_mode == TWEEN_PAUSE_PROCESS : true;
}

bool Tween::step(double p_delta) {
	if (!valid) {
		return false;
	}
	total_time += p_delta;
	return false;
}
