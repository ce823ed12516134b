// Conversions between Array and the packed arrays, element by element, and the vectors kept beside them.
#include "core/variant/variant.h"

#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/variant_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

template <typename T>
std::vector<T> elements(const Vector<T> &p_vector) {
	return std::vector<T>(p_vector.begin(), p_vector.end());
}

class VariantPacked : public testing::Test {};

// One value per packed type, each holding the same three elements in its own element type.
std::vector<Variant> packed_samples() {
	return {
		Variant(PackedByteArray{ 200, 0, 7 }),
		Variant(PackedInt32Array{ -5, 0, 7 }),
		Variant(PackedInt64Array{ 4294967301, 0, 7 }),
		Variant(PackedFloat32Array{ 2.5f, 0.0f, -7.75f }),
		Variant(PackedFloat64Array{ -3.75, 0.0, 1e10 }),
		Variant(PackedStringArray{ String("#123"), String("#000"), String("#ff000080") }),
		Variant(PackedVector2Array{ Vector2(1, 2), Vector2(), Vector2(-3, 4) }),
		Variant(PackedVector3Array{ Vector3(1, 2, 3), Vector3(), Vector3(-4, 5, -6) }),
		Variant(PackedColorArray{ Color(1, 0, 0, 1), Color(), Color(0, 0, 1, 0.5f) }),
		Variant(PackedVector4Array{ Vector4(1, 2, 3, 4), Vector4(), Vector4(-5, 6, -7, 8) }),
	};
}

TEST_F(VariantPacked, ValuesThatAreNeitherArraysNorPackedGiveEmptyResults) {
	Dictionary dictionary;
	dictionary[Variant(int64_t(1))] = Variant(int64_t(2));
	for (const Variant &source : { Variant(int64_t(5)), Variant(dictionary), Variant(), Variant(String("1,2")) }) {
		const std::string label = text_of(Variant::get_type_name(source.get_type()));
		EXPECT_TRUE(to<Array>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedByteArray>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedInt32Array>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedInt64Array>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedFloat32Array>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedFloat64Array>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedStringArray>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedVector2Array>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedVector3Array>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedColorArray>(source).is_empty()) << label;
		EXPECT_TRUE(to<PackedVector4Array>(source).is_empty()) << label;
	}
}

TEST_F(VariantPacked, EveryPackedSourceKeepsItsSizeInEveryTarget) {
	for (const Variant &source : packed_samples()) {
		const std::string label = text_of(Variant::get_type_name(source.get_type()));
		EXPECT_EQ(to<Array>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedByteArray>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedInt32Array>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedInt64Array>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedFloat32Array>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedFloat64Array>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedStringArray>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedVector2Array>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedVector3Array>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedColorArray>(source).size(), 3) << label;
		EXPECT_EQ(to<PackedVector4Array>(source).size(), 3) << label;
	}
}

TEST_F(VariantPacked, PackedElementsBecomeArrayElementsOfTheirNaturalType) {
	const Variant::Type expected[] = { Variant::INT, Variant::INT, Variant::INT, Variant::FLOAT, Variant::FLOAT,
		Variant::STRING, Variant::VECTOR2, Variant::VECTOR3, Variant::COLOR, Variant::VECTOR4 };
	const std::vector<Variant> samples = packed_samples();
	for (size_t i = 0; i < samples.size(); i++) {
		const Array array = samples[i];
		for (int j = 0; j < array.size(); j++) {
			EXPECT_EQ(array[j].get_type(), expected[i]) << text_of(Variant::get_type_name(samples[i].get_type()));
		}
	}
	const Array bytes = packed_samples()[0];
	EXPECT_EQ(int64_t(bytes[0]), 200); // Unsigned: not -56.
	const Array floats = packed_samples()[3];
	EXPECT_EQ(double(floats[2]), -7.75);
}

