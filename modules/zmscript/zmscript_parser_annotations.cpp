// ZMScript annotation registry and the handlers of the class, member, grouping, inert and remote-call annotations.
#include "modules/zmscript/zmscript_parser.h"

#include "core/io/multiplayer_api.h"
#include "core/io/multiplayer_peer.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/os/mutex.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

namespace {

BinaryMutex zmann_registry_mutex;

PropertyInfo zmann_string_argument(const char *p_name) {
	return PropertyInfo(Variant::STRING, p_name);
}

Vector<Variant> zmann_defaults(std::initializer_list<Variant> p_values) {
	Vector<Variant> result;
	for (const Variant &value : p_values) {
		result.push_back(value);
	}
	return result;
}

// One default that stands for an unsigned 32-bit flag set, held widened as a 64-bit int.
Vector<Variant> zmann_flag_default(uint32_t p_value) {
	Vector<Variant> result;
	result.push_back(Variant(int64_t(p_value)));
	return result;
}

bool zmann_is_node_class(const StringName &p_class) {
	static const StringName node_name("Node");
	return p_class == node_name || ClassDB::is_parent_class(p_class, node_name);
}

} // namespace

bool ZMScriptParser::register_annotation(const MethodInfo &p_info, uint32_t p_target_kinds, AnnotationAction p_apply,
		const Vector<Variant> &p_default_arguments, bool p_is_vararg) {
	ERR_FAIL_COND_V_MSG(valid_annotations.has(p_info.name), false,
			vformat("Annotation \"%s\" already registered.", p_info.name));
	AnnotationInfo entry;
	entry.target_kind = p_target_kinds;
	entry.apply = p_apply;
	entry.info = p_info;
	entry.info.default_arguments = p_default_arguments;
	if (p_is_vararg) {
		entry.info.flags |= METHOD_FLAG_VARARG;
	}
	valid_annotations.insert(StringName(p_info.name), entry);
	return true;
}

template <PropertyHint t_hint, Variant::Type t_type>
bool ZMScriptParser::export_annotations(AnnotationNode *p_annotation, Node *p_target, ClassNode *p_class) {
	return apply_export_annotation(p_annotation, p_target, p_class, t_hint, t_type);
}

template <PropertyUsageFlags t_usage>
bool ZMScriptParser::export_group_annotations(AnnotationNode *p_annotation, Node *, ClassNode *) {
	ERR_FAIL_COND_V(p_annotation->resolved_arguments.is_empty(), false);
	p_annotation->export_info.name = p_annotation->resolved_arguments[0];
	p_annotation->export_info.usage = t_usage;
	if (t_usage != PROPERTY_USAGE_CATEGORY && p_annotation->resolved_arguments.size() == 2) {
		p_annotation->export_info.hint_string = p_annotation->resolved_arguments[1];
	}
	return true;
}

