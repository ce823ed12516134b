// The built-in methods of Callable and Signal: fixed-argument methods through the generated entry
// points, and the calls with any number of arguments through records written here.
#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/signal.h"
#include "core/variant/variant_builtin_methods.h"

namespace {

using CallableConst = BuiltinMethodKind<Variant::CALLABLE, true>;
using CallableWrite = BuiltinMethodKind<Variant::CALLABLE, false>;
using CallableStatic = BuiltinMethodKind<Variant::CALLABLE, false, true>;
using SignalConst = BuiltinMethodKind<Variant::SIGNAL, true>;
using SignalWrite = BuiltinMethodKind<Variant::SIGNAL, false>;

#define CALLABLE_METHOD(m_struct, m_kind, m_name, m_returns, m_signature, m_body) \
	struct m_struct : m_kind {                                                      \
		static constexpr const char *name = m_name;                                 \
		static m_returns op m_signature { m_body; }                                 \
	};

CALLABLE_METHOD(CallableCreate, CallableStatic, "create", Callable, (const Variant &p_value, const StringName &p_method),
		return Callable::create(p_value, p_method))
// The target's own call error is dropped: the caller sees a success and the target's result.
CALLABLE_METHOD(CallableCallv, CallableConst, "callv", Variant, (const Callable &p_self, const Array &p_arguments),
		return p_self.callv(p_arguments))
CALLABLE_METHOD(CallableIsNull, CallableConst, "is_null", bool, (const Callable &p_self), return p_self.is_null())
CALLABLE_METHOD(CallableIsCustom, CallableConst, "is_custom", bool, (const Callable &p_self), return p_self.is_custom())
CALLABLE_METHOD(CallableIsStandard, CallableConst, "is_standard", bool, (const Callable &p_self), return p_self.is_standard())
CALLABLE_METHOD(CallableIsValid, CallableConst, "is_valid", bool, (const Callable &p_self), return p_self.is_valid())
CALLABLE_METHOD(CallableGetObject, CallableConst, "get_object", Object *, (const Callable &p_self), return p_self.get_object())
CALLABLE_METHOD(CallableGetObjectId, CallableConst, "get_object_id", int64_t, (const Callable &p_self),
		return int64_t(uint64_t(p_self.get_object_id())))
CALLABLE_METHOD(CallableGetMethod, CallableConst, "get_method", StringName, (const Callable &p_self), return p_self.get_method())
CALLABLE_METHOD(CallableGetArgumentCount, CallableConst, "get_argument_count", int64_t, (const Callable &p_self),
		return p_self.get_argument_count())
CALLABLE_METHOD(CallableGetBoundArgumentsCount, CallableConst, "get_bound_arguments_count", int64_t, (const Callable &p_self),
		return p_self.get_bound_arguments_count())
CALLABLE_METHOD(CallableGetBoundArguments, CallableConst, "get_bound_arguments", Array, (const Callable &p_self),
		return p_self.get_bound_arguments())
CALLABLE_METHOD(CallableGetUnboundArgumentsCount, CallableConst, "get_unbound_arguments_count", int64_t,
		(const Callable &p_self), return p_self.get_unbound_arguments_count())
CALLABLE_METHOD(CallableHash, CallableConst, "hash", int64_t, (const Callable &p_self), return int64_t(p_self.hash()))
CALLABLE_METHOD(CallableBindv, CallableWrite, "bindv", Callable, (Callable & p_self, const Array &p_arguments),
		return p_self.bindv(p_arguments))
CALLABLE_METHOD(CallableUnbind, CallableConst, "unbind", Callable, (const Callable &p_self, int32_t p_count),
		return p_self.unbind(p_count))

CALLABLE_METHOD(SignalIsNull, SignalConst, "is_null", bool, (const Signal &p_self), return p_self.is_null())
CALLABLE_METHOD(SignalGetObject, SignalConst, "get_object", Object *, (const Signal &p_self), return p_self.get_object())
CALLABLE_METHOD(SignalGetObjectId, SignalConst, "get_object_id", int64_t, (const Signal &p_self),
		return int64_t(uint64_t(p_self.get_object_id())))
CALLABLE_METHOD(SignalGetName, SignalConst, "get_name", StringName, (const Signal &p_self), return p_self.get_name())
CALLABLE_METHOD(SignalConnect, SignalWrite, "connect", int64_t, (Signal & p_self, const Callable &p_callable, int64_t p_flags),
		return int64_t(p_self.connect(p_callable, uint32_t(p_flags))))
CALLABLE_METHOD(SignalDisconnect, SignalWrite, "disconnect", void, (Signal & p_self, const Callable &p_callable),
		p_self.disconnect(p_callable))
CALLABLE_METHOD(SignalIsConnected, SignalConst, "is_connected", bool, (const Signal &p_self, const Callable &p_callable),
		return p_self.is_connected(p_callable))
CALLABLE_METHOD(SignalGetConnections, SignalConst, "get_connections", Array, (const Signal &p_self),
		return p_self.get_connections())
CALLABLE_METHOD(SignalHasConnections, SignalConst, "has_connections", bool, (const Signal &p_self),
		return p_self.has_connections())

#undef CALLABLE_METHOD

// A method taking any number of arguments after `FIXED` declared ones. `Body::run` gets the base, the
// arguments as Variants and the error record, and returns the result (ignored when there is none).
template <typename Base, typename Body, int FIXED>
struct VarargEntries {
	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, const Vector<Variant> &,
			CallableCallError &r_error) {
		r_error.error = CallableCallError::CALL_OK;
		Variant result = Body::run(*VariantInternal::get<Base>(p_base), p_args, p_argcount, r_error);
		if constexpr (Body::has_return) {
			r_ret = static_cast<Variant &&>(result);
		}
	}

