// The three payload cell pools and Variant's entry points into them.
#include "core/variant/variant_pools.h"

#include "core/variant/variant.h"

namespace VariantPools {

// Defined in size order so that exit tears them down large, medium, small.
CellPool<BucketSmall> small_pool;
CellPool<BucketMedium> medium_pool;
CellPool<BucketLarge> large_pool;

void free_24(void *p_cell) {
	small_pool.free(static_cast<BucketSmall *>(p_cell));
}

void free_48(void *p_cell) {
	medium_pool.free(static_cast<BucketMedium *>(p_cell));
}

void free_64(void *p_cell) {
	large_pool.free(static_cast<BucketLarge *>(p_cell));
}

} // namespace VariantPools

void *Variant::alloc_small_cell() {
	return VariantPools::alloc_from_pool(VariantPools::small_pool);
}

void *Variant::alloc_medium_cell() {
	return VariantPools::alloc_from_pool(VariantPools::medium_pool);
}

void *Variant::alloc_large_cell() {
	return VariantPools::alloc_from_pool(VariantPools::large_pool);
}
