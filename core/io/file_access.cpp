// FileAccess: creation by access type, path resolution, opening, the typed operations and the path helpers.
#include "core/io/file_access.h"

#include "core/config/project_settings.h"
#include "core/io/pack_registry.h"

#include "core/crypto/crypto_core.h"
#include "core/io/dir_access.h"
#include "core/io/half_float.h"
#include "core/io/marshalls.h"
#include "core/os/os.h"
#include "core/os/time.h"
#include "core/string/ascii_words.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_format.h"

#include <cstring>

namespace {

// The byte store of get_line: short lines never touch the heap; long ones double a heap buffer.
class LineBuffer {
	static constexpr uint64_t INLINE_CAPACITY = 256;

	uint8_t inline_bytes[INLINE_CAPACITY];
	LocalVector<uint8_t> heap_bytes;
	uint8_t *bytes = inline_bytes;
	uint64_t written = 0;
	uint64_t capacity = INLINE_CAPACITY;

	bool grow(uint64_t p_needed) {
		uint64_t new_capacity = 1;
		while (new_capacity < p_needed) {
			new_capacity <<= 1;
		}
		ERR_FAIL_COND_V(new_capacity <= capacity, false);
		// Lines are decoded with an int length.
		if (new_capacity > static_cast<uint64_t>(INT32_MAX)) {
			return false;
		}
		const bool first_growth = heap_bytes.size() == 0;
		heap_bytes.resize(static_cast<uint32_t>(new_capacity));
		if (heap_bytes.size() != new_capacity) {
			return false;
		}
		if (first_growth) {
			std::memcpy(heap_bytes.ptr(), inline_bytes, written);
		}
		bytes = heap_bytes.ptr();
		capacity = new_capacity;
		return true;
	}

public:
	void push_back(uint8_t p_byte) {
		if (written >= capacity) {
			ERR_FAIL_COND(!grow(written + 1));
		}
		bytes[written++] = p_byte;
	}

	// Keeps what fits when the line outgrows the buffer, as byte-wise pushes would.
	void append(const uint8_t *p_bytes, uint64_t p_count) {
		if (written + p_count > capacity && !grow(written + p_count)) {
			const uint64_t fitting = capacity - written;
			std::memcpy(bytes + written, p_bytes, fitting);
			written += fitting;
			ERR_FAIL_MSG("Line too long to read.");
		}
		std::memcpy(bytes + written, p_bytes, p_count);
		written += p_count;
	}

	String decode() const {
		String text;
		text.append_utf8(reinterpret_cast<const char *>(bytes), static_cast<int>(written));
		return text;
	}
};

uint16_t swap_16(uint16_t p_value) {
	return static_cast<uint16_t>((p_value >> 8) | (p_value << 8));
}

uint32_t swap_32(uint32_t p_value) {
	return __builtin_bswap32(p_value);
}

uint64_t swap_64(uint64_t p_value) {
	return __builtin_bswap64(p_value);
}

template <typename T>
T decode_little_endian(const uint8_t *p_bytes) {
	T value = 0;
	for (size_t i = 0; i < sizeof(T); i++) {
		value |= static_cast<T>(static_cast<T>(p_bytes[i]) << (8 * i));
	}
	return value;
}

template <typename T>
void encode_little_endian(T p_value, uint8_t *r_bytes) {
	for (size_t i = 0; i < sizeof(T); i++) {
		r_bytes[i] = static_cast<uint8_t>(p_value >> (8 * i));
	}
}

uint32_t float_bits(float p_value) {
	uint32_t bits;
	std::memcpy(&bits, &p_value, sizeof(bits));
	return bits;
}

float bits_float(uint32_t p_bits) {
	float value;
	std::memcpy(&value, &p_bits, sizeof(value));
	return value;
}

const char *const TEMPORARY_FILE_ERROR = "Error while creating temporary file";

} // namespace

FileAccess::~FileAccess() {
	if (is_temporary && !keep_temporary && exists(temporary_path)) {
		DirAccess::remove_absolute(temporary_path);
	}
}

