// Window: theme overrides, cached theme lookups, the window's own theme and the override properties.
#include "scene/main/window.h"

#include "core/object/callable_mp.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/variant/variant_format.h"
#include "scene/gui/control.h"
#include "scene/resources/font.h"
#include "scene/resources/style_box.h"
#include "scene/resources/texture.h"
#include "scene/theme/theme_db.h"
#include "scene/theme/theme_owner.h"

namespace {
// The twelve lookup operations, each warning at most once per process when called too early.
enum WindowThemeOperation {
	WINDOW_THEME_GET_ICON,
	WINDOW_THEME_GET_STYLEBOX,
	WINDOW_THEME_GET_FONT,
	WINDOW_THEME_GET_FONT_SIZE,
	WINDOW_THEME_GET_COLOR,
	WINDOW_THEME_GET_CONSTANT,
	WINDOW_THEME_HAS_ICON,
	WINDOW_THEME_HAS_STYLEBOX,
	WINDOW_THEME_HAS_FONT,
	WINDOW_THEME_HAS_FONT_SIZE,
	WINDOW_THEME_HAS_COLOR,
	WINDOW_THEME_HAS_CONSTANT,
	WINDOW_THEME_OPERATION_MAX,
};

const char *const window_theme_operation_names[WINDOW_THEME_OPERATION_MAX] = {
	"get_theme_icon",
	"get_theme_stylebox",
	"get_theme_font",
	"get_theme_font_size",
	"get_theme_color",
	"get_theme_constant",
	"has_theme_icon",
	"has_theme_stylebox",
	"has_theme_font",
	"has_theme_font_size",
	"has_theme_color",
	"has_theme_constant",
};

bool window_theme_warned[WINDOW_THEME_OPERATION_MAX] = {};
} // namespace

template <typename R>
struct WindowThemeRefTarget;
template <typename T>
struct WindowThemeRefTarget<Ref<T>> {
	using type = T;
};

template <typename T>
static T window_theme_from_variant(const Variant &p_value) {
	if constexpr (std::is_same_v<T, int>) {
		return int(p_value);
	} else if constexpr (std::is_same_v<T, Color>) {
		return p_value.get_type() == Variant::COLOR ? Color(p_value) : Color();
	} else {
		return T(Object::cast_to<typename WindowThemeRefTarget<T>::type>(p_value.get_validated_object()));
	}
}

// Overrides first (when they apply), then the per-type cache, then the themes, whose answer is cached.
template <typename T, typename Resolve>
static T window_theme_lookup(bool p_use_override, const HashMap<StringName, T> &p_overrides,
		HashMap<StringName, HashMap<StringName, T>> &p_cache, const StringName &p_name, const StringName &p_theme_type,
		Resolve p_resolve) {
	if (p_use_override) {
		if (const T *value = p_overrides.getptr(p_name)) {
			return *value;
		}
	}
	if (const HashMap<StringName, T> *type_cache = p_cache.getptr(p_theme_type)) {
		if (const T *value = type_cache->getptr(p_name)) {
			return *value;
		}
	}
	const T value = window_theme_from_variant<T>(p_resolve());
	p_cache[p_theme_type][p_name] = value;
	return value;
}

static String window_theme_description(const Node *p_node) {
	if (p_node->is_inside_tree()) {
		return String(p_node->get_path());
	}
	if (p_node->get_name() != StringName()) {
		return String(p_node->get_name());
	}
	return String(p_node->get_class_name());
}

void Window::_warn_early_theme_access(int p_operation) const {
	if (initialized || window_theme_warned[p_operation]) {
		return;
	}
	window_theme_warned[p_operation] = true;
	::report_error(window_theme_operation_names[p_operation], ERR_SOURCE_PATH, __LINE__,
			vformat("Attempting to access theme items too early in %s; prefer NOTIFICATION_POSTINITIALIZE and NOTIFICATION_THEME_CHANGED",
					window_theme_description(this)),
			false, ERROR_TYPE_WARNING);
}

bool Window::_theme_overrides_apply(const StringName &p_theme_type) const {
	return p_theme_type == StringName() || p_theme_type == get_class_name() || p_theme_type == theme_type_variation;
}

