// Array: shared data, element access, typing, the read-only state, changes, algorithms, search and copies.
#include "core/variant/array.h"

#include "core/math/random_pcg.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "core/string/string_name.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/sort_array.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/container_limits.h"
#include "core/variant/container_type_validate.h"

#include <utility>

struct ArrayPrivate {
	// The only shared state that is atomic: handles may be copied and dropped on any thread.
	SafeRefCount refcount;
	Vector<Variant> array;
	// Set once the Array is read-only; reads through writable access land here, never in `array`.
	Variant *read_only = nullptr;
	ContainerTypeValidate typed;
};

namespace {


// The order of `sort`, `bsearch`: the less-than operator, false where the two types have none.
struct ArrayVariantLess {
	bool operator()(const Variant &p_left, const Variant &p_right) const {
		Variant result;
		bool valid = false;
		Variant::evaluate(Variant::OP_LESS, p_left, p_right, result, valid);
		return valid && Variant::is_truthy(result);
	}
};

// The first insertion index of `p_value` in the sorted range: before equal elements, or after them.
template <typename Less>
int bisect(const Variant *p_elements, int p_count, const Variant &p_value, bool p_before, const Less &p_less) {
	uint32_t lo = 0;
	uint32_t hi = static_cast<uint32_t>(p_count);
	while (lo < hi) {
		const uint32_t mid = (lo + hi) / 2;
		if (p_before) {
			if (p_less(p_elements[mid], p_value)) {
				lo = mid + 1;
			} else {
				hi = mid;
			}
		} else {
			if (p_less(p_value, p_elements[mid])) {
				hi = mid;
			} else {
				lo = mid + 1;
			}
		}
	}
	return static_cast<int>(lo);
}

// The first best element by the operator; nil as soon as a pair has no evaluator.
Variant best_element(const Vector<Variant> &p_elements, Variant::Operator p_operator) {
	const int64_t count = p_elements.size();
	if (count == 0) {
		return Variant();
	}
	int64_t best = 0;
	for (int64_t i = 1; i < count; i++) {
		Variant result;
		bool valid = false;
		Variant::evaluate(p_operator, p_elements[i], p_elements[best], result, valid);
		if (!valid) {
			return Variant();
		}
		if (Variant::is_truthy(result)) {
			best = i;
		}
	}
	return p_elements[best];
}

String calculated_index_message(int p_index, int p_size) {
	return "The calculated index " + int_to_string(p_index) + " is out of bounds (the array has " +
			int_to_string(p_size) + " elements). Leaving the array untouched.";
}

String element_conversion_message(int p_index, Variant::Type p_from, Variant::Type p_to) {
	return "Unable to convert array index " + int_to_string(p_index) + " from \"" + Variant::get_type_name(p_from) +
			"\" to \"" + Variant::get_type_name(p_to) + "\".";
}

String whole_assignment_message(Variant::Type p_from, Variant::Type p_to) {
	return "Cannot assign contents of \"Array[" + Variant::get_type_name(p_from) + "]\" to \"Array[" +
			Variant::get_type_name(p_to) + "]\".";
}

String call_failure_message(const char *p_operation, const Callable &p_callable, const Variant **p_arguments,
		int p_argcount, const Callable::CallError &p_error) {
	return "Error calling method from '" + String(p_operation) +
			"': " + Variant::get_callable_error_text(p_callable, p_arguments, p_argcount, p_error) + ".";
}

// Calls p_callable on one element. A failed call leaves its report in r_failure for the caller to
// raise, so that the report names the caller.
Variant call_on_element(const char *p_operation, const Callable &p_callable, const Variant &p_element,
		String &r_failure) {
	const Variant *arguments[1] = { &p_element };
	Variant result;
	Callable::CallError call_error;
	p_callable.callp(arguments, 1, result, call_error);
	if (call_error.error != Callable::CallError::CALL_OK) {
		r_failure = call_failure_message(p_operation, p_callable, arguments, 1, call_error);
	}
	return result;
}

} // namespace

