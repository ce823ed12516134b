// RemoteFilesystemClient: copies a project's files from a remote file server into a local cache.
#pragma once

#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

class StreamPeerTCP;

class RemoteFilesystemClient {
	// Directories created during one synchronisation; the values are unused.
	HashMap<String, bool> validated_dirs;

protected:
	String cache_path;

	struct FileCache {
		String path;
		uint64_t server_modified_time = 0;
		uint64_t modified_time = 0;
	};

	virtual bool _has_cache_path() const { return !cache_path.is_empty(); }
	virtual Vector<FileCache> _load_cache_file();
	virtual Error _store_file(const String &p_path, const LocalVector<uint8_t> &p_file, uint64_t &r_modified_time);
	virtual Error _remove_file(const String &p_path);
	virtual Error _store_cache_file(const Vector<FileCache> &p_cache);
	virtual Error _synchronize_with_server(const String &p_host, int p_port, const String &p_password,
			String &r_cache_path);
	virtual String _get_files_path() const;

	// Fields 6 to 8 of the client's header: the cached files, zstd-compressed.
	static void _send_file_list(StreamPeerTCP &p_peer, const Vector<FileCache> &p_cache);

public:
	Error synchronize_with_server(const String &p_host, int p_port, const String &p_password, String &r_cache_path);

	virtual ~RemoteFilesystemClient() = default;
};
