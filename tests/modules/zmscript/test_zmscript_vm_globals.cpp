// Tests of what compiled code reads of the language: globals, engine-class constants and the tracking switches.
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_opcodes.h"
#include "tests/modules/zmscript/zmscript_vm_test_support.h"

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/variant/array.h"

namespace {

using namespace ZMScriptBytecode;

class ZMScriptVMGlobalsTest : public testing::Test {
protected:
	ZMScriptLanguage *language = nullptr;

	void SetUp() override {
		language = memnew<ZMScriptLanguage>();
		language->_add_global("Object", Variant(memnew<ZMScriptNativeClass>(StringName("Object"))));
		language->_add_global("RefCounted", Variant(memnew<ZMScriptNativeClass>(StringName("RefCounted"))));
		language->_add_global("ANSWER", 42);
		language->add_named_global_constant("Settings", "named");
	}
	void TearDown() override { memdelete(language); }
};

TEST_F(ZMScriptVMGlobalsTest, IndexedAndNamedGlobals) {
	const int *answer_index = language->get_global_map().getptr("ANSWER");
	ASSERT_NE(answer_index, nullptr);
	struct Case {
		const char *named;
		Variant result;
	};
	const Case cases[] = { { "Settings", Array({ 42, "named" }) }, { "Missing", Variant() } };
	for (const Case &test : cases) {
		ZMScriptByteCodeGenerator gen;
		gen.write_start(nullptr, "globals", true, Variant(), ZMScriptDataType());
		gen.start_parameters();
		gen.end_parameters();
		const ZMAddress indexed = zm_temp(gen);
		gen.write_store_global(indexed, *answer_index);
		const ZMAddress named = zm_temp(gen);
		gen.write_store_named_global(named, test.named);
		Vector<ZMAddress> elements;
		elements.push_back(indexed);
		elements.push_back(named);
		const ZMAddress result = zm_temp(gen);
		gen.write_construct_array(result, elements);
		gen.write_return(result, false);
		gen.pop_temporary();
		gen.pop_temporary();
		gen.pop_temporary();
		ZMScriptFunctionPtr function = zm_finish(gen);
		EXPECT_EQ(zm_run(*function, {}), test.result) << test.named;
	}
}

TEST_F(ZMScriptVMGlobalsTest, EngineClassCastsAndTypedReturns) {
	Object *plain = memnew<Object>();
	Ref<RefCounted> counted = Ref<RefCounted>(memnew<RefCounted>());
	struct Case {
		const char *name;
		Variant value;
		const char *class_name;
		Variant cast;
		Variant returned;
	};
	const Case cases[] = {
		{ "object as its class", Variant(plain), "Object", Variant(plain), Variant(plain) },
		{ "object as a class it does not derive from", Variant(plain), "RefCounted", Variant(), Variant() },
		{ "derived object as its base", Variant(counted), "Object", Variant(counted), Variant(counted) },
		{ "int", 7, "Object", 7, Variant() },
	};
	for (const Case &test : cases) {
		const ZMScriptDataType type = ZMScriptDataType::make_native(test.class_name);
		ZMScriptByteCodeGenerator cast_gen;
		cast_gen.write_start(nullptr, "cast", true, Variant(), ZMScriptDataType());
		const ZMAddress value = zm_param(cast_gen, "value");
		cast_gen.start_parameters();
		cast_gen.end_parameters();
		const ZMAddress result = zm_temp(cast_gen);
		cast_gen.write_cast(result, value, type);
		cast_gen.write_return(result, false);
		cast_gen.pop_temporary();
		ZMScriptFunctionPtr cast = zm_finish(cast_gen);
		EXPECT_TRUE(cast_gen.get_error().is_empty());
		EXPECT_EQ(zm_run(*cast, { test.value }), test.cast) << test.name;

		ZMScriptByteCodeGenerator return_gen;
		return_gen.write_start(nullptr, "typed", true, Variant(), type);
		const ZMAddress returned = zm_param(return_gen, "value");
		return_gen.start_parameters();
		return_gen.end_parameters();
		return_gen.write_return(returned, true);
		ZMScriptFunctionPtr typed = zm_finish(return_gen);
		EXPECT_EQ(zm_run(*typed, { test.value }), test.returned) << test.name;
	}
	memdelete(plain);

	// An engine class without an entry in the global table is a compile error, not a wild read.
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "unknown", true, Variant(), ZMScriptDataType());
	const ZMAddress value = zm_param(gen, "value");
	gen.start_parameters();
	gen.end_parameters();
	gen.write_cast(value, value, ZMScriptDataType::make_native("NoSuchClass"));
	EXPECT_EQ(gen.get_error(), String("The engine class \"NoSuchClass\" is not known to scripts."));
	ZMScriptFunctionPtr function = zm_finish(gen);
}

TEST_F(ZMScriptVMGlobalsTest, TrackingSwitchesDecideLinesAndLocalRecords) {
	for (bool tracking : { false, true }) {
		language->track_call_stack = tracking;
		language->track_local_variables = tracking;
		ZMScriptByteCodeGenerator gen;
		gen.write_start(nullptr, "tracked", true, Variant(), ZMScriptDataType());
		zm_param(gen, "a");
		gen.start_parameters();
		gen.end_parameters();
		gen.write_newline(2);
		gen.start_block();
		const ZMAddress inner = zm_local(gen, "inner");
		gen.write_assign(inner, zm_const(gen, 1));
		gen.write_newline(3);
		gen.end_block();
		gen.write_newline(4);
		ZMScriptFunctionPtr function = zm_finish(gen);
		const std::vector<std::string> sequence = zmscript_opcode_sequence(*function);
		const std::vector<std::string> expected = tracking
				? std::vector<std::string>{ "OP_LINE", "OP_COPY", "OP_LINE", "OP_LINE", "OP_END" }
				: std::vector<std::string>{ "OP_COPY", "OP_END" };
		EXPECT_EQ(sequence, expected) << tracking;
		EXPECT_EQ(function->stack_debug.size(), tracking ? 3 : 0);
		List<ZMScriptFunction::StackMember> live;
		function->debug_get_stack_member_state(3, &live);
		EXPECT_EQ(live.size(), tracking ? 2 : 0);
		EXPECT_EQ(zm_run(*function, { 5 }), Variant());
	}
}

} // namespace
