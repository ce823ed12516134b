// Node names: renaming, unique child names, readable serial names and automatic names.
#include "scene/main/node.h"

#include "core/config/project_settings.h"
#include "core/os/thread.h"
#include "core/templates/safe_refcount.h"
#include "scene/main/scene_tree.h"

#include <atomic>

namespace {

// Numbers automatic names; starts at 1 so the first name carries 2.
std::atomic<uint32_t> node_hrcr_count{ 1 };

// Increments unless the counter is 0, giving the new value (0 when it could not).
uint32_t node_names_next_serial() {
	uint32_t value = node_hrcr_count.load(std::memory_order_relaxed);
	while (value != 0) {
		if (node_hrcr_count.compare_exchange_weak(value, value + 1, std::memory_order_acq_rel)) {
			return value + 1;
		}
	}
	return 0;
}

String node_names_separator() {
	int separator = 0;
	if (ProjectSettings *settings = ProjectSettings::get_singleton()) {
		static const StringName setting("editor/naming/node_name_num_separator");
		separator = int(settings->get_setting_with_override(setting));
	}
	switch (separator) {
		case 0:
			return String();
		case 2:
			return "_";
		case 3:
			return "-";
		default:
			return " ";
	}
}

// Adds one to a decimal digit string, keeping leading zeros: "07" gives "08", "99" gives "100".
String node_names_increment_digits(const String &p_digits) {
	String result = p_digits;
	for (int i = result.length() - 1; i >= 0; i--) {
		if (result[i] != '9') {
			result.set(i, result[i] + 1);
			return result;
		}
		result.set(i, '0');
	}
	return "1" + result;
}

} // namespace

void Node::set_name(const StringName &p_name) {
	ERR_FAIL_COND_MSG(data.tree && !Thread::is_main_thread(),
			"Changing the name to nodes inside the SceneTree is only allowed from the main thread. Use `set_name.call_deferred(new_name)`.");
	const String text = p_name;
	ERR_FAIL_COND(text.is_empty());
	const StringName old_name = data.name;
	if (data.unique_name_in_owner && data.owner) {
		_release_unique_name_in_owner();
	}
	const String validated = text.validate_node_name();
	data.name = validated == text ? p_name : StringName(validated);
	if (data.parent) {
		String unique = data.name;
		data.parent->make_numbered_child_name(this, unique);
		data.name = unique;
		if (!data.parent->_rename_child_entry(old_name, data.name, this)) {
			ERR_FAIL_MSG("Renaming child in hashtable failed, this is a bug.");
		}
	}
	if (data.unique_name_in_owner && data.owner) {
		_acquire_unique_name_in_owner();
	}
	propagate_notification(NOTIFICATION_PATH_RENAMED);
	if (data.tree) {
		static const StringName renamed("renamed");
		emit_signal(renamed);
		data.tree->node_renamed(this);
		data.tree->tree_changed();
	}
}

// Replaces the key of p_child's entry, keeping the entry's place in the insertion order.
bool Node::_rename_child_entry(const StringName &p_old, const StringName &p_new, Node *p_child) {
	using Element = HashMap<StringName, Node *>::Element;
	Element *old_element = nullptr;
	for (Element *element = data.children.get_head_element(); element; element = element->next) {
		if (element->data.key == p_old) {
			old_element = element;
			break;
		}
	}
	if (!old_element) {
		return false;
	}
	if (p_old == p_new) {
		return true;
	}
	Element *before = old_element->prev;
	data.children.erase(p_old);
	data.children.insert(p_new, p_child);
	Element *head = data.children.get_head_element();
	Element *tail = head;
	while (tail->next) {
		tail = tail->next;
	}
	if (tail->prev == before) {
		return true;
	}
	// Unlink the new tail and put it back right after `before`.
	Element *new_tail = tail->prev;
	new_tail->next = nullptr;
	if (before) {
		tail->next = before->next;
		tail->prev = before;
		before->next->prev = tail;
		before->next = tail;
	} else {
		tail->prev = nullptr;
		tail->next = head;
		head->prev = tail;
		head = tail;
	}
	data.children.set_element_order(head, new_tail);
	return true;
}

void Node::_validate_child_name(Node *p_child, bool p_force_human_readable) {
	if (p_force_human_readable) {
		String name = p_child->data.name;
		make_numbered_child_name(p_child, name);
		p_child->data.name = name;
		return;
	}
	if (!(p_child->data.name == StringName())) {
		Node *const *existing = data.children.getptr(p_child->data.name);
		if (!existing || *existing == p_child) {
			return;
		}
	}
	const uint32_t serial = node_names_next_serial();
	ERR_FAIL_COND(serial == 0);
	const String class_name = p_child->get_class_name();
	char digits[16];
	int digit_count = 0;
	for (uint32_t value = serial; value > 0; value /= 10) {
		digits[digit_count++] = char('0' + value % 10);
	}
	const int class_length = class_name.length();
	String name;
	name.resize(2 + class_length + digit_count + 1);
	char32_t *out = name.ptrw();
	out[0] = '@';
	for (int i = 0; i < class_length; i++) {
		out[1 + i] = class_name[i];
	}
	out[1 + class_length] = '@';
	for (int i = 0; i < digit_count; i++) {
		out[2 + class_length + i] = char32_t(digits[digit_count - 1 - i]);
	}
	out[2 + class_length + digit_count] = 0;
	p_child->data.name = name;
}

void Node::make_numbered_child_name(const Node *p_child, String &r_name) const {
	if (r_name.is_empty()) {
		r_name = p_child->get_class_name();
	}
	const auto taken_by_other = [this, p_child](const String &p_candidate) {
		Node *const *existing = data.children.getptr(StringName(p_candidate));
		return existing && *existing != p_child;
	};
	if (!taken_by_other(r_name)) {
		return;
	}
	int digits_start = r_name.length();
	while (digits_start > 0 && r_name[digits_start - 1] >= '0' && r_name[digits_start - 1] <= '9') {
		digits_start--;
	}
	String number = r_name.substr(digits_start);
	const String separator = node_names_separator();
	String base;
	const int separator_start = digits_start - separator.length();
	if (!number.is_empty() && separator_start >= 0 && r_name.substr(separator_start, separator.length()) == separator) {
		base = r_name.substr(0, digits_start);
	} else {
		base = r_name;
		number = String();
	}
	while (true) {
		const String candidate = base + number;
		if (!taken_by_other(candidate)) {
			r_name = candidate;
			return;
		}
		if (number.is_empty()) {
			number = "2";
			base += separator;
		} else {
			number = node_names_increment_digits(number);
		}
	}
}

String Node::describe_for_messages(bool p_not_in_tree_suffix) const {
	if (data.tree) {
		return String(get_path());
	}
	String text = (data.name == StringName()) ? String(get_class_name()) : String(data.name);
	if (p_not_in_tree_suffix) {
		text += " (not inside tree)";
	}
	return text;
}