Variant Window::_resolve_theme_item(Theme::DataType p_data_type, const StringName &p_name,
		const StringName &p_theme_type) const {
	List<StringName> theme_types;
	theme_owner->get_theme_type_dependencies(this, p_theme_type, &theme_types);
	return theme_owner->get_theme_item_in_types(p_data_type, p_name, theme_types);
}

bool Window::_resolve_has_theme_item(Theme::DataType p_data_type, const StringName &p_name,
		const StringName &p_theme_type) const {
	List<StringName> theme_types;
	theme_owner->get_theme_type_dependencies(this, p_theme_type, &theme_types);
	return theme_owner->has_theme_item_in_types(p_data_type, p_name, theme_types);
}

// ---- Lookups ----

Ref<Texture2D> Window::get_theme_icon(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_GET_ICON);
	return window_theme_lookup(_theme_overrides_apply(p_theme_type), theme_icon_override, theme_icon_cache, p_name,
			p_theme_type, [&]() { return _resolve_theme_item(Theme::DATA_TYPE_ICON, p_name, p_theme_type); });
}

Ref<StyleBox> Window::get_theme_stylebox(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_GET_STYLEBOX);
	return window_theme_lookup(_theme_overrides_apply(p_theme_type), theme_style_override, theme_style_cache, p_name,
			p_theme_type, [&]() { return _resolve_theme_item(Theme::DATA_TYPE_STYLEBOX, p_name, p_theme_type); });
}

Ref<Font> Window::get_theme_font(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_GET_FONT);
	return window_theme_lookup(_theme_overrides_apply(p_theme_type), theme_font_override, theme_font_cache, p_name,
			p_theme_type, [&]() { return _resolve_theme_item(Theme::DATA_TYPE_FONT, p_name, p_theme_type); });
}

int Window::get_theme_font_size(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_GET_FONT_SIZE);
	if (_theme_overrides_apply(p_theme_type)) {
		// A stored size of 0 or less means none.
		const int *value = theme_font_size_override.getptr(p_name);
		if (value && *value > 0) {
			return *value;
		}
	}
	return window_theme_lookup(false, theme_font_size_override, theme_font_size_cache, p_name, p_theme_type,
			[&]() { return _resolve_theme_item(Theme::DATA_TYPE_FONT_SIZE, p_name, p_theme_type); });
}

Color Window::get_theme_color(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_GET_COLOR);
	return window_theme_lookup(_theme_overrides_apply(p_theme_type), theme_color_override, theme_color_cache, p_name,
			p_theme_type, [&]() { return _resolve_theme_item(Theme::DATA_TYPE_COLOR, p_name, p_theme_type); });
}

int Window::get_theme_constant(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_GET_CONSTANT);
	return window_theme_lookup(_theme_overrides_apply(p_theme_type), theme_constant_override, theme_constant_cache,
			p_name, p_theme_type, [&]() { return _resolve_theme_item(Theme::DATA_TYPE_CONSTANT, p_name, p_theme_type); });
}

bool Window::has_theme_icon(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_HAS_ICON);
	return (_theme_overrides_apply(p_theme_type) && theme_icon_override.has(p_name)) ||
			_resolve_has_theme_item(Theme::DATA_TYPE_ICON, p_name, p_theme_type);
}

bool Window::has_theme_stylebox(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_HAS_STYLEBOX);
	return (_theme_overrides_apply(p_theme_type) && theme_style_override.has(p_name)) ||
			_resolve_has_theme_item(Theme::DATA_TYPE_STYLEBOX, p_name, p_theme_type);
}

bool Window::has_theme_font(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_HAS_FONT);
	return (_theme_overrides_apply(p_theme_type) && theme_font_override.has(p_name)) ||
			_resolve_has_theme_item(Theme::DATA_TYPE_FONT, p_name, p_theme_type);
}

bool Window::has_theme_font_size(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_HAS_FONT_SIZE);
	return (_theme_overrides_apply(p_theme_type) && theme_font_size_override.has(p_name)) ||
			_resolve_has_theme_item(Theme::DATA_TYPE_FONT_SIZE, p_name, p_theme_type);
}

bool Window::has_theme_color(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_HAS_COLOR);
	return (_theme_overrides_apply(p_theme_type) && theme_color_override.has(p_name)) ||
			_resolve_has_theme_item(Theme::DATA_TYPE_COLOR, p_name, p_theme_type);
}

