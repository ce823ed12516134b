// Object's signals: user signals, connecting and disconnecting, emission, the connection lists and
// the teardown of every connection when an object goes.
#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/object/script_instance.h"
#include "core/object/script_language.h"
#include "core/object/zmtype.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <mutex>
#include <new>
#include <utility>

namespace {

// Holds one object's signal mutex, when it has one.
class SignalLock {
	std::recursive_mutex *mutex;

public:
	explicit SignalLock(std::recursive_mutex *p_mutex) :
			mutex(p_mutex) {
		if (mutex) {
			mutex->lock();
		}
	}
	~SignalLock() {
		if (mutex) {
			mutex->unlock();
		}
	}
	SignalLock(const SignalLock &) = delete;
	SignalLock &operator=(const SignalLock &) = delete;
};

// Holds two objects' signal mutexes. Every taker goes lower address first, so two threads that
// connect the same pair in opposite directions cannot deadlock.
class SignalLockPair {
	std::recursive_mutex *lower = nullptr;
	std::recursive_mutex *higher = nullptr;

public:
	SignalLockPair(std::recursive_mutex *p_a, std::recursive_mutex *p_b) {
		if (p_a == p_b) {
			p_b = nullptr;
		}
		if (p_a == nullptr) {
			std::swap(p_a, p_b);
		}
		if (p_b != nullptr && p_b < p_a) {
			std::swap(p_a, p_b);
		}
		lower = p_a;
		higher = p_b;
		if (lower) {
			lower->lock();
		}
		if (higher) {
			higher->lock();
		}
	}
	~SignalLockPair() {
		if (higher) {
			higher->unlock();
		}
		if (lower) {
			lower->unlock();
		}
	}
	SignalLockPair(const SignalLockPair &) = delete;
	SignalLockPair &operator=(const SignalLockPair &) = delete;
};

// Emissions with at most this many connections take their snapshot without allocating.
constexpr uint32_t LOCAL_SNAPSHOT_SIZE = 5;

} // namespace

// Connection records.

Object::Connection::Connection(const Variant &p_variant) {
	const Dictionary dictionary = p_variant;
	if (dictionary.has("signal")) {
		signal = dictionary["signal"];
	}
	if (dictionary.has("callable")) {
		callable = dictionary["callable"];
	}
	if (dictionary.has("flags")) {
		flags = dictionary["flags"];
	}
}

Object::Connection::operator Variant() const {
	Dictionary dictionary;
	dictionary["signal"] = signal;
	dictionary["callable"] = callable;
	dictionary["flags"] = flags;
	return dictionary;
}

bool Object::Connection::operator<(const Connection &p_connection) const {
	if (signal == p_connection.signal) {
		return callable < p_connection.callable;
	}
	return signal < p_connection.signal;
}

const ZMType &Object::get_zmtype() const {
	return *(type_record != nullptr ? type_record : get_class_zmtype());
}

// Which names are signals.

bool Object::_is_declared_signal(const StringName &p_name) const {
	return get_zmtype().get_signal_map(false).has(p_name);
}

static bool object_script_has_signal(const ScriptInstance *p_instance, const StringName &p_name) {
	if (p_instance == nullptr) {
		return false;
	}
	const Ref<Script> script = p_instance->get_script();
	return script.is_valid() && script->has_script_signal(p_name);
}

bool Object::_is_valid_signal(const StringName &p_name) const {
	return _is_declared_signal(p_name) || object_script_has_signal(script_instance, p_name);
}

bool Object::has_signal(const StringName &p_name) const {
	if (object_script_has_signal(script_instance, p_name) || _is_declared_signal(p_name)) {
		return true;
	}
	return has_user_signal(p_name);
}

// User signals.

void Object::add_user_signal(const MethodInfo &p_signal) {
	ERR_FAIL_COND_MSG(p_signal.name.is_empty(), "Signal name cannot be empty.");
	ERR_FAIL_COND_MSG(get_zmtype().get_signal_map(false).has(p_signal.name),
			"User signal's name conflicts with a built-in signal of '" + String(get_class_name()) + "'.");

	SignalLock lock(signal_mutex);
	ERR_FAIL_COND_MSG(signal_map.has(p_signal.name), "Trying to add already existing signal '" + p_signal.name + "'.");
	SignalData data;
	data.user = p_signal;
	signal_map.insert(p_signal.name, data);
}

