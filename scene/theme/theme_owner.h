// ThemeOwner: a Control's or Window's link into the theme hierarchy, and the item search along it.
#pragma once

#include "core/object/object.h"
#include "core/templates/list.h"
#include "scene/resources/theme.h"

class Font;
class Node;
class ThemeContext;

// Owned by its holder node. The owner node is the nearest themed Control or Window whose theme
// applies to the holder; the owner context supplies the themes behind the owner nodes' ones.
class ThemeOwner : public Object {
	ZMCLASS(ThemeOwner, Object);

	Node *holder = nullptr;
	Node *owner_node = nullptr;
	ThemeContext *owner_context = nullptr;

	void _owner_context_changed();
	ThemeContext *_get_active_owner_context() const;
	// The themes to search in order: the owner nodes' themes, then those of the active context.
	void _collect_themes(List<Ref<Theme>> *r_themes) const;

public:
	static bool is_theme_node(const Node *p_node);
	static Ref<Theme> get_node_theme(const Node *p_node);
	static Node *get_node_owner_node(const Node *p_node);
	static void notify_theme_changed(Node *p_node);

	void set_owner_node(Node *p_node);
	Node *get_owner_node() const { return owner_node; }
	bool has_owner_node() const { return owner_node != nullptr; }

	void set_owner_context(ThemeContext *p_context, bool p_notify = false);
	ThemeContext *get_owner_context() const { return owner_context; }

	void assign_theme_on_parented(Node *p_for_node);
	void clear_theme_on_unparented(Node *p_for_node);
	void propagate_theme_changed(Node *p_to_node, Node *p_owner_node, bool p_notify, bool p_assign);

	void get_theme_type_dependencies(const Node *p_for_node, const StringName &p_theme_type,
			List<StringName> *r_result) const;
	Variant get_theme_item_in_types(Theme::DataType p_data_type, const StringName &p_name,
			const List<StringName> &p_theme_types) const;
	bool has_theme_item_in_types(Theme::DataType p_data_type, const StringName &p_name,
			const List<StringName> &p_theme_types) const;

	float get_theme_default_base_scale() const;
	Ref<Font> get_theme_default_font() const;
	int get_theme_default_font_size() const;

	explicit ThemeOwner(Node *p_holder) :
			holder(p_holder) {}
	~ThemeOwner() override;
};
