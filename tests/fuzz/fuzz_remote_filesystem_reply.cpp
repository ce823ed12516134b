// Fuzz target for the remote file-system client: arbitrary bytes as the server's reply must end the
// synchronisation with a result, write only inside the download folder and allocate nothing claimed.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core and
// drivers libraries.
#include "tests/fuzz/fuzz_support.h"

#include "core/io/remote_filesystem_client.h"
#include "drivers/unix/os_linux.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Accepts one connection, discards what the client sends and answers with the input.
void fuzz_rfs_serve(int p_listen_fd, const uint8_t *p_data, size_t p_size) {
	const int fd = ::accept(p_listen_fd, nullptr, nullptr);
	if (fd < 0) {
		return;
	}
	::send(fd, p_data, p_size, MSG_NOSIGNAL);
	::shutdown(fd, SHUT_WR);
	timeval timeout = { 5, 0 };
	setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
	char drain[256];
	while (::recv(fd, drain, sizeof(drain), 0) > 0) {
	}
	::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = (fuzz_set_up_core(), true);
	(void)ready;
	static OS_Linux *os = []() {
		OS_Linux *created = memnew<OS_Linux>();
		created->initialize();
		return created;
	}();
	(void)os;
	static const std::string root = []() {
		char name[] = "/tmp/zemlo-fuzz-rfs-XXXXXX";
		const char *made = mkdtemp(name);
		return std::string(made ? made : "/tmp");
	}();
	if (p_size > (1 << 16)) {
		return 0;
	}

	const int listen_fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in addr = {};
	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	::bind(listen_fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
	::listen(listen_fd, 1);
	socklen_t length = sizeof(addr);
	getsockname(listen_fd, reinterpret_cast<sockaddr *>(&addr), &length);
	std::thread server(fuzz_rfs_serve, listen_fd, p_data, p_size);

	const std::string cache = root + "/cache";
	std::filesystem::create_directories(cache);
	String cache_path = String::utf8(cache.c_str());
	RemoteFilesystemClient client;
	client.synchronize_with_server("127.0.0.1", ntohs(addr.sin_port), "", cache_path);
	server.join();
	::close(listen_fd);

	// Nothing may appear beside the cache directory.
	for (const auto &entry : std::filesystem::directory_iterator(root)) {
		if (entry.path().filename() != "cache") {
			abort();
		}
	}
	std::error_code ignored;
	std::filesystem::remove_all(cache, ignored);
	return 0;
}
