// CallQueue: pushing, flushing, clearing and the overflow statistics; MessageQueue's singletons.
#include "core/object/message_queue.h"

#include "core/config/project_settings.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/property_info.h"
#include "core/os/error_macros.h"
#include "core/string/print_string.h"
#include "core/templates/hash_map.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <alloca.h>
#include <cstdio>
#include <new>

static_assert(sizeof(Callable) == 16 && alignof(Callable) <= 8, "A message header keeps a Callable inline.");

// Pages.

CallQueue::Page *CallQueue::Allocator::alloc() {
	lock.lock();
	Page *page = pool.alloc();
	lock.unlock();
	return page;
}

void CallQueue::Allocator::free(Page *p_page) {
	lock.lock();
	pool.free(p_page);
	lock.unlock();
}

// Construction.

CallQueue::CallQueue(Allocator *p_allocator, uint32_t p_max_pages, const String &p_error_text) :
		allocator(p_allocator), max_pages(p_max_pages), error_text(p_error_text) {
	if (allocator == nullptr) {
		allocator = memnew<Allocator>(16u);
		owns_allocator = true;
	}
}

CallQueue::~CallQueue() {
	clear();
	for (Page *page : pages) {
		allocator->free(page);
	}
	if (owns_allocator) {
		memdelete(allocator);
	}
}

bool CallQueue::_needs_lock() const {
	return MessageQueue::thread_singleton != this;
}

// Messages.

uint32_t CallQueue::_message_size(Message *p_message) const {
	if ((p_message->type_and_flags & TYPE_MASK) == TYPE_NOTIFICATION) {
		return sizeof(Message);
	}
	return sizeof(Message) + sizeof(Variant) * uint32_t(p_message->args_or_notification);
}

void CallQueue::_destroy_message(Message *p_message) {
	if ((p_message->type_and_flags & TYPE_MASK) != TYPE_NOTIFICATION) {
		Variant *arguments = p_message->arguments();
		for (int i = 0; i < p_message->args_or_notification; i++) {
			arguments[i].~Variant();
		}
	}
	p_message->callable_storage()->~Callable();
}

CallQueue::Message *CallQueue::_reserve_message(uint32_t p_room) {
	if (pages.size() == 0) {
		pages.push_back(allocator->alloc());
		page_fill.push_back(0);
		pages_in_use = 1;
	}
	if (page_fill[pages_in_use - 1] + p_room > PAGE_SIZE_BYTES) {
		if (pages_in_use == max_pages) {
			return nullptr;
		}
		if (pages_in_use == pages.size()) {
			pages.push_back(allocator->alloc());
			page_fill.push_back(0);
		}
		page_fill[pages_in_use] = 0;
		pages_in_use++;
	}
	const uint32_t page = pages_in_use - 1;
	Message *message = reinterpret_cast<Message *>(pages[page]->data + page_fill[page]);
	page_fill[page] += p_room;
	return message;
}

Error CallQueue::push_callablep(const Callable &p_callable, const Variant **p_args, int p_argcount,
		bool p_show_error) {
	const uint32_t room_needed = sizeof(Message) + sizeof(Variant) * uint32_t(p_argcount);
	ERR_FAIL_COND_V_MSG(room_needed > uint32_t(PAGE_SIZE_BYTES), ERR_INVALID_PARAMETER,
			"Message is too large to fit on a page (" + int_to_string(PAGE_SIZE_BYTES) +
					" bytes), consider passing less arguments.");

	_lock();
	Message *message = _reserve_message(room_needed);
	if (message == nullptr) {
		std::fprintf(stderr, "Failed method: %s. Message queue out of memory. %s\n",
				String(p_callable).utf8().get_data(), error_text.utf8().get_data());
		statistics();
		_unlock();
		return ERR_OUT_OF_MEMORY;
	}
	new (message->callable_bytes) Callable(p_callable);
	message->type_and_flags = TYPE_CALL;
	if (p_show_error) {
		message->type_and_flags |= FLAG_SHOW_ERROR;
	}
	// A custom callable bound to no object still runs when flushed.
	if (p_callable.get_object_id().is_null() && p_callable.is_valid()) {
		message->type_and_flags |= FLAG_NULL_IS_OK;
	}
	message->args_or_notification = int16_t(p_argcount);
	Variant *arguments = message->arguments();
	for (int i = 0; i < p_argcount; i++) {
		new (&arguments[i]) Variant(*p_args[i]);
	}
	_unlock();
	return OK;
}

Error CallQueue::push_callp(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount,
		bool p_show_error) {
	return push_callp_by_id(p_object->get_instance_id(), p_method, p_args, p_argcount, p_show_error);
}

