// ThemeContext: the ordered themes that apply below one node, with the fallback theme behind them.
#pragma once

#include "core/object/object.h"
#include "core/templates/list.h"
#include "scene/resources/theme.h"

class Node;

// Emits "changed" when its themes change, so the owners bound to it re-resolve their items.
class ThemeContext : public Object {
	ZMCLASS(ThemeContext, Object);

	Node *node = nullptr;
	List<Ref<Theme>> themes;
	Ref<Theme> fallback_theme;

	void _emit_changed();

protected:
	static void _bind_methods();

public:
	void set_themes(const List<Ref<Theme>> &p_themes);
	const List<Ref<Theme>> &get_themes() const { return themes; }
	Ref<Theme> get_fallback_theme() const { return fallback_theme; }
	void set_fallback_theme(const Ref<Theme> &p_theme) { fallback_theme = p_theme; }
	void set_node(Node *p_node) { node = p_node; }
	Node *get_node() const { return node; }

	~ThemeContext() override;
};
