// RendererTextureStorage: the back-end interface that keeps textures and canvas textures.
#pragma once

#include "core/io/image.h"
#include "core/math/color.h"
#include "core/os/mutex.h"
#include "core/string/string.h"
#include "core/templates/rid.h"
#include "servers/rendering/rendering_server_enums.h"

template <typename T>
class Ref;

class RendererTextureStorage {
	// Set from the calling thread, read by the render thread.
	Color default_clear_color = Color(0, 0, 0, 1);
	mutable BinaryMutex default_clear_color_mutex;

public:
	Color get_default_clear_color() const {
		MutexLock lock(default_clear_color_mutex);
		return default_clear_color;
	}
	void set_default_clear_color(const Color &p_color) {
		MutexLock lock(default_clear_color_mutex);
		default_clear_color = p_color;
	}

	virtual RID canvas_texture_allocate() = 0;
	virtual void canvas_texture_initialize(RID p_rid) = 0;
	virtual void canvas_texture_free(RID p_rid) = 0;
	virtual void canvas_texture_set_channel(RID p_canvas_texture, RenderingServerEnums::CanvasTextureChannel p_channel,
			RID p_texture) = 0;
	virtual void canvas_texture_set_shading_parameters(RID p_canvas_texture, const Color &p_base, float p_shininess) = 0;
	virtual void canvas_texture_set_texture_filter(RID p_canvas_texture,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) = 0;
	virtual void canvas_texture_set_texture_repeat(RID p_canvas_texture,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) = 0;

	virtual RID texture_allocate() = 0;
	virtual void texture_free(RID p_rid) = 0;
	virtual void texture_2d_initialize(RID p_texture, const Ref<Image> &p_image) = 0;
	virtual void texture_proxy_initialize(RID p_texture, RID p_base) = 0;
	virtual void texture_2d_update(RID p_texture, const Ref<Image> &p_image, int p_layer) = 0;
	virtual void texture_proxy_update(RID p_proxy, RID p_base) = 0;
	virtual void texture_2d_placeholder_initialize(RID p_texture) = 0;
	virtual Ref<Image> texture_2d_get(RID p_texture) const = 0;
	virtual Ref<Image> texture_2d_layer_get(RID p_texture, int p_layer) const = 0;
	virtual void texture_replace(RID p_texture, RID p_by_texture) = 0;
	virtual void texture_set_size_override(RID p_texture, int p_width, int p_height) = 0;
	virtual void texture_set_path(RID p_texture, const String &p_path) = 0;
	virtual String texture_get_path(RID p_texture) const = 0;
	virtual Image::Format texture_get_format(RID p_texture) const = 0;

	// Render targets.
	virtual RID render_target_create() = 0;
	virtual void render_target_free(RID p_rid) = 0;
	virtual RID render_target_get_texture(RID p_render_target) = 0;

	virtual ~RendererTextureStorage() = default;
};
