// TextServerManager: the registry of text services and holder of the primary one.
#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"

class Array;
class TextServer;

class TextServerManager : public Object {
	ZMCLASS(TextServerManager, Object);

	static inline TextServerManager *singleton = nullptr;

	Ref<TextServer> primary_interface;
	Vector<Ref<TextServer>> interfaces;

protected:
	static void _bind_methods();

public:
	static TextServerManager *get_singleton() { return singleton; }

	void add_interface(const Ref<TextServer> &p_interface);
	int32_t get_interface_count() const;
	void remove_interface(const Ref<TextServer> &p_interface);
	Ref<TextServer> get_interface(int32_t p_index) const;
	Array get_interfaces() const;
	Ref<TextServer> find_interface(const String &p_name) const;
	void set_primary_interface(const Ref<TextServer> &p_interface);
	Ref<TextServer> get_primary_interface() const { return primary_interface; }

	TextServerManager();
	~TextServerManager() override;
};
