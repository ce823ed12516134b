// RendererViewport: the viewport records and the drawing of every active viewport.
#pragma once

#include "core/string/string.h"
#include "core/templates/rid.h"
#include "core/templates/rid_owner.h"

#include <cstdint>

class RendererViewport {
public:
	struct Viewport {
		int width = 0;
		int height = 0;
		int view_count = 1;
	};

private:
	RID_Owner<Viewport, true> viewport_owner;
	int32_t total_objects_drawn = 0;
	int32_t total_primitives_drawn = 0;
	int32_t total_draw_calls_used = 0;

public:
	RID viewport_allocate();
	void viewport_initialize(RID p_rid);
	void viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count);
	const Viewport *get_viewport(RID p_viewport) const { return viewport_owner.get_or_null(p_viewport); }

	void draw_all_viewports(bool p_swap_buffers);
	void window_set_vsync_mode(int32_t p_mode, int32_t p_window);
	void handle_timestamp(const String &p_name, uint64_t p_cpu_time, uint64_t p_gpu_time);
	bool free(RID p_rid);

	int32_t get_total_objects_drawn() const { return total_objects_drawn; }
	int32_t get_total_primitives_drawn() const { return total_primitives_drawn; }
	int32_t get_total_draw_calls_used() const { return total_draw_calls_used; }

	RendererViewport();
};
