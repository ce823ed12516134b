// Test support for packed scenes and the text format: small node and resource classes, fixture files,
// and a fixture that registers the text loader and saver for one test.
#pragma once

#include "core/config/project_settings.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "core/object/property_info.h"
#include "scene/main/instance_placeholder.h"
#include "scene/main/node.h"
#include "scene/resources/packed_scene.h"
#include "scene/resources/resource_format_text.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A resource with a plain value, a resource reference and a typed integer array.
class SceneTestItem : public Resource {
	ZMCLASS(SceneTestItem, Resource);

	Variant value;
	Ref<Resource> other;
	Array numbers;

protected:
	static void _bind_methods();

public:
	SceneTestItem() { numbers.set_typed(Variant::INT, StringName(), Variant()); }
	void set_value(const Variant &p_value) { value = p_value; }
	Variant get_value() const { return value; }
	void set_other(const Ref<Resource> &p_other) { other = p_other; }
	Ref<Resource> get_other() const { return other; }
	void set_numbers(const Array &p_numbers) { numbers = p_numbers; }
	Array get_numbers() const { return numbers; }
};

// A node with stored properties of the kinds scenes carry, a signal and a method that records its calls.
class SceneTestNode : public Node {
	ZMCLASS(SceneTestNode, Node);

	int64_t count = 0;
	String label;
	Ref<Resource> item;
	Node *target = nullptr;
	Array targets;
	Array values;
	Dictionary links;

protected:
	static void _bind_methods();

public:
	Array received;

	// Keys typed as nodes, values untyped.
	SceneTestNode() : links(Dictionary(), Variant::OBJECT, "Node", Variant(), Variant::NIL, StringName(), Variant()) {}

	void set_count(int64_t p_count) { count = p_count; }
	int64_t get_count() const { return count; }
	void set_label(const String &p_label) { label = p_label; }
	String get_label() const { return label; }
	void set_item(const Ref<Resource> &p_item) { item = p_item; }
	Ref<Resource> get_item() const { return item; }
	void set_target(Node *p_target) { target = p_target; }
	Node *get_target() const { return target; }
	void set_targets(const Array &p_targets) { targets = p_targets; }
	Array get_targets() const { return targets; }
	void set_values(const Array &p_values) { values = p_values; }
	void set_links(const Dictionary &p_links) { links = p_links; }
	Dictionary get_links() const { return links; }
	Array get_values() const { return values; }
	void record(const Variant &p_a, const Variant &p_b, const Variant &p_c) {
		received = Array{ p_a, p_b, p_c };
	}
	void record_two(const Variant &p_a, const Variant &p_b) { received = Array{ p_a, p_b }; }
};

class RenderingServerDefault;

// A rendering server on the dummy back end for the lifetime of the object, for tests that make 2D nodes.
class PackedSceneDummyRenderingServer {
	RenderingServerDefault *server = nullptr;

public:
	PackedSceneDummyRenderingServer();
	~PackedSceneDummyRenderingServer();
};

std::string scene_fixture_path(const std::string &p_name);
std::string scene_fixture_bytes(const std::string &p_name);
String scene_text(const std::string &p_text);
std::string scene_std(const String &p_text);
std::string scene_read_file(const std::string &p_path);

// Registers the classes, the text loader (at the front) and the text saver; removes them afterwards.
class PackedSceneFixture : public TestOSFixture {
protected:
	Ref<ResourceFormatLoaderText> loader;
	Ref<ResourceFormatSaverText> saver;
	TempDir dir;
	uint32_t objects_before = 0;
	// Maps "res://" onto the temporary directory while the test runs.
	std::unique_ptr<ProjectSettings> project;

	void SetUp() override;
	void TearDown() override;

	// Copies a named fixture into the temporary directory and returns its path there.
	String copy_fixture(const std::string &p_name, const std::string &p_as = std::string());
	// Writes text to a file of the temporary directory and returns its path.
	String write_file(const std::string &p_name, const std::string &p_text);
	Ref<PackedScene> load_scene(const String &p_path, Error *r_error = nullptr);
};

// Frees a node tree when the test ends.
struct SceneTreeHolder {
	Node *root = nullptr;
	explicit SceneTreeHolder(Node *p_root) : root(p_root) {}
	~SceneTreeHolder() {
		if (root) {
			memdelete(root);
		}
	}
	SceneTreeHolder(const SceneTreeHolder &) = delete;
	SceneTreeHolder &operator=(const SceneTreeHolder &) = delete;
};