PackedByteArray FileAccess::_get_extended_attribute(const String &, const String &) {
	return PackedByteArray();
}

Error FileAccess::_set_extended_attribute(const String &, const String &, const PackedByteArray &) {
	return ERR_UNAVAILABLE;
}

Error FileAccess::_remove_extended_attribute(const String &, const String &) {
	return ERR_UNAVAILABLE;
}

PackedStringArray FileAccess::_get_extended_attributes_list(const String &) {
	return PackedStringArray();
}

String FileAccess::resolve_path(const String &p_path) const {
	const String path = p_path.replace("\\", "/");
	switch (access_type) {
		case ACCESS_RESOURCES: {
			// "uid://" through the UID table, "res://" into the project's resource directory.
			const ProjectSettings *settings = ProjectSettings::get_singleton();
			if (settings == nullptr || !(path.begins_with("res://") || path.begins_with("uid://"))) {
				return path;
			}
			return settings->globalize_path(path);
		}
		case ACCESS_USERDATA: {
			if (!path.begins_with("user://")) {
				return path;
			}
			const String data_dir = OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
			if (data_dir.is_empty()) {
				return path.replace("user://", "");
			}
			return path.replace("user:/", data_dir);
		}
		case ACCESS_FILESYSTEM:
		case ACCESS_PIPE:
		case ACCESS_MAX:
			break;
	}
	return path;
}

Ref<FileAccess> FileAccess::create(AccessType p_access) {
	ERR_FAIL_INDEX_V(p_access, ACCESS_MAX, Ref<FileAccess>());
	ERR_FAIL_NULL_V(create_func[p_access], Ref<FileAccess>());
	Ref<FileAccess> file = create_func[p_access]();
	file->_set_access_type(p_access);
	return file;
}

Ref<FileAccess> FileAccess::create_from_path(const String &p_path) {
	if (p_path.begins_with("res://") || p_path.begins_with("uid://")) {
		return create(ACCESS_RESOURCES);
	}
	if (p_path.begins_with("user://")) {
		return create(ACCESS_USERDATA);
	}
	if (p_path.begins_with("pipe://")) {
		return create(ACCESS_PIPE);
	}
	return create(ACCESS_FILESYSTEM);
}

bool FileAccess::_is_in_pack(const String &p_path) {
	const PackRegistry *registry = PackRegistry::get_singleton();
	return registry && !registry->is_disabled() && registry->has_file(p_path);
}

Ref<FileAccess> FileAccess::open(const String &p_path, int p_mode_flags, Error *r_error) {
	PackRegistry *registry = PackRegistry::get_singleton();
	if (!(p_mode_flags & (WRITE | BYPASS_PACKS)) && registry && !registry->is_disabled()) {
		Ref<FileAccess> packed = registry->open_file(p_path);
		if (packed.is_valid()) {
			if (r_error) {
				*r_error = OK;
			}
			return packed;
		}
	}
	Ref<FileAccess> file = create_from_path(p_path);
	Error err = ERR_CANT_CREATE;
	if (file.is_valid()) {
		err = file->open_internal(p_path, p_mode_flags & ~BYPASS_PACKS);
	}
	if (r_error) {
		*r_error = err;
	}
	if (err != OK) {
		return Ref<FileAccess>();
	}
	return file;
}

bool FileAccess::exists(const String &p_name) {
	if (_is_in_pack(p_name)) {
		return true;
	}
	Ref<FileAccess> file = create_from_path(p_name);
	if (file.is_null()) {
		return false;
	}
	return file->file_exists(p_name);
}