Error CallQueue::push_callp_by_id(ObjectID p_id, const StringName &p_method, const Variant **p_args,
		int p_argcount, bool p_show_error) {
	return push_callablep(Callable(p_id, p_method), p_args, p_argcount, p_show_error);
}

Error CallQueue::push_notification(Object *p_object, int p_notification) {
	return push_notification(p_object->get_instance_id(), p_notification);
}

Error CallQueue::push_notification(ObjectID p_id, int p_notification) {
	ERR_FAIL_COND_V(p_notification < 0, ERR_INVALID_PARAMETER);

	_lock();
	Message *message = _reserve_message(sizeof(Message));
	if (message == nullptr) {
		std::fprintf(stderr, "Failed notification: %d target ID: %s. Message queue out of memory. %s\n",
				p_notification, uint_to_string(uint64_t(p_id)).utf8().get_data(), error_text.utf8().get_data());
		statistics();
		_unlock();
		return ERR_OUT_OF_MEMORY;
	}
	new (message->callable_bytes) Callable(p_id, StringName("notification"));
	message->type_and_flags = TYPE_NOTIFICATION;
	message->args_or_notification = int16_t(p_notification);
	_unlock();
	return OK;
}

Error CallQueue::push_set(Object *p_object, const StringName &p_property, const Variant &p_value) {
	return push_set(p_object->get_instance_id(), p_property, p_value);
}

Error CallQueue::push_set(ObjectID p_id, const StringName &p_property, const Variant &p_value) {
	_lock();
	Message *message = _reserve_message(sizeof(Message) + sizeof(Variant));
	if (message == nullptr) {
		const Object *target = ObjectDB::get_instance(p_id);
		const String type = target != nullptr ? String(target->get_class_name()) : String();
		std::fprintf(stderr, "Failed set: %s: %s target ID: %s. Message queue out of memory. %s\n",
				type.utf8().get_data(), String(p_property).utf8().get_data(),
				uint_to_string(uint64_t(p_id)).utf8().get_data(), error_text.utf8().get_data());
		statistics();
		_unlock();
		return ERR_OUT_OF_MEMORY;
	}
	new (message->callable_bytes) Callable(p_id, p_property);
	message->type_and_flags = TYPE_SET;
	message->args_or_notification = 1;
	new (message->arguments()) Variant(p_value);
	_unlock();
	return OK;
}

// Running.

void CallQueue::_call_function(const Callable &p_callable, const Variant *p_args, int p_argcount,
		bool p_show_error) {
	const Variant **argument_pointers = static_cast<const Variant **>(alloca(sizeof(Variant *) * (p_argcount + 1)));
	for (int i = 0; i < p_argcount; i++) {
		argument_pointers[i] = &p_args[i];
	}
	Variant result;
	Callable::CallError call_error;
	p_callable.callp(argument_pointers, p_argcount, result, call_error);
	if (p_show_error && call_error.error != Callable::CallError::CALL_OK) {
		ERR_PRINT("Error calling deferred method: " +
				Variant::get_callable_error_text(p_callable, argument_pointers, p_argcount, call_error) + ".");
	}
}

Error CallQueue::flush() {
	_lock();
	if (pages.size() == 0) {
		_unlock();
		return OK;
	}
	// The running flush also runs whatever is pushed meanwhile.
	if (flushing) {
		_unlock();
		return ERR_BUSY;
	}
	flushing = true;

	uint32_t page = 0;
	uint32_t offset = 0;
	while (page < pages_in_use && offset < page_fill[page]) {
		Message *message = reinterpret_cast<Message *>(pages[page]->data + offset);
		const uint32_t size = _message_size(message);
		const Callable &callable = *message->callable_storage();
		Object *target = callable.get_object();

		// Unlocked while the message runs, so that it may push onto this queue, as may other threads.
		// Pages never move and a message's bytes stay untouched until the reset below.
		_unlock();
		switch (message->type_and_flags & TYPE_MASK) {
			case TYPE_CALL:
				if (target != nullptr || (message->type_and_flags & FLAG_NULL_IS_OK)) {
					_call_function(callable, message->arguments(), message->args_or_notification,
							message->type_and_flags & FLAG_SHOW_ERROR);
				}
				break;
			case TYPE_NOTIFICATION:
				if (target != nullptr) {
					target->notification_forward(message->args_or_notification);
				}
				break;
			case TYPE_SET:
				if (target != nullptr) {
					target->set(callable.get_method(), message->arguments()[0]);
				}
				break;
			default:
				break;
		}
		_destroy_message(message);
		_lock();

		offset += size;
		if (offset == page_fill[page]) {
			page++;
			offset = 0;
		}
	}

	page_fill[0] = 0;
	pages_in_use = 1;
	flushing = false;
	_unlock();
	return OK;
}

