// PCKPacker: writes pack files (format version 4) from paths and byte arrays.
#pragma once

#include "core/io/file_access.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/packed_arrays.h"

class PCKPacker : public RefCounted {
	ZMCLASS(PCKPacker, RefCounted);

	struct File {
		String path;
		String src_path;
		uint64_t ofs = 0;
		uint64_t size = 0;
		bool encrypted = false;
		bool removal = false;
		uint8_t md5[16] = {};
	};

	Ref<FileAccess> file;
	int32_t alignment = 0;
	Vector<uint8_t> key;
	bool encrypt_dir = false;
	uint64_t data_start = 0;
	uint64_t data_start_slot = 0;
	uint64_t directory_slot = 0;
	Vector<File> files;

	// Zero bytes up to the next multiple of the alignment; false when a write failed.
	bool _pad();
	Error _add_file(const String &p_target_path, const String &p_source_text, const PackedByteArray &p_data,
			bool p_encrypt);
	bool _write_directory(const Ref<FileAccess> &p_to, bool p_verbose);

protected:
	static void _bind_methods();

public:
	Error pck_start(const String &p_pack_path, int p_alignment = 32, const String &p_key = String(),
			bool p_encrypt_directory = false);
	Error add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt = false);
	Error add_file_from_buffer(const String &p_target_path, const PackedByteArray &p_data, bool p_encrypt = false);
	Error add_file_removal(const String &p_target_path);
	Error flush(bool p_verbose = false);

	~PCKPacker() override;
};
