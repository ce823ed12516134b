// NodePath: a parsed path to a node and, after colons, to a property inside it.
#include "core/string/node_path.h"

#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"

namespace {

enum NodePathCacheState : uint8_t {
	NODE_PATH_CACHE_EMPTY,
	NODE_PATH_CACHE_PUBLISHING,
	NODE_PATH_CACHE_READY,
};

constexpr uint64_t NODE_PATH_HASH_CACHED = uint64_t(1) << 32;

} // namespace

void NodePath::destroy_data(Data *p_data) {
	// Members go in reverse order: the cached names, then the sub-names, then the names.
	memdelete(p_data);
}

void NodePath::unref() {
	if (data != nullptr && data->refcount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		destroy_data(data);
	}
	data = nullptr;
}

void NodePath::take_reference(Data *p_data) {
	if (p_data == nullptr) {
		return;
	}
	// A count already at 0 belongs to data being destroyed: stay empty rather than revive it.
	uint32_t count = p_data->refcount.load(std::memory_order_relaxed);
	while (count != 0) {
		if (p_data->refcount.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
					std::memory_order_relaxed)) {
			data = p_data;
			return;
		}
	}
}

NodePath::NodePath(const NodePath &p_path) {
	take_reference(p_path.data);
}

NodePath &NodePath::operator=(const NodePath &p_path) {
	if (this == &p_path) {
		return *this;
	}
	unref();
	take_reference(p_path.data);
	return *this;
}

NodePath::NodePath(const Vector<StringName> &p_path, bool p_absolute) :
		NodePath(p_path, Vector<StringName>(), p_absolute) {
}

NodePath::NodePath(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute) {
	if (p_path.is_empty() && p_subpath.is_empty() && !p_absolute) {
		return;
	}
	data = memnew<Data>();
	data->path = p_path;
	data->subpath = p_subpath;
	data->absolute = p_absolute;
}

NodePath::NodePath(const String &p_path) {
	if (p_path.is_empty()) {
		return;
	}
	const bool absolute = p_path[0] == '/';
	String path = p_path;
	Vector<StringName> subpath;

	const int first_colon = path.find_char(':');
	if (first_colon != -1) {
		const int text_length = path.length();
		int from = first_colon + 1;
		for (int i = from; i <= text_length; i++) {
			if (i < text_length && path[i] != ':') {
				continue;
			}
			const String piece = path.substr(from, i - from);
			if (piece.is_empty()) {
				// A trailing colon is allowed; an empty sub-name anywhere else is not.
				if (i == text_length) {
					continue;
				}
				ERR_FAIL_MSG("Invalid NodePath '" + p_path + "'.");
			}
			subpath.push_back(StringName(piece));
			from = i + 1;
		}
		path = path.substr(0, first_colon);
	}

	Vector<StringName> names;
	const char32_t *text = path.get_data();
	const int length = path.length();
	int segment_start = absolute ? 1 : 0;
	for (int i = segment_start; i <= length; i++) {
		if (i < length && text[i] != '/') {
			continue;
		}
		// Repeated and trailing slashes leave empty segments, which name nothing.
		if (i > segment_start) {
			names.push_back(StringName(path.substr(segment_start, i - segment_start)));
		}
		segment_start = i + 1;
	}

	if (names.is_empty() && subpath.is_empty() && !absolute) {
		return;
	}
	data = memnew<Data>();
	data->path = names;
	data->subpath = subpath;
	data->absolute = absolute;
}

bool NodePath::is_absolute() const {
	return data != nullptr && data->absolute;
}

int NodePath::get_name_count() const {
	return data ? int(data->path.size()) : 0;
}

StringName NodePath::get_name(int p_idx) const {
	ERR_FAIL_NULL_V(data, StringName());
	ERR_FAIL_INDEX_V(p_idx, data->path.size(), StringName());
	return data->path[p_idx];
}

int NodePath::get_subname_count() const {
	return data ? int(data->subpath.size()) : 0;
}

StringName NodePath::get_subname(int p_idx) const {
	ERR_FAIL_NULL_V(data, StringName());
	ERR_FAIL_INDEX_V(p_idx, data->subpath.size(), StringName());
	return data->subpath[p_idx];
}

Vector<StringName> NodePath::get_names() const {
	return data ? data->path : Vector<StringName>();
}

Vector<StringName> NodePath::get_subnames() const {
	return data ? data->subpath : Vector<StringName>();
}

namespace {

StringName join_names(const Vector<StringName> &p_names, const char *p_separator) {
	String joined;
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (i > 0) {
			joined += p_separator;
		}
		joined += String(p_names[i]);
	}
	return StringName(joined);
}

// The first thread to finish publishes its result; a thread that loses the race returns its own
// copy, which is the same interned name.
StringName node_path_cached_join(StringName &r_cache, std::atomic<uint8_t> &r_state,
		const Vector<StringName> &p_names, const char *p_separator) {
	if (r_state.load(std::memory_order_acquire) == NODE_PATH_CACHE_READY) {
		return r_cache;
	}
	StringName joined = join_names(p_names, p_separator);
	uint8_t expected = NODE_PATH_CACHE_EMPTY;
	if (r_state.compare_exchange_strong(expected, NODE_PATH_CACHE_PUBLISHING, std::memory_order_acquire)) {
		r_cache = joined;
		r_state.store(NODE_PATH_CACHE_READY, std::memory_order_release);
	}
	return joined;
}

} // namespace

