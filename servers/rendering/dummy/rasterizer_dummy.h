// RasterizerDummy: the back end of headless runs, answering every call and drawing nothing.
#pragma once

#include "servers/rendering/renderer_compositor.h"

#include <cstdint>

class RasterizerCanvasDummy;
class RasterizerSceneDummy;
namespace RendererDummy {
class Fog;
class GI;
class LightStorage;
class MaterialStorage;
class MeshStorage;
class ParticlesStorage;
class TextureStorage;
class Utilities;
} // namespace RendererDummy

class RasterizerDummy : public RendererCompositor {
	uint64_t frame = 1;
	double delta = 0.0;
	double time = 0.0;
	RasterizerCanvasDummy *canvas = nullptr;
	RasterizerSceneDummy *scene = nullptr;
	RendererDummy::Fog *fog = nullptr;
	RendererDummy::GI *gi = nullptr;
	RendererDummy::LightStorage *light_storage = nullptr;
	RendererDummy::MaterialStorage *material_storage = nullptr;
	RendererDummy::MeshStorage *mesh_storage = nullptr;
	RendererDummy::ParticlesStorage *particles_storage = nullptr;
	RendererDummy::TextureStorage *texture_storage = nullptr;
	RendererDummy::Utilities *utilities = nullptr;

public:
	// The function make_current registers; the headless display server selects it.
	static RendererCompositor *_create_current();
	static void make_current();

	RendererCanvasRender *get_canvas() override;
	RendererSceneRender *get_scene() override;
	RendererFog *get_fog() override;
	RendererGI *get_gi() override;
	RendererLightStorage *get_light_storage() override;
	RendererMaterialStorage *get_material_storage() override;
	RendererMeshStorage *get_mesh_storage() override;
	RendererParticlesStorage *get_particles_storage() override;
	RendererTextureStorage *get_texture_storage() override;
	RendererUtilities *get_utilities() override;

	void set_boot_image(const Ref<Image> &, const Color &, RenderingServerEnums::SplashStretchMode, bool) override {}
	void initialize() override {}
	void begin_frame(double p_frame_step) override;
	void blit_render_targets_to_screen(int, const BlitToScreen *, int) override {}
	bool is_opengl() override { return false; }
	void gl_end_frame(bool) override {}
	void end_frame(bool p_present) override;
	void finalize() override {}
	uint64_t get_frame_number() const override { return frame; }
	double get_frame_delta_time() const override { return delta; }
	double get_total_time() const override { return time; }
	bool can_create_resources_async() const override { return false; }

	RasterizerDummy();
	~RasterizerDummy() override;
};
