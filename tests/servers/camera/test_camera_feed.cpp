// CameraFeed: its state, activation with overrides, frames and the signals they queue.
#include "servers/camera/camera_feed.h"

#include "core/io/image.h"
#include "core/object/class_db.h"
#include "core/object/script_instance.h"
#include "tests/servers/camera/camera_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class CameraFeedTest : public CameraServerTestBase {
protected:
	Ref<CameraFeed> make_watched_feed() {
		Ref<CameraFeed> feed(memnew<CameraFeed>());
		probe->label = "feed";
		feed->connect("format_changed", bound_record("format"));
		feed->connect("frame_changed", bound_record("frame"));
		return feed;
	}

	Callable bound_record(const char *p_signal) const {
		const Variant name = p_signal;
		const Variant *arguments[1] = { &name };
		return Callable(probe, "record").bindp(arguments, 1);
	}

public:
	static Ref<Image> make_frame(int32_t p_width, int32_t p_height, Image::Format p_format = Image::FORMAT_RGB8) {
		Vector<uint8_t> data;
		data.resize(p_width * p_height * (p_format == Image::FORMAT_RGB8 ? 3 : 1));
		return Ref<Image>(memnew<Image>(p_width, p_height, false, p_format, data));
	}

	std::vector<std::string> flushed_log() {
		message_queue->flush();
		std::vector<std::string> taken;
		taken.swap(log);
		return taken;
	}
};

TEST_P(CameraFeedTest, NewFeedState) {
	const Ref<CameraFeed> feed(memnew<CameraFeed>());
	EXPECT_EQ(feed->get_name(), "???");
	EXPECT_EQ(feed->get_datatype(), CameraFeed::FEED_RGB);
	EXPECT_EQ(feed->get_position(), CameraFeed::FEED_UNSPECIFIED);
	EXPECT_EQ(feed->get_transform(), Transform2D(1, 0, 0, -1, 0, 1));
	EXPECT_FALSE(feed->is_active());
	EXPECT_EQ(feed->get_image_width(), 0);
	EXPECT_TRUE(feed->get_formats().is_empty());
	EXPECT_FALSE(feed->set_format(0, Dictionary()));
	EXPECT_TRUE(feed->get_plane_texture(CameraServer::FEED_Y_IMAGE).is_valid());
	EXPECT_NE(feed->get_plane_texture(CameraServer::FEED_Y_IMAGE), feed->get_plane_texture(CameraServer::FEED_CBCR_IMAGE));
}

TEST_P(CameraFeedTest, InactiveFeedsDropFramesButNullFramesAreReported) {
	const Ref<CameraFeed> feed = make_watched_feed();
	ReportCapture reports;
	feed->set_rgb_image(make_frame(4, 4));
	EXPECT_EQ(reports.count(), 0u);
	feed->set_rgb_image(Ref<Image>());
	feed->set_ycbcr_images(make_frame(4, 4), Ref<Image>());
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"p_rgb_img.is_null()\" is true.");
	EXPECT_EQ(reports.reports()[1].error, "Condition \"p_cbcr_img.is_null()\" is true.");
	EXPECT_EQ(feed->get_image_width(), 0);
	EXPECT_TRUE(flushed_log().empty());
}

TEST_P(CameraFeedTest, FramesQueueFormatThenFrameSignals) {
	const Ref<CameraFeed> feed = make_watched_feed();
	const RID plane = feed->get_plane_texture(CameraServer::FEED_RGBA_IMAGE);
	feed->set_active(true);
	feed->set_rgb_image(make_frame(640, 480));
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(flushed_log(), (std::vector<std::string>{ "feed.record(format)", "feed.record(frame)" }));
	EXPECT_EQ(feed->get_image_width(), 640);
	EXPECT_EQ(feed->get_image_height(), 480);

	// Same size and type: only the frame changes, whatever the pixel format.
	feed->set_rgb_image(make_frame(640, 480, Image::FORMAT_L8));
	EXPECT_EQ(flushed_log(), std::vector<std::string>{ "feed.record(frame)" });

	// A new type at the same size is a new format.
	feed->set_ycbcr_image(make_frame(640, 480));
	EXPECT_EQ(flushed_log(), (std::vector<std::string>{ "feed.record(format)", "feed.record(frame)" }));
	EXPECT_EQ(feed->get_datatype(), CameraFeed::FEED_YCBCR);

	// Two planes: only the Y plane's size counts.
	feed->set_ycbcr_images(make_frame(640, 480), make_frame(320, 240));
	flushed_log();
	feed->set_ycbcr_images(make_frame(640, 480), make_frame(16, 16));
	EXPECT_EQ(flushed_log(), std::vector<std::string>{ "feed.record(frame)" });
	EXPECT_EQ(feed->get_datatype(), CameraFeed::FEED_YCBCR_SEP);
	EXPECT_EQ(feed->get_plane_texture(CameraServer::FEED_RGBA_IMAGE), plane);
}

