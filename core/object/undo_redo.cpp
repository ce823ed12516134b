// UndoRedo: recording, merging, committing, undoing and redoing actions, and trimming the history.
#include "core/object/undo_redo.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/variant/variant_format.h"

#include <utility>

// An action merges only into an entry created or merged into this recently.
static constexpr uint64_t MERGE_WINDOW_MSEC = 800;

void UndoRedo::Operation::delete_reference() {
	if (type != OP_REFERENCE) {
		return;
	}
	if (ref.is_valid()) {
		ref.unref();
		return;
	}
	Object *target = ObjectDB::get_instance(object);
	if (target) {
		memdelete(target);
	}
}

UndoRedo::~UndoRedo() {
	clear_history();
}

void UndoRedo::_take_reference(Operation &r_operation, Object *p_object) {
	RefCounted *counted = Object::cast_to<RefCounted>(p_object);
	if (counted) {
		r_operation.ref = Ref<RefCounted>(counted);
	}
}

void UndoRedo::_reverse_operations(List<Operation> &r_operations) {
	List<Operation> reversed;
	for (const Operation &operation : r_operations) {
		reversed.push_front(operation);
	}
	r_operations = std::move(reversed);
}

void UndoRedo::_emit_version_changed() {
	static const StringName version_changed("version_changed");
	emit_signal(version_changed);
}

void UndoRedo::_discard_redo() {
	if (current_action == actions.size() - 1) {
		return;
	}
	// Objects created by the undone actions live only in this branch.
	for (int64_t i = current_action + 1; i < actions.size(); i++) {
		for (Operation &operation : actions.write[i].do_ops) {
			operation.delete_reference();
		}
	}
	actions.resize(current_action + 1);
}

void UndoRedo::_pop_history_tail() {
	_discard_redo();
	if (actions.is_empty()) {
		return;
	}
	// Objects removed by the oldest action can never come back once it is gone.
	for (Operation &operation : actions.write[0].undo_ops) {
		operation.delete_reference();
	}
	actions.remove_at(0);
	if (current_action >= 0) {
		current_action--;
	}
}

void UndoRedo::create_action(const String &p_name, MergeMode p_mode, bool p_reverse_undo_order) {
	const uint64_t now = OS::get_singleton()->get_ticks_msec();

	if (action_level == 0) {
		_discard_redo();

		bool merge = false;
		if (p_mode != MERGE_DISABLE && !actions.is_empty()) {
			const Action &last = actions[actions.size() - 1];
			merge = last.name == p_name && last.reverse_undo_order == p_reverse_undo_order &&
					last.last_tick + MERGE_WINDOW_MSEC > now;
		}

		if (merge) {
			// The last entry is redone by the commit, which runs only what this action adds.
			current_action = int32_t(actions.size() - 2);
			Action &last = actions.write[actions.size() - 1];
			if (p_mode == MERGE_ALL) {
				merge_total = last.do_ops.size();
			} else if (p_mode == MERGE_ENDS) {
				List<Operation>::Element *element = last.do_ops.front();
				while (element) {
					List<Operation>::Element *next = element->next();
					if (!element->get().force_keep_in_merge_ends) {
						element->get().delete_reference();
						last.do_ops.erase(element);
					}
					element = next;
				}
				merge_total = 0;
			} else {
				merge_total = 0;
			}
			last.last_tick = now;
			// The commit reverses them again together with the ones this action adds.
			if (last.reverse_undo_order) {
				_reverse_operations(last.undo_ops);
			}
			merge_mode = p_mode;
			merging = true;
		} else {
			Action new_action;
			new_action.name = p_name;
			new_action.last_tick = now;
			new_action.reverse_undo_order = p_reverse_undo_order;
			actions.push_back(new_action);
			// The first entry of a merge series records its undo operations in full.
			merge_mode = MERGE_DISABLE;
			merge_total = 0;
		}
	}

	action_level++;
	force_keep_in_merge_ends = false;
}

UndoRedo::Operation UndoRedo::_operation_on(Operation::Type p_type, Object *p_object, ObjectID p_id, bool p_undo) const {
	Operation operation;
	operation.type = p_type;
	// Only undo operations can outlive a merge at the ends.
	operation.force_keep_in_merge_ends = p_undo && force_keep_in_merge_ends;
	operation.object = p_id;
	_take_reference(operation, p_object);
	return operation;
}

bool UndoRedo::_drops_undo_operations() const {
	// Merging at the ends keeps the first action's undo operations, unless asked otherwise.
	return !force_keep_in_merge_ends && merge_mode == MERGE_ENDS;
}

void UndoRedo::_record(Operation &&p_operation, bool p_undo) {
	Action &action = actions.write[current_action + 1];
	(p_undo ? action.undo_ops : action.do_ops).push_back(std::move(p_operation));
}

