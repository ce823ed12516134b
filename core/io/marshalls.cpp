// The binary Variant encoding: header words, payload layouts and the recursive encoder and decoder.
#include "core/io/marshalls.h"

#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/templates/local_vector.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant_format.h"
#include "core/variant/variant_internal.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the encoding is stored in native byte order");

// Reports a failed check whose condition text cannot be the code itself.
#define MARSHALL_FAIL_TEXT_V(m_text, m_retval)                                        \
	do {                                                                              \
		ERR_REPORT("Condition \"" m_text "\" is true. Returning: " #m_retval);        \
		return m_retval;                                                              \
	} while (false)

// The overflow check of a packed array's count times its element size.
#define MARSHALL_FAIL_MUL_OF_V(m_count, m_size, m_retval)                                          \
	ERR_FAIL_COND_V(((int32_t)(m_count)) < 0 || ((int32_t)(m_size)) <= 0 ||                         \
					((int32_t)(m_count)) > 2147483647 / ((int32_t)(m_size)),                        \
			m_retval)

namespace {

constexpr uint32_t ENCODE_FLAG_64 = 1 << 16;
constexpr uint32_t ENCODE_FLAG_OBJECT_AS_ID = 1 << 16;
constexpr int HEADER_DATA_FIELD_TYPED_ARRAY_SHIFT = 16;
constexpr int HEADER_DATA_FIELD_TYPED_DICTIONARY_KEY_SHIFT = 16;
constexpr int HEADER_DATA_FIELD_TYPED_DICTIONARY_VALUE_SHIFT = 18;

enum ContainerTypeKind : uint32_t {
	CONTAINER_TYPE_KIND_NONE = 0,
	CONTAINER_TYPE_KIND_BUILTIN = 1,
	CONTAINER_TYPE_KIND_CLASS_NAME = 2,
	CONTAINER_TYPE_KIND_SCRIPT = 3,
};

const char *const ENCODED_OBJECT_AS_ID_CLASS = "EncodedObjectAsID";

uint32_t read_u32(const uint8_t *p_buf) {
	uint32_t value;
	memcpy(&value, p_buf, 4);
	return value;
}

uint64_t read_u64(const uint8_t *p_buf) {
	uint64_t value;
	memcpy(&value, p_buf, 8);
	return value;
}

// Appends raw bytes at the cursor (or only counts them when measuring).
void put_bytes(uint8_t *&buf, int &r_len, const void *p_data, int p_size) {
	// Empty arrays have no storage at all.
	if (buf && p_size > 0) {
		memcpy(buf, p_data, size_t(p_size));
		buf += p_size;
	}
	r_len += p_size;
}

void put_u32(uint8_t *&buf, int &r_len, uint32_t p_value) {
	put_bytes(buf, r_len, &p_value, 4);
}

void put_u64(uint8_t *&buf, int &r_len, uint64_t p_value) {
	put_bytes(buf, r_len, &p_value, 8);
}

void put_padding(uint8_t *&buf, int &r_len) {
	while (r_len % 4) {
		if (buf) {
			*buf++ = 0;
		}
		r_len++;
	}
}

// Bookkeeping of a decode: what the decoder consumed so far and where it continues.
struct DecodeCursor {
	const uint8_t *buf;
	int len;
	int *r_len;

	void advance(int p_size) {
		buf += p_size;
		len -= p_size;
		if (r_len) {
			*r_len += p_size;
		}
	}
};

// Objects that are not reference-counted and were made by the decode in progress on this thread:
// a failed decode frees them, as nothing else will once their containers are dropped.
thread_local LocalVector<ObjectID> *marshall_plain_objects = nullptr;

void free_plain_objects(const LocalVector<ObjectID> &p_objects) {
	for (const ObjectID &id : p_objects) {
		if (Object *object = ObjectDB::get_instance(id)) {
			memdelete(object);
		}
	}
}

ContainerTypeKind container_type_kind(const ContainerElementType &p_type, bool p_full_objects) {
	if (p_type.builtin == Variant::NIL) {
		return CONTAINER_TYPE_KIND_NONE;
	}
	if (p_type.script.is_valid()) {
		return p_full_objects ? CONTAINER_TYPE_KIND_SCRIPT : CONTAINER_TYPE_KIND_CLASS_NAME;
	}
	if (p_type.class_name != StringName()) {
		return CONTAINER_TYPE_KIND_CLASS_NAME;
	}
	return CONTAINER_TYPE_KIND_BUILTIN;
}

String script_path_of(const Variant &p_script) {
	const Ref<Resource> script = p_script;
	return script.is_valid() ? script->get_path() : String();
}

// ---- Strings and container types ----

// The UTF-8 length of a text whose code points all encode plainly (no surrogates, nothing above
// U+10FFFF), or -1: such texts take String::utf8, which reports and replaces the others.
int64_t plain_utf8_length(const String &p_string) {
	int64_t bytes = 0;
	for (const char32_t c : p_string) {
		if (c < 0x80) {
			bytes += 1;
		} else if (c < 0x800) {
			bytes += 2;
		} else if (c < 0xD800 || (c >= 0xE000 && c < 0x10000)) {
			bytes += 3;
		} else if (c >= 0x10000 && c < 0x110000) {
			bytes += 4;
		} else {
			return -1;
		}
	}
	return bytes;
}

// Writes the UTF-8 bytes of a text whose code points all encode plainly and answers their count,
// or answers -1 at the first code point that does not (the caller then takes String::utf8).
int64_t write_plain_utf8(const String &p_string, uint8_t *p_out) {
	uint8_t *start = p_out;
	for (const char32_t c : p_string) {
		if (c < 0x80) {
			*p_out++ = uint8_t(c);
		} else if (c < 0x800) {
			*p_out++ = uint8_t(0xC0 | (c >> 6));
			*p_out++ = uint8_t(0x80 | (c & 0x3F));
		} else if (c < 0xD800 || (c >= 0xE000 && c < 0x10000)) {
			*p_out++ = uint8_t(0xE0 | (c >> 12));
			*p_out++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
			*p_out++ = uint8_t(0x80 | (c & 0x3F));
		} else if (c >= 0x10000 && c < 0x110000) {
			*p_out++ = uint8_t(0xF0 | (c >> 18));
			*p_out++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
			*p_out++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
			*p_out++ = uint8_t(0x80 | (c & 0x3F));
		} else {
			return -1;
		}
	}
	return p_out - start;
}

// Writes the UTF-8 bytes of a text (and, with p_terminator, one zero byte) without padding; the
// length field before them counts the terminator too. Plain texts go straight into the buffer
// (the buffer has room for them: the measuring pass counted the same bytes).
void put_utf8_text(const String &p_string, uint8_t *&buf, int &r_len, bool p_terminator) {
	const int terminator = p_terminator ? 1 : 0;
	const int64_t plain = buf ? write_plain_utf8(p_string, buf + 4) : plain_utf8_length(p_string);
	if (plain < 0) {
		const CharString utf8 = p_string.utf8();
		put_u32(buf, r_len, uint32_t(utf8.length() + terminator));
		put_bytes(buf, r_len, utf8.get_data(), utf8.length() + terminator);
		return;
	}
	put_u32(buf, r_len, uint32_t(plain + terminator));
	if (buf) {
		buf += plain;
		if (p_terminator) {
			*buf++ = 0;
		}
	}
	r_len += int(plain) + terminator;
}

void _encode_string(const String &p_string, uint8_t *&buf, int &r_len) {
	put_utf8_text(p_string, buf, r_len, false);
	put_padding(buf, r_len);
}

Error _decode_string(const uint8_t *&buf, int &len, int *r_len, String &r_string) {
	ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const int32_t strlen = int32_t(read_u32(buf));
	int32_t pad = 0;
	if (strlen % 4) {
		pad = 4 - strlen % 4;
	}
	buf += 4;
	len -= 4;
	if (r_len) {
		*r_len += 4;
	}
	ERR_FAIL_COND_V(((int32_t)(pad)) < 0 || ((int32_t)(strlen)) < 0 || ((int32_t)(strlen)) > 2147483647 - ((int32_t)(pad)),
			ERR_FILE_EOF);
	ERR_FAIL_COND_V(strlen < 0 || strlen + pad > len, ERR_FILE_EOF);

	String str;
	// Plain ASCII (no zero byte, which ends the text) needs no decoding.
	bool plain = true;
	for (int32_t i = 0; i < strlen && plain; i++) {
		plain = uint8_t(buf[i] - 1) < 0x7F;
	}
	if (plain) {
		str.append_latin1((const char *)buf, strlen);
	} else {
		ERR_FAIL_COND_V(str.append_utf8((const char *)buf, strlen) != OK, ERR_INVALID_DATA);
	}
	r_string = str;
	buf += strlen + pad;
	len -= strlen + pad;
	if (r_len) {
		*r_len += strlen + pad;
	}
	return OK;
}

Error decode_string_at(DecodeCursor &p_cursor, String &r_string) {
	return _decode_string(p_cursor.buf, p_cursor.len, p_cursor.r_len, r_string);
}

Error _encode_container_type(const ContainerElementType &p_type, uint8_t *&buf, int &r_len, bool p_full_objects) {
	if (p_type.builtin == Variant::NIL) {
		return OK;
	}
	if (p_type.script.is_valid()) {
		if (!p_full_objects) {
			_encode_string(ENCODED_OBJECT_AS_ID_CLASS, buf, r_len);
			return OK;
		}
		const String path = script_path_of(Variant(p_type.script.ptr()));
		ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), ERR_UNAVAILABLE,
				"Failed to encode a path to a custom script for a container type.");
		_encode_string(path, buf, r_len);
		return OK;
	}
	if (p_type.class_name != StringName()) {
		_encode_string(p_full_objects ? String(p_type.class_name) : String(ENCODED_OBJECT_AS_ID_CLASS), buf, r_len);
		return OK;
	}
	put_u32(buf, r_len, uint32_t(p_type.builtin));
	return OK;
}

