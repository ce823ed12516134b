// The built-in methods of RID and NodePath: each hands its work to the type's own operation.
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/variant_builtin_methods.h"

namespace {

using RIDConst = BuiltinMethodKind<Variant::RID, true>;
using NodePathConst = BuiltinMethodKind<Variant::NODE_PATH, true>;

#define PATH_METHOD(m_struct, m_kind, m_name, m_returns, m_signature, m_body) \
	struct m_struct : m_kind {                                                  \
		static constexpr const char *name = m_name;                             \
		static m_returns op m_signature { return m_body; }                      \
	};

PATH_METHOD(RidIsValid, RIDConst, "is_valid", bool, (const RID &p_self), p_self.is_valid())
PATH_METHOD(RidGetId, RIDConst, "get_id", int64_t, (const RID &p_self), int64_t(p_self.get_id()))

PATH_METHOD(NodePathIsAbsolute, NodePathConst, "is_absolute", bool, (const NodePath &p_self), p_self.is_absolute())
PATH_METHOD(NodePathGetNameCount, NodePathConst, "get_name_count", int64_t, (const NodePath &p_self), p_self.get_name_count())
PATH_METHOD(NodePathGetName, NodePathConst, "get_name", StringName, (const NodePath &p_self, int32_t p_index), p_self.get_name(p_index))
PATH_METHOD(NodePathGetSubnameCount, NodePathConst, "get_subname_count", int64_t, (const NodePath &p_self), p_self.get_subname_count())
PATH_METHOD(NodePathHash, NodePathConst, "hash", int64_t, (const NodePath &p_self), int64_t(p_self.hash()))
PATH_METHOD(NodePathGetSubname, NodePathConst, "get_subname", StringName, (const NodePath &p_self, int32_t p_index),
		p_self.get_subname(p_index))
PATH_METHOD(NodePathGetConcatenatedNames, NodePathConst, "get_concatenated_names", StringName, (const NodePath &p_self),
		p_self.get_concatenated_names())
PATH_METHOD(NodePathGetConcatenatedSubnames, NodePathConst, "get_concatenated_subnames", StringName, (const NodePath &p_self),
		p_self.get_concatenated_subnames())
PATH_METHOD(NodePathSlice, NodePathConst, "slice", NodePath, (const NodePath &p_self, int32_t p_begin, int32_t p_end),
		p_self.slice(p_begin, p_end))
PATH_METHOD(NodePathGetAsPropertyPath, NodePathConst, "get_as_property_path", NodePath, (const NodePath &p_self),
		p_self.get_as_property_path())
PATH_METHOD(NodePathIsEmpty, NodePathConst, "is_empty", bool, (const NodePath &p_self), p_self.is_empty())

#undef PATH_METHOD

template <typename... Methods>
void register_path_methods() {
	(register_builtin_method<Methods>(Vector<String>(), Vector<Variant>()), ...);
}

} // namespace

void register_builtin_methods_rid() {
	register_path_methods<RidIsValid, RidGetId>();
}

void register_builtin_methods_node_path() {
	register_path_methods<NodePathIsAbsolute, NodePathGetNameCount, NodePathGetName, NodePathGetSubnameCount,
			NodePathHash, NodePathGetSubname, NodePathGetConcatenatedNames, NodePathGetConcatenatedSubnames>();
	register_builtin_method<NodePathSlice>(Vector<String>(), variant_vector_of(int64_t(INT32_MAX)));
	register_path_methods<NodePathGetAsPropertyPath, NodePathIsEmpty>();
}
