// Utility functions on object ids, resource ids and identity.
#include "core/variant/variant_utility.h"

#include "core/object/object_db.h"
#include "core/templates/rid.h"

namespace {

// The pointer form hands out the bare pointer; the Variant forms wrap it, taking a reference on a
// reference-counted object.
Object *utility_instance_from_id(int64_t p_instance_id) {
	return ObjectDB::get_instance(ObjectID(p_instance_id));
}

bool utility_is_instance_id_valid(int64_t p_id) {
	return ObjectDB::get_instance(ObjectID(p_id)) != nullptr;
}

// Looks the stored id up in the object table; the stored pointer may dangle.
bool utility_is_instance_valid(const Variant &p_instance) {
	if (p_instance.get_type() != Variant::OBJECT) {
		return false;
	}
	return p_instance.get_validated_object() != nullptr;
}

int64_t utility_rid_allocate_id() {
	return int64_t(rid_allocate_id());
}

::RID utility_rid_from_int64(uint64_t p_base) {
	return ::RID::from_uint64(p_base);
}

bool utility_is_same(const Variant &p_a, const Variant &p_b) {
	return p_a.identity_compare(p_b);
}

} // namespace

void register_utility_functions_objects() {
	constexpr Variant::UtilityFunctionCategory GENERAL = Variant::CATEGORY_GENERAL;

	register_typed_utility<utility_instance_from_id>("instance_from_id", { "instance_id" }, GENERAL);
	register_typed_utility<utility_is_instance_id_valid>("is_instance_id_valid", { "id" }, GENERAL);
	register_typed_utility<utility_is_instance_valid>("is_instance_valid", { "instance" }, GENERAL);
	register_typed_utility<utility_rid_allocate_id>("rid_allocate_id", {}, GENERAL);
	register_typed_utility<utility_rid_from_int64>("rid_from_int64", { "base" }, GENERAL);
	register_typed_utility<utility_is_same>("is_same", { "a", "b" }, GENERAL);
}
