// DPITexture: counting of the scaling levels in use, normalised so equal scales share one entry.
#include "scene/resources/dpi_texture.h"

#include "core/templates/hash_map.h"

#include <mutex>

#include <algorithm>
#include <cmath>

namespace {
std::recursive_mutex dpi_texture_levels_mutex;
HashMap<int64_t, int> dpi_texture_level_counts;

// Levels are kept in 1/64 steps within 0.1..100, so near-equal scales share their rasterisation.
int64_t dpi_texture_level_key(double p_scale) {
	return int64_t(std::floor(std::clamp(p_scale, 0.1, 100.0) * 64.0));
}
} // namespace

void DPITexture::reference_scaling_level(double p_scale) {
	const int64_t key = dpi_texture_level_key(p_scale);
	if (key == 64) {
		return;
	}
	std::lock_guard<std::recursive_mutex> lock(dpi_texture_levels_mutex);
	if (HashMap<int64_t, int>::Iterator found = dpi_texture_level_counts.find(key)) {
		found->value++;
	} else {
		dpi_texture_level_counts.insert(key, 1);
	}
}

void DPITexture::unreference_scaling_level(double p_scale) {
	const int64_t key = dpi_texture_level_key(p_scale);
	if (key == 64) {
		return;
	}
	std::lock_guard<std::recursive_mutex> lock(dpi_texture_levels_mutex);
	HashMap<int64_t, int>::Iterator found = dpi_texture_level_counts.find(key);
	if (!found) {
		return;
	}
	found->value--;
	if (found->value <= 0) {
		dpi_texture_level_counts.erase(key);
	}
}

int DPITexture::get_scaling_level_reference_count(double p_scale) {
	std::lock_guard<std::recursive_mutex> lock(dpi_texture_levels_mutex);
	HashMap<int64_t, int>::Iterator found = dpi_texture_level_counts.find(dpi_texture_level_key(p_scale));
	return found ? found->value : 0;
}
