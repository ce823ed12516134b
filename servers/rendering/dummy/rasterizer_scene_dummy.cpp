// RasterizerSceneDummy: geometry instances from a paged pool, and freeing camera attributes.
#include "servers/rendering/dummy/rasterizer_scene_dummy.h"

#include "core/os/error_macros.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/camera_attributes_storage.h"
#include "servers/rendering/storage/utilities.h"

RenderGeometryInstance *RasterizerSceneDummy::geometry_instance_create(RID p_base) {
	const RenderingServerEnums::InstanceType type = RenderingServerGlobals::utilities->get_base_type(p_base);
	ERR_FAIL_COND_V(!((1 << type) & RenderingServerEnums::INSTANCE_GEOMETRY_MASK), nullptr);
	return geometry_instance_alloc.alloc();
}

void RasterizerSceneDummy::geometry_instance_free(RenderGeometryInstance *p_geometry_instance) {
	GeometryInstanceDummy *ginstance = static_cast<GeometryInstanceDummy *>(p_geometry_instance);
	ERR_FAIL_NULL(ginstance);
	geometry_instance_alloc.free(ginstance);
}

// Environments and compositors join these with the 3D scene work.
bool RasterizerSceneDummy::free(RID p_rid) {
	RendererCameraAttributes *camera_attributes = RenderingServerGlobals::camera_attributes;
	if (camera_attributes && camera_attributes->owns_camera_attributes(p_rid)) {
		camera_attributes->camera_attributes_free(p_rid);
		return true;
	}
	return false;
}
