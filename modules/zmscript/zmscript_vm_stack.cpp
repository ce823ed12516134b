// The per-thread call depth of the interpreter and the native stack room each call level checks.
#include "modules/zmscript/zmscript_vm.h"

#include "core/templates/vector.h"

#include <pthread.h>

namespace {

thread_local int32_t zmscript_vm_call_depth = 0;
// What an object freed by its own running code leaves behind (its member values, its script): the
// frames still running on this thread address them until the outermost call returns.
thread_local Vector<Vector<Variant>> zmscript_vm_kept_members;
thread_local Vector<Variant> zmscript_vm_kept_values;
// Lowest usable address of this thread's stack; 0 until first asked, 1 when it cannot be known.
thread_local uintptr_t zmscript_vm_stack_low = 0;

uintptr_t zmscript_vm_find_stack_low() {
	pthread_attr_t attributes;
	if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
		return 1;
	}
	void *address = nullptr;
	size_t size = 0;
	const int result = pthread_attr_getstack(&attributes, &address, &size);
	pthread_attr_destroy(&attributes);
	if (result != 0 || !address) {
		return 1;
	}
	return reinterpret_cast<uintptr_t>(address);
}

} // namespace

namespace ZMScriptVM {

bool enter_call_level(size_t p_frame_bytes) {
	if (zmscript_vm_call_depth >= MAX_CALL_DEPTH) {
		return false;
	}
	if (zmscript_vm_stack_low == 0) {
		zmscript_vm_stack_low = zmscript_vm_find_stack_low();
	}
	if (zmscript_vm_stack_low > 1) {
		// The address of a local stands for the current stack top (stacks grow down here).
		const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
		const uintptr_t room = here > zmscript_vm_stack_low ? here - zmscript_vm_stack_low : 0;
		if (room < STACK_SAFETY_MARGIN || room - STACK_SAFETY_MARGIN < p_frame_bytes) {
			return false;
		}
	}
	zmscript_vm_call_depth++;
	return true;
}

void exit_call_level() {
	zmscript_vm_call_depth--;
	if (zmscript_vm_call_depth == 0 && (!zmscript_vm_kept_members.is_empty() || !zmscript_vm_kept_values.is_empty())) [[unlikely]] {
		// Releasing may run destructors that call scripts again: take the lists out first.
		Vector<Vector<Variant>> members = zmscript_vm_kept_members;
		Vector<Variant> values = zmscript_vm_kept_values;
		zmscript_vm_kept_members.clear();
		zmscript_vm_kept_values.clear();
	}
}

void keep_while_running(const Vector<Variant> &p_members, const Variant &p_value) {
	if (zmscript_vm_call_depth == 0) {
		return;
	}
	zmscript_vm_kept_members.push_back(p_members);
	zmscript_vm_kept_values.push_back(p_value);
}

int32_t get_call_depth() {
	return zmscript_vm_call_depth;
}

} // namespace ZMScriptVM
