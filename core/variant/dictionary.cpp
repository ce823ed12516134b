// Dictionary: shared data, entry access, typed keys and values, equality, hashing and copies.
#include "core/variant/dictionary.h"

#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/local_vector.h"
#include "core/templates/safe_refcount.h"
#include "core/variant/array.h"
#include "core/variant/container_limits.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant_format.h"

#include <utility>

namespace {

// Nested containers are walked at most this deep, so that a container holding itself ends.

struct VariantKeyHasher {
	static uint32_t hash(const Variant &p_key) { return p_key.hash(); }
};

// A String and a StringName with the same text are one key.
struct VariantKeyComparator {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs) {
		return Variant::string_like_key_equal(p_lhs, p_rhs);
	}
};

using VariantMap = HashMap<Variant, Variant, VariantKeyHasher, VariantKeyComparator>;
using Element = HashMapElement<Variant, Variant>;

} // namespace

struct DictionaryPrivate {
	SafeRefCount refcount;
	// Non-null marks the data read-only; reads through writable references land in this slot.
	Variant *read_only = nullptr;
	VariantMap variant_map;
	ContainerTypeValidate typed_key;
	ContainerTypeValidate typed_value;
	// What operator[] hands out for a key the key type refuses.
	Variant *refused_key_slot = nullptr;

	DictionaryPrivate() = default;
	DictionaryPrivate(const DictionaryPrivate &) = delete;
	DictionaryPrivate &operator=(const DictionaryPrivate &) = delete;

	~DictionaryPrivate() {
		if (read_only) {
			memdelete(read_only);
		}
		if (refused_key_slot) {
			memdelete(refused_key_slot);
		}
	}

	Variant default_value() const { return Variant::make_default(typed_value.type); }

	Variant &refused_key() {
		if (refused_key_slot == nullptr) {
			refused_key_slot = memnew<Variant>();
		}
		*refused_key_slot = default_value();
		return *refused_key_slot;
	}
};

// Handles and lifetime.

void Dictionary::_ref(const Dictionary &p_from) {
	DictionaryPrivate *from = p_from._p;
	if (from == nullptr || !from->refcount.conditional_increment()) {
		return;
	}
	if (from == _p) {
		// Already held: give the extra reference back.
		from->refcount.unref();
		return;
	}
	if (_p) {
		_unref();
	}
	_p = from;
}

void Dictionary::_unref() {
	ERR_FAIL_NULL(_p);
	if (_p->refcount.unref()) {
		memdelete(_p);
	}
	_p = nullptr;
}

Dictionary &Dictionary::operator=(const Dictionary &p_dictionary) {
	if (this == &p_dictionary) {
		return *this;
	}
	_ref(p_dictionary);
	return *this;
}

Dictionary::Dictionary() :
		_p(memnew<DictionaryPrivate>()) {}

Dictionary::Dictionary(const Dictionary &p_from) {
	_ref(p_from);
}

Dictionary::Dictionary(const Dictionary &p_base, Variant::Type p_key_type, const StringName &p_key_class_name,
		const Variant &p_key_script, Variant::Type p_value_type, const StringName &p_value_class_name,
		const Variant &p_value_script) :
		_p(memnew<DictionaryPrivate>()) {
	set_typed(p_key_type, p_key_class_name, p_key_script, p_value_type, p_value_class_name, p_value_script);
	assign(p_base);
}

Dictionary::~Dictionary() {
	_unref();
}

// Iteration.

const KeyValue<Variant, Variant> &Dictionary::ConstIterator::operator*() const {
	return _element->data;
}

Dictionary::ConstIterator &Dictionary::ConstIterator::operator++() {
	_element = _element->next;
	return *this;
}

Dictionary::ConstIterator Dictionary::begin() const {
	return ConstIterator(_p->variant_map.get_head_element());
}

// Entries.

// The value of an accepted key, appended with the default value when absent.
static Variant &writable_value(DictionaryPrivate *p_data, const Variant &p_key) {
	if (p_data->read_only) [[unlikely]] {
		const Variant *value = p_data->variant_map.getptr(p_key);
		*p_data->read_only = value ? *value : p_data->default_value();
		return *p_data->read_only;
	}
	const uint32_t old_size = p_data->variant_map.size();
	Variant &value = p_data->variant_map[p_key];
	if (p_data->variant_map.size() > old_size) {
		value = p_data->default_value();
	}
	return value;
}

// Untyped keys pass the check unchanged, so the hot paths skip the copy the check works on.

