// VariantParser: the grammar of values, from constructors and containers to objects and resources.
#include "core/variant/variant_parser.h"

#include "core/crypto/crypto_core.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_format.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace {

using Parser = VariantParser;

// Containers and objects entered on this thread by the reads in progress.
thread_local int text_parse_depth = 0;

struct NestingGuard {
	bool too_deep;
	NestingGuard() : too_deep(++text_parse_depth > VariantParser::MAX_NESTING_DEPTH) {}
	~NestingGuard() { text_parse_depth--; }
};

Error parse_failure(String &r_err_str, const String &p_message, Error p_error = ERR_PARSE_ERROR) {
	r_err_str = p_message;
	return p_error;
}

Error expect_token(Parser::Stream *p_stream, Parser::TextToken &token, int &line, String &r_err_str,
		Parser::TextTokenKind p_kind, const char *p_message) {
	Parser::get_token(p_stream, token, line, r_err_str);
	if (token.kind != p_kind) {
		return parse_failure(r_err_str, p_message);
	}
	return OK;
}

// The identifiers that stand for non-finite numbers inside number lists.
bool special_number(const Parser::TextToken &p_token, double &r_value) {
	if (p_token.kind != Parser::TOKEN_IDENTIFIER) {
		return false;
	}
	const String id = p_token.value;
	if (id == "inf") {
		r_value = std::numeric_limits<double>::infinity();
	} else if (id == "-inf" || id == "inf_neg") {
		r_value = -std::numeric_limits<double>::infinity();
	} else if (id == "nan") {
		r_value = std::numeric_limits<double>::quiet_NaN();
	} else {
		return false;
	}
	return true;
}

// A non-finite value becomes an integer element the way a float Variant converts to an integer.
template <typename T>
T number_element(const Variant &p_value) {
	if constexpr (std::is_floating_point_v<T>) {
		return T(double(p_value));
	} else if constexpr (std::is_same_v<T, uint8_t>) {
		return uint8_t(int64_t(p_value));
	} else {
		return T(p_value);
	}
}

// The list after step 2: the first element token is already in `token`.
template <typename T>
Error parse_number_elements(Parser::Stream *p_stream, Parser::TextToken &token, Vector<T> &r_list, int &line,
		String &r_err_str, const char *p_expected) {
	while (true) {
		double special = 0;
		if (token.kind == Parser::TOKEN_NUMBER) {
			r_list.push_back(number_element<T>(token.value));
		} else if (special_number(token, special)) {
			r_list.push_back(number_element<T>(Variant(special)));
		} else {
			return parse_failure(r_err_str, p_expected);
		}
		Parser::get_token(p_stream, token, line, r_err_str);
		if (token.kind == Parser::TOKEN_PAREN_CLOSE) {
			return OK;
		}
		if (token.kind != Parser::TOKEN_COMMA) {
			return parse_failure(r_err_str, "Expected ',' or ')' in constructor");
		}
		Parser::get_token(p_stream, token, line, r_err_str);
	}
}

template <typename T>
Error parse_number_list_of(Parser::Stream *p_stream, Vector<T> &r_list, int &line, String &r_err_str) {
	Parser::TextToken token;
	Parser::get_token(p_stream, token, line, r_err_str);
	if (token.kind != Parser::TOKEN_PAREN_OPEN) {
		return parse_failure(r_err_str, "Expected '(' in constructor");
	}
	Parser::get_token(p_stream, token, line, r_err_str);
	if (token.kind == Parser::TOKEN_PAREN_CLOSE) {
		return OK;
	}
	return parse_number_elements(p_stream, token, r_list, line, r_err_str, "Expected float in constructor");
}

// A fixed-size constructor of reals or 32-bit integers stored as the value type's components.
template <typename T, typename E>
Error parse_fixed_constructor(Parser::Stream *p_stream, Variant &value, int &line, String &r_err_str) {
	constexpr int count = int(sizeof(T) / sizeof(E));
	Vector<E> args;
	const Error err = Parser::parse_number_list(p_stream, args, line, r_err_str);
	if (err != OK) {
		return err;
	}
	if (args.size() != count) {
		return parse_failure(r_err_str, vformat("Expected %d arguments for constructor", count));
	}
	T result;
	memcpy(static_cast<void *>(&result), args.ptr(), sizeof(T));
	value = result;
	return OK;
}

