// The primary text service: by name from the command line or the project, else by feature count.
#include "main/main_text_driver.h"

#include "core/config/project_settings.h"
#include "servers/text/text_server.h"
#include "servers/text/text_server_manager.h"

namespace {

// The fallback service is never offered as a choice: it would only ever be picked by mistake.
void text_driver_declare_setting(const TextServerManager *p_manager) {
	String hint;
	for (int32_t i = 0; i < p_manager->get_interface_count(); i++) {
		const String name = p_manager->get_interface(i)->get_name();
		if (name != "Dummy") {
			hint += hint.is_empty() ? name : "," + name;
		}
	}
	global_def("internationalization/rendering/text_driver", String(), true);
	ProjectSettings::get_singleton()->set_custom_property_info(
			PropertyInfo(Variant::STRING, "internationalization/rendering/text_driver", PROPERTY_HINT_ENUM, hint));
}

int32_t text_driver_index_by_name(const TextServerManager *p_manager, const String &p_name) {
	for (int32_t i = 0; !p_name.is_empty() && i < p_manager->get_interface_count(); i++) {
		if (p_manager->get_interface(i)->get_name() == p_name) {
			return i;
		}
	}
	return -1;
}

int32_t text_driver_index_by_features(const TextServerManager *p_manager) {
	int32_t chosen = -1;
	int32_t most_features = -1;
	for (int32_t i = 0; i < p_manager->get_interface_count(); i++) {
		const int32_t features = __builtin_popcountll(uint64_t(p_manager->get_interface(i)->get_features()));
		if (features >= most_features) {
			most_features = features;
			chosen = i;
		}
	}
	return chosen;
}

} // namespace

Error main_setup_text_server(TextServerManager *p_manager, String &r_driver_name, int32_t &r_index) {
	text_driver_declare_setting(p_manager);
	if (r_driver_name.is_empty()) {
		r_driver_name = ProjectSettings::get_singleton()->get_setting_with_override(
				"internationalization/rendering/text_driver");
	}
	if (r_index < 0) {
		r_index = text_driver_index_by_name(p_manager, r_driver_name);
	}
	if (r_index < 0) {
		r_index = text_driver_index_by_features(p_manager);
	}
	if (r_index < 0) {
		ERR_FAIL_V_MSG(ERR_CANT_CREATE, "TextServer: Unable to create TextServer interface.");
	}
	const Ref<TextServer> primary = p_manager->get_interface(r_index);
	p_manager->set_primary_interface(primary);
	if (primary->has_feature(TextServer::FEATURE_USE_SUPPORT_DATA)) {
		primary->load_support_data("res://" + primary->get_support_data_filename());
	}
	return OK;
}
