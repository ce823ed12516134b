// ThemeContext: holding the themes of a context and telling its owners when they change.
#include "scene/theme/theme_context.h"

#include "core/object/callable_mp.h"
#include "core/object/class_db.h"

void ThemeContext::_bind_methods() {
	ADD_SIGNAL(MethodInfo("changed"));
}

void ThemeContext::_emit_changed() {
	static const StringName changed_signal("changed");
	emit_signal(changed_signal);
}

void ThemeContext::set_themes(const List<Ref<Theme>> &p_themes) {
	const Callable on_theme_changed = callable_mp(this, &ThemeContext::_emit_changed);
	for (const Ref<Theme> &theme : themes) {
		if (theme.is_valid()) {
			theme->disconnect_changed(on_theme_changed);
		}
	}
	themes = p_themes;
	for (const Ref<Theme> &theme : themes) {
		if (theme.is_valid()) {
			theme->connect_changed(on_theme_changed);
		}
	}
	_emit_changed();
}

ThemeContext::~ThemeContext() {
	const Callable on_theme_changed = callable_mp(this, &ThemeContext::_emit_changed);
	for (const Ref<Theme> &theme : themes) {
		if (theme.is_valid()) {
			theme->disconnect_changed(on_theme_changed);
		}
	}
}
