// RenderingServer: the rendering project settings, defined once when a server is constructed.
#include "servers/rendering/rendering_server.h"

#include "core/config/project_settings.h"
#include "core/object/property_info.h"
#include "core/string/string.h"
#include "core/variant/variant.h"

#include <cstdint>

namespace {

constexpr const char *RENDERING_SETTINGS_SHADOW_FILTER =
		"Hard (Fastest),Soft Very Low (Faster),Soft Low (Fast),Soft Medium (Average),Soft High (Slow),Soft Ultra "
		"(Slowest)";
constexpr const char *RENDERING_SETTINGS_AO_QUALITY =
		"Very Low (Fast),Low (Fast),Medium (Average),High (Slow),Ultra (Custom)";
constexpr const char *RENDERING_SETTINGS_MSAA = "Disabled (Fastest),2× (Average),4× (Slow),8× (Slowest)";
constexpr const char *RENDERING_SETTINGS_PROJECTOR_FILTER =
		"Nearest (Fast),Linear (Fast),Nearest Mipmap (Fast),Linear Mipmap (Fast),Nearest Mipmap Anisotropic "
		"(Average),Linear Mipmap Anisotropic (Average)";

String rendering_settings_join(const char *const *p_labels, int p_count) {
	String joined;
	for (int i = 0; i < p_count; i++) {
		joined += (i == 0 ? String() : String(",")) + String::utf8(p_labels[i]);
	}
	return joined;
}

} // namespace

