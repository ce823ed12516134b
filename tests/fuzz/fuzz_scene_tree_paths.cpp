// Fuzz target for node names and paths on a fixed scene tree: renaming, lookup, relative paths and
// searches with arbitrary text.
// Input: a new name, a path, a search pattern and a type, as UTF-8 separated by 0 bytes (later
// parts may be missing).
// Built on demand: tools/fuzz scene_tree_paths (links the scene library).
#include "scene/main/node.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

namespace {

SceneTree *fuzz_tree = nullptr;
Node *fuzz_nodes[5] = {};

// root / Main(owner) / { Player(unique), Level / { Enemy, Boss(unique) } }
void fuzz_build_tree() {
	fuzz_tree = memnew<SceneTree>();
	fuzz_tree->initialize();
	const char *names[] = { "Main", "Player", "Level", "Enemy", "Boss" };
	const int parents[] = { -1, 0, 0, 2, 2 };
	for (int i = 0; i < 5; i++) {
		fuzz_nodes[i] = memnew<Node>();
		fuzz_nodes[i]->set_name(names[i]);
		Node *parent = parents[i] < 0 ? static_cast<Node *>(fuzz_tree->get_root()) : fuzz_nodes[parents[i]];
		parent->add_child(fuzz_nodes[i]);
		if (i > 0) {
			fuzz_nodes[i]->set_owner(fuzz_nodes[0]);
		}
	}
	fuzz_nodes[1]->set_unique_name_in_owner(true);
	fuzz_nodes[4]->set_unique_name_in_owner(true);
}

// The next 0-separated part of the input.
String fuzz_next_part(const uint8_t *&r_data, size_t &r_size) {
	const size_t length = fuzz_size_before_zero(r_data, r_size);
	const String part = fuzz_text(r_data, length);
	const size_t used = length < r_size ? length + 1 : length;
	r_data += used;
	r_size -= used;
	return part;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	fuzz_build_tree();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	const String name = fuzz_next_part(p_data, p_size);
	const String path = fuzz_next_part(p_data, p_size);
	const String pattern = fuzz_next_part(p_data, p_size);
	const String type = fuzz_next_part(p_data, p_size);

	Node *renamed = fuzz_nodes[3];
	const StringName old_name = renamed->get_name();
	renamed->set_name(name);
	const String stored = renamed->get_name();
	// A stored name is never empty and never holds a character that paths give a meaning to.
	if (stored.is_empty() || stored.find_char('/') != -1 || stored.find_char('%') != -1 ||
			stored.find_char(':') != -1 || stored.find_char('.') != -1) {
		__builtin_trap();
	}

	for (Node *from : fuzz_nodes) {
		(void)from->get_node_or_null(NodePath(path));
		for (Node *to : fuzz_nodes) {
			// Every relative path, plain or through unique names, leads back to its target.
			if (from->get_node_or_null(from->get_path_to(to)) != to ||
					from->get_node_or_null(from->get_path_to(to, true)) != to) {
				__builtin_trap();
			}
		}
	}
	(void)fuzz_nodes[0]->find_children(pattern, type, true, true);
	(void)fuzz_nodes[0]->find_child(pattern.is_empty() ? String("*") : pattern, true, false);
	renamed->set_name(old_name);
	return 0;
}