// A packed array of fixed-size elements built from groups of numbers; leftover numbers are dropped.
template <typename T>
Error parse_packed_groups(Parser::Stream *p_stream, Variant &value, int &line, String &r_err_str) {
	constexpr int group = int(sizeof(T) / sizeof(float));
	Vector<float> args;
	const Error err = Parser::parse_number_list(p_stream, args, line, r_err_str);
	if (err != OK) {
		return err;
	}
	Vector<T> array;
	const int64_t elements = args.size() / group;
	array.resize(elements);
	if (elements > 0) {
		memcpy(static_cast<void *>(array.ptrw()), args.ptr(), size_t(elements) * sizeof(T));
	}
	value = array;
	return OK;
}

template <typename T>
Error parse_packed_numbers(Parser::Stream *p_stream, Variant &value, int &line, String &r_err_str) {
	Vector<T> args;
	const Error err = Parser::parse_number_list(p_stream, args, line, r_err_str);
	if (err != OK) {
		return err;
	}
	value = args;
	return OK;
}

Error parse_string_list(Parser::Stream *p_stream, Variant &value, int &line, String &r_err_str) {
	Parser::TextToken token;
	Parser::get_token(p_stream, token, line, r_err_str);
	if (token.kind != Parser::TOKEN_PAREN_OPEN) {
		return parse_failure(r_err_str, "Expected '('");
	}
	PackedStringArray strings;
	const char *message = nullptr;
	while (true) {
		Parser::get_token(p_stream, token, line, r_err_str);
		if (token.kind != Parser::TOKEN_STRING) {
			message = "Expected string";
			break;
		}
		strings.push_back(token.value);
		Parser::get_token(p_stream, token, line, r_err_str);
		if (token.kind != Parser::TOKEN_COMMA) {
			message = "Expected ',' or ')'";
			break;
		}
	}
	if (token.kind != Parser::TOKEN_PAREN_CLOSE) {
		return parse_failure(r_err_str, message);
	}
	value = strings;
	return OK;
}

[[gnu::noinline]] Error parse_node_path_rid_signal_callable(Parser::TextToken &token, const String &id, Parser::Stream *p_stream,
		Variant &value, int &line, String &r_err_str) {
	Error err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err != OK) {
		return err;
	}
	if (id == "NodePath") {
		err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_STRING,
				"Expected string as argument for NodePath()");
		if (err != OK) {
			return err;
		}
		value = NodePath(String(token.value));
	} else if (id == "RID") {
		Parser::get_token(p_stream, token, line, r_err_str);
		if (token.kind == Parser::TOKEN_PAREN_CLOSE) {
			value = ::RID();
			return OK;
		}
		if (token.kind != Parser::TOKEN_NUMBER) {
			return parse_failure(r_err_str, "Expected number as argument or ')'");
		}
		value = ::RID::from_uint64(uint64_t(token.value));
	} else if (id == "Signal") {
		value = Signal();
	} else {
		value = Callable();
	}
	return expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_PAREN_CLOSE, "Expected ')'");
}

