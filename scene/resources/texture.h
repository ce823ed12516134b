// Texture2D: the abstract 2D texture resource.
#pragma once

#include "core/io/resource.h"

class Image;

// What servers need of a texture before the texture resources exist: a class to hold references
// to, and its pixels. Header-only, because the servers library links below scene.
class Texture2D : public Resource {
	ZMCLASS(Texture2D, Resource);

public:
	// The texture's pixels, null when it has none.
	virtual Ref<Image> get_image() const = 0;
};