bool Window::has_theme_constant(const StringName &p_name, const StringName &p_theme_type) const {
	_warn_early_theme_access(WINDOW_THEME_HAS_CONSTANT);
	return (_theme_overrides_apply(p_theme_type) && theme_constant_override.has(p_name)) ||
			_resolve_has_theme_item(Theme::DATA_TYPE_CONSTANT, p_name, p_theme_type);
}

Variant Window::get_theme_item(Theme::DataType p_data_type, const StringName &p_name,
		const StringName &p_theme_type) const {
	switch (p_data_type) {
		case Theme::DATA_TYPE_COLOR:
			return get_theme_color(p_name, p_theme_type);
		case Theme::DATA_TYPE_CONSTANT:
			return get_theme_constant(p_name, p_theme_type);
		case Theme::DATA_TYPE_FONT:
			return get_theme_font(p_name, p_theme_type);
		case Theme::DATA_TYPE_FONT_SIZE:
			return get_theme_font_size(p_name, p_theme_type);
		case Theme::DATA_TYPE_ICON:
			return get_theme_icon(p_name, p_theme_type);
		case Theme::DATA_TYPE_STYLEBOX:
			return get_theme_stylebox(p_name, p_theme_type);
		default:
			return Variant();
	}
}

float Window::get_theme_default_base_scale() const {
	return theme_owner->get_theme_default_base_scale();
}

Ref<Font> Window::get_theme_default_font() const {
	return theme_owner->get_theme_default_font();
}

int Window::get_theme_default_font_size() const {
	return theme_owner->get_theme_default_font_size();
}

// ---- Overrides ----

void Window::_notify_theme_override_changed() {
	if (!bulk_theme_override && is_inside_tree()) {
		notification(NOTIFICATION_THEME_CHANGED);
	}
}

template <typename T>
static void window_theme_store_resource(HashMap<StringName, Ref<T>> &p_overrides, const StringName &p_name,
		const Ref<T> &p_value, const Callable &p_on_changed) {
	if (const Ref<T> *stored = p_overrides.getptr(p_name)) {
		(*stored)->disconnect_changed(p_on_changed);
	}
	p_overrides[p_name] = p_value;
	p_value->connect_changed(p_on_changed, Object::CONNECT_REFERENCE_COUNTED);
}

template <typename T>
static void window_theme_erase_resource(HashMap<StringName, Ref<T>> &p_overrides, const StringName &p_name,
		const Callable &p_on_changed) {
	if (const Ref<T> *stored = p_overrides.getptr(p_name)) {
		(*stored)->disconnect_changed(p_on_changed);
	}
	p_overrides.erase(p_name);
}

void Window::add_theme_icon_override(const StringName &p_name, const Ref<Texture2D> &p_icon) {
	ERR_FAIL_COND(p_icon.is_null());
	window_theme_store_resource(theme_icon_override, p_name, p_icon,
			callable_mp(this, &Window::_notify_theme_override_changed));
	_notify_theme_override_changed();
}

void Window::add_theme_style_override(const StringName &p_name, const Ref<StyleBox> &p_style) {
	ERR_FAIL_COND(p_style.is_null());
	window_theme_store_resource(theme_style_override, p_name, p_style,
			callable_mp(this, &Window::_notify_theme_override_changed));
	_notify_theme_override_changed();
}

void Window::add_theme_font_override(const StringName &p_name, const Ref<Font> &p_font) {
	ERR_FAIL_COND(p_font.is_null());
	window_theme_store_resource(theme_font_override, p_name, p_font,
			callable_mp(this, &Window::_notify_theme_override_changed));
	_notify_theme_override_changed();
}

void Window::add_theme_font_size_override(const StringName &p_name, int p_font_size) {
	theme_font_size_override[p_name] = p_font_size;
	_notify_theme_override_changed();
}

void Window::add_theme_color_override(const StringName &p_name, const Color &p_color) {
	theme_color_override[p_name] = p_color;
	_notify_theme_override_changed();
}

void Window::add_theme_constant_override(const StringName &p_name, int p_constant) {
	theme_constant_override[p_name] = p_constant;
	_notify_theme_override_changed();
}

void Window::remove_theme_icon_override(const StringName &p_name) {
	window_theme_erase_resource(theme_icon_override, p_name, callable_mp(this, &Window::_notify_theme_override_changed));
	_notify_theme_override_changed();
}

