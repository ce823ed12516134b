// UndoRedo: a linear history of user actions, each a list of operations to do and to undo.
#pragma once

#include "core/object/object_id.h"
#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <cstdint>

class UndoRedo : public Object {
	ZMCLASS(UndoRedo, Object);

public:
	enum MergeMode {
		MERGE_DISABLE,
		MERGE_ENDS,
		MERGE_ALL,
	};

private:
	struct Operation {
		enum Type {
			OP_METHOD,
			OP_PROPERTY,
			OP_REFERENCE,
		};

		Type type = OP_METHOD;
		bool force_keep_in_merge_ends = false;
		// Keeps a ref-counted target alive for as long as the history needs it.
		Ref<RefCounted> ref;
		ObjectID object;
		StringName name;
		Callable callable;
		Variant value;

		// Only reference operations own their object: drops the held reference, or deletes a
		// plain object that still exists.
		void delete_reference();
	};

	struct Action {
		String name;
		List<Operation> do_ops;
		List<Operation> undo_ops;
		uint64_t last_tick = 0;
		bool reverse_undo_order = false;
	};

	Vector<Action> actions;
	int32_t current_action = -1;
	bool force_keep_in_merge_ends = false;
	int32_t action_level = 0;
	int32_t max_steps = 0;
	MergeMode merge_mode = MERGE_DISABLE;
	bool merging = false;
	uint64_t version = 1;
	int32_t merge_total = 0;
	int32_t committing = 0;

	static void _take_reference(Operation &r_operation, Object *p_object);
	// Recording into the open action: the operation's target, flags and held reference, then its list.
	Operation _operation_on(Operation::Type p_type, Object *p_object, ObjectID p_id, bool p_undo) const;
	bool _drops_undo_operations() const;
	void _record(Operation &&p_operation, bool p_undo);
	void _record_method(const Callable &p_callable, Object *p_object, bool p_undo);
	void _record_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool p_undo);
	static void _reverse_operations(List<Operation> &r_operations);
	void _emit_version_changed();

	void _discard_redo();
	void _pop_history_tail();
	bool _redo(bool p_execute);
	void _process_operation_list(List<Operation>::Element *p_element, bool p_execute);

protected:
	static void _bind_methods();

public:
	UndoRedo() = default;
	~UndoRedo() override;

	void create_action(const String &p_name, MergeMode p_mode = MERGE_DISABLE,
			bool p_reverse_undo_order = false);
	void commit_action(bool p_execute = true);
	bool is_committing_action() const;

	void add_do_method(const Callable &p_callable);
	void add_undo_method(const Callable &p_callable);
	void add_do_property(Object *p_object, const StringName &p_property, const Variant &p_value);
	void add_undo_property(Object *p_object, const StringName &p_property, const Variant &p_value);
	void add_do_reference(Object *p_object);
	void add_undo_reference(Object *p_object);

	void start_force_keep_in_merge_ends();
	void end_force_keep_in_merge_ends();

	int get_history_count() const;
	int get_current_action() const;
	String get_action_name(int p_id) const;
	void clear_history(bool p_bump_version = true);

	String get_current_action_name() const;
	bool has_undo() const;
	bool has_redo() const;
	uint64_t get_version() const;

	void set_max_steps(int p_max_steps);
	int get_max_steps() const;

	bool redo();
	bool undo();
};

VARIANT_ENUM_CAST(UndoRedo::MergeMode)
