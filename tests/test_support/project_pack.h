// Test support: writes a small project pack with the engine's own pack writer.
#pragma once

#include "core/io/pack_key.h"
#include "core/io/pck_packer.h"

#include <string>
#include <utility>
#include <vector>

// One member of a test pack: its "res://" path, its bytes, and whether it is stored encrypted.
struct ProjectPackMember {
	std::string path;
	std::string bytes;
	bool encrypt = false;
};

// The members of a small project: a text file at the root and a binary one in a subdirectory.
inline std::vector<ProjectPackMember> small_project_members() {
	return {
		{ "res://main.txt", "Hello from the pack.\n", false },
		{ "res://data/numbers.bin", std::string("\x00\x01\x02\x03\xff\xfe", 6), false },
	};
}

// Writes the members into a pack at `p_pack_path` under the default pack key; OK or the first error.
inline Error write_project_pack(const String &p_pack_path,
		const std::vector<ProjectPackMember> &p_members = small_project_members(), int p_alignment = 32,
		bool p_encrypt_directory = false) {
	Ref<PCKPacker> packer;
	packer.instantiate();
	Error err = packer->pck_start(p_pack_path, p_alignment, String(pack_key_hex()), p_encrypt_directory);
	if (err != OK) {
		return err;
	}
	for (const ProjectPackMember &member : p_members) {
		PackedByteArray data;
		data.resize(int64_t(member.bytes.size()));
		for (size_t i = 0; i < member.bytes.size(); i++) {
			data.ptrw()[i] = uint8_t(member.bytes[i]);
		}
		err = packer->add_file_from_buffer(String::utf8(member.path.c_str()), data, member.encrypt);
		if (err != OK) {
			return err;
		}
	}
	return packer->flush();
}
