// Test support for compiled functions: building them through the byte code generator and running them.
#pragma once

#include "modules/zmscript/zmscript_byte_codegen.h"
#include "modules/zmscript/zmscript_function.h"
#include "tests/modules/zmscript/zmscript_bytecode_tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct ZMScriptFunctionDeleter {
	void operator()(ZMScriptFunction *p_function) const { memdelete(p_function); }
};
using ZMScriptFunctionPtr = std::unique_ptr<ZMScriptFunction, ZMScriptFunctionDeleter>;

using ZMAddress = ZMScriptCodeGenerator::Address;

inline ZMScriptDataType zm_type(Variant::Type p_type) {
	return ZMScriptDataType::make_builtin(p_type);
}

inline ZMScriptDataType zm_array_of(Variant::Type p_element) {
	ZMScriptDataType type = ZMScriptDataType::make_builtin(Variant::ARRAY);
	type.element_types.push_back(ZMScriptDataType::make_builtin(p_element));
	return type;
}

inline ZMAddress zm_param(ZMScriptByteCodeGenerator &p_gen, const char *p_name,
		const ZMScriptDataType &p_type = ZMScriptDataType(), bool p_optional = false) {
	return ZMAddress(ZMAddress::FUNCTION_PARAMETER, p_gen.add_parameter(p_name, p_optional, p_type), p_type);
}

inline ZMAddress zm_local(ZMScriptByteCodeGenerator &p_gen, const char *p_name,
		const ZMScriptDataType &p_type = ZMScriptDataType()) {
	return ZMAddress(ZMAddress::LOCAL_VARIABLE, p_gen.add_local(p_name, p_type), p_type);
}

inline ZMAddress zm_temp(ZMScriptByteCodeGenerator &p_gen, const ZMScriptDataType &p_type = ZMScriptDataType()) {
	return ZMAddress(ZMAddress::TEMPORARY, p_gen.add_temporary(p_type), p_type);
}

inline ZMAddress zm_const(ZMScriptByteCodeGenerator &p_gen, const Variant &p_value) {
	const ZMScriptDataType type = p_value.get_type() == Variant::NIL ? ZMScriptDataType() : zm_type(p_value.get_type());
	return ZMAddress(ZMAddress::CONSTANT, p_gen.add_or_get_constant(p_value), type);
}

// Finishes the function and checks it with the verifier; every temporary must have been given back.
inline ZMScriptFunctionPtr zm_finish(ZMScriptByteCodeGenerator &p_gen) {
	EXPECT_FALSE(p_gen.has_temporaries_in_use()) << "a temporary was not given back";
	ZMScriptFunctionPtr function(p_gen.write_end());
	const std::vector<std::string> faults = zmscript_verify_function(*function);
	for (const std::string &fault : faults) {
		ADD_FAILURE() << fault << "\n" << zmscript_list_instructions(*function);
	}
	return function;
}

inline Variant zm_run(ZMScriptFunction &p_function, const std::vector<Variant> &p_args,
		CallableCallError *r_error = nullptr) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_args) {
		pointers.push_back(&argument);
	}
	CallableCallError error;
	const Variant result = p_function.call(nullptr, pointers.data(), int(pointers.size()), error);
	if (r_error) {
		*r_error = error;
	}
	return result;
}
