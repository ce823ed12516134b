// AudioListener2D: leaving the current listener of the viewport it is in.
#include "scene/2d/audio_listener_2d.h"

#include "scene/main/viewport.h"

void AudioListener2D::clear_current() {
	if (is_inside_tree()) {
		get_viewport()->clear_audio_listener_2d_node(this);
	}
}
