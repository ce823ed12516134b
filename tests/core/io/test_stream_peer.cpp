// StreamPeer: typed writes and reads in both byte orders, strings, Variants and the script transfers.
#include "core/io/stream_peer.h"

#include "core/variant/array.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Bytes written are appended; reads take from the front, and a short read fails after copying.
class StreamPeerTestMemory : public StreamPeer {
	ZMCLASS(StreamPeerTestMemory, StreamPeer);

public:
	std::vector<uint8_t> bytes;
	size_t position = 0;
	int calls = 0;

	Error put_data(const uint8_t *p_data, int p_bytes) override {
		calls++;
		bytes.insert(bytes.end(), p_data, p_data + p_bytes);
		return OK;
	}
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override {
		r_sent = p_bytes;
		return put_data(p_data, p_bytes);
	}
	Error get_data(uint8_t *p_buffer, int p_bytes) override {
		calls++;
		const size_t available = std::min(size_t(p_bytes), bytes.size() - position);
		memcpy(p_buffer, bytes.data() + position, available);
		position += available;
		return available == size_t(p_bytes) ? OK : ERR_FILE_EOF;
	}
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override {
		calls++;
		r_received = int(std::min(size_t(p_bytes), bytes.size() - position));
		memcpy(p_buffer, bytes.data() + position, size_t(r_received));
		position += size_t(r_received);
		return OK;
	}
	int get_available_bytes() const override { return int(bytes.size() - position); }
};

std::vector<uint8_t> stream_peer_written(bool p_big_endian, void (*p_write)(StreamPeer &)) {
	Ref<StreamPeerTestMemory> stream;
	stream.instantiate();
	stream->set_big_endian(p_big_endian);
	p_write(**&stream);
	return stream->bytes;
}

TEST(StreamPeerTest, FixedWidthValuesFollowTheByteOrder) {
	using Bytes = std::vector<uint8_t>;
	EXPECT_EQ(stream_peer_written(false, [](StreamPeer &s) { s.put_u16(0x1234); }), (Bytes{ 0x34, 0x12 }));
	EXPECT_EQ(stream_peer_written(true, [](StreamPeer &s) { s.put_u16(0x1234); }), (Bytes{ 0x12, 0x34 }));
	EXPECT_EQ(stream_peer_written(false, [](StreamPeer &s) { s.put_32(-2); }), (Bytes{ 0xFE, 0xFF, 0xFF, 0xFF }));
	EXPECT_EQ(stream_peer_written(true, [](StreamPeer &s) { s.put_u64(0x0102030405060708ull); }),
			(Bytes{ 1, 2, 3, 4, 5, 6, 7, 8 }));
	EXPECT_EQ(stream_peer_written(false, [](StreamPeer &s) { s.put_half(1.0f); }), (Bytes{ 0x00, 0x3C }));
	EXPECT_EQ(stream_peer_written(false, [](StreamPeer &s) { s.put_half(-0.0f); }), (Bytes{ 0x00, 0x00 }));
	EXPECT_EQ(stream_peer_written(false, [](StreamPeer &s) { s.put_half(0.00001f); }), (Bytes{ 0x00, 0x00 }));
	EXPECT_EQ(stream_peer_written(false, [](StreamPeer &s) { s.put_half(70000.0f); }), (Bytes{ 0x00, 0x7C }));
	EXPECT_EQ(stream_peer_written(false, [](StreamPeer &s) { s.put_half(-NAN); }), (Bytes{ 0xFF, 0xFF }));
	EXPECT_EQ(stream_peer_written(true, [](StreamPeer &s) { s.put_float(1.0f); }), (Bytes{ 0x3F, 0x80, 0, 0 }));

	for (const bool big_endian : { false, true }) {
		Ref<StreamPeerTestMemory> stream;
		stream.instantiate();
		stream->set_big_endian(big_endian);
		stream->put_8(-5);
		stream->put_u16(0x1234);
		stream->put_32(-2);
		stream->put_64(-1234567890123ll);
		stream->put_double(2.5);
		stream->put_float(-0.75f);
		EXPECT_EQ(stream->get_8(), -5);
		EXPECT_EQ(stream->get_u16(), 0x1234);
		EXPECT_EQ(stream->get_u32(), 4294967294u);
		EXPECT_EQ(stream->get_64(), -1234567890123ll);
		EXPECT_EQ(stream->get_double(), 2.5);
		EXPECT_EQ(stream->get_float(), -0.75f);
		// An empty stream gives zeros and reports nothing.
		ReportCapture capture;
		EXPECT_EQ(stream->get_32(), 0);
		EXPECT_EQ(capture.count(), 0u);
	}
}

