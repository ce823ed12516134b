// ResourceLoader path remapping: translation remaps by locale, "uid://" texts and ".remap" files.
#include "core/io/resource_loader.h"

#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/os/error_macros.h"
#include "core/string/translation_server.h"
#include "core/variant/array.h"
#include "core/variant/variant_format.h"
#include "core/variant/variant_parser.h"

namespace {

HashMap<String, Vector<String>> &translation_remaps() {
	static HashMap<String, Vector<String>> remaps;
	return remaps;
}

// How well a candidate's locale serves the current one: 10 for the same locale, 5 for the same
// language, 0 otherwise. Locales compare without regard to case or to "-" against "_".
int remap_locale_score(const String &p_current, const String &p_candidate) {
	const String current = p_current.to_lower().replace_char(U'-', U'_');
	const String candidate = p_candidate.to_lower().replace_char(U'-', U'_');
	if (current == candidate) {
		return 10;
	}
	const String current_language = current.get_slice("_", 0);
	const String candidate_language = candidate.get_slice("_", 0);
	return !current_language.is_empty() && current_language == candidate_language ? 5 : 0;
}

// The "path" a ".remap" file names, read item by item; empty when it names none.
String remap_file_target(const String &p_path, const String &p_original) {
	Ref<FileAccess> file = FileAccess::open(p_path + ".remap", FileAccess::READ);
	if (file.is_null()) {
		return String();
	}
	VariantParser::StreamFile stream;
	stream.file = file;
	String error_text;
	int line = 0;
	while (true) {
		VariantParser::ParsedTag tag;
		String assign;
		Variant value;
		const Error error = VariantParser::parse_tag_or_assignment(&stream, line, error_text, tag, assign, value);
		if (error == ERR_FILE_EOF) {
			return String();
		}
		if (error != OK) {
			ERR_PRINT(vformat("Parse error: %s.remap:%d error: %s.", p_original, int64_t(line), error_text));
			return String();
		}
		if (assign == "path") {
			return value;
		}
		if (!assign.is_empty() || tag.name != "remap") {
			return String();
		}
	}
}

} // namespace

String ResourceLoader::_path_remap(const String &p_path, bool *r_translation_remapped) {
	String path = p_path;
	const Vector<String> *candidates = translation_remaps().getptr(p_path);
	if (candidates != nullptr) {
		const TranslationServer *server = TranslationServer::get_singleton();
		const String locale = server ? server->get_locale() : String("en");
		ERR_FAIL_COND_V_MSG(locale.length() < 2, p_path,
				vformat("Could not remap path '%s' for translation as configured locale '%s' is invalid.", p_path,
						locale));
		int best_score = 0;
		for (const String &candidate : *candidates) {
			const int split = candidate.rfind(":");
			if (split == -1) {
				continue;
			}
			const int score = remap_locale_score(locale, candidate.substr(split + 1).strip_edges());
			if (score > 0 && score >= best_score) {
				path = candidate.substr(0, split);
				best_score = score;
				if (score == 10) {
					break;
				}
			}
		}
		if (r_translation_remapped) {
			*r_translation_remapped = true;
		}
		if (!FileAccess::exists(path + ".import") && !FileAccess::exists(path + ".remap") &&
				!FileAccess::exists(path)) {
			WARN_PRINT(vformat("Translation remap '%s' does not exist. Falling back to '%s'.", path, p_path));
			path = p_path;
		}
	}
	path = ResourceUID::ensure_path(path);
	if (FileAccess::exists(path + ".remap")) {
		const String target = remap_file_target(path, p_path);
		if (!target.is_empty()) {
			path = target;
		}
	}
	return path;
}

void ResourceLoader::read_translation_remaps() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting("internationalization/locale/translation_remaps")) {
		return;
	}
	const Dictionary remaps = settings->get_setting_with_override("internationalization/locale/translation_remaps");
	const Array keys = remaps.keys();
	for (int i = 0; i < keys.size(); i++) {
		const Array values = remaps[keys[i]];
		Vector<String> candidates;
		candidates.resize(values.size());
		for (int j = 0; j < values.size(); j++) {
			candidates.write[j] = values[j];
		}
		translation_remaps()[String(keys[i])] = candidates;
	}
}

void ResourceLoader::reload_remapped_resources() {
	Vector<Ref<Resource>> to_reload;
	{
		std::lock_guard guard(ResourcePathCache::mutex);
		for (SelfList<Resource> *link = ResourcePathCache::remapped_resources().first(); link != nullptr;
				link = link->next()) {
			to_reload.push_back(Ref<Resource>(link->self()));
		}
	}
	for (const Ref<Resource> &resource : to_reload) {
		resource->reload_from_file();
	}
}

void ResourceLoader::drop_translation_remaps() {
	translation_remaps().clear();
	std::lock_guard guard(ResourcePathCache::mutex);
	SelfList<Resource>::List &list = ResourcePathCache::remapped_resources();
	while (list.first() != nullptr) {
		list.remove(list.first());
	}
}
