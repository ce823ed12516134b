// The outcome of one call by name; known to the rest of the engine as Callable::CallError.
#pragma once

#include <cstdint>

struct CallableCallError {
	enum Error : int32_t {
		CALL_OK,
		CALL_METHOD_NOT_FOUND,
		CALL_ARGUMENT_NOT_CONVERTIBLE,
		CALL_TOO_MANY_ARGS,
		CALL_TOO_FEW_ARGS,
		CALL_NULL_INSTANCE,
		CALL_NOT_CONST,
	};

	Error error = CALL_OK;
	// The index of the offending argument (CALL_ARGUMENT_NOT_CONVERTIBLE).
	int32_t argument = 0;
	// The expected argument count, or the expected type for CALL_ARGUMENT_NOT_CONVERTIBLE.
	int32_t expected = 0;
};