void UndoRedo::_record_method(const Callable &p_callable, Object *p_object, bool p_undo) {
	Operation operation = _operation_on(Operation::OP_METHOD, p_object, p_callable.get_object_id(), p_undo);
	operation.callable = p_callable;
	const StringName method = p_callable.get_method();
	operation.name = method != StringName() ? method : StringName(String(p_callable));
	_record(std::move(operation), p_undo);
}

void UndoRedo::_record_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool p_undo) {
	Operation operation = _operation_on(Operation::OP_PROPERTY, p_object, p_object->get_instance_id(), p_undo);
	operation.name = p_property;
	operation.value = p_value;
	_record(std::move(operation), p_undo);
}

void UndoRedo::add_do_method(const Callable &p_callable) {
	ERR_FAIL_COND(!p_callable.is_valid());
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());

	const ObjectID object_id = p_callable.get_object_id();
	Object *object = ObjectDB::get_instance(object_id);
	ERR_FAIL_COND(object_id.is_valid() && object == nullptr);
	_record_method(p_callable, object, false);
}

void UndoRedo::add_undo_method(const Callable &p_callable) {
	ERR_FAIL_COND(!p_callable.is_valid());
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());
	if (_drops_undo_operations()) {
		return;
	}

	const ObjectID object_id = p_callable.get_object_id();
	Object *object = ObjectDB::get_instance(object_id);
	ERR_FAIL_COND(object_id.is_valid() && object == nullptr);
	_record_method(p_callable, object, true);
}

void UndoRedo::add_do_property(Object *p_object, const StringName &p_property, const Variant &p_value) {
	ERR_FAIL_NULL(p_object);
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());
	_record_property(p_object, p_property, p_value, false);
}

void UndoRedo::add_undo_property(Object *p_object, const StringName &p_property, const Variant &p_value) {
	ERR_FAIL_NULL(p_object);
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());
	if (_drops_undo_operations()) {
		return;
	}
	_record_property(p_object, p_property, p_value, true);
}

void UndoRedo::add_do_reference(Object *p_object) {
	ERR_FAIL_NULL(p_object);
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());
	_record(_operation_on(Operation::OP_REFERENCE, p_object, p_object->get_instance_id(), false), false);
}

void UndoRedo::add_undo_reference(Object *p_object) {
	ERR_FAIL_NULL(p_object);
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());
	if (_drops_undo_operations()) {
		return;
	}
	_record(_operation_on(Operation::OP_REFERENCE, p_object, p_object->get_instance_id(), true), true);
}

void UndoRedo::start_force_keep_in_merge_ends() {
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());
	force_keep_in_merge_ends = true;
}

void UndoRedo::end_force_keep_in_merge_ends() {
	ERR_FAIL_COND(action_level <= 0);
	ERR_FAIL_COND((current_action + 1) >= actions.size());
	force_keep_in_merge_ends = false;
}

void UndoRedo::commit_action(bool p_execute) {
	ERR_FAIL_COND(action_level <= 0);
	action_level--;
	if (action_level > 0) {
		return;
	}

	// The redo below raises the version again: a merged commit keeps the number of its entry.
	if (merging) {
		version--;
		merging = false;
	}

	Action &last = actions.write[actions.size() - 1];
	if (last.reverse_undo_order) {
		_reverse_operations(last.undo_ops);
	}

	committing++;
	_redo(p_execute);
	committing--;

	if (max_steps > 0) {
		while (actions.size() > max_steps) {
			_pop_history_tail();
		}
	}
}

bool UndoRedo::is_committing_action() const {
	return committing > 0;
}

void UndoRedo::_process_operation_list(List<Operation>::Element *p_element, bool p_execute) {
	for (; p_element; p_element = p_element->next()) {
		Operation &operation = p_element->get();
		// Objects freed since the operation was recorded are passed over.
		Object *object = ObjectDB::get_instance(operation.object);
		if (object == nullptr || !p_execute) {
			continue;
		}

		switch (operation.type) {
			case Operation::OP_METHOD: {
				Variant result;
				Callable::CallError call_error;
				operation.callable.callp(nullptr, 0, result, call_error);
				if (call_error.error != Callable::CallError::CALL_OK) {
					ERR_PRINT(vformat("Error calling UndoRedo method operation '%s': %s.", String(operation.name),
							Variant::get_call_error_text(object, operation.name, nullptr, 0, call_error)));
				}
			} break;
			case Operation::OP_PROPERTY: {
				object->set(operation.name, operation.value);
			} break;
			case Operation::OP_REFERENCE: {
			} break;
		}
	}
}

bool UndoRedo::_redo(bool p_execute) {
	ERR_FAIL_COND_V(action_level > 0, false);

	if ((current_action + 1) >= actions.size()) {
		return false;
	}

	current_action++;
	// A merged entry's earlier operations have already run.
	List<Operation>::Element *element = actions.write[current_action].do_ops.front();
	while (merge_total > 0 && element) {
		element = element->next();
		merge_total--;
	}
	_process_operation_list(element, p_execute);

	version++;
	_emit_version_changed();
	return true;
}

