// RendererDummy::TextureStorage: texture records holding a private copy of their image.
#include "servers/rendering/dummy/storage/texture_storage.h"

#include "core/os/error_macros.h"
#include "core/os/memory.h"

namespace RendererDummy {

TextureStorage *TextureStorage::singleton = nullptr;

TextureStorage::TextureStorage() {
	singleton = this;
	texture_owner.set_description("DummyTexture");
}

// Textures still allocated are deleted here; their RIDs stay for the owner to report as leaked.
TextureStorage::~TextureStorage() {
	singleton = nullptr;
	List<RID> textures;
	texture_owner.get_owned_list(&textures);
	for (const RID &rid : textures) {
		memdelete(texture_owner.get_or_null(rid));
	}
}

RID TextureStorage::texture_allocate() {
	DummyTexture *texture = memnew<DummyTexture>();
	return texture_owner.make_rid(texture);
}

void TextureStorage::texture_free(RID p_rid) {
	DummyTexture *texture = texture_owner.get_or_null(p_rid);
	ERR_FAIL_NULL(texture);
	texture_owner.free(p_rid);
	memdelete(texture);
}

void TextureStorage::texture_2d_initialize(RID p_texture, const Ref<Image> &p_image) {
	DummyTexture *t = texture_owner.get_or_null(p_texture);
	ERR_FAIL_NULL(t);
	if (p_image.is_null()) {
		t->image = Ref<Image>();
		return;
	}
	// A copy of its own, so later changes to the caller's image do not reach it.
	t->image = Ref<Image>(memnew<Image>(p_image->get_width(), p_image->get_height(), p_image->has_mipmaps(),
			p_image->get_format(), p_image->get_data()));
}

Ref<Image> TextureStorage::texture_2d_get(RID p_texture) const {
	DummyTexture *t = texture_owner.get_or_null(p_texture);
	ERR_FAIL_NULL_V(t, Ref<Image>());
	return t->image;
}

void TextureStorage::texture_replace(RID, RID p_by_texture) {
	texture_free(p_by_texture);
}

} // namespace RendererDummy
