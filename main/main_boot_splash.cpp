// Main::setup_boot_logo: what the window shows from the moment it exists until the first frame.
#include "main/main.h"

#include "core/config/project_settings.h"
#include "core/io/image.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "main/main_boot_images.h"
#include "servers/rendering/rendering_server.h"

namespace {

String boot_splash_resolve_path(const String &p_path) {
	if (!p_path.begins_with("uid://")) {
		return p_path;
	}
	const ResourceUID::ID id = ResourceUID::text_to_id(p_path);
	const ResourceUID *uids = ResourceUID::get_singleton();
	// An unknown id is not reported: the default splash simply applies.
	if (!uids || !uids->has_id(id)) {
		return String();
	}
	return uids->get_id_path(id).strip_edges();
}

// A splash file comes through the resource loaders that handle images.
Ref<Image> boot_splash_load(const String &p_path) {
	const Ref<Image> image = ResourceLoader::load(p_path, "Image");
	if (image.is_null() || image->is_empty()) {
		ERR_PRINT("Non-existing or invalid boot splash at '" + p_path + "'. " +
				(p_path.ends_with(".png") ? String() : String("The only supported format is PNG.")) +
				" Loading default splash.");
		return Ref<Image>();
	}
	return image;
}

} // namespace

void Main::setup_boot_logo() {
	const bool show_image = global_def("application/boot_splash/show_image", true, false, false, true);
	const int stretch_mode = global_def_with_info(PropertyInfo(Variant::INT, "application/boot_splash/stretch_mode",
														  PROPERTY_HINT_ENUM,
														  "Disabled,Keep,Keep Width,Keep Height,Cover,Ignore"),
			1, false, false, true);
	const bool use_filter = global_def("application/boot_splash/use_filter", true, false, false, true);
	const String path = boot_splash_resolve_path(global_def_with_info(
			PropertyInfo(Variant::STRING, "application/boot_splash/image", PROPERTY_HINT_FILE, "*.png"), String(),
			false, false, true));
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const Color boot_color = settings->get_setting_with_override("application/boot_splash/bg_color");
	RenderingServer *rendering = RenderingServer::get_singleton();

	Ref<Image> image;
	if (!show_image) {
		image = main_transparent_boot_image();
	} else if (!path.is_empty()) {
		image = boot_splash_load(path);
	}
	if (image.is_valid()) {
		rendering->set_boot_image_with_stretch(image, boot_color,
				RenderingServerEnums::SplashStretchMode(stretch_mode), use_filter);
	} else {
		// The project's stretch and filter choices were made for its own image, not this one.
		rendering->set_default_clear_color(boot_color);
		rendering->set_boot_image_with_stretch(main_default_boot_splash(), boot_color,
				RenderingServerEnums::SPLASH_STRETCH_MODE_DISABLED, true);
	}
	rendering->set_default_clear_color(settings->get_setting_with_override(
			"rendering/environment/defaults/default_clear_color"));
}
