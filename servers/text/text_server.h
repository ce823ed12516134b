// TextServer: the interface of a text service (fonts, shaped text); the dummy and the real services implement it.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/ref_counted.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"

#include <cstdint>

class Image;

// One placed glyph of a shaped-text buffer; arrays of these cross to native extensions with a
// 48-byte stride, so the field order and types are fixed.
struct Glyph {
	int start = -1;
	int end = -1;
	uint8_t count = 0;
	uint8_t repeat = 1;
	uint16_t flags = 0;
	float x_off = 0.f;
	float y_off = 0.f;
	float advance = 0.f;
	RID font_rid;
	int font_size = 0;
	int32_t index = 0;
	int32_t span_index = -1;
};
static_assert(sizeof(Glyph) == 48, "Glyph arrays are shared with native extensions by address");

// The operations a service must answer; only those the start-up and the fallback service need
// are declared so far.
class TextServer : public RefCounted {
	ZMCLASS(TextServer, RefCounted);

public:
	enum Feature {
		FEATURE_SIMPLE_LAYOUT = 1 << 0,
		FEATURE_BIDI_LAYOUT = 1 << 1,
		FEATURE_VERTICAL_LAYOUT = 1 << 2,
		FEATURE_SHAPING = 1 << 3,
		FEATURE_KASHIDA_JUSTIFICATION = 1 << 4,
		FEATURE_BREAK_ITERATORS = 1 << 5,
		FEATURE_FONT_BITMAP = 1 << 6,
		FEATURE_FONT_DYNAMIC = 1 << 7,
		FEATURE_FONT_MSDF = 1 << 8,
		FEATURE_FONT_SYSTEM = 1 << 9,
		FEATURE_FONT_VARIABLE = 1 << 10,
		FEATURE_CONTEXT_SENSITIVE_CASE_CONVERSION = 1 << 11,
		FEATURE_USE_SUPPORT_DATA = 1 << 12,
		FEATURE_UNICODE_IDENTIFIERS = 1 << 13,
		FEATURE_UNICODE_SECURITY = 1 << 14,
	};

	enum Direction {
		DIRECTION_AUTO,
		DIRECTION_LTR,
		DIRECTION_RTL,
		DIRECTION_INHERITED,
	};

	enum Orientation {
		ORIENTATION_HORIZONTAL,
		ORIENTATION_VERTICAL,
	};

	enum FixedSizeScaleMode {
		FIXED_SIZE_SCALE_DISABLE,
		FIXED_SIZE_SCALE_INTEGER_ONLY,
		FIXED_SIZE_SCALE_ENABLED,
	};

	enum InlineAlignment {
		INLINE_ALIGNMENT_CENTER = 5,
	};

	// Oversampling levels in use by viewports; the base server keeps nothing per level.
	virtual void reference_oversampling_level(double /*p_level*/) {}
	virtual void unreference_oversampling_level(double /*p_level*/) {}

	// Identity, features and support data.
	virtual bool has_feature(Feature p_feature) const = 0;
	virtual String get_name() const = 0;
	virtual int64_t get_features() const = 0;
	virtual void free_rid(const RID &p_rid) = 0;
	virtual bool has(const RID &p_rid) = 0;
	virtual bool load_support_data(const String &p_filename) = 0;
	virtual String get_support_data_filename() const = 0;

