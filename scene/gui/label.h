// Label: a control that shows one text.
#pragma once

#include "scene/gui/control.h"

class Label : public Control {
	ZMCLASS(Label, Control);

	String text;

protected:
	static void _bind_methods();

public:
	void set_text(const String &p_text);
	String get_text() const { return text; }
};
