// ValueTextWriter: numbers, strings, containers with sorted keys, objects and resource references as text.
#include "core/variant/value_text_writer.h"

#include "core/crypto/crypto_core.h"
#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/object/property_info.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_internal.h"
#include "core/variant/variant_key_order.h"

#include <cmath>

namespace {

constexpr int WRITER_MAX_RECURSION = 100;

struct WriterOutput {
	String &out;
	ValueTextWriter::ResourceEncoder encoder;
	void *encoder_data;
	bool compat;
};

void append_real(String &r_out, float p_value, bool p_compat) {
	if (p_value == 0.0f) {
		r_out += "0";
	} else if (p_compat && std::isinf(p_value) && p_value < 0) {
		r_out += "inf_neg";
	} else {
		r_out += String::num_scientific(p_value);
	}
}

String float64_text(double p_value, bool p_compat) {
	if (p_value == 0.0) {
		return "0";
	}
	if (p_compat && std::isinf(p_value) && p_value < 0) {
		return "inf_neg";
	}
	if (!std::isnan(p_value) && double(float(p_value)) == p_value) {
		return String::num_scientific(float(p_value));
	}
	return String::num_scientific(p_value);
}

// The components of a value stored as consecutive 32-bit reals.
template <typename T>
void append_reals(WriterOutput &p_output, const char *p_name, const T &p_value) {
	const float *components = reinterpret_cast<const float *>(&p_value);
	p_output.out += p_name;
	p_output.out += "(";
	for (size_t i = 0; i < sizeof(T) / sizeof(float); i++) {
		if (i > 0) {
			p_output.out += ", ";
		}
		append_real(p_output.out, components[i], p_output.compat);
	}
	p_output.out += ")";
}

template <typename T>
void append_ints(WriterOutput &p_output, const char *p_name, const T &p_value) {
	const int32_t *components = reinterpret_cast<const int32_t *>(&p_value);
	p_output.out += p_name;
	p_output.out += "(";
	for (size_t i = 0; i < sizeof(T) / sizeof(int32_t); i++) {
		if (i > 0) {
			p_output.out += ", ";
		}
		p_output.out += String::num_int64(components[i]);
	}
	p_output.out += ")";
}

template <typename T>
void append_packed_reals(WriterOutput &p_output, const char *p_name, const Vector<T> &p_array) {
	const float *components = reinterpret_cast<const float *>(p_array.ptr());
	const int64_t count = p_array.size() * int64_t(sizeof(T) / sizeof(float));
	p_output.out += p_name;
	p_output.out += "(";
	for (int64_t i = 0; i < count; i++) {
		if (i > 0) {
			p_output.out += ", ";
		}
		append_real(p_output.out, components[i], p_output.compat);
	}
	p_output.out += ")";
}

template <typename T>
void append_packed_ints(WriterOutput &p_output, const char *p_name, const Vector<T> &p_array) {
	p_output.out += p_name;
	p_output.out += "(";
	for (int64_t i = 0; i < p_array.size(); i++) {
		if (i > 0) {
			p_output.out += ", ";
		}
		p_output.out += String::num_int64(int64_t(p_array[i]));
	}
	p_output.out += ")";
}

// The text quoted with only backslashes and double quotes escaped (String::c_escape_quotes), in one
// pass straight into the output.
void append_escaped_quotes(String &r_out, const String &p_text) {
	const char32_t *source = p_text.get_data();
	const int length = p_text.length();
	int extra = 2;
	for (int i = 0; i < length; i++) {
		extra += source[i] == '\\' || source[i] == '"';
	}
	const int old_length = r_out.length();
	r_out.resize(int64_t(old_length) + length + extra + 1);
	char32_t *out = r_out.ptrw() + old_length;
	*out++ = '"';
	for (int i = 0; i < length; i++) {
		if (source[i] == '\\' || source[i] == '"') {
			*out++ = '\\';
		}
		*out++ = source[i];
	}
	*out++ = '"';
	*out = 0;
}

void append_quoted(String &r_out, const String &p_text) {
	r_out += "\"";
	r_out += p_text;
	r_out += "\"";
}

// The reference text of a resource: the encoder's, else the default one for a file path.
String resource_text(const WriterOutput &p_output, const Ref<Resource> &p_resource) {
	String text;
	if (p_output.encoder) {
		text = p_output.encoder(p_output.encoder_data, p_resource);
	}
	if (text.is_empty() && p_resource->get_path().is_resource_file()) {
		text = ValueTextWriter::resource_reference_text(p_resource->get_path());
	}
	return text;
}

String container_type_text(const WriterOutput &p_output, Variant::Type p_builtin, const StringName &p_class_name,
		const Variant &p_script, const char *p_script_message) {
	if (p_script.get_type() == Variant::OBJECT && !p_script.is_null()) {
		const Ref<Resource> script = p_script;
		String text = script.is_valid() ? resource_text(p_output, script) : String();
		if (text.is_empty()) {
			ERR_PRINT(p_script_message);
			text = String(p_class_name);
		}
		return text;
	}
	if (p_class_name != StringName()) {
		return p_class_name;
	}
	return p_builtin == Variant::NIL ? String("Variant") : Variant::get_type_name(p_builtin);
}

void write_value(WriterOutput &p_output, const Variant &p_variant, int p_recursion_count);

void write_object(WriterOutput &p_output, const Variant &p_variant, int p_recursion_count) {
	if (p_recursion_count > WRITER_MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		p_output.out += "null";
		return;
	}
	Object *obj = p_variant.get_validated_object();
	if (obj == nullptr) {
		p_output.out += "null";
		return;
	}
	const Ref<Resource> resource = p_variant;
	if (resource.is_valid()) {
		const String text = resource_text(p_output, resource);
		if (!text.is_empty()) {
			p_output.out += text;
			return;
		}
	}
	p_output.out += "Object(";
	p_output.out += String(obj->get_class_name());
	p_output.out += ",";
	List<PropertyInfo> properties;
	obj->get_property_list(&properties);
	bool first = true;
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & (PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_SCRIPT_VARIABLE))) {
			continue;
		}
		if (!first) {
			p_output.out += ",";
		}
		first = false;
		append_quoted(p_output.out, property.name);
		p_output.out += ":";
		write_value(p_output, obj->get(property.name), p_recursion_count + 1);
	}
	p_output.out += ")\n";
}