// The check of a script path read from the bytes, before the script is loaded.
Error check_script_path(const String &path) {
	ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://") || !ResourceLoader::exists(path, "Script"),
			ERR_INVALID_DATA, vformat("Invalid script path \"%s\".", path));
	return OK;
}

Ref<Script> load_script(const String &p_path) {
	return Ref<Script>(ResourceLoader::load(p_path, "Script", ResourceFormatLoader::CACHE_MODE_REUSE));
}

Error _decode_container_type(const uint8_t *&buf, int &len, int *r_len, bool p_allow_objects, uint32_t p_kind,
		ContainerElementType &r_type) {
	switch (p_kind) {
		case CONTAINER_TYPE_KIND_NONE:
			return OK;
		case CONTAINER_TYPE_KIND_BUILTIN: {
			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int64_t bt = read_u32(buf);
			buf += 4;
			len -= 4;
			if (r_len) {
				*r_len += 4;
			}
			ERR_FAIL_INDEX_V(bt, Variant::VARIANT_MAX, ERR_INVALID_DATA);
			r_type.builtin = Variant::Type(bt);
			if (!p_allow_objects && r_type.builtin == Variant::OBJECT) {
				r_type.class_name = ENCODED_OBJECT_AS_ID_CLASS;
			}
			return OK;
		}
		case CONTAINER_TYPE_KIND_CLASS_NAME: {
			String str;
			const Error err = _decode_string(buf, len, r_len, str);
			if (err != OK) {
				return err;
			}
			r_type.builtin = Variant::OBJECT;
			r_type.class_name = p_allow_objects ? StringName(str) : StringName(ENCODED_OBJECT_AS_ID_CLASS);
			return OK;
		}
		default: {
			String path;
			const Error err = _decode_string(buf, len, r_len, path);
			if (err != OK) {
				return err;
			}
			r_type.builtin = Variant::OBJECT;
			if (!p_allow_objects) {
				r_type.class_name = ENCODED_OBJECT_AS_ID_CLASS;
				return OK;
			}
			const Error path_error = check_script_path(path);
			if (path_error != OK) {
				return path_error;
			}
			const Ref<Script> script = load_script(path);
			r_type.script = script;
			ERR_FAIL_COND_V_MSG(r_type.script.is_null(), ERR_INVALID_DATA,
					vformat("Can't load script at path \"%s\".", path));
			r_type.class_name = script->get_instance_base_type();
			return OK;
		}
	}
}