Variant &Dictionary::operator[](const Variant &p_key) {
	if (_p->typed_key.type == Variant::NIL) [[likely]] {
		return writable_value(_p, p_key);
	}
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "use `operator[]`")) [[unlikely]] {
		return _p->refused_key();
	}
	return writable_value(_p, key);
}

const Variant &Dictionary::operator[](const Variant &p_key) const {
	// Outlives every caller that keeps the reference it was handed.
	static const Variant empty;
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "use `operator[]`")) [[unlikely]] {
		return _p->refused_key();
	}
	const Variant *value = _p->variant_map.getptr(key);
	ERR_FAIL_COND_V_MSG(!value, empty,
			vformat("Bug: Dictionary::operator[] used when there was no value for the given key \"%s\". Please report.",
					key));
	return *value;
}

const Variant *Dictionary::getptr(const Variant &p_key) const {
	if (_p->typed_key.type == Variant::NIL) [[likely]] {
		return _p->variant_map.getptr(p_key);
	}
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "getptr")) [[unlikely]] {
		return nullptr;
	}
	return _p->variant_map.getptr(key);
}

Variant *Dictionary::getptr(const Variant &p_key) {
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "getptr")) [[unlikely]] {
		return nullptr;
	}
	Variant *value = _p->variant_map.getptr(key);
	if (value == nullptr || _p->read_only == nullptr) {
		return value;
	}
	*_p->read_only = *value;
	return _p->read_only;
}

Variant Dictionary::get_valid(const Variant &p_key) const {
	if (_p->typed_key.type == Variant::NIL) [[likely]] {
		const Variant *value = _p->variant_map.getptr(p_key);
		return value ? *value : Variant();
	}
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get_valid"), Variant());
	const Variant *value = _p->variant_map.getptr(key);
	return value ? *value : Variant();
}

Variant Dictionary::get(const Variant &p_key, const Variant &p_default) const {
	if (_p->typed_key.type == Variant::NIL) [[likely]] {
		const Variant *value = _p->variant_map.getptr(p_key);
		return value ? *value : p_default;
	}
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *value = _p->variant_map.getptr(key);
	return value ? *value : p_default;
}

Variant Dictionary::get_or_add(const Variant &p_key, const Variant &p_default) {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *existing = getptr(key);
	if (existing) {
		return *existing;
	}
	Variant value = p_default;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "add"), value);
	// On read-only data this lands in the read-only slot: nothing is stored.
	operator[](key) = value;
	return value;
}

bool Dictionary::set(const Variant &p_key, const Variant &p_value) {
	ERR_FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	if (_p->typed_key.type == Variant::NIL && _p->typed_value.type == Variant::NIL) [[likely]] {
		_p->variant_map[p_key] = p_value;
		return true;
	}
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "set"), false);
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "set"), false);
	_p->variant_map[key] = std::move(value);
	return true;
}

bool Dictionary::has(const Variant &p_key) const {
	if (_p->typed_key.type == Variant::NIL) [[likely]] {
		return _p->variant_map.has(p_key);
	}
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "use 'has'"), false);
	return _p->variant_map.has(key);
}

bool Dictionary::has_all(const Array &p_keys) const {
	// The size is read again each time: validating a key may run code that changes the Array.
	for (int i = 0; i < p_keys.size(); i++) {
		Variant key = p_keys[i];
		ERR_FAIL_COND_V(!_p->typed_key.validate(key, "use 'has_all'"), false);
		if (!_p->variant_map.has(key)) {
			return false;
		}
	}
	return true;
}

Variant Dictionary::find_key(const Variant &p_value) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "find_key"), Variant());
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		if (entry.value.hash_compare(value)) {
			return entry.key;
		}
	}
	return Variant();
}

bool Dictionary::erase(const Variant &p_key) {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "erase"), false);
	ERR_FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	return _p->variant_map.erase(key);
}

const Variant *Dictionary::next(const Variant *p_key) const {
	if (p_key == nullptr) {
		const Element *head = _p->variant_map.get_head_element();
		return head ? &head->data.key : nullptr;
	}
	Variant key = *p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "next"), nullptr);
	const VariantMap &map = _p->variant_map;
	VariantMap::ConstIterator entry = map.find(key);
	if (!entry) {
		return nullptr;
	}
	++entry;
	return entry ? &entry->key : nullptr;
}

// The whole dictionary.

int Dictionary::size() const {
	return int(_p->variant_map.size());
}

bool Dictionary::is_empty() const {
	return _p->variant_map.is_empty();
}