[[gnu::noinline]] Error parse_object_literal(Parser::TextToken &token, Parser::Stream *p_stream, Variant &value, int &line, String &r_err_str,
		Parser::ResourceResolver *p_res_parser) {
	Error err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err != OK) {
		return err;
	}
	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_IDENTIFIER,
			"Expected identifier with type of object");
	if (err != OK) {
		return err;
	}
	const String type = token.value;
	Object *obj = ClassDB::instantiate(StringName(type));
	if (obj == nullptr) {
		return parse_failure(r_err_str, vformat("Can't instantiate Object() of type '%s'", type));
	}
	Ref<RefCounted> reference;
	if (obj->is_ref_counted()) {
		reference = Ref<RefCounted>(static_cast<RefCounted *>(obj));
	}
	// Every failure from here on drops the new object.
	auto fail = [&](Error p_error) {
		if (reference.is_null()) {
			memdelete(obj);
		}
		return p_error;
	};

	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_COMMA, "Expected ',' after object type");
	if (err != OK) {
		return fail(err);
	}
	bool comma_needed = false;
	while (true) {
		if (p_stream->is_at_end()) {
			return fail(parse_failure(r_err_str, "Unexpected EOF while parsing Object()", ERR_FILE_CORRUPT));
		}
		err = Parser::get_token(p_stream, token, line, r_err_str);
		if (err != OK) {
			return fail(err);
		}
		if (token.kind == Parser::TOKEN_PAREN_CLOSE) {
			break;
		}
		if (comma_needed) {
			if (token.kind != Parser::TOKEN_COMMA) {
				return fail(parse_failure(r_err_str, "Expected '}' or ','"));
			}
			comma_needed = false;
			continue;
		}
		if (token.kind != Parser::TOKEN_STRING) {
			return fail(parse_failure(r_err_str, "Expected property name as string"));
		}
		const String name = token.value;
		err = Parser::get_token(p_stream, token, line, r_err_str);
		if (err != OK) {
			return fail(err);
		}
		if (token.kind != Parser::TOKEN_COLON) {
			return fail(parse_failure(r_err_str, "Expected ':'"));
		}
		if (p_stream->is_at_end()) {
			return fail(parse_failure(r_err_str, "Unexpected EOF while parsing Object()", ERR_FILE_CORRUPT));
		}
		err = Parser::get_token(p_stream, token, line, r_err_str);
		if (err != OK) {
			return fail(err);
		}
		Variant property_value;
		err = Parser::parse_value_from_token(token, property_value, p_stream, line, r_err_str, p_res_parser);
		if (err != OK) {
			return fail(err);
		}
		obj->set(StringName(name), property_value);
		comma_needed = true;
	}
	if (reference.is_valid()) {
		value = reference;
	} else {
		value = obj;
	}
	return OK;
}

Parser::ResolveResourceFunc resolver_for(const String &id, Parser::ResourceResolver *p_res_parser) {
	if (p_res_parser == nullptr) {
		return nullptr;
	}
	if (id == "Resource") {
		return p_res_parser->resolve_resource;
	}
	if (id == "ExtResource") {
		return p_res_parser->resolve_ext_resource;
	}
	return p_res_parser->resolve_sub_resource;
}

[[gnu::noinline]] Error parse_resource_reference(Parser::TextToken &token, const String &id, Parser::Stream *p_stream, Variant &value,
		int &line, String &r_err_str, Parser::ResourceResolver *p_res_parser) {
	Error err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err != OK) {
		return err;
	}
	if (Parser::ResolveResourceFunc resolve = resolver_for(id, p_res_parser)) {
		Ref<Resource> resource;
		err = resolve(p_res_parser->context, p_stream, resource, line, r_err_str);
		const bool missing_accepted = id == "ExtResource" &&
				(err == ERR_FILE_NOT_FOUND || err == ERR_FILE_CANT_OPEN || err == ERR_CANT_OPEN);
		if (err != OK && !missing_accepted) {
			return err;
		}
		value = resource;
		return OK;
	}

	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_STRING,
			"Expected string as argument for Resource()");
	if (err != OK) {
		return err;
	}
	String uid_string;
	String path;
	const String first = token.value;
	(first.begins_with("uid://") ? uid_string : path) = first;

	Parser::get_token(p_stream, token, line, r_err_str);
	if (token.kind == Parser::TOKEN_COMMA) {
		err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_STRING,
				"Expected string in Resource reference");
		if (err != OK) {
			return err;
		}
		const String second = token.value;
		if (second.begins_with("uid://")) {
			if (!uid_string.is_empty()) {
				return parse_failure(r_err_str, "Two uid:// paths in one Resource reference");
			}
			uid_string = second;
		} else {
			if (!path.is_empty()) {
				return parse_failure(r_err_str, "Two non-uid paths in one Resource reference");
			}
			path = second;
		}
		Parser::get_token(p_stream, token, line, r_err_str);
	}

	Ref<Resource> resource;
	if (!uid_string.is_empty()) {
		const ResourceUID::ID uid = ResourceUID::text_to_id(uid_string);
		if (uid != ResourceUID::INVALID_ID && ResourceUID::get_singleton()->has_id(uid)) {
			const String uid_path = ResourceUID::get_singleton()->get_id_path(uid);
			if (!uid_path.is_empty()) {
				resource = ResourceLoader::load(uid_path);
			}
		}
	}
	if (resource.is_null() && !path.is_empty()) {
		resource = ResourceLoader::load(path);
	}
	if (resource.is_null()) {
		return parse_failure(r_err_str, "Can't load resource at path: " + path + " with uid: " + uid_string);
	}
	if (token.kind != Parser::TOKEN_PAREN_CLOSE) {
		return parse_failure(r_err_str, "Expected ')'");
	}
	value = resource;
	return OK;
}

