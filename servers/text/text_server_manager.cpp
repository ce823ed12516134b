// TextServerManager: registration, look-up and the primary text service.
#include "servers/text/text_server_manager.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "servers/text/text_server.h"

TextServerManager::TextServerManager() {
	singleton = this;
}

TextServerManager::~TextServerManager() {
	// No signals here: the engine is going away and nobody should hear of each service leaving.
	primary_interface.unref();
	while (!interfaces.is_empty()) {
		interfaces.remove_at(0);
	}
	if (singleton == this) {
		singleton = nullptr;
	}
}

void TextServerManager::add_interface(const Ref<TextServer> &p_interface) {
	ERR_FAIL_COND(p_interface.is_null());
	for (const Ref<TextServer> &existing : interfaces) {
		ERR_FAIL_COND_MSG(existing == p_interface, "TextServer: Interface was already added.");
	}
	interfaces.push_back(p_interface);
	const String name = p_interface->get_name();
	if (is_verbose_printing_enabled()) {
		print_line("TextServer: Added interface \"" + name + "\"");
	}
	emit_signal("interface_added", name);
}

int32_t TextServerManager::get_interface_count() const {
	return interfaces.size();
}

void TextServerManager::remove_interface(const Ref<TextServer> &p_interface) {
	ERR_FAIL_COND(p_interface.is_null());
	ERR_FAIL_COND_MSG(p_interface == primary_interface, "TextServer: Can't remove primary interface.");
	int32_t idx = -1;
	for (int32_t i = 0; i < interfaces.size(); i++) {
		if (interfaces[i] == p_interface) {
			idx = i;
			break;
		}
	}
	ERR_FAIL_COND_MSG(idx == -1, "Interface not found.");
	const String name = p_interface->get_name();
	if (is_verbose_printing_enabled()) {
		print_line("TextServer: Removed interface \"" + name + "\"");
	}
	emit_signal("interface_removed", name);
	interfaces.remove_at(idx);
}

Ref<TextServer> TextServerManager::get_interface(int32_t p_index) const {
	ERR_FAIL_INDEX_V(p_index, interfaces.size(), Ref<TextServer>());
	return interfaces[p_index];
}

Array TextServerManager::get_interfaces() const {
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (int32_t i = 0; i < interfaces.size(); i++) {
		Dictionary entry;
		entry[String("id")] = i;
		entry[String("name")] = interfaces[i]->get_name();
		result.push_back(entry);
	}
	return result;
}

Ref<TextServer> TextServerManager::find_interface(const String &p_name) const {
	int32_t idx = -1;
	for (int32_t i = 0; i < interfaces.size(); i++) {
		if (interfaces[i]->get_name() == p_name) {
			idx = i;
			break;
		}
	}
	ERR_FAIL_COND_V_MSG(idx == -1, Ref<TextServer>(), "Interface not found.");
	return interfaces[idx];
}

void TextServerManager::set_primary_interface(const Ref<TextServer> &p_interface) {
	if (p_interface.is_null()) {
		if (is_verbose_printing_enabled()) {
			print_line("TextServer: Clearing primary interface");
		}
		primary_interface.unref();
		return;
	}
	primary_interface = p_interface;
	if (is_verbose_printing_enabled()) {
		print_line("TextServer: Primary interface set to: \"" + primary_interface->get_name() + "\".");
	}
	const OS *os = OS::get_singleton();
	MainLoop *main_loop = os ? os->get_main_loop() : nullptr;
	if (main_loop) {
		main_loop->notification(MainLoop::NOTIFICATION_TEXT_SERVER_CHANGED);
	}
}

void TextServerManager::_bind_methods() {
	ClassDB::bind_method(D_METHOD("add_interface"), &TextServerManager::add_interface);
	ClassDB::bind_method(D_METHOD("get_interface_count"), &TextServerManager::get_interface_count);
	ClassDB::bind_method(D_METHOD("remove_interface"), &TextServerManager::remove_interface);
	ClassDB::bind_method(D_METHOD("get_interface"), &TextServerManager::get_interface);
	ClassDB::bind_method(D_METHOD("get_interfaces"), &TextServerManager::get_interfaces);
	ClassDB::bind_method(D_METHOD("find_interface"), &TextServerManager::find_interface);
	ClassDB::bind_method(D_METHOD("set_primary_interface"), &TextServerManager::set_primary_interface);
	ClassDB::bind_method(D_METHOD("get_primary_interface"), &TextServerManager::get_primary_interface);

	ADD_SIGNAL(MethodInfo("interface_added", PropertyInfo(Variant::STRING_NAME, "interface_name")));
	ADD_SIGNAL(MethodInfo("interface_removed", PropertyInfo(Variant::STRING_NAME, "interface_name")));
}