void Dictionary::clear() {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	_p->variant_map.clear();
}

void Dictionary::reserve(int p_new_capacity) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	ERR_FAIL_COND_MSG(p_new_capacity < 0, "New capacity must be non-negative.");
	_p->variant_map.reserve(uint32_t(p_new_capacity));
}

// Keys or values as an Array typed like that side of the dictionary.
static Array typed_array_of(const ContainerTypeValidate &p_type) {
	Array result;
	if (p_type.type != Variant::NIL) {
		result.set_typed(p_type.type, p_type.class_name, Variant(p_type.script));
	}
	return result;
}

Array Dictionary::keys() const {
	Array result = typed_array_of(_p->typed_key);
	if (is_empty()) {
		return result;
	}
	result.resize(size());
	int i = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		result[i++] = entry.key;
	}
	return result;
}

Array Dictionary::values() const {
	Array result = typed_array_of(_p->typed_value);
	if (is_empty()) {
		return result;
	}
	result.resize(size());
	int i = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		result[i++] = entry.value;
	}
	return result;
}

void Dictionary::get_key_list(LocalVector<Variant> &r_keys) const {
	r_keys.reserve(r_keys.size() + _p->variant_map.size());
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		r_keys.push_back(entry.key);
	}
}

// Sorting relinks the entry list only; slots and entries stay where they are.
namespace {

bool key_less(const Element *p_a, const Element *p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a->data.key, p_b->data.key, result, valid);
	return valid && Variant::is_truthy(result);
}

// Merges two sorted runs linked by `next`; the first run wins ties, which keeps the sort stable.
Element *merge_runs(Element *p_first, Element *p_second) {
	Element *head = nullptr;
	Element **link = &head;
	while (p_first && p_second) {
		Element *&taken = key_less(p_second, p_first) ? p_second : p_first;
		*link = taken;
		link = &taken->next;
		taken = taken->next;
	}
	*link = p_first ? p_first : p_second;
	return head;
}

Element *merge_sort(Element *p_head) {
	if (p_head == nullptr || p_head->next == nullptr) {
		return p_head;
	}
	// The slow walker stops at the end of the first half, which holds ceil(n / 2) entries.
	Element *slow = p_head;
	Element *fast = p_head->next;
	while (fast && fast->next) {
		slow = slow->next;
		fast = fast->next->next;
	}
	Element *second = slow->next;
	slow->next = nullptr;
	return merge_runs(merge_sort(p_head), merge_sort(second));
}

} // namespace

void Dictionary::sort() {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	if (_p->variant_map.size() < 2) {
		return;
	}
	// An already sorted prefix costs one pass and is not split up.
	Element *head = _p->variant_map.get_head_element();
	Element *prefix_end = head;
	while (prefix_end->next && !key_less(prefix_end->next, prefix_end)) {
		prefix_end = prefix_end->next;
	}
	if (prefix_end->next == nullptr) {
		return;
	}
	Element *rest = prefix_end->next;
	prefix_end->next = nullptr;
	head = merge_runs(head, merge_sort(rest));

	Element *previous = nullptr;
	Element *tail = nullptr;
	for (Element *element = head; element; element = element->next) {
		element->prev = previous;
		previous = element;
		tail = element;
	}
	_p->variant_map.set_element_order(head, tail);
}

void Dictionary::merge(const Dictionary &p_dictionary, bool p_overwrite) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	for (const KeyValue<Variant, Variant> &entry : p_dictionary._p->variant_map) {
		Variant key = entry.key;
		Variant value = entry.value;
		ERR_FAIL_COND(!_p->typed_key.validate(key, "merge"));
		ERR_FAIL_COND(!_p->typed_value.validate(value, "merge"));
		if (p_overwrite || !has(key)) {
			operator[](key) = std::move(value);
		}
	}
}

Dictionary Dictionary::merged(const Dictionary &p_dictionary, bool p_overwrite) const {
	Dictionary result = recursive_duplicate(false, DEEP_DUPLICATE_NONE, 0);
	result.merge(p_dictionary, p_overwrite);
	return result;
}

void Dictionary::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew<Variant>();
	}
}

bool Dictionary::is_read_only() const {
	return _p->read_only != nullptr;
}

// Typed dictionaries.

void Dictionary::set_typed(const ContainerElementType &p_key_type, const ContainerElementType &p_value_type) {
	set_typed(p_key_type.builtin, p_key_type.class_name, Variant(p_key_type.script), p_value_type.builtin,
			p_value_type.class_name, Variant(p_value_type.script));
}