// Handles and shared data.

void Array::_ref(const Array &p_from) {
	ArrayPrivate *_fp = p_from._p;
	ERR_FAIL_NULL(_fp);
	if (_fp == _p) {
		return;
	}
	const bool success = _fp->refcount.conditional_increment();
	ERR_FAIL_COND(!success);
	_unref();
	_p = _fp;
}

void Array::_unref() {
	if (_p == nullptr) {
		return;
	}
	if (_p->refcount.unref()) {
		if (_p->read_only) {
			memdelete(_p->read_only);
			_p->read_only = nullptr;
		}
		memdelete(_p);
	}
	_p = nullptr;
}

Array::Array() {
	_p = memnew<ArrayPrivate>();
}

Array::Array(const Array &p_from) {
	_ref(p_from);
}

Array::Array(std::initializer_list<Variant> p_init) {
	_p = memnew<ArrayPrivate>();
	_p->array = Vector<Variant>(p_init);
}

Array::Array(const Array &p_base, Variant::Type p_type, const StringName &p_class_name, const Variant &p_script) {
	_p = memnew<ArrayPrivate>();
	set_typed(p_type, p_class_name, p_script);
	assign(p_base);
}

Array::Array(ReadOnlyEmpty) {
	_p = memnew<ArrayPrivate>();
	_p->read_only = memnew<Variant>();
}

Array::~Array() {
	_unref();
}

Array &Array::operator=(const Array &p_from) {
	if (this != &p_from) {
		_ref(p_from);
	}
	return *this;
}

bool Array::is_same_instance(const Array &p_other) const {
	return _p == p_other._p;
}

std::span<const Variant> Array::element_span() const {
	return std::span<const Variant>(_p->array.ptr(), static_cast<std::size_t>(_p->array.size()));
}

// Element access.

int Array::size() const {
	return static_cast<int>(_p->array.size());
}

bool Array::is_empty() const {
	return _p->array.is_empty();
}

Variant &Array::operator[](int p_index) {
	if (_p->read_only) [[unlikely]] {
		*_p->read_only = _p->array[p_index];
		return *_p->read_only;
	}
	return _p->array.write[p_index];
}

const Variant &Array::operator[](int p_index) const {
	return _p->array[p_index];
}

const Variant &Array::get(int p_index) const {
	return _p->array[p_index];
}

void Array::set(int p_index, const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "set"));
	_p->array.write[p_index] = std::move(value);
}

Array::Iterator Array::begin() {
	Variant *elements = _p->array.ptrw();
	return Iterator(elements, _p->read_only);
}

Array::Iterator Array::end() {
	Variant *elements = _p->array.ptrw();
	return Iterator(elements + _p->array.size(), _p->read_only);
}

Array::ConstIterator Array::begin() const {
	return ConstIterator(_p->array.ptr());
}

Array::ConstIterator Array::end() const {
	return ConstIterator(_p->array.ptr() + _p->array.size());
}

Variant Array::front() const {
	ERR_FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[0];
}

Variant Array::back() const {
	ERR_FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[_p->array.size() - 1];
}

Variant Array::pick_random() const {
	ERR_FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[Math::rand() % static_cast<uint32_t>(_p->array.size())];
}

// Element type.

void Array::set_typed(Variant::Type p_type, const StringName &p_class_name, const Variant &p_script) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	ERR_FAIL_COND_MSG(_p->array.size() > 0, "Type can only be set when array is empty.");
	ERR_FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when array has no more than one user.");
	ERR_FAIL_COND_MSG(_p->typed.type != Variant::NIL, "Type can only be set once.");
	ERR_FAIL_COND_MSG(p_class_name != StringName() && p_type != Variant::OBJECT,
			"Class names can only be set for type OBJECT");
	Ref<RefCounted> script = p_script;
	ERR_FAIL_COND_MSG(script.is_valid() && p_class_name == StringName(),
			"Script class can only be set together with base class name");

	_p->typed.type = p_type;
	_p->typed.class_name = p_class_name;
	_p->typed.script = script;
	_p->typed.context = "TypedArray";
}

