// AtlasTexture: a region of another texture, drawn as a texture of its own.
#pragma once

#include "scene/resources/texture.h"

class AtlasTexture : public Texture2D {
	ZMCLASS(AtlasTexture, Texture2D);

	Ref<Texture2D> atlas;
	Rect2 region;

protected:
	static void _bind_methods();

public:
	void set_atlas(const Ref<Texture2D> &p_atlas);
	Ref<Texture2D> get_atlas() const { return atlas; }
	void set_region(const Rect2 &p_region);
	Rect2 get_region() const { return region; }

	int get_width() const override { return int(region.size.x); }
	int get_height() const override { return int(region.size.y); }
	RID get_rid() const override;
	Ref<Image> get_image() const override;

	static void register_res_extension() { register_base_extension("atlastex", get_class_name_static()); }
};
