// PNG encoding of images in memory through libpng.
#pragma once

#include "core/templates/vector.h"

#include <cstdint>

class Image;

// The image as a PNG file; 8-bit formats keep their channels, others become RGBA8 first. Empty
// after a report when the image cannot be encoded.
Vector<uint8_t> png_save_image_to_buffer(const Image &p_image);
