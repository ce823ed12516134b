// BackBufferCopy: asks the server to copy the screen into the back buffer before its item draws.
#pragma once

#include "core/object/type_info.h"
#include "scene/2d/node_2d.h"

class BackBufferCopy : public Node2D {
	ZMCLASS(BackBufferCopy, Node2D);

public:
	enum CopyMode {
		COPY_MODE_DISABLED,
		COPY_MODE_RECT,
		COPY_MODE_VIEWPORT,
	};

private:
	Rect2 rect = Rect2(-100, -100, 200, 200);
	CopyMode copy_mode = COPY_MODE_RECT;

	void _send_copy_mode();

protected:
	static void _bind_methods();

public:
	void set_rect(const Rect2 &p_rect);
	Rect2 get_rect() const { return rect; }
	void set_copy_mode(CopyMode p_mode);
	CopyMode get_copy_mode() const { return copy_mode; }
	Rect2 get_anchor_rect() const override { return rect; }

	BackBufferCopy();
};

VARIANT_ENUM_CAST(BackBufferCopy::CopyMode)
