// RemoteFilesystemClient: the cache file, the wire protocol and the local copies.
#include "core/io/remote_filesystem_client.h"

#include "core/io/compression.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/ip.h"
#include "core/io/stream_peer_tcp.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

#include <algorithm>

namespace {

constexpr const char *RFS_FILES_FOLDER = "remote_filesystem_files";
constexpr const char *RFS_CACHE_FILE = "remote_filesystem.cache";
constexpr int RFS_CACHE_VERSION = 1;
constexpr int RFS_PROTOCOL_VERSION = 1;
constexpr int RFS_PASSWORD_LENGTH = 32;
// One file is received into a buffer counted in a signed 32-bit number.
constexpr uint64_t RFS_MAX_RECEIVED_SIZE = 0x7FFFFFFFu;
// Received bytes are stored as they arrive, so a size a server only claims costs no memory.
constexpr uint32_t RFS_RECEIVE_CHUNK = 1 << 16;

void rfs_verbose(const String &p_line) {
	if (is_verbose_printing_enabled()) {
		print_line(p_line);
	}
}

// Exactly p_size bytes into r_bytes, grown chunk by chunk; a failed read or a size of 2^31 or more fails.
Error rfs_receive_bytes(StreamPeerTCP &p_peer, uint64_t p_size, LocalVector<uint8_t> &r_bytes) {
	r_bytes.resize(0);
	if (p_size > RFS_MAX_RECEIVED_SIZE) {
		return ERR_OUT_OF_MEMORY;
	}
	uint32_t received = 0;
	while (received < p_size) {
		const uint32_t chunk = uint32_t(std::min(uint64_t(RFS_RECEIVE_CHUNK), p_size - received));
		r_bytes.resize(received + chunk);
		const Error err = p_peer.get_data(r_bytes.ptr() + received, int(chunk));
		if (err != OK) {
			return err;
		}
		received += chunk;
	}
	return OK;
}

// A length-prefixed UTF-8 string; empty when it cannot be read.
String rfs_receive_string(StreamPeerTCP &p_peer) {
	const uint32_t length = p_peer.get_u32();
	LocalVector<uint8_t> bytes;
	if (rfs_receive_bytes(p_peer, length, bytes) != OK || bytes.is_empty()) {
		return String();
	}
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), int(bytes.size()));
	return text;
}

// Backslashes count as slashes in engine paths, so both separate elements here.
bool rfs_path_leaves_folder(const String &p_path) {
	const PackedStringArray elements = p_path.replace("\\", "/").split("/");
	for (const String &element : elements) {
		if (element == "..") {
			return true;
		}
	}
	return false;
}

void rfs_send_password(StreamPeerTCP &p_peer, const String &p_password) {
	uint8_t bytes[RFS_PASSWORD_LENGTH] = {};
	for (int i = 0; i < RFS_PASSWORD_LENGTH && i < p_password.length(); i++) {
		bytes[i] = uint8_t(p_password[i] & 0xFF);
	}
	p_peer.put_data(bytes, RFS_PASSWORD_LENGTH);
}

void rfs_send_tags(StreamPeerTCP &p_peer) {
	Vector<String> tags;
	const OS *os = OS::get_singleton();
	tags.push_back(os->get_name().to_lower());
	const int32_t family = os->get_preferred_texture_format();
	if (family == 0) {
		tags.push_back("bptc");
		tags.push_back("s3tc");
	} else if (family == 1) {
		tags.push_back("etc2");
		tags.push_back("astc");
	}
	p_peer.put_32(int32_t(tags.size()));
	for (const String &tag : tags) {
		p_peer.put_utf8_string(tag);
	}
}

} // namespace

Vector<RemoteFilesystemClient::FileCache> RemoteFilesystemClient::_load_cache_file() {
	Vector<FileCache> cache;
	Ref<FileAccess> file = FileAccess::open(cache_path.path_join(RFS_CACHE_FILE), FileAccess::READ);
	if (file.is_null() || file->get_line().to_int() != RFS_CACHE_VERSION) {
		return cache;
	}
	const String files_path = _get_files_path();
	while (!file->eof_reached()) {
		const PackedStringArray pieces = file->get_line().split("::", true);
		if (pieces.size() != 3) {
			break;
		}
		FileCache entry;
		entry.path = pieces[0];
		entry.server_modified_time = uint64_t(pieces[1].to_int());
		entry.modified_time = uint64_t(pieces[2].to_int());
		const String local = files_path.path_join(entry.path);
		if (!FileAccess::exists(local)) {
			continue;
		}
		if (FileAccess::get_modified_time(local) != entry.modified_time) {
			// Changed since it was fetched: fetch it again.
			DirAccess::remove_absolute(local);
			continue;
		}
		cache.push_back(entry);
	}
	return cache;
}

