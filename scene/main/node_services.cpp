// Node services: input dispatch, tweens, remote calls and authority, scene metadata and orphans.
#include "scene/main/node.h"

#include "core/input/input_event.h"
#include "core/object/script_instance.h"
#include "core/variant/dictionary.h"
#include "scene/animation/tween.h"
#include "scene/main/multiplayer_api.h"
#include "scene/main/scene_tree.h"
#include "scene/main/viewport.h"

namespace {

// The script hook first (not for engine-internal events), then the engine virtual unless handled.
template <typename EngineVirtual>
void node_services_dispatch(Node *p_node, const char *p_hook, const Ref<InputEvent> &p_event,
		EngineVirtual p_engine_virtual) {
	if (p_event.is_valid() && p_event->get_device() != -2) {
		if (ScriptInstance *script = p_node->get_script_instance()) {
			const Variant event = p_event;
			const Variant *args[] = { &event };
			CallableCallError error;
			script->callp(StringName(p_hook), args, 1, error);
		}
	}
	Viewport *viewport = p_node->get_viewport();
	if (!p_node->is_inside_tree() || !viewport || viewport->is_input_handled()) {
		return;
	}
	p_engine_virtual(p_event);
}

} // namespace

void Node::dispatch_input(const Ref<InputEvent> &p_event) {
	node_services_dispatch(this, "_input", p_event, [this](const Ref<InputEvent> &p_e) { input(p_e); });
}

void Node::dispatch_shortcut_input(const Ref<InputEvent> &p_event) {
	node_services_dispatch(this, "_shortcut_input", p_event,
			[this](const Ref<InputEvent> &p_e) { shortcut_input(p_e); });
}

void Node::dispatch_unhandled_input(const Ref<InputEvent> &p_event) {
	node_services_dispatch(this, "_unhandled_input", p_event,
			[this](const Ref<InputEvent> &p_e) { unhandled_input(p_e); });
}

void Node::dispatch_unhandled_key_input(const Ref<InputEvent> &p_event) {
	node_services_dispatch(this, "_unhandled_key_input", p_event,
			[this](const Ref<InputEvent> &p_e) { unhandled_key_input(p_e); });
}

void Node::set_editor_description(const String &p_text) {
	if (data.editor_description == p_text) {
		return;
	}
	data.editor_description = p_text;
	static const StringName changed("editor_description_changed");
	emit_signal(changed, this);
}

void Node::set_editable_instance(Node *p_node, bool p_editable) {
	ERR_FAIL_NULL_MSG(p_node, "Required object \"rp_node\" is null.");
	ERR_FAIL_COND(!is_ancestor_of(p_node));
	p_node->data.editable_instance = p_editable;
	if (!p_editable) {
		data.display_folded = false;
	}
}

bool Node::is_editable_instance(Node *p_node) const {
	if (!p_node) {
		return false;
	}
	ERR_FAIL_COND_V(!is_ancestor_of(p_node), false);
	return p_node->data.editable_instance;
}

Ref<Tween> Node::create_tween() {
	SceneTree *tree = data.tree ? data.tree : SceneTree::get_singleton();
	ERR_FAIL_NULL_V_MSG(tree, Ref<Tween>(), "No available SceneTree to create the Tween.");
	Ref<Tween> tween = tree->create_tween();
	tween->bind_node(this);
	return tween;
}

void Node::rpc_config(const StringName &p_method, const Variant &p_config) {
	if (data.rpc_config.get_type() != Variant::DICTIONARY) {
		data.rpc_config = Dictionary();
	}
	Dictionary config = data.rpc_config;
	if (p_config.get_type() == Variant::NIL) {
		config.erase(p_method);
		return;
	}
	ERR_FAIL_COND(p_config.get_type() != Variant::DICTIONARY);
	config[p_method] = p_config;
}

Variant Node::get_node_rpc_config() const {
	return data.rpc_config.duplicate(true);
}

Error Node::rpcp(int p_peer_id, const StringName &p_method, const Variant **p_args, int p_argcount) {
	ERR_FAIL_COND_V(!is_inside_tree(), ERR_UNCONFIGURED);
	Ref<MultiplayerAPI> api = get_multiplayer();
	if (api.is_null()) {
		return ERR_UNCONFIGURED;
	}
	return api->rpcp(this, p_peer_id, p_method, p_args, p_argcount);
}

static bool node_services_is_name(const Variant *p_value) {
	return p_value->get_type() == Variant::STRING || p_value->get_type() == Variant::STRING_NAME;
}

Variant Node::_rpc_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
		return ERR_INVALID_PARAMETER;
	}
	if (!node_services_is_name(p_args[0])) {
		r_error.error = Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		return ERR_INVALID_PARAMETER;
	}
	r_error.error = Callable::CallError::CALL_OK;
	return rpcp(0, StringName(*p_args[0]), p_args + 1, p_argcount - 1);
}

Variant Node::_rpc_id_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (p_argcount < 2) {
		r_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 2;
		return ERR_INVALID_PARAMETER;
	}
	if (p_args[0]->get_type() != Variant::INT) {
		r_error.error = Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 0;
		r_error.expected = Variant::INT;
		return ERR_INVALID_PARAMETER;
	}
	if (!node_services_is_name(p_args[1])) {
		r_error.error = Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 1;
		r_error.expected = Variant::STRING_NAME;
		return ERR_INVALID_PARAMETER;
	}
	r_error.error = Callable::CallError::CALL_OK;
	return rpcp(int(*p_args[0]), StringName(*p_args[1]), p_args + 2, p_argcount - 2);
}

void Node::set_multiplayer_authority(int p_peer_id, bool p_recursive) {
	data.multiplayer_authority = p_peer_id;
	if (!p_recursive) {
		return;
	}
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->set_multiplayer_authority(p_peer_id, true);
	}
}

bool Node::is_multiplayer_authority() const {
	ERR_FAIL_COND_V(!is_inside_tree(), false);
	Ref<MultiplayerAPI> api = get_multiplayer();
	return api.is_valid() && api->get_unique_id() == data.multiplayer_authority;
}

Ref<MultiplayerAPI> Node::get_multiplayer() const {
	if (!is_inside_tree()) {
		return Ref<MultiplayerAPI>();
	}
	return data.tree->get_multiplayer(get_path());
}

Array Node::get_orphan_node_ids() {
	Array ids;
	ids.set_typed(Variant::INT, StringName(), Variant());
	return ids;
}
