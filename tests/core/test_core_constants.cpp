// The global constant table: positions, values at the limits, enumeration lists and the lookups'
// refusals.
#include "core/core_constants.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registers a fresh table for each test unless the environment already holds one.
class CoreConstantsTest : public testing::Test {
protected:
	bool registered_here = false;
	void SetUp() override {
		if (CoreConstants::get_global_constant_count() == 0) {
			register_global_constants();
			registered_here = true;
		}
	}
	void TearDown() override {
		if (registered_here) {
			unregister_global_constants();
		}
	}
};

TEST_F(CoreConstantsTest, PositionsValuesAndEnumerations) {
	ASSERT_EQ(CoreConstants::get_global_constant_count(), 528);
	struct Case {
		const char *name;
		int32_t position;
		int64_t value;
		const char *enum_name;
	};
	const Case cases[] = {
		{ "SIDE_LEFT", 0, 0, "Side" },
		{ "VERTICAL", 8, 1, "Orientation" },
		{ "HORIZONTAL", 9, 0, "Orientation" },
		{ "INLINE_ALIGNMENT_BASELINE_TO", 22, 3, "InlineAlignment" },
		{ "KEY_SPECIAL", 40, 0x400000, "Key" },
		{ "KEY_ESCAPE", 41, 0x400001, "Key" },
		{ "KEY_UNKNOWN", 160, 0x7FFFFF, "Key" },
		{ "KEY_CODE_MASK", 232, 0x7FFFFF, "KeyModifierMask" },
		{ "KEY_A", -1, 0x41, "Key" },
		{ "JOY_BUTTON_INVALID", 259, -1, "JoyButton" },
		{ "JOY_BUTTON_MAX", 287, 128, "JoyButton" },
		{ "MIDI_MESSAGE_SYSTEM_RESET", 315, 0xFF, "MIDIMessage" },
		{ "OK", 316, 0, "Error" },
		{ "ERR_FILE_EOF", -1, 18, "Error" },
		{ "ERR_PRINTER_ON_FIRE", 364, 48, "Error" },
		{ "PROPERTY_HINT_LAYERS_AVOIDANCE", 378, 37, "PropertyHint" },
		{ "PROPERTY_USAGE_STORAGE", 411, 2, "PropertyUsageFlags" },
		{ "PROPERTY_USAGE_SECRET", -1, 0x20000000, "PropertyUsageFlags" },
		{ "PROPERTY_USAGE_NO_EDITOR", 441, 2, "PropertyUsageFlags" },
		{ "METHOD_FLAG_NORMAL", 442, 1, "MethodFlags" },
		{ "METHOD_FLAGS_DEFAULT", 450, 1, "MethodFlags" },
		{ "UINT8_MAX", 451, 255, "" },
		{ "UINT32_MAX", 453, 4294967295LL, "" },
		{ "INT8_MIN", 454, -128, "" },
		{ "INT64_MIN", 460, INT64_MIN, "" },
		{ "INT64_MAX", 461, INT64_MAX, "" },
		{ "TYPE_NIL", 462, 0, "Variant.Type" },
		{ "TYPE_MAX", 501, 39, "Variant.Type" },
		{ "OP_MAX", 527, 25, "Variant.Operator" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(CoreConstants::is_global_constant(c.name));
		const int32_t position = CoreConstants::get_global_constant_index(c.name);
		if (c.position >= 0) {
			EXPECT_EQ(position, c.position);
		}
		EXPECT_STREQ(CoreConstants::get_global_constant_name(position), c.name);
		EXPECT_EQ(CoreConstants::get_global_constant_value(position), c.value);
		EXPECT_EQ(CoreConstants::get_global_constant_enum(position), StringName(c.enum_name));
	}
}

TEST_F(CoreConstantsTest, EnumerationListsKeepRegistrationOrder) {
	struct Case {
		const char *enum_name;
		int members;
	};
	const Case cases[] = { { "Key", 193 }, { "KeyModifierMask", 9 }, { "MouseButtonMask", 5 }, { "MIDIMessage", 19 },
		{ "InlineAlignment", 13 }, { "PropertyHint", 45 }, { "Variant.Type", 40 }, { "Variant.Operator", 26 } };
	for (const Case &c : cases) {
		HashMap<StringName, int64_t> values;
		CoreConstants::get_enum_values(c.enum_name, &values);
		EXPECT_EQ(int(values.size()), c.members) << c.enum_name;
	}
	HashMap<StringName, int64_t> orientation;
	orientation["KEEP"] = 7;
	orientation["VERTICAL"] = 9;
	CoreConstants::get_enum_values("Orientation", &orientation);
	auto it = orientation.begin();
	EXPECT_EQ(it->key, StringName("KEEP"));
	++it;
	EXPECT_EQ(it->key, StringName("VERTICAL"));
	EXPECT_EQ(it->value, 1);
	++it;
	EXPECT_EQ(it->key, StringName("HORIZONTAL"));
	EXPECT_EQ(orientation.size(), 3u);

	EXPECT_TRUE(CoreConstants::is_global_enum("Variant.Type"));
	EXPECT_FALSE(CoreConstants::is_global_enum("Variant::Type"));
	EXPECT_FALSE(CoreConstants::is_global_enum("SIDE_LEFT"));
	EXPECT_FALSE(CoreConstants::is_global_constant("Side"));
}

TEST_F(CoreConstantsTest, UnknownNamesAreReported) {
	ReportCapture capture;
	EXPECT_EQ(CoreConstants::get_global_constant_index("NOT_A_CONSTANT"), -1);
	EXPECT_EQ(capture.only().error, "Condition \"!_global_constants_map.has(p_name)\" is true. Returning: -1");
	EXPECT_EQ(capture.only().message, "Trying to get index of non-existing constant.");
	capture.clear();
	EXPECT_FALSE(CoreConstants::is_global_constant("NOT_A_CONSTANT"));
	EXPECT_EQ(capture.count(), 0u);

	HashMap<StringName, int64_t> values;
	values["x"] = 1;
	CoreConstants::get_enum_values("", &values);
	CoreConstants::get_enum_values("Side", nullptr);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].message, "Trying to get values of non-existing enum.");
	EXPECT_EQ(capture.reports()[1].message, "Trying to get enum values with null map.");
	EXPECT_EQ(values.size(), 1u);
}

TEST(CoreConstantsLifecycle, UnregisteringEmptiesAndReregisteringRebuilds) {
	const bool was_registered = CoreConstants::get_global_constant_count() != 0;
	if (!was_registered) {
		register_global_constants();
	}
	unregister_global_constants();
	EXPECT_EQ(CoreConstants::get_global_constant_count(), 0);
	EXPECT_FALSE(CoreConstants::is_global_enum("Side"));
	{
		ReportCapture capture;
		EXPECT_EQ(CoreConstants::get_global_constant_index("SIDE_LEFT"), -1);
		EXPECT_EQ(capture.count(), 1u);
	}
	register_global_constants();
	EXPECT_EQ(CoreConstants::get_global_constant_index("OP_MAX"), 527);
	if (!was_registered) {
		unregister_global_constants();
	}
}

} // namespace
