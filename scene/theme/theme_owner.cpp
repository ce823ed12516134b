// ThemeOwner: owner-node walks, context binding and the search of theme items along the owners.
#include "scene/theme/theme_owner.h"

#include "core/object/callable_mp.h"
#include "scene/gui/control.h"
#include "scene/main/window.h"
#include "scene/resources/font.h"
#include "scene/theme/theme_context.h"
#include "scene/theme/theme_db.h"

static const StringName &theme_owner_changed_signal() {
	static const StringName name("changed");
	return name;
}

ThemeOwner::~ThemeOwner() {
	ThemeContext *context = _get_active_owner_context();
	const Callable handler = callable_mp(this, &ThemeOwner::_owner_context_changed);
	if (context && context->is_connected(theme_owner_changed_signal(), handler)) {
		context->disconnect(theme_owner_changed_signal(), handler);
	}
}

bool ThemeOwner::is_theme_node(const Node *p_node) {
	return Object::cast_to<Control>(p_node) || Object::cast_to<Window>(p_node);
}

Ref<Theme> ThemeOwner::get_node_theme(const Node *p_node) {
	// Controls hold no theme of their own until their theme API exists.
	if (const Window *window = Object::cast_to<Window>(p_node)) {
		return window->get_theme();
	}
	return Ref<Theme>();
}

Node *ThemeOwner::get_node_owner_node(const Node *p_node) {
	if (const Control *control = Object::cast_to<Control>(p_node)) {
		return control->get_theme_owner_node();
	}
	if (const Window *window = Object::cast_to<Window>(p_node)) {
		return window->get_theme_owner_node();
	}
	return nullptr;
}

void ThemeOwner::notify_theme_changed(Node *p_node) {
	if (Object::cast_to<Control>(p_node)) {
		p_node->notification(Control::NOTIFICATION_THEME_CHANGED);
	} else if (Object::cast_to<Window>(p_node)) {
		p_node->notification(Window::NOTIFICATION_THEME_CHANGED);
	}
}

static void theme_owner_set_node_owner(Node *p_node, Node *p_owner) {
	if (Control *control = Object::cast_to<Control>(p_node)) {
		control->set_theme_owner_node(p_owner);
	} else if (Window *window = Object::cast_to<Window>(p_node)) {
		window->set_theme_owner_node(p_owner);
	}
}

void ThemeOwner::set_owner_node(Node *p_node) {
	ERR_FAIL_COND(p_node && !Object::cast_to<Control>(p_node) && !Object::cast_to<Window>(p_node));
	owner_node = p_node;
}

ThemeContext *ThemeOwner::_get_active_owner_context() const {
	if (owner_context) {
		return owner_context;
	}
	ThemeDB *db = ThemeDB::get_singleton();
	return db ? db->get_default_theme_context() : nullptr;
}

void ThemeOwner::set_owner_context(ThemeContext *p_context, bool p_notify) {
	const Callable handler = callable_mp(this, &ThemeOwner::_owner_context_changed);
	ThemeDB *db = ThemeDB::get_singleton();
	ThemeContext *default_context = db ? db->get_default_theme_context() : nullptr;
	if (owner_context && owner_context->is_connected(theme_owner_changed_signal(), handler)) {
		owner_context->disconnect(theme_owner_changed_signal(), handler);
	} else if (default_context && default_context->is_connected(theme_owner_changed_signal(), handler)) {
		default_context->disconnect(theme_owner_changed_signal(), handler);
	}
	owner_context = p_context;
	ThemeContext *active = p_context ? p_context : default_context;
	if (active) {
		active->connect(theme_owner_changed_signal(), handler);
	}
	if (p_notify && holder->is_inside_tree()) {
		notify_theme_changed(holder);
	}
}

void ThemeOwner::_owner_context_changed() {
	if (holder->is_inside_tree()) {
		notify_theme_changed(holder);
	}
}

void ThemeOwner::assign_theme_on_parented(Node *p_for_node) {
	Node *parent = p_for_node->get_parent();
	if (is_theme_node(parent) && get_node_owner_node(parent)) {
		propagate_theme_changed(p_for_node, get_node_owner_node(parent), false, true);
	}
}

void ThemeOwner::clear_theme_on_unparented(Node *p_for_node) {
	Node *parent = p_for_node->get_parent();
	if (is_theme_node(parent) && get_node_owner_node(parent)) {
		propagate_theme_changed(p_for_node, nullptr, false, true);
	}
}