void Array::set_typed(const ContainerElementType &p_element_type) {
	const Variant script = p_element_type.script.is_valid() ? Variant(p_element_type.script.ptr()) : Variant();
	set_typed(p_element_type.builtin, p_element_type.class_name, script);
}

ContainerElementType Array::get_element_type() const {
	ContainerElementType element_type;
	element_type.builtin = _p->typed.type;
	element_type.class_name = _p->typed.class_name;
	element_type.script = _p->typed.script;
	return element_type;
}

bool Array::is_typed() const {
	return _p->typed.type != Variant::NIL;
}

bool Array::is_same_typed(const Array &p_other) const {
	return _p->typed == p_other._p->typed;
}

Variant::Type Array::get_typed_builtin() const {
	return _p->typed.type;
}

StringName Array::get_typed_class_name() const {
	return _p->typed.class_name;
}

Variant Array::get_typed_script() const {
	if (_p->typed.script.is_null()) {
		return Variant();
	}
	return Variant(_p->typed.script.ptr());
}

// Read-only state.

void Array::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew<Variant>();
	}
}

bool Array::is_read_only() const {
	return _p->read_only != nullptr;
}

// Changes.

void Array::clear() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	_p->array.clear();
}

void Array::push_back(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	// The hot path: an untyped Array takes the value as it is, without a checked copy.
	if (_p->typed.type == Variant::NIL) {
		_p->array.push_back(p_value);
		return;
	}
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "push_back"));
	_p->array.push_back(value);
}

void Array::push_front(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "push_front"));
	_p->array.insert(0, value);
}

void Array::append_array(const Array &p_array) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");

	const ContainerTypeValidate &typed = _p->typed;
	const ContainerTypeValidate &other_typed = p_array._p->typed;
	if (typed.type == Variant::NIL ||
			(typed.type == other_typed.type && (typed.type != Variant::OBJECT || typed.can_reference(other_typed)))) {
		// Holding the other buffer keeps it intact while this one grows, even when both are the same.
		const Vector<Variant> other = p_array._p->array;
		_p->array.append_array(other);
		return;
	}

	Vector<Variant> array = p_array._p->array;
	Variant *write = array.ptrw();
	const int64_t count = array.size();
	for (int64_t i = 0; i < count; i++) {
		ERR_FAIL_COND(!_p->typed.validate(write[i], "append_array"));
	}
	_p->array.append_array(array);
}

Error Array::insert(int p_pos, const Variant &p_value) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "insert"), ERR_INVALID_PARAMETER);
	if (p_pos < 0) {
		p_pos += size();
	}
	ERR_FAIL_INDEX_V_MSG(p_pos, _p->array.size() + 1, ERR_INVALID_PARAMETER,
			calculated_index_message(p_pos, size()));
	return _p->array.insert(p_pos, value);
}

void Array::fill(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "fill"));
	const int64_t count = _p->array.size();
	if (count == 0) {
		return;
	}
	Variant *elements = _p->array.ptrw();
	for (int64_t i = 0; i < count; i++) {
		elements[i] = value;
	}
}

void Array::erase(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "erase"));
	const int64_t count = _p->array.size();
	for (int64_t i = 0; i < count; i++) {
		if (_p->array[i].hash_compare(value)) {
			_p->array.remove_at(i);
			return;
		}
	}
}

void Array::remove_at(int p_pos) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (p_pos < 0) {
		p_pos += size();
	}
	ERR_FAIL_INDEX_MSG(p_pos, _p->array.size(), calculated_index_message(p_pos, size()));
	_p->array.remove_at(p_pos);
}

