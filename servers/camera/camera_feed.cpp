// CameraFeed: frames into plane textures, activation, the capture overrides and the script registration.
#include "servers/camera/camera_feed.h"

#include "core/io/image.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "servers/rendering/rendering_server.h"

CameraFeed::CameraFeed() {
	CameraServer *server = CameraServer::get_singleton();
	if (server) {
		id = server->find_free_id();
	} else {
		// Without a server no id can be handed out; the feed keeps 0, which no listed feed carries.
		ERR_PRINT("A CameraFeed needs the CameraServer for its id.");
	}
	RenderingServer *rendering_server = RenderingServer::get_singleton();
	ERR_FAIL_NULL(rendering_server);
	plane_textures[CameraServer::FEED_Y_IMAGE] = rendering_server->texture_2d_placeholder_create();
	plane_textures[CameraServer::FEED_CBCR_IMAGE] = rendering_server->texture_2d_placeholder_create();
}

CameraFeed::~CameraFeed() {
	RenderingServer *rendering_server = RenderingServer::get_singleton();
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	for (const RID &texture : plane_textures) {
		if (texture.is_valid()) {
			rendering_server->free_rid(texture);
		}
	}
}

// Listeners never run inside a frame operation: the signal is emitted when the caller's queue flushes.
void CameraFeed::_queue_signal(const StringName &p_signal) {
	const Variant signal = p_signal;
	const Variant *arguments[1] = { &signal };
	queue_deferred_call("emit_signal", arguments, 1);
}

// A frame of the same shape refreshes the plane's pixels in place.
void CameraFeed::_update_plane(CameraServer::FeedImage p_plane, const Ref<Image> &p_image) {
	RenderingServer::get_singleton()->texture_2d_update(plane_textures[p_plane], p_image, 0);
}

// A frame of a new shape gets a new texture, moved behind the plane's RID so that users keep it.
void CameraFeed::_replace_plane(CameraServer::FeedImage p_plane, const Ref<Image> &p_image) {
	RenderingServer *rendering_server = RenderingServer::get_singleton();
	rendering_server->texture_replace(plane_textures[p_plane], rendering_server->texture_2d_create(p_image));
}

bool CameraFeed::_has_shape(FeedDataType p_datatype, int32_t p_width, int32_t p_height) const {
	return datatype == p_datatype && image_width == p_width && image_height == p_height;
}

void CameraFeed::set_active(bool p_active) {
	if (p_active == active) {
		return;
	}
	if (!p_active) {
		deactivate_feed();
		active = false;
		return;
	}
	if (activate_feed()) {
		active = true;
	}
}

// One accepted frame: the planes are refreshed in place when the shape is unchanged, else replaced
// and format_changed is queued first. The size comes from plane 0 alone: a second plane follows
// whatever subsampling the source uses.
void CameraFeed::_take_frame(FeedDataType p_datatype, const Ref<Image> &p_plane_0, const Ref<Image> &p_plane_1) {
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	const int32_t width = p_plane_0->get_width();
	const int32_t height = p_plane_0->get_height();
	if (_has_shape(p_datatype, width, height)) {
		_update_plane(CameraServer::FEED_Y_IMAGE, p_plane_0);
		if (p_plane_1.is_valid()) {
			_update_plane(CameraServer::FEED_CBCR_IMAGE, p_plane_1);
		}
	} else {
		image_width = width;
		image_height = height;
		_replace_plane(CameraServer::FEED_Y_IMAGE, p_plane_0);
		if (p_plane_1.is_valid()) {
			_replace_plane(CameraServer::FEED_CBCR_IMAGE, p_plane_1);
		}
		_queue_signal(format_changed_signal_name);
	}
	datatype = p_datatype;
	_queue_signal(frame_changed_signal_name);
}

void CameraFeed::set_rgb_image(const Ref<Image> &p_rgb_img) {
	ERR_FAIL_COND(p_rgb_img.is_null());
	if (active) {
		_take_frame(FEED_RGB, p_rgb_img, Ref<Image>());
	}
}

void CameraFeed::set_ycbcr_image(const Ref<Image> &p_ycbcr_img) {
	ERR_FAIL_COND(p_ycbcr_img.is_null());
	if (active) {
		_take_frame(FEED_YCBCR, p_ycbcr_img, Ref<Image>());
	}
}

void CameraFeed::set_ycbcr_images(const Ref<Image> &p_y_img, const Ref<Image> &p_cbcr_img) {
	ERR_FAIL_COND(p_y_img.is_null());
	ERR_FAIL_COND(p_cbcr_img.is_null());
	if (active) {
		_take_frame(FEED_YCBCR_SEP, p_y_img, p_cbcr_img);
	}
}

