// NetSocketUnix on loopback: TCP connect and transfer, UDP datagrams, Unix-domain paths, and the guards.
#include "drivers/unix/net_socket_unix.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

namespace {

class NetSocketUnixTest : public testing::Test {
protected:
	void SetUp() override { NetSocketUnix::make_default(); }

	static Ref<NetSocket> opened(NetSocket::Family p_family, NetSocket::Type p_type, IP::Type p_ip_type) {
		Ref<NetSocket> socket = NetSocket::create();
		EXPECT_EQ(socket->open(p_family, p_type, p_ip_type), OK);
		return socket;
	}

	// A listener on 127.0.0.1 with a system-chosen port.
	static Ref<NetSocket> tcp_listener(uint16_t &r_port) {
		Ref<NetSocket> listener = opened(NetSocket::Family::INET, NetSocket::TYPE_TCP, IP::TYPE_IPV4);
		EXPECT_EQ(listener->bind(NetSocket::Address(IPAddress(String("127.0.0.1")), 0)), OK);
		EXPECT_EQ(listener->listen(4), OK);
		NetSocket::Address local;
		EXPECT_EQ(listener->get_socket_address(&local), OK);
		r_port = local.get_port();
		EXPECT_NE(r_port, 0);
		return listener;
	}

	static Ref<NetSocket> accept_one(const Ref<NetSocket> &p_listener, NetSocket::Address &r_peer) {
		EXPECT_EQ(p_listener->poll(NetSocket::POLL_TYPE_IN, 5000), OK);
		return p_listener->accept(r_peer);
	}
};

TEST_F(NetSocketUnixTest, NonBlockingTcpConnectCompletesAndCarriesBytes) {
	uint16_t port = 0;
	Ref<NetSocket> listener = tcp_listener(port);
	Ref<NetSocket> client = opened(NetSocket::Family::INET, NetSocket::TYPE_TCP, IP::TYPE_IPV4);
	client->set_blocking_enabled(false);
	const NetSocket::Address target(IPAddress(String("127.0.0.1")), port);
	const Error first = client->connect_to_host(target);
	EXPECT_TRUE(first == OK || first == ERR_BUSY);

	NetSocket::Address peer;
	Ref<NetSocket> server = accept_one(listener, peer);
	ASSERT_TRUE(server.is_valid());
	EXPECT_EQ(text_of(peer.get_ip()), "127.0.0.1");
	EXPECT_EQ(client->poll(NetSocket::POLL_TYPE_OUT, 5000), OK);
	EXPECT_EQ(client->connect_to_host(target), OK);

	// Nothing to read yet: busy, and the count says so.
	uint8_t buffer[16];
	int read = 0;
	EXPECT_EQ(server->poll(NetSocket::POLL_TYPE_IN, 0), ERR_BUSY);
	EXPECT_EQ(server->recv(buffer, sizeof(buffer), read), ERR_BUSY);
	EXPECT_EQ(read, -1);

	int sent = 0;
	EXPECT_EQ(client->send(reinterpret_cast<const uint8_t *>("hello"), 5, sent), OK);
	EXPECT_EQ(sent, 5);
	EXPECT_EQ(server->poll(NetSocket::POLL_TYPE_IN, 5000), OK);
	EXPECT_EQ(server->get_available_bytes(), 5);
	EXPECT_EQ(server->recv(buffer, sizeof(buffer), read), OK);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), size_t(read)), "hello");

	client->close();
	EXPECT_EQ(server->poll(NetSocket::POLL_TYPE_IN, 5000), OK);
	EXPECT_EQ(server->recv(buffer, sizeof(buffer), read), OK);
	EXPECT_EQ(read, 0);
	// Writing to the closed peer fails instead of raising SIGPIPE.
	Error err = OK;
	for (int i = 0; i < 10 && err == OK; i++) {
		err = server->send(reinterpret_cast<const uint8_t *>("x"), 1, sent);
	}
	EXPECT_EQ(err, FAILED);
}

