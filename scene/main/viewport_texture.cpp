// ViewportTexture: linking to a viewport named by a scene path, the proxy texture and the size queries.
#include "scene/main/viewport_texture.h"

#include "core/io/image.h"
#include "core/math/math_funcs.h"
#include "core/object/callable_mp.h"
#include "scene/main/viewport.h"
#include "servers/rendering/rendering_server.h"

#include <cmath>

ViewportTexture::ViewportTexture() {
	set_local_to_scene(true);
}

ViewportTexture::~ViewportTexture() {
	_unlink();
	if (!proxy_placeholder.is_valid() && !proxy.is_valid()) {
		return;
	}
	RenderingServer *rs = RenderingServer::get_singleton();
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	if (proxy_placeholder.is_valid()) {
		rs->free_rid(proxy_placeholder);
	}
	if (proxy.is_valid()) {
		rs->free_rid(proxy);
	}
}

void ViewportTexture::_unlink() {
	if (vp != nullptr) {
		vp->viewport_textures.erase(this);
		vp = nullptr;
	}
}

void ViewportTexture::setup_local_to_scene() {
	if (!link_dirty || link_pending) {
		return;
	}
	Node *scene = get_local_scene();
	if (scene == nullptr) {
		return;
	}
	_unlink();
	if (scene->is_node_ready()) {
		_setup_local_to_scene(scene);
		return;
	}
	const Variant bound(scene);
	const Variant *arguments[1] = { &bound };
	scene->connect("ready", callable_mp(this, &ViewportTexture::_setup_local_to_scene).bindp(arguments, 1),
			Object::CONNECT_ONE_SHOT);
	link_pending = true;
}

void ViewportTexture::_setup_local_to_scene(Node *p_scene) {
	link_pending = false;
	ERR_FAIL_NULL(p_scene);
	Node *vpn = p_scene->get_node_or_null(path);
	ERR_FAIL_NULL_MSG(vpn, "Path to node is invalid: '" + String(path) + "'.");
	Viewport *viewport = Object::cast_to<Viewport>(vpn);
	if (viewport == nullptr) {
		ERR_REPORT("Parameter \"vp\" is null.", "Path to node does not point to a viewport: '" + String(path) + "'.");
		return;
	}
	vp = viewport;
	vp->viewport_textures.insert(this, true);
	RenderingServer *rs = RenderingServer::get_singleton();
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	if (proxy_placeholder.is_valid()) {
		rs->texture_proxy_update(proxy, vp->texture_rid);
		rs->free_rid(proxy_placeholder);
		proxy_placeholder = RID();
	} else {
		ERR_FAIL_COND(proxy.is_valid());
		proxy = rs->texture_proxy_create(vp->texture_rid);
	}
	link_dirty = false;
	emit_changed();
}

void ViewportTexture::clear_local_scene_link() {
	link_dirty = true;
	_unlink();
	RenderingServer *rs = RenderingServer::get_singleton();
	if (rs != nullptr && proxy.is_valid() && !proxy_placeholder.is_valid()) {
		proxy_placeholder = rs->texture_2d_placeholder_create();
		rs->texture_proxy_update(proxy, proxy_placeholder);
	}
}

void ViewportTexture::set_viewport_path_in_scene(const NodePath &p_path) {
	if (path == p_path) {
		return;
	}
	path = p_path;
	clear_local_scene_link();
	if (get_local_scene() != nullptr && !path.is_empty()) {
		setup_local_to_scene();
		return;
	}
	if (path.is_empty()) {
		link_dirty = false;
	}
	emit_changed();
}

void ViewportTexture::_err_print_viewport_not_set() const {
	if (!link_pending && !link_dirty) {
		ERR_PRINT("Viewport Texture must be set to use it.");
	}
}

bool ViewportTexture::_size_queries_ready() const {
	if (vp == nullptr) {
		_err_print_viewport_not_set();
		return false;
	}
	return true;
}

int ViewportTexture::get_width() const {
	if (!_size_queries_ready()) {
		return 0;
	}
	const Vector2i size = vp->get_internal_size();
	if (vp->is_subviewport_node()) {
		return size.x;
	}
	return Math::truncate_to_int32(double(vp->get_stretch_transform().get_scale().x) * size.x);
}

int ViewportTexture::get_height() const {
	if (!_size_queries_ready()) {
		return 0;
	}
	const Vector2i size = vp->get_internal_size();
	if (vp->is_subviewport_node()) {
		return size.y;
	}
	return Math::truncate_to_int32(double(vp->get_stretch_transform().get_scale().y) * size.y);
}

Vector2 ViewportTexture::get_size() const {
	if (!_size_queries_ready()) {
		return Vector2();
	}
	const Vector2 size(vp->get_internal_size());
	if (vp->is_subviewport_node()) {
		return size;
	}
	const Vector2 scaled = size * vp->get_stretch_transform().get_scale();
	return Vector2(std::ceil(scaled.x), std::ceil(scaled.y));
}

RID ViewportTexture::get_rid() const {
	if (!proxy.is_valid()) {
		RenderingServer *rs = RenderingServer::get_singleton();
		ERR_FAIL_NULL_V(RenderingServer::get_singleton(), RID());
		proxy_placeholder = rs->texture_2d_placeholder_create();
		proxy = rs->texture_proxy_create(proxy_placeholder);
	}
	return proxy;
}

Ref<Image> ViewportTexture::get_image() const {
	if (!_size_queries_ready()) {
		return Ref<Image>();
	}
	RenderingServer *rs = RenderingServer::get_singleton();
	ERR_FAIL_NULL_V(RenderingServer::get_singleton(), Ref<Image>());
	return rs->texture_2d_get(vp->texture_rid);
}
