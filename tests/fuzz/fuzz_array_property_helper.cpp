// Fuzz target for element property names as scene files may carry them: paths resolved, read, written,
// reverted and listed through an ArrayPropertyHelper with a slash in its prefix.
// Input: a property path as UTF-8.
// Built on demand: tools/fuzz array_property_helper (links the scene library).
#include "core/object/object.h"
#include "core/templates/list.h"
#include "scene/array_property_helper.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

namespace {

// Three elements with a "text" field; writes beyond the count are accepted and dropped.
class FuzzArrayItems : public Object {
	ZMCLASS(FuzzArrayItems, Object);

public:
	static inline ArrayPropertyHelper class_helper;
	ArrayPropertyHelper helper;
	String texts[3];

	int get_count() const { return 3; }
	void set_text(int p_index, const String &p_text) {
		if (p_index >= 0 && p_index < 3) {
			texts[p_index] = p_text;
		}
	}
	String get_text(int p_index) const { return texts[p_index]; }

	FuzzArrayItems() {
		ensure_class_initialized_static();
		helper.setup_for_object(class_helper, this);
		helper.allow_set_beyond_count = true;
	}

protected:
	static void _bind_methods() {
		class_helper.prefix = "popup/item_";
		class_helper.count_getter = create_method_bind(&FuzzArrayItems::get_count);
		class_helper.register_property(PropertyInfo(Variant::STRING, "text"), String(), &FuzzArrayItems::set_text,
				&FuzzArrayItems::get_text);
	}
};

FuzzArrayItems *fuzz_items = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	fuzz_items = memnew<FuzzArrayItems>();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	const String path = fuzz_text(p_data, p_size);
	ArrayPropertyHelper &helper = fuzz_items->helper;
	Variant value;
	helper.get_array_property(path, value);
	helper.get_array_property_revert(path, value);
	int64_t index = 0;
	helper.has_array_property_index(path, &index);
	helper.set_array_property(path, path);
	List<PropertyInfo> list;
	helper.append_property_list(&list);
	return 0;
}
