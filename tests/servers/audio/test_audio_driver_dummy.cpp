// The dummy audio driver: its channel table, on-request mixing and the driver registry's order.
#include "servers/audio/audio_driver_dummy.h"
#include "servers/audio/audio_driver_registry.h"
#include "servers/audio/audio_server.h"
#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AudioDummyTest : public testing::Test {
protected:
	AudioServer *server = nullptr;
	AudioDriverDummy *driver = nullptr;

	void SetUp() override {
		server = memnew<AudioServer>();
		driver = AudioDriverRegistry::get_dummy_driver();
		driver->set_use_threads(false);
		driver->set_mix_rate(48000);
		driver->set_speaker_mode(AudioServer::SPEAKER_MODE_STEREO);
	}
	void TearDown() override {
		driver->finish();
		AudioDriver::clear_singleton();
		memdelete(server);
	}
	void start() {
		ASSERT_EQ(driver->init(), OK);
		driver->set_singleton();
		server->init();
	}
};

TEST_F(AudioDummyTest, ChannelsFollowTheSpeakerMode) {
	const struct {
		AudioServer::SpeakerMode mode;
		int32_t channels;
	} cases[] = {
		{ AudioServer::SPEAKER_MODE_STEREO, 2 },
		{ AudioServer::SPEAKER_SURROUND_31, 4 },
		{ AudioServer::SPEAKER_SURROUND_51, 8 },
		{ AudioServer::SPEAKER_SURROUND_71, 16 },
	};
	for (const auto &c : cases) {
		driver->set_speaker_mode(c.mode);
		EXPECT_EQ(driver->get_channels(), c.channels) << int(c.mode);
	}
	EXPECT_STREQ(driver->get_name(), "Dummy");
	EXPECT_EQ(driver, AudioDriverDummy::get_dummy_singleton());
}

// More frames than the driver's own buffer holds: every requested sample is written, in order,
// and nothing after the request is touched.
TEST_F(AudioDummyTest, MixesExactlyTheRequestedFramesInChunks) {
	const struct {
		AudioServer::SpeakerMode mode;
		int32_t frames;
	} cases[] = {
		{ AudioServer::SPEAKER_MODE_STEREO, 800 },
		{ AudioServer::SPEAKER_MODE_STEREO, 2500 },
		{ AudioServer::SPEAKER_SURROUND_51, 1600 },
	};
	for (const auto &c : cases) {
		driver->set_speaker_mode(c.mode);
		start();
		const size_t samples = size_t(c.frames) * size_t(driver->get_channels());
		std::vector<int32_t> buffer(samples + 8, 0x5a5a5a5a);
		const uint64_t mixed_before = server->get_mixed_frames();
		driver->mix_audio(c.frames, buffer.data());
		EXPECT_EQ(server->get_mixed_frames() - mixed_before, uint64_t(c.frames));
		for (size_t i = 0; i < samples; i++) {
			ASSERT_EQ(buffer[i], 0) << "sample " << i << " of " << c.frames << " frames";
		}
		for (size_t i = samples; i < buffer.size(); i++) {
			ASSERT_EQ(buffer[i], 0x5a5a5a5a) << "written past the request at " << i;
		}
		driver->finish();
	}
}

TEST_F(AudioDummyTest, MixingOnRequestIsRefusedWhileInactiveOrThreaded) {
	int32_t buffer[16] = {};
	{
		ReportCapture capture;
		driver->mix_audio(4, buffer);
		EXPECT_EQ(capture.only().error, "Condition \"!active.is_set()\" is true.");
	}
	start();
	driver->set_use_threads(true);
	{
		ReportCapture capture;
		driver->mix_audio(4, buffer);
		EXPECT_EQ(capture.only().error, "Condition \"use_threads == true\" is true.");
	}
	driver->set_use_threads(false);
	EXPECT_EQ(server->get_mixed_frames(), 0u);
}

class AudioDummyThreadTest : public LinuxOSFixture {};

// With its own thread the driver keeps pulling sound from the server without being asked.
TEST_F(AudioDummyThreadTest, ThreadedDriverMixesOnItsOwn) {
	AudioServer *server = memnew<AudioServer>();
	AudioDriverDummy *driver = AudioDriverRegistry::get_dummy_driver();
	driver->set_use_threads(true);
	ASSERT_EQ(driver->init(), OK);
	driver->set_singleton();
	server->init();
	for (int i = 0; i < 2000 && server->get_mixed_frames() == 0; i++) {
		os->delay_usec(1000);
	}
	driver->finish();
	EXPECT_GT(server->get_mixed_frames(), 0u);
	driver->set_use_threads(false);
	AudioDriver::clear_singleton();
	memdelete(server);
}

// At one frame a second the thread sleeps about 17 minutes between mixes: finish() must wake it, not
// wait the period out (the test would then hang).
TEST_F(AudioDummyThreadTest, FinishWakesTheMixingThreadMidPeriod) {
	AudioServer *server = memnew<AudioServer>();
	AudioDriverDummy *driver = AudioDriverRegistry::get_dummy_driver();
	driver->set_use_threads(true);
	driver->set_mix_rate(1);
	ASSERT_EQ(driver->init(), OK);
	driver->set_singleton();
	server->init();
	// Long enough for the thread to be inside its wait.
	os->delay_usec(20000);
	const uint64_t started = os->get_ticks_usec();
	driver->finish();
	EXPECT_LT(os->get_ticks_usec() - started, uint64_t(60) * 1000000);
	driver->set_use_threads(false);
	driver->set_mix_rate(48000);
	AudioDriver::clear_singleton();
	memdelete(server);
}

class AudioTestDriverStandIn : public AudioDriver {
public:
	bool fail = false;
	const char *get_name() const override { return "StandIn"; }
	Error init() override { return fail ? ERR_CANT_OPEN : OK; }
	void start() override {}
	int32_t get_mix_rate() const override { return 44100; }
	AudioServer::SpeakerMode get_speaker_mode() const override { return AudioServer::SPEAKER_MODE_STEREO; }
	void lock() override {}
	void unlock() override {}
	void finish() override {}
};

TEST(AudioDriverRegistryTest, DummyStaysLastAndTakesOverFromAFailingDriver) {
	static AudioTestDriverStandIn stand_in;
	const int32_t count = AudioDriverRegistry::get_driver_count();
	ASSERT_EQ(AudioDriverRegistry::get_driver(count - 1), AudioDriverRegistry::get_dummy_driver());
	AudioDriverRegistry::add_driver(&stand_in);
	ASSERT_EQ(AudioDriverRegistry::get_driver_count(), count + 1);
	EXPECT_EQ(AudioDriverRegistry::get_driver(count - 1), &stand_in);
	EXPECT_EQ(AudioDriverRegistry::get_driver(count), AudioDriverRegistry::get_dummy_driver());

	AudioDriverRegistry::initialize(count - 1);
	EXPECT_EQ(AudioDriver::get_singleton(), &stand_in);

	// The chosen driver fails: the search goes on and ends at the dummy driver.
	stand_in.fail = true;
	AudioDriverDummy *dummy = AudioDriverRegistry::get_dummy_driver();
	dummy->set_use_threads(false);
	AudioDriverRegistry::initialize(count - 1);
	EXPECT_EQ(AudioDriver::get_singleton(), dummy);
	dummy->finish();
	AudioDriver::clear_singleton();

	ReportCapture capture;
	EXPECT_EQ(AudioDriverRegistry::get_driver(count + 1), nullptr);
	EXPECT_EQ(capture.count(), 1u);
}

} // namespace
