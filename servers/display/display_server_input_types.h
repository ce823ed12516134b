// The input enumerations that the display server's script bindings describe.
#pragma once

#include "core/input/input_enums.h"
#include "core/object/type_info.h"
#include "core/os/keyboard.h"

// Until the input event classes declare these for scripts themselves, the display server does.
enum class MouseButtonMask : int64_t {
	NONE = 0,
};
VARIANT_ENUM_CAST(Key);
VARIANT_BITFIELD_CAST(MouseButtonMask);