TEST(StreamPeerTest, HalfPrecisionWidensExactly) {
	Ref<StreamPeerTestMemory> stream;
	stream.instantiate();
	stream->bytes = { 0x01, 0x00, 0x00, 0x3C, 0x00, 0xFC };
	EXPECT_EQ(stream->get_half(), std::ldexp(1.0f, -24));
	EXPECT_EQ(stream->get_half(), 1.0f);
	EXPECT_EQ(stream->get_half(), -INFINITY);
}

TEST(StreamPeerTest, StringsCarryTheirByteLength) {
	Ref<StreamPeerTestMemory> stream;
	stream.instantiate();
	{
		ReportCapture capture;
		stream->put_string(String::utf8("a\xC3\xA9"));
	}
	EXPECT_EQ(stream->bytes, (std::vector<uint8_t>{ 2, 0, 0, 0, 'a', ' ' }));
	stream->bytes.clear();
	stream->put_utf8_string(String::utf8("a\xC3\xA9"));
	EXPECT_EQ(stream->bytes, (std::vector<uint8_t>{ 3, 0, 0, 0, 'a', 0xC3, 0xA9 }));
	EXPECT_EQ(text_of(stream->get_utf8_string()), "a\xC3\xA9");

	stream->bytes = { 3, 0, 0, 0, 'a', 0, 'b', 'c' };
	stream->position = 0;
	EXPECT_EQ(text_of(stream->get_string()), "a");
	EXPECT_EQ(stream->position, 7u);
	EXPECT_EQ(text_of(stream->get_string(1)), "c");

	stream->bytes = { 0xFF, 0xFF, 0xFF, 0xFF };
	stream->position = 0;
	ReportCapture capture;
	EXPECT_EQ(text_of(stream->get_string()), "");
	EXPECT_EQ(capture.only().error, "Condition \"p_bytes < 0\" is true. Returning: String()");
}

TEST(StreamPeerTest, VariantsRoundTripAndShortOnesFail) {
	Ref<StreamPeerTestMemory> stream;
	stream.instantiate();
	Array value;
	value.push_back(7);
	value.push_back("text");
	stream->put_var(value);
	const Variant back = stream->get_var();
	ASSERT_EQ(back.get_type(), Variant::ARRAY);
	EXPECT_EQ(text_of(Array(back)[1]), "text");

	// A prefix announcing more than the stream holds.
	stream->bytes = { 100, 0, 0, 0, 1, 2 };
	stream->position = 0;
	ReportCapture capture;
	EXPECT_EQ(stream->get_var().get_type(), Variant::NIL);
	EXPECT_EQ(capture.only().error, "Condition \"err != OK\" is true. Returning: Variant()");
	EXPECT_EQ(stream->position, stream->bytes.size());
}

TEST(StreamPeerTest, ScriptTransfersWrapTheResult) {
	Ref<StreamPeerTestMemory> stream;
	stream.instantiate();
	stream->bytes = { 1, 2 };
	Variant result = stream->call("get_partial_data", 5);
	EXPECT_EQ(int(Array(result)[0]), OK);
	EXPECT_EQ(Vector<uint8_t>(Array(result)[1]).size(), 2);

	stream->calls = 0;
	result = stream->call("put_partial_data", Vector<uint8_t>());
	EXPECT_EQ(int(Array(result)[0]), OK);
	EXPECT_EQ(int(Array(result)[1]), 0);
	EXPECT_EQ(int(stream->call("put_data", Vector<uint8_t>())), OK);
	EXPECT_EQ(stream->calls, 0);

	ReportCapture capture;
	result = stream->call("get_data", -1);
	EXPECT_EQ(int(Array(result)[0]), ERR_OUT_OF_MEMORY);
	EXPECT_TRUE(Vector<uint8_t>(Array(result)[1]).is_empty());
	EXPECT_EQ(stream->calls, 0);
}

} // namespace
