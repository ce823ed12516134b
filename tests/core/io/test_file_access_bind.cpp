// The FileAccess and DirAccess script classes against their method tables, and the per-thread open error.
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/os/thread.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TypeSpec {
	Variant::Type type = Variant::NIL;
	const char *class_name = "";
};

const TypeSpec NONE{};
const TypeSpec ANY{};
const TypeSpec BOOL{ Variant::BOOL };
const TypeSpec INT{ Variant::INT };
const TypeSpec FLOAT{ Variant::FLOAT };
const TypeSpec STRING{ Variant::STRING };
const TypeSpec BYTES{ Variant::PACKED_BYTE_ARRAY };
const TypeSpec STRINGS{ Variant::PACKED_STRING_ARRAY };
const TypeSpec ERROR{ Variant::INT, "Error" };
const TypeSpec MODE{ Variant::INT, "FileAccess.ModeFlags" };
const TypeSpec PERMISSIONS{ Variant::INT, "FileAccess.UnixPermissionFlags" };
const TypeSpec COMPRESSION{ Variant::INT, "FileAccess.CompressionMode" };
const TypeSpec FILE_OBJECT{ Variant::OBJECT, "FileAccess" };
const TypeSpec DIR_OBJECT{ Variant::OBJECT, "DirAccess" };

enum Kind {
	PLAIN,
	CONST,
	STATIC,
	// A row another part of the engine registers later: skipped here, its place kept.
	PENDING,
};

struct MethodRow {
	const char *name;
	Kind kind;
	TypeSpec result;
	std::vector<TypeSpec> arguments;
	std::vector<Variant> defaults;
};

MethodInfo info_of(const MethodRow &p_row) {
	MethodInfo info(p_row.name);
	info.return_val = PropertyInfo(p_row.result.type, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT,
			StringName(p_row.result.class_name));
	for (const TypeSpec &argument : p_row.arguments) {
		info.arguments.push_back(PropertyInfo(argument.type, String(), PROPERTY_HINT_NONE, String(),
				PROPERTY_USAGE_DEFAULT, StringName(argument.class_name)));
	}
	for (const Variant &value : p_row.defaults) {
		info.default_arguments.push_back(value);
	}
	info.flags = METHOD_FLAG_NORMAL | (p_row.kind == CONST ? METHOD_FLAG_CONST : 0u) |
			(p_row.kind == STATIC ? METHOD_FLAG_STATIC : 0u);
	return info;
}

void expect_same_type(const PropertyInfo &p_actual, const TypeSpec &p_expected) {
	EXPECT_EQ(p_actual.type, p_expected.type);
	EXPECT_EQ(text_of(String(p_actual.class_name)), p_expected.class_name);
}

void expect_methods(const char *p_class, const std::vector<MethodRow> &p_rows) {
	List<MethodInfo> methods;
	ClassDB::get_method_list(p_class, &methods, true);
	auto actual = methods.begin();
	for (const MethodRow &row : p_rows) {
		if (row.kind == PENDING) {
			EXPECT_FALSE(ClassDB::get_method_info(p_class, row.name, nullptr, true)) << row.name;
			continue;
		}
		SCOPED_TRACE(row.name);
		ASSERT_TRUE(actual != methods.end());
		const MethodInfo &info = *actual;
		++actual;
		EXPECT_EQ(text_of(info.name), row.name);
		EXPECT_EQ(bool(info.flags & METHOD_FLAG_STATIC), row.kind == STATIC);
		EXPECT_EQ(bool(info.flags & METHOD_FLAG_CONST), row.kind == CONST);
		expect_same_type(info.return_val, row.result);
		ASSERT_EQ(size_t(info.arguments.size()), row.arguments.size());
		for (size_t i = 0; i < row.arguments.size(); i++) {
			expect_same_type(info.arguments[int64_t(i)], row.arguments[i]);
		}
		ASSERT_EQ(size_t(info.default_arguments.size()), row.defaults.size());
		for (size_t i = 0; i < row.defaults.size(); i++) {
			EXPECT_EQ(info.default_arguments[int64_t(i)], row.defaults[i]);
		}
	}
	EXPECT_TRUE(actual == methods.end()) << "more methods than the table";
}

