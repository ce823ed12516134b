// SceneTree timers, tree tweens and the deletion queue, and SceneTreeTimer itself.
#include "scene/main/scene_tree_timer.h"

#include "core/config/engine.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "scene/animation/tween.h"
#include "scene/main/scene_tree.h"

namespace {

const StringName &scene_tree_timer_timeout_name() {
	static const StringName name("timeout");
	return name;
}

// The frame's process step before time scaling: what unscaled timers and tweens count down by.
double scene_tree_unscaled_delta() {
	Engine *engine = Engine::get_singleton();
	return engine ? engine->get_process_step() : 0.0;
}

} // namespace

void SceneTreeTimer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_time_left", "time"), &SceneTreeTimer::set_time_left);
	ClassDB::bind_method(D_METHOD("get_time_left"), &SceneTreeTimer::get_time_left);
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "time_left", PROPERTY_HINT_NONE, "suffix:s"), "set_time_left",
			"get_time_left");
	ADD_SIGNAL(MethodInfo("timeout"));
}

void SceneTreeTimer::disconnect_all() {
	List<Connection> connections;
	get_all_signal_connections(&connections);
	for (const Connection &connection : connections) {
		disconnect(connection.signal.get_name(), connection.callable);
	}
}

Ref<SceneTreeTimer> SceneTree::create_timer(double p_delay, bool p_process_always, bool p_process_in_physics,
		bool p_ignore_time_scale) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Ref<SceneTreeTimer> timer = memnew<SceneTreeTimer>();
	timer->set_count_while_paused(p_process_always);
	timer->set_time_left(p_delay);
	timer->set_count_in_physics(p_process_in_physics);
	timer->set_count_unscaled(p_ignore_time_scale);
	timer_list.push_back(timer);
	return timer;
}

void SceneTree::run_timer_pass(double p_delta, bool p_physics) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	List<Ref<SceneTreeTimer>>::Element *last = timer_list.back();
	const double unscaled = scene_tree_unscaled_delta();
	for (List<Ref<SceneTreeTimer>>::Element *element = timer_list.front(); element;) {
		List<Ref<SceneTreeTimer>>::Element *next = element->next();
		const bool was_last = element == last;
		const Ref<SceneTreeTimer> timer = element->get();
		const bool skip = (paused && !timer->is_counting_while_paused()) || timer->is_counting_in_physics() != p_physics;
		if (!skip) {
			const double left = timer->get_time_left() - (timer->is_counting_unscaled() ? unscaled : p_delta);
			timer->set_time_left(left);
			if (left <= 0.0) {
				timer->emit_signal(scene_tree_timer_timeout_name());
				timer_list.erase(element);
			}
		}
		if (was_last) {
			break;
		}
		element = next;
	}
}

Ref<Tween> SceneTree::create_tween() {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Ref<Tween> tween = memnew<Tween>(this);
	tween_list.push_back(tween);
	return tween;
}

void SceneTree::run_tween_pass(double p_delta, bool p_physics) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	List<Ref<Tween>>::Element *last = tween_list.back();
	const double unscaled = scene_tree_unscaled_delta();
	const Tween::TweenProcessMode wanted = p_physics ? Tween::TWEEN_PROCESS_PHYSICS : Tween::TWEEN_PROCESS_IDLE;
	for (List<Ref<Tween>>::Element *element = tween_list.front(); element;) {
		List<Ref<Tween>>::Element *next = element->next();
		const bool was_last = element == last;
		const Ref<Tween> tween = element->get();
		if (tween->may_step(paused) && tween->get_process_mode() == wanted) {
			if (!tween->step(tween->is_ignoring_time_scale() ? unscaled : p_delta)) {
				tween->invalidate();
				tween_list.erase(element);
			}
		}
		if (was_last) {
			break;
		}
		element = next;
	}
}

Array SceneTree::get_processed_tweens() {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Array result;
	result.set_typed(Variant::OBJECT, Tween::get_class_name_static(), Variant());
	for (const Ref<Tween> &tween : tween_list) {
		result.push_back(tween);
	}
	return result;
}

void SceneTree::drop_tween(const Ref<Tween> &p_tween) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	for (List<Ref<Tween>>::Element *element = tween_list.front(); element; element = element->next()) {
		if (element->get() == p_tween) {
			tween_list.erase(element);
			return;
		}
	}
}

void SceneTree::queue_delete(Object *p_object) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	ERR_FAIL_NULL(p_object);
	deletion_queue.push_back(p_object->get_instance_id());
}

void SceneTree::flush_deletion_queue() {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	while (!deletion_queue.is_empty()) {
		const ObjectID id = deletion_queue.front()->get();
		if (Object *object = ObjectDB::get_instance(id)) {
			memdelete(object);
		}
		deletion_queue.pop_front();
	}
}
