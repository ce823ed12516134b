// CanvasGroup: every change sends the whole group state to the server item.
#include "scene/2d/canvas_group.h"

#include "core/object/method_bind_templates.h"
#include "servers/rendering/rendering_server.h"

CanvasGroup::CanvasGroup() {
	_send_group_mode();
	queue_redraw();
}

CanvasGroup::~CanvasGroup() {
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	RenderingServer::get_singleton()->canvas_item_set_canvas_group_mode(get_canvas_item(),
			RenderingServerEnums::CANVAS_GROUP_MODE_DISABLED, 5.0, false, 0.0, false);
}

void CanvasGroup::_send_group_mode() {
	RenderingServer::get_singleton()->canvas_item_set_canvas_group_mode(get_canvas_item(),
			RenderingServerEnums::CANVAS_GROUP_MODE_TRANSPARENT, clear_margin, true, fit_margin, use_mipmaps);
}

void CanvasGroup::set_fit_margin(float p_fit_margin) {
	ERR_FAIL_COND(p_fit_margin < 0.0);
	fit_margin = p_fit_margin;
	_send_group_mode();
	queue_redraw();
}

void CanvasGroup::set_clear_margin(float p_clear_margin) {
	ERR_FAIL_COND(p_clear_margin < 0.0);
	clear_margin = p_clear_margin;
	_send_group_mode();
	queue_redraw();
}

void CanvasGroup::set_use_mipmaps(bool p_use_mipmaps) {
	use_mipmaps = p_use_mipmaps;
	_send_group_mode();
}

Vector<String> CanvasGroup::get_configuration_warnings() const {
	Vector<String> warnings = CanvasItem::get_configuration_warnings();
	_append_ancestor_clip_warnings(warnings,
			"Ancestor \"%s\" clips its children, so this CanvasGroup will not function properly.",
			"Ancestor \"%s\" is a CanvasGroup, so this CanvasGroup will not function properly.");
	return warnings;
}

void CanvasGroup::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_fit_margin", "fit_margin"), &CanvasGroup::set_fit_margin);
	ClassDB::bind_method(D_METHOD("get_fit_margin"), &CanvasGroup::get_fit_margin);
	ClassDB::bind_method(D_METHOD("set_clear_margin", "clear_margin"), &CanvasGroup::set_clear_margin);
	ClassDB::bind_method(D_METHOD("get_clear_margin"), &CanvasGroup::get_clear_margin);
	ClassDB::bind_method(D_METHOD("set_use_mipmaps", "use_mipmaps"), &CanvasGroup::set_use_mipmaps);
	ClassDB::bind_method(D_METHOD("is_using_mipmaps"), &CanvasGroup::is_using_mipmaps);

	ADD_GROUP("Tweaks", "");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "fit_margin", PROPERTY_HINT_RANGE, "0,1024,1.0,or_greater,suffix:px"),
			"set_fit_margin", "get_fit_margin");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "clear_margin", PROPERTY_HINT_RANGE, "0,1024,1.0,or_greater,suffix:px"),
			"set_clear_margin", "get_clear_margin");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "use_mipmaps"), "set_use_mipmaps", "is_using_mipmaps");
}
