// ViewportTexture: the texture through which a viewport's rendered image is drawn elsewhere.
#pragma once

#include "core/string/node_path.h"
#include "scene/resources/texture.h"

class Viewport;

class ViewportTexture : public Texture2D {
	ZMCLASS(ViewportTexture, Texture2D);

	friend class Viewport;

	NodePath path;
	Viewport *vp = nullptr;
	bool link_pending = false;
	bool link_dirty = false;
	// The server proxy keeps one RID for users while the viewport behind it changes or is missing.
	mutable RID proxy_placeholder;
	mutable RID proxy;

	void _err_print_viewport_not_set() const;
	void _unlink();
	bool _size_queries_ready() const;

protected:
	static void _bind_methods();

public:
	void set_viewport_path_in_scene(const NodePath &p_path);
	NodePath get_viewport_path_in_scene() const { return path; }

	void setup_local_to_scene() override;
	void _setup_local_to_scene(Node *p_scene);
	void clear_local_scene_link();

	int get_width() const override;
	int get_height() const override;
	Vector2 get_size() const override;
	bool has_alpha() const override { return false; }
	RID get_rid() const override;
	Ref<Image> get_image() const override;

	Viewport *get_viewport() const { return vp; }
	bool is_link_pending() const { return link_pending; }
	bool is_link_dirty() const { return link_dirty; }

	ViewportTexture();
	~ViewportTexture() override;
};