void Window::remove_theme_style_override(const StringName &p_name) {
	window_theme_erase_resource(theme_style_override, p_name, callable_mp(this, &Window::_notify_theme_override_changed));
	_notify_theme_override_changed();
}

void Window::remove_theme_font_override(const StringName &p_name) {
	window_theme_erase_resource(theme_font_override, p_name, callable_mp(this, &Window::_notify_theme_override_changed));
	_notify_theme_override_changed();
}

void Window::remove_theme_font_size_override(const StringName &p_name) {
	theme_font_size_override.erase(p_name);
	_notify_theme_override_changed();
}

void Window::remove_theme_color_override(const StringName &p_name) {
	theme_color_override.erase(p_name);
	_notify_theme_override_changed();
}

void Window::remove_theme_constant_override(const StringName &p_name) {
	theme_constant_override.erase(p_name);
	_notify_theme_override_changed();
}

void Window::begin_bulk_theme_override() {
	bulk_theme_override = true;
}

void Window::end_bulk_theme_override() {
	ERR_FAIL_COND(!bulk_theme_override);
	bulk_theme_override = false;
	if (is_inside_tree()) {
		notification(NOTIFICATION_THEME_CHANGED);
	}
}

// ---- The window's own theme ----

bool Window::has_theme_owner_node() const {
	return theme_owner->has_owner_node();
}

Node *Window::get_theme_owner_node() const {
	return theme_owner->get_owner_node();
}

void Window::set_theme_owner_node(Node *p_node) {
	theme_owner->set_owner_node(p_node);
}

void Window::set_theme(const Ref<Theme> &p_theme) {
	if (theme == p_theme) {
		return;
	}
	const Callable on_theme_changed = callable_mp(this, &Window::_theme_changed);
	if (theme.is_valid()) {
		theme->disconnect_changed(on_theme_changed);
	}
	theme = p_theme;
	if (theme.is_valid()) {
		theme_owner->propagate_theme_changed(this, this, is_inside_tree(), true);
		theme->connect_changed(on_theme_changed, Object::CONNECT_DEFERRED);
		return;
	}
	Node *inherited_owner = nullptr;
	if (const Control *parent_control = Object::cast_to<Control>(get_parent())) {
		inherited_owner = parent_control->has_theme_owner_node() ? parent_control->get_theme_owner_node() : nullptr;
	} else if (const Window *parent_window = Object::cast_to<Window>(get_parent())) {
		inherited_owner = parent_window->has_theme_owner_node() ? parent_window->get_theme_owner_node() : nullptr;
	}
	theme_owner->propagate_theme_changed(this, inherited_owner, is_inside_tree(), true);
}

void Window::_theme_changed() {
	if (is_inside_tree()) {
		theme_owner->propagate_theme_changed(this, this, true, false);
	}
}

void Window::set_theme_type_variation(const StringName &p_theme_type) {
	theme_type_variation = p_theme_type;
	if (is_inside_tree()) {
		notification(NOTIFICATION_THEME_CHANGED);
	}
}

// ---- Caches ----

void Window::_invalidate_theme_cache() {
	theme_icon_cache.clear();
	theme_style_cache.clear();
	theme_font_cache.clear();
	theme_font_size_cache.clear();
	theme_color_cache.clear();
	theme_constant_cache.clear();
}

void Window::_update_theme_item_cache() {
	if (wrap_controls) {
		child_controls_changed();
	} else {
		updating_embedded_window = true;
		// A window made where no queue runs (before start-up has one) has nothing to redraw later.
		if (MessageQueue::get_singleton()) {
			callable_mp(this, &Window::_update_embedded_window).call_deferredp(nullptr, 0);
		}
	}
	ThemeDB::update_class_instance_items(this);
}

void Window::_update_embedded_window() {
	if (!updating_embedded_window) {
		return;
	}
	if (embedder) {
		embedder->_sub_window_redraw(this);
	}
	updating_embedded_window = false;
}

// ---- Theme item bindings ----

#define WINDOW_THEME_BIND(m_data_type, m_field, m_getter)                                                      \
	ThemeDB::bind_class_item(Theme::m_data_type, get_class_name_static(), #m_field, #m_field,                   \
			[](Object *p_instance, const StringName &p_item_name, const StringName &p_type_name) {              \
				Window *window = static_cast<Window *>(p_instance);                                             \
				window->theme_cache.m_field = window->m_getter(p_item_name, p_type_name);                       \
			})