// The built-in type names 1 to 38, filled once on first use.
const HashMap<String, Variant::Type> &builtin_type_names() {
	static const HashMap<String, Variant::Type> table = [] {
		HashMap<String, Variant::Type> names;
		for (int i = 1; i < Variant::VARIANT_MAX; i++) {
			names[Variant::get_type_name(Variant::Type(i))] = Variant::Type(i);
		}
		return names;
	}();
	return table;
}

// One element, key or value type of a typed container. `p_closing` is the token that may follow
// a bare "Resource" ('[' for keys: the comma; for values and elements: the closing bracket).
Error parse_container_type(Parser::TextToken &token, Parser::Stream *p_stream, int &line, String &r_err_str,
		Parser::ResourceResolver *p_res_parser, Parser::TextTokenKind p_closing, ContainerElementType &r_type,
		bool &r_closing_read) {
	const String id = token.value;
	if (const Variant::Type *builtin = builtin_type_names().getptr(id)) {
		r_type.builtin = *builtin;
		return OK;
	}
	if (id == "Resource" || id == "SubResource" || id == "ExtResource") {
		Variant resource;
		const Error err = Parser::parse_value_from_token(token, resource, p_stream, line, r_err_str, p_res_parser);
		if (err != OK) {
			if (id == "Resource" && err == ERR_PARSE_ERROR && r_err_str == "Expected '('" &&
					token.kind == p_closing) {
				r_type.builtin = Variant::OBJECT;
				r_type.class_name = "Resource";
				r_err_str = String();
				r_closing_read = true;
				return OK;
			}
			return err;
		}
		const Ref<Script> script = resource;
		if (script.is_valid() && script->is_valid()) {
			r_type.builtin = Variant::OBJECT;
			r_type.class_name = script->get_instance_base_type();
			r_type.script = script;
		}
		return OK;
	}
	if (ClassDB::class_exists(StringName(id))) {
		r_type.builtin = Variant::OBJECT;
		r_type.class_name = StringName(id);
	}
	return OK;
}

// What follows the type list of a typed container: "]" (unless already read), "(", then the opening
// brace or bracket of its contents.
Error open_typed_contents(Parser::Stream *p_stream, Parser::TextToken &token, int &line, String &r_err_str,
		bool p_bracket_read, Parser::TextTokenKind p_open, const char *p_open_message) {
	Error err = OK;
	if (!p_bracket_read) {
		err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_BRACKET_CLOSE, "Expected ']'");
		if (err != OK) {
			return err;
		}
	}
	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err != OK) {
		return err;
	}
	return expect_token(p_stream, token, line, r_err_str, p_open, p_open_message);
}