TEST_F(NetSocketUnixTest, DualStackSocketsSeeIPv4PeersMapped) {
	IP::Type type = IP::TYPE_ANY;
	Ref<NetSocket> listener = NetSocket::create();
	ASSERT_EQ(listener->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type), OK);
	ASSERT_EQ(listener->bind(NetSocket::Address(IPAddress(String("*")), 0)), OK);
	ASSERT_EQ(listener->listen(1), OK);
	NetSocket::Address local;
	ASSERT_EQ(listener->get_socket_address(&local), OK);

	Ref<NetSocket> client = opened(NetSocket::Family::INET, NetSocket::TYPE_TCP, IP::TYPE_IPV4);
	EXPECT_EQ(client->connect_to_host(NetSocket::Address(IPAddress(String("127.0.0.1")), local.get_port())), OK);
	NetSocket::Address peer;
	Ref<NetSocket> accepted = accept_one(listener, peer);
	ASSERT_TRUE(accepted.is_valid());
	EXPECT_TRUE(peer.get_ip().is_ipv4());
	EXPECT_EQ(text_of(peer.get_ip()), "127.0.0.1");
}

TEST_F(NetSocketUnixTest, UdpDatagramsArriveWithTheirSender) {
	Ref<NetSocket> receiver = opened(NetSocket::Family::INET, NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	ASSERT_EQ(receiver->bind(NetSocket::Address(IPAddress(String("127.0.0.1")), 0)), OK);
	NetSocket::Address local;
	ASSERT_EQ(receiver->get_socket_address(&local), OK);
	Ref<NetSocket> sender = opened(NetSocket::Family::INET, NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	int sent = 0;
	ASSERT_EQ(sender->sendto(reinterpret_cast<const uint8_t *>("ping"), 4, sent, IPAddress(String("127.0.0.1")),
					  local.get_port()),
			OK);
	EXPECT_EQ(receiver->poll(NetSocket::POLL_TYPE_IN, 5000), OK);
	uint8_t buffer[8];
	int read = 0;
	IPAddress from;
	uint16_t from_port = 0;
	EXPECT_EQ(receiver->recvfrom(buffer, sizeof(buffer), read, from, from_port, true), OK);
	EXPECT_EQ(receiver->recvfrom(buffer, sizeof(buffer), read, from, from_port), OK);
	EXPECT_EQ(read, 4);
	EXPECT_EQ(text_of(from), "127.0.0.1");
	EXPECT_NE(from_port, 0);
}

TEST_F(NetSocketUnixTest, AddressesMustSuitTheSocketType) {
	Ref<NetSocket> v6 = opened(NetSocket::Family::INET, NetSocket::TYPE_TCP, IP::TYPE_IPV6);
	Ref<NetSocket> v4 = opened(NetSocket::Family::INET, NetSocket::TYPE_TCP, IP::TYPE_IPV4);
	{
		ReportCapture capture;
		EXPECT_EQ(v6->bind(NetSocket::Address(IPAddress(String("127.0.0.1")), 0)), ERR_INVALID_PARAMETER);
		EXPECT_EQ(v4->bind(NetSocket::Address(IPAddress(String("::1")), 0)), ERR_INVALID_PARAMETER);
		EXPECT_EQ(v4->bind(NetSocket::Address(String("/tmp/x"))), ERR_INVALID_PARAMETER);
		ASSERT_EQ(capture.count(), 3u);
		EXPECT_EQ(capture.reports()[0].error, "Condition \"!_can_use_ip(p_addr, true)\" is true. Returning: ERR_INVALID_PARAMETER");
		EXPECT_EQ(capture.reports()[2].error, "Condition \"_family != p_addr.get_family()\" is true. Returning: ERR_INVALID_PARAMETER");
	}
	// The wildcard binds on any type.
	EXPECT_EQ(v4->bind(NetSocket::Address(IPAddress(String("*")), 0)), OK);
	EXPECT_EQ(v6->set_broadcasting_enabled(true), ERR_UNAVAILABLE);

	Ref<NetSocket> udp = opened(NetSocket::Family::INET, NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	ReportCapture capture;
	udp->set_tcp_no_delay_enabled(true);
	EXPECT_EQ(capture.only().error, "Condition \"!_is_stream\" is true.");
	EXPECT_EQ(udp->join_multicast_group(IPAddress(String("224.0.0.1")), "no-such-interface"), ERR_INVALID_PARAMETER);
}

TEST_F(NetSocketUnixTest, ClosedSocketsRefuseEveryOperation) {
	Ref<NetSocket> socket = NetSocket::create();
	ReportCapture capture;
	uint8_t byte = 0;
	int count = 0;
	EXPECT_EQ(socket->listen(1), ERR_UNCONFIGURED);
	EXPECT_EQ(socket->poll(NetSocket::POLL_TYPE_IN, 0), ERR_UNCONFIGURED);
	EXPECT_EQ(socket->recv(&byte, 1, count), ERR_UNCONFIGURED);
	EXPECT_EQ(socket->send(&byte, 1, count), ERR_UNCONFIGURED);
	EXPECT_EQ(socket->get_available_bytes(), -1);
	EXPECT_EQ(socket->get_socket_address(nullptr), FAILED);
	NetSocket::Address peer;
	EXPECT_TRUE(socket->accept(peer).is_null());
	socket->set_blocking_enabled(false);
	EXPECT_EQ(capture.count(), 8u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.error.rfind("Condition \"!is_open()\" is true.", 0), 0u) << report.error;
	}
	socket->close();

	IP::Type type = IP::TYPE_IPV4;
	ASSERT_EQ(socket->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type), OK);
	capture.clear();
	EXPECT_EQ(socket->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type), ERR_ALREADY_IN_USE);
	EXPECT_EQ(capture.only().error, "Condition \"is_open()\" is true. Returning: ERR_ALREADY_IN_USE");
	type = IP::Type(7);
	socket->close();
	capture.clear();
	EXPECT_EQ(socket->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type), ERR_INVALID_PARAMETER);
	EXPECT_EQ(socket->open(NetSocket::Family::NONE, NetSocket::TYPE_TCP, type), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.count(), 1u);
}