void CameraFeed::set_external(int32_t p_width, int32_t p_height) {
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	if (!_has_shape(FEED_EXTERNAL, p_width, p_height)) {
		image_width = p_width;
		image_height = p_height;
		// The external texture of that size (RenderingServer::texture_external_create with buffer 0) is to
		// replace plane 0 here, once the rendering server offers external textures.
		_queue_signal(format_changed_signal_name);
	}
	datatype = FEED_EXTERNAL;
	_queue_signal(frame_changed_signal_name);
}

uint64_t CameraFeed::get_texture_tex_id(CameraServer::FeedImage p_which) {
	ERR_FAIL_INDEX_V(p_which, CameraServer::FEED_IMAGES, 0);
	ERR_FAIL_NULL_V(RenderingServer::get_singleton(), 0);
	// The plane texture's native handle (RenderingServer::texture_get_native_handle with sRGB off)
	// comes here once the rendering server answers it; no back end of this system has one.
	return 0;
}

RID CameraFeed::get_plane_texture(CameraServer::FeedImage p_which) const {
	ERR_FAIL_INDEX_V(p_which, CameraServer::FEED_IMAGES, RID());
	return plane_textures[p_which];
}

bool CameraFeed::activate_feed() {
	bool activated = true;
	_zmvirtual__activate_feed_call(activated);
	return activated;
}

void CameraFeed::deactivate_feed() {
	_zmvirtual__deactivate_feed_call();
}

bool CameraFeed::set_format(int32_t p_index, const Dictionary &p_parameters) {
	bool accepted = false;
	_zmvirtual__set_format_call(p_index, p_parameters, accepted);
	return accepted;
}

Array CameraFeed::get_formats() const {
	Array result;
	_zmvirtual__get_formats_call(result);
	return result;
}

CameraFeed::FeedFormatInfo CameraFeed::get_selected_format() {
	return FeedFormatInfo();
}

void CameraFeed::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_id"), &CameraFeed::get_id);
	ClassDB::bind_method(D_METHOD("is_active"), &CameraFeed::is_active);
	ClassDB::bind_method(D_METHOD("set_active"), &CameraFeed::set_active);
	ClassDB::bind_method(D_METHOD("get_name"), &CameraFeed::get_name);
	ClassDB::bind_method(D_METHOD("set_name"), &CameraFeed::set_name);
	ClassDB::bind_method(D_METHOD("get_position"), &CameraFeed::get_position);
	ClassDB::bind_method(D_METHOD("set_position"), &CameraFeed::set_position);
	ClassDB::bind_method(D_METHOD("get_transform"), &CameraFeed::get_transform);
	ClassDB::bind_method(D_METHOD("set_transform"), &CameraFeed::set_transform);
	ClassDB::bind_method(D_METHOD("set_rgb_image"), &CameraFeed::set_rgb_image);
	ClassDB::bind_method(D_METHOD("set_ycbcr_image"), &CameraFeed::set_ycbcr_image);
	ClassDB::bind_method(D_METHOD("set_ycbcr_images"), &CameraFeed::set_ycbcr_images);
	ClassDB::bind_method(D_METHOD("set_external"), &CameraFeed::set_external);
	ClassDB::bind_method(D_METHOD("get_texture_tex_id"), &CameraFeed::get_texture_tex_id);
	ClassDB::bind_method(D_METHOD("get_datatype"), &CameraFeed::get_datatype);
	ClassDB::bind_method(D_METHOD("get_formats"), &CameraFeed::get_formats);
	ClassDB::bind_method(D_METHOD("set_format"), &CameraFeed::set_format);

	ADD_SIGNAL(MethodInfo("frame_changed"));
	ADD_SIGNAL(MethodInfo("format_changed"));

	ADD_GROUP("Feed", "feed_");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "feed_is_active"), "set_active", "is_active");
	ADD_PROPERTY(PropertyInfo(Variant::TRANSFORM2D, "feed_transform"), "set_transform", "get_transform");
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "formats"), "", "get_formats");

	BIND_ENUM_CONSTANT(FEED_NOIMAGE);
	BIND_ENUM_CONSTANT(FEED_RGB);
	BIND_ENUM_CONSTANT(FEED_YCBCR);
	BIND_ENUM_CONSTANT(FEED_YCBCR_SEP);
	BIND_ENUM_CONSTANT(FEED_EXTERNAL);

	BIND_ENUM_CONSTANT(FEED_UNSPECIFIED);
	BIND_ENUM_CONSTANT(FEED_FRONT);
	BIND_ENUM_CONSTANT(FEED_BACK);
}
