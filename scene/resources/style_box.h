// StyleBox: a drawable box around content, with content margins that set its minimum size and offset.
#pragma once

#include "core/io/resource.h"
#include "core/math/rect2.h"
#include "core/templates/rid.h"

// The base box draws nothing; its content margins still place content and size the box.
class StyleBox : public Resource {
	ZMCLASS(StyleBox, Resource);

public:
	enum Side {
		SIDE_LEFT,
		SIDE_TOP,
		SIDE_RIGHT,
		SIDE_BOTTOM,
		SIDE_MAX,
	};

private:
	float content_margin[SIDE_MAX] = { 0.0f, 0.0f, 0.0f, 0.0f };

public:
	void set_content_margin(Side p_side, float p_value);
	float get_content_margin(Side p_side) const;

	Vector2 get_minimum_size() const;
	Vector2 get_offset() const;
	virtual void draw(RID p_canvas_item, const Rect2 &p_rect) const;
};
