// Path2D carries a Curve2D for its PathFollow2D children, which place themselves on it by distance.
#pragma once

#include "scene/2d/node_2d.h"

class Curve2D;

class Path2D : public Node2D {
	ZMCLASS(Path2D, Node2D);

	Ref<Curve2D> curve;

	void _handle_curve_change();

protected:
	static void _bind_methods();

public:
	void set_curve(const Ref<Curve2D> &p_curve);
	Ref<Curve2D> get_curve() const;

	Path2D();
	~Path2D() override;
};

class PathFollow2D : public Node2D {
	ZMCLASS(PathFollow2D, Node2D);

	Path2D *path = nullptr;
	float progress = 0.0f;
	float h_offset = 0.0f;
	float v_offset = 0.0f;
	bool cubic = true;
	bool loop = true;
	bool rotates = true;

	void _place_on_path();

protected:
	void _notification(int p_what);
	static void _bind_methods();

public:
	void set_progress(float p_progress);
	float get_progress() const { return progress; }
	void set_h_offset(float p_h_offset);
	float get_h_offset() const { return h_offset; }
	void set_v_offset(float p_v_offset);
	float get_v_offset() const { return v_offset; }
	void set_progress_ratio(float p_ratio);
	float get_progress_ratio() const;
	void set_rotates(bool p_rotates);
	bool is_rotating() const { return rotates; }
	void set_cubic_interpolation(bool p_enable) { cubic = p_enable; }
	bool get_cubic_interpolation() const { return cubic; }
	void set_loop(bool p_loop) { loop = p_loop; }
	bool has_loop() const { return loop; }
	Vector<String> get_configuration_warnings() const override;

	friend class Path2D;
};
