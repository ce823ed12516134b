// Path remapping: ".remap" files name the file really loaded, ".import" files choose it by the running
// system's features, and "uid://" texts resolve through the registry.
#include "core/io/resource_format_binary.h"
#include "core/io/resource_importer.h"

#include "core/object/class_db.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

namespace {

class ResourceRemapTest : public TestOSFixture {
protected:
	TempDir dir;
	Ref<ResourceFormatLoaderBinary> binary_loader;
	Ref<ResourceFormatImporter> importer;

	void SetUp() override {
		TestOSFixture::SetUp();
		ClassDB::register_class<Resource>();
		ClassDB::register_class<ResourceFormatLoader>();
		ClassDB::register_class<ResourceFormatLoaderBinary>();
		ClassDB::register_class<ResourceFormatImporter>();
		ClassDB::register_class<ResourceLoader::LoadToken>();
		Resource::register_res_extension();
		binary_loader.instantiate();
		importer.instantiate();
		ResourceLoader::add_resource_format_loader(importer);
		ResourceLoader::add_resource_format_loader(binary_loader);
		save_named("target.res", "target");
		save_named("other.res", "other");
	}

	void TearDown() override {
		ResourceLoader::remove_resource_format_loader(binary_loader);
		ResourceLoader::remove_resource_format_loader(importer);
		TestOSFixture::TearDown();
	}

	void save_named(const std::string &p_file, const char *p_name) {
		Ref<Resource> resource;
		resource.instantiate();
		resource->set_name(p_name);
		BinaryResourceWriter writer;
		ASSERT_EQ(writer.save(dir.str(p_file), resource), OK);
	}

	String loaded_name(const std::string &p_file) {
		Ref<Resource> loaded = ResourceLoader::load(dir.str(p_file), "", ResourceFormatLoader::CACHE_MODE_IGNORE);
		return loaded.is_valid() ? loaded->get_name() : String("<none>");
	}
};

TEST_F(ResourceRemapTest, RemapFilesTakeTheFirstPathKey) {
	const std::string target = dir.path("target.res");
	const struct {
		const char *name;
		std::string text;
		const char *expected;
	} cases[] = {
		{ "path key", "[remap]\n\npath=\"" + target + "\"\n", "target" },
		{ "another key first", "[remap]\nother=1\npath=\"" + target + "\"\n", "other" },
		{ "another section first", "[misc]\npath=\"" + target + "\"\n", "other" },
	};
	for (const auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		dir.write("other.res.remap", entry.text);
		EXPECT_EQ(loaded_name("other.res"), entry.expected);
	}
	dir.write("other.res.remap", "[remap]\npath=\"unterminated\n");
	ReportCapture capture;
	EXPECT_EQ(ResourceLoader::path_remap(dir.str("other.res")), dir.str("other.res"));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error.rfind("Parse error: " + dir.path("other.res") + ".remap:", 0), 0u);
}

TEST_F(ResourceRemapTest, ImportFilesChooseThePathByFeature) {
	dir.write("image.png", "not read");
	dir.write("image.png.import", "[remap]\nimporter=\"texture\"\ntype=\"Resource\"\nuid=\"uid://ba\"\npath.s3tc=\"" +
					dir.path("other.res") + "\"\npath.x86_64=\"" + dir.path("target.res") + "\"\n[deps]\nsource=1\n");
	EXPECT_EQ(loaded_name("image.png"), "target");
	EXPECT_EQ(importer->get_resource_type(dir.str("image.png")), "Resource");
	EXPECT_EQ(importer->get_resource_uid(dir.str("image.png")), 34);
	EXPECT_EQ(ResourceLoader::import_target_path(dir.str("image.png")), dir.str("target.res"));
	EXPECT_EQ(ResourceLoader::import_target_path(dir.str("target.res")), dir.str("target.res"));

	// Without a path for this system and without a type, the side file is corrupt.
	dir.write("bad.png.import", "[remap]\npath.s3tc=\"" + dir.path("other.res") + "\"\n[deps]\n");
	Error error = OK;
	EXPECT_TRUE(importer->load(dir.str("bad.png"), String(), &error).is_null());
	EXPECT_EQ(error, ERR_FILE_CORRUPT);
}

TEST_F(ResourceRemapTest, UidTextsResolveThroughTheRegistry) {
	ResourceUID::get_singleton()->clear();
	ResourceUID::get_singleton()->add_id(4242, dir.str("target.res"));
	EXPECT_EQ(ResourceLoader::path_remap(ResourceUID::id_to_text(4242)), dir.str("target.res"));
	Ref<Resource> loaded = ResourceLoader::load(ResourceUID::id_to_text(4242), "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(loaded->get_name(), "target");
	ResourceUID::get_singleton()->clear();
}

} // namespace