Error RemoteFilesystemClient::_store_file(const String &p_path, const LocalVector<uint8_t> &p_file,
		uint64_t &r_modified_time) {
	r_modified_time = 0;
	const String full = _get_files_path().path_join(p_path);
	const String dir = full.get_base_dir();
	if (!validated_dirs.has(dir)) {
		DirAccess::make_dir_recursive_absolute(dir);
		validated_dirs.insert(dir, true);
	}
	Ref<FileAccess> file = FileAccess::open(full, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_FILE_CANT_OPEN,
			vformat("Unable to open file for writing to remote filesystem cache: '%s'.", p_path));
	file->store_buffer(p_file.ptr(), p_file.size());
	const Error err = file->get_error();
	if (err != OK) {
		return err;
	}
	file->close();
	r_modified_time = FileAccess::get_modified_time(full);
	return OK;
}

Error RemoteFilesystemClient::_remove_file(const String &p_path) {
	return DirAccess::remove_absolute(_get_files_path().path_join(p_path));
}

Error RemoteFilesystemClient::_store_cache_file(const Vector<FileCache> &p_cache) {
	const String full = cache_path.path_join(RFS_CACHE_FILE);
	const String base_dir = full.get_base_dir();
	const Error err = DirAccess::make_dir_recursive_absolute(base_dir);
	ERR_FAIL_COND_V_MSG(err != OK && err != ERR_ALREADY_EXISTS, err,
			vformat("Unable to create base directory to store cache file: '%s'.", base_dir));
	Ref<FileAccess> file = FileAccess::open(full, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_FILE_CANT_OPEN,
			vformat("Unable to open the remote cache file for writing: '%s'.", full));
	file->store_line(String::num_int64(RFS_CACHE_VERSION));
	for (const FileCache &entry : p_cache) {
		file->store_line(entry.path + "::" + String::num_uint64(entry.server_modified_time) + "::" +
				String::num_uint64(entry.modified_time));
	}
	return OK;
}

String RemoteFilesystemClient::_get_files_path() const {
	return cache_path.path_join(RFS_FILES_FOLDER);
}

Error RemoteFilesystemClient::synchronize_with_server(const String &p_host, int p_port, const String &p_password,
		String &r_cache_path) {
	const Error err = _synchronize_with_server(p_host, p_port, p_password, r_cache_path);
	validated_dirs.clear();
	cache_path = String();
	return err;
}

