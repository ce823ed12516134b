// Engine: the run-wide timing parameters, frame counters, named singletons and build information.
#pragma once

#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

#include <cstdint>

class Array;
class Dictionary;
class Object;

class Engine {
public:
	struct Singleton {
		StringName name;
		Object *object = nullptr;
		StringName class_name;
		bool user_created = false;
		bool editor_only = false;

		Singleton(const StringName &p_name = StringName(), Object *p_object = nullptr,
				const StringName &p_class_name = StringName());
	};

private:
	static inline Engine *singleton = nullptr;

	uint64_t frames_drawn = 0;
	uint32_t frame_delay = 0;
	uint64_t frame_ticks = 0;
	double process_step = 0;
	int32_t physics_ticks_per_second = 60;
	int32_t physics_ticks_in_force = 60;
	double physics_jitter_fix = 0.5;
	double frames_per_second = 1.0;
	int32_t max_fps = 0;
	int32_t audio_output_latency = 0;
	double time_scale_in_force = 1.0;
	double time_scale = 1.0;
	double speed_multiplier = 1.0;
	uint64_t physics_frames = 0;
	int32_t max_physics_steps_per_frame = 8;
	int32_t max_physics_steps_in_force = 8;
	double physics_interpolation_fraction = 0;
	bool abort_on_gpu_errors = false;
	bool gpu_validation = false;
	bool generate_spirv_debug_info = false;
	bool extra_gpu_memory_tracking = false;
	int32_t gpu_index = -1;
	uint64_t process_frames = 0;
	bool in_physics_frame = false;
	List<Singleton> singletons;
	HashMap<StringName, Object *> singleton_ptrs;
	bool embedded_in_editor = false;
	bool print_header_enabled = true;
	String write_movie_path;
	String shader_cache_path;

	void _update_values_in_force();

	friend class Main;

public:
	static Engine *get_singleton() { return singleton; }

	virtual void set_physics_ticks_per_second(int32_t p_ips);
	virtual int32_t get_physics_ticks_per_second() const { return physics_ticks_per_second; }
	virtual int32_t get_physics_ticks_in_force() const { return physics_ticks_in_force; }
	virtual void set_max_physics_steps_per_frame(int32_t p_max_physics_steps);
	virtual int32_t get_max_physics_steps_per_frame() const { return max_physics_steps_per_frame; }
	virtual int32_t get_max_physics_steps_in_force() const { return max_physics_steps_in_force; }
	virtual void set_max_fps(int32_t p_fps);
	virtual int32_t get_max_fps() const { return max_fps; }
	virtual void set_audio_output_latency(int32_t p_msec);
	virtual int32_t get_audio_output_latency() const { return audio_output_latency; }
	virtual double get_frames_per_second() const { return frames_per_second; }
	virtual ~Engine();

	void set_physics_jitter_fix(double p_threshold) { physics_jitter_fix = p_threshold < 0 ? 0 : p_threshold; }
	double get_physics_jitter_fix() const { return physics_jitter_fix; }
	double get_physics_interpolation_fraction() const { return physics_interpolation_fraction; }

	void set_time_scale(double p_scale);
	double get_time_scale() const { return time_scale; }
	double get_time_scale_in_force() const { return time_scale_in_force; }

	uint64_t get_frames_drawn() const { return frames_drawn; }
	void increment_frames_drawn() { frames_drawn++; }
	void set_frame_delay(uint32_t p_msec) { frame_delay = p_msec; }
	uint32_t get_frame_delay() const { return frame_delay; }
	uint64_t get_physics_frames() const { return physics_frames; }
	uint64_t get_process_frames() const { return process_frames; }
	bool is_in_physics_frame() const { return in_physics_frame; }
	uint64_t get_frame_ticks() const { return frame_ticks; }
	double get_process_step() const { return process_step; }

	void print_header(const String &p_string) const;
	void print_header_rich(const String &p_string) const;

	void set_print_to_stdout(bool p_enabled);
	bool is_printing_to_stdout() const;
	void set_print_error_messages(bool p_enabled);
	bool is_printing_error_messages() const;

	void set_write_movie_path(const String &p_path) { write_movie_path = p_path; }
	String get_write_movie_path() const { return write_movie_path; }
	String get_shader_cache_path() const { return shader_cache_path; }
	void set_embedded_in_editor(bool p_enabled) { embedded_in_editor = p_enabled; }
	bool is_embedded_in_editor() const { return embedded_in_editor; }
	// This runtime has no editor.
	bool is_editor_hint() const { return false; }
	bool is_abort_on_gpu_errors_enabled() const { return abort_on_gpu_errors; }
	bool is_gpu_validation_enabled() const { return gpu_validation; }
	bool is_generate_spirv_debug_info_enabled() const { return generate_spirv_debug_info; }
	bool is_extra_gpu_memory_tracking_enabled() const { return extra_gpu_memory_tracking; }
	int32_t get_gpu_index() const { return gpu_index; }

	// The named singletons.
	void add_singleton(const Singleton &p_singleton);
	bool has_singleton(const StringName &p_name) const;
	Object *get_singleton_object(const StringName &p_name) const;
	bool is_singleton_user_created(const StringName &p_name) const;
	bool is_singleton_editor_only(const StringName &p_name) const;
	void remove_singleton(const StringName &p_name);
	void get_singletons(List<Singleton> *p_singletons) const;

	// Build information, made afresh on every call.
	Dictionary get_version_info() const;
	String get_architecture_name() const;
	Dictionary get_author_info() const;
	Dictionary get_donor_info() const;
	Array get_copyright_info() const;
	Dictionary get_license_info() const;
	String get_license_text() const;

	Engine();
	Engine(const Engine &) = delete;
	Engine &operator=(const Engine &) = delete;
};