TEST_F(VariantPacked, ArrayElementsToBytesTruncateAndWrap) {
	const Array mixed{ Variant(true), Variant(2.9), Variant(-2.9), Variant(String("300")), Variant(Vector2(9, 9)) };
	EXPECT_EQ(elements(to<PackedByteArray>(Variant(mixed))), (std::vector<uint8_t>{ 1, 2, 254, 44, 0 }));
}

TEST_F(VariantPacked, IntegerNarrowingAndFloatRounding) {
	const Variant wide(PackedInt64Array{ (int64_t(1) << 32) + 5, -1 });
	EXPECT_EQ(elements(to<PackedInt32Array>(wide)), (std::vector<int32_t>{ 5, -1 }));
	EXPECT_EQ(elements(to<PackedByteArray>(wide)), (std::vector<uint8_t>{ 5, 255 }));
	EXPECT_EQ(elements(to<PackedFloat32Array>(wide)), (std::vector<float>{ 4294967296.0f, -1.0f }));
	EXPECT_EQ(elements(to<PackedFloat64Array>(wide)), (std::vector<double>{ 4294967301.0, -1.0 }));

	// Bytes are unsigned, 32-bit integers signed.
	EXPECT_EQ(elements(to<PackedInt64Array>(Variant(PackedByteArray{ 255 }))), (std::vector<int64_t>{ 255 }));
	EXPECT_EQ(elements(to<PackedInt64Array>(Variant(PackedInt32Array{ -2 }))), (std::vector<int64_t>{ -2 }));

	const Variant reals(PackedFloat64Array{ -2.9, 0.1, 300.7 });
	EXPECT_EQ(elements(to<PackedInt32Array>(reals)), (std::vector<int32_t>{ -2, 0, 300 }));
	EXPECT_EQ(elements(to<PackedByteArray>(reals)), (std::vector<uint8_t>{ 254, 0, 44 }));
	EXPECT_EQ(elements(to<PackedFloat32Array>(reals)), (std::vector<float>{ -2.9f, 0.1f, 300.7f }));
	// Float32 to float64 is exact: the element is widened, never re-read from text.
	EXPECT_EQ(elements(to<PackedFloat64Array>(Variant(PackedFloat32Array{ 0.1f }))), (std::vector<double>{ double(0.1f) }));
}

TEST_F(VariantPacked, TextElementsAreParsedAndValuesPrinted) {
	const Variant texts(PackedStringArray{ String("12"), String("x"), String("-3.5") });
	EXPECT_EQ(elements(to<PackedInt64Array>(texts)), (std::vector<int64_t>{ 12, 0, -3 }));
	EXPECT_EQ(elements(to<PackedFloat64Array>(texts)), (std::vector<double>{ 12.0, 0.0, -3.5 }));

	const PackedStringArray from_ints = Variant(PackedInt32Array{ -5, 70 });
	EXPECT_EQ(texts_of(from_ints), (std::vector<std::string>{ "-5", "70" }));

	// The text of a float32 element is that of the widened double, not of the float's shortest digits.
	const PackedStringArray from_floats = Variant(PackedFloat32Array{ 0.1f, 2.0f });
	ASSERT_EQ(from_floats.size(), 2);
	EXPECT_EQ(text_of(from_floats[0]), text_of(Variant(double(0.1f))));
	EXPECT_NE(text_of(from_floats[0]), text_of(Variant(0.1)));
	EXPECT_EQ(text_of(from_floats[1]), text_of(Variant(2.0)));

	const PackedStringArray from_vectors = Variant(PackedVector2Array{ Vector2(1, 2) });
	ASSERT_EQ(from_vectors.size(), 1);
	EXPECT_EQ(text_of(from_vectors[0]), text_of(Variant(Vector2(1, 2))));
}

