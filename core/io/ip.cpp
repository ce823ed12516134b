// IP: the resolver queue, its cache and thread, and the script-facing conversions.
#include "core/io/ip.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/mutex.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

#include <atomic>

struct IPResolverQueueItem {
	std::atomic<int32_t> status{ IP::RESOLVER_STATUS_NONE };
	List<IPAddress> response;
	String hostname;
	IP::Type type = IP::TYPE_NONE;
};

struct IPResolver {
	IPResolverQueueItem queue[IP::RESOLVER_MAX_QUERIES];
	Mutex mutex;
	Semaphore sem;
	Thread thread;
	std::atomic<bool> thread_abort{ false };
	HashMap<String, List<IPAddress>> cache;
	const IP *owner = nullptr;

	static String key_of(const String &p_hostname, IP::Type p_type) {
		return String::num_int64(int64_t(p_type)) + p_hostname;
	}

	void resolve_queues() {
		for (int i = 0; i < IP::RESOLVER_MAX_QUERIES; i++) {
			if (queue[i].status.load() != IP::RESOLVER_STATUS_WAITING) {
				continue;
			}
			String hostname;
			IP::Type type;
			{
				MutexLock lock(mutex);
				hostname = queue[i].hostname;
				type = queue[i].type;
			}
			List<IPAddress> response;
			owner->_resolve_hostname(response, hostname, type);

			MutexLock lock(mutex);
			// An erased slot, or one queued again for another request meanwhile, keeps its own state.
			IPResolverQueueItem &item = queue[i];
			if (item.status.load() != IP::RESOLVER_STATUS_WAITING || item.hostname != hostname || item.type != type) {
				continue;
			}
			if (!response.is_empty()) {
				cache[key_of(hostname, type)] = response;
			}
			item.response = response;
			item.status.store(response.is_empty() ? IP::RESOLVER_STATUS_ERROR : IP::RESOLVER_STATUS_DONE);
		}
	}

	static void thread_main(void *p_self) {
		IPResolver *self = static_cast<IPResolver *>(p_self);
		while (!self->thread_abort.load()) {
			self->sem.wait();
			self->resolve_queues();
		}
	}
};

IP *(*IP::_create)() = nullptr;

IP *IP::create() {
	ERR_FAIL_COND_V_MSG(singleton, nullptr, "IP singleton already exists.");
	ERR_FAIL_NULL_V(_create, nullptr);
	return _create();
}

IP::IP() {
	singleton = this;
	resolver = memnew<IPResolver>();
	resolver->owner = this;
	resolver->thread.start(&IPResolver::thread_main, resolver);
}

IP::~IP() {
	resolver->thread_abort.store(true);
	resolver->sem.post();
	resolver->thread.wait_to_finish();
	memdelete(resolver);
	if (singleton == this) {
		singleton = nullptr;
	}
}

PackedStringArray IP::resolve_hostname_addresses(const String &p_hostname, Type p_type) {
	const String key = IPResolver::key_of(p_hostname, p_type);
	List<IPAddress> addresses;
	resolver->mutex.lock();
	if (const List<IPAddress> *cached = resolver->cache.getptr(key)) {
		addresses = *cached;
	} else {
		// The system lookup may block for long: never under the lock.
		resolver->mutex.unlock();
		_resolve_hostname(addresses, p_hostname, p_type);
		resolver->mutex.lock();
		if (!addresses.is_empty()) {
			resolver->cache[key] = addresses;
		}
	}
	resolver->mutex.unlock();

	PackedStringArray texts;
	for (const IPAddress &address : addresses) {
		texts.push_back(String(address));
	}
	return texts;
}

IPAddress IP::resolve_hostname(const String &p_hostname, Type p_type) {
	const PackedStringArray texts = resolve_hostname_addresses(p_hostname, p_type);
	if (texts.is_empty()) {
		return IPAddress();
	}
	return IPAddress(texts[0]);
}

IP::ResolverID IP::resolve_hostname_queue_item(const String &p_hostname, Type p_type) {
	MutexLock lock(resolver->mutex);
	ResolverID id = RESOLVER_INVALID_ID;
	for (int i = 0; i < RESOLVER_MAX_QUERIES; i++) {
		if (resolver->queue[i].status.load() == RESOLVER_STATUS_NONE) {
			id = i;
			break;
		}
	}
	if (id == RESOLVER_INVALID_ID) {
		WARN_PRINT("Out of resolver queries");
		return id;
	}
	IPResolverQueueItem &item = resolver->queue[id];
	item.hostname = p_hostname;
	item.type = p_type;
	const String key = IPResolver::key_of(p_hostname, p_type);
	if (const List<IPAddress> *cached = resolver->cache.getptr(key)) {
		item.response = *cached;
		item.status.store(RESOLVER_STATUS_DONE);
		return id;
	}
	item.response.clear();
	item.status.store(RESOLVER_STATUS_WAITING);
	if (resolver->thread.is_started()) {
		resolver->sem.post();
	} else {
		resolver->resolve_queues();
	}
	return id;
}

#define IP_CHECK_RESOLVER_ID(m_id, m_retval)                                                                      \
	ERR_FAIL_INDEX_V_MSG(m_id, IP::RESOLVER_MAX_QUERIES, m_retval,                                               \
			vformat("Too many concurrent DNS resolver queries (%d, but should be %d at most). Try performing less " \
					"network requests at once.",                                                                 \
					m_id, IP::RESOLVER_MAX_QUERIES))

IP::ResolverStatus IP::get_resolve_item_status(ResolverID p_id) const {
	IP_CHECK_RESOLVER_ID(p_id, RESOLVER_STATUS_NONE);
	const ResolverStatus status = ResolverStatus(resolver->queue[p_id].status.load());
	if (status == RESOLVER_STATUS_NONE) {
		ERR_PRINT("Condition status == IP::RESOLVER_STATUS_NONE");
		return RESOLVER_STATUS_NONE;
	}
	return status;
}