void Dictionary::set_typed(Variant::Type p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
		Variant::Type p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	ERR_FAIL_COND_MSG(_p->variant_map.size() > 0, "Type can only be set when dictionary is empty.");
	ERR_FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when dictionary has no more than one user.");
	ERR_FAIL_COND_MSG(_p->typed_key.type != Variant::NIL || _p->typed_value.type != Variant::NIL,
			"Type can only be set once.");
	ERR_FAIL_COND_MSG((p_key_class_name != StringName() && p_key_type != Variant::OBJECT) ||
					(p_value_class_name != StringName() && p_value_type != Variant::OBJECT),
			"Class names can only be set for type OBJECT.");
	Ref<RefCounted> key_script;
	key_script = p_key_script;
	ERR_FAIL_COND_MSG(key_script.is_valid() && p_key_class_name == StringName(),
			"Script class can only be set together with base class name.");
	Ref<RefCounted> value_script;
	value_script = p_value_script;
	ERR_FAIL_COND_MSG(value_script.is_valid() && p_value_class_name == StringName(),
			"Script class can only be set together with base class name.");

	_p->typed_key.type = p_key_type;
	_p->typed_key.class_name = p_key_class_name;
	_p->typed_key.script = key_script;
	_p->typed_key.context = "TypedDictionary.Key";
	_p->typed_value.type = p_value_type;
	_p->typed_value.class_name = p_value_class_name;
	_p->typed_value.script = value_script;
	_p->typed_value.context = "TypedDictionary.Value";
}

bool Dictionary::is_typed() const {
	return is_typed_key() || is_typed_value();
}

bool Dictionary::is_typed_key() const {
	return _p->typed_key.type != Variant::NIL;
}

bool Dictionary::is_typed_value() const {
	return _p->typed_value.type != Variant::NIL;
}

bool Dictionary::is_same_typed(const Dictionary &p_other) const {
	return is_same_typed_key(p_other) && is_same_typed_value(p_other);
}

bool Dictionary::is_same_typed_key(const Dictionary &p_other) const {
	return _p->typed_key == p_other._p->typed_key;
}

bool Dictionary::is_same_typed_value(const Dictionary &p_other) const {
	return _p->typed_value == p_other._p->typed_value;
}

static ContainerElementType element_type_of(const ContainerTypeValidate &p_type) {
	ContainerElementType element_type;
	element_type.builtin = p_type.type;
	element_type.class_name = p_type.class_name;
	element_type.script = p_type.script;
	return element_type;
}

ContainerElementType Dictionary::key_element_type() const {
	return element_type_of(_p->typed_key);
}

ContainerElementType Dictionary::value_element_type() const {
	return element_type_of(_p->typed_value);
}

Variant::Type Dictionary::get_typed_key_builtin() const {
	return _p->typed_key.type;
}

Variant::Type Dictionary::get_typed_value_builtin() const {
	return _p->typed_value.type;
}

StringName Dictionary::get_typed_key_class_name() const {
	return _p->typed_key.class_name;
}

StringName Dictionary::get_typed_value_class_name() const {
	return _p->typed_value.class_name;
}

Variant Dictionary::get_typed_key_script() const {
	return Variant(_p->typed_key.script);
}

Variant Dictionary::get_typed_value_script() const {
	return Variant(_p->typed_value.script);
}