[[gnu::noinline]] Error parse_typed_dictionary(Parser::TextToken &token, Parser::Stream *p_stream, Variant &value, int &line,
		String &r_err_str, Parser::ResourceResolver *p_res_parser) {
	Error err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_BRACKET_OPEN, "Expected '['");
	if (err != OK) {
		return err;
	}
	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_IDENTIFIER, "Expected type identifier for key");
	if (err != OK) {
		return err;
	}
	ContainerElementType key_type;
	bool comma_read = false;
	err = parse_container_type(token, p_stream, line, r_err_str, p_res_parser, Parser::TOKEN_COMMA, key_type,
			comma_read);
	if (err != OK) {
		return err;
	}
	if (!comma_read) {
		err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_COMMA, "Expected ',' after key type");
		if (err != OK) {
			return err;
		}
	}
	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_IDENTIFIER,
			"Expected type identifier for value");
	if (err != OK) {
		return err;
	}
	ContainerElementType value_type;
	bool bracket_read = false;
	err = parse_container_type(token, p_stream, line, r_err_str, p_res_parser, Parser::TOKEN_BRACKET_CLOSE,
			value_type, bracket_read);
	if (err != OK) {
		return err;
	}
	Dictionary typed;
	if (key_type.builtin != Variant::NIL || value_type.builtin != Variant::NIL) {
		typed.set_typed(key_type, value_type);
	}
	err = open_typed_contents(p_stream, token, line, r_err_str, bracket_read, Parser::TOKEN_BRACE_OPEN, "Expected '{'");
	if (err != OK) {
		return err;
	}
	Dictionary entries;
	err = Parser::parse_dictionary_body(entries, p_stream, line, r_err_str, p_res_parser);
	if (err != OK) {
		return err;
	}
	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_PAREN_CLOSE, "Expected ')'");
	if (err != OK) {
		return err;
	}
	typed.assign(entries);
	value = typed;
	return OK;
}

[[gnu::noinline]] Error parse_typed_array(Parser::TextToken &token, Parser::Stream *p_stream, Variant &value, int &line, String &r_err_str,
		Parser::ResourceResolver *p_res_parser) {
	Error err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_BRACKET_OPEN, "Expected '['");
	if (err != OK) {
		return err;
	}
	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_IDENTIFIER, "Expected type identifier");
	if (err != OK) {
		return err;
	}
	ContainerElementType element_type;
	bool bracket_read = false;
	err = parse_container_type(token, p_stream, line, r_err_str, p_res_parser, Parser::TOKEN_BRACKET_CLOSE,
			element_type, bracket_read);
	if (err != OK) {
		return err;
	}
	Array typed;
	if (element_type.builtin != Variant::NIL) {
		typed.set_typed(element_type);
	}
	err = open_typed_contents(p_stream, token, line, r_err_str, bracket_read, Parser::TOKEN_BRACKET_OPEN, "Expected '['");
	if (err != OK) {
		return err;
	}
	Array elements;
	err = Parser::parse_array_body(elements, p_stream, line, r_err_str, p_res_parser);
	if (err != OK) {
		return err;
	}
	err = expect_token(p_stream, token, line, r_err_str, Parser::TOKEN_PAREN_CLOSE, "Expected ')'");
	if (err != OK) {
		return err;
	}
	typed.assign(elements);
	value = typed;
	return OK;
}

[[gnu::noinline]] Error parse_byte_array(Parser::Stream *p_stream, Variant &value, int &line, String &r_err_str) {
	Vector<uint8_t> bytes;
	const Error err = Parser::parse_byte_list(p_stream, bytes, line, r_err_str);
	if (err != OK) {
		return err;
	}
	value = bytes;
	return OK;
}

