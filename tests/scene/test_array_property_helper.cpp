// ArrayPropertyHelper: element paths, listing with defaults left unstored, filters and writes beyond the count.
#include "scene/array_property_helper.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/templates/list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list of text items with an optional hidden "icon" on element 0.
class ArrayHelperItems : public Object {
	ZMCLASS(ArrayHelperItems, Object);

public:
	static inline ArrayPropertyHelper class_helper;
	ArrayPropertyHelper helper;
	std::vector<std::string> texts;
	int64_t count_override = -2;
	std::vector<std::string> writes;

	int get_item_count() const { return count_override != -2 ? int(count_override) : int(texts.size()); }
	void set_item_text(int p_index, const String &p_text) {
		writes.push_back(std::to_string(p_index) + "=" + std::string(p_text.utf8().get_data()));
		if (p_index >= 0 && size_t(p_index) < texts.size()) {
			texts[p_index] = p_text.utf8().get_data();
		}
	}
	String get_item_text(int p_index) const { return String(texts[p_index].c_str()); }
	void set_item_icon(int, const String &) {}
	String get_item_icon(int) const { return String(); }
	bool filter(const String &p_name, int p_index) const { return !(p_name == "icon" && p_index == 0); }

	ArrayHelperItems() {
		ensure_class_initialized_static();
		helper.setup_for_object(class_helper, this);
	}

protected:
	static void _bind_methods() {
		class_helper.prefix = "item_";
		class_helper.count_getter = create_method_bind(&ArrayHelperItems::get_item_count);
		class_helper.element_filter = create_method_bind(&ArrayHelperItems::filter);
		class_helper.register_property(PropertyInfo(Variant::STRING, "text"), String(), &ArrayHelperItems::set_item_text,
				&ArrayHelperItems::get_item_text);
		class_helper.register_property(PropertyInfo(Variant::STRING, "icon"), String(), &ArrayHelperItems::set_item_icon,
				&ArrayHelperItems::get_item_icon);
		ArrayPropertyHelper::register_class_helper(get_class_name_static(), &class_helper);
	}
};

// The engine's clean-up frees the class-level method binds once, after every user is gone.
class ArrayPropertyHelperCleanup : public testing::Environment {
public:
	void TearDown() override { ArrayPropertyHelper::clear_class_helpers(); }
};

const testing::Environment *const array_property_helper_cleanup =
		testing::AddGlobalTestEnvironment(new ArrayPropertyHelperCleanup);

class ArrayPropertyHelperTest : public testing::Test {
protected:
	ArrayHelperItems *items = nullptr;
	void SetUp() override {
		items = memnew<ArrayHelperItems>();
		items->texts = { "a", "", "c", "d" };
	}
	void TearDown() override { memdelete(items); }
};

TEST_F(ArrayPropertyHelperTest, PathsNameElementsOnlyWithAValidIndexAndKnownName) {
	struct PathCase {
		const char *path;
		bool gets;
		bool has;
		int64_t index;
	};
	const PathCase cases[] = {
		{ "item_03/text", true, true, 3 },
		{ "item_0/text", true, true, 0 },
		{ "item_-1/text", false, true, -1 },
		{ "item_4/text", false, true, 4 },
		{ "item_3", false, false, 0 },
		{ "item_x/text", false, false, 0 },
		{ "item_1/colour", false, false, 1 },
		{ "tab_1/text", false, false, 0 },
		{ "item_/text", false, false, 0 },
		{ "item_99999999999/text", false, false, 0 },
	};
	for (const PathCase &path : cases) {
		SCOPED_TRACE(path.path);
		Variant value;
		EXPECT_EQ(items->helper.get_array_property(path.path, value), path.gets);
		Variant revert;
		EXPECT_EQ(items->helper.get_array_property_revert(path.path, revert), path.gets);
		int64_t index = 0;
		EXPECT_EQ(items->helper.has_array_property_index(path.path, &index), path.has);
		if (path.has) {
			EXPECT_EQ(index, path.index);
		}
	}
	Variant value;
	ASSERT_TRUE(items->helper.get_array_property("item_03/text", value));
	EXPECT_EQ(value, Variant("d"));
	ASSERT_TRUE(items->helper.get_array_property_revert("item_03/text", value));
	EXPECT_EQ(value, Variant(String()));
}

TEST_F(ArrayPropertyHelperTest, WritesStopAtTheCountUnlessAllowedBeyond) {
	EXPECT_TRUE(items->helper.set_array_property("item_1/text", "b"));
	EXPECT_FALSE(items->helper.set_array_property("item_4/text", "e"));
	EXPECT_FALSE(items->helper.set_array_property("item_-1/text", "e"));
	items->helper.allow_set_beyond_count = true;
	EXPECT_TRUE(items->helper.set_array_property("item_4/text", "e"));
	EXPECT_EQ(items->writes, std::vector<std::string>({ "1=b", "4=e" }));
	EXPECT_EQ(items->texts[1], "b");
}

TEST_F(ArrayPropertyHelperTest, ListingGoesElementByElementAndDropsStorageAtDefaults) {
	List<PropertyInfo> list;
	items->helper.append_property_list(&list);
	std::vector<std::string> listed;
	for (const PropertyInfo &info : list) {
		const bool stored = info.usage & PROPERTY_USAGE_STORAGE;
		listed.push_back(std::string(String(info.name).utf8().get_data()) + (stored ? " stored" : ""));
	}
	// Element 0's icon is filtered out; empty texts and icons equal their default.
	EXPECT_EQ(listed, std::vector<std::string>({ "item_0/text stored", "item_1/text", "item_1/icon", "item_2/text stored",
							  "item_2/icon", "item_3/text stored", "item_3/icon" }));

	for (const int64_t count : { int64_t(0), int64_t(-3) }) {
		items->count_override = count;
		List<PropertyInfo> empty;
		items->helper.append_property_list(&empty);
		EXPECT_TRUE(empty.is_empty()) << count;
	}
}

TEST(ArrayPropertyHelperPrefix, SlashesInThePrefixResolveAtTheLastSlash) {
	ArrayPropertyHelper helper;
	helper.prefix = "popup/item_";
	helper.register_property(PropertyInfo(Variant::OBJECT, "icon"), Variant());
	int64_t index = -1;
	EXPECT_TRUE(helper.has_array_property_index("popup/item_4/icon", &index));
	EXPECT_EQ(index, 4);
	EXPECT_FALSE(helper.has_array_property("popup/item_4"));
	EXPECT_FALSE(helper.has_array_property("item_4/icon"));
	EXPECT_TRUE(helper.is_initialized());
}

} // namespace
