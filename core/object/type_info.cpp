// The script-visible class names of enumerations declared with a qualified C++ name.
#include "core/object/type_info.h"

#include "core/string/string.h"
#include "core/string/string_name.h"

StringName qualified_enum_to_class_info_name(const String &p_qualified_name) {
	const PackedStringArray parts = p_qualified_name.split("::", false);
	if (parts.size() <= 2) {
		return StringName(String(".").join(parts));
	}
	// Deeper nesting ("Outer::Class::Enum") keeps the class and the enumeration only.
	return StringName(parts[parts.size() - 2] + "." + parts[parts.size() - 1]);
}
