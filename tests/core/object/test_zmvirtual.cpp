// Overridable virtual methods: the script first, then the native extension, else the default and,
// for a required one, a single report per run.
#include "core/object/zmvirtual.h"

#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/object_zmextension.h"
#include "core/os/memory.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Each required virtual below is missed by one test only: its report is printed once per process.
class ZMVirtualProbe : public Object {
	ZMCLASS(ZMVirtualProbe, Object);

protected:
	static void _bind_methods() {}

public:
	ZMVIRTUAL_CONST(bool, _is_ready)
	ZMVIRTUAL_CONST(String, _describe, int32_t)
	ZMVIRTUAL(void, _touch)
	ZMVIRTUAL_CONST(Ref<Resource>, _make_resource)
	ZMVIRTUAL_CONST(Error, _check, double)
	ZMVIRTUAL_CONST(int64_t, _count, int64_t)
	ZMVIRTUAL_CONST_REQUIRED(String, _required_plain)
	ZMVIRTUAL_CONST_REQUIRED(String, _required_extension)
	ZMVIRTUAL_CONST_REQUIRED(String, _required_script)

	// The engine operation behind a virtual: default first, then the wrapper.
	String describe(int32_t p_number) const {
		String result = "default";
		_zmvirtual__describe_call(p_number, result);
		return result;
	}
};

// A script that defines `_describe(n)` and `_is_ready` with a wrong argument count.
class ZMVirtualProbeScript : public ScriptInstance {
public:
	std::vector<std::string> *calls = nullptr;

	bool has_method(const StringName &p_name) const override { return p_name == StringName("_describe"); }
	Variant callp(const StringName &p_name, const Variant **p_args, int p_count, CallableCallError &r_error) override {
		calls->push_back(String(p_name).utf8().get_data());
		if (p_name == StringName("_describe") && p_count == 1) {
			return String("script ") + String(*p_args[0]);
		}
		if (p_name == StringName("_is_ready")) {
			r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
			return Variant();
		}
		if (p_name == StringName("_required_script")) {
			return 42; // Converted to the declared String.
		}
		r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
		return Variant();
	}
};

struct ZMVirtualExtensionLog {
	std::map<std::string, int> lookups;
	std::map<std::string, int> calls;
	std::map<std::string, uint32_t> hashes;
	int64_t last_integer = 0;
};
ZMVirtualExtensionLog zmvirtual_log;

std::string zmvirtual_text(const StringName *p_name) {
	return String(*p_name).utf8().get_data();
}

// The extension implements every probe virtual except _required_extension and _touch.
void *zmvirtual_lookup(void *, const StringName *p_name, uint32_t p_hash) {
	const std::string name = zmvirtual_text(p_name);
	zmvirtual_log.lookups[name]++;
	zmvirtual_log.hashes[name] = p_hash;
	if (name == "_required_extension" || name == "_touch") {
		return nullptr;
	}
	return &zmvirtual_log;
}

void zmvirtual_dispatch(void *, const StringName *p_name, void *p_data, const void **p_args, void *r_ret) {
	EXPECT_EQ(p_data, &zmvirtual_log);
	const std::string name = zmvirtual_text(p_name);
	zmvirtual_log.calls[name]++;
	if (name == "_is_ready") {
		*static_cast<uint8_t *>(r_ret) = 2;
	} else if (name == "_describe") {
		zmvirtual_log.last_integer = *static_cast<const int64_t *>(p_args[0]);
		*static_cast<String *>(r_ret) = "extension";
	} else if (name == "_check") {
		EXPECT_EQ(*static_cast<const double *>(p_args[0]), 0.25);
		*static_cast<int32_t *>(r_ret) = ERR_BUSY;
	} else if (name == "_count") {
		// Left unwritten: the result reads as zero.
	}
	// _make_resource leaves its holder null.
}

class ZMVirtualTest : public testing::Test {
protected:
	ObjectZMExtension extension;
	int instance = 0;
	std::vector<std::string> script_calls;
	std::vector<ZMVirtualProbe *> objects;

	void SetUp() override {
		ClassDB::register_class<ZMVirtualProbe>();
		zmvirtual_log = ZMVirtualExtensionLog();
		extension.class_name = "ZMVirtualFoo";
		extension.parent_class_name = "ZMVirtualProbe";
		extension.is_abstract = true;
		extension.get_virtual_call_data2 = zmvirtual_lookup;
		extension.call_virtual_with_data = zmvirtual_dispatch;
		extension.create_zmtype();
		ClassDB::register_extension_class(&extension);
	}

	void TearDown() override {
		for (ZMVirtualProbe *object : objects) {
			memdelete(object);
		}
		ClassDB::unregister_extension_class(extension.class_name);
	}

	ZMVirtualProbe *make(bool p_script, bool p_extension) {
		ZMVirtualProbe *object = memnew<ZMVirtualProbe>();
		objects.push_back(object);
		if (p_extension) {
			ClassDB::set_object_extension_instance(object, "ZMVirtualFoo", &instance);
		}
		if (p_script) {
			ZMVirtualProbeScript *script = memnew<ZMVirtualProbeScript>();
			script->calls = &script_calls;
			object->set_script_instance(script);
		}
		return object;
	}
};

