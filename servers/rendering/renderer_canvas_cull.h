// RendererCanvasCull: the canvas and canvas item records that 2D drawing is recorded into.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/templates/rid_owner.h"

#include <atomic>
#include <cstdint>

class RendererCanvasCull {
public:
	struct Canvas {
		Color modulate = Color(1, 1, 1, 1);
	};

	// One recorded drawing command of an item.
	struct Command {
		enum Type : uint8_t {
			TYPE_RECT,
		};
		Type type = TYPE_RECT;
		Rect2 rect;
		Color color;
		bool antialiased = false;
	};

	struct Item {
		RID parent;
		bool visible = true;
		Color modulate = Color(1, 1, 1, 1);
		LocalVector<Command> commands;
	};

private:
	RID_Owner<Canvas, true> canvas_owner;
	RID_Owner<Item, true> canvas_item_owner;

public:
	// Read by the server from its immediate calls, so atomic.
	std::atomic<bool> interpolation_enabled{ false };

	RID canvas_allocate();
	void canvas_initialize(RID p_rid);
	void canvas_set_modulate(RID p_canvas, const Color &p_color);

	RID canvas_item_allocate();
	void canvas_item_initialize(RID p_rid);
	void canvas_item_set_parent(RID p_item, RID p_parent);
	void canvas_item_set_visible(RID p_item, bool p_visible);
	void canvas_item_set_modulate(RID p_item, const Color &p_color);
	void canvas_item_add_rect(RID p_item, const Rect2 &p_rect, const Color &p_color, bool p_antialiased);
	void canvas_item_clear(RID p_item);

	const Canvas *get_canvas(RID p_canvas) const { return canvas_owner.get_or_null(p_canvas); }
	const Item *get_canvas_item(RID p_item) const { return canvas_item_owner.get_or_null(p_item); }

	bool free(RID p_rid);
	void update();
	void update_visibility_notifiers();
	void tick();
	void finalize();

	RendererCanvasCull();
};