void Object::_add_user_signal(const String &p_name, const Array &p_arguments) {
	SignalLock lock(signal_mutex);
	MethodInfo signal_info;
	signal_info.name = p_name;
	for (int i = 0; i < p_arguments.size(); i++) {
		const Dictionary description = p_arguments[i];
		PropertyInfo argument;
		if (description.has("name")) {
			argument.name = description["name"];
		}
		if (description.has("type")) {
			argument.type = Variant::Type(int64_t(description["type"]));
		}
		signal_info.arguments.push_back(argument);
	}
	add_user_signal(signal_info);

	SignalData *s = signal_map.getptr(p_name);
	if (s != nullptr) {
		s->removable = true;
	}
}

bool Object::has_user_signal(const StringName &p_name) const {
	SignalLock lock(signal_mutex);
	const SignalData *s = signal_map.getptr(p_name);
	return s != nullptr && !s->user.name.is_empty();
}

void Object::_remove_user_signal(const StringName &p_name) {
	HashMap<Callable, SignalData::Slot> slots;
	{
		SignalLock lock(signal_mutex);
		SignalData *s = signal_map.getptr(p_name);
		ERR_FAIL_NULL_MSG(s, "Provided signal does not exist.");
		ERR_FAIL_COND_MSG(!s->removable, "Signal is not removable (not added with add_user_signal).");
		slots = std::move(s->slot_map);
		signal_map.erase(p_name);
	}

	for (const KeyValue<Callable, SignalData::Slot> &entry : slots) {
		Object *target = entry.value.conn.callable.get_object();
		if (target == nullptr || entry.value.cE == nullptr) {
			continue;
		}
		SignalLock lock(target->signal_mutex);
		target->_erase_incoming(entry.value.cE);
	}
}

void Object::_erase_incoming(List<Connection>::Element *p_element) {
	ERR_FAIL_NULL(connections);
	connections->erase(p_element);
	if (connections->is_empty()) {
		memdelete(connections);
		connections = nullptr;
	}
}

void Object::get_signal_list(List<MethodInfo> *p_signals) const {
	SignalLock lock(signal_mutex);
	if (script_instance != nullptr) {
		const Ref<Script> script = script_instance->get_script();
		if (script.is_valid()) {
			script->get_script_signal_list(p_signals);
		}
	}
	ClassDB::get_signal_list(get_class_name(), p_signals);
	for (const KeyValue<StringName, SignalData> &entry : signal_map) {
		if (!entry.value.user.name.is_empty()) {
			p_signals->push_back(entry.value.user);
		}
	}
}

// Connecting.

Error Object::connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags) {
	ERR_FAIL_COND_V_MSG(p_callable.is_null(), ERR_INVALID_PARAMETER,
			"Cannot connect to '" + String(p_signal) + "': the provided callable is null.");

	Object *target_object = p_callable.get_object();
	SignalLockPair lock(signal_mutex, target_object != nullptr ? target_object->signal_mutex : nullptr);

	if (p_callable.is_standard()) {
		// A method name alone cannot be called: the object has to be there.
		ERR_FAIL_NULL_V_MSG(target_object, ERR_INVALID_PARAMETER,
				"Cannot connect to '" + String(p_signal) + "' to callable '" + String(p_callable) +
						"': the callable object is null.");
	} else {
		ERR_FAIL_COND_V_MSG(!p_callable.is_valid(), ERR_INVALID_PARAMETER,
				"Cannot connect to '" + String(p_signal) + "': the provided callable is not valid: '" +
						String(p_callable) + "'.");
	}

	SignalData *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		const bool signal_is_valid = _is_valid_signal(p_signal);
		ERR_FAIL_COND_V_MSG(!signal_is_valid, ERR_INVALID_PARAMETER,
				"In Object of type '" + String(get_class_name()) + "': Attempt to connect nonexistent signal '" +
						String(p_signal) + "' to callable '" + String(p_callable) + "'.");
		s = &signal_map.insert(p_signal, SignalData())->value;
	}

	const Callable &base = *p_callable.get_base_comparator();
	SignalData::Slot *existing = s->slot_map.getptr(base);
	if (existing != nullptr) {
		if (p_flags & CONNECT_REFERENCE_COUNTED) {
			existing->reference_count++;
			return OK;
		}
		ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER,
				"Signal '" + String(p_signal) + "' is already connected to given callable '" + String(p_callable) +
						"' in that object.");
	}

	SignalData::Slot slot;
	slot.conn.signal = ::Signal(this, p_signal);
	slot.conn.callable = p_callable;
	slot.conn.flags = p_flags;
	if (target_object != nullptr) {
		if (target_object->connections == nullptr) {
			target_object->connections = memnew<List<Connection>>();
		}
		slot.cE = target_object->connections->push_back(slot.conn);
	}
	slot.reference_count = (p_flags & CONNECT_REFERENCE_COUNTED) ? 1 : 0;
	s->slot_map.insert(base, slot);
	return OK;
}