Ref<FileAccess> FileAccess::create_temp(int p_mode_flags, const String &p_prefix, const String &p_extension,
		bool p_keep, Error *r_error) {
	ERR_FAIL_NULL_V(r_error, Ref<FileAccess>());
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		*r_error = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<FileAccess>(),
				vformat("%s: \"%s\" is not a valid prefix.", TEMPORARY_FILE_ERROR, p_prefix));
	}
	if (!p_extension.is_empty() && !p_extension.is_valid_filename()) {
		*r_error = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<FileAccess>(),
				vformat("%s: \"%s\" is not a valid extension.", TEMPORARY_FILE_ERROR, p_extension));
	}

	const String temp_dir = OS::get_singleton()->get_temp_dir();
	String extension = p_extension;
	if (extension.begins_with(".")) {
		extension = extension.substr(1);
	}

	String path;
	uint32_t counter = 0;
	do {
		const Time *time = Time::get_singleton();
		String name = time->get_datetime_string_from_system(false, false).remove_chars("-T:");
		name += String::num_uint64(time->get_ticks_usec());
		if (counter > 0) {
			name += String::num_uint64(counter);
		}
		String file_name = p_prefix.is_empty() ? name : p_prefix + "-" + name;
		if (!extension.is_empty()) {
			file_name += "." + extension;
		}
		path = temp_dir.path_join(file_name);
		counter++;
	} while (exists(path) || DirAccess::dir_exists_absolute(path));

	Ref<FileAccess> created = create_from_path(path);
	Error err = created.is_valid() ? created->open_internal(path, WRITE) : ERR_CANT_CREATE;
	if (err != OK) {
		*r_error = err;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat("%s: could not create \"%s\".", TEMPORARY_FILE_ERROR, path));
	}
	created->flush();
	created.unref();

	Ref<FileAccess> file = open(path, p_mode_flags, &err);
	if (err != OK) {
		*r_error = err;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat("%s: could not open \"%s\".", TEMPORARY_FILE_ERROR, path));
	}
	file->is_temporary = true;
	file->keep_temporary = p_keep;
	file->temporary_path = file->get_path_absolute();
	*r_error = OK;
	return file;
}

// Typed reads.

uint8_t FileAccess::get_8() const {
	uint8_t value = 0;
	get_buffer(&value, 1);
	return value;
}

uint16_t FileAccess::get_16() const {
	uint8_t bytes[2] = {};
	get_buffer(bytes, 2);
	const uint16_t value = decode_little_endian<uint16_t>(bytes);
	return big_endian ? swap_16(value) : value;
}

uint32_t FileAccess::get_32() const {
	uint8_t bytes[4] = {};
	get_buffer(bytes, 4);
	const uint32_t value = decode_little_endian<uint32_t>(bytes);
	return big_endian ? swap_32(value) : value;
}

uint64_t FileAccess::get_64() const {
	uint8_t bytes[8] = {};
	get_buffer(bytes, 8);
	const uint64_t value = decode_little_endian<uint64_t>(bytes);
	return big_endian ? swap_64(value) : value;
}

float FileAccess::get_half() const {
	return half_to_float(get_16());
}

float FileAccess::get_float() const {
	return bits_float(get_32());
}

