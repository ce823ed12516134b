// RendererUtilities: the back end's generic free, timestamp capture, feature and adapter queries.
#pragma once

#include "core/math/vector2i.h"
#include "core/string/string.h"
#include "core/templates/rid.h"
#include "servers/rendering/rendering_server_enums.h"

#include <atomic>
#include <cstdint>

class RendererUtilities {
public:
	// Set by the server's frame-profiling switch from any thread, read by the frame.
	std::atomic<bool> capturing_timestamps{ false };

	virtual RenderingServerEnums::InstanceType get_base_type(RID p_rid) const = 0;
	virtual bool free(RID p_rid) = 0;

	virtual void capture_timestamps_begin() = 0;
	virtual void capture_timestamp(const String &p_name) = 0;
	virtual uint32_t get_captured_timestamps_count() const = 0;
	virtual uint64_t get_captured_timestamps_frame() const = 0;
	virtual uint64_t get_captured_timestamp_gpu_time(uint32_t p_index) const = 0;
	virtual uint64_t get_captured_timestamp_cpu_time(uint32_t p_index) const = 0;
	virtual String get_captured_timestamp_name(uint32_t p_index) const = 0;

	virtual void update_dirty_resources() = 0;
	virtual void set_debug_generate_wireframes(bool p_generate) = 0;
	virtual bool has_os_feature(const String &p_feature) const = 0;
	virtual void update_memory_info() = 0;
	virtual uint64_t get_rendering_info(RenderingServerEnums::RenderingInfo p_info) = 0;
	virtual String get_video_adapter_name() const = 0;
	virtual String get_video_adapter_vendor() const = 0;
	virtual String get_video_adapter_api_version() const = 0;
	virtual Vector2i get_maximum_viewport_size() const = 0;
	virtual uint32_t get_maximum_shader_varyings() const = 0;
	virtual uint64_t get_maximum_uniform_buffer_size() const = 0;

	virtual ~RendererUtilities() = default;
};
