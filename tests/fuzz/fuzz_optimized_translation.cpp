// Fuzz target for OptimizedTranslation: lookups over arbitrary hash, bucket and string tables stay inside them.
// Built on demand: tools/fuzz optimized_translation
#include "core/os/memory.h"
#include "core/string/optimized_translation.h"
#include "core/string/translation_server.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

namespace {

PackedInt32Array fuzz_words(const uint8_t *p_data, size_t p_count) {
	PackedInt32Array words;
	words.resize(int(p_count));
	if (p_count > 0) {
		std::memcpy(words.ptrw(), p_data, p_count * 4);
	}
	return words;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	memnew<TranslationServer>();
	return 0;
}

// Layout: two bytes of hash-table words, two of bucket words, then the words, then the strings;
// the probe texts are fixed so that hand-made seeds can aim at them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 2 || p_size > 65536) {
		return 0;
	}
	const size_t slots = p_data[0] % 64;
	const size_t bucket_words = p_data[1];
	const size_t word_bytes = (slots + bucket_words) * 4;
	if (p_size - 2 < word_bytes) {
		return 0;
	}
	Ref<OptimizedTranslation> translation;
	translation.instantiate();
	translation->set("hash_table", fuzz_words(p_data + 2, slots));
	translation->set("bucket_table", fuzz_words(p_data + 2 + slots * 4, bucket_words));
	PackedByteArray strings;
	strings.resize(int(p_size - 2 - word_bytes));
	if (!strings.is_empty()) {
		std::memcpy(strings.ptrw(), p_data + 2 + word_bytes, strings.size());
	}
	translation->set("strings", strings);
	for (const char *probe : { "", "a", "Open", "Hello %s", "x" }) {
		translation->get_message(probe);
	}
	translation->get_translated_message_list();
	return 0;
}