void Object::disconnect(const StringName &p_signal, const Callable &p_callable) {
	_disconnect(p_signal, p_callable);
}

bool Object::_disconnect(const StringName &p_signal, const Callable &p_callable, bool p_force) {
	ERR_FAIL_COND_V_MSG(p_callable.is_null(), false,
			"Cannot disconnect from '" + String(p_signal) + "': the provided callable is null.");

	Object *target_object = p_callable.get_object();
	SignalLockPair lock(signal_mutex, target_object != nullptr ? target_object->signal_mutex : nullptr);

	SignalData *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		const bool signal_is_valid = _is_valid_signal(p_signal);
		ERR_FAIL_COND_V_MSG(signal_is_valid, false,
				"Attempt to disconnect a nonexistent connection from '" + to_string() + "'. Signal: '" +
						String(p_signal) + "', callable: '" + String(p_callable) + "'.");
	}
	ERR_FAIL_NULL_V_MSG(s, false,
			"Disconnecting nonexistent signal '" + String(p_signal) + "' in '" + to_string() + "'.");

	ERR_FAIL_COND_V_MSG(!s->slot_map.has(*p_callable.get_base_comparator()), false,
			"Attempt to disconnect a nonexistent connection from '" + to_string() + "'. Signal: '" +
					String(p_signal) + "', callable: '" + String(p_callable) + "'.");

	const Callable &base = *p_callable.get_base_comparator();
	SignalData::Slot *slot = s->slot_map.getptr(base);
	if (!p_force) {
		slot->reference_count--;
		if (slot->reference_count > 0) {
			return false;
		}
	}

	if (target_object != nullptr && slot->cE != nullptr) {
		target_object->_erase_incoming(slot->cE);
	}
	s->slot_map.erase(base);

	// Records of user and script signals outlive their last connection.
	if (s->slot_map.is_empty() && _is_declared_signal(p_signal)) {
		signal_map.erase(p_signal);
	}
	return true;
}

bool Object::is_connected(const StringName &p_signal, const Callable &p_callable) const {
	ERR_FAIL_COND_V_MSG(p_callable.is_null(), false,
			"Cannot determine if connected to '" + String(p_signal) + "': the provided callable is null.");

	SignalLock lock(signal_mutex);
	const SignalData *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		if (_is_valid_signal(p_signal)) {
			return false;
		}
		ERR_FAIL_V_MSG(false, "Nonexistent signal: '" + String(p_signal) + "'.");
	}
	return s->slot_map.has(*p_callable.get_base_comparator());
}

bool Object::has_connections(const StringName &p_signal) const {
	SignalLock lock(signal_mutex);
	const SignalData *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		if (_is_valid_signal(p_signal)) {
			return false;
		}
		ERR_FAIL_V_MSG(false, "Nonexistent signal: '" + String(p_signal) + "'.");
	}
	return !s->slot_map.is_empty();
}

// Emission.