class ScriptClassTest : public TestOSFixture {
protected:
	void SetUp() override {
		TestOSFixture::SetUp();
		ClassDB::register_abstract_class<FileAccess>();
		ClassDB::register_abstract_class<DirAccess>();
	}
};

TEST_F(ScriptClassTest, FileAccessMatchesItsTables) {
	const std::vector<MethodRow> rows = {
		{ "open", STATIC, FILE_OBJECT, { STRING, MODE }, {} },
		{ "open_encrypted", STATIC, FILE_OBJECT, { STRING, MODE, BYTES, BYTES }, { PackedByteArray() } },
		{ "open_encrypted_with_pass", STATIC, FILE_OBJECT, { STRING, MODE, STRING }, {} },
		{ "open_compressed", STATIC, FILE_OBJECT, { STRING, MODE, COMPRESSION }, { 0 } },
		{ "get_open_error", STATIC, ERROR, {}, {} },
		{ "create_temp", STATIC, FILE_OBJECT, { MODE, STRING, STRING, BOOL }, { String(), String(), false } },
		{ "get_file_as_bytes", STATIC, BYTES, { STRING }, {} },
		{ "get_file_as_string", STATIC, STRING, { STRING }, {} },
		{ "resize", PLAIN, ERROR, { INT }, {} },
		{ "flush", PLAIN, NONE, {}, {} },
		{ "get_path", CONST, STRING, {}, {} },
		{ "get_path_absolute", CONST, STRING, {}, {} },
		{ "is_open", CONST, BOOL, {}, {} },
		{ "seek", PLAIN, NONE, { INT }, {} },
		{ "seek_end", PLAIN, NONE, { INT }, { 0 } },
		{ "get_position", CONST, INT, {}, {} },
		{ "get_length", CONST, INT, {}, {} },
		{ "eof_reached", CONST, BOOL, {}, {} },
		{ "get_8", CONST, INT, {}, {} },
		{ "get_16", CONST, INT, {}, {} },
		{ "get_32", CONST, INT, {}, {} },
		{ "get_64", CONST, INT, {}, {} },
		{ "get_half", CONST, FLOAT, {}, {} },
		{ "get_float", CONST, FLOAT, {}, {} },
		{ "get_double", CONST, FLOAT, {}, {} },
		{ "get_real", CONST, FLOAT, {}, {} },
		{ "get_buffer", CONST, BYTES, { INT }, {} },
		{ "get_line", CONST, STRING, {}, {} },
		{ "get_csv_line", CONST, STRINGS, { STRING }, { "," } },
		{ "get_as_text", CONST, STRING, {}, {} },
		{ "get_md5", STATIC, STRING, { STRING }, {} },
		{ "get_sha256", STATIC, STRING, { STRING }, {} },
		{ "is_big_endian", CONST, BOOL, {}, {} },
		{ "set_big_endian", PLAIN, NONE, { BOOL }, {} },
		{ "get_error", CONST, ERROR, {}, {} },
		{ "get_var", CONST, ANY, { BOOL }, { false } },
		{ "store_8", PLAIN, BOOL, { INT }, {} },
		{ "store_16", PLAIN, BOOL, { INT }, {} },
		{ "store_32", PLAIN, BOOL, { INT }, {} },
		{ "store_64", PLAIN, BOOL, { INT }, {} },
		{ "store_half", PLAIN, BOOL, { FLOAT }, {} },
		{ "store_float", PLAIN, BOOL, { FLOAT }, {} },
		{ "store_double", PLAIN, BOOL, { FLOAT }, {} },
		{ "store_real", PLAIN, BOOL, { FLOAT }, {} },
		{ "store_buffer", PLAIN, BOOL, { BYTES }, {} },
		{ "store_line", PLAIN, BOOL, { STRING }, {} },
		{ "store_csv_line", PLAIN, BOOL, { STRINGS, STRING }, { "," } },
		{ "store_string", PLAIN, BOOL, { STRING }, {} },
		{ "store_var", PLAIN, BOOL, { ANY, BOOL }, { false } },
		{ "store_pascal_string", PLAIN, BOOL, { STRING }, {} },
		{ "get_pascal_string", PLAIN, STRING, {}, {} },
		{ "close", PLAIN, NONE, {}, {} },
		{ "file_exists", STATIC, BOOL, { STRING }, {} },
		{ "get_modified_time", STATIC, INT, { STRING }, {} },
		{ "get_access_time", STATIC, INT, { STRING }, {} },
		{ "get_size", STATIC, INT, { STRING }, {} },
		{ "get_unix_permissions", STATIC, PERMISSIONS, { STRING }, {} },
		{ "set_unix_permissions", STATIC, ERROR, { STRING, PERMISSIONS }, {} },
		{ "get_hidden_attribute", STATIC, BOOL, { STRING }, {} },
		{ "set_hidden_attribute", STATIC, ERROR, { STRING, BOOL }, {} },
		{ "set_read_only_attribute", STATIC, ERROR, { STRING, BOOL }, {} },
		{ "get_read_only_attribute", STATIC, BOOL, { STRING }, {} },
		{ "get_extended_attribute", STATIC, BYTES, { STRING, STRING }, {} },
		{ "get_extended_attribute_string", STATIC, STRING, { STRING, STRING }, {} },
		{ "set_extended_attribute", STATIC, ERROR, { STRING, STRING, BYTES }, {} },
		{ "set_extended_attribute_string", STATIC, ERROR, { STRING, STRING, STRING }, {} },
		{ "remove_extended_attribute", STATIC, ERROR, { STRING, STRING }, {} },
		{ "get_extended_attributes_list", STATIC, STRINGS, { STRING }, {} },
	};
	expect_methods("FileAccess", rows);

	// The compatibility forms stand beside the current methods of the same names.
	const std::vector<MethodRow> compatibility = {
		{ "open_encrypted", STATIC, FILE_OBJECT, { STRING, MODE, BYTES }, {} },
		{ "create_temp", STATIC, FILE_OBJECT, { INT, STRING, STRING, BOOL }, { String(), String(), false } },
		{ "store_8", PLAIN, NONE, { INT }, {} },
		{ "store_16", PLAIN, NONE, { INT }, {} },
		{ "store_32", PLAIN, NONE, { INT }, {} },
		{ "store_64", PLAIN, NONE, { INT }, {} },
		{ "store_half", PLAIN, NONE, { FLOAT }, {} },
		{ "store_float", PLAIN, NONE, { FLOAT }, {} },
		{ "store_double", PLAIN, NONE, { FLOAT }, {} },
		{ "store_real", PLAIN, NONE, { FLOAT }, {} },
		{ "store_buffer", PLAIN, NONE, { BYTES }, {} },
		{ "store_line", PLAIN, NONE, { STRING }, {} },
		{ "store_csv_line", PLAIN, NONE, { STRINGS, STRING }, { "," } },
		{ "store_string", PLAIN, NONE, { STRING }, {} },
		{ "store_var", PLAIN, NONE, { ANY, BOOL }, { false } },
		{ "store_pascal_string", PLAIN, NONE, { STRING }, {} },
		{ "get_as_text", CONST, STRING, { BOOL }, { false } },
	};
	for (const MethodRow &row : compatibility) {
		if (row.kind == PENDING) {
			continue;
		}
		SCOPED_TRACE(row.name);
		bool deprecated = false;
		MethodBind *bind = ClassDB::get_method_with_compatibility("FileAccess", row.name,
				info_of(row).compute_signature_hash(), nullptr, &deprecated);
		ASSERT_NE(bind, nullptr);
		EXPECT_TRUE(deprecated);
	}

	List<PropertyInfo> properties;
	ClassDB::get_property_list("FileAccess", &properties, true);
	ASSERT_EQ(properties.size(), 1);
	EXPECT_EQ(text_of(properties.front()->get().name), "big_endian");
	EXPECT_EQ(text_of(String(ClassDB::get_property_setter("FileAccess", "big_endian"))), "set_big_endian");
	EXPECT_EQ(text_of(String(ClassDB::get_property_getter("FileAccess", "big_endian"))), "is_big_endian");

	struct EnumCase {
		const char *name;
		bool bitfield;
		std::vector<std::string> constants;
	};
	const EnumCase enums[] = {
		{ "ModeFlags", false, { "READ", "WRITE", "READ_WRITE", "WRITE_READ" } },
		{ "CompressionMode", false,
				{ "COMPRESSION_FASTLZ", "COMPRESSION_DEFLATE", "COMPRESSION_ZSTD", "COMPRESSION_GZIP",
						"COMPRESSION_BROTLI" } },
		{ "UnixPermissionFlags", true,
				{ "UNIX_READ_OWNER", "UNIX_WRITE_OWNER", "UNIX_EXECUTE_OWNER", "UNIX_READ_GROUP", "UNIX_WRITE_GROUP",
						"UNIX_EXECUTE_GROUP", "UNIX_READ_OTHER", "UNIX_WRITE_OTHER", "UNIX_EXECUTE_OTHER",
						"UNIX_SET_USER_ID", "UNIX_SET_GROUP_ID", "UNIX_RESTRICTED_DELETE" } },
	};
	for (const EnumCase &e : enums) {
		SCOPED_TRACE(e.name);
		List<StringName> constants;
		ClassDB::get_enum_constants("FileAccess", e.name, &constants, true);
		EXPECT_EQ(texts_of(constants), e.constants);
		EXPECT_EQ(ClassDB::is_enum_bitfield("FileAccess", e.name, true), e.bitfield);
	}
}

