// Texture2D: the abstract 2D texture resource.
#pragma once

#include "core/io/image.h"
#include "core/io/resource.h"
#include "core/math/rect2.h"
#include "servers/rendering/rendering_server.h"

// What servers and 2D items need of a texture before the texture resources exist: a class to hold
// references to, its pixels, its size and how it draws itself on a canvas item. Header-only, because
// the servers library links below scene.
class Texture2D : public Resource {
	ZMCLASS(Texture2D, Resource);

public:
	// The texture's pixels, null when it has none.
	virtual Ref<Image> get_image() const { return Ref<Image>(); }
	virtual int get_width() const { return 0; }
	virtual int get_height() const { return 0; }
	virtual Vector2 get_size() const { return Vector2(float(get_width()), float(get_height())); }
	virtual bool is_pixel_opaque(int /*p_x*/, int /*p_y*/) const { return true; }
	virtual bool has_alpha() const { return false; }
	String get_class_for_saving() const override { return "Texture2D"; }

	virtual void draw(RID p_canvas_item, const Vector2 &p_pos, const Color &p_modulate = Color(1, 1, 1),
			bool p_transpose = false) const {
		RenderingServer::get_singleton()->canvas_item_add_texture_rect(p_canvas_item, Rect2(p_pos, get_size()),
				get_rid(), false, p_modulate, p_transpose);
	}
	virtual void draw_rect(RID p_canvas_item, const Rect2 &p_rect, bool p_tile = false,
			const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false) const {
		RenderingServer::get_singleton()->canvas_item_add_texture_rect(p_canvas_item, p_rect, get_rid(), p_tile,
				p_modulate, p_transpose);
	}
	virtual void draw_rect_region(RID p_canvas_item, const Rect2 &p_rect, const Rect2 &p_src_rect,
			const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false, bool p_clip_uv = true) const {
		RenderingServer::get_singleton()->canvas_item_add_texture_rect_region(p_canvas_item, p_rect, get_rid(),
				p_src_rect, p_modulate, p_transpose, p_clip_uv);
	}
};
