// CameraServer: feed ids, the feed list, the monitoring gate and the script registration.
#include "servers/camera/camera_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/string/print_string.h"
#include "servers/camera/camera_feed.h"

CameraServer *CameraServer::create() {
	if (create_function) {
		return create_function();
	}
	return memnew<CameraServer>();
}

CameraServer::CameraServer() {
	singleton = this;
}

CameraServer::~CameraServer() {
	singleton = nullptr;
}

void CameraServer::set_monitoring_feeds(bool p_monitoring_feeds) {
	monitoring_feeds = p_monitoring_feeds;
}

int32_t CameraServer::find_free_id() {
	int32_t candidate = 0;
	bool taken = true;
	while (taken) {
		candidate++;
		taken = false;
		for (const Ref<CameraFeed> &feed : feeds) {
			if (feed->get_id() == candidate) {
				taken = true;
				break;
			}
		}
	}
	return candidate;
}

void CameraServer::add_feed(const Ref<CameraFeed> &p_feed) {
	ERR_FAIL_COND(p_feed.is_null());
	feeds.push_back(p_feed);
	if (is_verbose_printing_enabled()) {
		print_line("CameraServer: Registered camera " + p_feed->get_name() + " with ID " +
				String::num_int64(p_feed->get_id()) + " and position " + String::num_int64(p_feed->get_position()) +
				" at index " + String::num_int64(feeds.size() - 1));
	}
	emit_signal("camera_feed_added", p_feed->get_id());
}

void CameraServer::remove_feed(const Ref<CameraFeed> &p_feed) {
	for (int64_t i = 0; i < feeds.size(); i++) {
		if (feeds[i] != p_feed) {
			continue;
		}
		const int32_t feed_id = p_feed->get_id();
		if (is_verbose_printing_enabled()) {
			print_line("CameraServer: Removed camera " + p_feed->get_name() + " with ID " + String::num_int64(feed_id) +
					" and position " + String::num_int64(p_feed->get_position()));
		}
		feeds.remove_at(i);
		emit_signal("camera_feed_removed", feed_id);
		return;
	}
}

Ref<CameraFeed> CameraServer::get_feed_by_id(int32_t p_id) {
	ERR_FAIL_COND_V_MSG(!monitoring_feeds, nullptr,
			"CameraServer is not actively monitoring feeds; call set_monitoring_feeds(true) first.");
	for (const Ref<CameraFeed> &feed : feeds) {
		if (feed->get_id() == p_id) {
			return feed;
		}
	}
	return nullptr;
}

Ref<CameraFeed> CameraServer::get_feed(int32_t p_index) {
	ERR_FAIL_COND_V_MSG(!monitoring_feeds, nullptr,
			"CameraServer is not actively monitoring feeds; call set_monitoring_feeds(true) first.");
	ERR_FAIL_INDEX_V(p_index, feeds.size(), nullptr);
	return feeds[p_index];
}

int32_t CameraServer::get_feed_count() {
	ERR_FAIL_COND_V_MSG(!monitoring_feeds, 0,
			"CameraServer is not actively monitoring feeds; call set_monitoring_feeds(true) first.");
	return feeds.size();
}

Array CameraServer::get_feeds() {
	Array result;
	result.set_typed(Variant::OBJECT, CameraFeed::get_class_name_static(), Variant());
	if (!monitoring_feeds) {
		// The neutral answer is the typed empty array, not a bare one.
		ERR_REPORT(ERR_CONDITION_TEXT(!monitoring_feeds) " Returning: {}",
				"CameraServer is not actively monitoring feeds; call set_monitoring_feeds(true) first.");
		return result;
	}
	const int32_t count = get_feed_count();
	result.resize(count);
	for (int32_t i = 0; i < count; i++) {
		result[i] = get_feed(i);
	}
	return result;
}

void CameraServer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_monitoring_feeds"), &CameraServer::set_monitoring_feeds);
	ClassDB::bind_method(D_METHOD("is_monitoring_feeds"), &CameraServer::is_monitoring_feeds);
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "monitoring_feeds"), "set_monitoring_feeds", "is_monitoring_feeds");
	ClassDB::set_property_default_value(get_class_name_static(), "monitoring_feeds", false);

	ClassDB::bind_method(D_METHOD("get_feed"), &CameraServer::get_feed);
	ClassDB::bind_method(D_METHOD("get_feed_count"), &CameraServer::get_feed_count);
	ClassDB::bind_method(D_METHOD("feeds"), &CameraServer::get_feeds);
	ClassDB::bind_method(D_METHOD("add_feed"), &CameraServer::add_feed);
	ClassDB::bind_method(D_METHOD("remove_feed"), &CameraServer::remove_feed);

	ADD_SIGNAL(MethodInfo("camera_feed_added", PropertyInfo(Variant::INT, "id")));
	ADD_SIGNAL(MethodInfo("camera_feed_removed", PropertyInfo(Variant::INT, "id")));
	ADD_SIGNAL(MethodInfo("camera_feeds_updated"));

	BIND_ENUM_CONSTANT(FEED_RGBA_IMAGE);
	BIND_ENUM_CONSTANT(FEED_YCBCR_IMAGE);
	BIND_ENUM_CONSTANT(FEED_Y_IMAGE);
	BIND_ENUM_CONSTANT(FEED_CBCR_IMAGE);
}
