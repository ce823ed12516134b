// CanvasLayer: a canvas of its own, attached to a viewport at a layer index with its own transform.
#pragma once

#include "core/math/transform_2d.h"
#include "core/object/object_id.h"
#include "core/templates/rid.h"
#include "scene/main/node.h"

class Viewport;

class CanvasLayer : public Node {
	ZMCLASS(CanvasLayer, Node);

	mutable bool components_dirty = false;
	mutable Vector2 offset;
	mutable Vector2 scale = Vector2(1, 1);
	mutable float rotation = 0.0f;
	int32_t layer = 1;
	Transform2D transform;
	RID canvas;
	// Viewports are held by id, so a freed one counts as none.
	ObjectID custom_viewport_id;
	ObjectID viewport_id;
	RID viewport_rid;
	int32_t draw_index = 0;
	bool visible = true;
	bool follow_viewport = false;
	float follow_viewport_scale = 1.0f;

	void _refresh_components() const;
	void _rebuild_transform();
	void _send_transform();
	void _connect_child_order(Viewport *p_viewport, bool p_connect);
	Viewport *_get_attached_viewport() const;

protected:
	void _notification(int p_what);
	static void _bind_methods();

public:
	void set_layer(int p_layer);
	int get_layer() const { return layer; }
	void set_visible(bool p_visible);
	bool is_visible() const { return visible; }
	void show() { set_visible(true); }
	void hide() { set_visible(false); }
	void set_transform(const Transform2D &p_transform);
	Transform2D get_transform() const { return transform; }
	Transform2D get_final_transform() const;
	void set_offset(const Vector2 &p_offset);
	Vector2 get_offset() const;
	void set_rotation(float p_rotation);
	float get_rotation() const;
	void set_scale(const Vector2 &p_scale);
	Vector2 get_scale() const;
	void set_follow_viewport(bool p_enable);
	bool is_following_viewport() const { return follow_viewport; }
	void set_follow_viewport_scale(float p_scale);
	float get_follow_viewport_scale() const { return follow_viewport_scale; }
	void set_custom_viewport(Node *p_viewport);
	Node *get_custom_viewport() const;
	RID get_canvas() const { return canvas; }
	RID get_viewport_rid() const { return viewport_rid; }
	Vector2 get_viewport_size() const;
	void update_draw_order();
	void reset_draw_index() { draw_index = 0; }
	int32_t take_draw_index() { return draw_index++; }

	CanvasLayer();
	~CanvasLayer() override;
};
