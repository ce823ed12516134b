// CanvasGroup: draws its canvas item and the items below it as one transparent group.
#pragma once

#include "scene/2d/node_2d.h"

class CanvasGroup : public Node2D {
	ZMCLASS(CanvasGroup, Node2D);

	float fit_margin = 10.0f;
	float clear_margin = 10.0f;
	bool use_mipmaps = false;

	void _send_group_mode();

protected:
	static void _bind_methods();

public:
	void set_fit_margin(float p_fit_margin);
	float get_fit_margin() const { return fit_margin; }
	void set_clear_margin(float p_clear_margin);
	float get_clear_margin() const { return clear_margin; }
	void set_use_mipmaps(bool p_use_mipmaps);
	bool is_using_mipmaps() const { return use_mipmaps; }
	Vector<String> get_configuration_warnings() const override;

	CanvasGroup();
	~CanvasGroup() override;
};
