// RendererSceneCull: camera, sky and compositor records.
#include "servers/rendering/renderer_scene_cull.h"

#include "core/io/image.h"
#include "core/os/error_macros.h"
#include "servers/rendering/renderer_scene_render.h"

RendererSceneCull::RendererSceneCull() {
	camera_owner.set_description("Camera");
	sky_owner.set_description("Sky");
	compositor_effect_owner.set_description("CompositorEffect");
	compositor_owner.set_description("Compositor");
}

void RendererSceneCull::camera_set_perspective(RID p_camera, float p_fovy_degrees, float p_z_near, float p_z_far) {
	Camera *camera = camera_owner.get_or_null(p_camera);
	ERR_FAIL_NULL(camera);
	camera->fov = p_fovy_degrees;
	camera->z_near = p_z_near;
	camera->z_far = p_z_far;
}

void RendererSceneCull::camera_set_transform(RID p_camera, const Transform3D &p_transform) {
	Camera *camera = camera_owner.get_or_null(p_camera);
	ERR_FAIL_NULL(camera);
	camera->transform = p_transform;
}

void RendererSceneCull::camera_set_cull_mask(RID p_camera, uint32_t p_layers) {
	Camera *camera = camera_owner.get_or_null(p_camera);
	ERR_FAIL_NULL(camera);
	camera->visible_layers = p_layers;
}

void RendererSceneCull::sky_set_radiance_size(RID p_sky, int p_radiance_size) {
	Sky *sky = sky_owner.get_or_null(p_sky);
	ERR_FAIL_NULL(sky);
	sky->radiance_size = p_radiance_size;
}

void RendererSceneCull::sky_set_mode(RID p_sky, RenderingServerEnums::SkyMode p_mode) {
	Sky *sky = sky_owner.get_or_null(p_sky);
	ERR_FAIL_NULL(sky);
	sky->mode = p_mode;
}

void RendererSceneCull::sky_set_material(RID p_sky, RID p_material) {
	Sky *sky = sky_owner.get_or_null(p_sky);
	ERR_FAIL_NULL(sky);
	sky->material = p_material;
}

// Baking needs the scene renderer's sky drawing; without it there is no image.
Ref<Image> RendererSceneCull::sky_bake_panorama(RID p_sky, float, bool, const Vector2i &) {
	const Sky *sky = sky_owner.get_or_null(p_sky);
	ERR_FAIL_NULL_V(sky, Ref<Image>());
	return Ref<Image>();
}

void RendererSceneCull::compositor_effect_set_enabled(RID p_effect, bool p_enabled) {
	CompositorEffect *effect = compositor_effect_owner.get_or_null(p_effect);
	ERR_FAIL_NULL(effect);
	effect->enabled = p_enabled;
}

bool RendererSceneCull::free(RID p_rid) {
	if (camera_owner.owns(p_rid)) {
		camera_owner.free(p_rid);
	} else if (sky_owner.owns(p_rid)) {
		sky_owner.free(p_rid);
	} else if (compositor_effect_owner.owns(p_rid)) {
		compositor_effect_owner.free(p_rid);
	} else if (compositor_owner.owns(p_rid)) {
		compositor_owner.free(p_rid);
	} else {
		// Camera attributes and the scene renderer's own records.
		return scene_render != nullptr && scene_render->free(p_rid);
	}
	return true;
}
