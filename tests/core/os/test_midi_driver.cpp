// MIDIDriver: MIDI bytes, with running status, System Exclusive and real-time bytes, become input events.
#include "core/os/midi_driver.h"

#include "core/input/input.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

struct EventFields {
	int32_t device;
	int32_t channel;
	int32_t message;
	int32_t pitch;
	int32_t velocity;
	int32_t instrument;
	int32_t pressure;
	int32_t controller_number;
	int32_t controller_value;

	bool operator==(const EventFields &p_other) const = default;
};

std::ostream &operator<<(std::ostream &p_stream, const EventFields &p_event) {
	return p_stream << "{device " << p_event.device << ", channel " << p_event.channel << ", message "
					<< p_event.message << ", pitch " << p_event.pitch << ", velocity " << p_event.velocity
					<< ", instrument " << p_event.instrument << ", pressure " << p_event.pressure << ", controller "
					<< p_event.controller_number << "=" << p_event.controller_value << "}";
}

std::vector<EventFields> dispatched;

void record_event(const Ref<InputEvent> &p_event) {
	const Ref<InputEventMIDI> midi = p_event;
	ASSERT_TRUE(midi.is_valid());
	dispatched.push_back({ midi->get_device(), midi->get_channel(), static_cast<int32_t>(midi->get_message()),
			midi->get_pitch(), midi->get_velocity(), midi->get_instrument(), midi->get_pressure(),
			midi->get_controller_number(), midi->get_controller_value() });
}

class MIDIParserTest : public testing::Test {
protected:
	Input *input = nullptr;
	MIDIDriver::Parser parser{ 3 };

	void SetUp() override {
		dispatched.clear();
		input = memnew<Input>();
		input->set_event_dispatcher(record_event);
	}
	void TearDown() override { memdelete(input); }

	std::vector<EventFields> feed(std::initializer_list<uint8_t> p_bytes) {
		for (uint8_t byte : p_bytes) {
			parser.parse_byte(byte);
		}
		input->flush_buffered_events();
		std::vector<EventFields> events = dispatched;
		dispatched.clear();
		return events;
	}
};

// Shorthands for the expected events of device 3.
EventFields note(int32_t p_message, int32_t p_channel, int32_t p_pitch, int32_t p_velocity) {
	return { 3, p_channel, p_message, p_pitch, p_velocity, 0, 0, 0, 0 };
}

EventFields bare(int32_t p_message) {
	return { 3, 0, p_message, 0, 0, 0, 0, 0, 0 };
}

TEST_F(MIDIParserTest, ChannelMessagesAndRunningStatus) {
	EXPECT_EQ(feed({ 0x90, 0x3C, 0x64 }), std::vector<EventFields>{ note(9, 0, 60, 100) });
	// Running status: further data bytes make more messages of the same kind.
	EXPECT_EQ(feed({ 0x3E, 0x00 }), std::vector<EventFields>{ note(9, 0, 62, 0) });
	EXPECT_EQ(feed({ 0xE1, 0x00, 0x40 }), std::vector<EventFields>{ note(14, 1, 8192, 0) });
	EXPECT_EQ(feed({ 0x8F, 0x3C, 0x10 }), std::vector<EventFields>{ note(8, 15, 60, 16) });

	struct Case {
		std::initializer_list<uint8_t> bytes;
		EventFields event;
	};
	const Case cases[] = {
		{ { 0xA2, 0x40, 0x33 }, { 3, 2, 10, 0x40, 0, 0, 0x33, 0, 0 } },
		{ { 0xB0, 0x07, 0x7F }, { 3, 0, 11, 0, 0, 0, 0, 7, 127 } },
		{ { 0xC5, 0x12 }, { 3, 5, 12, 0, 0, 0x12, 0, 0, 0 } },
		{ { 0xD9, 0x55 }, { 3, 9, 13, 0, 0, 0, 0x55, 0, 0 } },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(feed(c.bytes), std::vector<EventFields>{ c.event });
	}
	// One-byte running status: two channel-pressure messages from two data bytes.
	EXPECT_EQ(feed({ 0x13, 0x14 }).size(), 2u);
}

