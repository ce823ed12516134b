// Engine: the version of the build and the credits of the libraries it links.
#include "core/config/engine.h"

#include "core/config/version.h"
#include "core/config/version_build.gen.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <cstdint>

namespace {

// One row of the copyright table: a linked library and the licence it comes under.
struct EngineCopyrightPart {
	const char *license;
	const char *files;
	const char *copyright;
};

struct EngineCopyrightRow {
	const char *name;
	EngineCopyrightPart part;
};

// The build links these libraries from the system; the engine's own credits hold nothing else.
constexpr EngineCopyrightRow ENGINE_COPYRIGHT_ROWS[] = {
	{ "mbed TLS", { "Apache-2.0", "libmbedcrypto", "The Mbed TLS Contributors" } },
	{ "Clipper", { "BSL-1.0", "libpolyclipping", "2010-2014, Angus Johnson" } },
	{ "zlib", { "Zlib", "libz", "1995-2022, Jean-loup Gailly and Mark Adler" } },
};

struct EngineLicense {
	const char *id;
	const char *text;
};

constexpr EngineLicense ENGINE_LICENSES[] = {
	{ "Apache-2.0", "Licensed under the Apache License, Version 2.0 (the \"License\"); you may not use this file "
					"except in compliance with the License. You may obtain a copy of the License at\n\n"
					"    http://www.apache.org/licenses/LICENSE-2.0\n\nUnless required by applicable law or agreed "
					"to in writing, software distributed under the License is distributed on an \"AS IS\" BASIS, "
					"WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied. See the License for "
					"the specific language governing permissions and limitations under the License." },
	{ "BSL-1.0", "Boost Software License - Version 1.0 - August 17th, 2003\n\nPermission is hereby granted, free "
				 "of charge, to any person or organization obtaining a copy of the software and accompanying "
				 "documentation covered by this license (the \"Software\") to use, reproduce, display, distribute, "
				 "execute, and transmit the Software, and to prepare derivative works of the Software, and to permit "
				 "third-parties to whom the Software is furnished to do so, all subject to the following: the "
				 "copyright notices in the Software and this entire statement must be included in all copies of "
				 "the Software.\n\nTHE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND." },
	{ "Zlib", "This software is provided 'as-is', without any express or implied warranty. In no event will the "
			  "authors be held liable for any damages arising from the use of this software.\n\nPermission is "
			  "granted to anyone to use this software for any purpose, including commercial applications, and to "
			  "alter it and redistribute it freely, subject to the following restrictions:\n\n1. The origin of this "
			  "software must not be misrepresented.\n2. Altered source versions must be plainly marked as such.\n"
			  "3. This notice may not be removed or altered from any source distribution." },
};

constexpr const char *ENGINE_LICENSE_TEXT = "This build of the engine carries the licences of the libraries it "
											"links; see the copyright and licence information.";

Array engine_names_of(const char *const *p_names) {
	Array names;
	for (const char *const *name = p_names; *name; name++) {
		names.push_back(String::utf8(*name));
	}
	return names;
}

Dictionary engine_empty_lists_named(const char *const *p_keys, int p_count) {
	// The credits hold no people: every list is empty, ended at once.
	const char *const empty_list[] = { nullptr };
	Dictionary info;
	for (int i = 0; i < p_count; i++) {
		info[String(p_keys[i])] = engine_names_of(empty_list);
	}
	return info;
}

} // namespace

Dictionary Engine::get_version_info() const {
	Dictionary dict;
	dict["major"] = ZEMLO_VERSION_MAJOR;
	dict["minor"] = ZEMLO_VERSION_MINOR;
	dict["patch"] = ZEMLO_VERSION_PATCH;
	dict["hex"] = ZEMLO_VERSION_HEX;
	dict["status"] = String(ZEMLO_VERSION_STATUS);
	dict["build"] = String(ZEMLO_VERSION_BUILD);
	const String hash = String(ZEMLO_VERSION_HASH);
	dict["hash"] = hash.is_empty() ? String("unknown") : hash;
	dict["timestamp"] = static_cast<int64_t>(ZEMLO_VERSION_TIMESTAMP);

	String readable = String::num_int64(dict["major"]) + "." + String::num_int64(dict["minor"]);
	if (static_cast<int64_t>(dict["patch"]) != 0) {
		readable += "." + String::num_int64(dict["patch"]);
	}
	readable += "-" + String(dict["status"]) + " (" + String(dict["build"]) + ")";
	dict["string"] = readable;
	return dict;
}

String Engine::get_architecture_name() const {
	return "x86_64";
}

Dictionary Engine::get_author_info() const {
	const char *const keys[] = { "lead_developers", "project_managers", "founders", "developers" };
	return engine_empty_lists_named(keys, 4);
}

Dictionary Engine::get_donor_info() const {
	const char *const keys[] = { "patrons", "platinum_sponsors", "gold_sponsors", "silver_sponsors",
		"diamond_members", "titanium_members", "platinum_members", "gold_members" };
	return engine_empty_lists_named(keys, 8);
}

Array Engine::get_copyright_info() const {
	Array components;
	components.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (const EngineCopyrightRow &row : ENGINE_COPYRIGHT_ROWS) {
		Dictionary part;
		Array files;
		files.push_back(String::utf8(row.part.files));
		Array copyright;
		copyright.push_back(String::utf8(row.part.copyright));
		part["files"] = files;
		part["copyright"] = copyright;
		part["license"] = String::utf8(row.part.license);
		Array parts;
		parts.push_back(part);
		Dictionary component;
		component["name"] = String::utf8(row.name);
		component["parts"] = parts;
		components.push_back(component);
	}
	return components;
}

Dictionary Engine::get_license_info() const {
	Dictionary licenses;
	for (const EngineLicense &license : ENGINE_LICENSES) {
		licenses[String(license.id)] = String(license.text);
	}
	return licenses;
}

String Engine::get_license_text() const {
	return String(ENGINE_LICENSE_TEXT);
}
