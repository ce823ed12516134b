// Font: the resource class of font theme items and font overrides.
#pragma once

#include "core/io/resource.h"

// Only the class exists so far: theme lookups hold and pass fonts; shaping and drawing arrive with
// the text layout resources.
class Font : public Resource {
	ZMCLASS(Font, Resource);
};