// Filled once per process, under a lock so that two first parsers on two threads cannot both fill it.
void ZMScriptParser::fill_annotation_registry() {
	MutexLock lock(zmann_registry_mutex);
	if (!valid_annotations.is_empty()) {
		return;
	}
	using AI = AnnotationInfo;
	const Vector<Variant> no_defaults;
	const Vector<Variant> empty_string_default = zmann_defaults({ String() });
	register_annotation(MethodInfo("@tool"), AI::SCRIPT, &ZMScriptParser::tool_annotation);
	register_annotation(MethodInfo("@icon", zmann_string_argument("icon_path")), AI::SCRIPT,
			&ZMScriptParser::icon_annotation);
	register_annotation(MethodInfo("@static_unload"), AI::SCRIPT, &ZMScriptParser::static_unload_annotation);
	register_annotation(MethodInfo("@abstract"), AI::SCRIPT | AI::CLASS | AI::FUNCTION,
			&ZMScriptParser::abstract_annotation);
	register_annotation(MethodInfo("@onready"), AI::VARIABLE, &ZMScriptParser::onready_annotation);
	register_annotation(MethodInfo("@export"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_NONE, Variant::NIL>);
	register_annotation(MethodInfo("@export_enum", zmann_string_argument("names")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_ENUM, Variant::NIL>, no_defaults, true);
	register_annotation(MethodInfo("@export_file", zmann_string_argument("filter")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_FILE, Variant::STRING>, empty_string_default, true);
	register_annotation(MethodInfo("@export_file_path", zmann_string_argument("filter")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_FILE_PATH, Variant::STRING>, empty_string_default, true);
	register_annotation(MethodInfo("@export_dir"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_DIR, Variant::STRING>);
	register_annotation(MethodInfo("@export_global_file", zmann_string_argument("filter")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_GLOBAL_FILE, Variant::STRING>, empty_string_default,
			true);
	register_annotation(MethodInfo("@export_global_dir"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_GLOBAL_DIR, Variant::STRING>);
	register_annotation(MethodInfo("@export_multiline", zmann_string_argument("hint")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_MULTILINE_TEXT, Variant::STRING>, empty_string_default,
			true);
	register_annotation(MethodInfo("@export_placeholder", zmann_string_argument("placeholder")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_PLACEHOLDER_TEXT, Variant::STRING>);
	register_annotation(MethodInfo("@export_range", PropertyInfo(Variant::FLOAT, "min"),
								PropertyInfo(Variant::FLOAT, "max"), PropertyInfo(Variant::FLOAT, "step"),
								zmann_string_argument("extra_hints")),
			AI::VARIABLE, &ZMScriptParser::export_annotations<PROPERTY_HINT_RANGE, Variant::FLOAT>,
			zmann_defaults({ 1.0, String() }), true);
	register_annotation(MethodInfo("@export_exp_easing", zmann_string_argument("hints")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_EXP_EASING, Variant::FLOAT>, empty_string_default, true);
	register_annotation(MethodInfo("@export_color_no_alpha"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_COLOR_NO_ALPHA, Variant::COLOR>);
	register_annotation(MethodInfo("@export_node_path", zmann_string_argument("type")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_NODE_PATH_VALID_TYPES, Variant::NODE_PATH>,
			empty_string_default, true);
	register_annotation(MethodInfo("@export_flags", zmann_string_argument("names")), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_FLAGS, Variant::INT>, no_defaults, true);
	register_annotation(MethodInfo("@export_flags_2d_render"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_LAYERS_2D_RENDER, Variant::INT>);
	register_annotation(MethodInfo("@export_flags_2d_physics"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_LAYERS_2D_PHYSICS, Variant::INT>);
	register_annotation(MethodInfo("@export_flags_2d_navigation"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_LAYERS_2D_NAVIGATION, Variant::INT>);
	register_annotation(MethodInfo("@export_flags_3d_render"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_LAYERS_3D_RENDER, Variant::INT>);
	register_annotation(MethodInfo("@export_flags_3d_physics"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_LAYERS_3D_PHYSICS, Variant::INT>);
	register_annotation(MethodInfo("@export_flags_3d_navigation"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_LAYERS_3D_NAVIGATION, Variant::INT>);
	register_annotation(MethodInfo("@export_flags_avoidance"), AI::VARIABLE,
			&ZMScriptParser::export_annotations<PROPERTY_HINT_LAYERS_AVOIDANCE, Variant::INT>);
	register_annotation(MethodInfo("@export_storage"), AI::VARIABLE, &ZMScriptParser::export_storage_annotation);
	register_annotation(
			MethodInfo("@export_custom",
					PropertyInfo(Variant::INT, "hint", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_CLASS_IS_ENUM,
							StringName("PropertyHint")),
					zmann_string_argument("hint_string"),
					PropertyInfo(Variant::INT, "usage", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_CLASS_IS_BITFIELD,
							StringName("PropertyUsageFlags"))),
			AI::VARIABLE, &ZMScriptParser::export_custom_annotation, zmann_flag_default(PROPERTY_USAGE_DEFAULT));
	register_annotation(MethodInfo("@export_tool_button", zmann_string_argument("text"), zmann_string_argument("icon")),
			AI::VARIABLE, &ZMScriptParser::export_tool_button_annotation, empty_string_default);
	register_annotation(MethodInfo("@export_category", zmann_string_argument("name")), AI::STANDALONE,
			&ZMScriptParser::export_group_annotations<PROPERTY_USAGE_CATEGORY>);
	register_annotation(MethodInfo("@export_group", zmann_string_argument("name"), zmann_string_argument("prefix")),
			AI::STANDALONE, &ZMScriptParser::export_group_annotations<PROPERTY_USAGE_GROUP>, empty_string_default);
	register_annotation(MethodInfo("@export_subgroup", zmann_string_argument("name"), zmann_string_argument("prefix")),
			AI::STANDALONE, &ZMScriptParser::export_group_annotations<PROPERTY_USAGE_SUBGROUP>, empty_string_default);
	register_annotation(MethodInfo("@warning_ignore", zmann_string_argument("warning")),
			AI::CLASS_LEVEL | AI::STATEMENT, &ZMScriptParser::warning_ignore_annotation, no_defaults, true);
	register_annotation(MethodInfo("@warning_ignore_start", zmann_string_argument("warning")), AI::STANDALONE,
			&ZMScriptParser::warning_ignore_start_restore_annotations, no_defaults, true);
	register_annotation(MethodInfo("@warning_ignore_restore", zmann_string_argument("warning")), AI::STANDALONE,
			&ZMScriptParser::warning_ignore_start_restore_annotations, no_defaults, true);
	register_annotation(MethodInfo("@rpc", zmann_string_argument("mode"), zmann_string_argument("sync"),
								zmann_string_argument("transfer_mode"), PropertyInfo(Variant::INT, "transfer_channel")),
			AI::FUNCTION, &ZMScriptParser::rpc_annotation,
			zmann_defaults({ String("authority"), String("call_remote"), String("reliable"), 0 }));
}

bool ZMScriptParser::tool_annotation(AnnotationNode *, Node *, ClassNode *) {
	is_tool = true;
	return true;
}

bool ZMScriptParser::icon_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *) {
	ERR_FAIL_NULL_V(p_target, false);
	ERR_FAIL_COND_V_MSG(p_target->type != Node::CLASS, false, "\"@icon\" annotation can only be applied to classes.");
	ERR_FAIL_COND_V(p_annotation->resolved_arguments.is_empty(), false);
	ClassNode *class_node = static_cast<ClassNode *>(p_target);
	const String path = p_annotation->resolved_arguments[0];
	class_node->icon_path = path;
	if (path.is_empty() || path.is_absolute_path()) {
		class_node->simplified_icon_path = path.simplify_path();
	} else {
		class_node->simplified_icon_path = script_path.get_base_dir().path_join(path).simplify_path();
	}
	return true;
}

bool ZMScriptParser::static_unload_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *) {
	ERR_FAIL_NULL_V(p_target, false);
	ERR_FAIL_COND_V_MSG(p_target->type != Node::CLASS, false,
			vformat("\"%s\" annotation can only be applied to classes.", p_annotation->name));
	ClassNode *class_node = static_cast<ClassNode *>(p_target);
	if (class_node->annotated_static_unload) {
		push_error(vformat("\"%s\" annotation can only be used once per script.", p_annotation->name), p_annotation);
		return false;
	}
	class_node->annotated_static_unload = true;
	return true;
}

bool ZMScriptParser::abstract_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *) {
	ERR_FAIL_NULL_V(p_target, false);
	if (p_target->type == Node::FUNCTION) {
		FunctionNode *function = static_cast<FunctionNode *>(p_target);
		if (function->is_static) {
			push_error("\"@abstract\" annotation cannot be applied to static functions.", p_annotation);
			return false;
		}
		if (function->is_abstract) {
			push_error("\"@abstract\" annotation can only be used once per function.", p_annotation);
			return false;
		}
		function->is_abstract = true;
		return true;
	}
	if (p_target->type == Node::CLASS) {
		ClassNode *class_node = static_cast<ClassNode *>(p_target);
		if (class_node->is_abstract) {
			push_error("\"@abstract\" annotation can only be used once per class.", p_annotation);
			return false;
		}
		class_node->is_abstract = true;
		return true;
	}
	ERR_FAIL_V_MSG(false, "\"@abstract\" annotation can only be applied to classes and functions.");
}

bool ZMScriptParser::onready_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *) {
	ERR_FAIL_NULL_V(p_target, false);
	ERR_FAIL_COND_V_MSG(p_target->type != Node::VARIABLE, false,
			"\"@onready\" annotation can only be applied to class variables.");
	ERR_FAIL_NULL_V(current_class, false);
	if (!zmann_is_node_class(current_class->base_type.native_type)) {
		push_error("\"@onready\" can only be used in classes that inherit \"Node\".", p_annotation);
		return false;
	}
	VariableNode *variable = static_cast<VariableNode *>(p_target);
	if (variable->is_static) {
		push_error("\"@onready\" annotation cannot be applied to a static variable.", p_annotation);
		return false;
	}
	if (variable->onready) {
		push_error("\"@onready\" annotation can only be used once per variable.", p_annotation);
		return false;
	}
	variable->onready = true;
	current_class->onready_used = true;
	return true;
}

// Accepted and inert: this runtime has no editor and no warnings.
bool ZMScriptParser::export_tool_button_annotation(AnnotationNode *, Node *, ClassNode *) {
	return true;
}

bool ZMScriptParser::warning_ignore_annotation(AnnotationNode *, Node *, ClassNode *) {
	return true;
}

bool ZMScriptParser::warning_ignore_start_restore_annotations(AnnotationNode *, Node *, ClassNode *) {
	return true;
}

bool ZMScriptParser::rpc_annotation(AnnotationNode *p_annotation, Node *p_target, ClassNode *) {
	ERR_FAIL_NULL_V(p_target, false);
	ERR_FAIL_COND_V_MSG(p_target->type != Node::FUNCTION, false,
			vformat("\"%s\" annotation can only be applied to functions.", p_annotation->name));
	FunctionNode *function = static_cast<FunctionNode *>(p_target);
	if (function->rpc_config.get_type() != Variant::NIL) {
		push_error("RPC annotations can only be used once per function.", p_annotation);
		return false;
	}
	Dictionary config;
	config["rpc_mode"] = int64_t(MultiplayerAPI::RPC_MODE_AUTHORITY);
	int locality = 0;
	int permission = 0;
	int transfer = 0;
	for (int i = 0; i < p_annotation->resolved_arguments.size(); i++) {
		const Variant &argument = p_annotation->resolved_arguments[i];
		if (i == 3) {
			config["channel"] = int64_t(int32_t(int64_t(argument)));
			continue;
		}
		const String word = argument;
		if (word == "call_local" || word == "call_remote") {
			config["call_local"] = word == "call_local";
			locality++;
		} else if (word == "any_peer" || word == "authority") {
			config["rpc_mode"] = int64_t(word == "any_peer" ? MultiplayerAPI::RPC_MODE_ANY_PEER
															: MultiplayerAPI::RPC_MODE_AUTHORITY);
			permission++;
		} else if (word == "reliable" || word == "unreliable" || word == "unreliable_ordered") {
			MultiplayerPeer::TransferMode mode = MultiplayerPeer::TRANSFER_MODE_RELIABLE;
			if (word == "unreliable") {
				mode = MultiplayerPeer::TRANSFER_MODE_UNRELIABLE;
			} else if (word == "unreliable_ordered") {
				mode = MultiplayerPeer::TRANSFER_MODE_UNRELIABLE_ORDERED;
			}
			config["transfer_mode"] = int64_t(mode);
			transfer++;
		} else {
			push_error(R"(Invalid RPC argument. Must be one of: "call_local"/"call_remote" (local calls), "any_peer"/"authority" (permission), "reliable"/"unreliable"/"unreliable_ordered" (transfer mode).)",
					p_annotation);
		}
	}
	if (locality > 1) {
		push_error(R"(Invalid RPC config. The locality ("call_local"/"call_remote") must be specified no more than once.)",
				p_annotation);
	} else if (permission > 1) {
		push_error(R"(Invalid RPC config. The permission ("any_peer"/"authority") must be specified no more than once.)",
				p_annotation);
	} else if (transfer > 1) {
		push_error(
				R"(Invalid RPC config. The transfer mode ("reliable"/"unreliable"/"unreliable_ordered") must be specified no more than once.)",
				p_annotation);
	}
	function->rpc_config = config;
	return true;
}