double FileAccess::get_double() const {
	const uint64_t bits = get_64();
	double value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

float FileAccess::get_real() const {
	return reals_are_double ? static_cast<float>(get_double()) : get_float();
}

PackedByteArray FileAccess::get_buffer(int64_t p_length) const {
	PackedByteArray data;
	ERR_FAIL_COND_V_MSG(p_length < 0, data, "Length of buffer cannot be smaller than 0.");
	if (p_length == 0) {
		return data;
	}
	data.reserve(p_length);
	const Error err = data.resize(p_length);
	ERR_FAIL_COND_V_MSG(err != OK, data, vformat("Can't resize data to %d elements.", p_length));

	const uint64_t count = get_buffer(data.ptrw(), static_cast<uint64_t>(p_length));
	if (static_cast<int64_t>(count) < 0) {
		data.clear();
	} else if (count < static_cast<uint64_t>(p_length)) {
		data.resize(static_cast<int64_t>(count));
	}
	return data;
}

Variant FileAccess::get_var(bool p_allow_objects) const {
	const uint32_t len = get_32();
	// A damaged length must not reserve memory the file cannot fill.
	const uint64_t position = get_position();
	const uint64_t remaining = get_length() > position ? get_length() - position : 0;
	ERR_FAIL_COND_V_MSG(len > remaining, Variant(), "Error when trying to decode Variant.");
	const PackedByteArray buff = get_buffer(int64_t(len));
	ERR_FAIL_COND_V((uint32_t)buff.size() != len, Variant());

	Variant value;
	const Error err = decode_variant(value, buff.ptr(), int(buff.size()), nullptr, p_allow_objects);
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

bool FileAccess::store_var(const Variant &p_var, bool p_full_objects) {
	int len = 0;
	Error err = encode_variant(p_var, nullptr, len, p_full_objects);
	ERR_FAIL_COND_V_MSG(err != OK, false, "Error when trying to encode Variant.");
	PackedByteArray buff;
	buff.resize(len);
	err = encode_variant(p_var, buff.ptrw(), len, p_full_objects);
	ERR_FAIL_COND_V_MSG(err != OK, false, "Error when trying to encode Variant.");
	if (!store_32(uint32_t(len))) {
		return false;
	}
	return buff.is_empty() || store_buffer(buff.ptr(), uint64_t(buff.size()));
}

// The bytes before the first one that ends a line (0, LF or CR).
static uint64_t file_access_line_run(const uint8_t *p_bytes, uint64_t p_count) {
	uint64_t run = 0;
	while (run < p_count) {
		if (p_count - run >= 8 && !word_has_byte_below(load_byte_word(p_bytes + run), '\r' + 1)) {
			run += 8;
			continue;
		}
		const uint8_t byte = p_bytes[run];
		if (byte <= '\r' && (byte == 0 || byte == '\n' || byte == '\r')) {
			break;
		}
		run++;
	}
	return run;
}

String FileAccess::get_line() const {
	LineBuffer line;
	// Whole runs from the backend's read-ahead first; a CR, and whatever the backend cannot offer,
	// goes through the byte-wise reads below.
	while (true) {
		const uint8_t *ahead = nullptr;
		const uint64_t available = _peek_read_ahead(ahead);
		if (available == 0) {
			break;
		}
		const uint64_t run = file_access_line_run(ahead, available);
		line.append(ahead, run);
		if (run == available) {
			_skip_read_ahead(run);
			continue;
		}
		if (ahead[run] == '\r') {
			_skip_read_ahead(run);
			break;
		}
		_skip_read_ahead(run + 1);
		return line.decode();
	}

	uint8_t byte = 0;
	while (_read_byte(byte)) {
		if (byte == 0 || byte == '\n') {
			break;
		}
		if (byte == '\r') {
			// A lone CR ends the line too; step back so that the next read starts after it.
			const uint64_t position = get_position();
			if (get_8() != '\n') {
				const_cast<FileAccess *>(this)->seek(position - 1);
				get_8();
			}
			break;
		}
		line.push_back(byte);
	}
	return line.decode();
}

String FileAccess::get_token() const {
	LocalVector<char> bytes;
	uint8_t byte = 0;
	while (_read_byte(byte)) {
		if (byte > ' ') {
			bytes.push_back(static_cast<char>(byte));
		} else if (bytes.size() > 0) {
			break;
		}
	}
	String text;
	text.append_utf8(bytes.ptr(), static_cast<int>(bytes.size()));
	return text;
}

PackedStringArray FileAccess::get_csv_line(const String &p_delim) const {
	ERR_FAIL_COND_V_MSG(p_delim.length() != 1, PackedStringArray(),
			"Only single character delimiters are supported to parse CSV lines.");
	ERR_FAIL_COND_V_MSG(p_delim[0] == '"', PackedStringArray(),
			"The double quotation mark character (\") is not supported as a delimiter for CSV lines.");

	String line;
	while (!eof_reached()) {
		line += get_line() + "\n";
		int quotes = 0;
		for (char32_t c : line) {
			if (c == '"') {
				quotes++;
			}
		}
		if (quotes % 2 == 0) {
			break;
		}
	}
	line = line.substr(0, line.length() - 1);

	PackedStringArray fields;
	String current;
	bool in_quote = false;
	const char32_t delimiter = p_delim[0];
	const int length = line.length();
	for (int i = 0; i < length; i++) {
		const char32_t c = line[i];
		if (!in_quote && c == delimiter) {
			fields.push_back(current);
			current = String();
		} else if (c == '"') {
			if (in_quote && line[i + 1] == '"') {
				current += U'"';
				i++;
			} else {
				in_quote = !in_quote;
			}
		} else {
			current += c;
		}
	}
	if (in_quote) {
		WARN_PRINT(vformat("Reached end of file before closing '\"' in CSV file '%s'.", get_path()));
	}
	fields.push_back(current);
	return fields;
}

String FileAccess::get_as_utf8_string() const {
	const uint64_t len = get_length();
	// A String counts its code points in an int: a longer file cannot become one, so nothing is
	// allocated for it.
	ERR_FAIL_COND_V_MSG(len >= static_cast<uint64_t>(INT32_MAX), String(),
			vformat("File '%s' is too large to be read as text.", get_path()));
	Vector<uint8_t> bytes;
	ERR_FAIL_COND_V(bytes.resize(static_cast<int64_t>(len) + 1) != OK, String());
	const uint64_t r = get_buffer(bytes.ptrw(), len);
	ERR_FAIL_COND_V(r != len, String());
	bytes.write[static_cast<int64_t>(len)] = 0;
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), static_cast<int>(len));
	return text;
}

