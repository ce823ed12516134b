// DirAccessPack: walking and listing the registry's directory tree.
#include "core/io/dir_access_pack.h"

#include "core/io/pack_registry.h"

DirAccessPack::DirAccessPack() {
	current_dir = PackRegistry::get_singleton() ? PackRegistry::get_singleton()->get_root_dir() : nullptr;
}

PackDir *DirAccessPack::_find_dir(const String &p_dir) const {
	if (!current_dir) {
		return nullptr;
	}
	if (p_dir == "..") {
		return current_dir->parent;
	}
	String dir = p_dir.replace_char('\\', '/');
	bool absolute = false;
	if (dir.begins_with("res://")) {
		dir = dir.replace_first("res://", "");
		absolute = true;
	}
	dir = dir.simplify_path();
	if (dir.is_empty()) {
		dir = ".";
	}
	PackDir *root = PackRegistry::get_singleton()->get_root_dir();
	PackDir *node = absolute ? root : current_dir;
	if (dir.begins_with("/")) {
		dir = dir.substr(1);
		node = root;
	}
	for (const String &piece : dir.split("/")) {
		if (piece == ".") {
			continue;
		}
		if (piece == "..") {
			if (node->parent) {
				node = node->parent;
			}
			continue;
		}
		PackDir *const *child = node->children.getptr(piece);
		if (!child) {
			return nullptr;
		}
		node = *child;
	}
	return node;
}

Error DirAccessPack::list_dir_begin() {
	list_dir_end();
	if (!current_dir) {
		return OK;
	}
	for (const KeyValue<String, PackDir *> &child : current_dir->children) {
		pending_dirs.push_back(child.key);
	}
	for (const KeyValue<String, bool> &file : current_dir->file_names) {
		pending_files.push_back(file.key);
	}
	return OK;
}

String DirAccessPack::_get_next() {
	if (pending_dirs.front()) {
		at_dir = true;
		const String name = pending_dirs.front()->get();
		pending_dirs.pop_front();
		return name;
	}
	if (pending_files.front()) {
		at_dir = false;
		const String name = pending_files.front()->get();
		pending_files.pop_front();
		return name;
	}
	return String();
}

void DirAccessPack::list_dir_end() {
	pending_dirs.clear();
	pending_files.clear();
}

Error DirAccessPack::change_dir(String p_dir) {
	PackDir *dir = _find_dir(p_dir);
	if (!dir) {
		return ERR_INVALID_PARAMETER;
	}
	current_dir = dir;
	return OK;
}

String DirAccessPack::get_current_dir(bool) const {
	String path;
	for (const PackDir *dir = current_dir; dir && dir->parent; dir = dir->parent) {
		path = path.is_empty() ? dir->name : dir->name + "/" + path;
	}
	return "res://" + path;
}

bool DirAccessPack::file_exists(String p_file) {
	const PackDir *dir = _find_dir(p_file.get_base_dir());
	return dir && dir->file_names.has(p_file.get_file());
}

bool DirAccessPack::dir_exists(String p_dir) {
	return _find_dir(p_dir) != nullptr;
}