StringName NodePath::get_concatenated_names() const {
	ERR_FAIL_NULL_V(data, StringName());
	return node_path_cached_join(data->concatenated_names, data->names_cache_state, data->path, "/");
}

StringName NodePath::get_concatenated_subnames() const {
	ERR_FAIL_NULL_V(data, StringName());
	return node_path_cached_join(data->concatenated_subnames, data->subnames_cache_state, data->subpath, ":");
}

void NodePath::update_hash_cache() const {
	const uint32_t names_hash = get_concatenated_names().hash();
	const uint32_t subnames_hash = get_concatenated_subnames().hash();
	uint32_t path_hash = hash_one_uint64((uint64_t(names_hash) << 32) | subnames_hash);
	// A relative path and the absolute one with the same names must not collide.
	if (!data->absolute) {
		path_hash = ~path_hash;
	}
	// Every thread computes the same value, so a second store is harmless.
	data->cached_hash.store(NODE_PATH_HASH_CACHED | path_hash, std::memory_order_release);
}

void NodePath::forget_name_caches() {
	data->concatenated_names = StringName();
	data->names_cache_state.store(NODE_PATH_CACHE_EMPTY, std::memory_order_relaxed);
	data->cached_hash.store(0, std::memory_order_relaxed);
}

uint32_t NodePath::hash() const {
	if (data == nullptr) {
		return 0;
	}
	if (!(data->cached_hash.load(std::memory_order_acquire) & NODE_PATH_HASH_CACHED)) {
		update_hash_cache();
	}
	return uint32_t(data->cached_hash.load(std::memory_order_acquire));
}

NodePath::operator String() const {
	if (data == nullptr) {
		return String();
	}
	String text;
	if (data->absolute) {
		text = "/";
	}
	text += String(get_concatenated_names());
	const String subnames = get_concatenated_subnames();
	if (!subnames.is_empty()) {
		text += ":" + subnames;
	}
	return text;
}

bool NodePath::operator==(const NodePath &p_path) const {
	if (data == p_path.data) {
		return true;
	}
	if (data == nullptr || p_path.data == nullptr) {
		return false;
	}
	const uint64_t hash_state = data->cached_hash.load(std::memory_order_acquire);
	const uint64_t other_hash_state = p_path.data->cached_hash.load(std::memory_order_acquire);
	if ((hash_state & other_hash_state & NODE_PATH_HASH_CACHED) && hash_state != other_hash_state) {
		return false;
	}
	if (data->absolute != p_path.data->absolute || data->path.size() != p_path.data->path.size() ||
			data->subpath.size() != p_path.data->subpath.size()) {
		return false;
	}
	// Interned names: identity is equality.
	for (int64_t i = 0; i < data->path.size(); i++) {
		if (data->path[i] != p_path.data->path[i]) {
			return false;
		}
	}
	for (int64_t i = 0; i < data->subpath.size(); i++) {
		if (data->subpath[i] != p_path.data->subpath[i]) {
			return false;
		}
	}
	return true;
}

NodePath NodePath::slice(int p_begin, int p_end) const {
	const int name_count = get_name_count();
	const int total = name_count + get_subname_count();
	const auto resolve = [total](int p_bound) {
		const int clamped = p_bound < -total ? -total : (p_bound > total ? total : p_bound);
		return clamped < 0 ? clamped + total : clamped;
	};
	const int begin = resolve(p_begin);
	const int end = resolve(p_end);

	const Vector<StringName> names = get_names().slice(begin, end);
	const Vector<StringName> subnames =
			get_subnames().slice(begin - name_count > 0 ? begin - name_count : 0, end - name_count > 0 ? end - name_count : 0);
	return NodePath(names, subnames, begin == 0 && is_absolute());
}

NodePath NodePath::get_as_property_path() const {
	if (data == nullptr || data->path.is_empty()) {
		return *this;
	}
	Vector<StringName> subnames;
	subnames.push_back(get_concatenated_names());
	subnames.append_array(data->subpath);
	return NodePath(Vector<StringName>(), subnames, false);
}

void NodePath::prepend_dot() {
	if (data == nullptr || data->path.is_empty() || data->path[0] == ".") {
		return;
	}
	data->path.insert(0, StringName("."));
	forget_name_caches();
}

void NodePath::simplify() {
	if (data == nullptr) {
		return;
	}
	Vector<StringName> &names = data->path;
	for (int64_t i = 0; i < names.size(); i++) {
		if (names.size() == 1) {
			break;
		}
		if (names[i] == ".") {
			names.remove_at(i);
			i--;
		} else if (i > 0 && names[i] == ".." && names[i - 1] != "." && names[i - 1] != "..") {
			// The name and the ".." that undoes it.
			names.remove_at(i - 1);
			names.remove_at(i - 1);
			if (names.is_empty()) {
				names.push_back(StringName("."));
				break;
			}
			i -= 2;
		}
	}
	forget_name_caches();
}

NodePath NodePath::simplified() const {
	if (data == nullptr) {
		return NodePath();
	}
	NodePath copy(data->path, data->subpath, data->absolute);
	copy.simplify();
	return copy;
}