void ThemeOwner::propagate_theme_changed(Node *p_to_node, Node *p_owner_node, bool p_notify, bool p_assign) {
	if (!p_to_node || !is_theme_node(p_to_node)) {
		return;
	}
	bool assign = p_assign;
	if (p_to_node != p_owner_node && get_node_theme(p_to_node).is_valid()) {
		// A node with its own theme keeps itself as the owner of its subtree.
		assign = false;
	}
	if (assign) {
		theme_owner_set_node_owner(p_to_node, p_owner_node);
	}
	if (p_notify) {
		notify_theme_changed(p_to_node);
	}
	for (int index = 0; index < p_to_node->get_child_count(true); index++) {
		propagate_theme_changed(p_to_node->get_child(index, true), p_owner_node, p_notify, assign);
	}
}

void ThemeOwner::_collect_themes(List<Ref<Theme>> *r_themes) const {
	for (Node *owner = owner_node; owner;) {
		const Ref<Theme> theme = get_node_theme(owner);
		if (theme.is_valid()) {
			r_themes->push_back(theme);
		}
		Node *parent = owner->get_parent();
		if (!is_theme_node(parent)) {
			break;
		}
		owner = get_node_owner_node(parent);
	}
	if (const ThemeContext *context = _get_active_owner_context()) {
		for (const Ref<Theme> &theme : context->get_themes()) {
			if (theme.is_valid()) {
				r_themes->push_back(theme);
			}
		}
	}
}

void ThemeOwner::get_theme_type_dependencies(const Node *p_for_node, const StringName &p_theme_type,
		List<StringName> *r_result) const {
	ERR_FAIL_COND_MSG(!is_theme_node(p_for_node),
			"Only Control and Window nodes and derivatives can be polled for theming.");
	const StringName class_name = p_for_node->get_class_name();
	StringName variation;
	if (const Window *window = Object::cast_to<Window>(p_for_node)) {
		variation = window->get_theme_type_variation();
	}
	if (p_theme_type != StringName() && p_theme_type != class_name && p_theme_type != variation) {
		ThemeDB::get_native_type_dependencies(p_theme_type, r_result);
		return;
	}
	if (variation != StringName()) {
		List<Ref<Theme>> themes;
		_collect_themes(&themes);
		for (const Ref<Theme> &theme : themes) {
			if (theme->get_type_variation_base(variation) != StringName()) {
				theme->get_type_dependencies(class_name, variation, r_result);
				return;
			}
		}
	}
	ThemeDB::get_native_type_dependencies(class_name, r_result);
}

Variant ThemeOwner::get_theme_item_in_types(Theme::DataType p_data_type, const StringName &p_name,
		const List<StringName> &p_theme_types) const {
	ERR_FAIL_COND_V_MSG(p_theme_types.is_empty(), Variant(), "At least one theme type must be specified.");
	List<Ref<Theme>> themes;
	_collect_themes(&themes);
	for (const Ref<Theme> &theme : themes) {
		for (const StringName &type : p_theme_types) {
			if (theme->has_theme_item(p_data_type, p_name, type)) {
				return theme->get_theme_item(p_data_type, p_name, type);
			}
		}
	}
	const ThemeContext *context = _get_active_owner_context();
	const Ref<Theme> fallback = context ? context->get_fallback_theme() : Ref<Theme>();
	return fallback.is_valid() ? fallback->get_theme_item(p_data_type, p_name, StringName()) : Variant();
}

bool ThemeOwner::has_theme_item_in_types(Theme::DataType p_data_type, const StringName &p_name,
		const List<StringName> &p_theme_types) const {
	ERR_FAIL_COND_V(p_theme_types.is_empty(), false);
	List<Ref<Theme>> themes;
	_collect_themes(&themes);
	for (const Ref<Theme> &theme : themes) {
		for (const StringName &type : p_theme_types) {
			if (theme->has_theme_item(p_data_type, p_name, type)) {
				return true;
			}
		}
	}
	return false;
}

float ThemeOwner::get_theme_default_base_scale() const {
	List<Ref<Theme>> themes;
	_collect_themes(&themes);
	for (const Ref<Theme> &theme : themes) {
		if (theme->has_default_base_scale()) {
			return theme->get_default_base_scale();
		}
	}
	const ThemeDB *db = ThemeDB::get_singleton();
	return db ? db->get_fallback_base_scale() : 1.0f;
}

Ref<Font> ThemeOwner::get_theme_default_font() const {
	List<Ref<Theme>> themes;
	_collect_themes(&themes);
	for (const Ref<Theme> &theme : themes) {
		if (theme->has_default_font()) {
			return theme->get_default_font();
		}
	}
	const ThemeDB *db = ThemeDB::get_singleton();
	return db ? db->get_fallback_font() : Ref<Font>();
}

int ThemeOwner::get_theme_default_font_size() const {
	List<Ref<Theme>> themes;
	_collect_themes(&themes);
	for (const Ref<Theme> &theme : themes) {
		if (theme->has_default_font_size()) {
			return theme->get_default_font_size();
		}
	}
	const ThemeDB *db = ThemeDB::get_singleton();
	return db ? db->get_fallback_font_size() : 16;
}