void CallQueue::_drop_messages() {
	for (uint32_t page = 0; page < pages_in_use; page++) {
		uint32_t offset = 0;
		while (offset < page_fill[page]) {
			Message *message = reinterpret_cast<Message *>(pages[page]->data + offset);
			offset += _message_size(message);
			_destroy_message(message);
		}
	}
	page_fill[0] = 0;
	pages_in_use = 1;
}

void CallQueue::clear() {
	_lock();
	if (pages.size() > 0) {
		_drop_messages();
	}
	_unlock();
}

bool CallQueue::has_messages() const {
	if (pages_in_use == 0) {
		return false;
	}
	return !(pages_in_use == 1 && page_fill[0] == 0);
}

void CallQueue::statistics() {
	_lock();
	HashMap<StringName, int> set_count;
	HashMap<int, int> notify_count;
	HashMap<Callable, int> call_count;
	int null_count = 0;

	for (uint32_t page = 0; page < pages_in_use; page++) {
		uint32_t offset = 0;
		while (offset < page_fill[page]) {
			Message *message = reinterpret_cast<Message *>(pages[page]->data + offset);
			offset += _message_size(message);
			const Callable &callable = *message->callable_storage();
			const bool has_target = callable.get_object() != nullptr;
			switch (message->type_and_flags & TYPE_MASK) {
				case TYPE_CALL:
					if (has_target || (message->type_and_flags & FLAG_NULL_IS_OK)) {
						call_count[callable]++;
						continue;
					}
					break;
				case TYPE_NOTIFICATION:
					if (has_target) {
						notify_count[message->args_or_notification]++;
						continue;
					}
					break;
				case TYPE_SET:
					if (has_target) {
						set_count[callable.get_method()]++;
						continue;
					}
					break;
				default:
					break;
			}
			print_line("Object was deleted while awaiting a callback.");
			null_count++;
		}
	}

	print_line("TOTAL PAGES: " + int_to_string(pages_in_use) + " (" +
			int_to_string(int64_t(pages_in_use) * PAGE_SIZE_BYTES) + " bytes).");
	print_line("NULL count: " + int_to_string(null_count) + ".");
	for (const KeyValue<StringName, int> &entry : set_count) {
		print_line("SET " + String(entry.key) + ": " + int_to_string(entry.value) + ".");
	}
	for (const KeyValue<Callable, int> &entry : call_count) {
		print_line("CALL " + String(entry.key) + ": " + int_to_string(entry.value) + ".");
	}
	for (const KeyValue<int, int> &entry : notify_count) {
		print_line("NOTIFY " + int_to_string(entry.key) + ": " + int_to_string(entry.value) + ".");
	}
	_unlock();
}

// The main queue and the per-thread queues.

thread_local CallQueue *MessageQueue::thread_singleton = nullptr;

CallQueue *MessageQueue::get_singleton() {
	return thread_singleton != nullptr ? thread_singleton : main_singleton;
}

void MessageQueue::set_thread_queue(CallQueue *p_queue) {
	thread_singleton = p_queue;
}

CallQueue **MessageQueue::thread_queue_slot() {
	return &thread_singleton;
}

// Megabytes in 4096-byte pages. Without project settings (tests, tools) the setting's default
// applies.
static uint32_t message_queue_max_pages() {
	static constexpr int64_t default_max_size_mb = 32;
	int64_t max_size_mb = default_max_size_mb;
	if (ProjectSettings::get_singleton() != nullptr) {
		max_size_mb = int64_t(global_def_with_info(PropertyInfo(Variant::INT, "memory/limits/message_queue/max_size_mb",
															 PROPERTY_HINT_RANGE, "1,512,1,or_greater"),
				default_max_size_mb, true));
	}
	// The range hint allows larger values; the page count must still fit.
	if (max_size_mb < 1 || max_size_mb > int64_t(UINT32_MAX / 256)) {
		max_size_mb = default_max_size_mb;
	}
	return uint32_t(max_size_mb * 256);
}

MessageQueue::MessageQueue() :
		CallQueue(nullptr, message_queue_max_pages(),
				"Message queue out of memory. Try increasing 'memory/limits/message_queue/max_size_mb' in project "
				"settings.") {
	ERR_FAIL_COND_MSG(main_singleton != nullptr, "A MessageQueue singleton already exists.");
	main_singleton = this;
}

MessageQueue::~MessageQueue() {
	// A refused second queue leaves the installed one alone.
	if (main_singleton == this) {
		main_singleton = nullptr;
	}
}
