// Fuzz target for the gettext catalogue loader: any bytes load as a PO or MO catalogue or are refused.
// Built on demand: tools/fuzz translation_catalogues
#include "core/io/file_access_memory.h"
#include "core/io/translation_loader_po.h"
#include "core/os/memory.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"
#include "tests/fuzz/fuzz_support.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	// Loaded catalogues standardize their locale and resolve plural rules through the server's tables.
	memnew<TranslationServer>();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	// An exact-size copy, so that any read past the end is caught.
	std::vector<uint8_t> bytes(p_data, p_data + p_size);
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(bytes.data(), bytes.size());
	Error error = OK;
	const Ref<Translation> translation = TranslationLoaderPO::load_translation(file, &error);
	if (translation.is_null()) {
		if (error != ERR_FILE_CORRUPT) {
			__builtin_trap();
		}
		return 0;
	}
	translation->get_translated_message_list();
	List<StringName> names;
	translation->get_message_list(&names);
	for (const StringName &name : names) {
		translation->get_plural_message(name, name, 3);
	}
	return 0;
}
