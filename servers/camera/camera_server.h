// CameraServer: the process-wide registry of camera feeds and the source of their ids.
#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/object/type_info.h"
#include "core/os/mutex.h"
#include "core/templates/vector.h"

class CameraFeed;

// Lists the feeds that scripts and extensions add. Every lookup is gated by the monitoring switch;
// adding and removing are not, and their signals go out at once.
class CameraServer : public Object {
	ZMCLASS(CameraServer, Object);

public:
	enum FeedImage {
		FEED_RGBA_IMAGE = 0,
		FEED_YCBCR_IMAGE = 0,
		FEED_Y_IMAGE = 0,
		FEED_CBCR_IMAGE = 1,
		FEED_IMAGES = 2,
	};

	using CreateFunction = CameraServer *(*)();

private:
	static inline CameraServer *singleton = nullptr;

	// Owned for derived servers that feed the list from other threads; the base never locks it.
	Mutex mutex;
	bool monitoring_feeds = false;
	Vector<Ref<CameraFeed>> feeds;

protected:
	static void _bind_methods();

public:
	static inline CreateFunction create_function = nullptr;

	static CameraServer *get_singleton() { return singleton; }
	static CameraServer *create();

	CameraServer();
	~CameraServer() override;

	virtual void set_monitoring_feeds(bool p_monitoring_feeds);
	bool is_monitoring_feeds() const { return monitoring_feeds; }

	// Room for a platform server; the base gives them no work and nothing calls them.
	virtual void feeds_updated() {}
	virtual void handle_application_pause() {}
	virtual void handle_application_resume() {}

	int32_t find_free_id();
	void add_feed(const Ref<CameraFeed> &p_feed);
	void remove_feed(const Ref<CameraFeed> &p_feed);

	Ref<CameraFeed> get_feed_by_id(int32_t p_id);
	Ref<CameraFeed> get_feed(int32_t p_index);
	int32_t get_feed_count();
	Array get_feeds();
};

VARIANT_ENUM_CAST(CameraServer::FeedImage)
