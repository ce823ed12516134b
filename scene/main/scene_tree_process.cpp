// SceneTree process groups: their lists of processing nodes and the per-step pass over them.
#include "scene/main/scene_tree.h"

#include "core/object/worker_thread_pool.h"
#include "core/templates/sort_array.h"
#include "scene/main/node.h"

void scene_tree_set_current_thread_group_owner(Node *p_owner);

namespace {

bool scene_tree_group_is_sub_thread(const SceneTree::ProcessGroup *p_group) {
	return p_group->group_owner &&
			p_group->group_owner->get_process_thread_group() == Node::PROCESS_THREAD_GROUP_SUB_THREAD;
}

int scene_tree_group_order(const SceneTree::ProcessGroup *p_group) {
	return p_group->group_owner ? p_group->group_owner->get_process_thread_group_order() : 0;
}

struct SceneTreeProcessGroupOrder {
	bool operator()(const SceneTree::ProcessGroup *p_a, const SceneTree::ProcessGroup *p_b) const {
		const int a = scene_tree_group_order(p_a);
		const int b = scene_tree_group_order(p_b);
		if (a != b) {
			return a < b;
		}
		return scene_tree_group_is_sub_thread(p_a) && !scene_tree_group_is_sub_thread(p_b);
	}
};

struct SceneTreeProcessPriorityOrder {
	bool operator()(const Node *p_a, const Node *p_b) const {
		const int a = p_a->get_process_priority();
		const int b = p_b->get_process_priority();
		return a == b ? p_b->is_greater_than(const_cast<Node *>(p_a)) : a < b;
	}
};

struct SceneTreePhysicsPriorityOrder {
	bool operator()(const Node *p_a, const Node *p_b) const {
		const int a = p_a->get_physics_process_priority();
		const int b = p_b->get_physics_process_priority();
		return a == b ? p_b->is_greater_than(const_cast<Node *>(p_a)) : a < b;
	}
};

// Removes the first occurrence, keeping the others in order; false when absent.
bool scene_tree_erase_node(Vector<Node *> &r_nodes, const Node *p_node) {
	const int64_t count = r_nodes.size();
	for (int64_t i = 0; i < count; i++) {
		if (r_nodes[i] == p_node) {
			r_nodes.remove_at(i);
			return true;
		}
	}
	return false;
}

} // namespace

void SceneTree::_add_process_group(Node *p_node) {
	ERR_FAIL_NULL(p_node);
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	ProcessGroup *group = memnew<ProcessGroup>();
	group->group_owner = p_node;
	p_node->data.process_group = group;
	process_groups.push_back(group);
	process_groups_dirty = true;
}

void SceneTree::_remove_process_group(Node *p_node) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	ProcessGroup *group = static_cast<ProcessGroup *>(p_node->data.process_group);
	ERR_FAIL_NULL(group);
	ERR_FAIL_COND(group->removed);
	group->removed = true;
	group->group_owner = nullptr;
	p_node->data.process_group = nullptr;
	process_groups_dirty = true;
}

void SceneTree::insert_node_into_process_group(Node *p_node, Node *p_owner) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	ProcessGroup *group = p_owner ? static_cast<ProcessGroup *>(p_owner->data.process_group) : &default_process_group;
	ERR_FAIL_NULL(group);
	if (p_node->data.process || p_node->data.process_internal) {
		group->process_nodes.push_back(p_node);
		group->process_nodes_dirty = true;
	}
	if (p_node->data.physics_process || p_node->data.physics_process_internal) {
		group->physics_nodes.push_back(p_node);
		group->physics_nodes_dirty = true;
	}
}

void SceneTree::_remove_node_from_process_group(Node *p_node, Node *p_owner) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	ProcessGroup *group = p_owner ? static_cast<ProcessGroup *>(p_owner->data.process_group) : &default_process_group;
	ERR_FAIL_NULL(group);
	if (p_node->data.process || p_node->data.process_internal) {
		const bool found = scene_tree_erase_node(group->process_nodes, p_node);
		ERR_FAIL_COND(!found);
	}
	if (p_node->data.physics_process || p_node->data.physics_process_internal) {
		const bool found = scene_tree_erase_node(group->physics_nodes, p_node);
		ERR_FAIL_COND(!found);
	}
}