String FileAccess::get_pascal_string() {
	const uint32_t length = get_32();
	if (length == 0) {
		return String();
	}
	// The prefix comes from the data: it never sizes a buffer beyond the bytes that are left.
	const uint64_t position = get_position();
	const uint64_t size = get_length();
	const uint64_t remaining = size > position ? size - position : 0;
	const uint64_t wanted = length < remaining ? length : remaining;
	if (wanted < length) {
		ERR_PRINT(vformat("Pascal string of %d bytes exceeds the %d bytes left in '%s'.", length, remaining,
				get_path()));
	}
	if (wanted == 0 || wanted >= static_cast<uint64_t>(INT32_MAX)) {
		return String();
	}
	Vector<uint8_t> bytes;
	ERR_FAIL_COND_V(bytes.resize(static_cast<int64_t>(wanted)) != OK, String());
	const uint64_t count = get_buffer(bytes.ptrw(), wanted);
	if (count == 0 || count > wanted) {
		return String();
	}
	// Only the bytes actually read are decoded.
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), static_cast<int>(count));
	return text;
}

// Typed writes.

bool FileAccess::store_8(uint8_t p_value) {
	return store_buffer(&p_value, 1);
}

bool FileAccess::store_16(uint16_t p_value) {
	uint8_t bytes[2];
	encode_little_endian<uint16_t>(big_endian ? swap_16(p_value) : p_value, bytes);
	return store_buffer(bytes, 2);
}

bool FileAccess::store_32(uint32_t p_value) {
	uint8_t bytes[4];
	encode_little_endian<uint32_t>(big_endian ? swap_32(p_value) : p_value, bytes);
	return store_buffer(bytes, 4);
}

bool FileAccess::store_64(uint64_t p_value) {
	uint8_t bytes[8];
	encode_little_endian<uint64_t>(big_endian ? swap_64(p_value) : p_value, bytes);
	return store_buffer(bytes, 8);
}

bool FileAccess::store_half(float p_value) {
	return store_16(float_to_half(p_value));
}

bool FileAccess::store_float(float p_value) {
	return store_32(float_bits(p_value));
}

bool FileAccess::store_double(double p_value) {
	uint64_t bits;
	std::memcpy(&bits, &p_value, sizeof(bits));
	return store_64(bits);
}

bool FileAccess::store_real(float p_value) {
	return store_float(p_value);
}

