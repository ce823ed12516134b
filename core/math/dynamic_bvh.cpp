// DynamicBVH: leaf insertion by nearest centre, removal with bounded refits, and incremental re-optimisation.
#include "core/math/dynamic_bvh.h"

#include "core/os/error_macros.h"

#include <cstdint>
#include <utility>

namespace {

real_t manhattan_length(const Vector3 &p_vector) {
	return std::fabs(p_vector.x) + std::fabs(p_vector.y) + std::fabs(p_vector.z);
}

bool is_box_approx_equal(const Vector3 &p_stored, const Vector3 &p_new) {
	return Math::is_equal_approx(p_stored.x, p_new.x) && Math::is_equal_approx(p_stored.y, p_new.y) &&
			Math::is_equal_approx(p_stored.z, p_new.z);
}

} // namespace

DynamicBVH::Node *DynamicBVH::_create_node(Node *p_parent, const Bounds &p_box, void *p_data) {
	Node *node = node_allocator.alloc();
	node->box = p_box;
	node->parent = p_parent;
	node->data = p_data;
	node->children[1] = nullptr;
	return node;
}

void DynamicBVH::_delete_node(Node *p_node) {
	node_allocator.free(p_node);
}

void DynamicBVH::_delete_subtree(Node *p_node) {
	if (!p_node) {
		return;
	}
	// Iterative, so that a degenerate deep tree cannot exhaust the call stack.
	LocalVector<Node *> pending;
	pending.push_back(p_node);
	while (!pending.is_empty()) {
		Node *node = pending[pending.size() - 1];
		pending.resize(pending.size() - 1);
		if (node->is_internal()) {
			pending.push_back(node->children[0]);
			pending.push_back(node->children[1]);
		}
		if (node == bvh_root) {
			bvh_root = nullptr;
		}
		_delete_node(node);
	}
}

void DynamicBVH::_insert_leaf(Node *p_start, Node *p_leaf) {
	if (!bvh_root) {
		bvh_root = p_leaf;
		p_leaf->parent = nullptr;
		return;
	}

	Node *sibling = p_start;
	const Vector3 leaf_center = p_leaf->box.get_center_sum();
	while (sibling->is_internal()) {
		const real_t first = manhattan_length(leaf_center - sibling->children[0]->box.get_center_sum());
		const real_t second = manhattan_length(leaf_center - sibling->children[1]->box.get_center_sum());
		// Ties and NaN go to the second child.
		sibling = first < second ? sibling->children[0] : sibling->children[1];
	}

	Node *previous = sibling->parent;
	Node *node = _create_node(previous, Bounds::merge(p_leaf->box, sibling->box), nullptr);
	if (previous) {
		previous->children[sibling->get_index_in_parent()] = node;
	} else {
		bvh_root = node;
	}
	node->children[0] = sibling;
	sibling->parent = node;
	node->children[1] = p_leaf;
	p_leaf->parent = node;

	// Grow the ancestors until one already holds the new box.
	while (previous && !previous->box.contains(node->box)) {
		previous->box = Bounds::merge(previous->children[0]->box, previous->children[1]->box);
		node = previous;
		previous = node->parent;
	}
}

DynamicBVH::Node *DynamicBVH::_remove_leaf(Node *p_leaf) {
	if (p_leaf == bvh_root) {
		bvh_root = nullptr;
		return nullptr;
	}
	Node *parent = p_leaf->parent;
	Node *previous = parent->parent;
	Node *sibling = parent->children[1 - p_leaf->get_index_in_parent()];
	if (!previous) {
		bvh_root = sibling;
		sibling->parent = nullptr;
		_delete_node(parent);
		return bvh_root;
	}

	previous->children[parent->get_index_in_parent()] = sibling;
	sibling->parent = previous;
	_delete_node(parent);
	// Shrink the ancestors until one's box does not change.
	while (previous) {
		const Bounds old_box = previous->box;
		previous->box = Bounds::merge(previous->children[0]->box, previous->children[1]->box);
		if (old_box == previous->box) {
			return previous;
		}
		previous = previous->parent;
	}
	return bvh_root;
}

DynamicBVH::Node *DynamicBVH::_node_sort(Node *p_node) {
	Node *parent = p_node->parent;
	if (!parent || reinterpret_cast<uintptr_t>(parent) <= reinterpret_cast<uintptr_t>(p_node)) {
		return p_node;
	}
	// The node and its parent trade places, so that over many passes parents move to lower addresses.
	const int i = p_node->get_index_in_parent();
	const int j = 1 - i;
	Node *sibling = parent->children[j];
	Node *grandparent = parent->parent;
	if (grandparent) {
		grandparent->children[parent->get_index_in_parent()] = p_node;
	} else {
		bvh_root = p_node;
	}
	sibling->parent = p_node;
	parent->parent = p_node;
	p_node->parent = grandparent;
	parent->children[0] = p_node->children[0];
	parent->children[1] = p_node->children[1];
	p_node->children[0]->parent = parent;
	p_node->children[1]->parent = parent;
	p_node->children[i] = parent;
	p_node->children[j] = sibling;
	std::swap(parent->box, p_node->box);
	return parent;
}

DynamicBVH::~DynamicBVH() {
	_delete_subtree(bvh_root);
	path_bits = 0;
}

DynamicBVH::LeafId DynamicBVH::insert(const AABB &p_box, void *p_userdata) {
	Node *leaf = _create_node(nullptr, Bounds(p_box), p_userdata);
	_insert_leaf(bvh_root, leaf);
	leaf_count++;
	LeafId id;
	id.node = leaf;
	return id;
}

bool DynamicBVH::update(const LeafId &p_id, const AABB &p_box) {
	ERR_FAIL_COND_V(!p_id.is_valid(), false);
	Node *leaf = p_id.node;
	const Bounds box(p_box);
	if (is_box_approx_equal(leaf->box.min, box.min) && is_box_approx_equal(leaf->box.max, box.max)) {
		return false;
	}
	_remove_leaf(leaf);
	leaf->box = box;
	_insert_leaf(bvh_root, leaf);
	return true;
}

void DynamicBVH::remove(const LeafId &p_id) {
	ERR_FAIL_COND(!p_id.is_valid());
	Node *leaf = p_id.node;
	_remove_leaf(leaf);
	_delete_node(leaf);
	leaf_count--;
}

void DynamicBVH::optimize(int p_passes) {
	if (p_passes < 0) {
		p_passes = leaf_count;
	}
	for (int pass = 0; pass < p_passes; pass++) {
		if (!bvh_root) {
			return;
		}
		Node *node = bvh_root;
		uint32_t bit = 0;
		while (node->is_internal()) {
			node = _node_sort(node)->children[(path_bits >> bit) & 1];
			bit = (bit + 1) & 31;
		}
		// Re-inserting the leaf reached lets it find a better place for its box.
		_remove_leaf(node);
		_insert_leaf(bvh_root, node);
		path_bits++;
	}
}

void DynamicBVH::set_index(uint32_t p_index) {
	ERR_FAIL_COND(bvh_root != nullptr);
	index = p_index;
}
