// MissingNode: recording property writes while loading and giving them back to saving.
#include "scene/main/missing_node.h"

#include "core/object/method_bind_templates.h"
#include "core/variant/variant_format.h"

bool MissingNode::_set(const StringName &p_name, const Variant &p_value) {
	if (recording_properties) {
		properties[p_name] = p_value;
		return true;
	}
	Variant *recorded = properties.getptr(p_name);
	if (!recorded) {
		return false;
	}
	*recorded = p_value;
	return true;
}

bool MissingNode::_get(const StringName &p_name, Variant &r_value) const {
	const Variant *recorded = properties.getptr(p_name);
	if (!recorded) {
		return false;
	}
	r_value = *recorded;
	return true;
}

void MissingNode::_get_property_list(List<PropertyInfo> *p_list) const {
	for (const KeyValue<StringName, Variant> &entry : properties) {
		p_list->push_back(PropertyInfo(entry.value.get_type(), entry.key));
	}
}

void MissingNode::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_original_class", "name"), &MissingNode::set_original_class);
	ClassDB::bind_method(D_METHOD("get_original_class"), &MissingNode::get_original_class);
	ClassDB::bind_method(D_METHOD("set_original_scene", "name"), &MissingNode::set_original_scene);
	ClassDB::bind_method(D_METHOD("get_original_scene"), &MissingNode::get_original_scene);
	ClassDB::bind_method(D_METHOD("set_recording_properties", "enable"), &MissingNode::set_recording_properties);
	ClassDB::bind_method(D_METHOD("is_recording_properties"), &MissingNode::is_recording_properties);
	ClassDB::bind_method(D_METHOD("set_recording_signals", "enable"), &MissingNode::set_recording_signals);
	ClassDB::bind_method(D_METHOD("is_recording_signals"), &MissingNode::is_recording_signals);
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "original_class", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_original_class", "get_original_class");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "original_scene", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_original_scene", "get_original_scene");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "recording_properties", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_recording_properties", "is_recording_properties");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "recording_signals", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_recording_signals", "is_recording_signals");
}

Vector<String> MissingNode::get_configuration_warnings() const {
	Vector<String> warnings = Node::get_configuration_warnings();
	if (!original_scene.is_empty()) {
		warnings.push_back(vformat(runtime_translate(
				"This node was an instance of scene '%s', which was no longer available when this scene was loaded."),
				original_scene));
		warnings.push_back(vformat(runtime_translate(
				"Saving current scene will discard instance and all its properties, including editable children edits (if existing).")));
	} else if (!original_class.is_empty()) {
		warnings.push_back(vformat(runtime_translate(
				"This node was saved as class type '%s', which was no longer available when this scene was loaded."),
				original_class));
		warnings.push_back(runtime_translate(
				"Data from the original node is kept as a placeholder until this type of node is available again. It can hence be safely re-saved without risk of data loss."));
	} else {
		warnings.push_back(runtime_translate("Unrecognized missing node. Check scene dependency errors for details."));
	}
	return warnings;
}
