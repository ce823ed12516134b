// RendererDummy::TextureStorage: keeps the images given to 2D textures and hands them back.
#pragma once

#include "core/io/image.h"
#include "core/object/ref_counted.h"
#include "core/templates/rid_owner.h"
#include "servers/rendering/storage/texture_storage.h"

namespace RendererDummy {

class TextureStorage : public RendererTextureStorage {
	static TextureStorage *singleton;

	struct DummyTexture {
		Ref<Image> image;
	};
	mutable RID_PtrOwner<DummyTexture, true> texture_owner;

public:
	static TextureStorage *get_singleton() { return singleton; }
	bool owns_texture(RID p_rid) const { return texture_owner.owns(p_rid); }

	RID canvas_texture_allocate() override { return RID(); }
	void canvas_texture_initialize(RID) override {}
	void canvas_texture_free(RID) override {}
	void canvas_texture_set_channel(RID, RenderingServerEnums::CanvasTextureChannel, RID) override {}
	void canvas_texture_set_shading_parameters(RID, const Color &, float) override {}
	void canvas_texture_set_texture_filter(RID, RenderingServerEnums::CanvasItemTextureFilter) override {}
	void canvas_texture_set_texture_repeat(RID, RenderingServerEnums::CanvasItemTextureRepeat) override {}

	RID texture_allocate() override;
	void texture_free(RID p_rid) override;
	void texture_2d_initialize(RID p_texture, const Ref<Image> &p_image) override;
	void texture_proxy_initialize(RID, RID) override {}
	void texture_2d_update(RID, const Ref<Image> &, int) override {}
	void texture_proxy_update(RID, RID) override {}
	void texture_2d_placeholder_initialize(RID) override {}
	Ref<Image> texture_2d_get(RID p_texture) const override;
	Ref<Image> texture_2d_layer_get(RID, int) const override { return Ref<Image>(); }
	void texture_replace(RID p_texture, RID p_by_texture) override;
	void texture_set_size_override(RID, int, int) override {}
	void texture_set_path(RID, const String &) override {}
	String texture_get_path(RID) const override { return String(); }
	Image::Format texture_get_format(RID) const override { return Image::FORMAT_MAX; }

	RID render_target_create() override { return RID(); }
	void render_target_free(RID) override {}
	RID render_target_get_texture(RID) override { return RID(); }

	TextureStorage();
	~TextureStorage() override;
};

} // namespace RendererDummy
