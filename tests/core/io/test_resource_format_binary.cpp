// The binary resource format: the exact bytes the writer produces, hand-made files the reader accepts
// or refuses, round trips with sub-resources, compression, big-endian files and in-place rewrites.
#include "core/io/resource_format_binary.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <zstd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A resource with one stored value and two stored resource references.
class BinaryTestItem : public Resource {
	ZMCLASS(BinaryTestItem, Resource);

	Variant value;
	Ref<Resource> first;
	Ref<Resource> second;

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("set_value", "value"), &BinaryTestItem::set_value);
		ClassDB::bind_method(D_METHOD("get_value"), &BinaryTestItem::get_value);
		ClassDB::bind_method(D_METHOD("set_first", "first"), &BinaryTestItem::set_first);
		ClassDB::bind_method(D_METHOD("get_first"), &BinaryTestItem::get_first);
		ClassDB::bind_method(D_METHOD("set_second", "second"), &BinaryTestItem::set_second);
		ClassDB::bind_method(D_METHOD("get_second"), &BinaryTestItem::get_second);
		ADD_PROPERTY(PropertyInfo(Variant::NIL, "value", PROPERTY_HINT_NONE, "",
							 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT),
				"set_value", "get_value");
		ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "first"), "set_first", "get_first");
		ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "second"), "set_second", "get_second");
	}

public:
	void set_value(const Variant &p_value) { value = p_value; }
	Variant get_value() const { return value; }
	void set_first(const Ref<Resource> &p_first) { first = p_first; }
	Ref<Resource> get_first() const { return first; }
	void set_second(const Ref<Resource> &p_second) { second = p_second; }
	Ref<Resource> get_second() const { return second; }
};

std::string binary_bytes(const std::string &p_hex) {
	std::string bytes;
	std::string digits;
	for (char c : p_hex) {
		if (isxdigit(static_cast<unsigned char>(c))) {
			digits += c;
		}
	}
	for (size_t i = 0; i + 1 < digits.size(); i += 2) {
		bytes += char(std::stoi(digits.substr(i, 2), nullptr, 16));
	}
	return bytes;
}

// Bytes as hex text, so that a mismatch prints readably.
std::string binary_hex(const std::string &p_bytes) {
	static const char digits[] = "0123456789abcdef";
	std::string hex;
	for (unsigned char byte : p_bytes) {
		hex += digits[byte >> 4];
		hex += digits[byte & 15];
	}
	return hex;
}

std::string u32_bytes(uint32_t p_value) {
	return std::string(reinterpret_cast<const char *>(&p_value), 4);
}

std::string counted(const std::string &p_text) {
	return u32_bytes(uint32_t(p_text.size() + 1)) + p_text + std::string(1, '\0');
}

// The three forms every in-place rewrite must keep: plain, compressed and big-endian files.
const struct {
	const char *name;
	uint32_t flags;
} binary_file_forms[] = { { "plain", 0 }, { "compressed", ResourceSaver::FLAG_COMPRESS },
	{ "big-endian", ResourceSaver::FLAG_SAVE_BIG_ENDIAN } };

class BinaryFormatTest : public TestOSFixture {
protected:
	TempDir dir;
	Ref<ResourceFormatLoaderBinary> loader;
	Ref<ResourceFormatSaverBinary> saver;

	void SetUp() override {
		TestOSFixture::SetUp();
		ClassDB::register_class<Resource>();
		ClassDB::register_class<BinaryTestItem>();
		ClassDB::register_class<ResourceFormatLoader>();
		ClassDB::register_class<ResourceFormatSaver>();
		ClassDB::register_class<ResourceFormatLoaderBinary>();
		ClassDB::register_class<ResourceFormatSaverBinary>();
		ClassDB::register_class<ResourceLoader::LoadToken>();
		Resource::register_res_extension();
		loader.instantiate();
		saver.instantiate();
		ResourceLoader::add_resource_format_loader(loader);
	}

	void TearDown() override {
		ResourceLoader::remove_resource_format_loader(loader);
		TestOSFixture::TearDown();
	}

