// Tests of the rendering project settings a new server defines.
#include "servers/rendering/rendering_server_default.h"

#include "core/config/project_settings.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct RenderingSettingsListing {
	std::vector<std::string> keys; // in built-in order
	std::map<std::string, PropertyInfo> infos;
};

RenderingSettingsListing rendering_settings_listing(ProjectSettings &p_settings) {
	List<PropertyInfo> properties;
	p_settings.get_property_list(&properties);
	RenderingSettingsListing listing;
	for (const PropertyInfo &info : properties) {
		const std::string name = info.name.utf8().get_data();
		if (name.rfind("rendering/", 0) == 0 || name.rfind("debug/shader_language/warnings/", 0) == 0) {
			listing.keys.push_back(name);
			listing.infos[name] = info;
		}
	}
	const auto order_of = [&p_settings](const std::string &p_key) {
		return p_settings.get_order(String::utf8(p_key.c_str()));
	};
	std::stable_sort(listing.keys.begin(), listing.keys.end(),
			[&order_of](const std::string &a, const std::string &b) { return order_of(a) < order_of(b); });
	// The project settings define a few rendering keys of their own first: keep the server's run.
	const int32_t first = order_of("rendering/textures/vram_compression/import_s3tc_bptc");
	listing.keys.erase(std::remove_if(listing.keys.begin(), listing.keys.end(),
							   [&order_of, first](const std::string &p_key) { return order_of(p_key) < first; }),
			listing.keys.end());
	return listing;
}

TEST(RenderingSettingsTest, ConstructionDefinesTheTableInOrder) {
	ProjectSettings settings;
	settings.set_setting("rendering/environment/ssao/blur_passes", 5); // as a project file would
	RenderingServerDefault server(false);

	const RenderingSettingsListing listing = rendering_settings_listing(settings);
	ASSERT_EQ(listing.keys.size(), 102u);
	const struct {
		size_t row;
		const char *key;
	} order[] = { { 1, "rendering/textures/vram_compression/import_s3tc_bptc" },
		{ 11, "rendering/lights_and_shadows/directional_shadow/size.mobile" },
		{ 73, "rendering/scaling_3d/fsr_sharpness" }, { 100, "rendering/limits/opengl/max_lights_per_object" },
		{ 102, "debug/shader_language/warnings/treat_warnings_as_errors" } };
	for (const auto &row : order) {
		EXPECT_EQ(listing.keys[row.row - 1], row.key) << row.row;
	}
	const int32_t first = settings.get_order(String::utf8(listing.keys.front().c_str()));
	EXPECT_EQ(settings.get_order(String::utf8(listing.keys.back().c_str())), first + 101); // one contiguous run

	const struct {
		const char *key;
		Variant value;
	} values[] = {
		{ "rendering/scaling_3d/fsr_sharpness", Variant(0.20000000298023224) },
		{ "rendering/textures/webp_compression/lossless_compression_factor", Variant(int64_t(25)) },
		{ "rendering/limits/time/time_rollover_secs", Variant(int64_t(3600)) },
		{ "rendering/driver/depth_prepass/disable_for_vendors", Variant("PowerVR,Mali,Adreno,Apple") },
		{ "rendering/lights_and_shadows/directional_shadow/size", Variant(int64_t(4096)) },
		{ "rendering/lights_and_shadows/directional_shadow/size.mobile", Variant(int64_t(2048)) },
		{ "rendering/environment/ssao/blur_passes", Variant(int64_t(5)) }, // the stored value stays
		{ "rendering/environment/ssao/adaptive_target", Variant(0.5) },
	};
	for (const auto &row : values) {
		const Variant value = settings.get_setting(row.key);
		EXPECT_EQ(value.get_type(), row.value.get_type()) << row.key;
		EXPECT_TRUE(value == row.value) << row.key;
	}
	EXPECT_EQ(double(settings.get_setting("rendering/scaling_3d/fsr_sharpness")), 0.20000000298023224);
}

TEST(RenderingSettingsTest, DescriptionsCarryTypeHintAndText) {
	ProjectSettings settings;
	RenderingServerDefault server(false);
	const RenderingSettingsListing listing = rendering_settings_listing(settings);
	const struct {
		const char *key;
		Variant::Type type;
		PropertyHint hint;
		const char *hint_string;
	} rows[] = {
		{ "rendering/limits/time/time_rollover_secs", Variant::FLOAT, PROPERTY_HINT_RANGE,
				"1,10000,1,or_greater,suffix:s" },
		{ "rendering/scaling_3d/mode", Variant::INT, PROPERTY_HINT_ENUM,
				"Nearest (Fastest):5,Bilinear (Fastest):0,FSR 1.0 (Fast):1,FSR 2.2 (Slow):2" },
		{ "rendering/scaling_3d/mode.macos", Variant::INT, PROPERTY_HINT_ENUM,
				"Nearest (Fastest):5,Bilinear (Fastest):0,FSR 1.0 (Fast):1,FSR 2.2 (Slow):2,MetalFX (Spatial - "
				"Fast):3,MetalFX (Temporal - Slow):4" },
		{ "rendering/anti_aliasing/quality/msaa_3d", Variant::INT, PROPERTY_HINT_ENUM,
				"Disabled (Fastest),2\u00d7 (Average),4\u00d7 (Slow),8\u00d7 (Slowest)" },
		{ "rendering/reflections/sky_reflections/ggx_samples.mobile", Variant::INT, PROPERTY_HINT_RANGE, "0,128,1" },
		{ "rendering/lights_and_shadows/directional_shadow/size.mobile", Variant::INT, PROPERTY_HINT_NONE, "" },
	};
	for (const auto &row : rows) {
		ASSERT_EQ(listing.infos.count(row.key), 1u) << row.key;
		const PropertyInfo &info = listing.infos.at(row.key);
		EXPECT_EQ(info.type, row.type) << row.key;
		EXPECT_EQ(info.hint, row.hint) << row.key;
		EXPECT_EQ(info.hint_string, String::utf8(row.hint_string)) << row.key;
	}
}

} // namespace
