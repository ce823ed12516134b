// CoreStringNames: interned names that core code compares against or passes, made once.
#pragma once

#include "core/string/string_name.h"

// Exists between register_core_types and unregister_core_types; null outside that span.
class CoreStringNames {
	static inline CoreStringNames *singleton = nullptr;

public:
	static CoreStringNames *get_singleton() { return singleton; }
	static void create();
	static void destroy();

	StringName free = "free";
	StringName changed = "changed";
	StringName script = "script";
	StringName script_changed = "script_changed";
	StringName _iter_init = "_iter_init";
	StringName _iter_next = "_iter_next";
	StringName _iter_get = "_iter_get";
	StringName get_rid = "get_rid";
	StringName _to_string = "_to_string";
	StringName _custom_features = "_custom_features";
	StringName x = "x";
	StringName y = "y";
	StringName z = "z";
	StringName w = "w";
	StringName r = "r";
	StringName g = "g";
	StringName b = "b";
	StringName a = "a";
	StringName position = "position";
	StringName size = "size";
	StringName end = "end";
	StringName basis = "basis";
	StringName origin = "origin";
	StringName normal = "normal";
	StringName d = "d";
	StringName h = "h";
	StringName s = "s";
	StringName v = "v";
	StringName r8 = "r8";
	StringName g8 = "g8";
	StringName b8 = "b8";
	StringName a8 = "a8";
	StringName call = "call";
	StringName call_deferred = "call_deferred";
	StringName bind = "bind";
	StringName notification = "notification";
	StringName property_list_changed = "property_list_changed";
};
