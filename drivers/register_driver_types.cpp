// Registration of the drivers' image coding with the core.
#include "drivers/register_driver_types.h"

#include "core/io/image.h"
#include "drivers/png/image_saver_png.h"

void register_core_driver_types() {
	Image::save_png_buffer_func = png_save_image_to_buffer;
}

void unregister_core_driver_types() {
	Image::save_png_buffer_func = nullptr;
}