void write_dictionary(WriterOutput &p_output, const Dictionary &p_dictionary, int p_recursion_count) {
	const bool typed = p_dictionary.is_typed();
	if (typed) {
		p_output.out += "Dictionary[";
		p_output.out += container_type_text(p_output, p_dictionary.get_typed_key_builtin(),
				p_dictionary.get_typed_key_class_name(), p_dictionary.get_typed_key_script(),
				"Failed to encode a path to a custom script for a dictionary key type.");
		p_output.out += ", ";
		p_output.out += container_type_text(p_output, p_dictionary.get_typed_value_builtin(),
				p_dictionary.get_typed_value_class_name(), p_dictionary.get_typed_value_script(),
				"Failed to encode a path to a custom script for a dictionary value type.");
		p_output.out += "](";
	}
	if (p_recursion_count > WRITER_MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		p_output.out += "{}";
	} else {
		LocalVector<const KeyValue<Variant, Variant> *> entries;
		dictionary_entries_in_order(p_dictionary, true, entries);
		if (entries.is_empty()) {
			p_output.out += "{}";
		} else {
			p_output.out += "{\n";
			for (uint32_t i = 0; i < entries.size(); i++) {
				write_value(p_output, entries[i]->key, p_recursion_count + 1);
				p_output.out += ": ";
				write_value(p_output, entries[i]->value, p_recursion_count + 1);
				p_output.out += i + 1 < entries.size() ? ",\n" : "\n";
			}
			p_output.out += "}";
		}
	}
	if (typed) {
		p_output.out += ")";
	}
}

void write_array(WriterOutput &p_output, const Array &p_array, int p_recursion_count) {
	const bool typed = p_array.is_typed();
	if (typed) {
		p_output.out += "Array[";
		p_output.out += container_type_text(p_output, p_array.get_typed_builtin(), p_array.get_typed_class_name(),
				p_array.get_typed_script(), "Failed to encode a path to a custom script for an array type.");
		p_output.out += "](";
	}
	if (p_recursion_count > WRITER_MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		p_output.out += "[]";
	} else {
		p_output.out += "[";
		bool first = true;
		for (const Variant &element : p_array) {
			if (!first) {
				p_output.out += ", ";
			}
			first = false;
			write_value(p_output, element, p_recursion_count + 1);
		}
		p_output.out += "]";
	}
	if (typed) {
		p_output.out += ")";
	}
}

