// JPEG encoding of images in memory through TurboJPEG.
#pragma once

#include "core/templates/vector.h"

#include <cstdint>

class Image;

// The image as a baseline JPEG file at a quality from 0 to 1; empty after a report when it cannot
// be encoded.
Vector<uint8_t> jpg_save_image_to_buffer(const Image &p_image, float p_quality);