	static void validated_call(Variant *p_base, const Variant **p_args, int p_argcount, Variant *r_ret) {
		CallableCallError error;
		Variant result = Body::run(*VariantInternal::get<Base>(p_base), p_args, p_argcount, error);
		if constexpr (Body::has_return) {
			*r_ret = static_cast<Variant &&>(result);
		}
	}

	// The pointer form passes a declared peer as its raw integer and the extra arguments as Variants.
	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int p_argcount) {
		CallableCallError error;
		Vector<const Variant *> arguments;
		Variant peer;
		for (int i = 0; i < p_argcount; i++) {
			if (i < FIXED) {
				peer = *static_cast<const int64_t *>(p_args[i]);
				arguments.push_back(&peer);
			} else {
				arguments.push_back(static_cast<const Variant *>(p_args[i]));
			}
		}
		Variant result = Body::run(*static_cast<Base *>(p_base), arguments.ptrw(), p_argcount, error);
		// A typed result is written as its raw value, any other as a Variant.
		if constexpr (Body::return_type == Variant::CALLABLE) {
			*static_cast<Callable *>(r_ret) = result.operator Callable();
		} else if constexpr (Body::has_return) {
			*static_cast<Variant *>(r_ret) = static_cast<Variant &&>(result);
		}
	}

	static Variant::Type get_argument_type(int p_argument) {
		return FIXED == 1 && p_argument == 0 ? Variant::INT : Variant::NIL;
	}

	static void register_as(Variant::Type p_type, const char *p_name, const Vector<String> &p_argument_names) {
		BuiltinMethodRecord record;
		record.call = &call;
		record.validated_call = &validated_call;
		record.ptrcall = &ptrcall;
		record.argument_names = p_argument_names;
		record.is_const = true;
		record.is_vararg = true;
		record.has_return_type = Body::has_return;
		record.return_type = Body::return_type;
		record.argument_count = FIXED;
		record.get_argument_type = &get_argument_type;
		register_builtin_method(p_type, StringName(p_name), record);
	}
};

struct CallableCallBody {
	static constexpr Variant::Type return_type = Variant::NIL;
	static constexpr bool has_return = true;
	static Variant run(const Callable &p_self, const Variant **p_args, int p_argcount, CallableCallError &r_error) {
		Variant result;
		p_self.callp(p_args, p_argcount, result, r_error);
		return result;
	}
};

