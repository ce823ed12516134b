// ZipArchive and FileAccessZip: minizip's unzip half reading through FileAccess.
#include "core/io/zip_archive.h"

#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/variant/variant_format.h"

#include <minizip/unzip.h>

namespace {

voidpf zip_archive_io_open(voidpf, const void *p_filename, int p_mode) {
	if (p_mode & ZLIB_FILEFUNC_MODE_WRITE) {
		return nullptr;
	}
	String name;
	name.append_utf8(static_cast<const char *>(p_filename), -1);
	Ref<FileAccess> f = FileAccess::open(name, FileAccess::READ);
	ERR_FAIL_COND_V(f.is_null(), nullptr);
	return memnew<Ref<FileAccess>>(f);
}

uLong zip_archive_io_read(voidpf, voidpf p_stream, void *p_buffer, uLong p_size) {
	Ref<FileAccess> &f = *static_cast<Ref<FileAccess> *>(p_stream);
	const uint64_t read = f->get_buffer(static_cast<uint8_t *>(p_buffer), p_size);
	// A truncated archive gives fewer bytes: the library must see that, not the size it asked.
	return read == uint64_t(-1) ? 0 : uLong(read);
}

uLong zip_archive_io_write(voidpf, voidpf, const void *, uLong) {
	return 0;
}

ZPOS64_T zip_archive_io_tell(voidpf, voidpf p_stream) {
	return (*static_cast<Ref<FileAccess> *>(p_stream))->get_position();
}

long zip_archive_io_seek(voidpf, voidpf p_stream, ZPOS64_T p_offset, int p_origin) {
	Ref<FileAccess> &f = *static_cast<Ref<FileAccess> *>(p_stream);
	uint64_t position = p_offset;
	if (p_origin == ZLIB_FILEFUNC_SEEK_CUR) {
		position = f->get_position() + p_offset;
	} else if (p_origin == ZLIB_FILEFUNC_SEEK_END) {
		position = f->get_length() + p_offset;
	}
	f->seek(position);
	return 0;
}

int zip_archive_io_close(voidpf, voidpf p_stream) {
	memdelete(static_cast<Ref<FileAccess> *>(p_stream));
	return 0;
}

int zip_archive_io_error(voidpf, voidpf p_stream) {
	return (*static_cast<Ref<FileAccess> *>(p_stream))->get_error() != OK ? 1 : 0;
}

unzFile zip_archive_open(const String &p_path) {
	zlib_filefunc64_def io = {};
	io.zopen64_file = zip_archive_io_open;
	io.zread_file = zip_archive_io_read;
	io.zwrite_file = zip_archive_io_write;
	io.ztell64_file = zip_archive_io_tell;
	io.zseek64_file = zip_archive_io_seek;
	io.zclose_file = zip_archive_io_close;
	io.zerror_file = zip_archive_io_error;
	return unzOpen2_64(p_path.utf8().get_data(), &io);
}

// The entry's name read whole, however long.
bool zip_archive_current_name(unzFile p_file, String &r_name) {
	unz_file_info64 info;
	if (unzGetCurrentFileInfo64(p_file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
		return false;
	}
	Vector<char> name;
	name.resize(int64_t(info.size_filename) + 1);
	if (unzGetCurrentFileInfo64(p_file, &info, name.ptrw(), info.size_filename + 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
		return false;
	}
	name.ptrw()[info.size_filename] = 0;
	r_name = String();
	r_name.append_utf8(name.ptr(), int(info.size_filename));
	return true;
}

} // namespace

ZipArchive *ZipArchive::get_singleton() {
	if (!instance) {
		instance = memnew<ZipArchive>();
	}
	return instance;
}

ZipArchive::~ZipArchive() {
	if (instance == this) {
		instance = nullptr;
	}
}

bool ZipArchive::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	ERR_FAIL_COND_V_MSG(p_offset != 0, false,
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with ZIP archives.");
	const String extension = p_path.get_extension().to_lower();
	if (extension != "zip" && extension != "pcz") {
		return false;
	}
	unzFile zfile = zip_archive_open(p_path);
	ERR_FAIL_NULL_V(zfile, false);
	unz_global_info64 global;
	int err = unzGetGlobalInfo64(zfile, &global);
	if (err != UNZ_OK) {
		unzClose(zfile);
		ERR_FAIL_COND_V(err != (0), false);
	}
	archive_paths.push_back(p_path);
	const int32_t package = int32_t(archive_paths.size() - 1);
	const uint8_t no_digest[16] = {};
	for (uint64_t i = 0; i < global.number_entry; i++) {
		String name;
		if (zip_archive_current_name(zfile, name) && name.ends_with("/")) {
			// A directory entry holds no data; its files create the directory in the tree.
		} else if (!name.is_empty()) {
			unz64_file_pos position;
			unzGetFilePos64(zfile, &position);
			File file;
			file.package = package;
			file.pos_in_zip_directory = position.pos_in_zip_directory;
			file.num_of_file = position.num_of_file;
			const String path = "res://" + name;
			entries[path] = file;
			PackRegistry::get_singleton()->register_file(p_path, path, 1, 0, no_digest, this, p_replace_files);
		} else {
			ERR_PRINT("Condition \"err != (0)\" is true. Continuing.");
		}
		if (i + 1 < global.number_entry && unzGoToNextFile(zfile) != UNZ_OK) {
			break;
		}
	}
	unzClose(zfile);
	return true;
}

Ref<FileAccess> ZipArchive::get_file(const String &p_path, PackEntry *) {
	Ref<FileAccess> file = Ref<FileAccess>(memnew<FileAccessZip>());
	file->open_internal(p_path, FileAccess::READ);
	return file;
}

bool ZipArchive::file_exists(const String &p_path) const {
	return entries.has(p_path);
}

ZipArchiveHandle ZipArchive::get_file_handle(const String &p_path) const {
	ERR_FAIL_COND_V_MSG(!file_exists(p_path), nullptr, vformat("File '%s' doesn't exist.", p_path));
	const File &file = *entries.getptr(p_path);
	unzFile pkg = zip_archive_open(archive_paths[file.package]);
	ERR_FAIL_NULL_V_MSG(pkg, nullptr, vformat("Cannot open file '%s'.", archive_paths[file.package]));
	unz64_file_pos position;
	position.pos_in_zip_directory = file.pos_in_zip_directory;
	position.num_of_file = file.num_of_file;
	if (unzGoToFilePos64(pkg, &position) != UNZ_OK || unzOpenCurrentFile(pkg) != UNZ_OK) {
		unzClose(pkg);
		ERR_FAIL_V(nullptr);
	}
	return pkg;
}

void ZipArchive::close_handle(ZipArchiveHandle p_file) const {
	ERR_FAIL_NULL_MSG(p_file, "Cannot close a file if none is open.");
	unzCloseCurrentFile(p_file);
	unzClose(p_file);
}

Error FileAccessZip::open_internal(const String &p_path, int p_mode_flags) {
	_close();
	ERR_FAIL_COND_V(p_mode_flags & FileAccess::WRITE, FAILED);
	zfile = ZipArchive::get_singleton()->get_file_handle(p_path);
	ERR_FAIL_NULL_V(zfile, FAILED);
	unz_file_info64 info;
	const int err = unzGetCurrentFileInfo64(zfile, &info, nullptr, 0, nullptr, 0, nullptr, 0);
	ERR_FAIL_COND_V(err != (0), FAILED);
	uncompressed_size = info.uncompressed_size;
	return OK;
}

void FileAccessZip::_close() {
	if (zfile) {
		ZipArchive::get_singleton()->close_handle(zfile);
		zfile = nullptr;
	}
}

FileAccessZip::~FileAccessZip() {
	_close();
}

void FileAccessZip::seek(uint64_t p_position) {
	ERR_FAIL_NULL(zfile);
	// The library cannot seek inside an entry: going back restarts it, then data is read and dropped.
	if (p_position < unztell64(zfile)) {
		unzCloseCurrentFile(zfile);
		unzOpenCurrentFile(zfile);
	}
	uint8_t discard[512];
	while (unztell64(zfile) < p_position) {
		const uint64_t left = p_position - unztell64(zfile);
		const int read = unzReadCurrentFile(zfile, discard, unsigned(left < sizeof(discard) ? left : sizeof(discard)));
		if (read <= 0) {
			break;
		}
	}
	ended = false;
}

void FileAccessZip::seek_end(int64_t p_position) {
	ERR_FAIL_NULL(zfile);
	seek(uint64_t(int64_t(get_length()) + p_position));
}

uint64_t FileAccessZip::get_position() const {
	ERR_FAIL_NULL_V(zfile, 0);
	return unztell64(zfile);
}

uint64_t FileAccessZip::get_length() const {
	ERR_FAIL_NULL_V(zfile, 0);
	return uncompressed_size;
}

bool FileAccessZip::eof_reached() const {
	ERR_FAIL_NULL_V(zfile, true);
	return ended;
}

uint64_t FileAccessZip::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	ERR_FAIL_NULL_V(zfile, -1);
	ended = unzeof(zfile) != 0;
	if (ended) {
		return 0;
	}
	uint64_t total = 0;
	// The library reads at most 4 GiB per call.
	while (total < p_length) {
		const uint64_t chunk = p_length - total < 0x40000000 ? p_length - total : 0x40000000;
		const int read = unzReadCurrentFile(zfile, p_dst + total, unsigned(chunk));
		ERR_FAIL_COND_V(read < 0, uint64_t(int64_t(read)));
		total += uint64_t(read);
		if (uint64_t(read) < chunk) {
			break;
		}
	}
	if (total < p_length) {
		ended = true;
	}
	return total;
}

Error FileAccessZip::get_error() const {
	if (!zfile) {
		return ERR_UNCONFIGURED;
	}
	return ended ? ERR_FILE_EOF : OK;
}

void FileAccessZip::flush() {
	ERR_FAIL();
}

bool FileAccessZip::store_buffer(const uint8_t *, uint64_t) {
	ERR_FAIL_V(false);
}
