// FileAccessEncrypted: the section layout, agreement with openssl's AES-256-CFB, keys and damaged sections.
#include "core/io/file_access_encrypted.h"

#include "tests/test_support/command_output.h"
#include "tests/test_support/hex_of.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

std::string encrypted_test_read_all(const std::string &p_path) {
	std::ifstream file(p_path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Vector<uint8_t> encrypted_test_bytes(const std::string &p_bytes) {
	Vector<uint8_t> out;
	for (unsigned char c : p_bytes) {
		out.push_back(c);
	}
	return out;
}

class FileAccessEncryptedTest : public TestOSFixture {
protected:
	TempDir dir;
	const std::string key_bytes = std::string("0123456789abcdefghijklmnopqrstuv");
	const std::string iv_bytes = std::string("IV-sixteen-bytes");

	void SetUp() override {
		TestOSFixture::SetUp();
		os->kernel_entropy = true;
	}

	Error write_section(const std::string &p_name, const std::string &p_data, const Vector<uint8_t> &p_key,
			const Vector<uint8_t> &p_iv = Vector<uint8_t>()) {
		Ref<FileAccess> base = FileAccess::open(dir.str(p_name), FileAccess::WRITE);
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		const Error err = fae->open_and_parse(base, p_key, FileAccessEncrypted::MODE_WRITE_AES256, true, p_iv);
		if (err == OK) {
			fae->store_buffer(reinterpret_cast<const uint8_t *>(p_data.data()), p_data.size());
		}
		return err;
	}

	Error read_section(const std::string &p_name, const Vector<uint8_t> &p_key, std::string &r_data) {
		Ref<FileAccess> base = FileAccess::open(dir.str(p_name), FileAccess::READ);
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		const Error err = fae->open_and_parse(base, p_key, FileAccessEncrypted::MODE_READ);
		if (err == OK) {
			r_data.resize(size_t(fae->get_length()));
			fae->get_buffer(reinterpret_cast<uint8_t *>(r_data.data()), r_data.size());
		}
		return err;
	}
};

TEST_F(FileAccessEncryptedTest, SectionSizes) {
	for (size_t size : { 0, 1, 16, 17 }) {
		SCOPED_TRACE(size);
		ASSERT_EQ(write_section("s.bin", std::string(size, 'x'), encrypted_test_bytes(key_bytes)), OK);
		const std::string section = encrypted_test_read_all(dir.path("s.bin"));
		EXPECT_EQ(section.substr(0, 4), "ZMEC");
		EXPECT_EQ(section.size(), 44 + (size + 15) / 16 * 16);
		std::string back;
		ASSERT_EQ(read_section("s.bin", encrypted_test_bytes(key_bytes), back), OK);
		EXPECT_EQ(back, std::string(size, 'x'));
	}
}

TEST_F(FileAccessEncryptedTest, OurSectionDecryptsWithOpenssl) {
	const std::string data = "Twenty-one bytes here";
	ASSERT_EQ(write_section("ours.bin", data, encrypted_test_bytes(key_bytes), encrypted_test_bytes(iv_bytes)), OK);
	const std::string section = encrypted_test_read_all(dir.path("ours.bin"));
	dir.write("cipher.bin", section.substr(44));
	const std::string plain = command_output("openssl enc -d -aes-256-cfb -nopad -K " +
			hex_of(encrypted_test_bytes(key_bytes)) + " -iv " + hex_of(encrypted_test_bytes(iv_bytes)) + " -in " + dir.path("cipher.bin"));
	EXPECT_EQ(plain, data + std::string(11, '\0'));
}

TEST_F(FileAccessEncryptedTest, OpensslOutputReadsBackWithAPassPhraseKey) {
	const std::string data = "pass phrase protected";
	// The key is the 32 hexadecimal characters of the phrase's MD5, taken as bytes.
	const std::string md5_hex = command_output("printf %s hunter2 | md5sum").substr(0, 32);
	const std::string padded = data + std::string(11, '\0');
	dir.write("plain.bin", padded);
	const std::string cipher = command_output("openssl enc -aes-256-cfb -nopad -K " + hex_of(encrypted_test_bytes(md5_hex)) +
			" -iv " + hex_of(encrypted_test_bytes(iv_bytes)) + " -in " + dir.path("plain.bin"));
	ASSERT_EQ(cipher.size(), padded.size());
	const std::string digest = command_output("printf %s '" + data + "' | md5sum").substr(0, 32);
	std::string section = "ZMEC";
	for (size_t i = 0; i < 16; i++) {
		section += char(std::stoi(digest.substr(2 * i, 2), nullptr, 16));
	}
	for (int i = 0; i < 8; i++) {
		section += char(i == 0 ? data.size() : 0);
	}
	section += iv_bytes + cipher;
	dir.write("theirs.bin", section);

	Ref<FileAccessEncrypted> fae;
	fae.instantiate();
	ASSERT_EQ(fae->open_and_parse_password(FileAccess::open(dir.str("theirs.bin"), FileAccess::READ), "hunter2",
					  FileAccessEncrypted::MODE_READ),
			OK);
	std::string back(data.size(), '\0');
	EXPECT_EQ(fae->get_buffer(reinterpret_cast<uint8_t *>(back.data()), back.size()), data.size());
	EXPECT_EQ(back, data);
}

TEST_F(FileAccessEncryptedTest, BadKeysAndDamagedSections) {
	ASSERT_EQ(write_section("s.bin", "some data", encrypted_test_bytes(key_bytes)), OK);
	std::string back;
	ReportCapture capture;
	EXPECT_EQ(read_section("s.bin", encrypted_test_bytes(std::string(32, 'w')), back), ERR_FILE_CORRUPT);
	EXPECT_EQ(capture.only().message,
			"The MD5 sum of the decrypted file does not match the expected value. It could be that the file is "
			"corrupt, or that the provided decryption key is invalid.");
	capture.clear();
	EXPECT_EQ(read_section("s.bin", encrypted_test_bytes(std::string(31, 'w')), back), ERR_INVALID_PARAMETER);

	std::string section = encrypted_test_read_all(dir.path("s.bin"));
	dir.write("magic.bin", "XXXX" + section.substr(4));
	EXPECT_EQ(read_section("magic.bin", encrypted_test_bytes(key_bytes), back), ERR_FILE_UNRECOGNIZED);
	// A stated length near 2^64 must not wrap around the bounds check.
	for (int i = 0; i < 8; i++) {
		section[size_t(20 + i)] = char(0xFF);
	}
	dir.write("huge.bin", section);
	EXPECT_EQ(read_section("huge.bin", encrypted_test_bytes(key_bytes), back), ERR_FILE_CORRUPT);
}

TEST_F(FileAccessEncryptedTest, SeeksClampToTheLength) {
	ASSERT_EQ(write_section("s.bin", "0123456789", encrypted_test_bytes(key_bytes)), OK);
	Ref<FileAccessEncrypted> fae;
	fae.instantiate();
	ASSERT_EQ(fae->open_and_parse(FileAccess::open(dir.str("s.bin"), FileAccess::READ), encrypted_test_bytes(key_bytes),
					  FileAccessEncrypted::MODE_READ),
			OK);
	fae->seek(100);
	EXPECT_EQ(fae->get_position(), 10u);
	uint8_t byte;
	EXPECT_EQ(fae->get_buffer(&byte, 1), 0u);
	EXPECT_TRUE(fae->eof_reached());
	ReportCapture capture;
	EXPECT_EQ(fae->open_and_parse(FileAccess::open(dir.str("s.bin"), FileAccess::READ), encrypted_test_bytes(key_bytes),
					  FileAccessEncrypted::MODE_READ),
			ERR_ALREADY_IN_USE);
}

} // namespace

namespace {

TEST_F(FileAccessEncryptedTest, ScriptOpenersRecordTheirErrors) {
	const Vector<uint8_t> key = encrypted_test_bytes(key_bytes);
	Ref<FileAccess> writer = FileAccess::open_encrypted(dir.str("s.bin"), FileAccess::WRITE, key);
	ASSERT_TRUE(writer.is_valid());
	writer->store_string("script data");
	writer.unref();
	Ref<FileAccess> reader = FileAccess::open_encrypted(dir.str("s.bin"), FileAccess::READ, key);
	ASSERT_TRUE(reader.is_valid());
	EXPECT_EQ(std::string(reader->get_as_utf8_string().utf8().get_data()), "script data");

	ReportCapture capture;
	EXPECT_TRUE(FileAccess::open_encrypted(dir.str("s.bin"), FileAccess::READ, encrypted_test_bytes(std::string(32, 'k')))
					.is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_CORRUPT);
	EXPECT_TRUE(FileAccess::open_encrypted_with_pass(dir.str("missing"), FileAccess::READ, "p").is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);

	Ref<FileAccess> compressed = FileAccess::open_compressed(dir.str("c.bin"), FileAccess::WRITE,
			FileAccess::COMPRESSION_ZSTD);
	ASSERT_TRUE(compressed.is_valid());
	compressed->store_string("compressed text");
	compressed.unref();
	compressed = FileAccess::open_compressed(dir.str("c.bin"), FileAccess::READ, FileAccess::COMPRESSION_ZSTD);
	ASSERT_TRUE(compressed.is_valid());
	EXPECT_EQ(std::string(compressed->get_as_utf8_string().utf8().get_data()), "compressed text");
	// Encrypted sections are no compressed files.
	EXPECT_TRUE(FileAccess::open_compressed(dir.str("s.bin"), FileAccess::READ).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_UNRECOGNIZED);
}

} // namespace
