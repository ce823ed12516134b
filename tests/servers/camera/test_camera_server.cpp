// CameraServer: feed ids, adding and removing with their signals, and the monitoring gate.
#include "servers/camera/camera_server.h"

#include "tests/servers/camera/camera_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

// The probe records the list's two signals.
class CameraServerTest : public CameraServerTestBase {
protected:
	void SetUp() override {
		CameraServerTestBase::SetUp();
		probe->label = "camera";
		camera->connect("camera_feed_added", Callable(probe, "record"));
		camera->connect("camera_feed_removed", Callable(probe, "record"));
	}

	Ref<CameraFeed> add_new_feed() {
		Ref<CameraFeed> feed(memnew<CameraFeed>());
		camera->add_feed(feed);
		return feed;
	}
};

TEST_P(CameraServerTest, NewServerGatesEveryLookup) {
	EXPECT_EQ(CameraServer::get_singleton(), camera);
	EXPECT_FALSE(camera->is_monitoring_feeds());
	ReportCapture reports;
	EXPECT_EQ(camera->get_feed_count(), 0);
	const Array feeds = camera->get_feeds();
	EXPECT_TRUE(feeds.is_empty());
	EXPECT_EQ(feeds.get_typed_class_name(), StringName("CameraFeed"));
	EXPECT_TRUE(camera->get_feed_by_id(1).is_null());
	EXPECT_TRUE(camera->get_feed(0).is_null());
	ASSERT_EQ(reports.count(), 4u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"!monitoring_feeds\" is true. Returning: 0");
	EXPECT_EQ(reports.reports()[1].error, "Condition \"!monitoring_feeds\" is true. Returning: {}");
	EXPECT_EQ(reports.reports()[2].error, "Condition \"!monitoring_feeds\" is true. Returning: nullptr");
	EXPECT_EQ(reports.reports()[0].message,
			"CameraServer is not actively monitoring feeds; call set_monitoring_feeds(true) first.");
}

TEST_P(CameraServerTest, FreeIdsFillTheGaps) {
	EXPECT_EQ(camera->find_free_id(), 1);
	const Ref<CameraFeed> first = add_new_feed();
	const Ref<CameraFeed> second = add_new_feed();
	const Ref<CameraFeed> third = add_new_feed();
	EXPECT_EQ(first->get_id(), 1);
	EXPECT_EQ(second->get_id(), 2);
	EXPECT_EQ(third->get_id(), 3);
	camera->remove_feed(third);
	const Ref<CameraFeed> fourth = add_new_feed();
	EXPECT_EQ(fourth->get_id(), 3);
	camera->remove_feed(first);
	EXPECT_EQ(camera->find_free_id(), 1);

	// Feeds made before either is listed get the same id.
	Ref<CameraFeed> a(memnew<CameraFeed>());
	Ref<CameraFeed> b(memnew<CameraFeed>());
	EXPECT_EQ(a->get_id(), b->get_id());
}

TEST_P(CameraServerTest, AddingAndRemovingEmitAtOnce) {
	const Ref<CameraFeed> feed = add_new_feed();
	camera->add_feed(feed);
	EXPECT_EQ(log, (std::vector<std::string>{ "camera.record(1)", "camera.record(1)" }));
	log.clear();

	camera->set_monitoring_feeds(true);
	EXPECT_EQ(camera->get_feed_count(), 2);
	camera->remove_feed(feed);
	EXPECT_EQ(camera->get_feed_count(), 1);
	EXPECT_EQ(log, std::vector<std::string>{ "camera.record(1)" });

	Ref<CameraFeed> stranger(memnew<CameraFeed>());
	camera->remove_feed(stranger);
	camera->remove_feed(Ref<CameraFeed>());
	EXPECT_EQ(camera->get_feed_count(), 1);
	EXPECT_EQ(log.size(), 1u);

	ReportCapture reports;
	camera->add_feed(Ref<CameraFeed>());
	EXPECT_EQ(reports.only().error, "Condition \"p_feed.is_null()\" is true.");
	EXPECT_EQ(camera->get_feed_count(), 1);
	EXPECT_EQ(log.size(), 1u);
}

TEST_P(CameraServerTest, LookupsWithMonitoringOn) {
	const Ref<CameraFeed> a = add_new_feed();
	const Ref<CameraFeed> b = add_new_feed();
	const Ref<CameraFeed> c = add_new_feed();
	camera->set_monitoring_feeds(true);
	EXPECT_EQ(camera->get_feed_by_id(2), b);
	camera->remove_feed(b);
	ReportCapture reports;
	EXPECT_TRUE(camera->get_feed_by_id(2).is_null());
	EXPECT_EQ(reports.count(), 0u);

	const Array feeds = camera->get_feeds();
	ASSERT_EQ(feeds.size(), 2);
	EXPECT_EQ(Ref<CameraFeed>(feeds[0]), a);
	EXPECT_EQ(Ref<CameraFeed>(feeds[1]), c);

	EXPECT_TRUE(camera->get_feed(-1).is_null());
	EXPECT_TRUE(camera->get_feed(2).is_null());
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[1].error, "Index p_index = 2 is out of bounds (feeds.size() = 2).");
	EXPECT_EQ(log.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(CameraServer, CameraServerTest, testing::Values(false), rendering_server_mode_name);

} // namespace
