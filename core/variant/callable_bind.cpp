// The bind and unbind wrappers: every query is answered through the wrapped Callable, with the
// argument list adjusted by this layer.
#include "core/variant/callable_bind.h"

#include <alloca.h>

#include <algorithm>

namespace {

// The call's own arguments come first, then the bound values; r_arguments has room for both.
void append_binds(const Variant **r_arguments, const Variant **p_arguments, int p_argcount,
		const Vector<Variant> &p_binds) {
	for (int i = 0; i < p_argcount; i++) {
		r_arguments[i] = p_arguments[i];
	}
	for (int i = 0; i < p_binds.size(); i++) {
		r_arguments[p_argcount + i] = &p_binds[i];
	}
}

} // namespace

// CallableCustomWrapper.

CallableCustomWrapper::CallableCustomWrapper(const Callable &p_callable) :
		callable(p_callable) {}

uint32_t CallableCustomWrapper::hash() const {
	return callable.hash();
}

String CallableCustomWrapper::get_as_text() const {
	return String(callable);
}

bool CallableCustomWrapper::is_valid() const {
	return callable.is_valid();
}

StringName CallableCustomWrapper::get_method() const {
	return callable.get_method();
}

ObjectID CallableCustomWrapper::get_object() const {
	return callable.get_object_id();
}

const Callable *CallableCustomWrapper::get_comparison_base() const {
	return callable.get_comparison_base();
}

// CallableCustomBind.

CallableCustomBind::CallableCustomBind(const Callable &p_callable, const Vector<Variant> &p_binds) :
		CallableCustomWrapper(p_callable), binds(p_binds) {}

// Members go in reverse order: the bound values first, then the wrapped Callable.
CallableCustomBind::~CallableCustomBind() = default;

bool CallableCustomBind::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomBind *a = static_cast<const CallableCustomBind *>(p_a);
	const CallableCustomBind *b = static_cast<const CallableCustomBind *>(p_b);
	// The bound values themselves are deliberately not compared: connections made with different
	// bound values must still be recognised as the same connection.
	return a->callable == b->callable && a->binds.size() == b->binds.size();
}

bool CallableCustomBind::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomBind *a = static_cast<const CallableCustomBind *>(p_a);
	const CallableCustomBind *b = static_cast<const CallableCustomBind *>(p_b);
	if (a->callable < b->callable) {
		return true;
	}
	if (b->callable < a->callable) {
		return false;
	}
	return a->binds.size() < b->binds.size();
}

CallableCustom::CompareEqualFunc CallableCustomBind::get_equal_compare_func() const {
	return _equal_func;
}

CallableCustom::CompareLessFunc CallableCustomBind::get_less_compare_func() const {
	return _less_func;
}

void CallableCustomBind::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	const int total = p_argcount + binds.size();
	const Variant **arguments = static_cast<const Variant **>(alloca(sizeof(Variant *) * (total + 1)));
	append_binds(arguments, p_arguments, p_argcount, binds);
	callable.callp(arguments, total, r_return_value, r_call_error);
}

Error CallableCustomBind::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
		Callable::CallError &r_call_error) const {
	const int total = p_argcount + binds.size();
	const Variant **arguments = static_cast<const Variant **>(alloca(sizeof(Variant *) * (total + 1)));
	append_binds(arguments, p_arguments, p_argcount, binds);
	return callable.rpcp(p_peer_id, arguments, total, r_call_error);
}

int CallableCustomBind::get_argument_count(bool &r_is_valid) const {
	const int inner_count = callable.get_argument_count(&r_is_valid);
	if (!r_is_valid) {
		return 0;
	}
	// Not clamped: more bound values than the method takes shows as a negative count.
	return inner_count - int(binds.size());
}

int CallableCustomBind::get_bound_arguments_count() const {
	return callable.get_bound_arguments_count() +
			std::max(0, int(binds.size()) - callable.get_unbound_arguments_count());
}

void CallableCustomBind::get_bound_arguments(Vector<Variant> &r_arguments) const {
	Vector<Variant> inner_arguments;
	callable.collect_bound_arguments(inner_arguments);
	const int inner_unbound = callable.get_unbound_arguments_count();
	if (inner_arguments.is_empty() && inner_unbound == 0) {
		r_arguments = binds;
		return;
	}
	// Inner unbind layers swallow the last values of this layer; inner binds' values follow.
	const int kept = std::max(0, int(binds.size()) - inner_unbound);
	if (kept == 0) {
		r_arguments = inner_arguments;
		return;
	}
	r_arguments.resize(kept + inner_arguments.size());
	Variant *out = r_arguments.ptrw();
	for (int i = 0; i < kept; i++) {
		out[i] = binds[i];
	}
	for (int i = 0; i < inner_arguments.size(); i++) {
		out[kept + i] = inner_arguments[i];
	}
}

int CallableCustomBind::get_unbound_arguments_count() const {
	return std::max(0, callable.get_unbound_arguments_count() - int(binds.size()));
}

// CallableCustomUnbind.

CallableCustomUnbind::CallableCustomUnbind(const Callable &p_callable, int p_argcount) :
		CallableCustomWrapper(p_callable), argcount(p_argcount) {}

CallableCustomUnbind::~CallableCustomUnbind() = default;

bool CallableCustomUnbind::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomUnbind *a = static_cast<const CallableCustomUnbind *>(p_a);
	const CallableCustomUnbind *b = static_cast<const CallableCustomUnbind *>(p_b);
	return a->callable == b->callable && a->argcount == b->argcount;
}

bool CallableCustomUnbind::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomUnbind *a = static_cast<const CallableCustomUnbind *>(p_a);
	const CallableCustomUnbind *b = static_cast<const CallableCustomUnbind *>(p_b);
	if (a->callable < b->callable) {
		return true;
	}
	if (b->callable < a->callable) {
		return false;
	}
	return a->argcount < b->argcount;
}

CallableCustom::CompareEqualFunc CallableCustomUnbind::get_equal_compare_func() const {
	return _equal_func;
}

CallableCustom::CompareLessFunc CallableCustomUnbind::get_less_compare_func() const {
	return _less_func;
}

void CallableCustomUnbind::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	if (p_argcount < argcount) {
		r_call_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
		r_call_error.expected = argcount;
		return;
	}
	callable.callp(p_arguments, p_argcount - argcount, r_return_value, r_call_error);
}

Error CallableCustomUnbind::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
		Callable::CallError &r_call_error) const {
	if (p_argcount < argcount) {
		r_call_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
		r_call_error.expected = argcount;
		return ERR_UNCONFIGURED;
	}
	return callable.rpcp(p_peer_id, p_arguments, p_argcount - argcount, r_call_error);
}

int CallableCustomUnbind::get_argument_count(bool &r_is_valid) const {
	const int inner_count = callable.get_argument_count(&r_is_valid);
	if (!r_is_valid) {
		return 0;
	}
	return inner_count + argcount;
}

int CallableCustomUnbind::get_bound_arguments_count() const {
	return callable.get_bound_arguments_count();
}

void CallableCustomUnbind::get_bound_arguments(Vector<Variant> &r_arguments) const {
	callable.collect_bound_arguments(r_arguments);
}

int CallableCustomUnbind::get_unbound_arguments_count() const {
	return callable.get_unbound_arguments_count() + argcount;
}
