// StreamPeerTCP over loopback: connecting, typed transfers, closed peers and the argument checks.
#include "core/io/stream_peer_tcp.h"

#include "drivers/unix/ip_unix.h"
#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

namespace {

// Reaches the script form of connect_to_host, which takes the host as text.
class StreamPeerTCPTestScript : public StreamPeerTCP {
	ZMCLASS(StreamPeerTCPTestScript, StreamPeerTCP);

public:
	Error connect_text(const String &p_host, int p_port) { return _connect(p_host, p_port); }
};

class StreamPeerTCPTest : public LinuxOSFixture {
protected:
	Ref<NetSocket> listener;
	uint16_t port = 0;

	void SetUp() override {
		LinuxOSFixture::SetUp();
		listener = NetSocket::create();
		IP::Type type = IP::TYPE_IPV4;
		ASSERT_EQ(listener->open(NetSocket::Family::INET, NetSocket::TYPE_TCP, type), OK);
		ASSERT_EQ(listener->bind(NetSocket::Address(IPAddress(String("127.0.0.1")), 0)), OK);
		ASSERT_EQ(listener->listen(4), OK);
		NetSocket::Address local;
		ASSERT_EQ(listener->get_socket_address(&local), OK);
		port = local.get_port();
	}

	void TearDown() override {
		listener.unref();
		LinuxOSFixture::TearDown();
	}