// The math constructors, the packed arrays and their older names.
[[gnu::noinline]] Error parse_constructor(const String &id, Parser::Stream *p_stream, Variant &value, int &line,
		String &r_err_str, bool &r_known) {
	r_known = true;
	if (id == "Vector2") {
		return parse_fixed_constructor<Vector2, float>(p_stream, value, line, r_err_str);
	} else if (id == "Vector2i") {
		return parse_fixed_constructor<Vector2i, int32_t>(p_stream, value, line, r_err_str);
	} else if (id == "Rect2") {
		return parse_fixed_constructor<Rect2, float>(p_stream, value, line, r_err_str);
	} else if (id == "Rect2i") {
		return parse_fixed_constructor<Rect2i, int32_t>(p_stream, value, line, r_err_str);
	} else if (id == "Vector3") {
		return parse_fixed_constructor<Vector3, float>(p_stream, value, line, r_err_str);
	} else if (id == "Vector3i") {
		return parse_fixed_constructor<Vector3i, int32_t>(p_stream, value, line, r_err_str);
	} else if (id == "Vector4") {
		return parse_fixed_constructor<Vector4, float>(p_stream, value, line, r_err_str);
	} else if (id == "Vector4i") {
		return parse_fixed_constructor<Vector4i, int32_t>(p_stream, value, line, r_err_str);
	} else if (id == "Transform2D" || id == "Matrix32") {
		return parse_fixed_constructor<Transform2D, float>(p_stream, value, line, r_err_str);
	} else if (id == "Plane") {
		return parse_fixed_constructor<Plane, float>(p_stream, value, line, r_err_str);
	} else if (id == "Quaternion" || id == "Quat") {
		return parse_fixed_constructor<Quaternion, float>(p_stream, value, line, r_err_str);
	} else if (id == "AABB" || id == "Rect3") {
		return parse_fixed_constructor<::AABB, float>(p_stream, value, line, r_err_str);
	} else if (id == "Basis" || id == "Matrix3") {
		return parse_fixed_constructor<Basis, float>(p_stream, value, line, r_err_str);
	} else if (id == "Transform3D" || id == "Transform") {
		return parse_fixed_constructor<Transform3D, float>(p_stream, value, line, r_err_str);
	} else if (id == "Projection") {
		return parse_fixed_constructor<Projection, float>(p_stream, value, line, r_err_str);
	} else if (id == "Color") {
		return parse_fixed_constructor<Color, float>(p_stream, value, line, r_err_str);
	} else if (id == "PackedByteArray" || id == "PoolByteArray" || id == "ByteArray") {
		return parse_byte_array(p_stream, value, line, r_err_str);
	} else if (id == "PackedInt32Array" || id == "PackedIntArray" || id == "PoolIntArray" || id == "IntArray") {
		return parse_packed_numbers<int32_t>(p_stream, value, line, r_err_str);
	} else if (id == "PackedInt64Array") {
		return parse_packed_numbers<int64_t>(p_stream, value, line, r_err_str);
	} else if (id == "PackedFloat32Array" || id == "PackedRealArray" || id == "PoolRealArray" || id == "FloatArray") {
		return parse_packed_numbers<float>(p_stream, value, line, r_err_str);
	} else if (id == "PackedFloat64Array") {
		return parse_packed_numbers<double>(p_stream, value, line, r_err_str);
	} else if (id == "PackedStringArray" || id == "PoolStringArray" || id == "StringArray") {
		return parse_string_list(p_stream, value, line, r_err_str);
	} else if (id == "PackedVector2Array" || id == "PoolVector2Array" || id == "Vector2Array") {
		return parse_packed_groups<Vector2>(p_stream, value, line, r_err_str);
	} else if (id == "PackedVector3Array" || id == "PoolVector3Array" || id == "Vector3Array") {
		return parse_packed_groups<Vector3>(p_stream, value, line, r_err_str);
	} else if (id == "PackedVector4Array" || id == "PoolVector4Array" || id == "Vector4Array") {
		return parse_packed_groups<Vector4>(p_stream, value, line, r_err_str);
	} else if (id == "PackedColorArray" || id == "PoolColorArray" || id == "ColorArray") {
		return parse_packed_groups<Color>(p_stream, value, line, r_err_str);
	}
	r_known = false;
	return OK;
}

