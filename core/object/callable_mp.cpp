// The shared identity of method-pointer callables: hashing, equality, ordering and the count check.
#include "core/object/callable_mp.h"

#include "core/templates/hashfuncs.h"

void CallableCustomMethodPointerBase::setup_identity(const void *p_record, uint32_t p_size) {
	identity_words = static_cast<const uint32_t *>(p_record);
	identity_word_count = p_size / 4;
	// The running state after the last word: hashed once here, so hashing the callable is a read.
	uint32_t hash = hash_murmur3_one_32(identity_words[0], HASH_MURMUR3_SEED);
	for (uint32_t i = 1; i < identity_word_count; i++) {
		hash = hash_murmur3_one_32(identity_words[i], hash);
	}
	identity_hash = hash;
}

bool CallableCustomMethodPointerBase::compare_equal(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomMethodPointerBase *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const CallableCustomMethodPointerBase *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	if (a->identity_word_count != b->identity_word_count) {
		return false;
	}
	return std::memcmp(a->identity_words, b->identity_words, a->identity_word_count * 4) == 0;
}

bool CallableCustomMethodPointerBase::compare_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomMethodPointerBase *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const CallableCustomMethodPointerBase *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	if (a->identity_word_count != b->identity_word_count) {
		return a->identity_word_count < b->identity_word_count;
	}
	return std::memcmp(a->identity_words, b->identity_words, a->identity_word_count * 4) < 0;
}

bool CallableCustomMethodPointerBase::check_argument_count(int p_argcount, int p_expected,
		Callable::CallError &r_call_error) {
	if (p_argcount == p_expected) {
		return true;
	}
	r_call_error.error = p_argcount < p_expected ? Callable::CallError::CALL_TOO_FEW_ARGS
												 : Callable::CallError::CALL_TOO_MANY_ARGS;
	r_call_error.argument = 0;
	r_call_error.expected = p_expected;
	return false;
}
