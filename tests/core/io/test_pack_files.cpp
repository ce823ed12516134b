// Packs end to end: the writer's layout, mounting (alone, appended, older versions), members, directories
// and delta patches.
#include "core/io/delta_encoding.h"
#include "core/io/dir_access_pack.h"
#include "core/io/file_access_pack.h"
#include "core/io/pack_key.h"
#include "core/io/pack_registry.h"
#include "core/io/packed_source_pck.h"
#include "core/io/pck_packer.h"
#include "core/os/memory.h"

#include "tests/test_support/command_output.h"
#include "tests/test_support/project_pack.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string pack_files_read_all(const std::string &p_path) {
	std::ifstream file(p_path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint64_t pack_files_u64_at(const std::string &p_bytes, size_t p_at) {
	uint64_t value = 0;
	for (int i = 7; i >= 0; i--) {
		value = (value << 8) | uint8_t(p_bytes[p_at + size_t(i)]);
	}
	return value;
}

std::string pack_files_member(const String &p_path) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return "<not open>";
	}
	std::string bytes(size_t(file->get_length()), '\0');
	const uint64_t got = file->get_buffer(reinterpret_cast<uint8_t *>(bytes.data()), bytes.size());
	bytes.resize(size_t(got));
	return bytes;
}

// Little-endian bytes for hand-made packs of the older versions.
class PackFilesByteWriter {
public:
	std::string bytes;

	void u32(uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			bytes += char((p_value >> (8 * i)) & 0xFF);
		}
	}
	void u64(uint64_t p_value) {
		for (int i = 0; i < 8; i++) {
			bytes += char((p_value >> (8 * i)) & 0xFF);
		}
	}
	void entry(const std::string &p_path, uint64_t p_offset, uint64_t p_size, uint32_t p_flags = 0) {
		u32(uint32_t(p_path.size()));
		bytes += p_path;
		u64(p_offset);
		u64(p_size);
		bytes += std::string(16, '\0');
		u32(p_flags);
	}
};

class PackFilesTest : public TestOSFixture {
protected:
	PackRegistry *registry = nullptr;
	TempDir dir;

	void SetUp() override {
		TestOSFixture::SetUp();
		os->kernel_entropy = true;
		registry = memnew<PackRegistry>();
	}

	void TearDown() override {
		memdelete(registry);
		TestOSFixture::TearDown();
	}
};

TEST_F(PackFilesTest, WriterLayout) {
	for (int alignment : { 32, 1 }) {
		SCOPED_TRACE(alignment);
		ASSERT_EQ(write_project_pack(dir.str("layout.pck"), { { "res://a.png", "PNGDATA!", false } }, alignment), OK);
		const std::string bytes = pack_files_read_all(dir.path("layout.pck"));
		ASSERT_GE(bytes.size(), 104u);
		EXPECT_EQ(bytes.substr(0, 4), "ZMPC");
		const uint64_t data_start = pack_files_u64_at(bytes, 24);
		const uint64_t directory = pack_files_u64_at(bytes, 32);
		EXPECT_EQ(data_start, alignment == 32 ? 128u : 104u);
		EXPECT_EQ(bytes.substr(size_t(data_start), 8), "PNGDATA!");
		EXPECT_EQ(directory % uint64_t(alignment), 0u);
		// Count 1, then the path length 8 and "a.png" with three zero bytes.
		EXPECT_EQ(bytes.substr(size_t(directory), 16), std::string("\x01\0\0\0\x08\0\0\0a.png\0\0\0", 16));
	}
}