struct CallableCallDeferredBody {
	static constexpr Variant::Type return_type = Variant::NIL;
	static constexpr bool has_return = false;
	static Variant run(const Callable &p_self, const Variant **p_args, int p_argcount, CallableCallError &) {
		p_self.call_deferredp(p_args, p_argcount);
		return Variant();
	}
};

struct CallableRpcBody {
	static constexpr Variant::Type return_type = Variant::NIL;
	static constexpr bool has_return = false;
	static Variant run(const Callable &p_self, const Variant **p_args, int p_argcount, CallableCallError &r_error) {
		p_self.rpcp(0, p_args, p_argcount, r_error);
		return Variant();
	}
};

// The peer comes first; a missing or non-integer peer is a call error and nothing is sent.
struct CallableRpcIdBody {
	static constexpr Variant::Type return_type = Variant::NIL;
	static constexpr bool has_return = false;
	static Variant run(const Callable &p_self, const Variant **p_args, int p_argcount, CallableCallError &r_error) {
		if (p_argcount < 1) {
			r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
			r_error.expected = 1;
			return Variant();
		}
		if (p_args[0]->get_type() != Variant::INT) {
			r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
			r_error.argument = 0;
			r_error.expected = Variant::INT;
			return Variant();
		}
		p_self.rpcp(int(int64_t(*p_args[0])), p_args + 1, p_argcount - 1, r_error);
		return Variant();
	}
};

struct CallableBindBody {
	static constexpr Variant::Type return_type = Variant::CALLABLE;
	static constexpr bool has_return = true;
	static Variant run(const Callable &p_self, const Variant **p_args, int p_argcount, CallableCallError &) {
		return p_self.bindp(p_args, p_argcount);
	}
};

struct SignalEmitBody {
	static constexpr Variant::Type return_type = Variant::NIL;
	static constexpr bool has_return = false;
	static Variant run(const Signal &p_self, const Variant **p_args, int p_argcount, CallableCallError &) {
		p_self.emit(p_args, p_argcount);
		return Variant();
	}
};

template <typename... Methods>
void register_callable_methods() {
	(register_builtin_method<Methods>(Vector<String>(), Vector<Variant>()), ...);
}

} // namespace

void register_builtin_methods_callable() {
	register_callable_methods<CallableCreate, CallableCallv, CallableIsNull, CallableIsCustom, CallableIsStandard,
			CallableIsValid, CallableGetObject, CallableGetObjectId, CallableGetMethod, CallableGetArgumentCount,
			CallableGetBoundArgumentsCount, CallableGetBoundArguments, CallableGetUnboundArgumentsCount, CallableHash,
			CallableBindv, CallableUnbind>();
	VarargEntries<Callable, CallableCallBody, 0>::register_as(Variant::CALLABLE, "call", Vector<String>());
	VarargEntries<Callable, CallableCallDeferredBody, 0>::register_as(Variant::CALLABLE, "call_deferred", Vector<String>());
	VarargEntries<Callable, CallableRpcBody, 0>::register_as(Variant::CALLABLE, "rpc", Vector<String>());
	Vector<String> peer;
	peer.push_back(String("peer_id"));
	VarargEntries<Callable, CallableRpcIdBody, 1>::register_as(Variant::CALLABLE, "rpc_id", peer);
	VarargEntries<Callable, CallableBindBody, 0>::register_as(Variant::CALLABLE, "bind", Vector<String>());
}

void register_builtin_methods_signal() {
	register_callable_methods<SignalIsNull, SignalGetObject, SignalGetObjectId, SignalGetName>();
	register_builtin_method<SignalConnect>(Vector<String>(), variant_vector_of(int64_t(0)));
	register_callable_methods<SignalDisconnect, SignalIsConnected, SignalGetConnections, SignalHasConnections>();
	VarargEntries<Signal, SignalEmitBody, 0>::register_as(Variant::SIGNAL, "emit", Vector<String>());
}
