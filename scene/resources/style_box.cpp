// StyleBox: content margins, minimum size and offset.
#include "scene/resources/style_box.h"

void StyleBox::set_content_margin(Side p_side, float p_value) {
	ERR_FAIL_INDEX(p_side, SIDE_MAX);
	content_margin[p_side] = p_value;
	emit_changed();
}

float StyleBox::get_content_margin(Side p_side) const {
	ERR_FAIL_INDEX_V(p_side, SIDE_MAX, 0.0f);
	return content_margin[p_side];
}

Vector2 StyleBox::get_minimum_size() const {
	return Vector2(content_margin[SIDE_LEFT] + content_margin[SIDE_RIGHT],
			content_margin[SIDE_TOP] + content_margin[SIDE_BOTTOM]);
}

Vector2 StyleBox::get_offset() const {
	return Vector2(content_margin[SIDE_LEFT], content_margin[SIDE_TOP]);
}

void StyleBox::draw(RID /*p_canvas_item*/, const Rect2 & /*p_rect*/) const {
}
