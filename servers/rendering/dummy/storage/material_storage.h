// RendererDummy::MaterialStorage: shaders, materials and global shader parameter names, without a GPU.
#pragma once

#include "core/templates/hash_map.h"
#include "core/templates/rid_owner.h"
#include "servers/rendering/storage/material_storage.h"

namespace RendererDummy {

class MaterialStorage : public RendererMaterialStorage {
	static MaterialStorage *singleton;

	// The uniforms come from the shader compiler, which the dummy does not have yet: none are listed.
	struct DummyShader {};
	struct DummyMaterial {
		RID shader;
		RID next_pass;
	};

	HashMap<StringName, RenderingServerEnums::GlobalShaderParameterType> global_shader_variables;
	mutable RID_Owner<DummyShader, true> shader_owner;
	mutable RID_Owner<DummyMaterial, true> material_owner;

	void _collect_instance_shader_parameters(RID p_material, List<InstanceShaderParam> *r_parameters,
			Vector<RID> &r_visited);

public:
	static MaterialStorage *get_singleton() { return singleton; }

	void global_shader_parameter_add(const StringName &p_name, RenderingServerEnums::GlobalShaderParameterType p_type,
			const Variant &p_value) override;
	void global_shader_parameter_remove(const StringName &p_name) override;
	Vector<StringName> global_shader_parameter_get_list() const override;
	RenderingServerEnums::GlobalShaderParameterType global_shader_parameter_get_type(
			const StringName &p_name) const override;
	void global_shader_parameters_load_settings(bool p_load_textures) override;

	RID shader_allocate() override { return shader_owner.allocate_rid(); }
	void shader_initialize(RID p_rid, bool) override { shader_owner.initialize_rid(p_rid); }
	void shader_free(RID p_rid) override;
	void shader_set_code(RID p_shader, const String &p_code) override;
	void shader_set_path_hint(RID, const String &) override {}
	String shader_get_code(RID) const override { return String(); }
	void get_shader_parameter_list(RID p_shader, List<PropertyInfo> *p_param_list) const override;
	void shader_set_default_texture_parameter(RID, const StringName &, RID, int) override {}
	RID shader_get_default_texture_parameter(RID, const StringName &, int) const override { return RID(); }
	Variant shader_get_parameter_default(RID, const StringName &) const override { return Variant(); }
	bool owns_shader(RID p_rid) const override { return shader_owner.owns(p_rid); }

	RID material_allocate() override { return material_owner.allocate_rid(); }
	void material_initialize(RID p_rid) override { material_owner.initialize_rid(p_rid); }
	void material_free(RID p_rid) override;
	void material_set_render_priority(RID, int) override {}
	void material_set_shader(RID p_material, RID p_shader) override;
	void material_set_param(RID, const StringName &, const Variant &) override {}
	Variant material_get_param(RID, const StringName &) const override { return Variant(); }
	void material_set_next_pass(RID p_material, RID p_next_material) override;
	void material_get_instance_shader_parameters(RID p_material, List<InstanceShaderParam> *r_parameters) override;
	bool owns_material(RID p_rid) const override { return material_owner.owns(p_rid); }

	// The shader mode named by the code's shader_type declaration; empty when it has none.
	static String get_shader_type(const String &p_code);

	MaterialStorage();
	~MaterialStorage() override;
};

} // namespace RendererDummy
