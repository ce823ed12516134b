// ThemeDB: the process-wide registry of the default theme, the theme contexts and the class item bindings.
#pragma once

#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "scene/resources/theme.h"

class Font;
class Node;
class ThemeContext;

// Start-up creates it before the scene classes and frees it after them.
class ThemeDB : public Object {
	ZMCLASS(ThemeDB, Object);

public:
	// Assigns a resolved item to the field of the instance's theme cache named by the item.
	using ThemeItemSetter = void (*)(Object *p_instance, const StringName &p_item_name, const StringName &p_type_name);

	struct ThemeItemBind {
		Theme::DataType data_type = Theme::DATA_TYPE_MAX;
		StringName class_name;
		StringName item_name;
		StringName type_name;
		ThemeItemSetter setter = nullptr;
	};

private:
	static inline ThemeDB *singleton = nullptr;

	Ref<Theme> default_theme;
	Ref<Theme> project_theme;
	ThemeContext *default_theme_context = nullptr;
	HashMap<Node *, ThemeContext *> theme_contexts;

	float fallback_base_scale = 1.0f;
	Ref<Font> fallback_font;
	int fallback_font_size = 16;

	// Classes bind their items while they register, which may happen before the database exists.
	static HashMap<StringName, HashMap<StringName, ThemeItemBind>> &class_bindings();

	void _make_default_theme_context();

public:
	static ThemeDB *get_singleton() { return singleton; }

	void initialize_theme();
	void finalize_theme();

	Ref<Theme> get_default_theme() const { return default_theme; }
	Ref<Theme> get_project_theme() const { return project_theme; }

	ThemeContext *get_default_theme_context() const { return default_theme_context; }
	ThemeContext *create_theme_context(Node *p_node, const List<Ref<Theme>> &p_themes);
	void destroy_theme_context(Node *p_node);
	ThemeContext *get_theme_context(Node *p_node) const;
	ThemeContext *get_nearest_theme_context(Node *p_for_node) const;

	void set_fallback_base_scale(float p_base_scale) { fallback_base_scale = p_base_scale; }
	float get_fallback_base_scale() const { return fallback_base_scale; }
	void set_fallback_font(const Ref<Font> &p_font);
	Ref<Font> get_fallback_font() const;
	void set_fallback_font_size(int p_font_size) { fallback_font_size = p_font_size; }
	int get_fallback_font_size() const { return fallback_font_size; }

	static void get_native_type_dependencies(const StringName &p_base_type, List<StringName> *p_list);

	static void bind_class_item(Theme::DataType p_data_type, const StringName &p_class_name,
			const StringName &p_prop_name, const StringName &p_item_name, ThemeItemSetter p_setter);
	static void update_class_instance_items(Object *p_instance);
	static bool has_class_item_binding(const StringName &p_class_name, const StringName &p_prop_name);

	ThemeDB();
	~ThemeDB() override;
};
