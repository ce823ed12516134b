// ZMType: the per-class type record with the class's name chain, constants, enumerations and signals.
#pragma once

#include "core/string/string_name.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

struct MethodInfo;

// One enumeration a class declares; its constants keep binding order.
struct EnumRecord {
	StringName name;
	AHashMap<StringName, int64_t> values;
	bool is_bitfield = false;
};

class ZMType {
public:
	enum class InitState : uint32_t {
		UNINITIALIZED,
		MUTABLE,
		// A child record has copied this record's tables, so changes here would not reach it.
		FROZEN,
	};

	using ConstantMap = AHashMap<StringName, int64_t>;
	using EnumMap = AHashMap<StringName, EnumRecord *>;
	using SignalMap = AHashMap<StringName, MethodInfo *>;

private:
	ZMType *super_type = nullptr;
	InitState init_state = InitState::UNINITIALIZED;
	StringName name;
	// The class's own name first, then every ancestor's up to Object.
	Vector<StringName> name_chain;

	// Each table twice: everything including the ancestors' entries, so that a lookup is one hash
	// probe, and the class's own entries. The own enum and signal maps own their records.
	ConstantMap constant_map;
	ConstantMap self_constant_map;
	EnumMap enum_map;
	EnumMap self_enum_map;
	SignalMap signal_map;
	SignalMap self_signal_map;

	// Addresses of the static slots that hold engine classes' records, for the class database's
	// clean-up to free and clear.
	static inline LocalVector<ZMType **> autorelease_pool;

public:
	ZMType(ZMType *p_super_type, StringName &&p_name);
	ZMType(const ZMType &) = delete;
	ZMType &operator=(const ZMType &) = delete;
	~ZMType();

	void initialize();
	void bind_integer_constant(const StringName &p_enum_name, const StringName &p_name, int64_t p_value,
			bool p_is_bitfield);
	void add_signal(MethodInfo &&p_signal);
	const EnumRecord *find_enum_of_constant(const StringName &p_name, bool p_own_only) const;

	InitState get_init_state() const { return init_state; }
	const StringName &get_name() const { return name; }
	const ZMType *get_super_type() const { return super_type; }
	StringName get_super_type_name() const { return super_type ? super_type->name : StringName(); }
	const Vector<StringName> &get_name_chain() const { return name_chain; }
	// The parent test: a linear scan of a short vector of interned names.
	bool has_in_name_chain(const StringName &p_name) const;

	const ConstantMap &get_constant_map(bool p_own_only) const { return p_own_only ? self_constant_map : constant_map; }
	const EnumMap &get_enum_map(bool p_own_only) const { return p_own_only ? self_enum_map : enum_map; }
	const SignalMap &get_signal_map(bool p_own_only) const { return p_own_only ? self_signal_map : signal_map; }

	static void autorelease(ZMType **p_slot);
	// Frees every pooled record and clears its slot; the class database's clean-up calls it last.
	static void release_autorelease_pool();
};