	std::string read_file(const std::string &p_name) const {
		std::ifstream in(dir.path(p_name), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	Ref<BinaryTestItem> item_with(const Variant &p_value) {
		Ref<BinaryTestItem> item;
		item.instantiate();
		item->set_value(p_value);
		return item;
	}

	Ref<Resource> load_file(const std::string &p_name, Error *r_error = nullptr,
			ResourceFormatLoader::CacheMode p_mode = ResourceFormatLoader::CACHE_MODE_IGNORE) {
		return loader->load(dir.str(p_name), String(), r_error, false, nullptr, p_mode);
	}

	// A file of one BinaryTestItem whose property "value" holds the given encoded bytes.
	std::string one_value_file(const std::string &p_value, uint32_t p_format = 6, uint32_t p_major = 4) {
		std::string head = "RSRC" + u32_bytes(0) + u32_bytes(0) + u32_bytes(p_major) + u32_bytes(7) +
				u32_bytes(p_format) + counted("BinaryTestItem") + std::string(8, '\0') + u32_bytes(1) +
				std::string(8, '\xFF') + std::string(44, '\0');
		head += u32_bytes(1) + counted("value") + u32_bytes(0) + u32_bytes(1) + counted("res://main.res");
		const uint64_t offset = head.size() + 8;
		head += std::string(reinterpret_cast<const char *>(&offset), 8);
		return head + counted("BinaryTestItem") + u32_bytes(1) + u32_bytes(0) + p_value + "RSRC";
	}
};

TEST_F(BinaryFormatTest, APlainResourceHasTheExactHeaderAndLoadsBack) {
	Ref<Resource> resource;
	resource.instantiate();
	ASSERT_EQ(saver->save(resource, dir.str("t.res")), OK);
	const std::string bytes = read_file("t.res");
	const std::string expected = "RSRC" +
			binary_bytes("00000000 00000000 04000000 07000000 06000000 09000000") + "Resource" + std::string(1, '\0') +
			std::string(8, '\0') + binary_bytes("03000000") + std::string(8, '\xFF') + std::string(44, '\0');
	ASSERT_GE(bytes.size(), expected.size());
	EXPECT_EQ(binary_hex(bytes.substr(0, expected.size())), binary_hex(expected));
	EXPECT_EQ(bytes.substr(bytes.size() - 4), "RSRC");

	Error error = FAILED;
	Ref<Resource> loaded = load_file("t.res", &error);
	EXPECT_EQ(error, OK);
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(String(loaded->get_class_name()), "Resource");
	EXPECT_EQ(loader->get_resource_type(dir.str("t.res")), "Resource");
}

TEST_F(BinaryFormatTest, WriterChoosesTagsByValue) {
	PackedByteArray five;
	for (uint8_t b = 1; b <= 5; b++) {
		five.push_back(b);
	}
	const struct {
		const char *name;
		Variant value;
		const char *encoded;
	} cases[] = {
		{ "int32 max", int64_t(2147483647), "03000000 FFFFFF7F" },
		{ "int beyond 32 bits", int64_t(2147483648LL), "28000000 00000080 00000000" },
		{ "float that fits", 0.5, "04000000 0000003F" },
		{ "float that does not", 0.1, "29000000 9A999999 9999B93F" },
		{ "empty string", String(), "05000000 01000000 00" },
		{ "five bytes", five, "1F000000 05000000 0102030405 000000" },
	};
	for (const auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		ASSERT_EQ(saver->save(item_with(entry.value), dir.str("tags.res")), OK);
		const std::string bytes = read_file("tags.res");
		const std::string encoded = binary_bytes(entry.encoded);
		EXPECT_NE(bytes.find(encoded), std::string::npos) << binary_hex(bytes);
		Ref<BinaryTestItem> loaded = load_file("tags.res");
		ASSERT_TRUE(loaded.is_valid());
		EXPECT_EQ(loaded->get_value(), entry.value);
	}
}

TEST_F(BinaryFormatTest, HandMadeValuesDecode) {
	const struct {
		const char *name;
		std::string encoded;
		Variant expected;
	} cases[] = {
		{ "tag 23 all ones", binary_bytes("17000000 FFFFFFFF"), int64_t(4294967295LL) },
		{ "tag 3 all ones", binary_bytes("03000000 FFFFFFFF"), int64_t(-1) },
		{ "callable reads nothing", binary_bytes("2A000000"), Callable() },
		{ "signal reads nothing", binary_bytes("2B000000"), Signal() },
		{ "array count with bit 31", binary_bytes("1E000000 01000080 03000000 07000000"), Array({ int64_t(7) }) },
		{ "empty reference", binary_bytes("18000000 00000000"), Variant() },
	};
	for (const auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		dir.write("hand.res", one_value_file(entry.encoded));
		Error error = FAILED;
		Ref<BinaryTestItem> loaded = load_file("hand.res", &error);
		EXPECT_EQ(error, OK);
		ASSERT_TRUE(loaded.is_valid());
		EXPECT_EQ(loaded->get_value(), entry.expected);
	}
}

TEST_F(BinaryFormatTest, RefusedAndCorruptFilesFailWithTheirReports) {
	std::string deep;
	for (int i = 0; i < 1100; i++) {
		deep += binary_bytes("1E000000 01000000");
	}
	deep += binary_bytes("01000000");
	const struct {
		const char *name;
		std::string file;
		Error error;
		const char *report;
	} cases[] = {
		{ "format 7", one_value_file(binary_bytes("01000000"), 7), ERR_FILE_EOF,
				"File '%s' can't be loaded, as it uses a format version (7) or engine version (4.7) which are not "
				"supported by your engine version (4.7)." },
		{ "engine 5", one_value_file(binary_bytes("01000000"), 6, 5), ERR_FILE_EOF,
				"File '%s' can't be loaded, as it uses a format version (6) or engine version (5.7) which are not "
				"supported by your engine version (4.7)." },
		{ "bad magic", "RSRX" + std::string(60, '\0'), ERR_FILE_UNRECOGNIZED, "Unrecognized binary resource file: '%s'." },
		{ "invalid tag", one_value_file(binary_bytes("06000000")), ERR_FILE_CORRUPT, nullptr },
		{ "huge string count", one_value_file(binary_bytes("05000000 00000080")), ERR_FILE_CORRUPT, nullptr },
		{ "string past the end", one_value_file(binary_bytes("05000000 00100000 41")), ERR_FILE_CORRUPT, nullptr },
		{ "array count past the end", one_value_file(binary_bytes("1E000000 FFFFFF7F")), ERR_FILE_CORRUPT, nullptr },
		{ "packed count past the end", one_value_file(binary_bytes("20000000 FFFFFF7F")), ERR_FILE_CORRUPT, nullptr },
		{ "name index past the table", one_value_file(binary_bytes("16000000 0100 0000 05000000")), ERR_FILE_CORRUPT,
				nullptr },
		{ "nesting past 1024", one_value_file(deep), ERR_FILE_CORRUPT, nullptr },
		{ "truncated", one_value_file(binary_bytes("01000000")).substr(0, 100), ERR_FILE_CORRUPT, nullptr },
	};
	for (const auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		dir.write("bad.res", entry.file);
		ReportCapture capture;
		Error error = OK;
		EXPECT_TRUE(load_file("bad.res", &error).is_null());
		EXPECT_EQ(error, entry.error);
		EXPECT_GE(capture.count(), 1u);
		if (entry.report != nullptr && capture.count() >= 1) {
			const std::string path = dir.path("bad.res");
			std::string text = entry.report;
			text.replace(text.find("%s"), 2, path);
			EXPECT_EQ(capture.reports()[0].error, text);
		}
	}
}

TEST_F(BinaryFormatTest, SubResourcesBuiltInSharedAndExternal) {
	Ref<BinaryTestItem> external = item_with(String("outside"));
	ASSERT_EQ(saver->save(external, dir.str("external.res")), OK);
	external->set_path(dir.str("external.res"));

	Ref<BinaryTestItem> shared = item_with(int64_t(42));
	Ref<BinaryTestItem> main = item_with(Array({ shared, external }));
	main->set_first(shared);
	main->set_second(external);
	ASSERT_EQ(saver->save(main, dir.str("main.res")), OK);

	List<String> dependencies;
	loader->get_dependencies(dir.str("main.res"), &dependencies, true);
	ASSERT_EQ(dependencies.size(), 1);
	EXPECT_EQ(dependencies.front()->get(), dir.str("external.res") + "::BinaryTestItem");

	external.unref();
	Ref<BinaryTestItem> loaded = load_file("main.res", nullptr, ResourceFormatLoader::CACHE_MODE_REUSE);
	ASSERT_TRUE(loaded.is_valid());
	Ref<BinaryTestItem> first = loaded->get_first();
	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(int64_t(first->get_value()), 42);
	EXPECT_TRUE(first->get_path().begins_with(dir.str("main.res") + "::"));
	const Array array = loaded->get_value();
	ASSERT_EQ(array.size(), 2);
	// The shared sub-resource is stored once and comes back as one object.
	EXPECT_EQ(Ref<Resource>(array[0]), first);
	Ref<BinaryTestItem> second = loaded->get_second();
	ASSERT_TRUE(second.is_valid());
	EXPECT_EQ(second->get_value(), Variant(String("outside")));
	EXPECT_EQ(second->get_path(), dir.str("external.res"));
	EXPECT_EQ(Ref<Resource>(array[1]), second);
}

TEST_F(BinaryFormatTest, CompressedFilesHoldZstdBlocksOfThePlainStream) {
	Ref<BinaryTestItem> item = item_with(String("compressed"));
	ASSERT_EQ(saver->save(item, dir.str("c.res"), ResourceSaver::FLAG_COMPRESS), OK);
	const std::string bytes = read_file("c.res");
	ASSERT_GE(bytes.size(), 20u);
	EXPECT_EQ(bytes.substr(0, 4), "RSCC");
	uint32_t block_size = 0;
	uint32_t total = 0;
	memcpy(&block_size, bytes.data() + 8, 4);
	memcpy(&total, bytes.data() + 12, 4);
	ASSERT_EQ(block_size, 4096u);
	const uint32_t blocks = total / block_size + 1;
	std::string plain;
	size_t position = 16 + 4 * size_t(blocks);
	for (uint32_t i = 0; i < blocks; i++) {
		uint32_t compressed_size = 0;
		memcpy(&compressed_size, bytes.data() + 16 + 4 * i, 4);
		ASSERT_LE(position + compressed_size, bytes.size());
		std::string out(block_size, '\0');
		const size_t produced = ZSTD_decompress(out.data(), out.size(), bytes.data() + position, compressed_size);
		ASSERT_FALSE(ZSTD_isError(produced));
		plain += out.substr(0, produced);
		position += compressed_size;
	}
	ASSERT_EQ(plain.size(), total);
	EXPECT_EQ(binary_hex(plain.substr(0, 8)), binary_hex(std::string(8, '\0')));
	EXPECT_EQ(plain.substr(plain.size() - 4), "RSRC");
	Ref<BinaryTestItem> loaded = load_file("c.res");
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(loaded->get_value(), Variant(String("compressed")));
}

TEST_F(BinaryFormatTest, BigEndianSwapsNumbersNotStrings) {
	Ref<BinaryTestItem> item = item_with(PackedInt32Array({ 1, -2 }));
	item->set_name("be");
	ASSERT_EQ(saver->save(item, dir.str("be.res"), ResourceSaver::FLAG_SAVE_BIG_ENDIAN), OK);
	const std::string bytes = read_file("be.res");
	const std::string expected = "RSRC" + binary_bytes("01000000 00000000 00000004 00000007 00000006 0000000F") +
			"BinaryTestItem" + std::string(1, '\0');
	EXPECT_EQ(binary_hex(bytes.substr(0, expected.size())), binary_hex(expected));
	EXPECT_NE(bytes.find(binary_bytes("00000020 00000002 00000001 FFFFFFFE")), std::string::npos);
	Ref<BinaryTestItem> loaded = load_file("be.res");
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(loaded->get_value(), Variant(PackedInt32Array({ 1, -2 })));
	EXPECT_EQ(loaded->get_name(), "be");
}

TEST_F(BinaryFormatTest, SetUidRewritesTheHeaderOfEveryForm) {
	for (const auto &form : binary_file_forms) {
		SCOPED_TRACE(form.name);
		ASSERT_EQ(saver->save(item_with(String("kept")), dir.str("u.res"), form.flags), OK);
		EXPECT_EQ(loader->get_resource_uid(dir.str("u.res")), ResourceUID::INVALID_ID);
		ASSERT_EQ(saver->set_uid(dir.str("u.res"), 123456789), OK);
		EXPECT_EQ(loader->get_resource_uid(dir.str("u.res")), 123456789);
		EXPECT_FALSE(FileAccess::exists(dir.str("u.res.uidren")));
		Ref<BinaryTestItem> loaded = load_file("u.res");
		ASSERT_TRUE(loaded.is_valid());
		EXPECT_EQ(loaded->get_value(), Variant(String("kept")));
	}
	dir.write("junk.res", "JUNKJUNK");
	EXPECT_EQ(saver->set_uid(dir.str("junk.res"), 1), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(read_file("junk.res"), "JUNKJUNK");
}

TEST_F(BinaryFormatTest, RenameDependenciesPointsAtTheNewPath) {
	for (const auto &form : binary_file_forms) {
		SCOPED_TRACE(form.name);
		Ref<BinaryTestItem> old_target = item_with(String("old"));
		ASSERT_EQ(saver->save(old_target, dir.str("old.res")), OK);
		ASSERT_EQ(saver->save(item_with(String("new")), dir.str("new.res")), OK);
		old_target->set_path_cache(dir.str("old.res"));
		Ref<BinaryTestItem> main = item_with(String("main"));
		main->set_first(old_target);
		ASSERT_EQ(saver->save(main, dir.str("dep.res"), form.flags), OK);

		HashMap<String, String> renames;
		renames[dir.str("old.res")] = dir.str("new.res");
		ASSERT_EQ(loader->rename_dependencies(dir.str("dep.res"), renames), OK);
		Ref<BinaryTestItem> loaded = load_file("dep.res");
		ASSERT_TRUE(loaded.is_valid());
		EXPECT_EQ(loaded->get_value(), Variant(String("main")));
		Ref<BinaryTestItem> first = loaded->get_first();
		ASSERT_TRUE(first.is_valid());
		EXPECT_EQ(first->get_value(), Variant(String("new")));
	}
}

} // namespace
