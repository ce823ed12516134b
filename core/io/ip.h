// IP: host-name resolution (blocking with a cache, or queued for one resolver thread) and the local
// network interfaces.
#pragma once

#include "core/io/ip_address.h"
#include "core/object/object.h"
#include "core/object/type_info.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

struct IPResolver;

class IP : public Object {
	ZMCLASS(IP, Object);

public:
	enum ResolverStatus : int32_t {
		RESOLVER_STATUS_NONE,
		RESOLVER_STATUS_WAITING,
		RESOLVER_STATUS_DONE,
		RESOLVER_STATUS_ERROR,
	};

	enum Type : int32_t {
		TYPE_NONE = 0,
		TYPE_IPV4 = 1,
		TYPE_IPV6 = 2,
		TYPE_ANY = 3,
	};

	enum {
		RESOLVER_MAX_QUERIES = 256,
		RESOLVER_INVALID_ID = -1,
	};

	using ResolverID = int;

	struct InterfaceInfo {
		String name;
		String name_friendly;
		String index;
		List<IPAddress> ip_addresses;
	};

private:
	IPResolver *resolver = nullptr;

	static inline IP *singleton = nullptr;

	PackedStringArray _get_local_addresses() const;
	Array _get_local_interfaces() const;
	String _resolve_hostname_text(const String &p_hostname, Type p_type);
	String _get_resolve_item_address_text(ResolverID p_id) const;

protected:
	static IP *(*_create)();

	static void _bind_methods();

public:
	virtual void get_local_addresses(List<IPAddress> *r_addresses) const;
	virtual void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type = TYPE_ANY) const = 0;
	virtual void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const = 0;

	IPAddress resolve_hostname(const String &p_hostname, Type p_type = TYPE_ANY);
	PackedStringArray resolve_hostname_addresses(const String &p_hostname, Type p_type = TYPE_ANY);
	ResolverID resolve_hostname_queue_item(const String &p_hostname, Type p_type = TYPE_ANY);
	ResolverStatus get_resolve_item_status(ResolverID p_id) const;
	IPAddress get_resolve_item_address(ResolverID p_id) const;
	Array get_resolve_item_addresses(ResolverID p_id) const;
	void erase_resolve_item(ResolverID p_id);
	void clear_cache(const String &p_hostname = String());

	static IP *get_singleton() { return singleton; }
	static IP *create();

	IP();
	~IP() override;
};

VARIANT_ENUM_CAST(IP::Type);
VARIANT_ENUM_CAST(IP::ResolverStatus);
