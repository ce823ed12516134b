// ResourceSaver: the base saver answers that it handles nothing.
#include "core/io/resource_saver.h"

#include "core/templates/vector.h"

namespace {

Vector<Ref<ResourceFormatSaver>> &format_savers() {
	static Vector<Ref<ResourceFormatSaver>> savers;
	return savers;
}

} // namespace

Error ResourceFormatSaver::save(const Ref<Resource> &, const String &, uint32_t) {
	return ERR_METHOD_NOT_FOUND;
}

bool ResourceFormatSaver::recognize(const Ref<Resource> &) const {
	return false;
}

void ResourceFormatSaver::get_recognized_extensions(const Ref<Resource> &, List<String> *) const {}

void ResourceSaver::add_resource_format_saver(const Ref<ResourceFormatSaver> &p_saver, bool p_at_front) {
	ERR_FAIL_COND(p_saver.is_null());
	if (p_at_front) {
		format_savers().insert(0, p_saver);
	} else {
		format_savers().push_back(p_saver);
	}
}

void ResourceSaver::remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_saver) {
	format_savers().erase(p_saver);
}