void Window::_bind_theme_items() {
	WINDOW_THEME_BIND(DATA_TYPE_STYLEBOX, embedded_border, get_theme_stylebox);
	WINDOW_THEME_BIND(DATA_TYPE_STYLEBOX, embedded_unfocused_border, get_theme_stylebox);
	WINDOW_THEME_BIND(DATA_TYPE_FONT, title_font, get_theme_font);
	WINDOW_THEME_BIND(DATA_TYPE_FONT_SIZE, title_font_size, get_theme_font_size);
	WINDOW_THEME_BIND(DATA_TYPE_COLOR, title_color, get_theme_color);
	WINDOW_THEME_BIND(DATA_TYPE_CONSTANT, title_height, get_theme_constant);
	WINDOW_THEME_BIND(DATA_TYPE_COLOR, title_outline_modulate, get_theme_color);
	WINDOW_THEME_BIND(DATA_TYPE_CONSTANT, title_outline_size, get_theme_constant);
	WINDOW_THEME_BIND(DATA_TYPE_ICON, close, get_theme_icon);
	WINDOW_THEME_BIND(DATA_TYPE_ICON, close_pressed, get_theme_icon);
	WINDOW_THEME_BIND(DATA_TYPE_CONSTANT, close_h_offset, get_theme_constant);
	WINDOW_THEME_BIND(DATA_TYPE_CONSTANT, close_v_offset, get_theme_constant);
	WINDOW_THEME_BIND(DATA_TYPE_CONSTANT, resize_margin, get_theme_constant);
}

#undef WINDOW_THEME_BIND

// ---- Property hooks ----

namespace {
struct WindowThemeOverridePrefix {
	const char *prefix;
	Theme::DataType data_type;
};

// In the order the setter tests them.
const WindowThemeOverridePrefix window_theme_override_prefixes[] = {
	{ "theme_override_icons/", Theme::DATA_TYPE_ICON },
	{ "theme_override_styles/", Theme::DATA_TYPE_STYLEBOX },
	{ "theme_override_fonts/", Theme::DATA_TYPE_FONT },
	{ "theme_override_font_sizes/", Theme::DATA_TYPE_FONT_SIZE },
	{ "theme_override_colors/", Theme::DATA_TYPE_COLOR },
	{ "theme_override_constants/", Theme::DATA_TYPE_CONSTANT },
};
} // namespace

static const WindowThemeOverridePrefix *window_theme_find_prefix(const String &p_name) {
	for (const WindowThemeOverridePrefix &entry : window_theme_override_prefixes) {
		if (p_name.begins_with(entry.prefix)) {
			return &entry;
		}
	}
	return nullptr;
}

bool Window::_set(const StringName &p_name, const Variant &p_value) {
	const String name = p_name;
	if (!name.begins_with("theme_override")) {
		return false;
	}
	const WindowThemeOverridePrefix *entry = window_theme_find_prefix(name);
	if (!entry) {
		return false;
	}
	const StringName item = name.get_slicec('/', 1);
	const bool remove = p_value.get_type() == Variant::NIL ||
			(p_value.get_type() == Variant::OBJECT && p_value.get_validated_object() == nullptr);
	switch (entry->data_type) {
		case Theme::DATA_TYPE_ICON:
			if (remove) {
				remove_theme_icon_override(item);
			} else {
				add_theme_icon_override(item, window_theme_from_variant<Ref<Texture2D>>(p_value));
			}
			break;
		case Theme::DATA_TYPE_STYLEBOX:
			if (remove) {
				remove_theme_style_override(item);
			} else {
				add_theme_style_override(item, window_theme_from_variant<Ref<StyleBox>>(p_value));
			}
			break;
		case Theme::DATA_TYPE_FONT:
			if (remove) {
				remove_theme_font_override(item);
			} else {
				add_theme_font_override(item, window_theme_from_variant<Ref<Font>>(p_value));
			}
			break;
		case Theme::DATA_TYPE_FONT_SIZE:
			if (remove) {
				remove_theme_font_size_override(item);
			} else {
				add_theme_font_size_override(item, int(p_value));
			}
			break;
		case Theme::DATA_TYPE_COLOR:
			if (remove) {
				remove_theme_color_override(item);
			} else {
				add_theme_color_override(item, Color(p_value));
			}
			break;
		default:
			if (remove) {
				remove_theme_constant_override(item);
			} else {
				add_theme_constant_override(item, int(p_value));
			}
			break;
	}
	return true;
}

