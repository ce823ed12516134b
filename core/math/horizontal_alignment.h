// HorizontalAlignment: the global enumeration of horizontal text and content alignment.
#pragma once

#include "core/object/type_info.h"

enum HorizontalAlignment : int {
	HORIZONTAL_ALIGNMENT_LEFT,
	HORIZONTAL_ALIGNMENT_CENTER,
	HORIZONTAL_ALIGNMENT_RIGHT,
	HORIZONTAL_ALIGNMENT_FILL,
};

VARIANT_ENUM_CAST(HorizontalAlignment)