Error Array::resize(int p_new_size) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	const Variant::Type element_type = _p->typed.type;
	const int old_size = size();
	const Error err = _p->array.resize(p_new_size);
	if (err != OK) {
		return err;
	}
	// Objects stay null; every other element type starts from its default value, not nil.
	if (element_type != Variant::NIL && element_type != Variant::OBJECT && p_new_size > old_size) {
		Variant *elements = _p->array.ptrw();
		for (int i = old_size; i < p_new_size; i++) {
			elements[i] = Variant::make_default(element_type);
		}
	}
	return OK;
}

Error Array::reserve(int p_new_size) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	return _p->array.reserve(p_new_size);
}

Variant Array::pop_back() {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	const int64_t last = _p->array.size() - 1;
	Variant value = _p->array[last];
	_p->array.resize(last);
	return value;
}

Variant Array::pop_front() {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	Variant value = _p->array[0];
	_p->array.remove_at(0);
	return value;
}

Variant Array::pop_at(int p_pos) {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	if (p_pos < 0) {
		p_pos += size();
	}
	ERR_FAIL_INDEX_V_MSG(p_pos, _p->array.size(), Variant(),
			"The calculated index " + int_to_string(p_pos) + " is out of bounds (the array has " +
					int_to_string(size()) + " elements). Leaving the array untouched and returning `null`.");
	Variant value = _p->array[p_pos];
	_p->array.remove_at(p_pos);
	return value;
}

void Array::assign(const Array &p_array) {
	const ContainerTypeValidate &typed = _p->typed;
	const ContainerTypeValidate &source_typed = p_array._p->typed;

	// Whole-buffer cases: nothing the source may hold can be refused here, so it is shared.
	if (typed == source_typed || typed.type == Variant::NIL ||
			(typed.type == Variant::OBJECT && source_typed.type == Variant::OBJECT && typed.can_reference(source_typed))) {
		_p->array = p_array._p->array;
		return;
	}

	// Otherwise either every element is an object checked against this record, or every element
	// is converted to this builtin type.
	bool objects = false;
	if (source_typed.type == Variant::OBJECT) {
		if (typed.type != Variant::OBJECT) {
			ERR_FAIL_MSG(whole_assignment_message(source_typed.type, typed.type));
		}
		// Narrowing to a subclass (and a derived script) is allowed element by element: exactly
		// when a container of this type could be referenced by one of the source's.
		if (!source_typed.can_reference(typed)) {
			ERR_FAIL_MSG(whole_assignment_message(source_typed.type, typed.type));
		}
		objects = true;
	} else if (source_typed.type == Variant::NIL) {
		objects = typed.type == Variant::OBJECT;
	} else {
		if (typed.type == Variant::OBJECT || !Variant::can_convert_strict(source_typed.type, typed.type)) {
			ERR_FAIL_MSG(whole_assignment_message(source_typed.type, typed.type));
		}
	}

	const Vector<Variant> &source = p_array._p->array;
	const int count = static_cast<int>(source.size());

	if (objects) {
		for (int i = 0; i < count; i++) {
			const Variant &element = source[i];
			if (element.get_type() == Variant::NIL) {
				continue;
			}
			if (element.get_type() != Variant::OBJECT || !typed.validate_object(element, "assign")) {
				ERR_FAIL_MSG(element_conversion_message(i, element.get_type(), typed.type));
			}
		}
		_p->array = source;
		return;
	}

	Vector<Variant> converted;
	converted.resize(count);
	Variant *write = converted.ptrw();
	for (int i = 0; i < count; i++) {
		const Variant &element = source[i];
		if (element.get_type() == typed.type) {
			write[i] = element;
			continue;
		}
		if (!Variant::can_convert_strict(element.get_type(), typed.type)) {
			ERR_FAIL_MSG(element_conversion_message(i, element.get_type(), typed.type));
		}
		const Variant *arguments[1] = { &element };
		Callable::CallError ce;
		Variant::construct(typed.type, write[i], arguments, 1, ce);
		ERR_FAIL_COND_MSG(ce.error, element_conversion_message(i, element.get_type(), typed.type));
	}
	_p->array = converted;
}

