// RendererCameraAttributes: freeing a record.
#include "servers/rendering/storage/camera_attributes_storage.h"

#include "core/os/error_macros.h"

void RendererCameraAttributes::camera_attributes_free(RID p_rid) {
	CameraAttributes *cam_attributes = camera_attributes_owner.get_or_null(p_rid);
	ERR_FAIL_NULL(cam_attributes);
	camera_attributes_owner.free(p_rid);
}