	// Fonts.
	virtual RID create_font() = 0;
	virtual void font_set_fixed_size(const RID &p_font_rid, int64_t p_fixed_size) = 0;
	virtual int64_t font_get_fixed_size(const RID &p_font_rid) const = 0;
	virtual void font_set_fixed_size_scale_mode(const RID &p_font_rid, FixedSizeScaleMode p_mode) = 0;
	virtual FixedSizeScaleMode font_get_fixed_size_scale_mode(const RID &p_font_rid) const = 0;
	virtual Array font_get_size_cache_list(const RID &p_font_rid) const = 0;
	virtual void font_clear_size_cache(const RID &p_font_rid) = 0;
	virtual void font_remove_size_cache(const RID &p_font_rid, const Vector2i &p_size) = 0;
	virtual Array font_get_size_cache_info(const RID &p_font_rid) const = 0;
	virtual void font_set_ascent(const RID &p_font_rid, int64_t p_size, double p_ascent) = 0;
	virtual double font_get_ascent(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_descent(const RID &p_font_rid, int64_t p_size, double p_descent) = 0;
	virtual double font_get_descent(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_underline_position(const RID &p_font_rid, int64_t p_size, double p_position) = 0;
	virtual double font_get_underline_position(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_underline_thickness(const RID &p_font_rid, int64_t p_size, double p_thickness) = 0;
	virtual double font_get_underline_thickness(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual void font_set_scale(const RID &p_font_rid, int64_t p_size, double p_scale) = 0;
	virtual double font_get_scale(const RID &p_font_rid, int64_t p_size) const = 0;
	virtual int64_t font_get_texture_count(const RID &p_font_rid, const Vector2i &p_size) const = 0;
	virtual void font_clear_textures(const RID &p_font_rid, const Vector2i &p_size) = 0;
	virtual void font_remove_texture(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index) = 0;
	virtual void font_set_texture_image(const RID &p_font_rid, const Vector2i &p_size, int64_t p_texture_index,
			const Ref<Image> &p_image) = 0;
	virtual Ref<Image> font_get_texture_image(const RID &p_font_rid, const Vector2i &p_size,
			int64_t p_texture_index) const = 0;
	virtual PackedInt32Array font_get_glyph_list(const RID &p_font_rid, const Vector2i &p_size) const = 0;
	virtual void font_clear_glyphs(const RID &p_font_rid, const Vector2i &p_size) = 0;
	virtual void font_remove_glyph(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) = 0;
	virtual Vector2 font_get_glyph_advance(const RID &p_font_rid, int64_t p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_advance(const RID &p_font_rid, int64_t p_size, int64_t p_glyph,
			const Vector2 &p_advance) = 0;
	virtual Vector2 font_get_glyph_offset(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_offset(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph,
			const Vector2 &p_offset) = 0;
	virtual Vector2 font_get_glyph_size(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_size(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph,
			const Vector2 &p_glyph_size) = 0;
	virtual Rect2 font_get_glyph_uv_rect(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual void font_set_glyph_uv_rect(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph,
			const Rect2 &p_uv_rect) = 0;
	virtual int64_t font_get_glyph_texture_idx(const RID &p_font_rid, const Vector2i &p_size,
			int64_t p_glyph) const = 0;
	virtual void font_set_glyph_texture_idx(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph,
			int64_t p_texture_idx) = 0;
	virtual RID font_get_glyph_texture_rid(const RID &p_font_rid, const Vector2i &p_size, int64_t p_glyph) const = 0;
	virtual Vector2 font_get_glyph_texture_size(const RID &p_font_rid, const Vector2i &p_size,
			int64_t p_glyph) const = 0;
	virtual int64_t font_get_glyph_index(const RID &p_font_rid, int64_t p_size, int64_t p_char,
			int64_t p_variation_selector) const = 0;
	virtual int64_t font_get_char_from_glyph_index(const RID &p_font_rid, int64_t p_size,
			int64_t p_glyph_index) const = 0;
	virtual bool font_has_char(const RID &p_font_rid, int64_t p_char) const = 0;
	virtual String font_get_supported_chars(const RID &p_font_rid) const = 0;
	virtual PackedInt32Array font_get_supported_glyphs(const RID &p_font_rid) const = 0;
	virtual void font_draw_glyph(const RID &p_font, const RID &p_canvas, int64_t p_size, const Vector2 &p_pos,
			int64_t p_index, const Color &p_color = Color(1, 1, 1), float p_oversampling = 0.0f) const = 0;
	virtual void font_draw_glyph_outline(const RID &p_font, const RID &p_canvas, int64_t p_size,
			int64_t p_outline_size, const Vector2 &p_pos, int64_t p_index, const Color &p_color = Color(1, 1, 1),
			float p_oversampling = 0.0f) const = 0;

	// Shaped text.
	virtual RID create_shaped_text(Direction p_direction = DIRECTION_AUTO,
			Orientation p_orientation = ORIENTATION_HORIZONTAL) = 0;
	virtual void shaped_text_clear(const RID &p_shaped) = 0;
	virtual RID shaped_text_duplicate(const RID &p_shaped) = 0;
	virtual bool shaped_text_add_string(const RID &p_shaped, const String &p_text, const Array &p_fonts,
			int64_t p_size, const Dictionary &p_opentype_features = Dictionary(),
			const String &p_language = String(), const Variant &p_meta = Variant()) = 0;
	virtual bool shaped_text_add_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
			InlineAlignment p_inline_align = INLINE_ALIGNMENT_CENTER, int64_t p_length = 1,
			double p_baseline = 0.0) = 0;
	virtual bool shaped_text_resize_object(const RID &p_shaped, const Variant &p_key, const Vector2 &p_size,
			InlineAlignment p_inline_align = INLINE_ALIGNMENT_CENTER, double p_baseline = 0.0) = 0;
	virtual bool shaped_text_has_object(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual int64_t shaped_get_span_count(const RID &p_shaped) const = 0;
	virtual Variant shaped_get_span_meta(const RID &p_shaped, int64_t p_index) const = 0;
	virtual Variant shaped_get_span_embedded_object(const RID &p_shaped, int64_t p_index) const = 0;
	virtual void shaped_set_span_update_font(const RID &p_shaped, int64_t p_index, const Array &p_fonts,
			int64_t p_size, const Dictionary &p_opentype_features = Dictionary()) = 0;
	virtual RID shaped_text_substr(const RID &p_shaped, int64_t p_start, int64_t p_length) const = 0;
	virtual RID shaped_text_get_parent(const RID &p_shaped) const = 0;
	virtual bool shaped_text_shape(const RID &p_shaped) = 0;
	virtual bool shaped_text_is_ready(const RID &p_shaped) const = 0;
	virtual const Glyph *shaped_text_get_glyphs(const RID &p_shaped) const = 0;
	virtual const Glyph *shaped_text_sort_logical(const RID &p_shaped) = 0;
	virtual int64_t shaped_text_get_glyph_count(const RID &p_shaped) const = 0;
	virtual Vector2i shaped_text_get_range(const RID &p_shaped) const = 0;
	virtual int64_t shaped_text_get_trim_pos(const RID &p_shaped) const = 0;
	virtual int64_t shaped_text_get_ellipsis_pos(const RID &p_shaped) const = 0;
	virtual const Glyph *shaped_text_get_ellipsis_glyphs(const RID &p_shaped) const = 0;
	virtual int64_t shaped_text_get_ellipsis_glyph_count(const RID &p_shaped) const = 0;
	virtual Array shaped_text_get_objects(const RID &p_shaped) const = 0;
	virtual Rect2 shaped_text_get_object_rect(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual Vector2i shaped_text_get_object_range(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual int64_t shaped_text_get_object_glyph(const RID &p_shaped, const Variant &p_key) const = 0;
	virtual Vector2 shaped_text_get_size(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_ascent(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_descent(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_width(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_underline_position(const RID &p_shaped) const = 0;
	virtual double shaped_text_get_underline_thickness(const RID &p_shaped) const = 0;

	// Releases what the service holds before the servers go; nothing by default.
	virtual void cleanup() {}
};