// Ordering, searching by order, cutting and transforming.

void Array::sort() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return;
	}
	SortArray<Variant, ArrayVariantLess> sorter;
	sorter.sort(_p->array.ptrw(), _p->array.size());
}

void Array::sort_custom(const Callable &p_callable) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return;
	}
	SortArray<Variant, CallableSortComparator, true> sorter(CallableSortComparator{ p_callable });
	sorter.sort(_p->array.ptrw(), _p->array.size());
}

int Array::bsearch(const Variant &p_value, bool p_before) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "binary search"), -1);
	return bisect(_p->array.ptr(), size(), value, p_before, ArrayVariantLess());
}

int Array::bsearch_custom(const Variant &p_value, const Callable &p_callable, bool p_before) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "custom binary search"), -1);
	return bisect(_p->array.ptr(), size(), value, p_before, CallableSortComparator{ p_callable });
}

Variant Array::min() const {
	return best_element(_p->array, Variant::OP_LESS);
}

Variant Array::max() const {
	return best_element(_p->array, Variant::OP_GREATER);
}

void Array::shuffle() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t count = _p->array.size();
	if (count < 2) {
		return;
	}
	Variant *elements = _p->array.ptrw();
	for (int64_t i = count - 1; i >= 1; i--) {
		const int64_t j = Math::rand() % static_cast<uint32_t>(i + 1);
		std::swap(elements[i], elements[j]);
	}
}

void Array::reverse() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t count = _p->array.size();
	Variant *elements = _p->array.ptrw();
	for (int64_t i = 0; i < count / 2; i++) {
		std::swap(elements[i], elements[count - 1 - i]);
	}
}

Array Array::slice(int p_begin, int p_end, int p_step, bool p_deep) const {
	Array result;
	result._p->typed = _p->typed;

	ERR_FAIL_COND_V_MSG(p_step == 0, result, "Slice step cannot be zero.");

	const int s = size();
	if (s == 0 || (p_step < 0 && p_begin < -s) || (p_step > 0 && p_begin >= s)) {
		return result;
	}

	int begin = p_begin < -s ? -s : (p_begin > s - 1 ? s - 1 : p_begin);
	if (begin < 0) {
		begin += s;
	}
	// One below -size keeps index 0 reachable for a negative step, as the end is exclusive.
	int end = p_end < -s - 1 ? -s - 1 : (p_end > s ? s : p_end);
	if (end < 0) {
		end += s;
	}

	ERR_FAIL_COND_V_MSG(p_step > 0 && begin > end, result, "Slice step is positive, but bounds are decreasing.");
	ERR_FAIL_COND_V_MSG(p_step < 0 && begin < end, result, "Slice step is negative, but bounds are increasing.");

	const int span = end - begin;
	const int result_size = span / p_step + (span % p_step != 0 ? 1 : 0);
	result.resize(result_size);
	Variant *write = result._p->array.ptrw();
	for (int k = 0, source_index = begin; k < result_size; k++, source_index += p_step) {
		const Variant &element = _p->array[source_index];
		write[k] = p_deep ? element.duplicate(true) : element;
	}
	return result;
}

Array Array::filter(const Callable &p_callable) const {
	Array result;
	result.resize(size());
	result._p->typed = _p->typed;
	Variant *write = result._p->array.ptrw();
	int accepted = 0;

	const int count = size();
	for (int i = 0; i < count; i++) {
		String failure;
		const Variant answer = call_on_element("filter", p_callable, _p->array[i], failure);
		if (!failure.is_empty()) {
			ERR_FAIL_V_MSG(Array(), failure);
		}
		if (Variant::is_truthy(answer)) {
			write[accepted] = _p->array[i];
			accepted++;
		}
	}

	result.resize(accepted);
	return result;
}

