// Fuzz target for the records that script and language extensions hand back: a value decoded from
// the input is the answer of every overridable method, and each operation converts it; the same
// value drives a placeholder instance's update.
// Built on demand: tools/fuzz script_records
#include "core/core_globals.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/placeholder_script_instance.h"
#include "core/object/property_info.h"
#include "core/object/script_language_extension.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cstddef>
#include <cstdint>

namespace {

// Answers every method with the fuzzed value.
class FuzzAnswerInstance : public ScriptInstance {
public:
	Variant answer;

	bool has_method(const StringName &) const override { return true; }
	Variant callp(const StringName &, const Variant **, int, CallableCallError &r_error) override {
		r_error.error = CallableCallError::CALL_OK;
		return answer;
	}
};

void fuzz_language_operations(ScriptLanguageExtension *p_language) {
	p_language->get_built_in_templates("Node");
	List<String> functions;
	List<ScriptLanguage::ValidationError> errors;
	List<ScriptLanguage::ValidationWarning> warnings;
	HashMap<int32_t, bool> safe_lines;
	p_language->validate("", "", &functions, &errors, &warnings, &safe_lines);
	List<ScriptLanguage::CompletionOption> options;
	bool force = false;
	String hint;
	p_language->complete_code("", "", nullptr, &options, force, hint);
	for (ScriptLanguage::CompletionOption &option : options) {
		option.get_option_characteristics("ab");
	}
	ScriptLanguage::SymbolLookup lookup;
	p_language->lookup_code("", "", "", nullptr, lookup);
	List<String> names;
	List<Variant> values;
	p_language->debug_get_stack_level_locals(0, &names, &values);
	p_language->debug_get_stack_level_members(0, &names, &values);
	p_language->debug_get_globals(&names, &values);
	p_language->debug_get_current_stack_info();
	List<MethodInfo> methods;
	p_language->get_public_functions(&methods);
	p_language->get_public_annotations(&methods);
	List<ScriptLanguage::PublicConstant> constants;
	p_language->get_public_constants(&constants);
	String base;
	String icon;
	bool is_abstract = false;
	bool is_tool = false;
	p_language->get_global_class_name("", &base, &icon, &is_abstract, &is_tool);
	// The implementation is not trusted to stay inside the capacity; nothing is written here.
	p_language->profiling_get_frame_data(nullptr, 0);
}

void fuzz_script_operations(ScriptExtension *p_script) {
	List<MethodInfo> methods;
	p_script->get_script_method_list(&methods);
	p_script->get_script_signal_list(&methods);
	List<PropertyInfo> properties;
	p_script->get_script_property_list(&properties);
	HashMap<StringName, Variant> constants;
	p_script->get_constants(&constants);
	HashMap<StringName, bool> members;
	p_script->get_members(&members);
	p_script->get_method_info("f");
	p_script->get_script_method_argument_count("f");
	Variant default_value;
	p_script->get_property_default_value("p", default_value);
}

void fuzz_placeholder_update(const Variant &p_value) {
	List<PropertyInfo> properties;
	HashMap<StringName, Variant> values;
	if (p_value.get_type() == Variant::ARRAY) {
		const Array entries = p_value;
		for (int64_t i = 0; i < entries.size(); i++) {
			properties.push_back(PropertyInfo::from_dict(entries[i]));
			values[StringName("p" + int_to_string(i))] = entries[i];
		}
	} else if (p_value.get_type() == Variant::DICTIONARY) {
		const Dictionary entries = p_value;
		const Array keys = entries.keys();
		for (int64_t i = 0; i < keys.size(); i++) {
			values[StringName(String(keys[i]))] = entries[keys[i]];
			properties.push_back(PropertyInfo(entries[keys[i]].get_type(), String(keys[i])));
		}
	}
	Object owner;
	PlaceHolderScriptInstance placeholder(nullptr, Ref<Script>(), &owner);
	placeholder.update(properties, values);
	placeholder.update(properties, HashMap<StringName, Variant>());
	placeholder.set("p0", p_value);
	Variant read;
	placeholder.get("p0", read);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	Variant::register_types();
	ClassDB::register_class<ScriptLanguageExtension>(true);
	ClassDB::register_class<ScriptExtension>(true);
	CoreGlobals::print_error_messages = false;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	Variant value;
	if (decode_variant(value, p_data, int(p_size), nullptr, false) != OK) {
		return 0;
	}

	ScriptLanguageExtension *language = memnew<ScriptLanguageExtension>();
	FuzzAnswerInstance *language_answers = memnew<FuzzAnswerInstance>();
	language_answers->answer = value;
	language->set_script_instance(language_answers);
	fuzz_language_operations(language);
	memdelete(language);

	Ref<ScriptExtension> script;
	script.instantiate();
	FuzzAnswerInstance *script_answers = memnew<FuzzAnswerInstance>();
	script_answers->answer = value;
	script->set_script_instance(script_answers);
	fuzz_script_operations(script.ptr());
	script->set_script_instance(nullptr);

	fuzz_placeholder_update(value);
	return 0;
}
