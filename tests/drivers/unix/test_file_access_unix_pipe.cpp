// FileAccessUnixPipe: named pipes under /tmp, inherited descriptors, empty reads and vanished readers.
#include "drivers/unix/file_access_unix_pipe.h"

#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using FileAccessUnixPipeTest = LinuxOSFixture;

mode_t mode_of(const char *p_path) {
	struct stat st = {};
	return lstat(p_path, &st) == 0 ? st.st_mode : 0;
}

TEST_F(FileAccessUnixPipeTest, NamedPipesLiveUnderTmpWhileOpen) {
	unlink("/tmp/zemlo_h16_a_b");
	Error err = FAILED;
	Ref<FileAccess> pipe = FileAccess::open("pipe://zemlo_h16_a/b", FileAccess::READ, &err);
	ASSERT_EQ(err, OK);
	ASSERT_TRUE(pipe.is_valid());
	EXPECT_EQ(pipe->get_access_type(), FileAccess::ACCESS_PIPE);
	EXPECT_TRUE(S_ISFIFO(mode_of("/tmp/zemlo_h16_a_b")));
	EXPECT_EQ(mode_of("/tmp/zemlo_h16_a_b") & 0777, 0600u);
	EXPECT_EQ(text_of(pipe->get_path()), "pipe://zemlo_h16_a/b");

	// A second object on the same name shares the FIFO and leaves it in place.
	Ref<FileAccess> peer = FileAccess::open("pipe://zemlo_h16_a/b", FileAccess::WRITE, &err);
	ASSERT_EQ(err, OK);
	ASSERT_TRUE(peer->store_32(0x01020304));
	EXPECT_EQ(pipe->get_length(), 4u);
	EXPECT_EQ(pipe->get_32(), 0x01020304u);
	EXPECT_EQ(pipe->get_error(), OK);
	peer->close();
	EXPECT_TRUE(S_ISFIFO(mode_of("/tmp/zemlo_h16_a_b")));

	pipe->close();
	EXPECT_FALSE(std::filesystem::exists("/tmp/zemlo_h16_a_b"));
}

TEST_F(FileAccessUnixPipeTest, NamesCannotLeaveTmpAndFilesAreNotTakenOver) {
	unlink("/tmp/.._zemlo_h16_x");
	Ref<FileAccess> pipe = FileAccess::open("pipe://../zemlo_h16_x", FileAccess::READ);
	ASSERT_TRUE(pipe.is_valid());
	EXPECT_TRUE(S_ISFIFO(mode_of("/tmp/.._zemlo_h16_x")));
	pipe.unref();
	EXPECT_FALSE(std::filesystem::exists("/tmp/.._zemlo_h16_x"));

	{
		std::ofstream("/tmp/zemlo_h16_file") << "data";
	}
	ReportCapture capture;
	Error err = OK;
	EXPECT_TRUE(FileAccess::open("pipe://zemlo_h16_file", FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_ALREADY_IN_USE);
	EXPECT_EQ(capture.only().message, "Pipe name is already used by file.");
	std::ifstream kept("/tmp/zemlo_h16_file");
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "data");
	unlink("/tmp/zemlo_h16_file");
}

TEST_F(FileAccessUnixPipeTest, StreamOperationsAnswerNeutrally) {
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	Ref<FileAccessUnixPipe> reader;
	reader.instantiate();
	ASSERT_EQ(reader->open_existing(fds[0], -1, false), OK);
	Ref<FileAccessUnixPipe> writer;
	writer.instantiate();
	ASSERT_EQ(writer->open_existing(-1, fds[1], true), OK);

	uint8_t byte = 0;
	EXPECT_EQ(reader->get_buffer(&byte, 1), 0u);
	EXPECT_EQ(reader->get_error(), ERR_FILE_CANT_READ);
	EXPECT_EQ(reader->get_length(), 0u);
	EXPECT_FALSE(reader->eof_reached());
	reader->seek(10);
	reader->flush();
	EXPECT_EQ(reader->get_position(), 0u);
	EXPECT_EQ(reader->resize(0), ERR_UNAVAILABLE);
	EXPECT_FALSE(reader->file_exists("pipe://anything"));

	const uint8_t five[5] = { 1, 2, 3, 4, 5 };
	ASSERT_TRUE(writer->store_buffer(five, 5));
	EXPECT_EQ(reader->get_length(), 5u);
	uint8_t back[5] = {};
	EXPECT_EQ(reader->get_buffer(back, 5), 5u);
	EXPECT_EQ(reader->get_error(), OK);
	EXPECT_EQ(std::memcmp(back, five, 5), 0);

	ReportCapture capture;
	EXPECT_FALSE(reader->store_8(1));
	EXPECT_EQ(capture.only().message, "Pipe must be opened before use.");
	capture.clear();
	EXPECT_EQ(writer->get_buffer(back, 1), ~uint64_t(0));
	EXPECT_EQ(capture.only().message, "Pipe must be opened before use.");
	writer->close();
	EXPECT_FALSE(reader->eof_reached());
}

TEST_F(FileAccessUnixPipeTest, WritingAfterTheReaderLeftFailsWithoutSignals) {
	struct sigaction before = {};
	sigaction(SIGPIPE, nullptr, &before);

	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	Ref<FileAccessUnixPipe> writer;
	writer.instantiate();
	ASSERT_EQ(writer->open_existing(-1, fds[1], true), OK);
	close(fds[0]);

	EXPECT_FALSE(writer->store_string("nobody listens"));
	EXPECT_EQ(writer->get_error(), ERR_FILE_CANT_WRITE);

	// The signal was neither delivered nor left pending, and the disposition is what it was.
	sigset_t pending;
	sigpending(&pending);
	EXPECT_FALSE(sigismember(&pending, SIGPIPE));
	struct sigaction after = {};
	sigaction(SIGPIPE, nullptr, &after);
	EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