TEST_F(MIDIParserTest, RealTimeBytesPassThroughWithoutDisturbingAMessage) {
	EXPECT_EQ(feed({ 0x90, 0x3C, 0xF8, 0x64 }), (std::vector<EventFields>{ bare(0xF8), note(9, 0, 60, 100) }));
	EXPECT_EQ(feed({ 0xFA, 0xFC, 0xFF }), (std::vector<EventFields>{ bare(0xFA), bare(0xFC), bare(0xFF) }));
}

TEST_F(MIDIParserTest, SystemExclusiveIsSkipped) {
	EXPECT_TRUE(feed({ 0xF0, 0x01, 0x02, 0xF7 }).empty());
	EXPECT_EQ(feed({ 0x80, 0x3C, 0x00 }), std::vector<EventFields>{ note(8, 0, 60, 0) });
	// A status byte also ends an unterminated System Exclusive.
	EXPECT_EQ(feed({ 0xF0, 0x05, 0x90, 0x40, 0x01 }), std::vector<EventFields>{ note(9, 0, 64, 1) });
}

TEST_F(MIDIParserTest, SystemMessagesHaveNoRunningStatus) {
	EXPECT_EQ(feed({ 0xF3, 0x05 }), std::vector<EventFields>{ bare(0xF3) });
	EXPECT_TRUE(feed({ 0x06 }).empty());
	EXPECT_EQ(feed({ 0xF2, 0x01, 0x02 }), std::vector<EventFields>{ bare(0xF2) });
	EXPECT_EQ(feed({ 0xF1, 0x11 }), std::vector<EventFields>{ bare(0xF1) });
	EXPECT_EQ(feed({ 0xF6 }), std::vector<EventFields>{ bare(0xF6) });
}

TEST_F(MIDIParserTest, DataWithoutStatusIsIgnored) {
	EXPECT_TRUE(feed({ 0x10, 0x20, 0x30 }).empty());
}

TEST_F(MIDIParserTest, EventsWaitInTheBufferUntilTheFlushUnlessAccumulationIsOff) {
	parser.parse_byte(0xF8);
	EXPECT_TRUE(dispatched.empty());
	input->flush_buffered_events();
	EXPECT_EQ(dispatched.size(), 1u);

	dispatched.clear();
	input->set_use_accumulated_input(false);
	parser.parse_byte(0xF8);
	EXPECT_EQ(dispatched.size(), 1u);
}

TEST_F(MIDIParserTest, SendingTooFewDataBytesIsReportedAndSendsNothing) {
	ReportCapture capture;
	const uint8_t data[1] = { 0x3C };
	MIDIDriver::send_event(0, 0x90, data, 1);
	input->flush_buffered_events();
	EXPECT_TRUE(dispatched.empty());
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.error, "Condition \"p_data_len < Parser::expected_data(msg)\" is true.");
	EXPECT_EQ(report.function, "send_event");
	EXPECT_EQ(report.file, "core/os/midi_driver");
}

TEST(MIDIDriver, ConnectedInputsComeFromTheDriver) {
	// A driver with two inputs.
	class TwoInputDriver : public MIDIDriver {
	public:
		Error open() override {
			connected_input_names.push_back("Keys");
			connected_input_names.push_back("Pads");
			return OK;
		}
		void close() override { connected_input_names.clear(); }
	};
	TwoInputDriver driver;
	EXPECT_EQ(MIDIDriver::get_singleton(), &driver);
	EXPECT_TRUE(driver.get_connected_inputs().is_empty());
	driver.open();
	EXPECT_EQ(driver.get_connected_inputs().size(), 2);
	EXPECT_EQ(driver.get_connected_inputs()[1], String("Pads"));
}

} // namespace
