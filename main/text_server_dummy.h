// TextServerDummy: a text service that shapes and draws nothing, registered first so a service always exists.
#pragma once

#include "servers/text/text_server_extension.h"

// Its empty feature mask makes every real service win the start-up choice over it.
class TextServerDummy : public TextServerExtension {
	ZMCLASS(TextServerDummy, TextServerExtension);

public:
	bool has_feature(Feature) const override { return false; }
	String get_name() const override { return "Dummy"; }
	int64_t get_features() const override { return 0; }
	void free_rid(const RID &) override {}
	bool has(const RID &) override { return false; }

	RID create_font() override { return RID(); }
	void font_set_fixed_size(const RID &, int64_t) override {}
	int64_t font_get_fixed_size(const RID &) const override { return 0; }
	void font_set_fixed_size_scale_mode(const RID &, FixedSizeScaleMode) override {}
	FixedSizeScaleMode font_get_fixed_size_scale_mode(const RID &) const override { return FIXED_SIZE_SCALE_DISABLE; }
	Array font_get_size_cache_list(const RID &) const override;
	void font_clear_size_cache(const RID &) override {}
	void font_remove_size_cache(const RID &, const Vector2i &) override {}
	Array font_get_size_cache_info(const RID &) const override;
	void font_set_ascent(const RID &, int64_t, double) override {}
	double font_get_ascent(const RID &, int64_t) const override { return 0.0; }
	void font_set_descent(const RID &, int64_t, double) override {}
	double font_get_descent(const RID &, int64_t) const override { return 0.0; }
	void font_set_underline_position(const RID &, int64_t, double) override {}
	double font_get_underline_position(const RID &, int64_t) const override { return 0.0; }
	void font_set_underline_thickness(const RID &, int64_t, double) override {}
	double font_get_underline_thickness(const RID &, int64_t) const override { return 0.0; }
	void font_set_scale(const RID &, int64_t, double) override {}
	double font_get_scale(const RID &, int64_t) const override { return 0.0; }
	int64_t font_get_texture_count(const RID &, const Vector2i &) const override { return 0; }
	void font_clear_textures(const RID &, const Vector2i &) override {}
	void font_remove_texture(const RID &, const Vector2i &, int64_t) override {}
	void font_set_texture_image(const RID &, const Vector2i &, int64_t, const Ref<Image> &) override {}
	Ref<Image> font_get_texture_image(const RID &, const Vector2i &, int64_t) const override;
	PackedInt32Array font_get_glyph_list(const RID &, const Vector2i &) const override { return PackedInt32Array(); }
	void font_clear_glyphs(const RID &, const Vector2i &) override {}
	void font_remove_glyph(const RID &, const Vector2i &, int64_t) override {}
	Vector2 font_get_glyph_advance(const RID &, int64_t, int64_t) const override { return Vector2(); }
	void font_set_glyph_advance(const RID &, int64_t, int64_t, const Vector2 &) override {}
	Vector2 font_get_glyph_offset(const RID &, const Vector2i &, int64_t) const override { return Vector2(); }
	void font_set_glyph_offset(const RID &, const Vector2i &, int64_t, const Vector2 &) override {}
	Vector2 font_get_glyph_size(const RID &, const Vector2i &, int64_t) const override { return Vector2(); }
	void font_set_glyph_size(const RID &, const Vector2i &, int64_t, const Vector2 &) override {}
	Rect2 font_get_glyph_uv_rect(const RID &, const Vector2i &, int64_t) const override { return Rect2(); }
	void font_set_glyph_uv_rect(const RID &, const Vector2i &, int64_t, const Rect2 &) override {}
	int64_t font_get_glyph_texture_idx(const RID &, const Vector2i &, int64_t) const override { return 0; }
	void font_set_glyph_texture_idx(const RID &, const Vector2i &, int64_t, int64_t) override {}
	RID font_get_glyph_texture_rid(const RID &, const Vector2i &, int64_t) const override { return RID(); }
	Vector2 font_get_glyph_texture_size(const RID &, const Vector2i &, int64_t) const override { return Vector2(); }
	int64_t font_get_glyph_index(const RID &, int64_t, int64_t, int64_t) const override { return 0; }
	int64_t font_get_char_from_glyph_index(const RID &, int64_t, int64_t) const override { return 0; }
	bool font_has_char(const RID &, int64_t) const override { return false; }
	String font_get_supported_chars(const RID &) const override { return String(); }
	PackedInt32Array font_get_supported_glyphs(const RID &) const override { return PackedInt32Array(); }
	void font_draw_glyph(const RID &, const RID &, int64_t, const Vector2 &, int64_t, const Color &,
			float) const override {}
	void font_draw_glyph_outline(const RID &, const RID &, int64_t, int64_t, const Vector2 &, int64_t, const Color &,
			float) const override {}

