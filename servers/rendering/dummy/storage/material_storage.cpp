// RendererDummy::MaterialStorage: shader modes, material links and the global parameters from the project.
#include "servers/rendering/dummy/storage/material_storage.h"

#include "core/config/project_settings.h"
#include "core/os/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/print_string.h"
#include "core/templates/sort_array.h"
#include "core/variant/dictionary.h"

namespace {

using namespace RenderingServerEnums;

// Sorts names by their text.
struct MaterialStorageNameOrder {
	bool operator()(const StringName &p_a, const StringName &p_b) const { return String(p_a) < String(p_b); }
};

bool material_storage_is_identifier_char(char32_t p_char, bool p_first) {
	return p_char == '_' || is_ascii_letter(p_char) || (!p_first && is_ascii_digit(p_char));
}

// Skips white space and comments; returns the index of the next token.
int material_storage_skip_blank(const String &p_code, int p_from) {
	const int length = p_code.length();
	int i = p_from;
	while (i < length) {
		const char32_t c = p_code[i];
		if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
			i++;
		} else if (c == '/' && p_code[i + 1] == '/') {
			while (i < length && p_code[i] != '\n') {
				i++;
			}
		} else if (c == '/' && p_code[i + 1] == '*') {
			const int end = p_code.find("*/", i + 2);
			i = end < 0 ? length : end + 2;
		} else {
			break;
		}
	}
	return i;
}

String material_storage_read_identifier(const String &p_code, int &r_at) {
	const int start = r_at;
	while (r_at < p_code.length() && material_storage_is_identifier_char(p_code[r_at], r_at == start)) {
		r_at++;
	}
	return p_code.substr(start, r_at - start);
}

// The global parameter types by their project-settings text, in the order they are tested.
const char *const material_storage_global_type_names[GLOBAL_VAR_TYPE_MAX] = { "bool", "bvec2", "bvec3", "bvec4",
	"int", "ivec2", "ivec3", "ivec4", "rect2i", "uint", "uvec2", "uvec3", "uvec4", "float", "vec2", "vec3", "vec4",
	"color", "rect2", "mat2", "mat3", "mat4", "transform_2d", "transform", "sampler2D", "sampler2DArray",
	"sampler3D", "samplerCube", "samplerExternalOES" };

} // namespace

namespace RendererDummy {

MaterialStorage *MaterialStorage::singleton = nullptr;

MaterialStorage::MaterialStorage() {
	singleton = this;
	shader_owner.set_description("DummyShader");
	material_owner.set_description("DummyMaterial");
}

MaterialStorage::~MaterialStorage() {
	singleton = nullptr;
}

String MaterialStorage::get_shader_type(const String &p_code) {
	int at = material_storage_skip_blank(p_code, 0);
	if (material_storage_read_identifier(p_code, at) != String("shader_type")) {
		return String();
	}
	at = material_storage_skip_blank(p_code, at);
	return material_storage_read_identifier(p_code, at);
}

void MaterialStorage::global_shader_parameter_add(const StringName &p_name, GlobalShaderParameterType p_type,
		const Variant &) {
	ERR_FAIL_COND(global_shader_variables.has(p_name));
	global_shader_variables.insert(p_name, p_type);
}

void MaterialStorage::global_shader_parameter_remove(const StringName &p_name) {
	global_shader_variables.erase(p_name);
}

Vector<StringName> MaterialStorage::global_shader_parameter_get_list() const {
	Vector<StringName> names;
	for (const KeyValue<StringName, GlobalShaderParameterType> &entry : global_shader_variables) {
		names.push_back(entry.key);
	}
	SortArray<StringName, MaterialStorageNameOrder> sorter;
	sorter.sort(names.ptrw(), names.size());
	return names;
}

GlobalShaderParameterType MaterialStorage::global_shader_parameter_get_type(const StringName &p_name) const {
	const GlobalShaderParameterType *type = global_shader_variables.getptr(p_name);
	if (type == nullptr) {
		print_line("don't have name, sorry");
		return GLOBAL_VAR_TYPE_MAX;
	}
	return *type;
}

void MaterialStorage::global_shader_parameters_load_settings(bool) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	ERR_FAIL_NULL(settings);
	List<PropertyInfo> settings_list;
	settings->get_property_list(&settings_list);
	for (const PropertyInfo &E : settings_list) {
		if (!E.name.begins_with("shader_globals/")) {
			continue;
		}
		const StringName name = E.name.get_slicec('/', 1);
		const Dictionary d = settings->get_setting_with_override(E.name);
		ERR_CONTINUE(!d.has("type"));
		ERR_CONTINUE(!d.has("value"));
		const String type = d["type"];
		GlobalShaderParameterType gvtype = GLOBAL_VAR_TYPE_MAX;
		for (int i = 0; i < GLOBAL_VAR_TYPE_MAX; i++) {
			if (type == material_storage_global_type_names[i]) {
				gvtype = GlobalShaderParameterType(i);
				break;
			}
		}
		ERR_CONTINUE(gvtype == RenderingServerEnums::GLOBAL_VAR_TYPE_MAX);
		if (global_shader_variables.has(name)) {
			continue;
		}
		global_shader_parameter_add(name, gvtype, Variant());
	}
}