Array Array::map(const Callable &p_callable) const {
	Array result;
	result.resize(size());
	Variant *write = result._p->array.ptrw();

	const int count = size();
	for (int i = 0; i < count; i++) {
		String failure;
		write[i] = call_on_element("map", p_callable, _p->array[i], failure);
		if (!failure.is_empty()) {
			ERR_FAIL_V_MSG(Array(), failure);
		}
	}
	return result;
}

Variant Array::reduce(const Callable &p_callable, const Variant &p_accum) const {
	Variant accumulator = p_accum;
	int first = 0;
	if (p_accum == Variant() && !is_empty()) {
		accumulator = _p->array[0];
		first = 1;
	}

	const int count = size();
	for (int i = first; i < count; i++) {
		const Variant *arguments[2] = { &accumulator, &_p->array[i] };
		Variant result;
		Callable::CallError call_error;
		p_callable.callp(arguments, 2, result, call_error);
		if (call_error.error != Callable::CallError::CALL_OK) {
			ERR_FAIL_V_MSG(Variant(), call_failure_message("reduce", p_callable, arguments, 2, call_error));
		}
		accumulator = std::move(result);
	}
	return accumulator;
}

bool Array::any(const Callable &p_callable) const {
	const int count = size();
	for (int i = 0; i < count; i++) {
		String failure;
		const Variant result = call_on_element("any", p_callable, _p->array[i], failure);
		if (!failure.is_empty()) {
			ERR_FAIL_V_MSG(false, failure);
		}
		if (Variant::is_truthy(result)) {
			return true;
		}
	}
	return false;
}

bool Array::all(const Callable &p_callable) const {
	const int count = size();
	for (int i = 0; i < count; i++) {
		String failure;
		const Variant result = call_on_element("all", p_callable, _p->array[i], failure);
		if (!failure.is_empty()) {
			ERR_FAIL_V_MSG(false, failure);
		}
		if (!Variant::is_truthy(result)) {
			return false;
		}
	}
	return true;
}

// Searching.

int Array::find(const Variant &p_value, int p_from) const {
	if (_p->array.is_empty()) {
		return -1;
	}
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "find"), -1);
	if (p_from < 0) {
		return -1;
	}
	const int count = size();
	for (int i = p_from; i < count; i++) {
		if (Variant::string_like_key_equal(_p->array[i], value)) {
			return i;
		}
	}
	return -1;
}

int Array::rfind(const Variant &p_value, int p_from) const {
	if (_p->array.is_empty()) {
		return -1;
	}
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "rfind"), -1);
	const int count = size();
	if (p_from < 0) {
		p_from += count;
	}
	if (p_from < 0 || p_from >= count) {
		p_from = count - 1;
	}
	for (int i = p_from; i >= 0; i--) {
		if (Variant::string_like_key_equal(_p->array[i], value)) {
			return i;
		}
	}
	return -1;
}

int Array::count(const Variant &p_value) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "count"), 0);
	int matches = 0;
	const int element_count = size();
	for (int i = 0; i < element_count; i++) {
		if (Variant::string_like_key_equal(_p->array[i], value)) {
			matches++;
		}
	}
	return matches;
}

bool Array::has(const Variant &p_value) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "use 'has'"), false);
	return find(value, 0) != -1;
}

int Array::find_custom(const Callable &p_callable, int p_from) const {
	int ret = -1;
	if (p_from < 0 || _p->array.is_empty()) {
		return ret;
	}
	const int count = size();
	for (int i = p_from; i < count; i++) {
		String failure;
		const Variant res = call_on_element("find_custom", p_callable, _p->array[i], failure);
		if (!failure.is_empty()) {
			ERR_FAIL_V_MSG(ret, failure);
		}
		ERR_FAIL_COND_V_MSG(res.get_type() != Variant::Type::BOOL, ret,
				"Error on method from 'find_custom': Return type of callable must be boolean.");
		if (Variant::is_truthy(res)) {
			return i;
		}
	}
	return ret;
}

