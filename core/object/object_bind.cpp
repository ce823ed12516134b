// Object's script-visible interface: its methods, overridable methods, signals and constants.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/type_info.h"
#include "core/object/zmtype.h"
#include "core/string/node_path.h"
#include "core/variant/array.h"

VARIANT_BITFIELD_CAST(Object::ConnectFlags)

// The enumeration a bit-field constant belongs to: the part of its argument description's class
// name after the dot ("Object.ConnectFlags" gives "ConnectFlags").
template <typename E>
static StringName _bitfield_enum_name() {
	const String qualified = GetTypeInfo<BitField<E>>::get_class_info().class_name;
	const int dot = qualified.find_char('.');
	return StringName(dot < 0 ? qualified : qualified.substr(dot + 1, qualified.length() - dot - 1));
}

bool Object::_is_class_bind_compat(const String &p_class) const {
	for (const StringName &name : get_zmtype().get_name_chain()) {
		if (String(name) == p_class) {
			return true;
		}
	}
	return false;
}

void Object::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_class"), &Object::_get_class_bind);
	ClassDB::bind_method(D_METHOD("is_class", "class"), &Object::is_class);
	ClassDB::bind_method(D_METHOD("set", "property", "value"), &Object::_set_bind);
	ClassDB::bind_method(D_METHOD("get", "property"), &Object::_get_bind);
	ClassDB::bind_method(D_METHOD("set_indexed", "property_path", "value"), &Object::_set_indexed_bind);
	ClassDB::bind_method(D_METHOD("get_indexed", "property_path"), &Object::_get_indexed_bind);
	ClassDB::bind_method(D_METHOD("get_property_list"), &Object::_get_property_list_bind);
	ClassDB::bind_method(D_METHOD("get_method_list"), &Object::_get_method_list_bind);
	ClassDB::bind_method(D_METHOD("property_can_revert", "property"), &Object::property_can_revert);
	ClassDB::bind_method(D_METHOD("property_get_revert", "property"), &Object::property_get_revert);
	ClassDB::bind_method(D_METHOD("notification", "what", "reversed"), &Object::notification, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("to_string"), &Object::to_string);
	ClassDB::bind_method(D_METHOD("get_instance_id"), &Object::_get_instance_id_bind);
	ClassDB::bind_method(D_METHOD("set_script", "script"), &Object::set_script);
	ClassDB::bind_method(D_METHOD("get_script"), &Object::get_script);
	ClassDB::bind_method(D_METHOD("set_meta", "name", "value"), &Object::set_meta);
	ClassDB::bind_method(D_METHOD("remove_meta", "name"), &Object::remove_meta);
	ClassDB::bind_method(D_METHOD("get_meta", "name", "default"), &Object::get_meta, DEFVAL(Variant()));
	ClassDB::bind_method(D_METHOD("has_meta", "name"), &Object::has_meta);
	ClassDB::bind_method(D_METHOD("get_meta_list"), &Object::get_meta_list);
	ClassDB::bind_method(D_METHOD("add_user_signal", "signal", "arguments"), &Object::_add_user_signal,
			DEFVAL(Array()));
	ClassDB::bind_method(D_METHOD("has_user_signal", "signal"), &Object::has_user_signal);
	ClassDB::bind_method(D_METHOD("remove_user_signal", "signal"), &Object::_remove_user_signal);

	ClassDB::bind_vararg_method("emit_signal", &Object::_emit_signal,
			MethodInfo("emit_signal", PropertyInfo(Variant::STRING_NAME, "signal")), false);
	ClassDB::bind_vararg_method("call", &Object::_call_bind,
			MethodInfo("call", PropertyInfo(Variant::STRING_NAME, "method")), true);
	ClassDB::bind_vararg_method("call_deferred", &Object::_call_deferred_bind,
			MethodInfo("call_deferred", PropertyInfo(Variant::STRING_NAME, "method")), false);

	ClassDB::bind_method(D_METHOD("set_deferred", "property", "value"), &Object::_set_deferred);
	ClassDB::bind_method(D_METHOD("callv", "method", "arg_array"), &Object::callv);
	ClassDB::bind_method(D_METHOD("has_method", "method"), &Object::has_method);
	ClassDB::bind_method(D_METHOD("get_method_argument_count", "method"), &Object::_get_method_argument_count_bind);
	ClassDB::bind_method(D_METHOD("has_signal", "signal"), &Object::has_signal);
	ClassDB::bind_method(D_METHOD("get_signal_list"), &Object::_get_signal_list);
	ClassDB::bind_method(D_METHOD("get_signal_connection_list", "signal"), &Object::_get_signal_connection_list);
	ClassDB::bind_method(D_METHOD("get_incoming_connections"), &Object::_get_incoming_connections);
	ClassDB::bind_method(D_METHOD("connect", "signal", "callable", "flags"), &Object::connect, DEFVAL(0));
	ClassDB::bind_method(D_METHOD("disconnect", "signal", "callable"), &Object::_disconnect_bind);
	ClassDB::bind_method(D_METHOD("is_connected", "signal", "callable"), &Object::is_connected);
	ClassDB::bind_method(D_METHOD("has_connections", "signal"), &Object::has_connections);
	ClassDB::bind_method(D_METHOD("set_block_signals", "enable"), &Object::set_block_signals);
	ClassDB::bind_method(D_METHOD("is_blocking_signals"), &Object::is_blocking_signals);
	ClassDB::bind_method(D_METHOD("notify_property_list_changed"), &Object::notify_property_list_changed);
	ClassDB::bind_method(D_METHOD("set_message_translation", "enable"), &Object::set_message_translation);
	ClassDB::bind_method(D_METHOD("can_translate_messages"), &Object::can_translate_messages);
	ClassDB::bind_method(D_METHOD("tr", "message", "context"), &Object::tr, DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("tr_n", "message", "plural_message", "n", "context"), &Object::tr_n,
			DEFVAL(StringName()));
	ClassDB::bind_method(D_METHOD("get_translation_domain"), &Object::get_translation_domain);
	ClassDB::bind_method(D_METHOD("set_translation_domain", "domain"), &Object::set_translation_domain);
	ClassDB::bind_method(D_METHOD("is_queued_for_deletion"), &Object::is_queued_for_deletion);
	ClassDB::bind_method(D_METHOD("cancel_free"), &Object::cancel_free);

	const StringName object_class = get_class_name_static();
	ClassDB::add_virtual_method(object_class, MethodInfo("free"), false);

	ZMType *type = get_zmtype_static();
	type->add_signal(MethodInfo("script_changed"));
	type->add_signal(MethodInfo("property_list_changed"));

	ClassDB::add_virtual_method(object_class, MethodInfo("_init"), true, Vector<String>(), true);
	ClassDB::add_virtual_method(object_class, MethodInfo(Variant::STRING, "_to_string"), true, Vector<String>(), true);
	MethodInfo notification_method("_notification", PropertyInfo(Variant::INT, "what"));
	// Argument metadata 3: the number travels as a 32-bit integer.
	notification_method.arguments_metadata.push_back(3);
	ClassDB::add_virtual_method(object_class, notification_method, true, Vector<String>(), true);
	ClassDB::add_virtual_method(object_class,
			MethodInfo(Variant::BOOL, "_set", PropertyInfo(Variant::STRING_NAME, "property"),
					PropertyInfo(Variant::NIL, "value", PROPERTY_HINT_NONE, String(),
							PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT)),
			true, Vector<String>(), true);

	type->bind_integer_constant(StringName(), "NOTIFICATION_POSTINITIALIZE", NOTIFICATION_POSTINITIALIZE, false);
	type->bind_integer_constant(StringName(), "NOTIFICATION_PREDELETE", NOTIFICATION_PREDELETE, false);
	type->bind_integer_constant(StringName(), "NOTIFICATION_EXTENSION_RELOADED", NOTIFICATION_EXTENSION_RELOADED, false);

	const StringName connect_flags = _bitfield_enum_name<ConnectFlags>();
	type->bind_integer_constant(connect_flags, "CONNECT_DEFERRED", CONNECT_DEFERRED, true);
	type->bind_integer_constant(connect_flags, "CONNECT_PERSIST", CONNECT_PERSIST, true);
	type->bind_integer_constant(connect_flags, "CONNECT_ONE_SHOT", CONNECT_ONE_SHOT, true);
	type->bind_integer_constant(connect_flags, "CONNECT_REFERENCE_COUNTED", CONNECT_REFERENCE_COUNTED, true);
	type->bind_integer_constant(connect_flags, "CONNECT_APPEND_SOURCE_OBJECT", CONNECT_APPEND_SOURCE_OBJECT, true);
}

void Object::_bind_compat_methods() {
	ClassDB::bind_compatibility_method(D_METHOD("is_class", "class"), &Object::_is_class_bind_compat);
}
