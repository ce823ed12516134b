// Theme: storage of the items per data type and theme type, and the type-variation chain.
#include "scene/resources/theme.h"

#include "scene/resources/font.h"
#include "scene/theme/theme_db.h"

Theme::Theme() = default;
Theme::~Theme() = default;

void Theme::set_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type,
		const Variant &p_value) {
	ERR_FAIL_INDEX(p_data_type, DATA_TYPE_MAX);
	HashMap<StringName, ItemMap> &by_type = items[p_data_type];
	if (!by_type.has(p_theme_type)) {
		by_type.insert(p_theme_type, ItemMap());
	}
	by_type[p_theme_type][p_name] = p_value;
	emit_changed();
}

void Theme::clear_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type) {
	ERR_FAIL_INDEX(p_data_type, DATA_TYPE_MAX);
	HashMap<StringName, ItemMap> &by_type = items[p_data_type];
	if (!by_type.has(p_theme_type) || !by_type[p_theme_type].erase(p_name)) {
		return;
	}
	emit_changed();
}

bool Theme::has_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type) const {
	ERR_FAIL_INDEX_V(p_data_type, DATA_TYPE_MAX, false);
	const ItemMap *type_items = items[p_data_type].getptr(p_theme_type);
	return type_items && type_items->has(p_name);
}

Variant Theme::get_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type) const {
	ERR_FAIL_INDEX_V(p_data_type, DATA_TYPE_MAX, Variant());
	const ItemMap *type_items = items[p_data_type].getptr(p_theme_type);
	if (!type_items) {
		return Variant();
	}
	const Variant *value = type_items->getptr(p_name);
	return value ? *value : Variant();
}

void Theme::_get_item_list(DataType p_data_type, const StringName &p_theme_type, List<StringName> *p_list) const {
	ERR_FAIL_NULL(p_list);
	const ItemMap *type_items = items[p_data_type].getptr(p_theme_type);
	if (!type_items) {
		return;
	}
	for (const KeyValue<StringName, Variant> &item : *type_items) {
		p_list->push_back(item.key);
	}
}

void Theme::get_color_list(const StringName &p_theme_type, List<StringName> *p_list) const {
	_get_item_list(DATA_TYPE_COLOR, p_theme_type, p_list);
}

void Theme::get_constant_list(const StringName &p_theme_type, List<StringName> *p_list) const {
	_get_item_list(DATA_TYPE_CONSTANT, p_theme_type, p_list);
}

void Theme::get_font_list(const StringName &p_theme_type, List<StringName> *p_list) const {
	_get_item_list(DATA_TYPE_FONT, p_theme_type, p_list);
}

void Theme::get_font_size_list(const StringName &p_theme_type, List<StringName> *p_list) const {
	_get_item_list(DATA_TYPE_FONT_SIZE, p_theme_type, p_list);
}

void Theme::get_icon_list(const StringName &p_theme_type, List<StringName> *p_list) const {
	_get_item_list(DATA_TYPE_ICON, p_theme_type, p_list);
}

void Theme::get_stylebox_list(const StringName &p_theme_type, List<StringName> *p_list) const {
	_get_item_list(DATA_TYPE_STYLEBOX, p_theme_type, p_list);
}

void Theme::set_type_variation(const StringName &p_theme_type, const StringName &p_base_type) {
	if (p_base_type == StringName()) {
		variation_bases.erase(p_theme_type);
	} else {
		variation_bases[p_theme_type] = p_base_type;
	}
	emit_changed();
}

StringName Theme::get_type_variation_base(const StringName &p_theme_type) const {
	const StringName *base = variation_bases.getptr(p_theme_type);
	return base ? *base : StringName();
}

void Theme::get_type_dependencies(const StringName &p_base_type, const StringName &p_type_variation,
		List<StringName> *p_list) const {
	ERR_FAIL_NULL(p_list);
	if (p_type_variation != StringName()) {
		// A variation cycle would loop forever; the chain can be no longer than the declared variations.
		StringName variation = p_type_variation;
		for (uint32_t step = 0; step <= variation_bases.size(); step++) {
			p_list->push_back(variation);
			const StringName base = get_type_variation_base(variation);
			if (base == StringName() || base == p_base_type) {
				break;
			}
			variation = base;
		}
	}
	ThemeDB::get_native_type_dependencies(p_base_type, p_list);
}

void Theme::set_default_base_scale(float p_base_scale) {
	default_base_scale = p_base_scale;
	emit_changed();
}

void Theme::set_default_font(const Ref<Font> &p_font) {
	default_font = p_font;
	emit_changed();
}

Ref<Font> Theme::get_default_font() const {
	return default_font;
}

void Theme::set_default_font_size(int p_font_size) {
	default_font_size = p_font_size;
	emit_changed();
}
