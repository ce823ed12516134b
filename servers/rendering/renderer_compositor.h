// RendererCompositor: the root of a rendering back end, handing out its renderers and storages.
#pragma once

#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/vector2.h"
#include "core/templates/rid.h"
#include "servers/rendering/rendering_server_enums.h"

#include <cstdint>

class Image;
class RendererCanvasRender;
class RendererFog;
class RendererGI;
class RendererLightStorage;
class RendererMaterialStorage;
class RendererMeshStorage;
class RendererParticlesStorage;
class RendererSceneRender;
class RendererTextureStorage;
class RendererUtilities;
struct Color;
template <typename T>
class Ref;

// One render target to be shown on a screen.
struct BlitToScreen {
	RID render_target;
	Rect2 src_rect = Rect2(0.0, 0.0, 1.0, 1.0);
	Rect2i dst_rect;
	bool use_layer = false;
	uint32_t layer = 0;
	bool apply_lens_distortion = false;
	Vector2 eye_center;
	float k1 = 0.0f;
	float k2 = 0.0f;
	float upscale = 1.0f;
	float aspect_ratio = 1.0f;
};

class RendererCompositor {
	static RendererCompositor *singleton;

protected:
	bool xr_enabled = false;

public:
	// Registered by the display server that set up the back end, before the rendering server exists.
	static RendererCompositor *(*create_func)();
	static bool low_end;

	static RendererCompositor *create();
	static RendererCompositor *get_singleton() { return singleton; }

	virtual RendererCanvasRender *get_canvas() = 0;
	virtual RendererSceneRender *get_scene() = 0;
	virtual RendererFog *get_fog() = 0;
	virtual RendererGI *get_gi() = 0;
	virtual RendererLightStorage *get_light_storage() = 0;
	virtual RendererMaterialStorage *get_material_storage() = 0;
	virtual RendererMeshStorage *get_mesh_storage() = 0;
	virtual RendererParticlesStorage *get_particles_storage() = 0;
	virtual RendererTextureStorage *get_texture_storage() = 0;
	virtual RendererUtilities *get_utilities() = 0;

	virtual void set_boot_image(const Ref<Image> &p_image, const Color &p_color,
			RenderingServerEnums::SplashStretchMode p_stretch_mode, bool p_use_filter) = 0;
	virtual void initialize() = 0;
	virtual void begin_frame(double p_frame_step) = 0;
	virtual void blit_render_targets_to_screen(int p_screen, const BlitToScreen *p_render_targets, int p_amount) = 0;
	virtual bool is_opengl() = 0;
	virtual void gl_end_frame(bool p_swap_buffers) = 0;
	virtual void end_frame(bool p_present) = 0;
	virtual void finalize() = 0;
	virtual uint64_t get_frame_number() const = 0;
	virtual double get_frame_delta_time() const = 0;
	virtual double get_total_time() const = 0;
	virtual bool can_create_resources_async() const = 0;
	virtual bool is_xr_enabled() const { return xr_enabled; }

	RendererCompositor();
	virtual ~RendererCompositor();
};