int Array::rfind_custom(const Callable &p_callable, int p_from) const {
	if (_p->array.is_empty()) {
		return -1;
	}
	const int count = size();
	if (p_from < 0) {
		p_from += count;
	}
	if (p_from < 0 || p_from >= count) {
		p_from = count - 1;
	}
	for (int i = p_from; i >= 0; i--) {
		String failure;
		const Variant res = call_on_element("rfind_custom", p_callable, _p->array[i], failure);
		if (!failure.is_empty()) {
			ERR_FAIL_V_MSG(-1, failure);
		}
		ERR_FAIL_COND_V_MSG(res.get_type() != Variant::Type::BOOL, -1,
				"Error on method from 'rfind_custom': Return type of callable must be boolean.");
		if (Variant::is_truthy(res)) {
			return i;
		}
	}
	return -1;
}

// Copies.

Array Array::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, DEEP_DUPLICATE_NONE, 0);
}

Array Array::duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const {
	return recursive_duplicate(true, p_deep_subresources_mode, 0);
}

Array Array::recursive_duplicate(bool p_deep, DeepDuplicateMode p_deep_subresources_mode, int p_recursion_count) const {
	Array copy;
	copy._p->typed = _p->typed;

	if (p_recursion_count > CONTAINER_MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return copy;
	}

	if (!p_deep) {
		copy._p->array = _p->array;
		return copy;
	}

	const int count = size();
	copy.resize(count);
	Variant *write = copy._p->array.ptrw();
	for (int i = 0; i < count; i++) {
		write[i] = _p->array[i].recursive_duplicate(true, p_deep_subresources_mode, p_recursion_count + 1);
	}
	return copy;
}

// Comparison and hashing.

bool Array::operator==(const Array &p_array) const {
	return recursive_equal(p_array, 0);
}

bool Array::operator!=(const Array &p_array) const {
	return !recursive_equal(p_array, 0);
}

bool Array::recursive_equal(const Array &p_array, int p_recursion_count) const {
	if (_p == p_array._p) {
		return true;
	}
	const Vector<Variant> &mine = _p->array;
	const Vector<Variant> &theirs = p_array._p->array;
	const int64_t count = mine.size();
	if (count != theirs.size()) {
		return false;
	}
	if (p_recursion_count > CONTAINER_MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return true;
	}
	p_recursion_count++;
	for (int64_t i = 0; i < count; i++) {
		if (!mine[i].hash_compare(theirs[i], p_recursion_count, false)) {
			return false;
		}
	}
	return true;
}

bool Array::operator<(const Array &p_array) const {
	const int mine = size();
	const int theirs = p_array.size();
	const int common = mine < theirs ? mine : theirs;
	for (int i = 0; i < common; i++) {
		if (_p->array[i] < p_array._p->array[i]) {
			return true;
		}
		if (p_array._p->array[i] < _p->array[i]) {
			return false;
		}
	}
	return mine < theirs;
}

bool Array::operator<=(const Array &p_array) const {
	return !(p_array < *this);
}

bool Array::operator>(const Array &p_array) const {
	return p_array < *this;
}

bool Array::operator>=(const Array &p_array) const {
	return !(*this < p_array);
}

uint32_t Array::hash() const {
	return recursive_hash(0);
}

uint32_t Array::recursive_hash(int p_recursion_count) const {
	if (p_recursion_count > CONTAINER_MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(Variant::ARRAY);
	p_recursion_count++;
	const int64_t count = _p->array.size();
	for (int64_t i = 0; i < count; i++) {
		h = hash_murmur3_one_32(_p->array[i].recursive_hash(p_recursion_count), h);
	}
	return hash_fmix32(h);
}
