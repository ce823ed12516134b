// IPAddress: parsing both families, the text form, equality and the validity test.
#include "core/io/ip_address.h"

#include "core/string/string.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

namespace {

struct IPAddressTextCase {
	const char *text;
	const char *printed; // nullptr: the text is refused
};

TEST(IPAddressTest, ParsesAndPrintsTheTextForms) {
	const IPAddressTextCase cases[] = {
		{ "127.0.0.1", "127.0.0.1" },
		{ "::ffff:127.0.0.1", "127.0.0.1" },
		{ "0:0:0:0:0:ffff:10.1.2.3", "10.1.2.3" },
		{ "001.002.003.004", "1.2.3.4" },
		{ "::1", "0:0:0:0:0:0:0:1" },
		{ "::", "0:0:0:0:0:0:0:0" },
		{ "1::", "1:0:0:0:0:0:0:0" },
		{ "1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0" },
		{ "1::2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8" },
		{ "2001:db8::ff00:42:8329", "2001:db8:0:0:0:ff00:42:8329" },
		{ "FE80::AbCd", "fe80:0:0:0:0:0:0:abcd" },
		{ "1:2:3:4:5:6:7:8::", nullptr },
		{ "::1:2:3:4:5:6:7:8", nullptr },
		{ "1:::2", nullptr },
		{ ":1", nullptr },
		{ "1:", nullptr },
		{ "1::2::3", nullptr },
		{ "12345::1", nullptr },
		{ "g::1", nullptr },
		{ "::1.2.3.4", nullptr },
		{ "::fffe:1.2.3.4", nullptr },
		{ "256.1.1.1", nullptr },
		{ "1.2.3", nullptr },
		{ "1.2.3.4.5", nullptr },
		{ "1..2.3", nullptr },
		{ ".1.2.3", nullptr },
		{ "1.2.3.4.", nullptr },
		{ " 1.2.3.4", nullptr },
		{ "", nullptr },
		{ "localhost", nullptr },
	};
	for (const IPAddressTextCase &item : cases) {
		SCOPED_TRACE(item.text);
		const String text = String::utf8(item.text);
		EXPECT_EQ(IPAddress::is_valid_ip_address(text), item.printed != nullptr);
		ReportCapture capture;
		const IPAddress address(text);
		EXPECT_EQ(address.is_valid(), item.printed != nullptr);
		EXPECT_EQ(capture.count(), item.printed != nullptr ? 0u : 1u);
		EXPECT_EQ(text_of(address), item.printed != nullptr ? item.printed : "");
	}
}

TEST(IPAddressTest, RefusedTextsReportWhatWasWrong) {
	{
		ReportCapture capture;
		IPAddress address(String("1:2:3"));
		EXPECT_EQ(capture.only().error, "Condition \"!valid\" is true.");
		EXPECT_EQ(capture.only().message, "Invalid IPv6 address: 1:2:3");
	}
	{
		ReportCapture capture;
		IPAddress address(String("1234567890123456"));
		EXPECT_EQ(capture.only().message, "Invalid IP address.");
	}
	{
		ReportCapture capture;
		IPAddress address(String(""));
		EXPECT_EQ(capture.only().message, "Invalid IPv4 address: ");
	}
}

TEST(IPAddressTest, TheWildcardIsNotAValidAddress) {
	const IPAddress wildcard(String("*"));
	EXPECT_TRUE(wildcard.is_wildcard());
	EXPECT_FALSE(wildcard.is_valid());
	EXPECT_EQ(text_of(wildcard), "*");
	EXPECT_FALSE(IPAddress::is_valid_ip_address("*"));
}

TEST(IPAddressTest, EqualityNeedsTwoValidAddressesOfTheSameBytes) {
	EXPECT_FALSE(IPAddress() == IPAddress());
	EXPECT_TRUE(IPAddress(String("10.0.0.1")) == IPAddress(String("10.0.0.1")));
	EXPECT_TRUE(IPAddress(192, 168, 0, 1) == IPAddress(String("192.168.0.1")));
	EXPECT_TRUE(IPAddress(0, 0, 0, 1, true) == IPAddress(String("::1")));
	EXPECT_TRUE(IPAddress(String("10.0.0.1")) != IPAddress(String("10.0.0.2")));
	EXPECT_TRUE(IPAddress(String("127.0.0.1")).is_ipv4());
	EXPECT_FALSE(IPAddress(String("::1")).is_ipv4());
}

TEST(IPAddressTest, ByteAccessKeepsTheMappedForm) {
	const uint8_t v4[4] = { 8, 8, 4, 4 };
	IPAddress address;
	address.set_ipv4(v4);
	EXPECT_TRUE(address.is_valid());
	EXPECT_EQ(text_of(address), "8.8.4.4");
	EXPECT_EQ(address.get_ipv6()[10], 0xFF);
	EXPECT_EQ(address.get_ipv4()[3], 4);

	uint8_t v6[16] = {};
	v6[15] = 2;
	address.set_ipv6(v6);
	ReportCapture capture;
	EXPECT_EQ(address.get_ipv4()[3], 2);
	EXPECT_EQ(capture.only().message, "IPv4 requested, but current IP is IPv6.");
}

} // namespace
