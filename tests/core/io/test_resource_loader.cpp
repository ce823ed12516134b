// ResourceLoader: the registry, the choice of loader, the cache modes, shared and threaded loads, and the queries.
#include "core/io/resource_loader.h"

#include "core/object/class_db.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Recognises one extension; each load makes a fresh Resource named after the path, after an
// optional action (a nested load, a pause).
class LoaderTestProbe : public ResourceFormatLoader {
	ZMCLASS(LoaderTestProbe, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	String extension = "probe";
	bool fail = false;
	std::atomic<int> loads{ 0 };
	std::atomic<int> entered{ 0 };
	std::function<void(const String &)> during_load;

	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back(extension); }
	bool exists(const String &p_path) const override { return p_path.ends_with("present." + extension); }
	Ref<Resource> load(const String &p_path, const String &, Error *r_error, bool, float *, CacheMode) override {
		loads++;
		if (during_load) {
			during_load(p_path);
		}
		if (fail) {
			if (r_error) {
				*r_error = ERR_FILE_CORRUPT;
			}
			return Ref<Resource>();
		}
		Ref<Resource> resource;
		resource.instantiate();
		resource->set_name(p_path.get_file());
		if (r_error) {
			*r_error = OK;
		}
		return resource;
	}
};

// Loader threads sleep between polls: this OS really sleeps, on any thread.
class LoaderTestOS : public TestOS {
public:
	void delay_usec(uint32_t p_usec) const override { std::this_thread::sleep_for(std::chrono::microseconds(p_usec)); }
};

class ResourceLoaderTest : public testing::Test {
protected:
	Vector<Ref<ResourceFormatLoader>> added;
	WorkerThreadPool *pool = nullptr;
	LoaderTestOS *os = nullptr;

	void SetUp() override {
		os = memnew<LoaderTestOS>();
		ClassDB::register_class<Resource>();
		ClassDB::register_class<ResourceFormatLoader>();
		ClassDB::register_class<ResourceLoader::LoadToken>();
		ClassDB::register_class<LoaderTestProbe>();
		// Classes finish their set-up on the main thread before pool threads create them.
		Ref<Resource> warm_up;
		warm_up.instantiate();
	}

	void TearDown() override {
		ResourceLoader::shutdown_load_tasks();
		for (const Ref<ResourceFormatLoader> &loader : added) {
			ResourceLoader::remove_resource_format_loader(loader);
		}
		added.clear();
		if (pool) {
			memdelete(pool);
		}
		memdelete(os);
	}

	Ref<LoaderTestProbe> add_probe(const String &p_extension = "probe", bool p_front = false) {
		Ref<LoaderTestProbe> probe;
		probe.instantiate();
		probe->extension = p_extension;
		ResourceLoader::add_resource_format_loader(probe, p_front);
		added.push_back(probe);
		return probe;
	}

	void make_pool(int p_threads) {
		pool = memnew<WorkerThreadPool>(true);
		pool->init(p_threads, 0.5f);
	}
};

TEST_F(ResourceLoaderTest, RegistryHoldsSixtyFourAndFrontLoadersComeFirst) {
	const int before = ResourceLoader::get_loader_count();
	for (int i = before; i < ResourceLoader::MAX_LOADERS; i++) {
		add_probe("ext" + int_to_string(i));
	}
	Ref<LoaderTestProbe> extra;
	extra.instantiate();
	{
		ReportCapture capture;
		ResourceLoader::add_resource_format_loader(extra);
		EXPECT_EQ(capture.only().error, "Condition \"registry.loader_count >= MAX_LOADERS\" is true.");
	}
	EXPECT_EQ(ResourceLoader::get_loader_count(), ResourceLoader::MAX_LOADERS);
	for (const Ref<ResourceFormatLoader> &loader : added) {
		ResourceLoader::remove_resource_format_loader(loader);
	}
	added.clear();
	{
		ReportCapture capture;
		ResourceLoader::remove_resource_format_loader(extra);
		EXPECT_EQ(capture.only().error, "Condition \"i >= registry.loader_count\" is true.");
	}

	Ref<LoaderTestProbe> back = add_probe("probe");
	Ref<LoaderTestProbe> front = add_probe("probe", true);
	front->fail = true;
	// The front loader is asked first; its failure lets the next recognising loader serve.
	Error error = FAILED;
	Ref<Resource> loaded = ResourceLoader::load("res://loader_test/front.probe", "", ResourceFormatLoader::CACHE_MODE_IGNORE,
			&error);
	EXPECT_TRUE(loaded.is_valid());
	EXPECT_EQ(error, OK);
	EXPECT_EQ(front->loads, 1);
	EXPECT_EQ(back->loads, 1);
}

