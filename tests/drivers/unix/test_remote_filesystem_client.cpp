// RemoteFilesystemClient against a loopback test server that speaks the remote file-system protocol.
#include "core/io/remote_filesystem_client.h"

#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct RfsTestEntry {
	std::string path;
	uint64_t stamp;
	std::string content;
};

// One connection: reads the client's header, then answers with a file list and contents. Every
// socket wait has a time-out, so a broken client or server fails the test instead of hanging it.
class RfsTestServer {
	int listen_fd = -1;
	std::thread thread;

	static bool read_exact(int p_fd, void *p_buffer, size_t p_size) {
		uint8_t *out = static_cast<uint8_t *>(p_buffer);
		while (p_size > 0) {
			const ssize_t got = ::recv(p_fd, out, p_size, 0);
			if (got <= 0) {
				return false;
			}
			out += got;
			p_size -= size_t(got);
		}
		return true;
	}

	static uint32_t read_u32(int p_fd) {
		uint8_t bytes[4] = {};
		read_exact(p_fd, bytes, 4);
		return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
	}

	static void append_le(std::string &r_out, uint64_t p_value, int p_size) {
		for (int i = 0; i < p_size; i++) {
			r_out.push_back(char(p_value >> (8 * i)));
		}
	}

	void serve() {
		const int fd = ::accept(listen_fd, nullptr, nullptr);
		if (fd < 0) {
			return;
		}
		timeval timeout = { 10, 0 };
		setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
		magic.resize(4);
		read_exact(fd, magic.data(), 4);
		version = read_u32(fd);
		password.resize(32);
		read_exact(fd, password.data(), 32);
		const uint32_t tag_count = read_u32(fd);
		for (uint32_t i = 0; i < tag_count && i < 16; i++) {
			std::string tag(read_u32(fd), '\0');
			read_exact(fd, tag.data(), tag.size());
			tags.push_back(tag);
		}
		const uint32_t list_size = read_u32(fd);
		if (list_size > 0) {
			std::string compressed(read_u32(fd), '\0');
			read_exact(fd, compressed.data(), compressed.size());
			file_list.resize(list_size);
			const size_t size = ZSTD_decompress(file_list.data(), list_size, compressed.data(), compressed.size());
			file_list.resize(ZSTD_isError(size) ? 0 : size);
		}

		std::string reply = raw_reply;
		if (reply.empty()) {
			append_le(reply, entries.size(), 4);
			for (const RfsTestEntry &entry : entries) {
				append_le(reply, entry.path.size(), 4);
				reply += entry.path;
				append_le(reply, entry.stamp, 8);
			}
			for (const RfsTestEntry &entry : entries) {
				if (entry.stamp != 0) {
					append_le(reply, entry.content.size(), 8);
					reply += entry.content;
				}
			}
			reply.resize(std::min(reply.size(), cut_reply_at));
		}
		::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
		::shutdown(fd, SHUT_WR);
		// Lets the client read everything before the connection goes.
		char drain;
		while (::recv(fd, &drain, 1, 0) > 0) {
		}
		::close(fd);
	}

public:
	uint16_t port = 0;
	std::vector<RfsTestEntry> entries;
	std::string raw_reply;
	size_t cut_reply_at = std::string::npos;

	std::string magic;
	uint32_t version = 0;
	std::string password;
	std::vector<std::string> tags;
	std::string file_list;

