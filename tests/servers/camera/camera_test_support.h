// Test support: a camera server over a rendering server on the dummy back end, and a probe for signals.
#pragma once

#include "servers/camera/camera_feed.h"
#include "servers/camera/camera_server.h"
#include "tests/core/object/signal_probe.h"
#include "tests/servers/rendering/rendering_server_test_support.h"

#include <string>
#include <vector>

class CameraServerTestBase : public RenderingServerTestBase {
protected:
	CameraServer *camera = nullptr;
	std::vector<std::string> log;
	SignalProbe *probe = nullptr;

	void SetUp() override {
		RenderingServerTestBase::SetUp();
		camera = CameraServer::create();
		probe = memnew<SignalProbe>();
		probe->log = &log;
	}
	void TearDown() override {
		memdelete(camera);
		memdelete(probe);
		RenderingServerTestBase::TearDown();
	}
};
