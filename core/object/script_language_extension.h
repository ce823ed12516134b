// ScriptExtension and ScriptLanguageExtension: a script and a script language that an extension or
// a script supplies.
#pragma once

#include "core/object/script_language.h"
#include "core/object/type_info.h"

// A script whose operations an extension implements; the base answers as a script that never
// compiled.
class ScriptExtension : public Script {
	ZMCLASS(ScriptExtension, Script);
};

// A language whose operations an extension implements. The completion and lookup records use the
// values of the three enumerations it publishes.
class ScriptLanguageExtension : public ScriptLanguage {
	ZMCLASS(ScriptLanguageExtension, ScriptLanguage);

protected:
	static void _bind_methods();

public:
	enum LookupResultType : int32_t {
		LOOKUP_RESULT_SCRIPT_LOCATION = ScriptLanguage::LOOKUP_RESULT_SCRIPT_LOCATION,
		LOOKUP_RESULT_CLASS = ScriptLanguage::LOOKUP_RESULT_CLASS,
		LOOKUP_RESULT_CLASS_CONSTANT = ScriptLanguage::LOOKUP_RESULT_CLASS_CONSTANT,
		LOOKUP_RESULT_CLASS_PROPERTY = ScriptLanguage::LOOKUP_RESULT_CLASS_PROPERTY,
		LOOKUP_RESULT_CLASS_METHOD = ScriptLanguage::LOOKUP_RESULT_CLASS_METHOD,
		LOOKUP_RESULT_CLASS_SIGNAL = ScriptLanguage::LOOKUP_RESULT_CLASS_SIGNAL,
		LOOKUP_RESULT_CLASS_ENUM = ScriptLanguage::LOOKUP_RESULT_CLASS_ENUM,
		LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE = ScriptLanguage::LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE,
		LOOKUP_RESULT_CLASS_ANNOTATION = ScriptLanguage::LOOKUP_RESULT_CLASS_ANNOTATION,
		LOOKUP_RESULT_LOCAL_CONSTANT = ScriptLanguage::LOOKUP_RESULT_LOCAL_CONSTANT,
		LOOKUP_RESULT_LOCAL_VARIABLE = ScriptLanguage::LOOKUP_RESULT_LOCAL_VARIABLE,
		LOOKUP_RESULT_MAX = ScriptLanguage::LOOKUP_RESULT_MAX,
	};

	enum CodeCompletionLocation : int32_t {
		LOCATION_LOCAL = ScriptLanguage::LOCATION_LOCAL,
		LOCATION_PARENT_MASK = ScriptLanguage::LOCATION_PARENT_MASK,
		LOCATION_OTHER_USER_CODE = ScriptLanguage::LOCATION_OTHER_USER_CODE,
		LOCATION_OTHER = ScriptLanguage::LOCATION_OTHER,
	};

	enum CodeCompletionKind : int32_t {
		CODE_COMPLETION_KIND_CLASS = ScriptLanguage::CODE_COMPLETION_KIND_CLASS,
		CODE_COMPLETION_KIND_FUNCTION = ScriptLanguage::CODE_COMPLETION_KIND_FUNCTION,
		CODE_COMPLETION_KIND_SIGNAL = ScriptLanguage::CODE_COMPLETION_KIND_SIGNAL,
		CODE_COMPLETION_KIND_VARIABLE = ScriptLanguage::CODE_COMPLETION_KIND_VARIABLE,
		CODE_COMPLETION_KIND_MEMBER = ScriptLanguage::CODE_COMPLETION_KIND_MEMBER,
		CODE_COMPLETION_KIND_ENUM = ScriptLanguage::CODE_COMPLETION_KIND_ENUM,
		CODE_COMPLETION_KIND_CONSTANT = ScriptLanguage::CODE_COMPLETION_KIND_CONSTANT,
		CODE_COMPLETION_KIND_NODE_PATH = ScriptLanguage::CODE_COMPLETION_KIND_NODE_PATH,
		CODE_COMPLETION_KIND_FILE_PATH = ScriptLanguage::CODE_COMPLETION_KIND_FILE_PATH,
		CODE_COMPLETION_KIND_PLAIN_TEXT = ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT,
		CODE_COMPLETION_KIND_KEYWORD = ScriptLanguage::CODE_COMPLETION_KIND_KEYWORD,
		CODE_COMPLETION_KIND_MAX = ScriptLanguage::CODE_COMPLETION_KIND_MAX,
	};

	// Until the overridable-method protocol answers them, these take its "nothing answers" results.
	String get_name() const override { return String(); }
	void init() override {}
	String get_type() const override { return String(); }
	String get_extension() const override { return String(); }
	void finish() override {}
};

VARIANT_ENUM_CAST(ScriptLanguageExtension::LookupResultType);
VARIANT_ENUM_CAST(ScriptLanguageExtension::CodeCompletionLocation);
VARIANT_ENUM_CAST(ScriptLanguageExtension::CodeCompletionKind);