Error decode_container_type_at(DecodeCursor &p_cursor, bool p_allow_objects, uint32_t p_kind,
		ContainerElementType &r_type) {
	return _decode_container_type(p_cursor.buf, p_cursor.len, p_cursor.r_len, p_allow_objects, p_kind, r_type);
}

} // namespace

// ---- Encoding ----

namespace {

template <typename T>
void encode_raw_value(const Variant &p_variant, uint8_t *&buf, int &r_len) {
	static_assert(sizeof(T) % 4 == 0, "payloads stay 4-byte aligned");
	put_bytes(buf, r_len, VariantInternal::get<T>(&p_variant), int(sizeof(T)));
}

// The element storage of a packed array as it is written: its count, then the elements.
template <typename T>
void encode_packed_elements(const Variant &p_variant, uint8_t *&buf, int &r_len) {
	const Vector<T> &array = *VariantInternal::get<Vector<T>>(&p_variant);
	const int count = int(array.size());
	put_u32(buf, r_len, uint32_t(count));
	put_bytes(buf, r_len, array.ptr(), count * int(sizeof(T)));
}

[[gnu::noinline]] void encode_packed_string_array(const PackedStringArray &p_array, uint8_t *&buf, int &r_len) {
	put_u32(buf, r_len, uint32_t(p_array.size()));
	for (const String &string : p_array) {
		put_utf8_text(string, buf, r_len, true);
		put_padding(buf, r_len);
	}
}

[[gnu::noinline]] void encode_node_path(const NodePath &p_path, uint8_t *&buf, int &r_len) {
	const int names = p_path.get_name_count();
	const int subnames = p_path.get_subname_count();
	put_u32(buf, r_len, uint32_t(names) | 0x80000000);
	put_u32(buf, r_len, uint32_t(subnames));
	put_u32(buf, r_len, p_path.is_absolute() ? 1 : 0);
	for (int i = 0; i < names + subnames; i++) {
		_encode_string(i < names ? String(p_path.get_name(i)) : String(p_path.get_subname(i - names)), buf, r_len);
	}
}

// Encodes one nested value at the cursor and advances past it.
Error encode_nested(const Variant &p_value, uint8_t *&buf, int &r_len, bool p_full_objects, int p_depth) {
	int len = 0;
	const Error err = encode_variant(p_value, buf, len, p_full_objects, p_depth + 1);
	ERR_FAIL_COND_V(err, err);
	ERR_FAIL_COND_V(len % 4, ERR_BUG);
	if (buf) {
		buf += len;
	}
	r_len += len;
	return OK;
}

[[gnu::noinline]] Error encode_object_in_full(Object *obj, uint8_t *&buf, int &r_len, int p_depth) {
	if (!ClassDB::can_instantiate(obj->get_class_name())) {
		MARSHALL_FAIL_TEXT_V("!ClassDB::can_instantiate(obj->get_class())", ERR_INVALID_PARAMETER);
	}
	_encode_string(obj->get_class_name(), buf, r_len);

	List<PropertyInfo> properties;
	obj->get_property_list(&properties);
	uint32_t stored = 0;
	for (const PropertyInfo &property : properties) {
		if (property.usage & PROPERTY_USAGE_STORAGE) {
			stored++;
		}
	}
	put_u32(buf, r_len, stored);

	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		_encode_string(property.name, buf, r_len);
		Variant value;
		if (property.name == "script") {
			const Variant script = obj->get_script();
			if (script.get_type() == Variant::OBJECT && !script.is_null()) {
				const String path = script_path_of(script);
				ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), ERR_UNAVAILABLE,
						"Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = obj->get(property.name);
		}
		const Error err = encode_nested(value, buf, r_len, true, p_depth);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

Error encode_dictionary(const Dictionary &p_dictionary, uint8_t *&buf, int &r_len, bool p_full_objects,
		int p_depth) {
	Error err = OK;
	if (p_dictionary.is_typed()) {
		err = _encode_container_type(p_dictionary.key_element_type(), buf, r_len, p_full_objects);
		if (err != OK) {
			return err;
		}
		err = _encode_container_type(p_dictionary.value_element_type(), buf, r_len, p_full_objects);
		if (err != OK) {
			return err;
		}
	}
	put_u32(buf, r_len, uint32_t(p_dictionary.size()));
	for (Dictionary::ConstIterator it = p_dictionary.begin(); it != p_dictionary.end();) {
		const KeyValue<Variant, Variant> &entry = *it;
		// The entries are linked nodes: start fetching the next one while this one is written.
		if (++it != p_dictionary.end()) {
			__builtin_prefetch(&*it);
		}
		err = encode_nested(entry.key, buf, r_len, p_full_objects, p_depth);
		if (err != OK) {
			return err;
		}
		err = encode_nested(entry.value, buf, r_len, p_full_objects, p_depth);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

Error encode_array(const Array &p_array, uint8_t *&buf, int &r_len, bool p_full_objects, int p_depth) {
	if (p_array.is_typed()) {
		const Error err = _encode_container_type(p_array.get_element_type(), buf, r_len, p_full_objects);
		if (err != OK) {
			return err;
		}
	}
	put_u32(buf, r_len, uint32_t(p_array.size()));
	for (const Variant &element : p_array) {
		const Error element_error = encode_nested(element, buf, r_len, p_full_objects, p_depth);
		if (element_error != OK) {
			return element_error;
		}
	}
	return OK;
}

[[gnu::noinline]] uint32_t encode_header(const Variant &p_variant, bool p_full_objects) {
	uint32_t header = uint32_t(p_variant.get_type());
	switch (p_variant.get_type()) {
		case Variant::INT: {
			const int64_t value = *VariantInternal::get<int64_t>(&p_variant);
			if (value > INT32_MAX || value < INT32_MIN) {
				header |= ENCODE_FLAG_64;
			}
		} break;
		case Variant::FLOAT: {
			const double value = *VariantInternal::get<double>(&p_variant);
			if (double(float(value)) != value) {
				header |= ENCODE_FLAG_64;
			}
		} break;
		case Variant::OBJECT:
			if (!p_full_objects) {
				header |= ENCODE_FLAG_OBJECT_AS_ID;
			}
			break;
		case Variant::DICTIONARY: {
			const Dictionary &dictionary = *VariantInternal::get<Dictionary>(&p_variant);
			if (!dictionary.is_typed()) {
				break;
			}
			header |= container_type_kind(dictionary.key_element_type(), p_full_objects)
					<< HEADER_DATA_FIELD_TYPED_DICTIONARY_KEY_SHIFT;
			header |= container_type_kind(dictionary.value_element_type(), p_full_objects)
					<< HEADER_DATA_FIELD_TYPED_DICTIONARY_VALUE_SHIFT;
		} break;
		case Variant::ARRAY: {
			const Array &array = *VariantInternal::get<Array>(&p_variant);
			if (!array.is_typed()) {
				break;
			}
			header |= container_type_kind(array.get_element_type(), p_full_objects)
					<< HEADER_DATA_FIELD_TYPED_ARRAY_SHIFT;
		} break;
		default:
			break;
	}
	return header;
}

// Everything but arrays and dictionaries, out of line so the recursive path keeps small frames:
// deep values recurse on engine threads, whose stacks are 1 MiB.
[[gnu::noinline]] Error encode_leaf_payload(const Variant &p_variant, uint32_t p_header, uint8_t *&buf, int &r_len,
		int p_depth) {
	switch (p_variant.get_type()) {
		case Variant::NIL:
		case Variant::CALLABLE:
			break;
		case Variant::BOOL:
			put_u32(buf, r_len, *VariantInternal::get<bool>(&p_variant) ? 1 : 0);
			break;
		case Variant::INT: {
			const int64_t value = *VariantInternal::get<int64_t>(&p_variant);
			if (p_header & ENCODE_FLAG_64) {
				put_u64(buf, r_len, uint64_t(value));
			} else {
				put_u32(buf, r_len, uint32_t(int32_t(value)));
			}
		} break;
		case Variant::FLOAT: {
			const double value = *VariantInternal::get<double>(&p_variant);
			if (p_header & ENCODE_FLAG_64) {
				put_bytes(buf, r_len, &value, 8);
			} else {
				const float narrow = float(value);
				put_bytes(buf, r_len, &narrow, 4);
			}
		} break;
		case Variant::STRING:
			_encode_string(*VariantInternal::get<String>(&p_variant), buf, r_len);
			break;
		case Variant::VECTOR2: encode_raw_value<Vector2>(p_variant, buf, r_len); break;
		case Variant::VECTOR2I: encode_raw_value<Vector2i>(p_variant, buf, r_len); break;
		case Variant::RECT2: encode_raw_value<Rect2>(p_variant, buf, r_len); break;
		case Variant::RECT2I: encode_raw_value<Rect2i>(p_variant, buf, r_len); break;
		case Variant::VECTOR3: encode_raw_value<Vector3>(p_variant, buf, r_len); break;
		case Variant::VECTOR3I: encode_raw_value<Vector3i>(p_variant, buf, r_len); break;
		case Variant::TRANSFORM2D: encode_raw_value<Transform2D>(p_variant, buf, r_len); break;
		case Variant::VECTOR4: encode_raw_value<Vector4>(p_variant, buf, r_len); break;
		case Variant::VECTOR4I: encode_raw_value<Vector4i>(p_variant, buf, r_len); break;
		case Variant::PLANE: encode_raw_value<Plane>(p_variant, buf, r_len); break;
		case Variant::QUATERNION: encode_raw_value<Quaternion>(p_variant, buf, r_len); break;
		case Variant::AABB: encode_raw_value<::AABB>(p_variant, buf, r_len); break;
		case Variant::BASIS: encode_raw_value<Basis>(p_variant, buf, r_len); break;
		case Variant::TRANSFORM3D: encode_raw_value<Transform3D>(p_variant, buf, r_len); break;
		case Variant::PROJECTION: encode_raw_value<Projection>(p_variant, buf, r_len); break;
		case Variant::COLOR: encode_raw_value<Color>(p_variant, buf, r_len); break;
		case Variant::STRING_NAME:
			_encode_string(String(*VariantInternal::get<StringName>(&p_variant)), buf, r_len);
			break;
		case Variant::NODE_PATH:
			encode_node_path(*VariantInternal::get<NodePath>(&p_variant), buf, r_len);
			break;
		case Variant::RID:
			put_u64(buf, r_len, VariantInternal::get<::RID>(&p_variant)->get_id());
			break;
		case Variant::OBJECT:
			if (p_header & ENCODE_FLAG_OBJECT_AS_ID) {
				put_u64(buf, r_len, buf ? uint64_t(p_variant.get_validated_object()->get_instance_id()) : 0);
				break;
			}
			return encode_object_in_full(p_variant.get_validated_object(), buf, r_len, p_depth);
		case Variant::SIGNAL: {
			const Signal &signal = *VariantInternal::get<Signal>(&p_variant);
			_encode_string(String(signal.get_name()), buf, r_len);
			put_u64(buf, r_len, uint64_t(signal.get_object_id()));
		} break;
		case Variant::DICTIONARY:
		case Variant::ARRAY:
			return ERR_BUG;
		case Variant::PACKED_BYTE_ARRAY:
			encode_packed_elements<uint8_t>(p_variant, buf, r_len);
			put_padding(buf, r_len);
			break;
		case Variant::PACKED_INT32_ARRAY: encode_packed_elements<int32_t>(p_variant, buf, r_len); break;
		case Variant::PACKED_INT64_ARRAY: encode_packed_elements<int64_t>(p_variant, buf, r_len); break;
		case Variant::PACKED_FLOAT32_ARRAY: encode_packed_elements<float>(p_variant, buf, r_len); break;
		case Variant::PACKED_FLOAT64_ARRAY: encode_packed_elements<double>(p_variant, buf, r_len); break;
		case Variant::PACKED_STRING_ARRAY:
			encode_packed_string_array(*VariantInternal::get<PackedStringArray>(&p_variant), buf, r_len);
			break;
		case Variant::PACKED_VECTOR2_ARRAY: encode_packed_elements<Vector2>(p_variant, buf, r_len); break;
		case Variant::PACKED_VECTOR3_ARRAY: encode_packed_elements<Vector3>(p_variant, buf, r_len); break;
		case Variant::PACKED_COLOR_ARRAY: encode_packed_elements<Color>(p_variant, buf, r_len); break;
		case Variant::PACKED_VECTOR4_ARRAY: encode_packed_elements<Vector4>(p_variant, buf, r_len); break;
		case Variant::VARIANT_MAX:
			break;
	}
	return OK;
}

} // namespace

Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ERR_OUT_OF_MEMORY,
			"Potential infinite recursion detected. Bailing.");
	r_len = 0;
	uint8_t *buf = r_buffer;

	// A null or freed object travels as a bare NIL header, whatever the flags.
	if (p_variant.get_type() == Variant::OBJECT && p_variant.get_validated_object() == nullptr) {
		put_u32(buf, r_len, 0);
		return OK;
	}

	const uint32_t header = encode_header(p_variant, p_full_objects);
	put_u32(buf, r_len, header);
	switch (p_variant.get_type()) {
		case Variant::DICTIONARY:
			return encode_dictionary(*VariantInternal::get<Dictionary>(&p_variant), buf, r_len, p_full_objects, p_depth);
		case Variant::ARRAY:
			return encode_array(*VariantInternal::get<Array>(&p_variant), buf, r_len, p_full_objects, p_depth);
		default:
			return encode_leaf_payload(p_variant, header, buf, r_len, p_depth);
	}
}

// ---- Decoding ----

namespace {

// Reads a value stored as reals: f32 components, or f64 narrowed to f32 when the header says so.
template <typename T>
void decode_reals(const uint8_t *p_buf, bool p_double, T &r_value) {
	constexpr int count = int(sizeof(T) / sizeof(float));
	float components[count];
	if (p_double) {
		for (int i = 0; i < count; i++) {
			double component;
			memcpy(&component, p_buf + i * 8, 8);
			components[i] = float(component);
		}
	} else {
		memcpy(components, p_buf, sizeof(T));
	}
	memcpy(static_cast<void *>(&r_value), components, sizeof(T));
}

template <typename T>
void decode_raw(DecodeCursor &p_cursor, Variant &r_variant) {
	T value;
	memcpy(static_cast<void *>(&value), p_cursor.buf, sizeof(T));
	p_cursor.advance(int(sizeof(T)));
	r_variant = value;
}

template <typename T>
void decode_real_value(DecodeCursor &p_cursor, bool p_double, Variant &r_variant) {
	T value;
	decode_reals(p_cursor.buf, p_double, value);
	p_cursor.advance(int(sizeof(T)) * (p_double ? 2 : 1));
	r_variant = value;
}

// Fills a packed array whose element count was checked against the bytes left.
template <typename T>
void decode_packed_elements(DecodeCursor &p_cursor, int32_t p_count, bool p_double, Variant &r_variant) {
	Vector<T> array;
	array.resize(p_count);
	if (p_count > 0) {
		if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>) {
			T *elements = array.ptrw();
			for (int32_t i = 0; i < p_count; i++) {
				decode_reals(p_cursor.buf + size_t(i) * sizeof(T) * (p_double ? 2 : 1), p_double, elements[i]);
			}
		} else {
			memcpy(static_cast<void *>(array.ptrw()), p_cursor.buf, size_t(p_count) * sizeof(T));
		}
	}
	p_cursor.advance(p_count * int(sizeof(T)) * (p_double ? 2 : 1));
	r_variant = array;
}

#define MARSHALL_NEED(m_cond)                        \
	ERR_FAIL_COND_V(m_cond, ERR_INVALID_DATA)

// The checks of a real-valued fixed payload, in f32 or f64 form.
#define MARSHALL_NEED_REALS(m_count)                                                  \
	if (is_double) {                                                                  \
		ERR_FAIL_COND_V((size_t)len < sizeof(double) * m_count, ERR_INVALID_DATA);   \
	} else {                                                                          \
		ERR_FAIL_COND_V((size_t)len < sizeof(float) * m_count, ERR_INVALID_DATA);     \
	}

// One fixed-size payload: its byte check (with the condition text the reports show), then the copy.
#define MARSHALL_REAL_CASE(m_enum, m_type, m_count)               \
	case Variant::m_enum:                                         \
		MARSHALL_NEED_REALS(m_count);                             \
		decode_real_value<m_type>(p_cursor, is_double, r_variant); \
		return OK;

#define MARSHALL_RAW_CASE(m_enum, m_type, m_cond)  \
	case Variant::m_enum:                          \
		MARSHALL_NEED(m_cond);                     \
		decode_raw<m_type>(p_cursor, r_variant);   \
		return OK;

[[gnu::noinline]] Error decode_fixed(DecodeCursor &p_cursor, Variant::Type p_type, bool is_double, Variant &r_variant) {
	const int len = p_cursor.len;
	switch (p_type) {
		case Variant::BOOL:
			MARSHALL_NEED(len < 4);
			r_variant = read_u32(p_cursor.buf) != 0;
			p_cursor.advance(4);
			return OK;
		case Variant::INT:
			if (is_double) {
				MARSHALL_NEED(len < 8);
				r_variant = int64_t(read_u64(p_cursor.buf));
				p_cursor.advance(8);
			} else {
				MARSHALL_NEED(len < 4);
				r_variant = int64_t(int32_t(read_u32(p_cursor.buf)));
				p_cursor.advance(4);
			}
			return OK;
		case Variant::FLOAT:
			if (is_double) {
				ERR_FAIL_COND_V((size_t)len < sizeof(double), ERR_INVALID_DATA);
				double value;
				memcpy(&value, p_cursor.buf, 8);
				r_variant = value;
				p_cursor.advance(8);
			} else {
				ERR_FAIL_COND_V((size_t)len < sizeof(float), ERR_INVALID_DATA);
				float value;
				memcpy(&value, p_cursor.buf, 4);
				r_variant = double(value);
				p_cursor.advance(4);
			}
			return OK;
		MARSHALL_REAL_CASE(VECTOR2, Vector2, 2)
		MARSHALL_RAW_CASE(VECTOR2I, Vector2i, len < 4 * 2)
		MARSHALL_REAL_CASE(RECT2, Rect2, 4)
		MARSHALL_RAW_CASE(RECT2I, Rect2i, len < 4 * 4)
		MARSHALL_REAL_CASE(VECTOR3, Vector3, 3)
		MARSHALL_RAW_CASE(VECTOR3I, Vector3i, len < 4 * 3)
		MARSHALL_REAL_CASE(TRANSFORM2D, Transform2D, 6)
		MARSHALL_REAL_CASE(VECTOR4, Vector4, 4)
		MARSHALL_RAW_CASE(VECTOR4I, Vector4i, len < 4 * 4)
		MARSHALL_REAL_CASE(PLANE, Plane, 4)
		MARSHALL_REAL_CASE(QUATERNION, Quaternion, 4)
		MARSHALL_REAL_CASE(AABB, ::AABB, 6)
		MARSHALL_REAL_CASE(BASIS, Basis, 9)
		MARSHALL_REAL_CASE(TRANSFORM3D, Transform3D, 12)
		MARSHALL_REAL_CASE(PROJECTION, Projection, 16)
		MARSHALL_RAW_CASE(COLOR, Color, len < 4 * 4)
		case Variant::RID:
			MARSHALL_NEED(len < 8);
			r_variant = ::RID::from_uint64(read_u64(p_cursor.buf));
			p_cursor.advance(8);
			return OK;
		default:
			return ERR_BUG;
	}
}

[[gnu::noinline]] Error decode_node_path(DecodeCursor &p_cursor, Variant &r_variant) {
	int len = p_cursor.len;
	MARSHALL_NEED(len < 4);
	const uint32_t name_word = read_u32(p_cursor.buf);
	if (!(name_word & 0x80000000)) {
		ERR_FAIL_V(ERR_INVALID_DATA);
	}
	MARSHALL_NEED(len < 12);
	const uint32_t name_count = name_word & 0x7FFFFFFF;
	uint32_t subname_count = read_u32(p_cursor.buf + 4);
	const uint32_t flags = read_u32(p_cursor.buf + 8);
	if (flags & 2) {
		subname_count++;
	}
	p_cursor.advance(12);

	// Every name takes at least 4 bytes, so a hostile count ends at the end of the bytes.
	Vector<StringName> names;
	Vector<StringName> subnames;
	const uint64_t total = uint64_t(name_count) + subname_count;
	for (uint64_t i = 0; i < total; i++) {
		String str;
		const Error err = decode_string_at(p_cursor, str);
		if (err != OK) {
			return err;
		}
		if (i < name_count) {
			names.push_back(StringName(str));
		} else {
			subnames.push_back(StringName(str));
		}
	}
	r_variant = NodePath(names, subnames, flags & 1);
	return OK;
}

[[gnu::noinline]] Error decode_signal(DecodeCursor &p_cursor, Variant &r_variant) {
	String name;
	const Error err = decode_string_at(p_cursor, name);
	if (err != OK) {
		return err;
	}
	int len = p_cursor.len;
	MARSHALL_NEED(len < 8);
	const ObjectID id(read_u64(p_cursor.buf));
	p_cursor.advance(8);
	r_variant = Signal(id, StringName(name));
	return OK;
}

[[gnu::noinline]] Error decode_object_by_id(DecodeCursor &p_cursor, Variant &r_variant) {
	int len = p_cursor.len;
	MARSHALL_NEED(len < 8);
	const ObjectID id(read_u64(p_cursor.buf));
	p_cursor.advance(8);
	if (id.is_null()) {
		r_variant = Variant(static_cast<Object *>(nullptr));
		return OK;
	}
	Ref<EncodedObjectAsID> encoded;
	encoded.instantiate();
	encoded->set_object_id(id);
	r_variant = encoded;
	return OK;
}

[[gnu::noinline]] Error decode_packed_byte_array(DecodeCursor &p_cursor, Variant &r_variant) {
	int len = p_cursor.len;
	MARSHALL_NEED(len < 4);
	const int32_t count = int32_t(read_u32(p_cursor.buf));
	p_cursor.advance(4);
	len = p_cursor.len;
	MARSHALL_NEED(count < 0 || count > len);
	PackedByteArray array;
	array.resize(count);
	if (count > 0) {
		memcpy(array.ptrw(), p_cursor.buf, size_t(count));
	}
	// The padding counts even when the bytes end before it.
	const int padded = count % 4 ? count + 4 - count % 4 : count;
	p_cursor.buf += count;
	p_cursor.len -= count;
	if (p_cursor.r_len) {
		*p_cursor.r_len += padded;
	}
	r_variant = array;
	return OK;
}

[[gnu::noinline]] Error decode_packed_string_array(DecodeCursor &p_cursor, Variant &r_variant) {
	int len = p_cursor.len;
	MARSHALL_NEED(len < 4);
	const int32_t count = int32_t(read_u32(p_cursor.buf));
	p_cursor.advance(4);
	PackedStringArray array;
	for (int32_t i = 0; i < count; i++) {
		String str;
		const Error err = decode_string_at(p_cursor, str);
		if (err != OK) {
			return err;
		}
		array.push_back(str);
	}
	r_variant = array;
	return OK;
}

// The fixed-size packed arrays: the count, its overflow and size checks, then the elements.
#define MARSHALL_DECODE_PACKED(m_type, m_size_expr, m_size_cond)                \
	{                                                                            \
		MARSHALL_FAIL_MUL_OF_V(count, m_size_expr, ERR_INVALID_DATA);            \
		ERR_FAIL_COND_V(m_size_cond, ERR_INVALID_DATA);                          \
		decode_packed_elements<m_type>(p_cursor, count, false, r_variant);       \
		return OK;                                                               \
	}

#define MARSHALL_DECODE_PACKED_REALS(m_type, m_count)                                                          \
	if (is_double) {                                                                                         \
		MARSHALL_FAIL_MUL_OF_V(count, sizeof(double) * m_count, ERR_INVALID_DATA);                             \
		ERR_FAIL_COND_V(count < 0 || count * sizeof(double) * m_count > (size_t)len, ERR_INVALID_DATA);        \
	} else {                                                                                                 \
		MARSHALL_FAIL_MUL_OF_V(count, sizeof(float) * m_count, ERR_INVALID_DATA);                              \
		ERR_FAIL_COND_V(count < 0 || count * sizeof(float) * m_count > (size_t)len, ERR_INVALID_DATA);         \
	}                                                                                                        \
	decode_packed_elements<m_type>(p_cursor, count, is_double, r_variant);                                   \
	return OK;

[[gnu::noinline]] Error decode_packed_fixed(DecodeCursor &p_cursor, Variant::Type p_type, bool is_double,
		Variant &r_variant) {
	int len = p_cursor.len;
	MARSHALL_NEED(len < 4);
	const int32_t count = int32_t(read_u32(p_cursor.buf));
	p_cursor.advance(4);
	len = p_cursor.len;
	switch (p_type) {
		case Variant::PACKED_INT32_ARRAY:
			MARSHALL_DECODE_PACKED(int32_t, 4, count < 0 || count * 4 > len)
		case Variant::PACKED_FLOAT32_ARRAY:
			MARSHALL_DECODE_PACKED(float, 4, count < 0 || count * 4 > len)
		case Variant::PACKED_INT64_ARRAY:
			MARSHALL_DECODE_PACKED(int64_t, 8, count < 0 || count * 8 > len)
		case Variant::PACKED_FLOAT64_ARRAY:
			MARSHALL_DECODE_PACKED(double, 8, count < 0 || count * 8 > len)
		case Variant::PACKED_COLOR_ARRAY:
			MARSHALL_DECODE_PACKED(Color, 4 * 4, count < 0 || count * 4 * 4 > len)
		case Variant::PACKED_VECTOR2_ARRAY: {
			MARSHALL_DECODE_PACKED_REALS(Vector2, 2)
		}
		case Variant::PACKED_VECTOR3_ARRAY: {
			MARSHALL_DECODE_PACKED_REALS(Vector3, 3)
		}
		case Variant::PACKED_VECTOR4_ARRAY: {
			MARSHALL_DECODE_PACKED_REALS(Vector4, 4)
		}
		default:
			return ERR_BUG;
	}
}

// Decodes one nested value at the cursor and moves past it; the move stops at the end of the
// bytes, while the counted length keeps the padding a trailing byte array claims.
[[gnu::always_inline]] inline Error decode_nested(DecodeCursor &p_cursor, Variant &r_value, bool p_allow_objects,
		int p_depth) {
	int used = 0;
	const Error err = decode_variant(r_value, p_cursor.buf, p_cursor.len, &used, p_allow_objects, p_depth + 1);
	if (err != OK) {
		return err;
	}
	const int step = used < p_cursor.len ? used : p_cursor.len;
	p_cursor.buf += step;
	p_cursor.len -= step;
	if (p_cursor.r_len) {
		*p_cursor.r_len += used;
	}
	return OK;
}

Error decode_count(DecodeCursor &p_cursor, int32_t &r_count) {
	int len = p_cursor.len;
	MARSHALL_NEED(len < 4);
	r_count = int32_t(read_u32(p_cursor.buf) & 0x7FFFFFFF);
	p_cursor.advance(4);
	return OK;
}

// The type descriptions of a container (the element type, or the key and then the value type,
// their kinds in consecutive 2-bit header fields from bit 16), then its count.
[[gnu::noinline]] Error decode_container_header(DecodeCursor &p_cursor, uint32_t p_header, bool p_allow_objects,
		int p_type_count, ContainerElementType *r_types, int32_t &r_count) {
	for (int i = 0; i < p_type_count; i++) {
		const uint32_t kind = (p_header >> (HEADER_DATA_FIELD_TYPED_ARRAY_SHIFT + 2 * i)) & 3;
		const Error err = decode_container_type_at(p_cursor, p_allow_objects, kind, r_types[i]);
		if (err != OK) {
			return err;
		}
	}
	return decode_count(p_cursor, r_count);
}

[[gnu::noinline]] Error decode_dictionary(DecodeCursor &p_cursor, uint32_t p_header, bool p_allow_objects, int p_depth,
		Variant &r_variant) {
	ContainerElementType types[2];
	int32_t count = 0;
	Error err = decode_container_header(p_cursor, p_header, p_allow_objects, 2, types, count);
	if (err != OK) {
		return err;
	}
	const ContainerElementType &key_type = types[0];
	const ContainerElementType &value_type = types[1];
	Dictionary dictionary;
	if (key_type.builtin != Variant::NIL || value_type.builtin != Variant::NIL) {
		dictionary.set_typed(key_type, value_type);
	}
	for (int32_t i = 0; i < count; i++) {
		Variant key;
		err = decode_nested(p_cursor, key, p_allow_objects, p_depth);
		ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
		Variant value;
		err = decode_nested(p_cursor, value, p_allow_objects, p_depth);
		ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
		dictionary[key] = value;
	}
	r_variant = dictionary;
	return OK;
}

[[gnu::noinline]] Error decode_array(DecodeCursor &p_cursor, uint32_t p_header, bool p_allow_objects, int p_depth, Variant &r_variant) {
	ContainerElementType element_type;
	int32_t count = 0;
	Error err = decode_container_header(p_cursor, p_header, p_allow_objects, 1, &element_type, count);
	if (err != OK) {
		return err;
	}
	Array array;
	if (element_type.builtin != Variant::NIL) {
		array.set_typed(element_type);
	}
	for (int32_t i = 0; i < count; i++) {
		Variant element;
		err = decode_nested(p_cursor, element, p_allow_objects, p_depth);
		ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
		array.push_back(element);
	}
	r_variant = array;
	return OK;
}

// Sets the decoded properties on a new object; its creator drops it when this fails.
Error decode_object_properties(DecodeCursor &p_cursor, Object *obj, int p_depth) {
	int len = p_cursor.len;
	MARSHALL_NEED(len < 4);
	const int32_t count = int32_t(read_u32(p_cursor.buf));
	p_cursor.advance(4);
	for (int32_t i = 0; i < count; i++) {
		String name;
		Error err = decode_string_at(p_cursor, name);
		if (err != OK) {
			return err;
		}
		Variant value;
		err = decode_nested(p_cursor, value, true, p_depth);
		if (err != OK) {
			return err;
		}
		if (name != "script" || value.get_type() == Variant::NIL) {
			obj->set(StringName(name), value);
			continue;
		}
		ERR_FAIL_COND_V_MSG(value.get_type() != Variant::STRING, ERR_INVALID_DATA,
				"Invalid value for \"script\" property, expected script path as String.");
		const String path = value;
		err = check_script_path(path);
		if (err != OK) {
			return err;
		}
		const Ref<Script> script = load_script(path);
		ERR_FAIL_COND_V_MSG(script.is_null(), ERR_INVALID_DATA, vformat("Can't load script at path \"%s\".", path));
		obj->set_script(Variant(script.ptr()));
	}
	return OK;
}

[[gnu::noinline]] Error decode_object_in_full(DecodeCursor &p_cursor, bool p_allow_objects, int p_depth,
		Variant &r_variant) {
	ERR_FAIL_COND_V(!p_allow_objects, ERR_UNAUTHORIZED);
	String str;
	const Error name_error = decode_string_at(p_cursor, str);
	if (name_error != OK) {
		return name_error;
	}
	if (str.is_empty()) {
		r_variant = Variant(static_cast<Object *>(nullptr));
		return OK;
	}
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(str), ERR_INVALID_DATA);
	Object *obj = ClassDB::instantiate(str);
	ERR_FAIL_NULL_V(obj, ERR_UNAVAILABLE);