void write_byte_array(WriterOutput &p_output, const PackedByteArray &p_bytes) {
	p_output.out += "PackedByteArray(";
	if (p_output.compat) {
		for (int64_t i = 0; i < p_bytes.size(); i++) {
			if (i > 0) {
				p_output.out += ", ";
			}
			p_output.out += String::num_int64(p_bytes[i]);
		}
	} else if (!p_bytes.is_empty()) {
		append_quoted(p_output.out, CryptoCore::b64_encode_str(p_bytes.ptr(), size_t(p_bytes.size())));
	}
	p_output.out += ")";
}

void write_string_array(WriterOutput &p_output, const PackedStringArray &p_strings) {
	p_output.out += "PackedStringArray(";
	for (int64_t i = 0; i < p_strings.size(); i++) {
		if (i > 0) {
			p_output.out += ", ";
		}
		append_quoted(p_output.out, p_strings[i].c_escape());
	}
	p_output.out += ")";
}

void write_value(WriterOutput &p_output, const Variant &p_variant, int p_recursion_count) {
	String &out = p_output.out;
	const Variant *v = &p_variant;
	switch (p_variant.get_type()) {
		case Variant::NIL: out += "null"; break;
		case Variant::BOOL: out += *VariantInternal::get<bool>(v) ? "true" : "false"; break;
		case Variant::INT: out += String::num_int64(*VariantInternal::get<int64_t>(v)); break;
		case Variant::FLOAT: {
			const String text = float64_text(*VariantInternal::get<double>(v), p_output.compat);
			out += text;
			if (text != "inf" && text != "-inf" && text != "nan" && text.find_char('.') < 0 &&
					text.find_char('e') < 0 && text.find_char('E') < 0) {
				out += ".0";
			}
		} break;
		case Variant::STRING: append_escaped_quotes(out, *VariantInternal::get<String>(v)); break;
		case Variant::VECTOR2: append_reals(p_output, "Vector2", *VariantInternal::get<Vector2>(v)); break;
		case Variant::VECTOR2I: append_ints(p_output, "Vector2i", *VariantInternal::get<Vector2i>(v)); break;
		case Variant::RECT2: append_reals(p_output, "Rect2", *VariantInternal::get<Rect2>(v)); break;
		case Variant::RECT2I: append_ints(p_output, "Rect2i", *VariantInternal::get<Rect2i>(v)); break;
		case Variant::VECTOR3: append_reals(p_output, "Vector3", *VariantInternal::get<Vector3>(v)); break;
		case Variant::VECTOR3I: append_ints(p_output, "Vector3i", *VariantInternal::get<Vector3i>(v)); break;
		case Variant::TRANSFORM2D: append_reals(p_output, "Transform2D", *VariantInternal::get<Transform2D>(v)); break;
		case Variant::VECTOR4: append_reals(p_output, "Vector4", *VariantInternal::get<Vector4>(v)); break;
		case Variant::VECTOR4I: append_ints(p_output, "Vector4i", *VariantInternal::get<Vector4i>(v)); break;
		case Variant::PLANE: append_reals(p_output, "Plane", *VariantInternal::get<Plane>(v)); break;
		case Variant::QUATERNION: append_reals(p_output, "Quaternion", *VariantInternal::get<Quaternion>(v)); break;
		case Variant::AABB: append_reals(p_output, "AABB", *VariantInternal::get<::AABB>(v)); break;
		case Variant::BASIS: append_reals(p_output, "Basis", *VariantInternal::get<Basis>(v)); break;
		case Variant::TRANSFORM3D: append_reals(p_output, "Transform3D", *VariantInternal::get<Transform3D>(v)); break;
		case Variant::PROJECTION: append_reals(p_output, "Projection", *VariantInternal::get<Projection>(v)); break;
		case Variant::COLOR: append_reals(p_output, "Color", *VariantInternal::get<Color>(v)); break;
		case Variant::STRING_NAME:
			out += "&";
			append_quoted(out, String(*VariantInternal::get<StringName>(v)).c_escape());
			break;
		case Variant::NODE_PATH:
			out += "NodePath(";
			append_quoted(out, String(p_variant).c_escape());
			out += ")";
			break;
		case Variant::RID: {
			const uint64_t id = VariantInternal::get<::RID>(v)->get_id();
			out += id == 0 ? String("RID()") : "RID(" + String::num_int64(int64_t(id)) + ")";
		} break;
		case Variant::OBJECT: write_object(p_output, p_variant, p_recursion_count); break;
		case Variant::CALLABLE: out += "Callable()"; break;
		case Variant::SIGNAL: out += "Signal()"; break;
		case Variant::DICTIONARY:
			write_dictionary(p_output, *VariantInternal::get<Dictionary>(v), p_recursion_count);
			break;
		case Variant::ARRAY: write_array(p_output, *VariantInternal::get<Array>(v), p_recursion_count); break;
		case Variant::PACKED_BYTE_ARRAY: write_byte_array(p_output, *VariantInternal::get<PackedByteArray>(v)); break;
		case Variant::PACKED_INT32_ARRAY:
			append_packed_ints(p_output, "PackedInt32Array", *VariantInternal::get<PackedInt32Array>(v));
			break;
		case Variant::PACKED_INT64_ARRAY:
			append_packed_ints(p_output, "PackedInt64Array", *VariantInternal::get<PackedInt64Array>(v));
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
			append_packed_reals(p_output, "PackedFloat32Array", *VariantInternal::get<PackedFloat32Array>(v));
			break;
		case Variant::PACKED_FLOAT64_ARRAY: {
			const PackedFloat64Array &array = *VariantInternal::get<PackedFloat64Array>(v);
			out += "PackedFloat64Array(";
			for (int64_t i = 0; i < array.size(); i++) {
				if (i > 0) {
					out += ", ";
				}
				out += float64_text(array[i], p_output.compat);
			}
			out += ")";
		} break;
		case Variant::PACKED_STRING_ARRAY:
			write_string_array(p_output, *VariantInternal::get<PackedStringArray>(v));
			break;
		case Variant::PACKED_VECTOR2_ARRAY:
			append_packed_reals(p_output, "PackedVector2Array", *VariantInternal::get<PackedVector2Array>(v));
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			append_packed_reals(p_output, "PackedVector3Array", *VariantInternal::get<PackedVector3Array>(v));
			break;
		case Variant::PACKED_COLOR_ARRAY:
			append_packed_reals(p_output, "PackedColorArray", *VariantInternal::get<PackedColorArray>(v));
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			append_packed_reals(p_output, "PackedVector4Array", *VariantInternal::get<PackedVector4Array>(v));
			break;
		case Variant::VARIANT_MAX:
			break;
	}
}

} // namespace