// Only defines the settings: their values are read by the parts that use them.
void RenderingServer::init() {
	// The value 5 (nearest) is listed first; Apple platforms add their own upscalers.
	static const char *const scaling_labels[] = { "Nearest (Fastest):5", "Bilinear (Fastest):0", "FSR 1.0 (Fast):1",
		"FSR 2.2 (Slow):2", "MetalFX (Spatial - Fast):3", "MetalFX (Temporal - Slow):4" };
	const String scaling_modes = rendering_settings_join(scaling_labels, 4);
	const String scaling_modes_apple = rendering_settings_join(scaling_labels, 6);

	global_def("rendering/textures/vram_compression/import_s3tc_bptc", Variant(false), true, false, false);
	global_def("rendering/textures/vram_compression/import_etc2_astc", Variant(false), true, false, false);
	global_def("rendering/textures/vram_compression/compress_with_gpu", Variant(true), false, false, false);
	global_def("rendering/textures/vram_compression/cache_gpu_compressor", Variant(true), false, false, false);
	global_def("rendering/textures/lossless_compression/force_png", Variant(false), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/textures/webp_compression/compression_method", PROPERTY_HINT_RANGE, "0,6,1"), Variant(int64_t(2)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/textures/webp_compression/lossless_compression_factor", PROPERTY_HINT_RANGE, "0,100,1"), Variant(int64_t(25)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/limits/time/time_rollover_secs", PROPERTY_HINT_RANGE, "1,10000,1,or_greater,suffix:s"), Variant(int64_t(3600)), false, false, false);
	global_def("rendering/lights_and_shadows/use_physical_light_units", Variant(false), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/lights_and_shadows/directional_shadow/size", PROPERTY_HINT_RANGE, "256,16384"), Variant(int64_t(4096)), false, false, false);
	global_def("rendering/lights_and_shadows/directional_shadow/size.mobile", Variant(int64_t(2048)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/lights_and_shadows/directional_shadow/soft_shadow_filter_quality", PROPERTY_HINT_ENUM, RENDERING_SETTINGS_SHADOW_FILTER), Variant(int64_t(2)), false, false, false);
	global_def("rendering/lights_and_shadows/directional_shadow/soft_shadow_filter_quality.mobile", Variant(int64_t(0)), false, false, false);
	global_def("rendering/lights_and_shadows/directional_shadow/16_bits", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/lights_and_shadows/positional_shadow/soft_shadow_filter_quality", PROPERTY_HINT_ENUM, RENDERING_SETTINGS_SHADOW_FILTER), Variant(int64_t(2)), false, false, false);
	global_def("rendering/lights_and_shadows/positional_shadow/soft_shadow_filter_quality.mobile", Variant(int64_t(0)), false, false, false);
	global_def("rendering/lights_and_shadows/positional_shadow/atlas_16_bits", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/2d/shadow_atlas/size", PROPERTY_HINT_RANGE, "128,16384"), Variant(int64_t(2048)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/2d/batching/item_buffer_size", PROPERTY_HINT_RANGE, "128,1048576,1"), Variant(int64_t(16384)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/2d/batching/uniform_set_cache_size", PROPERTY_HINT_RANGE, "256,1048576,1"), Variant(int64_t(4096)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/gl_compatibility/item_buffer_size", PROPERTY_HINT_RANGE, "128,1048576,1"), Variant(int64_t(16384)), true, false, false);
	global_def("rendering/shader_compiler/shader_cache/enabled", Variant(true), false, false, false);
	global_def("rendering/shader_compiler/shader_cache/compress", Variant(true), false, false, false);
	global_def("rendering/shader_compiler/shader_cache/use_zstd_compression", Variant(true), false, false, false);
	global_def("rendering/shader_compiler/shader_cache/strip_debug", Variant(false), false, false, false);
	global_def("rendering/shader_compiler/shader_cache/strip_debug.release", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/reflections/sky_reflections/roughness_layers", PROPERTY_HINT_RANGE, "1,32,1"), Variant(int64_t(8)), true, false, false);
	global_def("rendering/reflections/sky_reflections/texture_array_reflections", Variant(true), true, false, false);
	global_def("rendering/reflections/sky_reflections/texture_array_reflections.mobile", Variant(false), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/reflections/sky_reflections/ggx_samples", PROPERTY_HINT_RANGE, "0,256,1"), Variant(int64_t(32)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/reflections/sky_reflections/ggx_samples.mobile", PROPERTY_HINT_RANGE, "0,128,1"), Variant(int64_t(16)), false, false, false);
	global_def("rendering/reflections/sky_reflections/fast_filter_high_quality", Variant(false), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/reflections/reflection_atlas/reflection_size", PROPERTY_HINT_RANGE, "4,4096,1"), Variant(int64_t(256)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/reflections/reflection_atlas/reflection_size.mobile", PROPERTY_HINT_RANGE, "4,2048,1"), Variant(int64_t(128)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/reflections/reflection_atlas/reflection_count", PROPERTY_HINT_RANGE, "1,256,1"), Variant(int64_t(64)), false, false, false);
	global_def("rendering/reflections/specular_occlusion/enabled", Variant(true), true, false, false);
	global_def("rendering/global_illumination/gi/use_half_resolution", Variant(false), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/global_illumination/voxel_gi/quality", PROPERTY_HINT_ENUM, "Low (4 Cones - Fast),High (6 Cones - Slow)"), Variant(int64_t(0)), false, false, false);
	global_def("rendering/shading/overrides/force_vertex_shading", Variant(false), true, false, false);
	global_def("rendering/shading/overrides/force_lambert_over_burley", Variant(false), false, false, false);
	global_def("rendering/shading/overrides/force_lambert_over_burley.mobile", Variant(true), false, false, false);
	global_def("rendering/driver/depth_prepass/enable", Variant(true), true, false, false);
	global_def("rendering/driver/depth_prepass/disable_for_vendors", Variant("PowerVR,Mali,Adreno,Apple"), true, false, false);
	global_def("rendering/textures/default_filters/use_nearest_mipmap_filter", Variant(false), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/textures/default_filters/anisotropic_filtering_level", PROPERTY_HINT_ENUM, String::utf8("Disabled (Fastest),2\u00d7 (Faster),4\u00d7 (Fast),8\u00d7 (Average),16\u00d7 (Slow)")), Variant(int64_t(2)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/camera/depth_of_field/depth_of_field_bokeh_shape", PROPERTY_HINT_ENUM, "Box (Fast),Hexagon (Average),Circle (Slowest)"), Variant(int64_t(1)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/camera/depth_of_field/depth_of_field_bokeh_quality", PROPERTY_HINT_ENUM, "Very Low (Fastest),Low (Fast),Medium (Average),High (Slow)"), Variant(int64_t(1)), false, false, false);
	global_def("rendering/camera/depth_of_field/depth_of_field_use_jitter", Variant(false), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/ssao/quality", PROPERTY_HINT_ENUM, RENDERING_SETTINGS_AO_QUALITY), Variant(int64_t(2)), false, false, false);
	global_def("rendering/environment/ssao/half_size", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/ssao/adaptive_target", PROPERTY_HINT_RANGE, "0.0,1.0,0.01"), Variant(0.5), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/ssao/blur_passes", PROPERTY_HINT_RANGE, "0,6"), Variant(int64_t(2)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/ssao/fadeout_from", PROPERTY_HINT_RANGE, "0.0,512,0.1,or_greater"), Variant(50.0), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/ssao/fadeout_to", PROPERTY_HINT_RANGE, "64,65536,0.1,or_greater"), Variant(300.0), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/ssil/quality", PROPERTY_HINT_ENUM, RENDERING_SETTINGS_AO_QUALITY), Variant(int64_t(2)), false, false, false);
	global_def("rendering/environment/ssil/half_size", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/ssil/adaptive_target", PROPERTY_HINT_RANGE, "0.0,1.0,0.01"), Variant(0.5), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/ssil/blur_passes", PROPERTY_HINT_RANGE, "0,6"), Variant(int64_t(4)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/ssil/fadeout_from", PROPERTY_HINT_RANGE, "0.0,512,0.1,or_greater"), Variant(50.0), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/ssil/fadeout_to", PROPERTY_HINT_RANGE, "64,65536,0.1,or_greater"), Variant(300.0), false, false, false);
	global_def("rendering/viewport/hdr_2d", Variant(false), false, false, true);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/anti_aliasing/quality/msaa_2d", PROPERTY_HINT_ENUM, String::utf8(RENDERING_SETTINGS_MSAA)), Variant(int64_t(0)), false, false, true);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/anti_aliasing/quality/msaa_3d", PROPERTY_HINT_ENUM, String::utf8(RENDERING_SETTINGS_MSAA)), Variant(int64_t(0)), false, false, true);
	global_def("rendering/anti_aliasing/screen_space_roughness_limiter/enabled", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/anti_aliasing/screen_space_roughness_limiter/amount", PROPERTY_HINT_RANGE, "0.01,4.0,0.01"), Variant(0.25), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/anti_aliasing/screen_space_roughness_limiter/limit", PROPERTY_HINT_RANGE, "0.01,1.0,0.01"), Variant(0.18), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/anti_aliasing/quality/smaa_edge_detection_threshold", PROPERTY_HINT_RANGE, "0.01,0.2,0.01"), Variant(0.05), true, false, false);
	global_def("rendering/anti_aliasing/quality/use_debanding", Variant(false), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/scaling_3d/mode", PROPERTY_HINT_ENUM, scaling_modes), Variant(int64_t(0)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/scaling_3d/mode.ios", PROPERTY_HINT_ENUM, scaling_modes_apple), Variant(int64_t(0)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/scaling_3d/mode.macos", PROPERTY_HINT_ENUM, scaling_modes_apple), Variant(int64_t(0)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/scaling_3d/scale", PROPERTY_HINT_RANGE, "0.1,2.0,0.0001"), Variant(1.0), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/scaling_3d/fsr_sharpness", PROPERTY_HINT_RANGE, "0,2,0.01"), Variant(0.2f), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/textures/default_filters/texture_mipmap_bias", PROPERTY_HINT_RANGE, "-2,2,0.001"), Variant(0.0), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/textures/decals/filter", PROPERTY_HINT_ENUM, RENDERING_SETTINGS_PROJECTOR_FILTER), Variant(int64_t(3)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/textures/light_projectors/filter", PROPERTY_HINT_ENUM, RENDERING_SETTINGS_PROJECTOR_FILTER), Variant(int64_t(3)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/occlusion_culling/occlusion_rays_per_thread", PROPERTY_HINT_RANGE, "1,2048,1,or_greater"), Variant(int64_t(512)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/glow/upscale_mode", PROPERTY_HINT_ENUM, "Linear (Fast),Bicubic (Slow)"), Variant(int64_t(1)), false, false, false);
	global_def("rendering/environment/glow/upscale_mode.mobile", Variant(int64_t(0)), false, false, false);
	global_def("rendering/environment/screen_space_reflection/half_size", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/subsurface_scattering/subsurface_scattering_quality", PROPERTY_HINT_ENUM, "Disabled (Fastest),Low (Fast),Medium (Average),High (Slow)"), Variant(int64_t(1)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/subsurface_scattering/subsurface_scattering_scale", PROPERTY_HINT_RANGE, "0.001,1,0.001"), Variant(0.05), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/environment/subsurface_scattering/subsurface_scattering_depth_scale", PROPERTY_HINT_RANGE, "0.001,1,0.001"), Variant(0.01), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/limits/global_shader_variables/buffer_size", PROPERTY_HINT_RANGE, "16,1048576,1"), Variant(int64_t(65536)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/lightmapping/probe_capture/update_speed", PROPERTY_HINT_RANGE, "0.001,256,0.001"), Variant(int64_t(15)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/lightmapping/primitive_meshes/texel_size", PROPERTY_HINT_RANGE, "0.001,100,0.001"), Variant(0.2), false, false, false);
	global_def("rendering/lightmapping/lightmap_gi/use_bicubic_filter", Variant(true), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/global_illumination/sdfgi/probe_ray_count", PROPERTY_HINT_ENUM, "8 (Fastest),16,32,64,96,128 (Slowest)"), Variant(int64_t(1)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/global_illumination/sdfgi/frames_to_converge", PROPERTY_HINT_ENUM, "5 (Less Latency but Lower Quality),10,15,20,25,30 (More Latency but Higher Quality)"), Variant(int64_t(5)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/global_illumination/sdfgi/frames_to_update_lights", PROPERTY_HINT_ENUM, "1 (Slower),2,4,8,16 (Faster)"), Variant(int64_t(2)), false, false, false);
	global_def("rendering/environment/fog/use_legacy_blending", Variant(false), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/volumetric_fog/volume_size", PROPERTY_HINT_RANGE, "16,512,1"), Variant(int64_t(64)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/volumetric_fog/volume_depth", PROPERTY_HINT_RANGE, "16,512,1"), Variant(int64_t(64)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/environment/volumetric_fog/use_filter", PROPERTY_HINT_ENUM, "No (Faster),Yes (Higher Quality)"), Variant(int64_t(1)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/limits/spatial_indexer/update_iterations_per_frame", PROPERTY_HINT_RANGE, "0,1024,1"), Variant(int64_t(10)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/limits/spatial_indexer/threaded_cull_minimum_instances", PROPERTY_HINT_RANGE, "32,65536,1"), Variant(int64_t(1000)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::FLOAT, "rendering/limits/cluster_builder/max_clustered_elements", PROPERTY_HINT_RANGE, "32,8192,1"), Variant(int64_t(512)), false, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/limits/opengl/max_renderable_elements", PROPERTY_HINT_RANGE, "1024,65536,1"), Variant(int64_t(65536)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/limits/opengl/max_renderable_lights", PROPERTY_HINT_RANGE, "2,256,1"), Variant(int64_t(32)), true, false, false);
	global_def_with_info(PropertyInfo(Variant::INT, "rendering/limits/opengl/max_lights_per_object", PROPERTY_HINT_RANGE, "2,1024,1"), Variant(int64_t(8)), true, false, false);
	global_def("debug/shader_language/warnings/enable", Variant(true), false, false, false);
	global_def("debug/shader_language/warnings/treat_warnings_as_errors", Variant(false), false, false, false);
}