	// Held before any property is set, so setters that take and drop references cannot free it.
	Ref<RefCounted> reference;
	if (obj->is_ref_counted()) {
		reference = Ref<RefCounted>(static_cast<RefCounted *>(obj));
	} else if (marshall_plain_objects) {
		marshall_plain_objects->push_back(obj->get_instance_id());
	}

	const Error err = decode_object_properties(p_cursor, obj, p_depth);
	if (err != OK) {
		if (reference.is_null() && ObjectDB::get_instance(obj->get_instance_id()) == obj) {
			memdelete(obj);
		}
		return err;
	}
	if (reference.is_valid()) {
		r_variant = reference;
	} else {
		r_variant = obj;
	}
	return OK;
}

[[gnu::noinline]] Error decode_string_value(DecodeCursor &p_cursor, Variant::Type p_type, Variant &r_variant) {
	String str;
	const Error err = decode_string_at(p_cursor, str);
	if (err != OK) {
		return err;
	}
	r_variant = p_type == Variant::STRING ? Variant(str) : Variant(StringName(str));
	return OK;
}

// Everything but arrays and dictionaries, out of line so that the recursive path keeps small frames:
// deep values recurse on engine threads, whose stacks are 1 MiB.
[[gnu::noinline]] Error decode_leaf_payload(DecodeCursor &p_cursor, uint32_t p_header, bool p_allow_objects,
		int p_depth, Variant &r_variant) {
	const Variant::Type type = Variant::Type(p_header & 0xFF);
	const bool flag_64 = (p_header & ENCODE_FLAG_64) != 0;
	switch (type) {
		case Variant::NIL:
			r_variant = Variant();
			return OK;
		case Variant::CALLABLE:
			r_variant = Callable();
			return OK;
		case Variant::STRING:
		case Variant::STRING_NAME:
			return decode_string_value(p_cursor, type, r_variant);
		case Variant::NODE_PATH:
			return decode_node_path(p_cursor, r_variant);
		case Variant::OBJECT:
			if (flag_64) {
				return decode_object_by_id(p_cursor, r_variant);
			}
			return decode_object_in_full(p_cursor, p_allow_objects, p_depth, r_variant);
		case Variant::SIGNAL:
			return decode_signal(p_cursor, r_variant);
		case Variant::DICTIONARY:
		case Variant::ARRAY:
			return ERR_BUG;
		case Variant::PACKED_BYTE_ARRAY:
			return decode_packed_byte_array(p_cursor, r_variant);
		case Variant::PACKED_STRING_ARRAY:
			return decode_packed_string_array(p_cursor, r_variant);
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_VECTOR2_ARRAY:
		case Variant::PACKED_VECTOR3_ARRAY:
		case Variant::PACKED_COLOR_ARRAY:
		case Variant::PACKED_VECTOR4_ARRAY:
			return decode_packed_fixed(p_cursor, type, flag_64, r_variant);
		default:
			return decode_fixed(p_cursor, type, flag_64, r_variant);
	}
}