	RfsTestServer() {
		listen_fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in addr = {};
		addr.sin_family = AF_INET;
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		::bind(listen_fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
		::listen(listen_fd, 1);
		socklen_t length = sizeof(addr);
		getsockname(listen_fd, reinterpret_cast<sockaddr *>(&addr), &length);
		port = ntohs(addr.sin_port);
	}

	~RfsTestServer() {
		if (thread.joinable()) {
			thread.join();
		}
		::close(listen_fd);
	}

	void start() {
		thread = std::thread([this]() { serve(); });
	}

	// The client's side is over when this returns.
	void finish() {
		if (thread.joinable()) {
			thread.join();
		}
	}
};

std::string rfs_test_read(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

class RemoteFilesystemClientTest : public LinuxOSFixture {
protected:
	TempDir dir;
	RemoteFilesystemClient client;

	std::string cache_dir() const { return dir.path("cache"); }
	std::string files_dir() const { return cache_dir() + "/remote_filesystem_files"; }

	void SetUp() override {
		LinuxOSFixture::SetUp();
		std::filesystem::create_directories(cache_dir());
	}

	Error sync(RfsTestServer &p_server, const String &p_password, String &r_path) {
		p_server.start();
		r_path = String::utf8(cache_dir().c_str());
		const Error err = client.synchronize_with_server("127.0.0.1", p_server.port, p_password, r_path);
		p_server.finish();
		return err;
	}

	std::string cache_file() const { return rfs_test_read(cache_dir() + "/remote_filesystem.cache"); }

	std::string cache_line(const std::string &p_path, uint64_t p_stamp) const {
		const uint64_t time = FileAccess::get_modified_time(String::utf8((files_dir() + "/" + p_path).c_str()));
		return p_path + "::" + std::to_string(p_stamp) + "::" + std::to_string(time) + "\n";
	}
};

TEST_F(RemoteFilesystemClientTest, TwoSynchronisationsFetchOnlyWhatChanged) {
	RfsTestServer first;
	first.entries = { { "a.txt", 10, "alpha" }, { "dir/b.txt", 20, "beta" }, { "c.txt", 30, "" } };
	String path;
	ASSERT_EQ(sync(first, "secret", path), OK);
	EXPECT_EQ(text_of(path), files_dir());
	EXPECT_EQ(first.magic, "ZRFS");
	EXPECT_EQ(first.version, 1u);
	EXPECT_EQ(first.password, std::string("secret") + std::string(26, '\0'));
	EXPECT_EQ(first.tags, (std::vector<std::string>{ "linux", "bptc", "s3tc" }));
	EXPECT_EQ(first.file_list, "");
	EXPECT_EQ(rfs_test_read(files_dir() + "/a.txt"), "alpha");
	EXPECT_EQ(rfs_test_read(files_dir() + "/dir/b.txt"), "beta");
	EXPECT_TRUE(std::filesystem::exists(files_dir() + "/c.txt"));
	EXPECT_EQ(cache_file(), "1\n" + cache_line("a.txt", 10) + cache_line("dir/b.txt", 20) + cache_line("c.txt", 30));

	RfsTestServer second;
	second.entries = { { "a.txt", 11, "ALPHA" }, { "c.txt", 0, "" } };
	ASSERT_EQ(sync(second, "", path), OK);
	EXPECT_EQ(second.password, std::string(32, '\0'));
	EXPECT_EQ(second.file_list, "a.txt::10\ndir/b.txt::20\nc.txt::30\n");
	EXPECT_EQ(rfs_test_read(files_dir() + "/a.txt"), "ALPHA");
	EXPECT_FALSE(std::filesystem::exists(files_dir() + "/c.txt"));
	EXPECT_EQ(cache_file(), "1\n" + cache_line("a.txt", 11) + cache_line("dir/b.txt", 20));
}

TEST_F(RemoteFilesystemClientTest, ALocalCopyEditedSinceIsFetchedAgain) {
	RfsTestServer first;
	first.entries = { { "a.txt", 10, "alpha" }, { "b.txt", 20, "beta" } };
	String path;
	ASSERT_EQ(sync(first, "x", path), OK);
	const std::string edited = files_dir() + "/b.txt";
	utimbuf times = { 1000, 1000 };
	ASSERT_EQ(utime(edited.c_str(), &times), 0);

	RfsTestServer second;
	ASSERT_EQ(sync(second, "x", path), OK);
	EXPECT_EQ(second.file_list, "a.txt::10\n");
	EXPECT_FALSE(std::filesystem::exists(edited));
	EXPECT_EQ(cache_file(), "1\n" + cache_line("a.txt", 10));
}

TEST_F(RemoteFilesystemClientTest, LongPasswordsAreCutTo32Characters) {
	RfsTestServer server;
	String path;
	ASSERT_EQ(sync(server, "0123456789abcdefghijklmnopqrstuvwxyzABCD", path), OK);
	EXPECT_EQ(server.password, "0123456789abcdefghijklmnopqrstuv");
	EXPECT_EQ(cache_file(), "1\n");
}

TEST_F(RemoteFilesystemClientTest, ADisconnectMidContentKeepsWhatArrived) {
	RfsTestServer server;
	server.entries = { { "a.txt", 1, "first" }, { "b.txt", 2, "second" }, { "c.txt", 3, "third" } };
	// Past the list and the first file, into the second file's bytes.
	server.cut_reply_at = 4 + 3 * (4 + 5 + 8) + (8 + 5) + 8 + 2;
	std::filesystem::create_directories(files_dir());
	std::ofstream(files_dir() + "/c.txt") << "stale";
	String path;
	ReportCapture capture;
	ASSERT_EQ(sync(server, "x", path), OK);
	EXPECT_EQ(capture.only().error, "Error retrieving file from remote filesystem: 'b.txt'.");
	EXPECT_EQ(rfs_test_read(files_dir() + "/a.txt"), "first");
	EXPECT_FALSE(std::filesystem::exists(files_dir() + "/b.txt"));
	EXPECT_FALSE(std::filesystem::exists(files_dir() + "/c.txt"));
	EXPECT_EQ(cache_file(), "1\n" + cache_line("a.txt", 1));
}

TEST_F(RemoteFilesystemClientTest, PathsLeavingTheDownloadFolderEndTheSync) {
	for (const char *bad : { "../outside.txt", "dir/../../outside.txt", "..\\outside.txt", "" }) {
		SCOPED_TRACE(bad);
		RfsTestServer server;
		server.entries = { { "fine.txt", 1, "ok" }, { bad, 2, "escaped" } };
		String path;
		ReportCapture capture;
		EXPECT_EQ(sync(server, "x", path), ERR_CONNECTION_ERROR);
		EXPECT_EQ(capture.only().message, "Invalid file name received from remote filesystem.");
		EXPECT_EQ(text_of(path), cache_dir());
		EXPECT_FALSE(std::filesystem::exists(dir.path("outside.txt")));
		EXPECT_FALSE(std::filesystem::exists(files_dir() + "/fine.txt"));
		EXPECT_FALSE(std::filesystem::exists(cache_dir() + "/remote_filesystem.cache"));
	}
}

TEST_F(RemoteFilesystemClientTest, BrokenRepliesGiveTheProtocolErrors) {
	struct Case {
		const char *name;
		std::string reply;
		Error expected;
		const char *message;
	};
	auto le = [](uint64_t p_value, int p_size) {
		std::string out;
		for (int i = 0; i < p_size; i++) {
			out.push_back(char(p_value >> (8 * i)));
		}
		return out;
	};
	const Case cases[] = {
		{ "count cut short", std::string("\x05\x00", 2), ERR_CONNECTION_ERROR,
				"Remote filesystem server disconnected while waiting for file list" },
		{ "entries missing", le(5, 4), ERR_CONNECTION_ERROR, "Invalid file name received from remote filesystem." },
		{ "huge path length", le(1, 4) + le(0xFFFFFFF0u, 4) + "abc", ERR_CONNECTION_ERROR,
				"Invalid file name received from remote filesystem." },
		{ "stamp cut short", le(1, 4) + le(1, 4) + "a" + "\x01", ERR_CONNECTION_ERROR,
				"Remote filesystem server disconnected while waiting for file info." },
		{ "huge content size", le(1, 4) + le(1, 4) + "a" + le(7, 8) + le(uint64_t(1) << 40, 8) + "xyz", OK,
				"Error retrieving file from remote filesystem: 'a'." },
		{ "2^31 bytes", le(1, 4) + le(1, 4) + "a" + le(7, 8) + le(uint64_t(1) << 31, 8), OK,
				"Error retrieving file from remote filesystem: 'a'." },
	};
	for (const Case &item : cases) {
		SCOPED_TRACE(item.name);
		RfsTestServer server;
		server.raw_reply = item.reply;
		String path;
		ReportCapture capture;
		EXPECT_EQ(sync(server, "x", path), item.expected);
		ASSERT_GE(capture.count(), 1u);
		// Failed reads are plain error lines; the others are failed checks with a message.
		const ReportCapture::Report &report = capture.reports().back();
		EXPECT_EQ(item.expected == OK ? report.error : report.message, item.message);
		EXPECT_FALSE(std::filesystem::exists(files_dir() + "/a"));
	}
}

TEST_F(RemoteFilesystemClientTest, AServerThatSendsNothingIsADisconnect) {
	RfsTestServer server;
	server.cut_reply_at = 0;
	String path;
	ReportCapture capture;
	EXPECT_EQ(sync(server, "x", path), ERR_CONNECTION_ERROR);
	// Whether the close is seen by the poll after the header or by the first read is a race.
	const std::string message = capture.only().message;
	EXPECT_TRUE(message == "Remote filesystem server disconnected after sending header." ||
			message == "Remote filesystem server disconnected while waiting for file list")
			<< message;
	EXPECT_FALSE(std::filesystem::exists(cache_dir() + "/remote_filesystem.cache"));
}

TEST_F(RemoteFilesystemClientTest, UnreachableServersAreReported) {
	String path = String::utf8(cache_dir().c_str());
	{
		ReportCapture capture;
		// No resolver is installed, so a name never resolves and nothing leaves the machine.
		EXPECT_EQ(client.synchronize_with_server("files.example", 1, "", path), ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.only().message, "Unable to resolve remote filesystem server hostname: 'files.example'.");
	}
	// A loopback port nobody listens on.
	const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	::bind(probe, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
	socklen_t length = sizeof(addr);
	getsockname(probe, reinterpret_cast<sockaddr *>(&addr), &length);
	::close(probe);
	ReportCapture capture;
	const Error err = client.synchronize_with_server("127.0.0.1", ntohs(addr.sin_port), "", path);
	EXPECT_TRUE(err == ERR_CANT_CONNECT || err == FAILED) << err;
	EXPECT_EQ(capture.reports().back().message,
			err == ERR_CANT_CONNECT ? "Connection to remote file server (127.0.0.1, port " +
							std::to_string(ntohs(addr.sin_port)) + ") failed."
									: "Unable to open connection to remote file server (127.0.0.1, port " +
							std::to_string(ntohs(addr.sin_port)) + ") failed.");
	EXPECT_EQ(text_of(path), cache_dir());
}

} // namespace