Error Object::emit_signalp(const StringName &p_name, const Variant **p_args, int p_argcount) {
	if (_has_flag(FLAG_BLOCKING_SIGNALS)) {
		return ERR_CANT_ACQUIRE_RESOURCE;
	}

	// The snapshot lets listeners connect, disconnect and emit freely: this emission calls exactly
	// the connections that existed when it began. The callables are copied into raw storage, so
	// that a small emission constructs nothing it does not use.
	alignas(Callable) uint8_t local_storage[LOCAL_SNAPSHOT_SIZE * sizeof(Callable)];
	uint32_t local_flags[LOCAL_SNAPSHOT_SIZE];
	Callable *slot_callables = reinterpret_cast<Callable *>(local_storage);
	uint32_t *slot_flags = local_flags;
	uint32_t slot_count = 0;
	{
		SignalLock lock(signal_mutex);
		const SignalData *s = signal_map.getptr(p_name);
		if (s == nullptr) {
			return ERR_UNAVAILABLE;
		}
		slot_count = s->slot_map.size();
		if (slot_count > LOCAL_SNAPSHOT_SIZE) {
			slot_callables = static_cast<Callable *>(Memory::alloc_static(sizeof(Callable) * slot_count));
			slot_flags = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * slot_count));
		}
		uint32_t index = 0;
		for (const KeyValue<Callable, SignalData::Slot> &entry : s->slot_map) {
			new (&slot_callables[index]) Callable(entry.value.conn.callable);
			slot_flags[index] = entry.value.conn.flags;
			index++;
		}
	}

	// One-shot connections go before any listener runs, so a listener that emits again cannot
	// reach them a second time.
	for (uint32_t i = 0; i < slot_count; i++) {
		if (slot_flags[i] & CONNECT_ONE_SHOT) {
			_disconnect(p_name, slot_callables[i], false);
		}
	}

	RefCounted *self_counted = is_ref_counted() ? static_cast<RefCounted *>(this) : nullptr;
	const bool referenced = self_counted != nullptr && self_counted->reference();
	const ObjectID self_id = get_instance_id();

	Variant source;
	bool source_made = false;
	LocalVector<const Variant *> source_arguments;

	Error result = OK;
	bool self_freed = false;
	for (uint32_t i = 0; i < slot_count; i++) {
		const Callable &callable = slot_callables[i];
		const uint32_t flags = slot_flags[i];
		// A callable by name is checked by the call itself (see below): asking first would look
		// its target and method up twice.
		const bool by_name = !callable.is_custom();
		if (!by_name && !callable.is_valid()) {
			continue;
		}

		const Variant **arguments = p_args;
		int argcount = p_argcount;
		if (flags & CONNECT_APPEND_SOURCE_OBJECT) {
			// The source goes just before the arguments that the callable's unbind layers drop.
			const int kept = p_argcount - callable.get_unbound_arguments_count();
			if (kept >= 0) {
				if (!source_made) {
					source = Variant(this);
					source_made = true;
				}
				source_arguments.resize(uint32_t(p_argcount) + 1);
				for (int j = 0; j < kept; j++) {
					source_arguments[j] = p_args[j];
				}
				source_arguments[kept] = &source;
				for (int j = kept; j < p_argcount; j++) {
					source_arguments[j + 1] = p_args[j];
				}
				arguments = source_arguments.ptr();
				argcount = p_argcount + 1;
			}
		}

		if ((flags & CONNECT_DEFERRED) && by_name && !callable.is_valid()) {
			continue;
		}
		if (flags & CONNECT_DEFERRED) {
			CallQueue *call_queue = MessageQueue::get_singleton();
			ERR_CONTINUE(call_queue == nullptr);
			call_queue->push_callablep(callable, arguments, argcount, true);
			continue;
		}

		_set_flag(FLAG_EMITTING, true);
		Callable::CallError call_error;
		Variant return_value;
		callable.callp(arguments, argcount, return_value, call_error);
		// A listener may have freed this object; from then on nothing of it may be touched.
		if (ObjectDB::get_instance(self_id) != this) {
			self_freed = true;
		} else {
			_set_flag(FLAG_EMITTING, false);
		}

		// A freed target or a method it lacks is a listener that is no longer valid: skipped quietly.
		const bool stale = by_name && (call_error.error == Callable::CallError::CALL_NULL_INSTANCE ||
												call_error.error == Callable::CallError::CALL_METHOD_NOT_FOUND);
		if (call_error.error != Callable::CallError::CALL_OK && !stale) {
			// A method missing on an object of a class the class database does not know is a
			// script-only class's business, not an error of the emission.
			const Object *target = callable.get_object();
			const bool silent = call_error.error == Callable::CallError::CALL_METHOD_NOT_FOUND && target != nullptr &&
					!ClassDB::class_exists(target->get_class_name());
			if (!silent) {
				ERR_PRINT("Error calling from signal '" + String(p_name) + "' to callable: " +
						Variant::get_callable_error_text(callable, arguments, argcount, call_error) + ".");
				result = ERR_METHOD_NOT_FOUND;
			}
		}
		if (self_freed) {
			break;
		}
	}

	for (uint32_t i = 0; i < slot_count; i++) {
		slot_callables[i].~Callable();
	}
	if (slot_count > LOCAL_SNAPSHOT_SIZE) {
		Memory::free_static(slot_callables);
		Memory::free_static(slot_flags);
	}
	if (self_freed) {
		return result;
	}
	source = Variant();
	if (referenced && self_counted->unreference()) {
		memdelete(self_counted);
	}
	return result;
}

