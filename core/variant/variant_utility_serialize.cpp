// Utility functions that serialise values: the hash of a value.
#include "core/variant/variant_utility.h"

namespace {

// Zero-extended, so scripts never see a negative hash.
int64_t utility_hash(const Variant &p_variable) {
	return int64_t(p_variable.hash());
}

} // namespace

void register_utility_functions_serialize() {
	register_typed_utility<utility_hash>("hash", { "variable" }, Variant::CATEGORY_GENERAL);
}
