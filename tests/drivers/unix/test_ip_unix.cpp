// IPUnix: resolving loopback names and literals, the resolver queue and its cache, local interfaces.
#include "drivers/unix/ip_unix.h"

#include "core/os/semaphore.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Counts the lookups, fails the name "unresolvable" and can hold lookups until released.
class IPUnixTestGated : public IPUnix {
	ZMCLASS(IPUnixTestGated, IPUnix);

public:
	mutable std::atomic<int> lookups{ 0 };
	mutable std::atomic<bool> gated{ false };
	Semaphore gate;

	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const override {
		lookups++;
		if (gated.load()) {
			gate.wait();
		}
		// No outside network here: failures are made up instead of asked of a name server.
		if (p_hostname == "unresolvable") {
			return;
		}
		IPUnix::_resolve_hostname(r_addresses, p_hostname, p_type);
	}
};

class IPUnixTest : public testing::Test {
protected:
	IPUnixTestGated *ip = nullptr;

	void SetUp() override { ip = memnew<IPUnixTestGated>(); }
	void TearDown() override {
		ip->gated = false;
		ip->gate.post(IP::RESOLVER_MAX_QUERIES);
		memdelete(ip);
	}

	IP::ResolverStatus wait_for(IP::ResolverID p_id) {
		for (int i = 0; i < 5000 && ip->get_resolve_item_status(p_id) == IP::RESOLVER_STATUS_WAITING; i++) {
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return ip->get_resolve_item_status(p_id);
	}
};

TEST_F(IPUnixTest, ResolvesLoopbackNamesAndLiterals) {
	EXPECT_EQ(IP::get_singleton(), ip);
	EXPECT_EQ(text_of(ip->resolve_hostname("localhost", IP::TYPE_IPV4)), "127.0.0.1");
	EXPECT_EQ(text_of(ip->resolve_hostname("127.0.0.1", IP::TYPE_ANY)), "127.0.0.1");
	const PackedStringArray addresses = ip->resolve_hostname_addresses("localhost", IP::TYPE_ANY);
	ASSERT_FALSE(addresses.is_empty());
	for (const String &address : addresses) {
		EXPECT_TRUE(address == "127.0.0.1" || address == "0:0:0:0:0:0:0:1") << text_of(address);
	}
	// Cached per type: the second request makes no lookup.
	const int before = ip->lookups;
	ip->resolve_hostname("localhost", IP::TYPE_IPV4);
	EXPECT_EQ(ip->lookups, before);
	ip->clear_cache("localhost");
	ip->resolve_hostname("localhost", IP::TYPE_IPV4);
	EXPECT_EQ(ip->lookups, before + 1);

	// A name the system cannot resolve gives nothing and is not cached.
	EXPECT_TRUE(ip->resolve_hostname_addresses("unresolvable", IP::TYPE_IPV4).is_empty());
	EXPECT_FALSE(ip->resolve_hostname("unresolvable", IP::TYPE_IPV4).is_valid());
	EXPECT_EQ(ip->lookups, before + 3);
}

TEST_F(IPUnixTest, QueuedItemsWaitResolveAndThenHitTheCache) {
	ip->gated = true;
	const IP::ResolverID first = ip->resolve_hostname_queue_item("localhost", IP::TYPE_IPV4);
	ASSERT_EQ(first, 0);
	EXPECT_EQ(ip->get_resolve_item_status(first), IP::RESOLVER_STATUS_WAITING);
	{
		ReportCapture capture;
		EXPECT_FALSE(ip->get_resolve_item_address(first).is_valid());
		EXPECT_EQ(capture.only().error, "Resolve of 'localhost' didn't complete yet.");
	}
	ip->gate.post();
	EXPECT_EQ(wait_for(first), IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(text_of(ip->get_resolve_item_address(first)), "127.0.0.1");
	EXPECT_EQ(ip->get_resolve_item_addresses(first).size(), 1);

	// Same host and type: done at once from the cache; another type is not a hit.
	const IP::ResolverID second = ip->resolve_hostname_queue_item("localhost", IP::TYPE_IPV4);
	EXPECT_EQ(second, 1);
	EXPECT_EQ(ip->get_resolve_item_status(second), IP::RESOLVER_STATUS_DONE);
	const IP::ResolverID third = ip->resolve_hostname_queue_item("localhost", IP::TYPE_ANY);
	EXPECT_EQ(ip->get_resolve_item_status(third), IP::RESOLVER_STATUS_WAITING);
	ip->gated = false;
	ip->gate.post();
	EXPECT_EQ(wait_for(third), IP::RESOLVER_STATUS_DONE);

	const IP::ResolverID failing = ip->resolve_hostname_queue_item("unresolvable", IP::TYPE_IPV4);
	EXPECT_EQ(wait_for(failing), IP::RESOLVER_STATUS_ERROR);
}

TEST_F(IPUnixTest, AnErasedWaitingItemDropsItsResult) {
	ip->gated = true;
	const IP::ResolverID id = ip->resolve_hostname_queue_item("localhost", IP::TYPE_IPV4);
	// Wait until the thread holds the lookup, then free the slot under it.
	for (int i = 0; i < 5000 && ip->lookups == 0; i++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	ip->erase_resolve_item(id);
	ip->gated = false;
	ip->gate.post();
	// The slot is free at once; the late result is neither published nor cached.
	const IP::ResolverID again = ip->resolve_hostname_queue_item("127.0.0.1", IP::TYPE_IPV4);
	EXPECT_EQ(again, id);
	EXPECT_EQ(wait_for(again), IP::RESOLVER_STATUS_DONE);
	const int before = ip->lookups;
	ip->resolve_hostname("localhost", IP::TYPE_IPV4);
	EXPECT_EQ(ip->lookups, before + 1);
}

TEST_F(IPUnixTest, TheQueueHasAFixedNumberOfSlots) {
	ip->resolve_hostname("localhost", IP::TYPE_IPV4);
	for (int i = 0; i < IP::RESOLVER_MAX_QUERIES; i++) {
		ASSERT_EQ(ip->resolve_hostname_queue_item("localhost", IP::TYPE_IPV4), i);
	}
	{
		ReportCapture capture;
		EXPECT_EQ(ip->resolve_hostname_queue_item("localhost", IP::TYPE_IPV4), IP::RESOLVER_INVALID_ID);
		EXPECT_EQ(capture.only().error, "Out of resolver queries");
		EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	}
	ip->erase_resolve_item(17);
	EXPECT_EQ(ip->resolve_hostname_queue_item("localhost", IP::TYPE_IPV4), 17);

	ReportCapture capture;
	for (const IP::ResolverID id : { 256, -1 }) {
		EXPECT_EQ(ip->get_resolve_item_status(id), IP::RESOLVER_STATUS_NONE);
	}
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].message,
			"Too many concurrent DNS resolver queries (256, but should be 256 at most). Try performing less network "
			"requests at once.");
	ip->erase_resolve_item(3);
	capture.clear();
	EXPECT_EQ(ip->get_resolve_item_status(3), IP::RESOLVER_STATUS_NONE);
	EXPECT_EQ(capture.only().error, "Condition status == IP::RESOLVER_STATUS_NONE");
}

TEST_F(IPUnixTest, LocalInterfacesIncludeLoopback) {
	HashMap<String, IP::InterfaceInfo> interfaces;
	ip->get_local_interfaces(&interfaces);
	const IP::InterfaceInfo *loopback = interfaces.getptr("lo");
	ASSERT_NE(loopback, nullptr);
	EXPECT_EQ(loopback->name_friendly, loopback->name);
	EXPECT_GT(loopback->index.to_int(), 0);
	bool has_v4 = false;
	for (const IPAddress &address : loopback->ip_addresses) {
		has_v4 = has_v4 || text_of(address) == "127.0.0.1";
	}
	EXPECT_TRUE(has_v4);
	List<IPAddress> addresses;
	ip->get_local_addresses(&addresses);
	EXPECT_NE(addresses.find(IPAddress(String("127.0.0.1"))), nullptr);
}

} // namespace
