// OS_MacOS: the system's trusted certificates and the user's Trash, from their places on this host.
#include "platform/macos/os_macos.h"

#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/os/time.h"
#include "core/variant/variant_format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The system's anchor certificates: the host's bundle of trusted certificates.
const char *const os_macos_certificate_bundle = "/etc/ssl/certs/ca-certificates.crt";

const char *const os_macos_pem_begin = "-----BEGIN CERTIFICATE-----";
const char *const os_macos_pem_end = "-----END CERTIFICATE-----";

} // namespace

String OS_MacOS::pem_certificates_on_single_lines(const String &p_bundle) {
	String result;
	int from = 0;
	while (true) {
		const int begin = p_bundle.find(os_macos_pem_begin, from);
		if (begin == -1) {
			break;
		}
		const int body = begin + int(strlen(os_macos_pem_begin));
		const int end = p_bundle.find(os_macos_pem_end, body);
		if (end == -1) {
			break;
		}
		from = end + int(strlen(os_macos_pem_end));
		// The Base64 text of one certificate, its line breaks and blanks removed.
		String base64;
		for (int i = body; i < end; i++) {
			const char32_t c = p_bundle[i];
			if (c > 32) {
				base64 += c;
			}
		}
		if (base64.is_empty()) {
			ERR_PRINT("Condition \"base64.is_empty()\" is true.");
			continue;
		}
		result += String(os_macos_pem_begin) + "\n" + base64 + "\n" + os_macos_pem_end + "\n";
	}
	return result;
}

String OS_MacOS::get_system_ca_certificates() {
	Error err = OK;
	const String bundle = FileAccess::get_file_as_string(os_macos_certificate_bundle, &err);
	ERR_FAIL_COND_V(err != OK, String());
	return pem_certificates_on_single_lines(bundle);
}

// The user's Trash as desktops here keep it: the file under Trash/files, its origin under Trash/info.
Error OS_MacOS::move_to_trash(const String &p_path) {
	const String path = p_path.trim_suffix("/");
	const String trash = get_data_dir().path_join("Trash");
	DirAccess::make_dir_recursive_absolute(trash.path_join("files"));
	DirAccess::make_dir_recursive_absolute(trash.path_join("info"));

	// A name already in the Trash gets a number, as the file manager does.
	String name = path.get_file();
	for (int copy = 2; FileAccess::exists(trash.path_join("info").path_join(name + ".trashinfo")); copy++) {
		name = vformat("%s %d", path.get_file(), copy);
	}
	const String info_path = trash.path_join("info").path_join(name + ".trashinfo");
	const Time *time = Time::get_singleton();
	const String deleted_at = time ? time->get_datetime_string_from_system() : String();
	{
		Ref<FileAccess> info = FileAccess::open(info_path, FileAccess::WRITE);
		ERR_FAIL_COND_V_MSG(info.is_null(), FAILED, "trashItemAtURL error: " + info_path + " cannot be written.");
		info->store_string("[Trash Info]\nPath=" + path.uri_encode().replace("%2F", "/") + "\nDeletionDate=" +
				deleted_at + "\n");
	}
	if (rename(path.utf8().get_data(), trash.path_join("files").path_join(name).utf8().get_data()) != 0) {
		const String reason = String::utf8(strerror(errno));
		DirAccess::remove_absolute(info_path);
		ERR_FAIL_V_MSG(FAILED, "trashItemAtURL error: " + reason);
	}
	return OK;
}
