// RandomNumberGenerator as scripts see it: its registration, and draws by name that follow RandomPCG.
#include "core/math/random_number_generator.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/call_error.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

class RandomNumberGeneratorTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ClassDB::register_class<RandomNumberGenerator>(); }

	Ref<RandomNumberGenerator> generator;

	void SetUp() override { generator.instantiate(); }

	Variant call(const char *p_method, const std::vector<Variant> &p_args = {}) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : p_args) {
			pointers.push_back(&arg);
		}
		CallableCallError error;
		const Variant result = generator->callp(p_method, pointers.data(), int(pointers.size()), error);
		EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
		return result;
	}
};

TEST_F(RandomNumberGeneratorTest, RegistersItsMethodsAndProperties) {
	EXPECT_TRUE(ClassDB::can_instantiate("RandomNumberGenerator"));
	EXPECT_EQ(ClassDB::get_parent_class("RandomNumberGenerator"), StringName("RefCounted"));

	struct Row {
		const char *name;
		int arguments;
		bool is_const;
		std::vector<Variant> defaults;
	};
	const std::vector<Row> rows = {
		{ "set_seed", 1, false, {} },
		{ "get_seed", 0, false, {} },
		{ "set_state", 1, false, {} },
		{ "get_state", 0, true, {} },
		{ "randi", 0, false, {} },
		{ "randf", 0, false, {} },
		{ "randfn", 2, false, { Variant(0.0), Variant(1.0) } },
		{ "randf_range", 2, false, {} },
		{ "randi_range", 2, false, {} },
		{ "rand_weighted", 1, false, {} },
		{ "randomize", 0, false, {} },
	};
	List<MethodInfo> methods;
	ClassDB::get_method_list("RandomNumberGenerator", &methods, true);
	std::vector<std::string> names;
	for (const MethodInfo &method : methods) {
		names.push_back(text_of(method.name));
	}
	std::vector<std::string> expected_names;
	for (const Row &row : rows) {
		expected_names.push_back(row.name);
		SCOPED_TRACE(row.name);
		MethodBind *bind = ClassDB::get_method("RandomNumberGenerator", row.name);
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_argument_count(), row.arguments);
		EXPECT_EQ(bind->is_const(), row.is_const);
		ASSERT_EQ(bind->get_default_argument_count(), int32_t(row.defaults.size()));
		for (size_t i = 0; i < row.defaults.size(); i++) {
			EXPECT_EQ(*bind->get_default_argument_ptr(row.arguments - int(row.defaults.size()) + int(i)), row.defaults[i]);
		}
	}
	EXPECT_EQ(names, expected_names);

	for (const char *property : { "seed", "state" }) {
		SCOPED_TRACE(property);
		bool valid = false;
		EXPECT_EQ(ClassDB::class_get_default_property_value("RandomNumberGenerator", property, &valid), Variant(0));
		EXPECT_TRUE(valid);
	}
	EXPECT_EQ(ClassDB::get_property_setter("RandomNumberGenerator", "seed"), StringName("set_seed"));
	EXPECT_EQ(ClassDB::get_property_getter("RandomNumberGenerator", "state"), StringName("get_state"));
}

TEST_F(RandomNumberGeneratorTest, NewGeneratorsStartFromTheClock) {
	EXPECT_NE(uint64_t(generator->get_seed()), 0u);
	EXPECT_NE(generator->get_seed(), RandomPCG::DEFAULT_SEED);
	// The clock counts microseconds: the second generator is made at a later one.
	const auto first_made = std::chrono::steady_clock::now();
	while (std::chrono::steady_clock::now() - first_made < std::chrono::microseconds(2)) {
	}
	Ref<RandomNumberGenerator> later;
	later.instantiate();
	EXPECT_NE(later->get_seed(), generator->get_seed());
}

TEST_F(RandomNumberGeneratorTest, DrawsByNameFollowTheEngineGenerator) {
	RandomPCG reference(9001);
	generator->set("seed", 9001);
	EXPECT_EQ(generator->get("seed"), Variant(9001));

	EXPECT_EQ(call("randi"), Variant(int64_t(reference.rand())));
	EXPECT_EQ(call("randf"), Variant(reference.randf()));
	EXPECT_EQ(call("randfn"), Variant(reference.randfn(0.0f, 1.0f)));
	EXPECT_EQ(call("randfn", { 10.0, 2.0 }), Variant(reference.randfn(10.0f, 2.0f)));
	EXPECT_EQ(call("randf_range", { -4.0, 4.0 }), Variant(reference.random(-4.0f, 4.0f)));
	EXPECT_EQ(call("randi_range", { 10, 1 }), Variant(reference.random(int32_t(10), int32_t(1))));
	EXPECT_EQ(call("randi_range", { 5, 5 }), Variant(5));

	PackedFloat32Array weights;
	weights.push_back(0.0f);
	weights.push_back(0.0f);
	weights.push_back(1.0f);
	EXPECT_EQ(call("rand_weighted", { weights }), Variant(2));
	EXPECT_EQ(reference.rand_weighted(weights), 2);
	EXPECT_EQ(call("get_state"), Variant(int64_t(reference.get_state())));
}

TEST_F(RandomNumberGeneratorTest, SavedStateReplaysTheDraws) {
	generator->set_seed(42);
	const Variant saved = generator->get("state");
	std::vector<Variant> first;
	for (int i = 0; i < 4; i++) {
		first.push_back(call("randi"));
	}
	generator->set("state", saved);
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(call("randi"), first[i]) << i;
	}
	EXPECT_EQ(generator->get_seed(), 42u);

	// Randomising moves the seed away and keeps the generator drawing.
	call("randomize");
	EXPECT_NE(generator->get_seed(), 42u);
}

} // namespace
