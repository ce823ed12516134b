// Resource: path and cache membership, names, scene-unique ids, the "changed" signal and copying.
#include "core/io/resource.h"

#include "core/io/resource_loader.h"
#include "core/math/random_pcg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/os/os.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/variant_format.h"

namespace {

// Scene-unique ids repeat per thread and per saved path: each thread draws from its own generator.
struct SceneIdGenerator {
	RandomPCG generator{ 0 };
};

thread_local SceneIdGenerator *scene_id_generator = nullptr;

RandomPCG &scene_id_random() {
	if (scene_id_generator == nullptr) {
		static thread_local SceneIdGenerator storage;
		scene_id_generator = &storage;
	}
	return scene_id_generator->generator;
}

// A seed from the local date and time, the microsecond clock and the default generator.
uint32_t scene_id_clock_seed() {
	uint32_t hash = 0x7f07c65;
	const OS *os = OS::get_singleton();
	if (os != nullptr) {
		const OS::DateTime date = os->get_datetime(false);
		hash = hash_murmur3_one_32(uint32_t(os->get_ticks_usec()), hash);
		hash = hash_murmur3_one_32(uint32_t(date.year), hash);
		hash = hash_murmur3_one_32(uint32_t(date.month), hash);
		hash = hash_murmur3_one_32(uint32_t(date.day), hash);
		hash = hash_murmur3_one_32(uint32_t(date.hour), hash);
		hash = hash_murmur3_one_32(uint32_t(date.minute), hash);
		hash = hash_murmur3_one_32(uint32_t(date.second), hash);
	}
	return hash_murmur3_one_32(Math::rand(), hash);
}

const StringName &resource_changed_signal() {
	static const StringName name("changed", true);
	return name;
}

bool scene_id_character_is_valid(char32_t p_char) {
	return p_char == '_' || (p_char >= '0' && p_char <= '9') || (p_char >= 'a' && p_char <= 'z') ||
			(p_char >= 'A' && p_char <= 'Z');
}

} // namespace

Resource::Resource() :
		remapped_link(this) {
	_set_class_kind(CLASS_KIND_RESOURCE);
}

Resource::~Resource() {
	if (!path_cache.is_empty()) {
		std::lock_guard guard(ResourcePathCache::mutex);
		Resource **entry = ResourcePathCache::_map().getptr(path_cache);
		if (entry != nullptr && *entry == this) {
			ResourcePathCache::_map().erase(path_cache);
		}
	}
	if (remapped_link.in_list()) {
		ResourcePathCache::remapped_resources().remove(&remapped_link);
	}
}

void Resource::set_path(const String &p_path, bool p_take_over) {
	if (p_path == path_cache) {
		return;
	}
	if (p_path.is_empty()) {
		p_take_over = false;
	}
	{
		std::lock_guard guard(ResourcePathCache::mutex);
		HashMap<String, Resource *> &map = ResourcePathCache::_map();
		if (!path_cache.is_empty()) {
			Resource **entry = map.getptr(path_cache);
			if (entry != nullptr && *entry == this) {
				map.erase(path_cache);
			}
		}
		path_cache = String();
		Ref<Resource> existing = ResourcePathCache::lookup(p_path);
		if (existing.is_valid()) {
			if (!p_take_over) {
				ERR_FAIL_MSG(vformat("Another resource is loaded from path '%s' (possible cyclic resource inclusion).",
						p_path));
			}
			existing->path_cache = String();
			map.erase(p_path);
		}
		path_cache = p_path;
		if (!path_cache.is_empty()) {
			map[path_cache] = this;
		}
	}
	path_changed();
}

void Resource::set_path_cache(const String &p_path) {
	path_cache = p_path;
	_zmvirtual__set_path_cache_call(p_path);
}

bool Resource::is_built_in() const {
	return path_cache.is_empty() || path_cache.find("::") != -1 || path_cache.begins_with("local://");
}