TEST_P(CameraFeedTest, ExternalFramesNeedNoActivation) {
	const Ref<CameraFeed> feed = make_watched_feed();
	feed->set_external(128, 64);
	feed->set_external(128, 64);
	EXPECT_EQ(flushed_log(),
			(std::vector<std::string>{ "feed.record(format)", "feed.record(frame)", "feed.record(frame)" }));
	EXPECT_EQ(feed->get_datatype(), CameraFeed::FEED_EXTERNAL);
	EXPECT_EQ(feed->get_image_width(), 128);
	EXPECT_FALSE(feed->is_active());
}

TEST_P(CameraFeedTest, PlaneIndicesOutsideTheTwoPlanesAreRefused) {
	const Ref<CameraFeed> feed(memnew<CameraFeed>());
	ReportCapture reports;
	EXPECT_TRUE(feed->get_plane_texture(CameraServer::FeedImage(2)).is_null());
	EXPECT_EQ(feed->get_texture_tex_id(CameraServer::FeedImage(-1)), 0u);
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].error, "Index p_which = 2 is out of bounds (CameraServer::FEED_IMAGES = 2).");
}

// A capture source that refuses to start and counts what it is asked.
class CameraFeedRefusing : public CameraFeed {
public:
	int activations = 0;
	int deactivations = 0;
	bool accept = false;
	bool activate_feed() override {
		activations++;
		return accept;
	}
	void deactivate_feed() override { deactivations++; }
};

TEST_P(CameraFeedTest, ActivationFollowsTheCaptureSource) {
	Ref<CameraFeedRefusing> feed(memnew<CameraFeedRefusing>());
	feed->set_active(true);
	EXPECT_FALSE(feed->is_active());
	EXPECT_EQ(feed->activations, 1);
	feed->set_active(false);
	EXPECT_EQ(feed->deactivations, 0);

	feed->accept = true;
	feed->set_active(true);
	feed->set_active(true);
	EXPECT_TRUE(feed->is_active());
	EXPECT_EQ(feed->activations, 2);
	feed->set_active(false);
	EXPECT_FALSE(feed->is_active());
	EXPECT_EQ(feed->deactivations, 1);
}

TEST_P(CameraFeedTest, ScriptRegistration) {
	const Ref<CameraFeed> feed(memnew<CameraFeed>());
	List<MethodInfo> methods;
	ClassDB::get_method_list("CameraFeed", &methods, true);
	EXPECT_EQ(methods.size(), 17);
	EXPECT_TRUE(ClassDB::has_signal("CameraFeed", "frame_changed"));
	EXPECT_TRUE(ClassDB::has_signal("CameraFeed", "format_changed"));
	EXPECT_EQ(ClassDB::get_integer_constant("CameraFeed", "FEED_EXTERNAL"), 4);
	EXPECT_EQ(ClassDB::get_integer_constant("CameraFeed", "FEED_BACK"), 2);
	EXPECT_EQ(ClassDB::get_integer_constant("CameraServer", "FEED_CBCR_IMAGE"), 1);
	EXPECT_EQ(ClassDB::get_integer_constant("CameraServer", "FEED_Y_IMAGE"), 0);
	EXPECT_FALSE(ClassDB::has_integer_constant("CameraServer", "FEED_IMAGES"));

	feed->set("feed_is_active", true);
	EXPECT_TRUE(feed->is_active());
	feed->call("set_name", "Front");
	EXPECT_EQ(String(feed->call("get_name")), "Front");
}

// A script that implements only the overrides it is given answers for; the others fall through.
class CameraFeedScript : public ScriptInstance {
public:
	std::map<std::string, Variant> answers;
	std::vector<std::string> calls;

	Variant callp(const StringName &p_method, const Variant **, int, CallableCallError &r_error) override {
		const std::string name = String(p_method).utf8().get_data();
		calls.push_back(name);
		const auto answer = answers.find(name);
		if (answer == answers.end()) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		r_error.error = CallableCallError::CALL_OK;
		return answer->second;
	}
};

