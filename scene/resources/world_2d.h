// World2D: the shared 2D drawing space of viewports, owner of one rendering-server canvas.
#pragma once

#include "core/io/resource.h"
#include "core/templates/hash_map.h"
#include "core/templates/rid.h"

class Viewport;

class World2D : public Resource {
	ZMCLASS(World2D, Resource);

	RID canvas;
	// A set of the viewports using this world: not owned, no reference held, never read back.
	HashMap<Viewport *, bool> attached_viewports;

protected:
	static void _bind_methods();

public:
	RID get_canvas() const { return canvas; }
	void attach_viewport(Viewport *p_viewport) { attached_viewports.insert(p_viewport, true); }
	void detach_viewport(Viewport *p_viewport) { attached_viewports.erase(p_viewport); }

	World2D();
	~World2D() override;
};