bool FileAccess::store_string(const String &p_string) {
	if (p_string.is_empty()) {
		return true;
	}
	const CharString text = p_string.utf8();
	return store_buffer(reinterpret_cast<const uint8_t *>(text.get_data()), static_cast<uint64_t>(text.length()));
}

bool FileAccess::store_line(const String &p_line) {
	return store_string(p_line) && store_8('\n');
}

bool FileAccess::store_csv_line(const PackedStringArray &p_values, const String &p_delim) {
	ERR_FAIL_COND_V(p_delim.length() != 1, false);
	String line;
	for (int64_t i = 0; i < p_values.size(); i++) {
		if (i > 0) {
			line += p_delim;
		}
		const String &value = p_values[i];
		if (value.find_char('"') != -1 || value.find_char(p_delim[0]) != -1 || value.find_char('\n') != -1) {
			line += "\"" + value.replace("\"", "\"\"") + "\"";
		} else {
			line += value;
		}
	}
	return store_line(line);
}

bool FileAccess::store_pascal_string(const String &p_string) {
	const CharString text = p_string.utf8();
	if (!store_32(static_cast<uint32_t>(text.length()))) {
		return false;
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(text.get_data()), static_cast<uint64_t>(text.length()));
}

// Whole files and attributes by path.

PackedByteArray FileAccess::get_file_as_bytes(const String &p_path, Error *r_error) {
	Ref<FileAccess> file = open(p_path, READ, r_error);
	if (file.is_null()) {
		if (r_error) {
			return PackedByteArray();
		}
		ERR_FAIL_V_MSG(PackedByteArray(), vformat("Can't open file from path '%s'.", p_path));
	}
	PackedByteArray data;
	data.resize(static_cast<int64_t>(file->get_length()));
	const uint64_t count = file->get_buffer(data.ptrw(), static_cast<uint64_t>(data.size()));
	if (count < static_cast<uint64_t>(data.size())) {
		data.resize(static_cast<int64_t>(count));
	}
	return data;
}

String FileAccess::get_file_as_string(const String &p_path, Error *r_error) {
	Error err = OK;
	const PackedByteArray data = get_file_as_bytes(p_path, &err);
	if (r_error) {
		*r_error = err;
		if (err != OK) {
			return String();
		}
	} else {
		ERR_FAIL_COND_V_MSG(err != OK, String(), vformat("Can't get file as string from path '%s'.", p_path));
	}
	ERR_FAIL_COND_V_MSG(data.size() >= INT32_MAX, String(), vformat("File '%s' is too large to be read as text.", p_path));
	String text;
	text.append_utf8(reinterpret_cast<const char *>(data.ptr()), static_cast<int>(data.size()));
	return text;
}

namespace {

// Streams the file through one buffer; a short read (under 4096 bytes) ends the digest, as a pipe
// that has nothing more waiting would.
template <typename Context, int DIGEST_SIZE>
String file_digest_hex(const String &p_path) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return String();
	}
	constexpr uint64_t CHUNK_SIZE = 32768;
	constexpr uint64_t SHORT_READ = 4096;
	Context context;
	context.start();
	LocalVector<uint8_t> buffer;
	buffer.resize(CHUNK_SIZE);
	while (true) {
		const uint64_t count = file->get_buffer(buffer.ptr(), CHUNK_SIZE);
		if (count == 0 || count > CHUNK_SIZE) {
			break;
		}
		context.update(buffer.ptr(), count);
		if (count < SHORT_READ) {
			break;
		}
	}
	uint8_t hash[DIGEST_SIZE];
	context.finish(hash);
	return String::hex_from_bytes(hash, DIGEST_SIZE);
}

} // namespace

String FileAccess::get_md5(const String &p_path) {
	return file_digest_hex<CryptoCore::MD5Context, 16>(p_path);
}

String FileAccess::get_sha256(const String &p_path) {
	return file_digest_hex<CryptoCore::SHA256Context, 32>(p_path);
}

