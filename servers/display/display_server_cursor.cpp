// DisplayServer: turning a cursor resource (a texture or an image) into the image a platform shows.
#include "servers/display/display_server.h"

#include "core/io/image.h"
#include "scene/resources/texture.h"

// Reports name the interface's source, whichever file holds the body.
#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "servers/display/display_server"

// The block-compressed (VRAM) formats, which a platform cursor cannot show as they are.
static bool display_server_cursor_is_compressed(const Image &p_image) {
	return p_image.get_format() >= Image::FORMAT_DXT1 && p_image.get_format() <= Image::FORMAT_ASTC_8x8_HDR;
}

Ref<Image> DisplayServer::_get_cursor_image_from_resource(const Ref<Resource> &p_cursor, const Vector2 &p_hotspot) {
	Ref<Image> image;
	ERR_FAIL_COND_V_MSG(p_hotspot.x < 0 || p_hotspot.y < 0, image, "Hotspot outside cursor image.");

	if (const Texture2D *texture = Object::cast_to<Texture2D>(p_cursor.ptr())) {
		image = texture->get_image();
	} else if (Image *cursor_image = Object::cast_to<Image>(p_cursor.ptr())) {
		image = Ref<Image>(cursor_image);
	}
	ERR_FAIL_COND_V(image.is_null(), image);

	// Compared as floats, so a hotspot on the right or bottom edge passes and NaN fails no check.
	const struct {
		float width;
		float height;
	} image_size = { float(image->get_width()), float(image->get_height()) };
	// A rejected image is never handed back, even though the report names it.
	if (p_hotspot.x > image_size.width || p_hotspot.y > image_size.height) {
		ERR_REPORT(ERR_CONDITION_TEXT(p_hotspot.x > image_size.width || p_hotspot.y > image_size.height) " Returning: image",
				"Hotspot outside cursor image.");
		return Ref<Image>();
	}
	if (image_size.width > 256 || image_size.height > 256) {
		ERR_REPORT(ERR_CONDITION_TEXT(image_size.width > 256 || image_size.height > 256) " Returning: image",
				"Cursor image too big. Max supported size is 256x256.");
		return Ref<Image>();
	}

	if (display_server_cursor_is_compressed(*image)) {
		// No decompressor is registered with Image yet, so a compressed cursor cannot be turned into pixels.
		const Error err = ERR_UNAVAILABLE;
		ERR_FAIL_COND_V_MSG(err != OK, Ref<Image>(),
				"Couldn't decompress VRAM-compressed custom mouse cursor image. Switch to a lossless compression mode in the Import dock.");
	}
	return image;
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