Error RemoteFilesystemClient::_synchronize_with_server(const String &p_host, int p_port, const String &p_password,
		String &r_cache_path) {
	// A missing directory leaves the starting directory, as the change's result is not looked at.
	Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V(dir.is_null(), ERR_UNCONFIGURED);
	dir->change_dir(r_cache_path);
	cache_path = dir->get_current_dir(true);

	IPAddress ip;
	if (p_host.is_valid_ip_address()) {
		ip = IPAddress(p_host);
	} else if (IP::get_singleton() != nullptr) {
		ip = IP::get_singleton()->resolve_hostname(p_host, IP::TYPE_ANY);
	}
	ERR_FAIL_COND_V_MSG(!ip.is_valid(), ERR_INVALID_PARAMETER,
			vformat("Unable to resolve remote filesystem server hostname: '%s'.", p_host));

	rfs_verbose(vformat("Remote Filesystem: Connecting to host %s, port %d.", String(ip), p_port));
	Ref<StreamPeerTCP> tcp;
	tcp.instantiate();
	Error err = tcp->connect_to_host(ip, p_port);
	ERR_FAIL_COND_V_MSG(err != OK, err,
			vformat("Unable to open connection to remote file server (%s, port %d) failed.", p_host, p_port));
	while (tcp->get_status() == StreamPeerSocket::STATUS_CONNECTING) {
		tcp->poll();
		OS::get_singleton()->delay_usec(100);
	}
	ERR_FAIL_COND_V_MSG(tcp->get_status() != StreamPeerSocket::STATUS_CONNECTED, ERR_CANT_CONNECT,
			vformat("Connection to remote file server (%s, port %d) failed.", p_host, p_port));

	rfs_verbose("Remote Filesystem: Connection OK.");
	rfs_verbose("Remote Filesystem: Sending header");
	tcp->put_data(reinterpret_cast<const uint8_t *>("ZRFS"), 4);
	tcp->put_32(RFS_PROTOCOL_VERSION);
	rfs_verbose("Remote Filesystem: Sending password");
	rfs_send_password(*tcp, p_password);
	rfs_verbose("Remote Filesystem: Tags.");
	rfs_send_tags(*tcp);

	rfs_verbose("Remote Filesystem: Sending file list");
	const Vector<FileCache> cache = _load_cache_file();
	_send_file_list(*tcp, cache);

	tcp->poll();
	ERR_FAIL_COND_V_MSG(tcp->get_status() != StreamPeerSocket::STATUS_CONNECTED, ERR_CONNECTION_ERROR,
			"Remote filesystem server disconnected after sending header.");

	const uint32_t file_count = tcp->get_u32();
	ERR_FAIL_COND_V_MSG(tcp->get_status() != StreamPeerSocket::STATUS_CONNECTED, ERR_CONNECTION_ERROR,
			"Remote filesystem server disconnected while waiting for file list");

	Vector<FileCache> received;
	HashMap<String, bool> processed;
	for (uint32_t i = 0; i < file_count; i++) {
		FileCache entry;
		entry.path = rfs_receive_string(*tcp);
		// Checked before anything is written, so no server can reach outside the download folder.
		ERR_FAIL_COND_V_MSG(entry.path.is_empty() || rfs_path_leaves_folder(entry.path), ERR_CONNECTION_ERROR,
				"Invalid file name received from remote filesystem.");
		entry.server_modified_time = tcp->get_u64();
		ERR_FAIL_COND_V_MSG(tcp->get_status() != StreamPeerSocket::STATUS_CONNECTED, ERR_CONNECTION_ERROR,
				"Remote filesystem server disconnected while waiting for file info.");
		received.push_back(entry);
		processed.insert(entry.path, true);
	}

	Vector<FileCache> new_cache;
	bool failed = false;
	LocalVector<uint8_t> file_bytes;
	for (const FileCache &entry : received) {
		if (entry.server_modified_time == 0 || failed) {
			_remove_file(entry.path);
			continue;
		}
		const uint64_t size = tcp->get_u64();
		if (rfs_receive_bytes(*tcp, size, file_bytes) != OK) {
			ERR_PRINT(vformat("Error retrieving file from remote filesystem: '%s'.", entry.path));
			failed = true;
		}
		if (tcp->get_status() != StreamPeerSocket::STATUS_CONNECTED) {
			failed = true;
		}
		if (failed) {
			_remove_file(entry.path);
			continue;
		}
		FileCache stored = entry;
		if (_store_file(entry.path, file_bytes, stored.modified_time) != OK) {
			failed = true;
			continue;
		}
		new_cache.push_back(stored);
	}

	rfs_verbose("Remote Filesystem: Updating the cache file.");
	for (const FileCache &entry : cache) {
		if (!processed.has(entry.path)) {
			new_cache.push_back(entry);
		}
	}
	err = _store_cache_file(new_cache);
	ERR_FAIL_COND_V_MSG(err != OK, ERR_FILE_CANT_OPEN, "Error writing the remote filesystem file cache.");

	rfs_verbose("Remote Filesystem: Update success.");
	r_cache_path = _get_files_path();
	return OK;
}

void RemoteFilesystemClient::_send_file_list(StreamPeerTCP &p_peer, const Vector<FileCache> &p_cache) {
	if (p_cache.is_empty()) {
		p_peer.put_32(0);
		return;
	}
	String list;
	for (const FileCache &entry : p_cache) {
		list += entry.path + "::" + String::num_uint64(entry.server_modified_time) + "\n";
	}
	const CharString text = list.utf8();
	const int64_t text_size = text.length();
	Vector<uint8_t> compressed;
	compressed.resize(Compression::get_max_compressed_buffer_size(text_size, Compression::MODE_ZSTD));
	const int64_t compressed_size = Compression::compress(compressed.ptrw(),
			reinterpret_cast<const uint8_t *>(text.get_data()), text_size, Compression::MODE_ZSTD);
	p_peer.put_32(int32_t(text_size));
	p_peer.put_32(int32_t(compressed_size));
	p_peer.put_data(compressed.ptr(), int(std::max(compressed_size, int64_t(0))));
}