TEST_F(ScriptClassTest, DirAccessMatchesItsTables) {
	const std::vector<MethodRow> rows = {
		{ "open", STATIC, DIR_OBJECT, { STRING }, {} },
		{ "get_open_error", STATIC, ERROR, {}, {} },
		{ "create_temp", STATIC, DIR_OBJECT, { STRING, BOOL }, { String(), false } },
		{ "list_dir_begin", PLAIN, ERROR, {}, {} },
		{ "get_next", PLAIN, STRING, {}, {} },
		{ "current_is_dir", CONST, BOOL, {}, {} },
		{ "list_dir_end", PLAIN, NONE, {}, {} },
		{ "get_files", PLAIN, STRINGS, {}, {} },
		{ "get_files_at", STATIC, STRINGS, { STRING }, {} },
		{ "get_directories", PLAIN, STRINGS, {}, {} },
		{ "get_directories_at", STATIC, STRINGS, { STRING }, {} },
		{ "get_drive_count", STATIC, INT, {}, {} },
		{ "get_drive_name", STATIC, STRING, { INT }, {} },
		{ "get_drive_label", STATIC, STRING, { INT }, {} },
		{ "get_current_drive", PLAIN, INT, {}, {} },
		{ "change_dir", PLAIN, ERROR, { STRING }, {} },
		{ "get_current_dir", CONST, STRING, { BOOL }, { true } },
		{ "make_dir", PLAIN, ERROR, { STRING }, {} },
		{ "make_dir_absolute", STATIC, ERROR, { STRING }, {} },
		{ "make_dir_recursive", PLAIN, ERROR, { STRING }, {} },
		{ "make_dir_recursive_absolute", STATIC, ERROR, { STRING }, {} },
		{ "file_exists", PLAIN, BOOL, { STRING }, {} },
		{ "dir_exists", PLAIN, BOOL, { STRING }, {} },
		{ "dir_exists_absolute", STATIC, BOOL, { STRING }, {} },
		{ "get_space_left", PLAIN, INT, {}, {} },
		{ "copy", PLAIN, ERROR, { STRING, STRING, INT }, { -1 } },
		{ "copy_absolute", STATIC, ERROR, { STRING, STRING, INT }, { -1 } },
		{ "rename", PLAIN, ERROR, { STRING, STRING }, {} },
		{ "rename_absolute", STATIC, ERROR, { STRING, STRING }, {} },
		{ "remove", PLAIN, ERROR, { STRING }, {} },
		{ "remove_absolute", STATIC, ERROR, { STRING }, {} },
		{ "is_link", PLAIN, BOOL, { STRING }, {} },
		{ "read_link", PLAIN, STRING, { STRING }, {} },
		{ "create_link", PLAIN, ERROR, { STRING, STRING }, {} },
		{ "is_bundle", CONST, BOOL, { STRING }, {} },
		{ "set_include_navigational", PLAIN, NONE, { BOOL }, {} },
		{ "get_include_navigational", CONST, BOOL, {}, {} },
		{ "set_include_hidden", PLAIN, NONE, { BOOL }, {} },
		{ "get_include_hidden", CONST, BOOL, {}, {} },
		{ "get_filesystem_type", CONST, STRING, {}, {} },
		{ "is_case_sensitive", CONST, BOOL, { STRING }, {} },
		{ "is_equivalent", CONST, BOOL, { STRING, STRING }, {} },
	};
	expect_methods("DirAccess", rows);
	List<PropertyInfo> properties;
	ClassDB::get_property_list("DirAccess", &properties, true);
	std::vector<std::string> names;
	for (const PropertyInfo &property : properties) {
		names.push_back(text_of(property.name));
	}
	EXPECT_EQ(names, (std::vector<std::string>{ "include_navigational", "include_hidden" }));
}

