// Fuzz target for the built-in methods of String and StringName: the input picks a method, a base and
// arguments, and the method runs through its checked, validated and pointer forms; every form must
// return, and the typed forms must agree with the checked one.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Reads the fuzzer's bytes front to back; an exhausted input reads as zeros.
class FuzzReader {
	const uint8_t *data;
	size_t size;
	size_t position = 0;

public:
	FuzzReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), size(p_size) {}

	uint8_t byte() { return position < size ? data[position++] : 0; }

	uint64_t bits(int p_bytes) {
		uint64_t value = 0;
		for (int i = 0; i < p_bytes; i++) {
			value = (value << 8) | byte();
		}
		return value;
	}

	String text() {
		const size_t length = byte() % 24;
		const size_t available = position < size ? size - position : 0;
		const size_t taken = length < available ? length : available;
		const String result = String::utf8(reinterpret_cast<const char *>(data + position), int(taken));
		position += taken;
		return result;
	}
};

// Counts stay below a million code points: a legal two-billion-code-point result would only
// measure the machine's memory.
int64_t fuzz_integer(FuzzReader &r_reader) {
	static const int64_t specials[] = { INT64_MIN, INT64_MAX, INT32_MIN, -1, 0, 1, int64_t(4294967301), 0x10FFFF,
		0xD800 };
	const uint8_t selector = r_reader.byte();
	if (selector < sizeof(specials) / sizeof(specials[0])) {
		return specials[selector];
	}
	return int64_t(int32_t(r_reader.bits(4))) % (1 << 20);
}

double fuzz_float(FuzzReader &r_reader) {
	const uint64_t raw = r_reader.bits(8);
	double value;
	std::memcpy(&value, &raw, sizeof(value));
	return value;
}

Variant fuzz_argument(Variant::Type p_type, FuzzReader &r_reader) {
	switch (p_type) {
		case Variant::BOOL:
			return (r_reader.byte() & 1) != 0;
		case Variant::INT:
			return fuzz_integer(r_reader);
		case Variant::FLOAT:
			return fuzz_float(r_reader);
		case Variant::STRING:
			return r_reader.text();
		case Variant::PACKED_STRING_ARRAY: {
			PackedStringArray parts;
			const int count = r_reader.byte() % 5;
			for (int i = 0; i < count; i++) {
				parts.push_back(r_reader.text());
			}
			return parts;
		}
		default: {
			// Any value: an Array of texts and pairs, or a plain value.
			Array values;
			const int count = r_reader.byte() % 4;
			for (int i = 0; i < count; i++) {
				if (r_reader.byte() & 1) {
					values.push_back(Array({ r_reader.text(), r_reader.text() }));
				} else {
					values.push_back(r_reader.text());
				}
			}
			return values;
		}
	}
}

// Any Variant at all, for the checked form, which converts whatever it gets.
Variant fuzz_any(FuzzReader &r_reader) {
	switch (r_reader.byte() % 6) {
		case 0:
			return Variant();
		case 1:
			return fuzz_integer(r_reader);
		case 2:
			return fuzz_float(r_reader);
		case 3:
			return StringName(r_reader.text());
		case 4:
			return Vector2(float(fuzz_float(r_reader)), 1);
		default:
			return r_reader.text();
	}
}

struct FuzzMethod {
	Variant::Type type;
	StringName name;
	MethodInfo info;
	uint32_t hash;
};

std::vector<FuzzMethod> *fuzz_methods = nullptr;

void collect_fuzz_methods(Variant::Type p_type, const Variant &p_sample) {
	List<MethodInfo> list;
	p_sample.get_method_list(&list);
	for (const MethodInfo &info : list) {
		const StringName name = info.name;
		fuzz_methods->push_back({ p_type, name, info, Variant::get_builtin_method_hash(p_type, name) });
	}
}

bool fuzz_same(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a == p_b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	fuzz_methods = new std::vector<FuzzMethod>();
	collect_fuzz_methods(Variant::STRING, String());
	collect_fuzz_methods(Variant::STRING_NAME, StringName());
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 4096) {
		return 0;
	}
	FuzzReader reader(p_data, p_size);
	const FuzzMethod &method = (*fuzz_methods)[reader.bits(2) % fuzz_methods->size()];
	const bool is_static = (method.info.flags & METHOD_FLAG_STATIC) != 0;
	const String base_text = reader.text();
	const Variant base = method.type == Variant::STRING ? Variant(base_text) : Variant(StringName(base_text));

	// Checked form: values of any type and any count, which it must take or refuse by the error.
	{
		std::vector<Variant> loose;
		const int count = reader.byte() % 5;
		for (int i = 0; i < count; i++) {
			loose.push_back(fuzz_any(reader));
		}
		std::vector<const Variant *> pointers;
		for (const Variant &argument : loose) {
			pointers.push_back(&argument);
		}
		Variant loose_base = base;
		Variant result;
		CallableCallError error;
		if (is_static) {
			Variant::call_static(method.type, method.name, pointers.data(), int(pointers.size()), result, error);
		} else {
			loose_base.callp(method.name, pointers.data(), int(pointers.size()), result, error);
		}
	}

	// The three forms with arguments of the declared types.
	std::vector<Variant> arguments;
	for (const PropertyInfo &argument : method.info.arguments) {
		arguments.push_back(fuzz_argument(argument.type, reader));
	}
	std::vector<const Variant *> pointers;
	std::vector<const void *> raw;
	for (size_t i = 0; i < arguments.size(); i++) {
		pointers.push_back(&arguments[i]);
		const bool any_value = method.info.arguments[int(i)].type == Variant::NIL;
		raw.push_back(any_value ? &arguments[i] : VariantInternal::get_opaque_pointer(&arguments[i]));
	}
	const Variant::Type result_type = method.info.return_val.type;

	Variant checked_base = base;
	Variant checked;
	CallableCallError error;
	if (is_static) {
		Variant::call_static(method.type, method.name, pointers.data(), int(pointers.size()), checked, error);
	} else {
		checked_base.callp(method.name, pointers.data(), int(pointers.size()), checked, error);
	}
	if (error.error != CallableCallError::CALL_OK) {
		__builtin_trap();
	}

	Variant validated_base = base;
	Variant validated;
	VariantInternal::initialize(&validated, result_type);
	Variant::get_validated_builtin_method(method.type, method.name)(is_static ? nullptr : &validated_base,
			pointers.data(), int(pointers.size()), &validated);

	Variant pointer_base = base;
	Variant pointer_result;
	VariantInternal::initialize(&pointer_result, result_type);
	Variant::get_ptr_builtin_method_with_compatibility(method.type, method.name, method.hash)(
			is_static ? nullptr : VariantInternal::get_opaque_pointer(&pointer_base), raw.data(),
			VariantInternal::get_opaque_pointer(&pointer_result), int(raw.size()));

	if (!fuzz_same(checked, validated) || !fuzz_same(checked, pointer_result)) {
		__builtin_trap();
	}
	return 0;
}