void Resource::set_name(const String &p_name) {
	name = p_name;
	emit_changed();
}

void Resource::set_scene_unique_id_seed(uint32_t p_seed) {
	scene_id_random().seed(p_seed);
}

String Resource::generate_scene_unique_id() {
	RandomPCG &random = scene_id_random();
	if (random.get_seed() == 0) {
		random.seed(scene_id_clock_seed());
	}
	uint32_t value = random.rand();
	String id;
	for (int i = 0; i < 5; i++) {
		const uint32_t digit = value % 34;
		value /= 34;
		id += digit < 25 ? char32_t('a' + digit) : char32_t('0' + digit - 25);
	}
	return id;
}

void Resource::set_scene_unique_id(const String &p_id) {
	bool is_valid = true;
	for (int i = 0; i < p_id.length(); i++) {
		if (!scene_id_character_is_valid(p_id[i])) {
			is_valid = false;
			scene_unique_id = generate_scene_unique_id();
			break;
		}
	}
	ERR_FAIL_COND_MSG(!is_valid, "The scene unique ID must contain only letters, numbers, and underscores.");
	scene_unique_id = p_id;
}

void Resource::_emit_changed_now() {
	if (ResourceLoader::is_loading_thread()) {
		ResourceLoader::defer_changed_emit(this);
		return;
	}
	emit_signal(resource_changed_signal());
}

void Resource::emit_changed() {
	if (changed_state != 0) {
		changed_state = 2;
		return;
	}
	_emit_changed_now();
}

void Resource::connect_changed(const Callable &p_callable, uint32_t p_flags) {
	if (ResourceLoader::is_loading_thread()) {
		ResourceLoader::defer_changed_connect(this, p_callable, p_flags);
		return;
	}
	const StringName &changed = resource_changed_signal();
	if (!is_connected(changed, p_callable) || (p_flags & CONNECT_REFERENCE_COUNTED)) {
		connect(changed, p_callable, p_flags);
	}
}

void Resource::disconnect_changed(const Callable &p_callable) {
	if (ResourceLoader::is_loading_thread()) {
		ResourceLoader::defer_changed_disconnect(this, p_callable);
		return;
	}
	const StringName &changed = resource_changed_signal();
	if (is_connected(changed, p_callable)) {
		disconnect(changed, p_callable);
	}
}

void Resource::_block_changed() {
	if (changed_state == 0) {
		changed_state = 1;
	}
}

void Resource::_unblock_changed() {
	const bool pending = changed_state == 2;
	changed_state = 0;
	if (pending) {
		_emit_changed_now();
	}
}

void Resource::reset_state() {
	_zmvirtual__reset_state_call();
}

Error Resource::copy_from(const Ref<Resource> &p_resource) {
	ERR_FAIL_COND_V(p_resource.is_null(), ERR_INVALID_PARAMETER);
	if (get_class_name() != p_resource->get_class_name()) {
		return ERR_INVALID_PARAMETER;
	}
	_block_changed();
	reset_state();
	List<PropertyInfo> properties;
	p_resource->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE) || property.name == "resource_path") {
			continue;
		}
		set(property.name, p_resource->get(property.name));
	}
	_unblock_changed();
	return OK;
}

void Resource::reload_from_file() {
	const String path = get_path();
	if (!path.begins_with("res://") || path.find("::") != -1) {
		return;
	}
	Ref<Resource> loaded = ResourceLoader::load(ResourceLoader::path_remap(path), get_class_name(),
			ResourceFormatLoader::CACHE_MODE_IGNORE);
	if (loaded.is_valid()) {
		copy_from(loaded);
	}
}

void Resource::setup_local_to_scene() {
	emit_signal(StringName("setup_local_to_scene_requested"));
	_zmvirtual__setup_local_to_scene_call();
}

RID Resource::get_rid() const {
	RID rid;
	_zmvirtual__get_rid_call(rid);
	return rid;
}