TEST_F(VariantPacked, ColoursFromIntegersAndText) {
	const PackedColorArray from_int = Variant(PackedInt32Array{ int32_t(0xFF0000FF) });
	EXPECT_EQ(elements(from_int), (std::vector<Color>{ Color(1, 0, 0, 1) }));
	const PackedColorArray from_byte = Variant(PackedByteArray{ 0xFF });
	EXPECT_EQ(elements(from_byte), (std::vector<Color>{ Color(0, 0, 0, 1) }));
	const PackedColorArray from_int64 = Variant(PackedInt64Array{ int64_t(0x1FF00FF00) });
	EXPECT_EQ(elements(from_int64), (std::vector<Color>{ Color(1, 0, 1, 0) }));
	const PackedColorArray from_text = Variant(PackedStringArray{ String("#00ff00"), String("blue") });
	EXPECT_EQ(elements(from_text), (std::vector<Color>{ Color(0, 1, 0, 1), Color(0, 0, 1, 1) }));
	const PackedColorArray from_floats = Variant(PackedFloat32Array{ 1.0f });
	EXPECT_EQ(elements(from_floats), (std::vector<Color>{ Color(0, 0, 0, 1) }));
	const PackedColorArray from_vectors = Variant(PackedVector4Array{ Vector4(1, 1, 1, 1) });
	EXPECT_EQ(elements(from_vectors), (std::vector<Color>{ Color(0, 0, 0, 1) }));
}

TEST_F(VariantPacked, VectorsDropOrAddComponents) {
	const Variant threes(PackedVector3Array{ Vector3(1, 2, 3) });
	EXPECT_EQ(elements(to<PackedVector2Array>(threes)), (std::vector<Vector2>{ Vector2(1, 2) }));
	EXPECT_EQ(elements(to<PackedVector4Array>(threes)), (std::vector<Vector4>{ Vector4(1, 2, 3, 0) }));
	const Variant twos(PackedVector2Array{ Vector2(5, 6) });
	EXPECT_EQ(elements(to<PackedVector3Array>(twos)), (std::vector<Vector3>{ Vector3(5, 6, 0) }));
	EXPECT_EQ(elements(to<PackedVector4Array>(twos)), (std::vector<Vector4>{ Vector4(5, 6, 0, 0) }));
	const Variant fours(PackedVector4Array{ Vector4(7, 8, 9, 10) });
	EXPECT_EQ(elements(to<PackedVector2Array>(fours)), (std::vector<Vector2>{ Vector2(7, 8) }));
	EXPECT_EQ(elements(to<PackedVector3Array>(fours)), (std::vector<Vector3>{ Vector3(7, 8, 9) }));

	const Variant colours(PackedColorArray{ Color(1, 1, 1, 1) });
	EXPECT_EQ(elements(to<PackedVector2Array>(colours)), (std::vector<Vector2>{ Vector2() }));
	EXPECT_EQ(elements(to<PackedVector3Array>(colours)), (std::vector<Vector3>{ Vector3() }));
	EXPECT_EQ(elements(to<PackedVector4Array>(colours)), (std::vector<Vector4>{ Vector4() }));

	// Numbers never become vectors, vectors never become numbers.
	EXPECT_EQ(elements(to<PackedVector2Array>(Variant(PackedInt32Array{ 3 }))), (std::vector<Vector2>{ Vector2() }));
	EXPECT_EQ(elements(to<PackedInt32Array>(Variant(PackedVector2Array{ Vector2(3, 3) }))), (std::vector<int32_t>{ 0 }));
	EXPECT_EQ(elements(to<PackedFloat32Array>(Variant(PackedColorArray{ Color(1, 1, 1) }))), (std::vector<float>{ 0.0f }));
}