[[gnu::noinline]] Error parse_identifier(Parser::TextToken &token, const String &id, Parser::Stream *p_stream, Variant &value, int &line,
		String &r_err_str, Parser::ResourceResolver *p_res_parser) {
	if (id == "true") {
		value = true;
	} else if (id == "false") {
		value = false;
	} else if (id == "null" || id == "nil") {
		value = Variant();
	} else if (id == "inf") {
		value = std::numeric_limits<double>::infinity();
	} else if (id == "-inf" || id == "inf_neg") {
		value = -std::numeric_limits<double>::infinity();
	} else if (id == "nan") {
		value = std::numeric_limits<double>::quiet_NaN();
	} else if (id == "NodePath" || id == "RID" || id == "Signal" || id == "Callable") {
		return parse_node_path_rid_signal_callable(token, id, p_stream, value, line, r_err_str);
	} else if (id == "Object") {
		return parse_object_literal(token, p_stream, value, line, r_err_str, p_res_parser);
	} else if (id == "Resource" || id == "SubResource" || id == "ExtResource") {
		return parse_resource_reference(token, id, p_stream, value, line, r_err_str, p_res_parser);
	} else if (id == "Dictionary") {
		return parse_typed_dictionary(token, p_stream, value, line, r_err_str, p_res_parser);
	} else if (id == "Array") {
		return parse_typed_array(token, p_stream, value, line, r_err_str, p_res_parser);
	} else {
		bool known = false;
		const Error err = parse_constructor(id, p_stream, value, line, r_err_str, known);
		if (!known) {
			return parse_failure(r_err_str, vformat("Unexpected identifier '%s'", id));
		}
		return err;
	}
	return OK;
}

} // namespace

Error VariantParser::parse_number_list(Stream *p_stream, Vector<float> &r_list, int &line, String &r_err_str) {
	return parse_number_list_of(p_stream, r_list, line, r_err_str);
}

Error VariantParser::parse_number_list(Stream *p_stream, Vector<int32_t> &r_list, int &line, String &r_err_str) {
	return parse_number_list_of(p_stream, r_list, line, r_err_str);
}

Error VariantParser::parse_number_list(Stream *p_stream, Vector<int64_t> &r_list, int &line, String &r_err_str) {
	return parse_number_list_of(p_stream, r_list, line, r_err_str);
}

Error VariantParser::parse_number_list(Stream *p_stream, Vector<double> &r_list, int &line, String &r_err_str) {
	return parse_number_list_of(p_stream, r_list, line, r_err_str);
}

Error VariantParser::parse_byte_list(Stream *p_stream, Vector<uint8_t> &r_list, int &line, String &r_err_str) {
	TextToken token;
	get_token(p_stream, token, line, r_err_str);
	if (token.kind != TOKEN_PAREN_OPEN) {
		return parse_failure(r_err_str, "Expected '(' in constructor");
	}
	get_token(p_stream, token, line, r_err_str);
	switch (token.kind) {
		case TOKEN_STRING: {
			const CharString ascii = String(token.value).ascii();
			Vector<uint8_t> decoded;
			decoded.resize(ascii.length() / 4 * 3 + 1);
			size_t decoded_length = 0;
			if (CryptoCore::b64_decode(decoded.ptrw(), size_t(decoded.size()), &decoded_length,
						reinterpret_cast<const uint8_t *>(ascii.get_data()), size_t(ascii.length())) != OK) {
				return parse_failure(r_err_str, "Invalid base64-encoded string");
			}
			decoded.resize(int64_t(decoded_length));
			r_list = decoded;
			get_token(p_stream, token, line, r_err_str);
			if (token.kind != TOKEN_PAREN_CLOSE) {
				return parse_failure(r_err_str, "Expected ')' in constructor");
			}
			return OK;
		}
		case TOKEN_NUMBER:
		case TOKEN_IDENTIFIER:
			return parse_number_elements(p_stream, token, r_list, line, r_err_str, "Expected number in constructor");
		case TOKEN_PAREN_CLOSE:
			return OK;
		default:
			return parse_failure(r_err_str, "Expected base64 string, or list of numbers in constructor");
	}
}

Error VariantParser::parse_value_from_token(TextToken &token, Variant &value, Stream *p_stream, int &line,
		String &r_err_str, ResourceResolver *p_res_parser) {
	switch (token.kind) {
		case TOKEN_BRACE_OPEN: {
			Dictionary dictionary;
			const Error err = parse_dictionary_body(dictionary, p_stream, line, r_err_str, p_res_parser);
			if (err != OK) {
				return err;
			}
			value = dictionary;
			return OK;
		}
		case TOKEN_BRACKET_OPEN: {
			Array array;
			const Error err = parse_array_body(array, p_stream, line, r_err_str, p_res_parser);
			if (err != OK) {
				return err;
			}
			value = array;
			return OK;
		}
		case TOKEN_STRING:
		case TOKEN_STRING_NAME:
		case TOKEN_NUMBER:
		case TOKEN_COLOR:
			value = token.value;
			return OK;
		case TOKEN_IDENTIFIER: {
			const NestingGuard guard;
			if (guard.too_deep) {
				return parse_failure(r_err_str, "Values nested too deeply");
			}
			return parse_identifier(token, token.value, p_stream, value, line, r_err_str, p_res_parser);
		}
		default:
			return parse_failure(r_err_str, vformat("Expected value, got '%s'", String(token_kind_names[token.kind])));
	}
}