TEST_F(ZMVirtualTest, WithoutScriptOrExtensionTheDefaultStandsAndRequiredReportsOncePerRun) {
	ZMVirtualProbe *first = make(false, false);
	ZMVirtualProbe *second = make(false, false);
	EXPECT_EQ(first->describe(3), "default");
	bool ready = true;
	EXPECT_FALSE(first->_zmvirtual__is_ready_call(ready));
	EXPECT_TRUE(ready);
	EXPECT_FALSE(first->_zmvirtual__touch_call());

	ReportCapture capture;
	String text = "unchanged";
	EXPECT_FALSE(first->_zmvirtual__required_plain_call(text));
	EXPECT_FALSE(first->_zmvirtual__required_plain_call(text));
	EXPECT_FALSE(second->_zmvirtual__required_plain_call(text));
	EXPECT_EQ(text, "unchanged");
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error,
			"Required virtual method ZMVirtualProbe::_required_plain must be overridden before calling.");
	EXPECT_EQ(capture.only().function, "_zmvirtual__required_plain_call");
	EXPECT_EQ(capture.only().message, "");
	EXPECT_EQ(capture.only().type, ERROR_TYPE_ERROR);
	EXPECT_TRUE(zmvirtual_log.lookups.empty());
}

TEST_F(ZMVirtualTest, ScriptImplementationRunsAndAFailedScriptCallFallsThroughSilently) {
	ZMVirtualProbe *scripted = make(true, false);
	EXPECT_EQ(scripted->describe(7), "script 7");

	ReportCapture capture;
	bool ready = false;
	EXPECT_FALSE(scripted->_zmvirtual__is_ready_call(ready));
	String text;
	// The script's int result is converted to the declared String.
	EXPECT_TRUE(scripted->_zmvirtual__required_script_call(text));
	EXPECT_EQ(text, "42");
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(script_calls, (std::vector<std::string>{ "_describe", "_is_ready", "_required_script" }));

	EXPECT_TRUE(scripted->_zmvirtual__describe_overridden());
	EXPECT_FALSE(scripted->_zmvirtual__is_ready_overridden());
}

TEST_F(ZMVirtualTest, ExtensionIsResolvedOncePerObjectAndValuesCrossInNativeForm) {
	ZMVirtualProbe *object = make(false, true);
	EXPECT_EQ(object->describe(-1), "extension");
	EXPECT_EQ(object->describe(5), "extension");
	EXPECT_EQ(zmvirtual_log.last_integer, 5);
	object->describe(-1);
	EXPECT_EQ(zmvirtual_log.last_integer, -1);
	EXPECT_EQ(zmvirtual_log.calls["_describe"], 3);

	bool ready = false;
	EXPECT_TRUE(object->_zmvirtual__is_ready_call(ready));
	EXPECT_TRUE(ready);
	Error error = OK;
	EXPECT_TRUE(object->_zmvirtual__check_call(0.25, error));
	EXPECT_EQ(error, ERR_BUSY);
	int64_t count = 99;
	EXPECT_TRUE(object->_zmvirtual__count_call(int64_t(3), count));
	EXPECT_EQ(count, 0);
	Ref<Resource> made = memnew<Resource>();
	EXPECT_TRUE(object->_zmvirtual__make_resource_call(made));
	EXPECT_TRUE(made.is_null());

	// An absent answer is remembered too.
	EXPECT_FALSE(object->_zmvirtual__touch_call());
	EXPECT_FALSE(object->_zmvirtual__touch_call());
	EXPECT_FALSE(object->_zmvirtual__touch_overridden());
	EXPECT_TRUE(object->_zmvirtual__is_ready_overridden());
	EXPECT_EQ(zmvirtual_log.lookups["_describe"], 1);
	EXPECT_EQ(zmvirtual_log.lookups["_touch"], 1);

	// Another object of the class asks for itself.
	ZMVirtualProbe *other = make(false, true);
	EXPECT_FALSE(other->_zmvirtual__touch_call());
	EXPECT_EQ(zmvirtual_log.lookups["_touch"], 2);
}

TEST_F(ZMVirtualTest, ExtensionLookupHashDescribesTheDeclaredSignature) {
	ZMVirtualProbe *object = make(false, true);
	object->describe(1);
	bool ready = false;
	object->_zmvirtual__is_ready_call(ready);
	Error error = OK;
	object->_zmvirtual__check_call(0.25, error);

	MethodInfo describe(PropertyInfo(Variant::STRING, String()), "_describe");
	describe.flags = METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST;
	describe.arguments.push_back(PropertyInfo(Variant::INT, String()));
	describe.arguments_metadata.push_back(3);
	EXPECT_EQ(zmvirtual_log.hashes["_describe"], describe.compute_signature_hash());

	MethodInfo is_ready(PropertyInfo(Variant::BOOL, String()), "_is_ready");
	is_ready.flags = 12;
	EXPECT_EQ(zmvirtual_log.hashes["_is_ready"], is_ready.compute_signature_hash());

	MethodInfo check(PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(),
							 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM, StringName("Error")),
			"_check");
	check.flags = 12;
	check.arguments.push_back(PropertyInfo(Variant::FLOAT, String()));
	check.arguments_metadata.push_back(10);
	EXPECT_EQ(zmvirtual_log.hashes["_check"], check.compute_signature_hash());
	EXPECT_NE(zmvirtual_log.hashes["_check"], zmvirtual_log.hashes["_is_ready"]);
}

TEST_F(ZMVirtualTest, ScriptWinsOverExtensionAndMissingRequiredNamesTheExtensionClass) {
	ZMVirtualProbe *both = make(true, true);
	EXPECT_EQ(both->describe(2), "script 2");
	EXPECT_EQ(zmvirtual_log.calls.count("_describe"), 0u);
	// The script refuses _is_ready, so the extension answers.
	bool ready = false;
	EXPECT_TRUE(both->_zmvirtual__is_ready_call(ready));
	EXPECT_TRUE(ready);

	ReportCapture capture;
	String text;
	EXPECT_FALSE(both->_zmvirtual__required_extension_call(text));
	EXPECT_FALSE(make(false, true)->_zmvirtual__required_extension_call(text));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error,
			"Required virtual method ZMVirtualFoo::_required_extension must be overridden before calling.");
}

} // namespace