	RID create_shaped_text(Direction, Orientation) override { return RID(); }
	void shaped_text_clear(const RID &) override {}
	RID shaped_text_duplicate(const RID &) override { return RID(); }
	bool shaped_text_add_string(const RID &, const String &, const Array &, int64_t, const Dictionary &,
			const String &, const Variant &) override {
		return false;
	}
	bool shaped_text_add_object(const RID &, const Variant &, const Vector2 &, InlineAlignment, int64_t,
			double) override {
		return false;
	}
	bool shaped_text_resize_object(const RID &, const Variant &, const Vector2 &, InlineAlignment, double) override {
		return false;
	}
	bool shaped_text_has_object(const RID &, const Variant &) const override { return false; }
	int64_t shaped_get_span_count(const RID &) const override { return 0; }
	Variant shaped_get_span_meta(const RID &, int64_t) const override { return Variant(); }
	Variant shaped_get_span_embedded_object(const RID &, int64_t) const override { return Variant(); }
	void shaped_set_span_update_font(const RID &, int64_t, const Array &, int64_t, const Dictionary &) override {}
	RID shaped_text_substr(const RID &, int64_t, int64_t) const override { return RID(); }
	RID shaped_text_get_parent(const RID &) const override { return RID(); }
	bool shaped_text_shape(const RID &) override { return false; }
	bool shaped_text_is_ready(const RID &) const override { return false; }
	const Glyph *shaped_text_get_glyphs(const RID &) const override { return nullptr; }
	const Glyph *shaped_text_sort_logical(const RID &) override { return nullptr; }
	int64_t shaped_text_get_glyph_count(const RID &) const override { return 0; }
	Vector2i shaped_text_get_range(const RID &) const override { return Vector2i(); }
	// -1 means "none"; 0 would claim a trim before the first character.
	int64_t shaped_text_get_trim_pos(const RID &) const override { return -1; }
	int64_t shaped_text_get_ellipsis_pos(const RID &) const override { return -1; }
	const Glyph *shaped_text_get_ellipsis_glyphs(const RID &) const override { return nullptr; }
	int64_t shaped_text_get_ellipsis_glyph_count(const RID &) const override { return -1; }
	Array shaped_text_get_objects(const RID &) const override { return Array(); }
	Rect2 shaped_text_get_object_rect(const RID &, const Variant &) const override { return Rect2(); }
	Vector2i shaped_text_get_object_range(const RID &, const Variant &) const override { return Vector2i(); }
	int64_t shaped_text_get_object_glyph(const RID &, const Variant &) const override { return -1; }
	Vector2 shaped_text_get_size(const RID &) const override { return Vector2(); }
	double shaped_text_get_ascent(const RID &) const override { return 0.0; }
	double shaped_text_get_descent(const RID &) const override { return 0.0; }
	double shaped_text_get_width(const RID &) const override { return 0.0; }
	double shaped_text_get_underline_position(const RID &) const override { return 0.0; }
	double shaped_text_get_underline_thickness(const RID &) const override { return 0.0; }
};