TEST_F(PackFilesTest, WriterRefusals) {
	Ref<PCKPacker> packer;
	packer.instantiate();
	ReportCapture capture;
	EXPECT_EQ(packer->pck_start(dir.str("x.pck"), 32, String(pack_key_hex()).substr(1)), ERR_CANT_CREATE);
	EXPECT_EQ(capture.only().message, "Invalid Encryption Key (must be 64 characters long).");
	capture.clear();
	EXPECT_EQ(packer->pck_start(dir.str("x.pck"), 0, String(pack_key_hex())), ERR_CANT_CREATE);
	EXPECT_EQ(capture.only().message, "Invalid alignment, must be greater then 0.");
	capture.clear();
	EXPECT_EQ(packer->add_file_removal("res://a"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().message, "File must be opened before use.");
	// Upper-case digits are the same key.
	EXPECT_EQ(packer->pck_start(dir.str("x.pck"), 32, String(pack_key_hex()).to_upper()), OK);
	EXPECT_EQ(packer->add_file("res://b", dir.str("missing")), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(packer->flush(), OK);
	capture.clear();
	EXPECT_EQ(packer->flush(), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().message, "File must be opened before use.");
}

// A disk that is always full: every write is refused.
class PackFilesFullFile : public FileAccessUnix {
public:
	bool store_buffer(const uint8_t *, uint64_t) override { return false; }
};

TEST_F(PackFilesTest, FailedWritesAreReported) {
	FileAccess::make_default<PackFilesFullFile>(FileAccess::ACCESS_FILESYSTEM);
	Ref<PCKPacker> packer;
	packer.instantiate();
	const Error started = packer->pck_start(dir.str("full.pck"), 32, String(pack_key_hex()));
	PackedByteArray data;
	data.resize(64);
	const Error added = packer->add_file_from_buffer("res://big.bin", data);
	const Error encrypted = packer->add_file_from_buffer("res://big.bin", data, true);
	const Error flushed = packer->flush();
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(started, OK);
	EXPECT_EQ(added, ERR_FILE_CANT_WRITE);
	EXPECT_EQ(encrypted, ERR_FILE_CANT_WRITE);
	EXPECT_EQ(flushed, ERR_FILE_CANT_WRITE);
}

TEST_F(PackFilesTest, WrittenPacksMountAndReadBack) {
	const std::vector<ProjectPackMember> members = {
		{ "res://a.txt", "first file", false },
		{ "res://dir/secret.bin", std::string("\x00secret\xff", 8), true },
		{ "res://x/../y.txt", "simplified", false },
	};
	for (bool encrypt_directory : { false, true }) {
		SCOPED_TRACE(encrypt_directory);
		ASSERT_EQ(write_project_pack(dir.str("game.pck"), members, 32, encrypt_directory), OK);
		ASSERT_EQ(registry->mount_pack(dir.str("game.pck")), OK);
		EXPECT_EQ(pack_files_member("res://a.txt"), "first file");
		EXPECT_EQ(pack_files_member("res://dir/secret.bin"), members[1].bytes);
		EXPECT_EQ(pack_files_member("res://y.txt"), "simplified");
		EXPECT_TRUE(FileAccess::exists("res://y.txt"));
		EXPECT_FALSE(FileAccess::exists("res://dir"));
	}
}

TEST_F(PackFilesTest, AnotherKeyCannotOpenTheDirectory) {
	Ref<PCKPacker> packer;
	packer.instantiate();
	ASSERT_EQ(packer->pck_start(dir.str("other.pck"), 32, String("ab").repeat(32), true), OK);
	ASSERT_EQ(packer->add_file_from_buffer("res://a", PackedByteArray()), OK);
	ASSERT_EQ(packer->flush(), OK);
	ReportCapture capture;
	EXPECT_EQ(registry->mount_pack(dir.str("other.pck")), ERR_FILE_UNRECOGNIZED);
	ASSERT_FALSE(capture.reports().empty());
	EXPECT_EQ(capture.reports().back().message, "Can't open encrypted pack directory.");
}

TEST_F(PackFilesTest, AppendedPackMountsFromTheTrailer) {
	ASSERT_EQ(write_project_pack(dir.str("game.pck")), OK);
	const std::string pack = pack_files_read_all(dir.path("game.pck"));
	PackFilesByteWriter out;
	out.bytes = std::string(1000, 'E');
	out.bytes += pack;
	out.u64(pack.size());
	out.bytes += "ZMPC";
	dir.write("game.bin", out.bytes);
	ASSERT_EQ(registry->mount_pack(dir.str("game.bin")), OK);
	EXPECT_EQ(pack_files_member("res://main.txt"), small_project_members()[0].bytes);
	EXPECT_EQ(pack_files_member("res://data/numbers.bin"), small_project_members()[1].bytes);

	ReportCapture capture;
	EXPECT_EQ(registry->mount_pack(dir.str("game.bin"), true, 3), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(capture.reports().front().message, "Loading self-contained executable with offset not supported.");
}

TEST_F(PackFilesTest, RemovalInALaterPackHidesAFile) {
	ASSERT_EQ(write_project_pack(dir.str("base.pck")), OK);
	ASSERT_EQ(registry->mount_pack(dir.str("base.pck")), OK);
	Ref<PCKPacker> packer;
	packer.instantiate();
	ASSERT_EQ(packer->pck_start(dir.str("patch.pck"), 32, String(pack_key_hex())), OK);
	ASSERT_EQ(packer->add_file_removal("res://main.txt"), OK);
	ASSERT_EQ(packer->flush(), OK);
	ASSERT_EQ(registry->mount_pack(dir.str("patch.pck")), OK);
	EXPECT_FALSE(registry->has_file("res://main.txt"));
	EXPECT_TRUE(registry->has_file("res://data/numbers.bin"));
}

TEST_F(PackFilesTest, OlderVersionsAndTheirBases) {
	// Version 2: the directory at 96; data_start from the file start unless the base is relative.
	for (bool relative : { false, true }) {
		SCOPED_TRACE(relative);
		PackFilesByteWriter pack;
		pack.bytes = "ZMPC";
		pack.u32(2);
		pack.u32(3);
		pack.u32(9);
		pack.u32(0);
		pack.u32(relative ? uint32_t(PACK_FLAG_RELATIVE_BASE) : 0u);
		const std::string prefix(50, 'P');
		const uint64_t data_start = 200;
		pack.u64(relative ? data_start : data_start + prefix.size());
		for (int i = 0; i < 16; i++) {
			pack.u32(0);
		}
		pack.u32(1);
		pack.entry(std::string("old.txt\0\0", 9), 0, 5);
		pack.bytes.resize(size_t(data_start), '\0');
		pack.bytes += "hello";
		PackFilesByteWriter whole;
		whole.bytes = prefix + pack.bytes;
		whole.u64(pack.bytes.size());
		whole.bytes += "ZMPC";
		dir.write("v2.bin", whole.bytes);
		ASSERT_EQ(registry->mount_pack(dir.str("v2.bin")), OK);
		EXPECT_EQ(pack_files_member("res://old.txt"), "hello");
	}

	// Version 3: a directory offset; the salt is read only by version 4.
	PackFilesByteWriter v3;
	v3.bytes = "ZMPC";
	v3.u32(3);
	v3.u32(4);
	v3.u32(7);
	v3.u32(9);
	v3.u32(0);
	v3.u64(120);
	v3.u64(40);
	v3.u32(1);
	v3.entry("res://three.txt\0", 0, 3);
	v3.bytes.resize(120, '\0');
	v3.bytes += "abc";
	dir.write("v3.pck", v3.bytes);
	ASSERT_EQ(registry->mount_pack(dir.str("v3.pck")), OK);
	EXPECT_EQ(pack_files_member("res://three.txt"), "abc");
}

TEST_F(PackFilesTest, VersionChecks) {
	struct Case {
		uint32_t version, major, minor, patch;
		const char *message;
	};
	const Case cases[] = {
		{ 1, 4, 0, 0, "Pack version unsupported: 1." },
		{ 5, 4, 0, 0, "Pack version unsupported: 5." },
		{ 4, 4, 8, 0, "Pack created with a newer version of the engine: 4.8.0." },
		{ 4, 5, 0, 0, "Pack created with a newer version of the engine: 5.0.0." },
		{ 4, 4, 7, 9, nullptr },
		{ 4, 3, 9, 0, nullptr },
	};
	for (const Case &c : cases) {
		PackFilesByteWriter pack;
		pack.bytes = "ZMPC";
		pack.u32(c.version);
		pack.u32(c.major);
		pack.u32(c.minor);
		pack.u32(c.patch);
		pack.u32(0);
		pack.u64(0);
		pack.u64(40);
		pack.u32(0);
		dir.write("v.pck", pack.bytes);
		ReportCapture capture;
		const Error err = registry->mount_pack(dir.str("v.pck"));
		if (c.message) {
			EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
			EXPECT_EQ(capture.only().message, c.message);
		} else {
			EXPECT_EQ(err, OK);
			EXPECT_EQ(capture.count(), 0u);
		}
	}
}

TEST_F(PackFilesTest, DamagedDirectoriesStopAtTheEnd) {
	PackFilesByteWriter pack;
	pack.bytes = "ZMPC";
	pack.u32(3);
	pack.u32(4);
	pack.u32(0);
	pack.u32(0);
	pack.u32(0);
	pack.u64(0);
	pack.u64(40);
	pack.u32(0xFFFFFFFF);
	pack.entry("good.txt", 0, 1);
	pack.u32(0x7FFFFFF0);
	pack.bytes += "short";
	dir.write("damaged.pck", pack.bytes);
	EXPECT_EQ(registry->mount_pack(dir.str("damaged.pck")), OK);
	EXPECT_TRUE(registry->has_file("res://good.txt"));
}

TEST_F(PackFilesTest, MemberReadsStayInsideTheirRange) {
	ASSERT_EQ(write_project_pack(dir.str("game.pck"), { { "res://ten.bin", "0123456789" }, { "res://next", "NEXT" } }),
			OK);
	ASSERT_EQ(registry->mount_pack(dir.str("game.pck")), OK);
	Ref<FileAccess> file = FileAccess::open("res://./ten.bin", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(text_of(file->get_path()), "res://./ten.bin");
	uint8_t buffer[16] = {};
	EXPECT_EQ(file->get_buffer(buffer, 16), 10u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_buffer(buffer, 1), 0u);
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);
	file->seek(0);
	EXPECT_FALSE(file->eof_reached());
	file->seek(10);
	EXPECT_FALSE(file->eof_reached());
	EXPECT_EQ(file->get_buffer(buffer, 1), 0u);
	EXPECT_TRUE(file->eof_reached());
	file->seek(15);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_position(), 15u);
	file->seek_end(-4);
	EXPECT_EQ(file->get_buffer(buffer, 4), 4u);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 4), "6789");

	ReportCapture capture;
	EXPECT_FALSE(file->store_8(1));
	EXPECT_EQ(capture.count(), 1u);
	EXPECT_EQ(file->resize(0), ERR_UNAVAILABLE);
	// Writes and bypassing opens go to the file system, which has no such file.
	EXPECT_TRUE(FileAccess::open("res://ten.bin", FileAccess::READ | FileAccess::BYPASS_PACKS).is_null());
}