TEST_F(ScriptClassTest, OpenErrorsAreKeptPerThread) {
	TempDir dir;
	EXPECT_EQ(FileAccess::get_open_error(), OK);
	EXPECT_TRUE(FileAccess::_open(dir.str("missing"), FileAccess::READ).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);

	Error other_thread_error = FAILED;
	Thread thread;
	thread.start([](void *p_error) { *static_cast<Error *>(p_error) = FileAccess::get_open_error(); },
			&other_thread_error);
	thread.wait_to_finish();
	EXPECT_EQ(other_thread_error, OK);
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);

	EXPECT_TRUE(FileAccess::_get_file_as_string(dir.str("missing")).is_empty());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);
	dir.write("a.txt", "line\r\nnext\r\n");
	EXPECT_EQ(text_of(FileAccess::_get_file_as_string(dir.str("a.txt"))), "line\r\nnext\r\n");
	EXPECT_EQ(FileAccess::get_open_error(), OK);

	Ref<FileAccess> file = FileAccess::_open(dir.str("a.txt"), FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	file->seek(3);
	EXPECT_EQ(text_of(file->get_as_text()), "line\r\nnext\r\n");
	EXPECT_EQ(text_of(file->_get_as_text_bind_compat(true)), "line\nnext\n");
	EXPECT_EQ(file->get_position(), 3u);

	Ref<FileAccess> written = FileAccess::_open(dir.str("b.bin"), FileAccess::WRITE);
	EXPECT_TRUE(written->_store_buffer(PackedByteArray()));
	EXPECT_EQ(written->get_position(), 0u);
	EXPECT_EQ(FileAccess::_get_unix_permission_flags(dir.str("a.txt")) & 0777, 0644);

	EXPECT_TRUE(DirAccess::_open(dir.str("missing")).is_null());
	EXPECT_EQ(DirAccess::get_open_error(), ERR_INVALID_PARAMETER);
}

} // namespace