void SceneTree::process_all_groups(bool p_physics) {
	if (process_groups_dirty) {
		std::lock_guard<std::recursive_mutex> lock(tree_lock);
		for (uint32_t i = 0; i < process_groups.size();) {
			ProcessGroup *group = process_groups[i];
			if (!group->removed) {
				i++;
				continue;
			}
			process_groups[i] = process_groups[process_groups.size() - 1];
			process_groups.resize(process_groups.size() - 1);
			memdelete(group);
		}
		SortArray<ProcessGroup *, SceneTreeProcessGroupOrder> sorter;
		sorter.sort(process_groups.ptr(), process_groups.size());
		process_groups_dirty = false;
	}
	if (process_groups.is_empty()) {
		return;
	}
	{
		std::lock_guard<std::recursive_mutex> lock(tree_lock);
		process_pass++;
		group_call_lock_count++;
	}
	const uint32_t count = process_groups.size();
	uint32_t batch_start = 0;
	const auto run_batch = [this, p_physics](uint32_t p_from, uint32_t p_to) {
		const bool sub_thread = scene_tree_group_is_sub_thread(process_groups[p_from]);
		if (sub_thread) {
			worker_batch.clear();
			for (uint32_t i = p_from; i < p_to; i++) {
				if (process_groups[i]->pass_mark == process_pass) {
					worker_batch.push_back(process_groups[i]);
				}
			}
			if (worker_batch.is_empty()) {
				return;
			}
			WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
			const WorkerThreadPool::GroupID task = pool->add_method_group_task(this,
					&SceneTree::process_group_on_worker, p_physics, int(worker_batch.size()), -1, true, String());
			pool->wait_for_group_task_completion(task);
			return;
		}
		for (uint32_t i = p_from; i < p_to; i++) {
			if (process_groups[i]->pass_mark == process_pass) {
				process_one_group(process_groups[i], p_physics);
			}
		}
	};
	for (uint32_t i = 0; i < count; i++) {
		ProcessGroup *group = process_groups[i];
		if (i > batch_start) {
			ProcessGroup *first = process_groups[batch_start];
			if (scene_tree_group_order(first) != scene_tree_group_order(group) ||
					scene_tree_group_is_sub_thread(first) != scene_tree_group_is_sub_thread(group)) {
				run_batch(batch_start, i);
				batch_start = i;
			}
		}
		if (group->removed) {
			continue;
		}
		const Vector<Node *> &nodes = p_physics ? group->physics_nodes : group->process_nodes;
		bool chosen = !nodes.is_empty();
		if (!chosen && group->call_queue.has_messages()) {
			const uint64_t wanted = p_physics ? Node::FLAG_PROCESS_THREAD_MESSAGES_PHYSICS : Node::FLAG_PROCESS_THREAD_MESSAGES;
			chosen = group == &default_process_group ||
					(group->group_owner && (group->group_owner->get_process_thread_messages() & wanted));
		}
		if (chosen) {
			group->pass_mark = process_pass;
		}
	}
	run_batch(batch_start, count);
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	group_call_lock_count--;
	if (group_call_lock_count == 0) {
		nodes_removed_during_group_call.clear();
	}
}

void SceneTree::process_one_group(ProcessGroup *p_group, bool p_physics) {
	p_group->call_queue.flush();
	Vector<Node *> &nodes = p_physics ? p_group->physics_nodes : p_group->process_nodes;
	if (nodes.is_empty()) {
		return;
	}
	bool &dirty = p_physics ? p_group->physics_nodes_dirty : p_group->process_nodes_dirty;
	if (dirty) {
		if (p_physics) {
			SortArray<Node *, SceneTreePhysicsPriorityOrder> sorter;
			sorter.sort(nodes.ptrw(), nodes.size());
		} else {
			SortArray<Node *, SceneTreeProcessPriorityOrder> sorter;
			sorter.sort(nodes.ptrw(), nodes.size());
		}
		dirty = false;
	}
	const Vector<Node *> snapshot = nodes;
	const int64_t count = snapshot.size();
	for (int64_t i = 0; i < count; i++) {
		Node *node = snapshot[i];
		if (_removed_during_walk(node)) {
			continue;
		}
		if (node->data.tree != this || !node->_can_process(paused)) {
			continue;
		}
		if (p_physics) {
			if (node->data.physics_process_internal) {
				node->notification(Node::NOTIFICATION_INTERNAL_PHYSICS_PROCESS);
			}
			if (node->data.physics_process) {
				node->notification(Node::NOTIFICATION_PHYSICS_PROCESS);
			}
		} else {
			if (node->data.process_internal) {
				node->notification(Node::NOTIFICATION_INTERNAL_PROCESS);
			}
			if (node->data.process) {
				node->notification(Node::NOTIFICATION_PROCESS);
			}
		}
	}
	p_group->call_queue.flush();
}

void SceneTree::process_group_on_worker(uint32_t p_index, bool p_physics) {
	ProcessGroup *group = worker_batch[p_index];
	scene_tree_set_current_thread_group_owner(group->group_owner);
	process_one_group(group, p_physics);
	scene_tree_set_current_thread_group_owner(nullptr);
}