template <typename T>
static Variant window_theme_stored(const HashMap<StringName, T> &p_overrides, const StringName &p_item) {
	const T *value = p_overrides.getptr(p_item);
	return value ? Variant(*value) : Variant();
}

bool Window::_get(const StringName &p_name, Variant &r_ret) const {
	const String name = p_name;
	const WindowThemeOverridePrefix *entry = window_theme_find_prefix(name);
	if (!entry) {
		return false;
	}
	const StringName item = name.get_slicec('/', 1);
	switch (entry->data_type) {
		case Theme::DATA_TYPE_ICON:
			r_ret = window_theme_stored(theme_icon_override, item);
			break;
		case Theme::DATA_TYPE_STYLEBOX:
			r_ret = window_theme_stored(theme_style_override, item);
			break;
		case Theme::DATA_TYPE_FONT:
			r_ret = window_theme_stored(theme_font_override, item);
			break;
		case Theme::DATA_TYPE_FONT_SIZE:
			r_ret = window_theme_stored(theme_font_size_override, item);
			break;
		case Theme::DATA_TYPE_COLOR:
			r_ret = window_theme_stored(theme_color_override, item);
			break;
		default:
			r_ret = window_theme_stored(theme_constant_override, item);
			break;
	}
	return true;
}

void Window::_get_property_list(List<PropertyInfo> *p_list) const {
	p_list->push_back(PropertyInfo(Variant::NIL, "Theme Overrides", PROPERTY_HINT_NONE, "theme_override_",
			PROPERTY_USAGE_GROUP));
	const ThemeDB *db = ThemeDB::get_singleton();
	const Ref<Theme> default_theme = db ? db->get_default_theme() : Ref<Theme>();
	if (default_theme.is_null()) {
		return;
	}
	struct Kind {
		void (Theme::*list)(const StringName &, List<StringName> *) const;
		const char *prefix;
		Variant::Type type;
		PropertyHint hint;
		const char *hint_string;
		bool (Window::*has_override)(const StringName &) const;
	};
	static const Kind kinds[] = {
		{ &Theme::get_color_list, "theme_override_colors/", Variant::COLOR, PROPERTY_HINT_NONE, "",
				&Window::has_theme_color_override },
		{ &Theme::get_constant_list, "theme_override_constants/", Variant::INT, PROPERTY_HINT_RANGE, "-16384,16384",
				&Window::has_theme_constant_override },
		{ &Theme::get_font_list, "theme_override_fonts/", Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Font",
				&Window::has_theme_font_override },
		{ &Theme::get_font_size_list, "theme_override_font_sizes/", Variant::INT, PROPERTY_HINT_RANGE,
				"1,256,1,or_greater,suffix:px", &Window::has_theme_font_size_override },
		{ &Theme::get_icon_list, "theme_override_icons/", Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Texture2D",
				&Window::has_theme_icon_override },
		{ &Theme::get_stylebox_list, "theme_override_styles/", Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE,
				"StyleBox", &Window::has_theme_stylebox_override },
	};
	const uint32_t stored_usage =
			PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_CHECKABLE | PROPERTY_USAGE_CHECKED;
	const uint32_t listed_usage = PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_CHECKABLE;
	for (const Kind &kind : kinds) {
		List<StringName> names;
		(default_theme.ptr()->*kind.list)(get_class_name(), &names);
		for (const StringName &item : names) {
			const uint32_t usage = (this->*kind.has_override)(item) ? stored_usage : listed_usage;
			p_list->push_back(PropertyInfo(kind.type, String(kind.prefix) + String(item), kind.hint, kind.hint_string,
					usage));
		}
	}
}

void Window::_validate_property(PropertyInfo &p_property) const {
	static const StringName position_property("position");
	static const StringName current_screen_property("current_screen");
	if (p_property.name == position_property && initial_position != WINDOW_INITIAL_POSITION_ABSOLUTE) {
		p_property.usage = PROPERTY_USAGE_NONE;
	} else if (p_property.name == current_screen_property &&
			initial_position != WINDOW_INITIAL_POSITION_CENTER_OTHER_SCREEN) {
		p_property.usage = PROPERTY_USAGE_NONE;
	}
}