namespace {

// The short-lived object every attribute helper works through; null after a report.
Ref<FileAccess> attribute_access(const String &p_path) {
	Ref<FileAccess> fa = FileAccess::create_from_path(p_path);
	ERR_FAIL_COND_V_MSG(fa.is_null(), fa, vformat("Cannot create FileAccess for path '%s'.", p_path));
	return fa;
}

} // namespace

uint64_t FileAccess::get_modified_time(const String &p_file) {
	if (_is_in_pack(p_file)) {
		return 0;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_get_modified_time(p_file) : 0;
}

uint64_t FileAccess::get_access_time(const String &p_file) {
	if (_is_in_pack(p_file)) {
		return 0;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_get_access_time(p_file) : 0;
}

int64_t FileAccess::get_size(const String &p_file) {
	if (_is_in_pack(p_file)) {
		return -1;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_get_size(p_file) : -1;
}

FileAccess::UnixPermissionFlags FileAccess::get_unix_permissions(const String &p_file) {
	if (_is_in_pack(p_file)) {
		return static_cast<UnixPermissionFlags>(0);
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_get_unix_permissions(p_file) : static_cast<UnixPermissionFlags>(0);
}

Error FileAccess::set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions) {
	if (_is_in_pack(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_set_unix_permissions(p_file, p_permissions) : ERR_CANT_CREATE;
}

bool FileAccess::get_hidden_attribute(const String &p_file) {
	if (_is_in_pack(p_file)) {
		return false;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() && fa->_get_hidden_attribute(p_file);
}

Error FileAccess::set_hidden_attribute(const String &p_file, bool p_hidden) {
	if (_is_in_pack(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_set_hidden_attribute(p_file, p_hidden) : ERR_CANT_CREATE;
}

bool FileAccess::get_read_only_attribute(const String &p_file) {
	if (_is_in_pack(p_file)) {
		return false;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() && fa->_get_read_only_attribute(p_file);
}

Error FileAccess::set_read_only_attribute(const String &p_file, bool p_ro) {
	if (_is_in_pack(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_set_read_only_attribute(p_file, p_ro) : ERR_CANT_CREATE;
}

PackedByteArray FileAccess::get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	if (_is_in_pack(p_file)) {
		return PackedByteArray();
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_get_extended_attribute(p_file, p_attribute_name) : PackedByteArray();
}

String FileAccess::get_extended_attribute_string(const String &p_file, const String &p_attribute_name) {
	const PackedByteArray data = get_extended_attribute(p_file, p_attribute_name);
	String text;
	if (!data.is_empty()) {
		text.append_utf8(reinterpret_cast<const char *>(data.ptr()), static_cast<int>(data.size()));
	}
	return text;
}

Error FileAccess::set_extended_attribute(const String &p_file, const String &p_attribute_name,
		const PackedByteArray &p_data) {
	if (_is_in_pack(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_set_extended_attribute(p_file, p_attribute_name, p_data) : ERR_CANT_CREATE;
}

Error FileAccess::set_extended_attribute_string(const String &p_file, const String &p_attribute_name,
		const String &p_data) {
	PackedByteArray data;
	if (!p_data.is_empty()) {
		// The stored value keeps the text's terminating zero byte.
		const CharString text = p_data.utf8();
		data.resize(text.size());
		std::memcpy(data.ptrw(), text.get_data(), static_cast<size_t>(text.size()));
	}
	return set_extended_attribute(p_file, p_attribute_name, data);
}

Error FileAccess::remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	if (_is_in_pack(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_remove_extended_attribute(p_file, p_attribute_name) : ERR_CANT_CREATE;
}

PackedStringArray FileAccess::get_extended_attributes_list(const String &p_file) {
	if (_is_in_pack(p_file)) {
		return PackedStringArray();
	}
	Ref<FileAccess> fa = attribute_access(p_file);
	return fa.is_valid() ? fa->_get_extended_attributes_list(p_file) : PackedStringArray();
}