IPAddress IP::get_resolve_item_address(ResolverID p_id) const {
	IP_CHECK_RESOLVER_ID(p_id, IPAddress());
	MutexLock lock(resolver->mutex);
	const IPResolverQueueItem &item = resolver->queue[p_id];
	if (item.status.load() != RESOLVER_STATUS_DONE) {
		ERR_PRINT(vformat("Resolve of '%s' didn't complete yet.", item.hostname));
		return IPAddress();
	}
	for (const IPAddress &address : item.response) {
		if (address.is_valid()) {
			return address;
		}
	}
	return IPAddress();
}

Array IP::get_resolve_item_addresses(ResolverID p_id) const {
	IP_CHECK_RESOLVER_ID(p_id, Array());
	MutexLock lock(resolver->mutex);
	const IPResolverQueueItem &item = resolver->queue[p_id];
	if (item.status.load() != RESOLVER_STATUS_DONE) {
		ERR_PRINT(vformat("Resolve of '%s' didn't complete yet.", item.hostname));
		return Array();
	}
	Array result;
	for (const IPAddress &address : item.response) {
		if (address.is_valid()) {
			result.push_back(String(address));
		}
	}
	return result;
}

void IP::erase_resolve_item(ResolverID p_id) {
	IP_CHECK_RESOLVER_ID(p_id, );
	resolver->queue[p_id].status.store(RESOLVER_STATUS_NONE);
}

#undef IP_CHECK_RESOLVER_ID

void IP::clear_cache(const String &p_hostname) {
	MutexLock lock(resolver->mutex);
	if (p_hostname.is_empty()) {
		resolver->cache.clear();
		return;
	}
	for (Type type : { TYPE_NONE, TYPE_IPV4, TYPE_IPV6, TYPE_ANY }) {
		resolver->cache.erase(IPResolver::key_of(p_hostname, type));
	}
}

void IP::get_local_addresses(List<IPAddress> *r_addresses) const {
	HashMap<String, InterfaceInfo> interfaces;
	get_local_interfaces(&interfaces);
	for (const KeyValue<String, InterfaceInfo> &entry : interfaces) {
		for (const IPAddress &address : entry.value.ip_addresses) {
			r_addresses->push_front(address);
		}
	}
}

PackedStringArray IP::_get_local_addresses() const {
	List<IPAddress> addresses;
	get_local_addresses(&addresses);
	PackedStringArray texts;
	for (const IPAddress &address : addresses) {
		texts.push_back(String(address));
	}
	return texts;
}

Array IP::_get_local_interfaces() const {
	HashMap<String, InterfaceInfo> interfaces;
	get_local_interfaces(&interfaces);
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (const KeyValue<String, InterfaceInfo> &entry : interfaces) {
		Dictionary info;
		info["name"] = entry.value.name;
		info["friendly"] = entry.value.name_friendly;
		info["index"] = entry.value.index;
		Array addresses;
		for (const IPAddress &address : entry.value.ip_addresses) {
			addresses.push_front(String(address));
		}
		info["addresses"] = addresses;
		result.push_front(info);
	}
	return result;
}

String IP::_resolve_hostname_text(const String &p_hostname, Type p_type) {
	return String(resolve_hostname(p_hostname, p_type));
}

String IP::_get_resolve_item_address_text(ResolverID p_id) const {
	return String(get_resolve_item_address(p_id));
}

void IP::_bind_methods() {
	ClassDB::bind_method(D_METHOD("resolve_hostname", "host", "ip_type"), &IP::_resolve_hostname_text, DEFVAL(TYPE_ANY));
	ClassDB::bind_method(D_METHOD("resolve_hostname_addresses", "host", "ip_type"), &IP::resolve_hostname_addresses,
			DEFVAL(TYPE_ANY));
	ClassDB::bind_method(D_METHOD("resolve_hostname_queue_item", "host", "ip_type"), &IP::resolve_hostname_queue_item,
			DEFVAL(TYPE_ANY));
	ClassDB::bind_method(D_METHOD("get_resolve_item_status", "id"), &IP::get_resolve_item_status);
	ClassDB::bind_method(D_METHOD("get_resolve_item_address", "id"), &IP::_get_resolve_item_address_text);
	ClassDB::bind_method(D_METHOD("get_resolve_item_addresses", "id"), &IP::get_resolve_item_addresses);
	ClassDB::bind_method(D_METHOD("erase_resolve_item", "id"), &IP::erase_resolve_item);
	ClassDB::bind_method(D_METHOD("get_local_addresses"), &IP::_get_local_addresses);
	ClassDB::bind_method(D_METHOD("get_local_interfaces"), &IP::_get_local_interfaces);
	ClassDB::bind_method(D_METHOD("clear_cache", "hostname"), &IP::clear_cache, DEFVAL(""));

	BIND_ENUM_CONSTANT(RESOLVER_STATUS_NONE);
	BIND_ENUM_CONSTANT(RESOLVER_STATUS_WAITING);
	BIND_ENUM_CONSTANT(RESOLVER_STATUS_DONE);
	BIND_ENUM_CONSTANT(RESOLVER_STATUS_ERROR);

	BIND_CONSTANT(RESOLVER_MAX_QUERIES);
	BIND_CONSTANT(RESOLVER_INVALID_ID);

	BIND_ENUM_CONSTANT(TYPE_NONE);
	BIND_ENUM_CONSTANT(TYPE_IPV4);
	BIND_ENUM_CONSTANT(TYPE_IPV6);
	BIND_ENUM_CONSTANT(TYPE_ANY);
}
