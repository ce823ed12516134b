// RenderingServerDefault: forwarding the texture calls to the back end's texture storage.
#include "servers/rendering/rendering_server_default.h"

#include "core/io/image.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/texture_storage.h"

RID RenderingServerDefault::texture_2d_create(const Ref<Image> &p_image) {
	return _split_create(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_allocate,
			&RendererTextureStorage::texture_2d_initialize, p_image);
}

RID RenderingServerDefault::texture_2d_placeholder_create() {
	return _split_create(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_allocate,
			&RendererTextureStorage::texture_2d_placeholder_initialize);
}

RID RenderingServerDefault::texture_proxy_create(RID p_base) {
	return _split_create(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_allocate,
			&RendererTextureStorage::texture_proxy_initialize, p_base);
}

void RenderingServerDefault::texture_2d_update(RID p_texture, const Ref<Image> &p_image, int p_layer) {
	_queued(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_2d_update, p_texture,
			p_image, p_layer);
}

void RenderingServerDefault::texture_proxy_update(RID p_texture, RID p_proxy_to) {
	_queued(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_proxy_update, p_texture,
			p_proxy_to);
}

Ref<Image> RenderingServerDefault::texture_2d_get(RID p_texture) const {
	return _queued_with_result<Ref<Image>>(
			RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_2d_get, p_texture);
}

Ref<Image> RenderingServerDefault::texture_2d_layer_get(RID p_texture, int p_layer) const {
	return _queued_with_result<Ref<Image>>(RenderingServerGlobals::texture_storage,
			&RendererTextureStorage::texture_2d_layer_get, p_texture, p_layer);
}

void RenderingServerDefault::texture_replace(RID p_texture, RID p_by_texture) {
	_queued(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_replace, p_texture,
			p_by_texture);
}

void RenderingServerDefault::texture_set_size_override(RID p_texture, int p_width, int p_height) {
	_queued(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_set_size_override,
			p_texture, p_width, p_height);
}

void RenderingServerDefault::texture_set_path(RID p_texture, const String &p_path) {
	_queued(true, RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_set_path, p_texture,
			p_path);
}

String RenderingServerDefault::texture_get_path(RID p_texture) const {
	return _queued_with_result<String>(
			RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_get_path, p_texture);
}

int32_t RenderingServerDefault::texture_get_format(RID p_texture) const {
	return _queued_with_result<Image::Format>(
			RenderingServerGlobals::texture_storage, &RendererTextureStorage::texture_get_format, p_texture);
}
