// Calls on values by name, and the start-up registration of the per-type tables.
#include "core/variant/variant.h"

void Variant::register_types() {
}

void Variant::unregister_types() {
}
