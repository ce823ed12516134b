// MainLoop: the object the frame loop drives, whose steps a script may implement.
#pragma once

#include "core/object/object.h"

// Each step dispatches to the script method of the same name with a leading underscore; without
// one the process steps answer false (go on) and the others do nothing.
class MainLoop : public Object {
	ZMCLASS(MainLoop, Object);

protected:
	static void _bind_methods();

public:
	enum {
		NOTIFICATION_OS_MEMORY_WARNING = 2009,
		NOTIFICATION_TRANSLATION_CHANGED = 2010,
		NOTIFICATION_WM_ABOUT = 2011,
		NOTIFICATION_CRASH = 2012,
		NOTIFICATION_OS_IME_UPDATE = 2013,
		NOTIFICATION_APPLICATION_RESUMED = 2014,
		NOTIFICATION_APPLICATION_PAUSED = 2015,
		NOTIFICATION_APPLICATION_FOCUS_IN = 2016,
		NOTIFICATION_APPLICATION_FOCUS_OUT = 2017,
		NOTIFICATION_TEXT_SERVER_CHANGED = 2018,
		NOTIFICATION_APPLICATION_PIP_MODE_ENTERED = 2019,
		NOTIFICATION_APPLICATION_PIP_MODE_EXITED = 2020,
	};

	~MainLoop() override = default;

	virtual void initialize();
	virtual void iteration_prepare() {}
	// True asks the frame loop to quit after this frame.
	virtual bool physics_process(double p_time);
	virtual void iteration_end() {}
	virtual bool process(double p_time);
	virtual void finalize();
};
