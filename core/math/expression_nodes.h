// The node classes of an Expression's parsed tree; private to the expression sources.
#pragma once

#include "core/math/expression.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

struct Expression::ENode {
	enum Kind : int32_t {
		NODE_INPUT,
		NODE_CONSTANT,
		NODE_SELF,
		NODE_OPERATOR,
		NODE_INDEX,
		NODE_NAMED_INDEX,
		NODE_ARRAY,
		NODE_DICTIONARY,
		NODE_CONSTRUCTOR,
		NODE_BUILTIN_FUNC,
		NODE_CALL,
	};

	// The next node of the owning expression's chain, not a child.
	ENode *next = nullptr;
	Kind kind = NODE_INPUT;

	virtual ~ENode() = default;
};

struct Expression::InputNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_INPUT;
	int32_t index = 0;
};

struct Expression::ConstantNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_CONSTANT;
	Variant value;
};

struct Expression::SelfNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_SELF;
};

struct Expression::OperatorNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_OPERATOR;
	Variant::Operator op = Variant::OP_ADD;
	// The second operand is null for a unary operator.
	ENode *operands[2] = {};
};

struct Expression::IndexNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_INDEX;
	ENode *base = nullptr;
	ENode *key = nullptr;
};

struct Expression::NamedIndexNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_NAMED_INDEX;
	ENode *base = nullptr;
	StringName name;
};

struct Expression::ArrayNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_ARRAY;
	Vector<ENode *> elements;
};

struct Expression::DictionaryNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_DICTIONARY;
	// Keys and values alternate.
	Vector<ENode *> entries;
};

struct Expression::ConstructorNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_CONSTRUCTOR;
	Variant::Type type = Variant::NIL;
	Vector<ENode *> arguments;
};

struct Expression::BuiltinFuncNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_BUILTIN_FUNC;
	StringName function;
	Vector<ENode *> arguments;
};

struct Expression::CallNode : public Expression::ENode {
	static constexpr Kind NODE_KIND = NODE_CALL;
	ENode *base = nullptr;
	StringName method;
	Vector<ENode *> arguments;
};

// Every node is made here: the chain links it at its head and frees it with the tree.
template <typename T>
T *Expression::_alloc_node() {
	T *node = memnew<T>();
	node->kind = T::NODE_KIND;
	node->next = all_nodes;
	all_nodes = node;
	return node;
}