bool UndoRedo::redo() {
	return _redo(true);
}

bool UndoRedo::undo() {
	ERR_FAIL_COND_V(action_level > 0, false);

	if (current_action < 0) {
		return false;
	}

	_process_operation_list(actions.write[current_action].undo_ops.front(), true);
	current_action--;
	version--;
	_emit_version_changed();
	return true;
}

void UndoRedo::clear_history(bool p_bump_version) {
	ERR_FAIL_COND(action_level > 0);
	_discard_redo();

	while (!actions.is_empty()) {
		_pop_history_tail();
	}

	if (p_bump_version) {
		version++;
		_emit_version_changed();
	}
}

int UndoRedo::get_history_count() const {
	ERR_FAIL_COND_V(action_level > 0, -1);
	return int(actions.size());
}

int UndoRedo::get_current_action() const {
	ERR_FAIL_COND_V(action_level > 0, -1);
	return current_action;
}

String UndoRedo::get_action_name(int p_id) const {
	ERR_FAIL_INDEX_V(p_id, actions.size(), "");
	return actions[p_id].name;
}

String UndoRedo::get_current_action_name() const {
	ERR_FAIL_COND_V(action_level > 0, "");
	if (current_action == -1) {
		return "";
	}
	return actions[current_action].name;
}

bool UndoRedo::has_undo() const {
	return current_action >= 0;
}

bool UndoRedo::has_redo() const {
	return (current_action + 1) < actions.size();
}

uint64_t UndoRedo::get_version() const {
	return version;
}

void UndoRedo::set_max_steps(int p_max_steps) {
	max_steps = p_max_steps;
}

int UndoRedo::get_max_steps() const {
	return max_steps;
}

void UndoRedo::_bind_methods() {
	ClassDB::bind_method(D_METHOD("create_action", "name", "merge_mode", "reverse_undo_order"), &UndoRedo::create_action,
			DEFVAL(MERGE_DISABLE), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("commit_action", "execute"), &UndoRedo::commit_action, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("is_committing_action"), &UndoRedo::is_committing_action);

	ClassDB::bind_method(D_METHOD("add_do_method", "callable"), &UndoRedo::add_do_method);
	ClassDB::bind_method(D_METHOD("add_undo_method", "callable"), &UndoRedo::add_undo_method);
	ClassDB::bind_method(D_METHOD("add_do_property", "object", "property", "value"), &UndoRedo::add_do_property);
	ClassDB::bind_method(D_METHOD("add_undo_property", "object", "property", "value"), &UndoRedo::add_undo_property);
	ClassDB::bind_method(D_METHOD("add_do_reference", "object"), &UndoRedo::add_do_reference);
	ClassDB::bind_method(D_METHOD("add_undo_reference", "object"), &UndoRedo::add_undo_reference);

	ClassDB::bind_method(D_METHOD("start_force_keep_in_merge_ends"), &UndoRedo::start_force_keep_in_merge_ends);
	ClassDB::bind_method(D_METHOD("end_force_keep_in_merge_ends"), &UndoRedo::end_force_keep_in_merge_ends);

	ClassDB::bind_method(D_METHOD("get_history_count"), &UndoRedo::get_history_count);
	ClassDB::bind_method(D_METHOD("get_current_action"), &UndoRedo::get_current_action);
	ClassDB::bind_method(D_METHOD("get_action_name", "id"), &UndoRedo::get_action_name);
	ClassDB::bind_method(D_METHOD("clear_history", "bump_version"), &UndoRedo::clear_history, DEFVAL(true));

	ClassDB::bind_method(D_METHOD("get_current_action_name"), &UndoRedo::get_current_action_name);
	ClassDB::bind_method(D_METHOD("has_undo"), &UndoRedo::has_undo);
	ClassDB::bind_method(D_METHOD("has_redo"), &UndoRedo::has_redo);
	ClassDB::bind_method(D_METHOD("get_version"), &UndoRedo::get_version);
	ClassDB::bind_method(D_METHOD("set_max_steps", "max_steps"), &UndoRedo::set_max_steps);
	ClassDB::bind_method(D_METHOD("get_max_steps"), &UndoRedo::get_max_steps);
	ClassDB::bind_method(D_METHOD("redo"), &UndoRedo::redo);
	ClassDB::bind_method(D_METHOD("undo"), &UndoRedo::undo);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "max_steps", PROPERTY_HINT_RANGE, "0,50,1,or_greater"), "set_max_steps",
			"get_max_steps");

	ADD_SIGNAL(MethodInfo("version_changed"));

	BIND_ENUM_CONSTANT(MERGE_DISABLE);
	BIND_ENUM_CONSTANT(MERGE_ENDS);
	BIND_ENUM_CONSTANT(MERGE_ALL);
}