TEST_P(CameraFeedTest, ScriptOverridesAnswerFirst) {
	const Ref<CameraFeed> feed(memnew<CameraFeed>());
	CameraFeedScript *script = memnew<CameraFeedScript>();
	script->answers["_activate_feed"] = false;
	script->answers["_set_format"] = 1;
	feed->set_script_instance(script);

	feed->set_active(true);
	EXPECT_FALSE(feed->is_active());
	EXPECT_TRUE(feed->set_format(2, Dictionary()));
	// No _get_formats in the script: the base answer, an empty list.
	EXPECT_TRUE(feed->get_formats().is_empty());
	EXPECT_EQ(script->calls, (std::vector<std::string>{ "_activate_feed", "_set_format", "_get_formats" }));

	script->answers["_activate_feed"] = true;
	feed->set_active(true);
	EXPECT_TRUE(feed->is_active());
	feed->set_active(false);
	EXPECT_FALSE(feed->is_active());
	EXPECT_EQ(script->calls.back(), "_deactivate_feed");
}

// Records which texture calls the frames make, in the caller's order.
class CameraRecordingRenderingServer : public RenderingServerDefault {
public:
	using RenderingServerDefault::RenderingServerDefault;
	std::vector<std::string> calls;
	void texture_2d_update(RID p_texture, const Ref<Image> &p_image, int p_layer) override {
		calls.push_back("update " + std::to_string(p_texture.get_id()) + " " + std::to_string(p_image->get_width()));
		RenderingServerDefault::texture_2d_update(p_texture, p_image, p_layer);
	}
	void texture_replace(RID p_texture, RID p_by_texture) override {
		calls.push_back("replace " + std::to_string(p_texture.get_id()));
		RenderingServerDefault::texture_replace(p_texture, p_by_texture);
	}
};

class CameraFeedTextureTest : public CameraServerTestBase {
protected:
	CameraRecordingRenderingServer *recorder = nullptr;
	void SetUp() override {
		CameraServerTestBase::SetUp();
		finish_server();
		memdelete(server);
		recorder = memnew<CameraRecordingRenderingServer>(threaded());
		server = recorder;
		server->init();
		finished = false;
	}
};

TEST_P(CameraFeedTextureTest, NewShapesReplaceThePlanesAndEqualShapesUpdateThem) {
	const Ref<CameraFeed> feed(memnew<CameraFeed>());
	const std::string y_plane = std::to_string(feed->get_plane_texture(CameraServer::FEED_Y_IMAGE).get_id());
	const std::string cbcr_plane = std::to_string(feed->get_plane_texture(CameraServer::FEED_CBCR_IMAGE).get_id());
	feed->set_active(true);
	feed->set_rgb_image(CameraFeedTest::make_frame(8, 4));
	feed->set_rgb_image(CameraFeedTest::make_frame(8, 4));
	feed->set_ycbcr_images(CameraFeedTest::make_frame(8, 4), CameraFeedTest::make_frame(4, 2));
	feed->set_ycbcr_images(CameraFeedTest::make_frame(8, 4), CameraFeedTest::make_frame(2, 2));
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{
									   "replace " + y_plane,
									   "update " + y_plane + " 8",
									   "replace " + y_plane,
									   "replace " + cbcr_plane,
									   "update " + y_plane + " 8",
									   "update " + cbcr_plane + " 2",
							   }));
	EXPECT_EQ(feed->get_plane_texture(CameraServer::FEED_Y_IMAGE).get_id(), std::stoull(y_plane));
}

INSTANTIATE_TEST_SUITE_P(CameraFeed, CameraFeedTextureTest, testing::Values(false, true), rendering_server_mode_name);

INSTANTIATE_TEST_SUITE_P(CameraFeed, CameraFeedTest, testing::Values(false, true), rendering_server_mode_name);

TEST(CameraFeedWithoutServersTest, ReportsAndKeepsIdZero) {
	ASSERT_EQ(CameraServer::get_singleton(), nullptr);
	ReportCapture reports;
	{
		const Ref<CameraFeed> feed(memnew<CameraFeed>());
		EXPECT_EQ(feed->get_id(), 0);
	}
	ASSERT_GE(reports.count(), 1u);
	EXPECT_EQ(reports.reports()[0].message, "");
	EXPECT_EQ(reports.reports()[0].error, "A CameraFeed needs the CameraServer for its id.");
}

} // namespace
