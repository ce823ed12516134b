// ThemeDB: the default theme and context, the per-node contexts and the class item bindings.
#include "scene/theme/theme_db.h"

#include "core/object/class_db.h"
#include "core/variant/variant_format.h"
#include "scene/main/node.h"
#include "scene/resources/font.h"
#include "scene/theme/theme_context.h"

ThemeDB::ThemeDB() {
	singleton = this;
	_make_default_theme_context();
}

ThemeDB::~ThemeDB() {
	finalize_theme();
	if (singleton == this) {
		singleton = nullptr;
	}
}

void ThemeDB::_make_default_theme_context() {
	if (default_theme.is_null()) {
		default_theme.instantiate();
	}
	if (default_theme_context) {
		return;
	}
	default_theme_context = memnew<ThemeContext>();
	default_theme_context->set_fallback_theme(default_theme);
	List<Ref<Theme>> themes;
	themes.push_back(default_theme);
	default_theme_context->set_themes(themes);
}

void ThemeDB::initialize_theme() {
	_make_default_theme_context();
}

void ThemeDB::finalize_theme() {
	for (const KeyValue<Node *, ThemeContext *> &entry : theme_contexts) {
		memdelete(entry.value);
	}
	theme_contexts.clear();
	if (default_theme_context) {
		memdelete(default_theme_context);
		default_theme_context = nullptr;
	}
	default_theme.unref();
	project_theme.unref();
	fallback_font.unref();
}

ThemeContext *ThemeDB::create_theme_context(Node *p_node, const List<Ref<Theme>> &p_themes) {
	ERR_FAIL_NULL_V(p_node, nullptr);
	ERR_FAIL_COND_V(theme_contexts.has(p_node), nullptr);
	ThemeContext *context = memnew<ThemeContext>();
	context->set_node(p_node);
	context->set_fallback_theme(default_theme);
	context->set_themes(p_themes);
	theme_contexts.insert(p_node, context);
	return context;
}

void ThemeDB::destroy_theme_context(Node *p_node) {
	ThemeContext **context = theme_contexts.getptr(p_node);
	ERR_FAIL_NULL(context);
	memdelete(*context);
	theme_contexts.erase(p_node);
}

ThemeContext *ThemeDB::get_theme_context(Node *p_node) const {
	ThemeContext *const *context = theme_contexts.getptr(p_node);
	return context ? *context : nullptr;
}

ThemeContext *ThemeDB::get_nearest_theme_context(Node *p_for_node) const {
	ERR_FAIL_COND_V(!p_for_node->is_inside_tree(), nullptr);
	for (Node *parent = p_for_node->get_parent(); parent; parent = parent->get_parent()) {
		if (ThemeContext *context = get_theme_context(parent)) {
			return context;
		}
	}
	return nullptr;
}

void ThemeDB::set_fallback_font(const Ref<Font> &p_font) {
	fallback_font = p_font;
}

Ref<Font> ThemeDB::get_fallback_font() const {
	return fallback_font;
}

void ThemeDB::get_native_type_dependencies(const StringName &p_base_type, List<StringName> *p_list) {
	ERR_FAIL_NULL(p_list);
	if (p_base_type == StringName()) {
		return;
	}
	if (!ClassDB::class_exists(p_base_type)) {
		p_list->push_back(p_base_type);
		return;
	}
	for (StringName class_name = p_base_type; class_name != StringName();
			class_name = ClassDB::get_parent_class_nocheck(class_name)) {
		p_list->push_back(class_name);
	}
}

HashMap<StringName, HashMap<StringName, ThemeDB::ThemeItemBind>> &ThemeDB::class_bindings() {
	static HashMap<StringName, HashMap<StringName, ThemeItemBind>> bindings;
	return bindings;
}

void ThemeDB::bind_class_item(Theme::DataType p_data_type, const StringName &p_class_name,
		const StringName &p_prop_name, const StringName &p_item_name, ThemeItemSetter p_setter) {
	HashMap<StringName, ThemeItemBind> &class_items = class_bindings()[p_class_name];
	ERR_FAIL_COND_MSG(class_items.has(p_prop_name),
			vformat("Failed to bind theme item '%s' in class '%s': already bound", p_prop_name, p_class_name));
	ThemeItemBind bind;
	bind.data_type = p_data_type;
	bind.class_name = p_class_name;
	bind.item_name = p_item_name;
	bind.setter = p_setter;
	class_items.insert(p_prop_name, bind);
}

bool ThemeDB::has_class_item_binding(const StringName &p_class_name, const StringName &p_prop_name) {
	const HashMap<StringName, ThemeItemBind> *class_items = class_bindings().getptr(p_class_name);
	return class_items && class_items->has(p_prop_name);
}

void ThemeDB::update_class_instance_items(Object *p_instance) {
	ERR_FAIL_NULL(p_instance);
	const HashMap<StringName, HashMap<StringName, ThemeItemBind>> &bindings = class_bindings();
	for (StringName class_name = p_instance->get_class_name(); class_name != StringName();
			class_name = ClassDB::get_parent_class_nocheck(class_name)) {
		const HashMap<StringName, ThemeItemBind> *class_items = bindings.getptr(class_name);
		if (!class_items) {
			continue;
		}
		for (const KeyValue<StringName, ThemeItemBind> &entry : *class_items) {
			entry.value.setter(p_instance, entry.value.item_name, entry.value.type_name);
		}
	}
}