void Resource::mark_translation_remapped(bool p_remapped) {
	if (remapped_link.in_list() == p_remapped) {
		return;
	}
	std::lock_guard guard(ResourcePathCache::mutex);
	if (p_remapped) {
		ResourcePathCache::remapped_resources().add_last(&remapped_link);
	} else {
		ResourcePathCache::remapped_resources().remove(&remapped_link);
	}
}

String Resource::_to_string() {
	return (name.is_empty() ? String() : name + " ") + "(" + path_cache + "):" + RefCounted::_to_string();
}

void Resource::register_res_extension() {
	register_base_extension("res", get_class_name_static());
}

void Resource::register_base_extension(const StringName &p_extension, const StringName &p_class) {
	ClassDB::add_resource_base_extension(p_extension, p_class);
}

void Resource::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_path", "path"), &Resource::_set_path_bind);
	ClassDB::bind_method(D_METHOD("take_over_path", "path"), &Resource::_take_over_path_bind);
	ClassDB::bind_method(D_METHOD("get_path"), &Resource::get_path);
	ClassDB::bind_method(D_METHOD("set_path_cache", "path"), &Resource::set_path_cache);
	ClassDB::bind_method(D_METHOD("set_name", "name"), &Resource::set_name);
	ClassDB::bind_method(D_METHOD("get_name"), &Resource::get_name);
	ClassDB::bind_method(D_METHOD("get_rid"), &Resource::get_rid);
	ClassDB::bind_method(D_METHOD("set_local_to_scene", "enable"), &Resource::set_local_to_scene);
	ClassDB::bind_method(D_METHOD("is_local_to_scene"), &Resource::is_local_to_scene);
	ClassDB::bind_method(D_METHOD("setup_local_to_scene"), &Resource::setup_local_to_scene);
	ClassDB::bind_method(D_METHOD("reset_state"), &Resource::reset_state);
	ClassDB::bind_method(D_METHOD("set_id_for_path", "path", "id"), &Resource::set_id_for_path);
	ClassDB::bind_method(D_METHOD("get_id_for_path", "path"), &Resource::get_id_for_path);
	ClassDB::bind_method(D_METHOD("is_built_in"), &Resource::is_built_in);
	ClassDB::bind_static_method("Resource", D_METHOD("generate_scene_unique_id"), &Resource::generate_scene_unique_id);
	ClassDB::bind_method(D_METHOD("set_scene_unique_id", "id"), &Resource::set_scene_unique_id);
	ClassDB::bind_method(D_METHOD("get_scene_unique_id"), &Resource::get_scene_unique_id);
	ClassDB::bind_method(D_METHOD("emit_changed"), &Resource::emit_changed);
	ClassDB::bind_method(D_METHOD("duplicate", "deep"), &Resource::duplicate, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("duplicate_deep", "deep_subresources_mode"), &Resource::_duplicate_deep_bind,
			DEFVAL(DEEP_DUPLICATE_INTERNAL));
	ClassDB::bind_method(D_METHOD("copy_from_resource", "resource"), &Resource::_copy_from_bind);

	BIND_ENUM_CONSTANT(DEEP_DUPLICATE_NONE);
	BIND_ENUM_CONSTANT(DEEP_DUPLICATE_INTERNAL);
	BIND_ENUM_CONSTANT(DEEP_DUPLICATE_ALL);

	ADD_SIGNAL(MethodInfo("changed"));
	ADD_SIGNAL(MethodInfo("setup_local_to_scene_requested"));

	ADD_GROUP("Resource", "resource_");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "resource_local_to_scene"), "set_local_to_scene", "is_local_to_scene");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_path", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR),
			"set_path", "get_path");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_name"), "set_name", "get_name");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_scene_unique_id", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_NONE),
			"set_scene_unique_id", "get_scene_unique_id");
}
