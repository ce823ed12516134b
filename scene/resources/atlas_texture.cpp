// AtlasTexture: what 2D drawing needs of it; cropping the atlas's pixels arrives with the texture resources.
#include "scene/resources/atlas_texture.h"

#include "core/io/image.h"
#include "core/object/method_bind_templates.h"

void AtlasTexture::set_atlas(const Ref<Texture2D> &p_atlas) {
	atlas = p_atlas;
	emit_changed();
}

void AtlasTexture::set_region(const Rect2 &p_region) {
	region = p_region;
	emit_changed();
}

RID AtlasTexture::get_rid() const {
	return atlas.is_valid() ? atlas->get_rid() : RID();
}

Ref<Image> AtlasTexture::get_image() const {
	return atlas.is_valid() ? atlas->get_image() : Ref<Image>();
}

void AtlasTexture::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_atlas", "atlas"), &AtlasTexture::set_atlas);
	ClassDB::bind_method(D_METHOD("get_atlas"), &AtlasTexture::get_atlas);
	ClassDB::bind_method(D_METHOD("set_region", "region"), &AtlasTexture::set_region);
	ClassDB::bind_method(D_METHOD("get_region"), &AtlasTexture::get_region);
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "atlas", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D"), "set_atlas",
			"get_atlas");
	ADD_PROPERTY(PropertyInfo(Variant::RECT2, "region", PROPERTY_HINT_NONE, "suffix:px"), "set_region", "get_region");
}
