// RendererCameraAttributes: the camera attribute records shared by every back end.
#pragma once

#include "core/templates/rid.h"
#include "core/templates/rid_owner.h"

class RendererCameraAttributes {
public:
	struct CameraAttributes {
		float exposure_multiplier = 1.0f;
		float exposure_normalization = 1.0f;
	};

private:
	RID_Owner<CameraAttributes, true> camera_attributes_owner;

public:
	RID camera_attributes_allocate() { return camera_attributes_owner.allocate_rid(); }
	void camera_attributes_initialize(RID p_rid) { camera_attributes_owner.initialize_rid(p_rid); }
	bool owns_camera_attributes(RID p_rid) const { return camera_attributes_owner.owns(p_rid); }
	void camera_attributes_free(RID p_rid);

	RendererCameraAttributes() { camera_attributes_owner.set_description("CameraAttributes"); }
};
