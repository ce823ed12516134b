// Theme: named style items (colours, constants, fonts, font sizes, icons, style boxes) grouped by theme type.
#pragma once

#include "core/io/resource.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

class Font;

// The store and the queries theme lookups resolve against. Items are kept per data type, then per
// theme type, in the order they were added, which is the order the item lists give them back.
class Theme : public Resource {
	ZMCLASS(Theme, Resource);

public:
	enum DataType {
		DATA_TYPE_COLOR,
		DATA_TYPE_CONSTANT,
		DATA_TYPE_FONT,
		DATA_TYPE_FONT_SIZE,
		DATA_TYPE_ICON,
		DATA_TYPE_STYLEBOX,
		DATA_TYPE_MAX,
	};

private:
	using ItemMap = HashMap<StringName, Variant>;
	HashMap<StringName, ItemMap> items[DATA_TYPE_MAX];
	HashMap<StringName, StringName> variation_bases;

	float default_base_scale = 0.0f;
	Ref<Font> default_font;
	int default_font_size = -1;

	void _get_item_list(DataType p_data_type, const StringName &p_theme_type, List<StringName> *p_list) const;

public:
	void set_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type,
			const Variant &p_value);
	void clear_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type);
	bool has_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type) const;
	Variant get_theme_item(DataType p_data_type, const StringName &p_name, const StringName &p_theme_type) const;

	void get_color_list(const StringName &p_theme_type, List<StringName> *p_list) const;
	void get_constant_list(const StringName &p_theme_type, List<StringName> *p_list) const;
	void get_font_list(const StringName &p_theme_type, List<StringName> *p_list) const;
	void get_font_size_list(const StringName &p_theme_type, List<StringName> *p_list) const;
	void get_icon_list(const StringName &p_theme_type, List<StringName> *p_list) const;
	void get_stylebox_list(const StringName &p_theme_type, List<StringName> *p_list) const;

	void set_type_variation(const StringName &p_theme_type, const StringName &p_base_type);
	StringName get_type_variation_base(const StringName &p_theme_type) const;
	void get_type_dependencies(const StringName &p_base_type, const StringName &p_type_variation,
			List<StringName> *p_list) const;

	void set_default_base_scale(float p_base_scale);
	bool has_default_base_scale() const { return default_base_scale > 0.0f; }
	float get_default_base_scale() const { return default_base_scale; }
	void set_default_font(const Ref<Font> &p_font);
	bool has_default_font() const { return default_font.is_valid(); }
	Ref<Font> get_default_font() const;
	void set_default_font_size(int p_font_size);
	bool has_default_font_size() const { return default_font_size > 0; }
	int get_default_font_size() const { return default_font_size; }

	Theme();
	~Theme() override;
};

VARIANT_ENUM_CAST(Theme::DataType)