Error decode_payload(DecodeCursor &p_cursor, uint32_t p_header, bool p_allow_objects, int p_depth, Variant &r_variant) {
	switch (p_header & 0xFF) {
		case Variant::DICTIONARY:
			return decode_dictionary(p_cursor, p_header, p_allow_objects, p_depth, r_variant);
		case Variant::ARRAY:
			return decode_array(p_cursor, p_header, p_allow_objects, p_depth, r_variant);
		default:
			return decode_leaf_payload(p_cursor, p_header, p_allow_objects, p_depth, r_variant);
	}
}

// The outermost decode that may create objects keeps the list of the plain ones it made, and frees
// them when it fails.
[[gnu::noinline]] Error decode_tracking_plain_objects(DecodeCursor &p_cursor, uint32_t p_header, int p_depth,
		Variant &r_value) {
	LocalVector<ObjectID> plain_objects;
	marshall_plain_objects = &plain_objects;
	const Error err = decode_payload(p_cursor, p_header, true, p_depth, r_value);
	marshall_plain_objects = nullptr;
	if (err != OK) {
		free_plain_objects(plain_objects);
	}
	return err;
}

} // namespace

Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len, bool p_allow_objects,
		int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ERR_OUT_OF_MEMORY, "Variant is too deep. Bailing.");
	const int len = p_len;
	ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const uint32_t header = read_u32(p_buffer);
	ERR_FAIL_COND_V((header & 0xFF) >= Variant::VARIANT_MAX, ERR_INVALID_DATA);
	if (r_len) {
		*r_len = 4;
	}
	DecodeCursor cursor{ p_buffer + 4, p_len - 4, r_len };

	Variant value;
	const bool tracks_objects = p_allow_objects && marshall_plain_objects == nullptr;
	const Error err = tracks_objects ? decode_tracking_plain_objects(cursor, header, p_depth, value)
									 : decode_payload(cursor, header, p_allow_objects, p_depth, value);
	if (err != OK) {
		return err;
	}
	r_variant = value;
	return OK;
}

void EncodedObjectAsID::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_object_id", "id"), &EncodedObjectAsID::_set_object_id_bind);
	ClassDB::bind_method(D_METHOD("get_object_id"), &EncodedObjectAsID::_get_object_id_bind);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "object_id"), "set_object_id", "get_object_id");
}