TEST_F(ResourceLoaderTest, UnrecognisedAndFailedLoadsReport) {
	Ref<LoaderTestProbe> probe = add_probe();
	const struct {
		const char *path;
		const char *hint;
		const char *message;
		Error error;
	} cases[] = {
		{ "res://loader_test/x.unknown", "", "No loader found for resource: res://loader_test/x.unknown (expected type: unknown)",
				ERR_FILE_UNRECOGNIZED },
		{ "res://loader_test/x.unknown", "Texture2D",
				"No loader found for resource: res://loader_test/x.unknown (expected type: Texture2D)",
				ERR_FILE_UNRECOGNIZED },
		{ "res://loader_test/bad.probe", "", "Failed loading resource: res://loader_test/bad.probe.", ERR_FILE_CORRUPT },
	};
	probe->fail = true;
	for (const auto &entry : cases) {
		ReportCapture capture;
		Error error = OK;
		EXPECT_TRUE(ResourceLoader::load(entry.path, entry.hint, ResourceFormatLoader::CACHE_MODE_REUSE, &error).is_null());
		EXPECT_EQ(error, entry.error);
		EXPECT_EQ(capture.only().message, entry.message);
	}
}

TEST_F(ResourceLoaderTest, ReuseReturnsTheCachedResourceAndIgnoreReadsAgain) {
	Ref<LoaderTestProbe> probe = add_probe();
	Ref<Resource> first = ResourceLoader::load("res://loader_test/cached.probe");
	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(first->get_path(), "res://loader_test/cached.probe");
	EXPECT_EQ(ResourceLoader::load("res://loader_test/cached.probe"), first);
	EXPECT_EQ(ResourceLoader::load("loader_test/./cached.probe"), first);
	EXPECT_EQ(probe->loads, 1);

	Ref<Resource> fresh = ResourceLoader::load("res://loader_test/cached.probe", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(fresh.is_valid());
	EXPECT_NE(fresh, first);
	EXPECT_EQ(fresh->get_path(), "res://loader_test/cached.probe");
	EXPECT_EQ(ResourcePathCache::lookup("res://loader_test/cached.probe"), first);
	EXPECT_EQ(probe->loads, 2);

	// Exists: the cache first, then the loaders.
	EXPECT_TRUE(ResourceLoader::exists("res://loader_test/cached.probe"));
	EXPECT_TRUE(ResourceLoader::exists("res://loader_test/present.probe"));
	EXPECT_FALSE(ResourceLoader::exists("res://loader_test/absent.probe"));
}

TEST_F(ResourceLoaderTest, ALoaderThatLoadsItsOwnPathOnTheSameThreadGetsBusy) {
	Ref<LoaderTestProbe> probe = add_probe();
	Error nested_error = OK;
	bool nested_null = false;
	probe->during_load = [&](const String &p_path) {
		nested_null = ResourceLoader::load(p_path, "", ResourceFormatLoader::CACHE_MODE_REUSE, &nested_error).is_null();
	};
	ReportCapture capture;
	EXPECT_TRUE(ResourceLoader::load("res://loader_test/self.probe").is_valid());
	EXPECT_TRUE(nested_null);
	EXPECT_EQ(nested_error, ERR_BUSY);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ResourceLoaderTest, TwoThreadsLoadingOnePathRunTheLoaderOnce) {
	Ref<LoaderTestProbe> probe = add_probe();
	std::atomic<bool> release{ false };
	probe->during_load = [&](const String &) {
		while (!release) {
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	};
	Ref<Resource> results[2];
	std::thread first([&] { results[0] = ResourceLoader::load("res://loader_test/shared.probe"); });
	while (probe->loads == 0) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	std::thread second([&] { results[1] = ResourceLoader::load("res://loader_test/shared.probe"); });
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	release = true;
	first.join();
	second.join();
	EXPECT_EQ(probe->loads, 1);
	ASSERT_TRUE(results[0].is_valid());
	EXPECT_EQ(results[0], results[1]);
}

TEST_F(ResourceLoaderTest, ThreadedRequestsShareATokenUntilTheLastGet) {
	make_pool(4);
	Ref<LoaderTestProbe> probe = add_probe();
	const String path = "res://loader_test/threaded.probe";
	EXPECT_EQ(ResourceLoader::load_threaded_get_status(path), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
	EXPECT_EQ(ResourceLoader::load_threaded_request(path), OK);
	EXPECT_EQ(ResourceLoader::load_threaded_request(path), OK);
	Error error = FAILED;
	Ref<Resource> first = ResourceLoader::load_threaded_get(path, &error);
	EXPECT_EQ(error, OK);
	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(ResourceLoader::load_threaded_get_status(path), ResourceLoader::THREAD_LOAD_LOADED);
	EXPECT_EQ(ResourceLoader::load_threaded_get(path, &error), first);
	EXPECT_TRUE(ResourceLoader::load_threaded_get(path, &error).is_null());
	EXPECT_EQ(error, ERR_INVALID_PARAMETER);
	EXPECT_EQ(probe->loads, 1);
}

TEST_F(ResourceLoaderTest, PoolLoadsWaitingOnEachOtherBothFinish) {
	make_pool(4);
	Ref<LoaderTestProbe> probe = add_probe();
	// a needs b and b needs a: two pool threads each wait for the other's path. The loader may still
	// run after the gets return, so it uses only the probe's own state.
	LoaderTestProbe *state = probe.ptr();
	probe->during_load = [state](const String &p_path) {
		state->entered++;
		while (state->entered < 2) {
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		const String other = p_path.ends_with("a.probe") ? "res://loader_test/b.probe" : "res://loader_test/a.probe";
		// On the thread that took the other's task over, the nested load of its own path is busy.
		ResourceLoader::load(other);
	};
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://loader_test/a.probe"), OK);
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://loader_test/b.probe"), OK);
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://loader_test/a.probe").is_valid());
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://loader_test/b.probe").is_valid());
}

TEST_F(ResourceLoaderTest, ShutdownReleasesWaitersAndForgetsRequests) {
	make_pool(4);
	Ref<LoaderTestProbe> probe = add_probe();
	std::atomic<bool> release{ false };
	probe->during_load = [&](const String &) {
		while (!release) {
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	};
	ASSERT_EQ(ResourceLoader::load_threaded_request("res://loader_test/slow.probe"), OK);
	while (probe->loads == 0) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	std::thread releaser([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		release = true;
	});
	ResourceLoader::shutdown_load_tasks();
	releaser.join();
	Error error = OK;
	EXPECT_TRUE(ResourceLoader::load_threaded_get("res://loader_test/slow.probe", &error).is_null());
	EXPECT_EQ(error, ERR_INVALID_PARAMETER);
}

TEST_F(ResourceLoaderTest, UidSideFilesAndRecognisedSuffixes) {
	TempDir dir;
	Ref<LoaderTestProbe> probe = add_probe();
	dir.write("a.probe.uid", "uid://ba\n");
	dir.write("b.probe.uid", "uid://ba \n");
	EXPECT_EQ(probe->get_resource_uid(dir.str("a.probe")), 34);
	EXPECT_EQ(probe->get_resource_uid(dir.str("b.probe")), ResourceUID::INVALID_ID);
	EXPECT_EQ(probe->get_resource_uid(dir.str("c.probe")), ResourceUID::INVALID_ID);
	EXPECT_TRUE(probe->recognize_path("res://X.PROBE"));
	EXPECT_FALSE(probe->recognize_path("res://xprobe"));
	// A bare loader handles no type, so it recognises nothing for one.
	EXPECT_FALSE(probe->recognize_path("res://x.probe", "Texture2D"));
	probe->extension = ".tar.gz";
	EXPECT_TRUE(probe->recognize_path("res://x.TAR.GZ"));
}

} // namespace
