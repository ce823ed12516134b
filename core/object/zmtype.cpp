// ZMType: building a class's type record, binding its constants and signals, and the autorelease pool.
#include "core/object/zmtype.h"

#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/string.h"
#include "core/variant/variant_format.h"

#include <utility>

ZMType::ZMType(ZMType *p_super_type, StringName &&p_name) :
		super_type(p_super_type), name(std::move(p_name)) {
	name_chain.push_back(name);
	if (super_type) {
		for (const StringName &ancestor : super_type->name_chain) {
			name_chain.push_back(ancestor);
		}
	}
}

ZMType::~ZMType() {
	for (KeyValue<StringName, EnumRecord *> &entry : self_enum_map) {
		memdelete(entry.value);
	}
	for (KeyValue<StringName, MethodInfo *> &entry : self_signal_map) {
		memdelete(entry.value);
	}
}

template <typename TValue>
static void _copy_map(AHashMap<StringName, TValue> &r_to, const AHashMap<StringName, TValue> &p_from) {
	r_to.reset();
	for (const KeyValue<StringName, TValue> &entry : p_from) {
		r_to.insert_new(entry.key, entry.value);
	}
}

void ZMType::initialize() {
	ERR_FAIL_COND(init_state != InitState::UNINITIALIZED);
	if (super_type) {
		// The parent's tables are complete once a child initializes, and must stay as copied.
		super_type->init_state = InitState::FROZEN;
		_copy_map(constant_map, super_type->constant_map);
		_copy_map(enum_map, super_type->enum_map);
		_copy_map(signal_map, super_type->signal_map);
	}
	init_state = InitState::MUTABLE;
}

void ZMType::bind_integer_constant(const StringName &p_enum_name, const StringName &p_name, int64_t p_value,
		bool p_is_bitfield) {
	ERR_FAIL_COND(!Thread::is_main_thread());
	ERR_FAIL_COND(init_state != InitState::MUTABLE);
	ERR_FAIL_COND_MSG(self_constant_map.has(p_name), vformat("Class '%s' already has constant '%s'.", name, p_name));

	// An ancestor's constant of the same name is shadowed in the full table.
	constant_map[p_name] = p_value;
	self_constant_map[p_name] = p_value;

	if (p_enum_name == StringName()) {
		return;
	}
	StringName enum_name = p_enum_name;
	const String enum_text = p_enum_name;
	if (enum_text.find_char('.') != -1) {
		// Outer.Inner files the constant under Inner.
		enum_name = StringName(enum_text.get_slicec('.', 1));
	}

	EnumRecord **existing = self_enum_map.getptr(enum_name);
	if (existing) {
		(*existing)->values[p_name] = p_value;
		(*existing)->is_bitfield = p_is_bitfield;
		return;
	}
	EnumRecord *record = memnew<EnumRecord>();
	record->name = enum_name;
	record->values.insert_new(p_name, p_value);
	record->is_bitfield = p_is_bitfield;
	self_enum_map.insert_new(enum_name, record);
	enum_map[enum_name] = record;
}

void ZMType::add_signal(MethodInfo &&p_signal) {
	ERR_FAIL_COND(!Thread::is_main_thread());
	ERR_FAIL_COND(init_state != InitState::MUTABLE);
	const StringName signal_name = StringName(p_signal.name);
	ERR_FAIL_COND_MSG(signal_map.has(signal_name), vformat("Class '%s' already has signal '%s'.", name, signal_name));

	MethodInfo *signal = memnew<MethodInfo>(std::move(p_signal));
	signal_map.insert_new(signal_name, signal);
	self_signal_map.insert_new(signal_name, signal);
}

const EnumRecord *ZMType::find_enum_of_constant(const StringName &p_name, bool p_own_only) const {
	for (const KeyValue<StringName, EnumRecord *> &entry : get_enum_map(p_own_only)) {
		if (entry.value->values.has(p_name)) {
			return entry.value;
		}
	}
	return nullptr;
}

bool ZMType::has_in_name_chain(const StringName &p_name) const {
	for (const StringName &chain_name : name_chain) {
		if (chain_name == p_name) {
			return true;
		}
	}
	return false;
}

void ZMType::autorelease(ZMType **p_slot) {
	autorelease_pool.push_back(p_slot);
}

void ZMType::release_autorelease_pool() {
	for (ZMType **slot : autorelease_pool) {
		if (*slot == nullptr) {
			WARN_PRINT("ZMType in autorelease pool was cleaned up before being auto-released. Ignoring.");
			continue;
		}
		memdelete(*slot);
		*slot = nullptr;
	}
	autorelease_pool.reset();
}
