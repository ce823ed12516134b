// Node translation: automatic translation modes, translated texts and inherited translation domains.
#include "scene/main/node.h"

#include <unordered_set>

void Node::set_auto_translate_mode(AutoTranslateMode p_mode) {
	if (data.auto_translate_mode == p_mode) {
		return;
	}
	ERR_FAIL_COND_MSG(p_mode == AUTO_TRANSLATE_MODE_INHERIT && data.tree && !data.parent,
			"The root node can't be set to Inherit auto translate mode.");
	data.auto_translate_mode = p_mode;
	data.is_auto_translating = p_mode != AUTO_TRANSLATE_MODE_DISABLED;
	data.is_auto_translate_dirty = true;
	propagate_notification(NOTIFICATION_TRANSLATION_CHANGED);
}

bool Node::can_auto_translate() const {
	Data &d = const_cast<Node *>(this)->data;
	if (d.auto_translate_mode != AUTO_TRANSLATE_MODE_INHERIT || !d.is_auto_translate_dirty) {
		return d.is_auto_translating;
	}
	d.is_auto_translate_dirty = false;
	for (const Node *walk = d.parent; walk; walk = walk->data.parent) {
		if (walk->data.auto_translate_mode != AUTO_TRANSLATE_MODE_INHERIT) {
			d.is_auto_translating = walk->data.auto_translate_mode == AUTO_TRANSLATE_MODE_ALWAYS;
			break;
		}
	}
	return d.is_auto_translating;
}

String Node::atr(const String &p_message, const StringName &p_context) const {
	if (!can_auto_translate()) {
		return p_message;
	}
	return tr(StringName(p_message), resolve_translation_context(p_context));
}

String Node::atr_n(const String &p_message, const StringName &p_message_plural, int p_n,
		const StringName &p_context) const {
	if (!can_auto_translate()) {
		return p_n == 1 ? p_message : String(p_message_plural);
	}
	return tr_n(StringName(p_message), p_message_plural, p_n, resolve_translation_context(p_context));
}

StringName Node::get_translation_domain() const {
	Node *self = const_cast<Node *>(this);
	if (data.is_translation_domain_inherited && data.is_translation_domain_dirty) {
		self->Object::set_translation_domain(data.parent ? data.parent->get_translation_domain() : StringName());
		self->data.is_translation_domain_dirty = false;
	}
	return Object::get_translation_domain();
}

void Node::set_translation_domain(const StringName &p_domain) {
	if (!data.is_translation_domain_inherited && Object::get_translation_domain() == p_domain) {
		return;
	}
	Object::set_translation_domain(p_domain);
	data.is_translation_domain_inherited = false;
	data.is_translation_domain_dirty = false;
	mark_translation_domain_dirty();
}

void Node::set_translation_domain_inherited() {
	if (data.is_translation_domain_inherited) {
		return;
	}
	data.is_translation_domain_inherited = true;
	data.is_translation_domain_dirty = true;
	mark_translation_domain_dirty();
}

void Node::mark_translation_domain_dirty() {
	for (KeyValue<StringName, Node *> &entry : data.children) {
		Node *child = entry.value;
		if (child->data.is_translation_domain_inherited) {
			child->data.is_translation_domain_dirty = true;
			child->mark_translation_domain_dirty();
		}
	}
	if (data.tree && data.auto_translate_mode != AUTO_TRANSLATE_MODE_DISABLED) {
		notification(NOTIFICATION_TRANSLATION_CHANGED);
	}
}

Node *Node::find_nearest_common_ancestor(Node *p_node) {
	if (p_node == this) {
		return this;
	}
	std::unordered_set<const Node *> ancestors;
	for (const Node *walk = this; walk; walk = walk->data.parent) {
		ancestors.insert(walk);
	}
	for (Node *walk = p_node; walk; walk = walk->data.parent) {
		if (ancestors.count(walk)) {
			return walk;
		}
	}
	return nullptr;
}
