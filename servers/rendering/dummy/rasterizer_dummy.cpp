// RasterizerDummy: creating and destroying the dummy renderers and storages, and frame counting.
#include "servers/rendering/dummy/rasterizer_dummy.h"

#include "core/os/memory.h"
#include "servers/rendering/dummy/rasterizer_canvas_dummy.h"
#include "servers/rendering/dummy/rasterizer_scene_dummy.h"
#include "servers/rendering/dummy/storage/material_storage.h"
#include "servers/rendering/dummy/storage/mesh_storage.h"
#include "servers/rendering/dummy/storage/effect_storages.h"
#include "servers/rendering/dummy/storage/light_storage.h"
#include "servers/rendering/dummy/storage/texture_storage.h"
#include "servers/rendering/dummy/storage/utilities.h"
#include "servers/rendering/rendering_display_hooks.h"

RendererCompositor *RasterizerDummy::_create_current() {
	return memnew<RasterizerDummy>();
}

void RasterizerDummy::make_current() {
	create_func = _create_current;
	low_end = false;
}

RasterizerDummy::RasterizerDummy() {
	canvas = memnew<RasterizerCanvasDummy>();
	scene = memnew<RasterizerSceneDummy>();
	fog = memnew<RendererDummy::Fog>();
	gi = memnew<RendererDummy::GI>();
	light_storage = memnew<RendererDummy::LightStorage>();
	material_storage = memnew<RendererDummy::MaterialStorage>();
	mesh_storage = memnew<RendererDummy::MeshStorage>();
	particles_storage = memnew<RendererDummy::ParticlesStorage>();
	texture_storage = memnew<RendererDummy::TextureStorage>();
	utilities = memnew<RendererDummy::Utilities>();
}

RasterizerDummy::~RasterizerDummy() {
	memdelete(canvas);
	memdelete(scene);
	memdelete(fog);
	memdelete(gi);
	memdelete(light_storage);
	memdelete(material_storage);
	memdelete(mesh_storage);
	memdelete(particles_storage);
	memdelete(texture_storage);
	memdelete(utilities);
}

RendererCanvasRender *RasterizerDummy::get_canvas() {
	return canvas;
}
RendererSceneRender *RasterizerDummy::get_scene() {
	return scene;
}
RendererFog *RasterizerDummy::get_fog() {
	return fog;
}
RendererGI *RasterizerDummy::get_gi() {
	return gi;
}
RendererLightStorage *RasterizerDummy::get_light_storage() {
	return light_storage;
}
RendererMaterialStorage *RasterizerDummy::get_material_storage() {
	return material_storage;
}
RendererMeshStorage *RasterizerDummy::get_mesh_storage() {
	return mesh_storage;
}
RendererParticlesStorage *RasterizerDummy::get_particles_storage() {
	return particles_storage;
}
RendererTextureStorage *RasterizerDummy::get_texture_storage() {
	return texture_storage;
}
RendererUtilities *RasterizerDummy::get_utilities() {
	return utilities;
}

void RasterizerDummy::begin_frame(double p_frame_step) {
	frame++;
	delta = p_frame_step;
	time += p_frame_step;
}

void RasterizerDummy::end_frame(bool p_present) {
	if (p_present && RenderingDisplayHooks::swap_buffers) {
		RenderingDisplayHooks::swap_buffers();
	}
}