// assign() converts one side (keys or values) of another dictionary into a list, or says why not;
// the caller reports, so that every report names assign.
namespace {

struct AssignRefusal {
	enum Kind {
		NONE,
		// "Method/function failed."
		FAILED,
		// A strictly allowed conversion that the constructor refused.
		CONSTRUCTION_FAILED,
	};
	Kind kind = NONE;
	CallableCallError ce;
	String message;
};

struct AssignSide {
	const VariantMap &source;
	bool keys;
	const ContainerTypeValidate &target_type;
	const ContainerTypeValidate &source_type;
	bool compatible;
	// For values: the keys already converted, which name the refused entry.
	const LocalVector<Variant> *converted_keys;
	const String &cannot_assign_objects;
	const String &cannot_assign_builtins;
};

const Variant &side_of(const KeyValue<Variant, Variant> &p_entry, bool p_keys) {
	return p_keys ? p_entry.key : p_entry.value;
}

String element_refusal_text(const AssignSide &p_side, uint32_t p_index, Variant::Type p_refused_type) {
	const String target_name = Variant::get_type_name(p_side.target_type.type);
	if (p_side.keys) {
		return vformat("Unable to convert key from \"%s\" to \"%s\".", Variant::get_type_name(p_refused_type),
				target_name);
	}
	return vformat("Unable to convert value at key \"%s\" from \"%s\" to \"%s\".",
			p_side.converted_keys->ptr()[p_index], Variant::get_type_name(p_refused_type), target_name);
}

AssignRefusal refuse(AssignRefusal::Kind p_kind, const String &p_message) {
	AssignRefusal refusal;
	refusal.kind = p_kind;
	refusal.message = p_message;
	return refusal;
}

AssignRefusal convert_assigned_side(const AssignSide &p_side, LocalVector<Variant> &r_converted) {
	const Variant::Type target = p_side.target_type.type;
	const Variant::Type source_type = p_side.source_type.type;

	if (p_side.compatible) {
		for (const KeyValue<Variant, Variant> &entry : p_side.source) {
			r_converted.push_back(side_of(entry, p_side.keys));
		}
		return AssignRefusal();
	}

	bool check_objects = false;
	bool convert_each = false;
	if (source_type == Variant::OBJECT) {
		// The receiving class or script may be narrower than the source's: check each object.
		if (target != Variant::OBJECT || !p_side.source_type.can_reference(p_side.target_type)) {
			return refuse(AssignRefusal::FAILED, p_side.cannot_assign_objects);
		}
		check_objects = true;
	} else if (source_type != Variant::NIL) {
		if (target == Variant::OBJECT) {
			return refuse(AssignRefusal::FAILED, p_side.cannot_assign_objects);
		}
		if (!Variant::can_convert_strict(source_type, target)) {
			return refuse(AssignRefusal::FAILED, p_side.cannot_assign_builtins);
		}
		convert_each = true;
	} else if (target == Variant::OBJECT) {
		check_objects = true;
	}

	uint32_t index = 0;
	for (const KeyValue<Variant, Variant> &entry : p_side.source) {
		const Variant &element = side_of(entry, p_side.keys);
		const Variant::Type element_type = element.get_type();
		if (check_objects) {
			if (element_type != Variant::NIL &&
					(element_type != Variant::OBJECT || !p_side.target_type.validate_object(element, "assign"))) {
				return refuse(AssignRefusal::FAILED, element_refusal_text(p_side, index, element_type));
			}
			r_converted.push_back(element);
		} else if (!convert_each && element_type == target) {
			r_converted.push_back(element);
		} else {
			if (!convert_each && !Variant::can_convert_strict(element_type, target)) {
				return refuse(AssignRefusal::FAILED, element_refusal_text(p_side, index, element_type));
			}
			const Variant *argument = &element;
			Variant converted;
			AssignRefusal refusal;
			Variant::construct(target, converted, &argument, 1, refusal.ce);
			if (refusal.ce.error != CallableCallError::CALL_OK) {
				refusal.kind = AssignRefusal::CONSTRUCTION_FAILED;
				refusal.message = element_refusal_text(p_side, index, element_type);
				return refusal;
			}
			r_converted.push_back(std::move(converted));
		}
		index++;
	}
	return AssignRefusal();
}

} // namespace

