// RendererDummy::Utilities: frees the dummy storages' RIDs and answers fixed values otherwise.
#pragma once

#include "servers/rendering/storage/utilities.h"

namespace RendererDummy {

class Utilities : public RendererUtilities {
	static Utilities *singleton;

public:
	static Utilities *get_singleton() { return singleton; }

	RenderingServerEnums::InstanceType get_base_type(RID p_rid) const override;
	bool free(RID p_rid) override;

	void capture_timestamps_begin() override {}
	void capture_timestamp(const String &) override {}
	uint32_t get_captured_timestamps_count() const override { return 0; }
	uint64_t get_captured_timestamps_frame() const override { return 0; }
	uint64_t get_captured_timestamp_gpu_time(uint32_t) const override { return 0; }
	uint64_t get_captured_timestamp_cpu_time(uint32_t) const override { return 0; }
	String get_captured_timestamp_name(uint32_t) const override { return String(); }

	void update_dirty_resources() override {}
	void set_debug_generate_wireframes(bool) override {}
	bool has_os_feature(const String &p_feature) const override;
	void update_memory_info() override {}
	uint64_t get_rendering_info(RenderingServerEnums::RenderingInfo) override { return 0; }
	String get_video_adapter_name() const override { return String(); }
	String get_video_adapter_vendor() const override { return String(); }
	String get_video_adapter_api_version() const override { return String(); }
	Vector2i get_maximum_viewport_size() const override { return Vector2i(); }
	uint32_t get_maximum_shader_varyings() const override { return 31; }
	uint64_t get_maximum_uniform_buffer_size() const override { return 65536; }

	Utilities();
	~Utilities() override;
};

} // namespace RendererDummy