Error ValueTextWriter::write(const Variant &p_variant, String &r_string, ResourceEncoder p_encode_res_func,
		void *p_encode_res_ud, int p_recursion_count, bool p_compat) {
	if (p_variant.get_type() >= Variant::VARIANT_MAX) {
		ERR_PRINT("Unknown variant type");
		return ERR_BUG;
	}
	WriterOutput output{ r_string, p_encode_res_func, p_encode_res_ud, p_compat };
	write_value(output, p_variant, p_recursion_count);
	return OK;
}

Error ValueTextWriter::write_to_string(const Variant &p_variant, String &r_string, ResourceEncoder p_encode_res_func,
		void *p_encode_res_ud, bool p_compat) {
	r_string = String();
	return write(p_variant, r_string, p_encode_res_func, p_encode_res_ud, 0, p_compat);
}

String ValueTextWriter::resource_reference_text(const String &p_path) {
	const int64_t uid = ResourceLoader::get_resource_uid(p_path);
	const String escaped = p_path.c_escape_quotes();
	if (uid == ResourceUID::INVALID_ID) {
		return "Resource(\"" + escaped + "\")";
	}
	return "Resource(\"" + ResourceUID::id_to_text(uid) + "\", \"" + escaped + "\")";
}

String Variant::get_construct_string() const {
	String text;
	ValueTextWriter::write_to_string(*this, text);
	return text;
}