Error VariantParser::parse_single_value(Stream *p_stream, Variant &r_ret, String &r_err_str, int &r_err_line,
		ResourceResolver *p_res_parser) {
	TextToken token;
	const Error err = get_token(p_stream, token, r_err_line, r_err_str);
	if (err != OK) {
		return err;
	}
	if (token.kind == TOKEN_EOF) {
		return ERR_FILE_EOF;
	}
	return parse_value_from_token(token, r_ret, p_stream, r_err_line, r_err_str, p_res_parser);
}

Error VariantParser::parse_dictionary_body(Dictionary &object, Stream *p_stream, int &line, String &r_err_str,
		ResourceResolver *p_res_parser) {
	const NestingGuard guard;
	if (guard.too_deep) {
		return parse_failure(r_err_str, "Values nested too deeply");
	}
	bool at_key = true;
	bool comma_needed = false;
	Variant key;
	TextToken token;
	while (true) {
		if (p_stream->is_at_end()) {
			return parse_failure(r_err_str, "Unexpected EOF while parsing dictionary", ERR_FILE_CORRUPT);
		}
		if (at_key) {
			Error err = get_token(p_stream, token, line, r_err_str);
			if (err != OK) {
				return err;
			}
			if (token.kind == TOKEN_BRACE_CLOSE) {
				return OK;
			}
			if (comma_needed) {
				if (token.kind != TOKEN_COMMA) {
					return parse_failure(r_err_str, "Expected '}' or ','");
				}
				comma_needed = false;
				continue;
			}
			err = parse_value_from_token(token, key, p_stream, line, r_err_str, p_res_parser);
			if (err != OK) {
				return err;
			}
			err = get_token(p_stream, token, line, r_err_str);
			if (err != OK) {
				return err;
			}
			if (token.kind != TOKEN_COLON) {
				return parse_failure(r_err_str, "Expected ':'");
			}
			at_key = false;
			continue;
		}
		Error err = get_token(p_stream, token, line, r_err_str);
		if (err != OK) {
			return err;
		}
		Variant entry_value;
		err = parse_value_from_token(token, entry_value, p_stream, line, r_err_str, p_res_parser);
		if (err != OK && err != ERR_FILE_MISSING_DEPENDENCIES) {
			return err;
		}
		if (err == ERR_FILE_MISSING_DEPENDENCIES) {
			entry_value = Variant();
		}
		object[key] = entry_value;
		comma_needed = true;
		at_key = true;
	}
}

Error VariantParser::parse_array_body(Array &array, Stream *p_stream, int &line, String &r_err_str,
		ResourceResolver *p_res_parser) {
	const NestingGuard guard;
	if (guard.too_deep) {
		return parse_failure(r_err_str, "Values nested too deeply");
	}
	bool comma_needed = false;
	TextToken token;
	while (true) {
		if (p_stream->is_at_end()) {
			return parse_failure(r_err_str, "Unexpected EOF while parsing array", ERR_FILE_CORRUPT);
		}
		Error err = get_token(p_stream, token, line, r_err_str);
		if (err != OK) {
			return err;
		}
		if (token.kind == TOKEN_BRACKET_CLOSE) {
			return OK;
		}
		if (comma_needed) {
			if (token.kind != TOKEN_COMMA) {
				return parse_failure(r_err_str, "Expected ','");
			}
			comma_needed = false;
			continue;
		}
		Variant element;
		err = parse_value_from_token(token, element, p_stream, line, r_err_str, p_res_parser);
		if (err != OK) {
			return err;
		}
		array.push_back(element);
		comma_needed = true;
	}
}