Error Object::_emit_signal(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
		ERR_FAIL_V(Error::ERR_INVALID_PARAMETER);
	}
	if (p_args[0]->get_type() != Variant::STRING_NAME && p_args[0]->get_type() != Variant::STRING) {
		r_error.error = Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		ERR_FAIL_V(Error::ERR_INVALID_PARAMETER);
	}
	r_error.error = Callable::CallError::CALL_OK;
	const StringName signal = *p_args[0];
	return emit_signalp(signal, p_argcount > 1 ? &p_args[1] : nullptr, p_argcount - 1);
}

// Connection lists.

void Object::get_signal_connection_list(const StringName &p_signal, List<Connection> *p_connections) const {
	SignalLock lock(signal_mutex);
	const SignalData *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		return;
	}
	for (const KeyValue<Callable, SignalData::Slot> &entry : s->slot_map) {
		p_connections->push_back(entry.value.conn);
	}
}

void Object::get_all_signal_connections(List<Connection> *p_connections) const {
	SignalLock lock(signal_mutex);
	for (const KeyValue<StringName, SignalData> &signal_entry : signal_map) {
		for (const KeyValue<Callable, SignalData::Slot> &entry : signal_entry.value.slot_map) {
			p_connections->push_back(entry.value.conn);
		}
	}
}

void Object::get_signals_connected_to_this(List<Connection> *p_connections) const {
	SignalLock lock(signal_mutex);
	if (connections == nullptr) {
		return;
	}
	for (const Connection &connection : *connections) {
		p_connections->push_back(connection);
	}
}

static Array _dictionary_array() {
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	return result;
}

Array Object::_get_signal_list() const {
	List<MethodInfo> signals;
	get_signal_list(&signals);
	Array result = _dictionary_array();
	for (const MethodInfo &signal_info : signals) {
		result.push_back(Dictionary(signal_info));
	}
	return result;
}

Array Object::_get_signal_connection_list(const StringName &p_signal) const {
	List<Connection> all;
	get_all_signal_connections(&all);
	Array result = _dictionary_array();
	for (const Connection &connection : all) {
		if (connection.signal.get_name() == p_signal) {
			result.push_back(Variant(connection));
		}
	}
	return result;
}

Array Object::_get_incoming_connections() const {
	Array result = _dictionary_array();
	SignalLock lock(signal_mutex);
	if (connections == nullptr) {
		return result;
	}
	for (const Connection &connection : *connections) {
		result.push_back(Variant(connection));
	}
	return result;
}

// Teardown.

void Object::_disconnect_all() {
	while (!signal_map.is_empty()) {
		SignalData &s = signal_map.begin()->value;
		for (const KeyValue<Callable, SignalData::Slot> &entry : s.slot_map) {
			Object *target = entry.value.conn.callable.get_object();
			if (target == nullptr || entry.value.cE == nullptr) {
				continue;
			}
			SignalLockPair lock(signal_mutex, target->signal_mutex);
			target->_erase_incoming(entry.value.cE);
		}
		const StringName name = signal_map.begin()->key;
		signal_map.erase(name);
	}

	while (connections != nullptr && !connections->is_empty()) {
		const Connection connection = connections->front()->get();
		Object *source = connection.signal.get_object();
		const bool removed =
				source != nullptr && source->_disconnect(connection.signal.get_name(), connection.callable, true);
		// The loop must end even when the source no longer knows the connection.
		if (!removed && connections != nullptr) {
			_erase_incoming(connections->front());
		}
	}
}