	// A connected pair: the client peer, and the accepted side adopted as a peer.
	void connect_pair(Ref<StreamPeerTCP> &r_client, Ref<StreamPeerTCP> &r_server) {
		r_client.instantiate();
		ASSERT_EQ(r_client->connect_to_host(IPAddress(String("127.0.0.1")), port), OK);
		for (int i = 0; i < 5000 && r_client->get_status() == StreamPeerSocket::STATUS_CONNECTING; i++) {
			ASSERT_EQ(r_client->poll(), OK);
			os->delay_usec(1000);
		}
		ASSERT_EQ(r_client->get_status(), StreamPeerSocket::STATUS_CONNECTED);
		ASSERT_EQ(listener->poll(NetSocket::POLL_TYPE_IN, 5000), OK);
		NetSocket::Address peer;
		Ref<NetSocket> accepted = listener->accept(peer);
		ASSERT_TRUE(accepted.is_valid());
		r_server.instantiate();
		r_server->adopt_socket(accepted, peer);
	}
};

TEST_F(StreamPeerTCPTest, ConnectsAndCarriesTypedValues) {
	Ref<StreamPeerTCP> client;
	Ref<StreamPeerTCP> server;
	connect_pair(client, server);
	EXPECT_EQ(text_of(client->get_connected_host()), "127.0.0.1");
	EXPECT_EQ(client->get_connected_port(), port);
	EXPECT_NE(client->get_local_port(), 0);
	EXPECT_EQ(server->get_connected_port(), client->get_local_port());
	client->set_no_delay(true);

	EXPECT_FALSE(client->is_big_endian_enabled());
	client->put_u8(0xAB);
	client->put_32(-7);
	client->put_utf8_string(String::utf8("h\xC3\xA9llo"));
	client->put_double(0.125);
	EXPECT_EQ(server->get_u8(), 0xAB);
	EXPECT_EQ(server->get_32(), -7);
	EXPECT_EQ(text_of(server->get_utf8_string()), "h\xC3\xA9llo");
	EXPECT_EQ(server->get_double(), 0.125);

	// Nothing waiting: a partial read delivers nothing and succeeds.
	uint8_t buffer[4];
	int received = -1;
	EXPECT_EQ(server->get_partial_data(buffer, 4, received), OK);
	EXPECT_EQ(received, 0);
	EXPECT_EQ(server->poll(), OK);
	EXPECT_EQ(server->get_status(), StreamPeerSocket::STATUS_CONNECTED);

	// A large blocking write while the reader drains it from another peer's point of view.
	std::vector<uint8_t> large(4 << 20, 0x5A);
	std::thread reader([&]() {
		std::vector<uint8_t> in(large.size());
		EXPECT_EQ(server->get_data(in.data(), int(in.size())), OK);
		EXPECT_EQ(in, large);
	});
	EXPECT_EQ(client->put_data(large.data(), int(large.size())), OK);
	reader.join();
}

TEST_F(StreamPeerTCPTest, AClosedPeerEndsTheConnection) {
	Ref<StreamPeerTCP> client;
	Ref<StreamPeerTCP> server;
	connect_pair(client, server);
	client->put_u8(1);
	client->disconnect_from_host();
	EXPECT_EQ(client->get_status(), StreamPeerSocket::STATUS_NONE);
	EXPECT_FALSE(client->get_connected_host().is_valid());
	EXPECT_EQ(client->get_connected_port(), 0);

	// The byte sent before the close still arrives; then the end of the stream.
	EXPECT_EQ(server->get_u8(), 1);
	uint8_t byte = 0;
	int received = -1;
	ASSERT_EQ(server->wait(NetSocket::POLL_TYPE_IN, 5000), OK);
	EXPECT_EQ(server->get_partial_data(&byte, 1, received), ERR_FILE_EOF);
	EXPECT_EQ(received, 0);
	EXPECT_EQ(server->get_status(), StreamPeerSocket::STATUS_NONE);
	EXPECT_EQ(server->get_data(&byte, 1), FAILED);
	EXPECT_EQ(server->put_data(&byte, 1), FAILED);
	EXPECT_EQ(server->put_partial_data(&byte, 0, received), FAILED);
}

TEST_F(StreamPeerTCPTest, PollNoticesAnOrderlyClose) {
	Ref<StreamPeerTCP> client;
	Ref<StreamPeerTCP> server;
	connect_pair(client, server);
	server->disconnect_from_host();
	ASSERT_EQ(client->wait(NetSocket::POLL_TYPE_IN, 5000), OK);
	EXPECT_EQ(client->poll(), OK);
	EXPECT_EQ(client->get_status(), StreamPeerSocket::STATUS_NONE);
	// Reusable: a fresh connect works after the close.
	EXPECT_EQ(client->connect_to_host(IPAddress(String("127.0.0.1")), port), OK);
}

TEST_F(StreamPeerTCPTest, ArgumentsAreCheckedBeforeAnySocketWork) {
	Ref<StreamPeerTCP> peer;
	peer.instantiate();
	ReportCapture capture;
	EXPECT_EQ(peer->connect_to_host(IPAddress(String("127.0.0.1")), 0), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().message, "The remote port number must be between 1 and 65535 (inclusive).");
	capture.clear();
	EXPECT_EQ(peer->bind(65536, IPAddress(String("*"))), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().message, "The local port number must be between 0 and 65535 (inclusive).");
	capture.clear();
	EXPECT_EQ(peer->connect_to_host(IPAddress(), 80), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.only().error, "Condition \"!p_host.is_valid()\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(peer->get_local_port(), 0);

	// Bound to a chosen port, then connected from it.
	EXPECT_EQ(peer->bind(0, IPAddress(String("127.0.0.1"))), OK);
	EXPECT_EQ(peer->connect_to_host(IPAddress(String("127.0.0.1")), port), OK);
	EXPECT_NE(peer->get_local_port(), 0);
	capture.clear();
	EXPECT_EQ(peer->connect_to_host(IPAddress(String("127.0.0.1")), port), ERR_ALREADY_IN_USE);
	EXPECT_EQ(capture.only().error, "Condition \"status != STATUS_NONE\" is true. Returning: ERR_ALREADY_IN_USE");
}

TEST_F(StreamPeerTCPTest, ScriptConnectResolvesNamesOrRefusesThem) {
	Ref<StreamPeerTCPTestScript> peer;
	peer.instantiate();
	// Without a resolver no name resolves, and the peer is left untouched.
	ASSERT_EQ(IP::get_singleton(), nullptr);
	EXPECT_EQ(peer->connect_text("localhost", port), ERR_CANT_RESOLVE);
	EXPECT_EQ(peer->get_status(), StreamPeerSocket::STATUS_NONE);

	IP *ip = memnew<IPUnix>();
	EXPECT_EQ(peer->connect_text("localhost", port), OK);
	{
		ReportCapture capture;
		EXPECT_EQ(peer->connect_text("127.0.0.1", port), ERR_ALREADY_IN_USE);
	}
	memdelete(ip);
}

} // namespace