TEST_F(NetSocketUnixTest, UnixPathsBindWithinThePlatformLimit) {
	TempDir dir;
	// The longest path the platform's sun_path takes with its terminator and one spare byte.
	const size_t limit = sizeof(sockaddr_un::sun_path) - 2;
	auto path_of_length = [&](size_t p_length) {
		std::string path = dir.path("s");
		path.append(p_length - path.size(), 'p');
		return path;
	};
	const std::string longest = path_of_length(limit);
	Ref<NetSocket> listener = opened(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, IP::TYPE_NONE);
	ASSERT_EQ(listener->bind(NetSocket::Address(String::utf8(longest.c_str()))), OK);
	ASSERT_EQ(listener->listen(1), OK);
	{
		Ref<NetSocket> too_long = opened(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, IP::TYPE_NONE);
		ReportCapture capture;
		EXPECT_EQ(too_long->bind(NetSocket::Address(String::utf8(path_of_length(limit + 1).c_str()))),
				ERR_INVALID_PARAMETER);
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[1].error, "Condition \"addr_size == 0\" is true. Returning: ERR_INVALID_PARAMETER");
		EXPECT_EQ(too_long->connect_to_host(NetSocket::Address(String::utf8(path_of_length(limit + 2).c_str()))),
				ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.reports()[2].error, "Condition \"!_can_use_path(p_path)\" is true. Returning: ERR_INVALID_PARAMETER");
	}

	Ref<NetSocket> client = opened(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, IP::TYPE_NONE);
	EXPECT_EQ(client->connect_to_host(NetSocket::Address(String::utf8(longest.c_str()))), OK);
	NetSocket::Address untouched(IPAddress(String("1.2.3.4")), 9);
	Ref<NetSocket> accepted = accept_one(listener, untouched);
	ASSERT_TRUE(accepted.is_valid());
	EXPECT_EQ(untouched.get_port(), 9);
	NetSocket::Address bound;
	EXPECT_EQ(accepted->get_socket_address(&bound), OK);
	EXPECT_EQ(std::string(bound.get_path().get_data()), longest);

	// Closing an accepted connection leaves the listener's file; closing the listener removes it.
	accepted->close();
	EXPECT_EQ(access(longest.c_str(), F_OK), 0);
	listener->close();
	EXPECT_NE(access(longest.c_str(), F_OK), 0);
}

TEST_F(NetSocketUnixTest, UnixBindReplacesOldSocketsButNotFiles) {
	TempDir dir;
	const std::string file = dir.path("plain");
	std::ofstream(file) << "keep";
	Ref<NetSocket> socket = opened(NetSocket::Family::UNIX, NetSocket::TYPE_NONE, IP::TYPE_NONE);
	EXPECT_EQ(socket->bind(NetSocket::Address(String::utf8(file.c_str()))), ERR_ALREADY_EXISTS);
	EXPECT_EQ(access(file.c_str(), F_OK), 0);

	// A socket file left behind by a listener that never closed.
	const std::string stale = dir.path("stale");
	const int raw = ::socket(AF_UNIX, SOCK_STREAM, 0);
	sockaddr_un addr = {};
	addr.sun_family = AF_UNIX;
	memcpy(addr.sun_path, stale.c_str(), stale.size());
	ASSERT_EQ(::bind(raw, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
	::close(raw);
	EXPECT_EQ(socket->bind(NetSocket::Address(String::utf8(stale.c_str()))), OK);
}

} // namespace
