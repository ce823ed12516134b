// CameraFeed: one source of camera images, delivered through two plane textures that keep their RIDs.
#pragma once

#include "core/math/transform_2d.h"
#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/object/zmvirtual.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"
#include "servers/camera/camera_server.h"

class Image;

// No capture source exists here: scripts and extensions push frames, and may override the four
// capture operations (_activate_feed, _deactivate_feed, _set_format, _get_formats) by name.
class CameraFeed : public RefCounted {
	ZMCLASS(CameraFeed, RefCounted);

public:
	enum FeedDataType {
		FEED_NOIMAGE,
		FEED_RGB,
		FEED_YCBCR,
		FEED_YCBCR_SEP,
		FEED_EXTERNAL,
	};

	enum FeedPosition {
		FEED_UNSPECIFIED,
		FEED_FRONT,
		FEED_BACK,
	};

	// What a capture source says about one of its formats; the base feed only creates and releases them.
	struct FeedFormatInfo {
		int32_t width = 0;
		int32_t height = 0;
		String format;
		int32_t frame_numerator = 0;
		int32_t frame_denominator = 0;
		int32_t pixel_format = 0;
	};

private:
	int32_t id = 0;
	const StringName format_changed_signal_name = "format_changed";
	const StringName frame_changed_signal_name = "frame_changed";
	String name = "???";
	FeedDataType datatype = FEED_RGB;
	FeedPosition position = FEED_UNSPECIFIED;
	Transform2D transform = Transform2D(1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f);
	int32_t image_width = 0;
	int32_t image_height = 0;
	Vector<FeedFormatInfo> formats;
	Dictionary format_parameters;
	int32_t current_format_index = -1;
	bool active = false;
	RID plane_textures[CameraServer::FEED_IMAGES];

	void _queue_signal(const StringName &p_signal);
	void _update_plane(CameraServer::FeedImage p_plane, const Ref<Image> &p_image);
	void _replace_plane(CameraServer::FeedImage p_plane, const Ref<Image> &p_image);
	void _take_frame(FeedDataType p_datatype, const Ref<Image> &p_plane_0, const Ref<Image> &p_plane_1);
	bool _has_shape(FeedDataType p_datatype, int32_t p_width, int32_t p_height) const;

protected:
	static void _bind_methods();

	// What a capture source implements, by script or native extension, in place of the base behaviour.
	ZMVIRTUAL(bool, _activate_feed)
	ZMVIRTUAL(void, _deactivate_feed)
	ZMVIRTUAL(bool, _set_format, int32_t, Dictionary)
	ZMVIRTUAL_CONST(Array, _get_formats)

public:
	CameraFeed();
	~CameraFeed() override;

	int32_t get_id() const { return id; }
	String get_name() const { return name; }
	void set_name(const String &p_name) { name = p_name; }
	FeedPosition get_position() const { return position; }
	void set_position(FeedPosition p_position) { position = p_position; }
	Transform2D get_transform() const { return transform; }
	void set_transform(const Transform2D &p_transform) { transform = p_transform; }
	bool is_active() const { return active; }
	void set_active(bool p_active);
	FeedDataType get_datatype() const { return datatype; }
	int32_t get_image_width() const { return image_width; }
	int32_t get_image_height() const { return image_height; }

	void set_rgb_image(const Ref<Image> &p_rgb_img);
	void set_ycbcr_image(const Ref<Image> &p_ycbcr_img);
	void set_ycbcr_images(const Ref<Image> &p_y_img, const Ref<Image> &p_cbcr_img);
	void set_external(int32_t p_width, int32_t p_height);

	uint64_t get_texture_tex_id(CameraServer::FeedImage p_which);
	RID get_plane_texture(CameraServer::FeedImage p_which) const;

	virtual bool set_format(int32_t p_index, const Dictionary &p_parameters);
	virtual Array get_formats() const;
	virtual FeedFormatInfo get_selected_format();
	virtual bool activate_feed();
	virtual void deactivate_feed();
};

VARIANT_ENUM_CAST(CameraFeed::FeedDataType)
VARIANT_ENUM_CAST(CameraFeed::FeedPosition)
