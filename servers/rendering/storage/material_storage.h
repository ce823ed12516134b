// RendererMaterialStorage: the back-end interface that keeps shaders, materials and global shader parameters.
#pragma once

#include "core/object/property_info.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/templates/rid.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"
#include "servers/rendering/rendering_server_enums.h"

class RendererMaterialStorage {
public:
	struct InstanceShaderParam {
		PropertyInfo info;
		int32_t index = 0;
		Variant default_value;
	};

	// Global shader parameters.
	virtual void global_shader_parameter_add(const StringName &p_name,
			RenderingServerEnums::GlobalShaderParameterType p_type, const Variant &p_value) = 0;
	virtual void global_shader_parameter_remove(const StringName &p_name) = 0;
	virtual Vector<StringName> global_shader_parameter_get_list() const = 0;
	virtual RenderingServerEnums::GlobalShaderParameterType global_shader_parameter_get_type(
			const StringName &p_name) const = 0;
	virtual void global_shader_parameters_load_settings(bool p_load_textures) = 0;

	// Shaders.
	virtual RID shader_allocate() = 0;
	virtual void shader_initialize(RID p_rid, bool p_tracked) = 0;
	virtual void shader_free(RID p_rid) = 0;
	virtual void shader_set_code(RID p_shader, const String &p_code) = 0;
	virtual void shader_set_path_hint(RID p_shader, const String &p_path) = 0;
	virtual String shader_get_code(RID p_shader) const = 0;
	virtual void get_shader_parameter_list(RID p_shader, List<PropertyInfo> *p_param_list) const = 0;
	virtual void shader_set_default_texture_parameter(RID p_shader, const StringName &p_name, RID p_texture,
			int p_index) = 0;
	virtual RID shader_get_default_texture_parameter(RID p_shader, const StringName &p_name, int p_index) const = 0;
	virtual Variant shader_get_parameter_default(RID p_shader, const StringName &p_name) const = 0;
	virtual bool owns_shader(RID p_rid) const = 0;

	// Materials.
	virtual RID material_allocate() = 0;
	virtual void material_initialize(RID p_rid) = 0;
	virtual void material_free(RID p_rid) = 0;
	virtual void material_set_render_priority(RID p_material, int p_priority) = 0;
	virtual void material_set_shader(RID p_material, RID p_shader) = 0;
	virtual void material_set_param(RID p_material, const StringName &p_param, const Variant &p_value) = 0;
	virtual Variant material_get_param(RID p_material, const StringName &p_param) const = 0;
	virtual void material_set_next_pass(RID p_material, RID p_next_material) = 0;
	virtual void material_get_instance_shader_parameters(RID p_material, List<InstanceShaderParam> *r_parameters) = 0;
	virtual bool owns_material(RID p_rid) const = 0;

	virtual ~RendererMaterialStorage() = default;
};
