// TextServerDummy: the answers that need more than an inline constant.
#include "main/text_server_dummy.h"

#include "core/io/image.h"

Array TextServerDummy::font_get_size_cache_list(const RID &) const {
	Array result;
	result.set_typed(Variant::VECTOR2I, StringName(), Variant());
	return result;
}

Array TextServerDummy::font_get_size_cache_info(const RID &) const {
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	return result;
}

Ref<Image> TextServerDummy::font_get_texture_image(const RID &, const Vector2i &, int64_t) const {
	return Ref<Image>();
}