void Dictionary::assign(const Dictionary &p_dictionary) {
	const ContainerTypeValidate &typed_key = _p->typed_key;
	const ContainerTypeValidate &typed_value = _p->typed_value;
	const ContainerTypeValidate &typed_key_source = p_dictionary._p->typed_key;
	const ContainerTypeValidate &typed_value_source = p_dictionary._p->typed_value;

	const auto compatible = [](const ContainerTypeValidate &p_target, const ContainerTypeValidate &p_source) {
		return p_target.type == Variant::NIL || p_target == p_source ||
				(p_target.type == Variant::OBJECT && p_source.type == Variant::OBJECT &&
						p_target.can_reference(p_source));
	};
	const bool key_compatible = compatible(typed_key, typed_key_source);
	const bool value_compatible = compatible(typed_value, typed_value_source);

	if (key_compatible && value_compatible) {
		_p->variant_map = p_dictionary._p->variant_map;
		return;
	}

	const VariantMap &source = p_dictionary._p->variant_map;
	const uint32_t size = source.size();
	const String cannot_assign_objects = vformat(
			"Cannot assign contents of \"Dictionary[%s, %s]\" to \"Dictionary[%s, %s]\".",
			Variant::get_type_name(typed_key_source.type), Variant::get_type_name(typed_value_source.type),
			Variant::get_type_name(typed_key.type), Variant::get_type_name(typed_value.type));
	const String cannot_assign_builtins = vformat(
			"Cannot assign contents of \"Dictionary[%s, %s]\" to \"Dictionary[%s, %s].",
			Variant::get_type_name(typed_key_source.type), Variant::get_type_name(typed_value_source.type),
			Variant::get_type_name(typed_key.type), Variant::get_type_name(typed_value.type));

	LocalVector<Variant> keys;
	LocalVector<Variant> values;
	keys.reserve(size);
	values.reserve(size);
	const AssignSide key_side{ source, true, typed_key, typed_key_source, key_compatible, nullptr,
		cannot_assign_objects, cannot_assign_builtins };
	const AssignSide value_side{ source, false, typed_value, typed_value_source, value_compatible, &keys,
		cannot_assign_objects, cannot_assign_builtins };

	for (const AssignSide *side : { &key_side, &value_side }) {
		const AssignRefusal refusal = convert_assigned_side(*side, side->keys ? keys : values);
		if (refusal.kind == AssignRefusal::FAILED) {
			ERR_FAIL_MSG(refusal.message);
		}
		const CallableCallError &ce = refusal.ce;
		ERR_FAIL_COND_MSG(ce.error, refusal.message);
	}

	// Two old keys that convert to one key leave one entry: the first one's place, the last one's value.
	VariantMap converted_map;
	converted_map.reserve(size);
	for (uint32_t i = 0; i < size; i++) {
		converted_map[keys.ptr()[i]] = values.ptr()[i];
	}
	_p->variant_map = std::move(converted_map);
}

// Equality, hashing and copies.

bool Dictionary::operator==(const Dictionary &p_dictionary) const {
	return recursive_equal(p_dictionary, 0);
}

bool Dictionary::operator!=(const Dictionary &p_dictionary) const {
	return !recursive_equal(p_dictionary, 0);
}

bool Dictionary::recursive_equal(const Dictionary &p_dictionary, int p_recursion_count) const {
	if (_p == p_dictionary._p) {
		return true;
	}
	const VariantMap &other = p_dictionary._p->variant_map;
	if (_p->variant_map.size() != other.size()) {
		return false;
	}
	if (p_recursion_count > CONTAINER_MAX_RECURSION) [[unlikely]] {
		ERR_PRINT("Max recursion reached");
		return true;
	}
	p_recursion_count++;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		const Variant *other_value = other.getptr(entry.key);
		if (other_value == nullptr || !entry.value.hash_compare(*other_value, p_recursion_count, false)) {
			return false;
		}
	}
	return true;
}

uint32_t Dictionary::hash() const {
	return recursive_hash(0);
}

uint32_t Dictionary::recursive_hash(int p_recursion_count) const {
	if (p_recursion_count > CONTAINER_MAX_RECURSION) [[unlikely]] {
		ERR_PRINT("Max recursion reached");
		return 0;
	}
	uint32_t hash = hash_murmur3_one_32(Variant::DICTIONARY);
	p_recursion_count++;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		hash = hash_murmur3_one_32(entry.key.recursive_hash(p_recursion_count), hash);
		hash = hash_murmur3_one_32(entry.value.recursive_hash(p_recursion_count), hash);
	}
	return hash_fmix32(hash);
}

Dictionary Dictionary::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, DEEP_DUPLICATE_NONE, 0);
}

Dictionary Dictionary::duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const {
	return recursive_duplicate(true, p_deep_subresources_mode, 0);
}

Dictionary Dictionary::recursive_duplicate(bool p_deep, DeepDuplicateMode p_deep_subresources_mode,
		int p_recursion_count) const {
	Dictionary copy;
	copy._p->typed_key = _p->typed_key;
	copy._p->typed_value = _p->typed_value;
	if (p_recursion_count > CONTAINER_MAX_RECURSION) [[unlikely]] {
		ERR_PRINT("Max recursion reached");
		return copy;
	}
	copy.reserve(size());
	if (!p_deep) {
		for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
			copy[entry.key] = entry.value;
		}
		return copy;
	}
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		Variant value = entry.value.recursive_duplicate(true, p_deep_subresources_mode, p_recursion_count + 1);
		const Variant key = entry.key.recursive_duplicate(true, p_deep_subresources_mode, p_recursion_count + 1);
		copy[key] = std::move(value);
	}
	// Ending the resource duplication context belongs here once resources exist; until then no
	// element copy can open one.
	return copy;
}