TEST_F(PackFilesTest, TruncatedPackAnswersTheBytesRead) {
	ASSERT_EQ(write_project_pack(dir.str("game.pck"), { { "res://a.bin", std::string(100, 'a') } }, 1), OK);
	ASSERT_EQ(registry->mount_pack(dir.str("game.pck")), OK);
	std::string bytes = pack_files_read_all(dir.path("game.pck"));
	dir.write("game.pck", bytes.substr(0, 104 + 40));
	Ref<FileAccess> file = FileAccess::open("res://a.bin", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	uint8_t buffer[100];
	EXPECT_EQ(file->get_buffer(buffer, 100), 40u);
	EXPECT_TRUE(file->eof_reached());
}

TEST_F(PackFilesTest, DirectoriesOfThePackedTree) {
	ASSERT_EQ(write_project_pack(dir.str("game.pck"), { { "res://a/b.png", "b" }, { "res://c.txt", "c" } }), OK);
	ASSERT_EQ(registry->mount_pack(dir.str("game.pck")), OK);
	DirAccessPack da;
	ASSERT_EQ(da.list_dir_begin(), OK);
	EXPECT_EQ(text_of(da.get_next()), "a");
	EXPECT_TRUE(da.current_is_dir());
	EXPECT_EQ(text_of(da.get_next()), "c.txt");
	EXPECT_FALSE(da.current_is_dir());
	EXPECT_EQ(text_of(da.get_next()), "");

	EXPECT_EQ(da.change_dir(".."), ERR_INVALID_PARAMETER);
	EXPECT_EQ(da.change_dir("../a"), OK);
	EXPECT_EQ(text_of(da.get_current_dir()), "res://a");
	EXPECT_TRUE(da.file_exists("b.png"));
	EXPECT_FALSE(da.file_exists("res://a"));
	EXPECT_TRUE(da.dir_exists("res://a"));
	EXPECT_EQ(da.change_dir("res://a/../a"), OK);
	EXPECT_EQ(da.change_dir("missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(text_of(da.get_current_dir()), "res://a");
	EXPECT_EQ(da.change_dir("res://"), OK);
	EXPECT_EQ(text_of(da.get_current_dir()), "res://");
	EXPECT_EQ(text_of(da.get_filesystem_type()), "PCK");
}

} // namespace

namespace {

// A version-4 pack of delta entries, each the "ZMDL" header and a zstd patch of the system's tool.
class PackFilesDeltaTest : public PackFilesTest {
protected:
	std::string make_delta(const std::string &p_old, const std::string &p_new, const std::string &p_options = "") {
		dir.write("old.bin", p_old);
		dir.write("new.bin", p_new);
		command_output("zstd -q -f " + p_options + " --patch-from=" + dir.path("old.bin") + " " + dir.path("new.bin") +
				" -o " + dir.path("delta.zst"));
		return std::string("ZMDL\x01", 5) + pack_files_read_all(dir.path("delta.zst"));
	}

	void write_delta_pack(const std::string &p_name, const std::string &p_path, const std::string &p_delta) {
		PackFilesByteWriter pack;
		pack.bytes = "ZMPC";
		pack.u32(4);
		pack.u32(4);
		pack.u32(7);
		pack.u32(0);
		pack.u32(0);
		pack.u64(200);
		pack.u64(40);
		pack.u32(1);
		pack.entry(p_path, 0, p_delta.size(), FILE_FLAG_DELTA);
		pack.bytes.resize(200, '\0');
		pack.bytes += p_delta;
		dir.write(p_name, pack.bytes);
	}
};

TEST_F(PackFilesDeltaTest, DeltasInLaterPacksApplyInOrder) {
	std::string v1;
	for (int i = 0; i < 500; i++) {
		v1 += "record " + std::to_string(i) + "\n";
	}
	const std::string v2 = v1.substr(0, 2000) + "inserted text\n" + v1.substr(2000);
	const std::string v3 = "head\n" + v2;
	ASSERT_EQ(write_project_pack(dir.str("base.pck"), { { "res://data.txt", v1 } }), OK);
	write_delta_pack("p1.pck", "res://data.txt", make_delta(v1, v2));
	write_delta_pack("p2.pck", "res://data.txt", make_delta(v2, v3));
	ASSERT_EQ(registry->mount_pack(dir.str("base.pck")), OK);
	ASSERT_EQ(registry->mount_pack(dir.str("p1.pck")), OK);
	EXPECT_EQ(pack_files_member("res://data.txt"), v2);
	ASSERT_EQ(registry->mount_pack(dir.str("p2.pck")), OK);
	Error open_error = FAILED;
	Ref<FileAccess> file = FileAccess::open("res://data.txt", FileAccess::READ, &open_error);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(open_error, OK);
	EXPECT_EQ(file->get_length(), v3.size());
	EXPECT_EQ(pack_files_member("res://data.txt"), v3);
}

TEST_F(PackFilesDeltaTest, BadDeltasAreRefused) {
	const std::string old_bytes = "old content old content";
	const std::string frame = make_delta(old_bytes, "new content", "--no-content-size");
	Vector<uint8_t> out;
	ReportCapture capture;
	auto decode = [&](const std::string &p_delta) {
		return decode_delta(reinterpret_cast<const uint8_t *>(old_bytes.data()), int64_t(old_bytes.size()),
				reinterpret_cast<const uint8_t *>(p_delta.data()), int64_t(p_delta.size()), out);
	};
	EXPECT_EQ(decode("ZMDL"), ERR_INVALID_DATA);
	EXPECT_EQ(capture.reports().back().message, "Failed to decode delta. File size (4) is too small.");
	EXPECT_EQ(decode(std::string("ZMDX\x01", 5)), ERR_FILE_CORRUPT);
	EXPECT_EQ(decode(std::string("ZMDL\x02", 5)), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(capture.reports().back().message, "Failed to decode delta. Expected version 1 but found 2.");
	EXPECT_EQ(decode(frame), FAILED);
	EXPECT_EQ(capture.reports().back().message.rfind("Failed to decode delta. Unable to find decompressed size.", 0), 0u);

	// A failing patch sticks: neutral answers and its error until the file is closed.
	ASSERT_EQ(write_project_pack(dir.str("base.pck"), { { "res://d.txt", old_bytes } }), OK);
	write_delta_pack("bad.pck", "res://d.txt", frame);
	ASSERT_EQ(registry->mount_pack(dir.str("base.pck")), OK);
	ASSERT_EQ(registry->mount_pack(dir.str("bad.pck")), OK);
	Ref<FileAccess> file = FileAccess::open("res://d.txt", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	uint8_t byte;
	EXPECT_EQ(file->get_buffer(&byte, 1), 0u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_error(), FAILED);
	EXPECT_EQ(capture.reports().back().message, "Failed to apply delta patch (1 of 1) to \"res://d.txt\".");
}

} // namespace