void MaterialStorage::shader_free(RID p_rid) {
	DummyShader *shader = shader_owner.get_or_null(p_rid);
	ERR_FAIL_NULL(shader);
	shader_owner.free(p_rid);
}

void MaterialStorage::shader_set_code(RID p_shader, const String &p_code) {
	DummyShader *shader = shader_owner.get_or_null(p_shader);
	ERR_FAIL_NULL(shader);
	if (p_code.is_empty()) {
		return;
	}
	const String mode_string = get_shader_type(p_code);
	static const char *const supported[] = { "canvas_item", "particles", "spatial", "sky", "fog", "texture_blit" };
	bool known = false;
	for (const char *mode : supported) {
		known = known || mode_string == mode;
	}
	if (!known) {
		ERR_FAIL_MSG("Shader type " + mode_string + " not supported in Dummy renderer.");
	}
	// Uniforms are learnt by compiling, which comes with the shader compiler.
}

void MaterialStorage::get_shader_parameter_list(RID p_shader, List<PropertyInfo> *) const {
	const DummyShader *shader = shader_owner.get_or_null(p_shader);
	ERR_FAIL_NULL(shader);
}

void MaterialStorage::material_free(RID p_rid) {
	DummyMaterial *material = material_owner.get_or_null(p_rid);
	ERR_FAIL_NULL(material);
	material_owner.free(p_rid);
}

void MaterialStorage::material_set_shader(RID p_material, RID p_shader) {
	DummyMaterial *material = material_owner.get_or_null(p_material);
	ERR_FAIL_NULL(material);
	material->shader = p_shader;
}

void MaterialStorage::material_set_next_pass(RID p_material, RID p_next_material) {
	DummyMaterial *material = material_owner.get_or_null(p_material);
	ERR_FAIL_NULL(material);
	material->next_pass = p_next_material;
}

void MaterialStorage::material_get_instance_shader_parameters(RID p_material,
		List<InstanceShaderParam> *r_parameters) {
	Vector<RID> visited;
	_collect_instance_shader_parameters(p_material, r_parameters, visited);
}

// A next-pass chain may loop back: it stops at a material seen before.
void MaterialStorage::_collect_instance_shader_parameters(RID p_material, List<InstanceShaderParam> *r_parameters,
		Vector<RID> &r_visited) {
	DummyMaterial *material = material_owner.get_or_null(p_material);
	ERR_FAIL_NULL(material);
	r_visited.push_back(p_material);
	if (material->next_pass.is_valid() && !r_visited.has(material->next_pass)) {
		_collect_instance_shader_parameters(material->next_pass, r_parameters, r_visited);
	}
}

} // namespace RendererDummy
