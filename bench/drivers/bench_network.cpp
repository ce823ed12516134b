// Network hot paths against their obvious alternatives: address parsing against inet_pton, cached
// resolution against getaddrinfo, and typed loopback transfers against the same raw system calls.
#include "core/io/stream_peer_tcp.h"
#include "drivers/unix/ip_unix.h"
#include "drivers/unix/net_socket_unix.h"
#include "drivers/unix/os_linux.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

void BM_IPAddressParse(benchmark::State &p_state) {
	const String text("2001:db8::ff00:42:8329");
	for (auto _ : p_state) {
		IPAddress address(text);
		benchmark::DoNotOptimize(address);
	}
}
BENCHMARK(BM_IPAddressParse);

void BM_InetPtonParse(benchmark::State &p_state) {
	in6_addr address;
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(inet_pton(AF_INET6, "2001:db8::ff00:42:8329", &address));
	}
}
BENCHMARK(BM_InetPtonParse);

void BM_ResolveCached(benchmark::State &p_state) {
	IP *made = IP::get_singleton() ? nullptr : memnew<IPUnix>();
	IP *ip = IP::get_singleton();
	ip->resolve_hostname("localhost", IP::TYPE_IPV4);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(ip->resolve_hostname("localhost", IP::TYPE_IPV4));
	}
	if (made) {
		memdelete(made);
	}
}
BENCHMARK(BM_ResolveCached);

void BM_GetaddrinfoLocalhost(benchmark::State &p_state) {
	addrinfo hints = {};
	hints.ai_family = AF_INET;
	for (auto _ : p_state) {
		addrinfo *result = nullptr;
		benchmark::DoNotOptimize(getaddrinfo("localhost", nullptr, &hints, &result));
		freeaddrinfo(result);
	}
}
BENCHMARK(BM_GetaddrinfoLocalhost);

// A connected loopback pair of raw descriptors, for both sides of the transfer comparison.
struct BenchNetworkPair {
	int client = -1;
	int server = -1;

	BenchNetworkPair() {
		const int listener = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in addr = {};
		addr.sin_family = AF_INET;
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
		listen(listener, 1);
		socklen_t length = sizeof(addr);
		getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &length);
		client = socket(AF_INET, SOCK_STREAM, 0);
		connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
		server = accept(listener, nullptr, nullptr);
		close(listener);
	}
	~BenchNetworkPair() {
		close(client);
		close(server);
	}
};

// The connect deadline reads the OS clock.
void bench_network_ensure_os() {
	if (OS::get_singleton() == nullptr) {
		static OS_Linux *os = []() {
			OS_Linux *created = new OS_Linux();
			created->initialize();
			return created;
		}();
		(void)os;
	}
}

// 4 KiB written as 32-bit values through the stream peer, then read back on the other side.
void BM_StreamPeerTypedLoopback(benchmark::State &p_state) {
	bench_network_ensure_os();
	NetSocketUnix::make_default();
	Ref<NetSocket> listener = NetSocket::create();
	IP::Type type = IP::TYPE_IPV4;
	listener->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type);
	listener->bind(NetSocket::Address(IPAddress(String("127.0.0.1")), 0));
	listener->listen(1);
	NetSocket::Address local;
	listener->get_socket_address(&local);
	Ref<StreamPeerTCP> writer;
	writer.instantiate();
	writer->connect_to_host(IPAddress(String("127.0.0.1")), local.get_port());
	listener->poll(NetSocket::POLL_TYPE_IN, -1);
	NetSocket::Address peer;
	Ref<StreamPeerTCP> reader;
	reader.instantiate();
	reader->adopt_socket(listener->accept(peer), peer);
	while (writer->get_status() == StreamPeerSocket::STATUS_CONNECTING) {
		writer->poll();
	}
	for (auto _ : p_state) {
		for (int i = 0; i < 1024; i++) {
			writer->put_32(i);
		}
		for (int i = 0; i < 1024; i++) {
			benchmark::DoNotOptimize(reader->get_32());
		}
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * 4096);
}
BENCHMARK(BM_StreamPeerTypedLoopback);

// The same 4 KiB as 1024 raw 4-byte sends and receives: the system calls the typed path makes.
void BM_RawSocketLoopback(benchmark::State &p_state) {
	BenchNetworkPair pair;
	for (auto _ : p_state) {
		for (int32_t i = 0; i < 1024; i++) {
			send(pair.client, &i, sizeof(i), MSG_NOSIGNAL);
		}
		for (int i = 0; i < 1024; i++) {
			int32_t value = 0;
			size_t got = 0;
			while (got < sizeof(value)) {
				got += size_t(recv(pair.server, reinterpret_cast<uint8_t *>(&value) + got, sizeof(value) - got, 0));
			}
			benchmark::DoNotOptimize(value);
		}
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * 4096);
}
BENCHMARK(BM_RawSocketLoopback);

} // namespace
