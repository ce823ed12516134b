// FileAccessPatched: reading the base, applying every recorded delta in order, then reading from memory.
#include "core/io/file_access_patched.h"

#include "core/io/delta_encoding.h"
#include "core/io/pack_registry.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

Error FileAccessPatched::open_base(const Ref<FileAccess> &p_old_file) {
	close();
	if (p_old_file.is_null() || !p_old_file->is_open()) {
		apply_error = ERR_FILE_CANT_OPEN;
		return apply_error;
	}
	old_file = p_old_file;
	return OK;
}

Error FileAccessPatched::_apply_patch() const {
	ERR_FAIL_COND_V(!is_open(), FAILED);
	const String path = old_file->get_path();
	const Vector<PackEntry> patches = PackRegistry::get_singleton()->get_patches(path);
	Vector<uint8_t> data = old_file->get_buffer(int64_t(old_file->get_length()));
	const int count = int(patches.size());
	for (int i = 0; i < count; i++) {
		const PackEntry &delta_patch = patches[i];
		ERR_FAIL_COND_V(delta_patch.bundle, FAILED);
		const uint64_t t0 = OS::get_singleton() ? OS::get_singleton()->get_ticks_usec() : 0;
		Error err;
		Ref<FileAccess> patch_file = FileAccess::open(delta_patch.pack, FileAccess::READ, &err);
		ERR_FAIL_COND_V(err != OK, err);
		patch_file->seek(delta_patch.offset);
		ERR_FAIL_COND_V(patch_file->get_error() != OK, patch_file->get_error());
		const Vector<uint8_t> patch_data = patch_file->get_buffer(int64_t(delta_patch.size));
		ERR_FAIL_COND_V(patch_data.is_empty(), ERR_FILE_CANT_READ);
		const uint64_t t1 = OS::get_singleton() ? OS::get_singleton()->get_ticks_usec() : 0;
		Vector<uint8_t> new_data;
		err = decode_delta(data.ptr(), data.size(), patch_data.ptr(), patch_data.size(), new_data);
		ERR_FAIL_COND_V_MSG(err != OK, err,
				vformat("Failed to apply delta patch (%d of %d) to \"%s\".", i + 1, count, path));
		data = new_data;
		const uint64_t t2 = OS::get_singleton() ? OS::get_singleton()->get_ticks_usec() : 0;
		if (is_verbose_printing_enabled()) {
			print_line(vformat("Applied delta patch to \"%s\" from \"%s\" in %d μs (%d μs I/O, %d μs decoding).", path,
					delta_patch.pack.get_file(), int64_t(t2 - t0), int64_t(t1 - t0), int64_t(t2 - t1)));
		}
	}
	result_data = data;
	memory_file.instantiate();
	return memory_file->open_custom(result_data.ptr(), uint64_t(result_data.size()));
}

bool FileAccessPatched::_prepare() const {
	if (apply_error != OK) {
		return false;
	}
	if (memory_file.is_null()) {
		apply_error = _apply_patch();
		if (apply_error != OK) {
			memory_file.unref();
			return false;
		}
	}
	return true;
}

void FileAccessPatched::seek(uint64_t p_position) {
	if (_prepare()) {
		memory_file->seek(p_position);
	}
}

void FileAccessPatched::seek_end(int64_t p_position) {
	if (_prepare()) {
		memory_file->seek_end(p_position);
	}
}

uint64_t FileAccessPatched::get_position() const {
	return _prepare() ? memory_file->get_position() : 0;
}

uint64_t FileAccessPatched::get_length() const {
	return _prepare() ? memory_file->get_length() : 0;
}

bool FileAccessPatched::eof_reached() const {
	return _prepare() ? memory_file->eof_reached() : true;
}

uint64_t FileAccessPatched::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	return _prepare() ? memory_file->get_buffer(p_dst, p_length) : 0;
}

Error FileAccessPatched::get_error() const {
	if (apply_error != OK) {
		return apply_error;
	}
	return memory_file.is_null() ? OK : memory_file->get_error();
}

void FileAccessPatched::flush() {
	if (_prepare()) {
		memory_file->flush();
	}
}

bool FileAccessPatched::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	return _prepare() ? memory_file->store_buffer(p_src, p_length) : false;
}

void FileAccessPatched::close() {
	old_file.unref();
	memory_file.unref();
	result_data.clear();
	apply_error = OK;
}

bool FileAccessPatched::file_exists(const String &p_name) {
	ERR_FAIL_COND_V(old_file.is_null(), false);
	return old_file->file_exists(p_name);
}
