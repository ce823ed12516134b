// RenderingServerDefault: forwarding the shader and material calls to the back end's material storage.
#include "servers/rendering/rendering_server_default.h"

#include "servers/rendering/renderer_compositor.h"
#include "servers/rendering/rendering_method.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/material_storage.h"

RID RenderingServerDefault::shader_create() {
	return _split_create(false, RenderingServerGlobals::material_storage, &RendererMaterialStorage::shader_allocate,
			&RendererMaterialStorage::shader_initialize, false);
}

RID RenderingServerDefault::shader_create_from_code(const String &p_code, const String &p_path_hint) {
	RendererMaterialStorage *storage = RenderingServerGlobals::material_storage;
	const RID shader = storage->shader_allocate();
	if (_run_steps_directly()) {
		// Directly the storage learns the hint before the code.
		storage->shader_initialize(shader, false);
		storage->shader_set_path_hint(shader, p_path_hint);
		storage->shader_set_code(shader, p_code);
		return shader;
	}
	command_queue.push(storage, &RendererMaterialStorage::shader_initialize, shader, false);
	command_queue.push(storage, &RendererMaterialStorage::shader_set_code, shader, p_code);
	command_queue.push(storage, &RendererMaterialStorage::shader_set_path_hint, shader, p_path_hint);
	return shader;
}

void RenderingServerDefault::shader_set_code(RID p_shader, const String &p_code) {
	_queued(true, RenderingServerGlobals::material_storage, &RendererMaterialStorage::shader_set_code, p_shader,
			p_code);
}

void RenderingServerDefault::shader_set_path_hint(RID p_shader, const String &p_path) {
	_queued(true, RenderingServerGlobals::material_storage, &RendererMaterialStorage::shader_set_path_hint, p_shader,
			p_path);
}

String RenderingServerDefault::shader_get_code(RID p_shader) const {
	return _queued_with_result<String>(
			RenderingServerGlobals::material_storage, &RendererMaterialStorage::shader_get_code, p_shader);
}

void RenderingServerDefault::get_shader_parameter_list(RID p_shader, List<PropertyInfo> *p_param_list) const {
	_queued_and_waited(false, RenderingServerGlobals::material_storage, &RendererMaterialStorage::get_shader_parameter_list,
			p_shader, p_param_list);
}

RID RenderingServerDefault::material_create() {
	return _split_create(false, RenderingServerGlobals::material_storage, &RendererMaterialStorage::material_allocate,
			&RendererMaterialStorage::material_initialize);
}

RID RenderingServerDefault::material_create_from_shader(RID p_next_pass, int p_render_priority, RID p_shader) {
	RendererMaterialStorage *storage = RenderingServerGlobals::material_storage;
	const RID material = storage->material_allocate();
	if (_run_steps_directly()) {
		storage->material_initialize(material);
		storage->material_set_next_pass(material, p_next_pass);
		storage->material_set_render_priority(material, p_render_priority);
		storage->material_set_shader(material, p_shader);
		return material;
	}
	command_queue.push(storage, &RendererMaterialStorage::material_initialize, material);
	command_queue.push(storage, &RendererMaterialStorage::material_set_next_pass, material, p_next_pass);
	command_queue.push(storage, &RendererMaterialStorage::material_set_render_priority, material, p_render_priority);
	command_queue.push(storage, &RendererMaterialStorage::material_set_shader, material, p_shader);
	return material;
}

void RenderingServerDefault::material_set_shader(RID p_material, RID p_shader) {
	_queued(true, RenderingServerGlobals::material_storage, &RendererMaterialStorage::material_set_shader, p_material,
			p_shader);
}

void RenderingServerDefault::material_set_param(RID p_material, const StringName &p_param, const Variant &p_value) {
	_queued(true, RenderingServerGlobals::material_storage, &RendererMaterialStorage::material_set_param, p_material,
			p_param, p_value);
}

Variant RenderingServerDefault::material_get_param(RID p_material, const StringName &p_param) const {
	return _queued_with_result<Variant>(
			RenderingServerGlobals::material_storage, &RendererMaterialStorage::material_get_param, p_material, p_param);
}

void RenderingServerDefault::material_set_render_priority(RID p_material, int p_priority) {
	_queued(true, RenderingServerGlobals::material_storage, &RendererMaterialStorage::material_set_render_priority,
			p_material, p_priority);
}

void RenderingServerDefault::material_set_next_pass(RID p_material, RID p_next_material) {
	_queued(true, RenderingServerGlobals::material_storage, &RendererMaterialStorage::material_set_next_pass,
			p_material, p_next_material);
}

void RenderingServerDefault::shader_set_default_texture_parameter(RID p_shader, const StringName &p_name, RID p_texture,
		int p_index) {
	_queued(true, RenderingServerGlobals::material_storage, &RendererMaterialStorage::shader_set_default_texture_parameter,
			p_shader, p_name, p_texture, p_index);
}

RID RenderingServerDefault::shader_get_default_texture_parameter(RID p_shader, const StringName &p_name,
		int p_index) const {
	return _queued_with_result<RID>(RenderingServerGlobals::material_storage,
			&RendererMaterialStorage::shader_get_default_texture_parameter, p_shader, p_name, p_index);
}

Variant RenderingServerDefault::shader_get_parameter_default(RID p_shader, const StringName &p_name) const {
	return _queued_with_result<Variant>(RenderingServerGlobals::material_storage,
			&RendererMaterialStorage::shader_get_parameter_default, p_shader, p_name);
}

// A setting of the scene side, not of the material storage.
void RenderingServerDefault::material_set_use_debanding(bool p_enable) {
	_queued(true, RenderingServerGlobals::scene, &RenderingMethod::material_set_use_debanding, p_enable);
}
