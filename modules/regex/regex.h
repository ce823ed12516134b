// RegEx and RegExMatch: regular expressions over PCRE2's 32-bit code units, one per String code point.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

// The result of one successful search; it never changes afterwards.
class RegExMatch : public RefCounted {
	ZMCLASS(RegExMatch, RefCounted);

	// Code-point offsets into the subject; -1, -1 for a group that took no part.
	struct Range {
		int32_t start = 0;
		int32_t end = 0;
	};

	String subject;
	Vector<Range> data;
	HashMap<String, int32_t> names;

	friend class RegEx;

	// The group a number (int or float) or a name (String or StringName) selects; -1 when none.
	int32_t _find(const Variant &p_name) const;

protected:
	static void _bind_methods();

public:
	String get_subject() const { return subject; }
	int32_t get_group_count() const;
	Dictionary get_names() const;

	PackedStringArray get_strings() const;
	String get_string(const Variant &p_name = 0) const;
	int32_t get_start(const Variant &p_name = 0) const;
	int32_t get_end(const Variant &p_name = 0) const;
};

// One compiled pattern. Searches and substitutions make their own match data, so several may run on
// one object at once; compiling and clearing must not overlap them.
class RegEx : public RefCounted {
	ZMCLASS(RegEx, RefCounted);

	void *general_ctx = nullptr;
	void *code = nullptr;
	String pattern;

	// One substitution pass; answers the library's result code and fills r_output on success.
	int _sub(const String &p_subject, const String &p_replacement, int32_t p_offset, int32_t p_end,
			uint32_t p_flags, String &r_output) const;

protected:
	static void _bind_methods();
	static void _bind_compat_methods();
	// The older signatures without the show-error flag, which then is always on.
	static Ref<RegEx> _create_from_string_bind_compat(const String &p_pattern);
	Error _compile_bind_compat(const String &p_pattern);

public:
	static Ref<RegEx> create_from_string(const String &p_pattern, bool p_show_error = true);

	RegEx();
	~RegEx() override;

	void clear();
	Error compile(const String &p_pattern, bool p_show_error = true);

	Ref<RegExMatch> search(const String &p_subject, int32_t p_offset = 0, int32_t p_end = -1) const;
	Array search_all(const String &p_subject, int32_t p_offset = 0, int32_t p_end = -1) const;
	String sub(const String &p_subject, const String &p_replacement, bool p_all = false, int32_t p_offset = 0,
			int32_t p_end = -1) const;

	bool is_valid() const { return code != nullptr; }
	String get_pattern() const { return pattern; }
	int32_t get_group_count() const;
	PackedStringArray get_names() const;
};