TEST_F(VariantPacked, ArrayElementsOfAnyTypeFallBackToTheNeutralElement) {
	Dictionary dictionary;
	dictionary[Variant(int64_t(1))] = Variant(int64_t(1));
	const Array mixed{ Variant(), Variant(dictionary), Variant(Vector2i(3, -4)), Variant(Vector3i(1, 2, 3)),
		Variant(StringName("9")), Variant(RID::from_uint64(5)), Variant(Plane(1, 0, 0, 1)) };
	const Variant source(mixed);
	EXPECT_EQ(elements(to<PackedInt32Array>(source)), (std::vector<int32_t>(7, 0)));
	EXPECT_EQ(elements(to<PackedFloat64Array>(source)), (std::vector<double>(7, 0.0)));
	EXPECT_EQ(elements(to<PackedColorArray>(source)), (std::vector<Color>(7, Color(0, 0, 0, 1))));
	// Integer vectors widen to float vectors; everything else is the zero vector.
	EXPECT_EQ(elements(to<PackedVector2Array>(source)),
			(std::vector<Vector2>{ Vector2(), Vector2(), Vector2(3, -4), Vector2(1, 2), Vector2(), Vector2(), Vector2() }));
	EXPECT_EQ(elements(to<PackedVector4Array>(source)),
			(std::vector<Vector4>{ Vector4(), Vector4(), Vector4(3, -4, 0, 0), Vector4(1, 2, 3, 0), Vector4(), Vector4(),
					Vector4() }));
	// Every value has a text.
	const PackedStringArray texts = source;
	ASSERT_EQ(texts.size(), 7);
	for (int i = 0; i < 7; i++) {
		EXPECT_EQ(text_of(texts[i]), text_of(mixed[i])) << i;
	}
}

TEST_F(VariantPacked, TheSameTypeIsSharedAndEveryConversionIsACopy) {
	const PackedByteArray bytes{ 1, 2, 3 };
	const Variant value(bytes);
	EXPECT_EQ(to<PackedByteArray>(value).ptr(), bytes.ptr());

	// Conversions own their result: changing it leaves the source alone, and the other way round.
	Array array{ Variant(int64_t(1)), Variant(int64_t(2)) };
	const Variant array_value(array);
	PackedInt64Array numbers = array_value;
	numbers.set(0, 99);
	array.set(1, Variant(int64_t(77)));
	EXPECT_EQ(int64_t(array[0]), 1);
	EXPECT_EQ(elements(numbers), (std::vector<int64_t>{ 99, 2 }));

	Array from_bytes = value;
	from_bytes.set(0, Variant(int64_t(50)));
	EXPECT_EQ(elements(to<PackedByteArray>(value)), (std::vector<uint8_t>{ 1, 2, 3 }));
}

TEST_F(VariantPacked, NamesBecomeAPackedStringArray) {
	const Vector<StringName> names{ StringName("first"), StringName(), StringName("third") };
	const Variant value(names);
	ASSERT_EQ(value.get_type(), Variant::PACKED_STRING_ARRAY);
	EXPECT_EQ(texts_of(to<PackedStringArray>(value)), (std::vector<std::string>{ "first", "", "third" }));
	// And back, through the same text.
	const Vector<StringName> round_trip = value;
	ASSERT_EQ(round_trip.size(), 3);
	EXPECT_TRUE(round_trip[0] == names[0]);
	EXPECT_TRUE(round_trip[1] == StringName());
	EXPECT_TRUE(round_trip[2] == names[2]);
}

TEST_F(VariantPacked, VectorsOfPlanesRidsAndValuesGoThroughAnArray) {
	const Array mixed{ Variant(Plane(0, 1, 0, 2)), Variant(int64_t(3)), Variant(RID::from_uint64(9)) };
	const Variant source(mixed);

	const Vector<Plane> planes = source;
	EXPECT_EQ(elements(planes), (std::vector<Plane>{ Plane(0, 1, 0, 2), Plane(), Plane() }));

	const Vector<RID> rids = source;
	ASSERT_EQ(rids.size(), 3);
	EXPECT_EQ(rids[0].get_id(), 0u);
	EXPECT_EQ(rids[2].get_id(), 9u);

	const Vector<Variant> values = source;
	ASSERT_EQ(values.size(), 3);
	EXPECT_EQ(values[1].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(values[1]), 3);

	// A packed source is read through the Array builder first.
	const Vector<Variant> from_packed = Variant(PackedFloat32Array{ 1.5f });
	ASSERT_EQ(from_packed.size(), 1);
	EXPECT_EQ(from_packed[0].get_type(), Variant::FLOAT);
}

} // namespace
