// Expression: evaluation of the parsed tree and the script-visible interface.
#include "core/math/expression.h"

#include "core/math/expression_nodes.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/local_vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// The children of a node in evaluation order; null past the last one.
const Expression::ENode *get_child(const Expression::ENode *p_node, int p_index) {
	using ENode = Expression::ENode;
	const auto from_list = [p_index](const Vector<ENode *> &p_list) -> const ENode * {
		return p_index < p_list.size() ? p_list[p_index] : nullptr;
	};
	switch (p_node->kind) {
		case ENode::NODE_OPERATOR: {
			// A unary operator's second operand is null, which ends its list.
			const auto *node = static_cast<const Expression::OperatorNode *>(p_node);
			return p_index < 2 ? node->operands[p_index] : nullptr;
		}
		case ENode::NODE_INDEX: {
			const auto *node = static_cast<const Expression::IndexNode *>(p_node);
			return p_index == 0 ? node->base : (p_index == 1 ? node->key : nullptr);
		}
		case ENode::NODE_NAMED_INDEX:
			return p_index == 0 ? static_cast<const Expression::NamedIndexNode *>(p_node)->base : nullptr;
		case ENode::NODE_ARRAY:
			return from_list(static_cast<const Expression::ArrayNode *>(p_node)->elements);
		case ENode::NODE_DICTIONARY:
			return from_list(static_cast<const Expression::DictionaryNode *>(p_node)->entries);
		case ENode::NODE_CONSTRUCTOR:
			return from_list(static_cast<const Expression::ConstructorNode *>(p_node)->arguments);
		case ENode::NODE_BUILTIN_FUNC:
			return from_list(static_cast<const Expression::BuiltinFuncNode *>(p_node)->arguments);
		case ENode::NODE_CALL: {
			const auto *node = static_cast<const Expression::CallNode *>(p_node);
			if (p_index == 0) {
				return node->base;
			}
			return p_index - 1 < node->arguments.size() ? node->arguments[p_index - 1] : nullptr;
		}
		case ENode::NODE_INPUT:
		case ENode::NODE_CONSTANT:
		case ENode::NODE_SELF:
			break;
	}
	return nullptr;
}

String translated(const char *p_message) {
	return runtime_translate(String(p_message));
}

struct EvaluationFrame {
	const Expression::ENode *node = nullptr;
	int next_child = 0;
};

// Evaluates one node from its children's values, `p_values` pointing at them in evaluation order.
// Returns true on failure, with the message in `r_error_text`. `p_argument_space` holds room for a
// pointer to each child value. `r_ret` arrives empty.
bool evaluate_from_children(const Expression::ENode *p_node, Variant *const *p_values, uint32_t p_value_count,
		const Array &p_inputs, Object *p_instance, bool p_const_calls_only, const Variant **p_argument_space,
		Variant &r_ret, String &r_error_text) {
	using ENode = Expression::ENode;
	int argument_count = 0;
	const auto point_at = [&](uint32_t p_from) {
		for (uint32_t i = p_from; i < p_value_count; i++) {
			p_argument_space[i - p_from] = p_values[i];
		}
		argument_count = int(p_value_count - p_from);
	};

	switch (p_node->kind) {
		case ENode::NODE_INPUT: {
			const int32_t index = static_cast<const Expression::InputNode *>(p_node)->index;
			if (index < 0 || index >= p_inputs.size()) {
				r_error_text = vformat(translated("Invalid input %d (not passed) in expression"), index);
				return true;
			}
			r_ret = p_inputs[index];
			return false;
		}
		case ENode::NODE_CONSTANT:
			r_ret = static_cast<const Expression::ConstantNode *>(p_node)->value;
			return false;
		case ENode::NODE_SELF:
			if (p_instance == nullptr) {
				r_error_text = translated("self can't be used because instance is null (not passed)");
				return true;
			}
			r_ret = Variant(p_instance);
			return false;
		case ENode::NODE_OPERATOR: {
			const auto *node = static_cast<const Expression::OperatorNode *>(p_node);
			const Variant nil;
			const Variant &left = *p_values[0];
			const Variant &right = p_value_count > 1 ? *p_values[1] : nil;
			bool valid = true;
			Variant::evaluate(node->op, left, right, r_ret, valid);
			if (!valid) {
				r_error_text = vformat(translated("Invalid operands to operator %s, %s and %s."),
						Variant::get_operator_name(node->op), Variant::get_type_name(left.get_type()),
						Variant::get_type_name(right.get_type()));
				return true;
			}
			return false;
		}
		case ENode::NODE_INDEX: {
			bool valid = false;
			r_ret = p_values[0]->get(*p_values[1], &valid);
			if (!valid) {
				r_error_text = vformat(translated("Invalid index of type %s for base type %s"),
						Variant::get_type_name(p_values[1]->get_type()), Variant::get_type_name(p_values[0]->get_type()));
				return true;
			}
			return false;
		}
		case ENode::NODE_NAMED_INDEX: {
			const StringName &name = static_cast<const Expression::NamedIndexNode *>(p_node)->name;
			bool valid = false;
			r_ret = p_values[0]->get_named(name, valid);
			if (!valid) {
				r_error_text = vformat(translated("Invalid named index '%s' for base type %s"), String(name),
						Variant::get_type_name(p_values[0]->get_type()));
				return true;
			}
			return false;
		}
		case ENode::NODE_ARRAY: {
			Array array;
			array.resize(int(p_value_count));
			for (uint32_t i = 0; i < p_value_count; i++) {
				array[int(i)] = *p_values[i];
			}
			r_ret = array;
			return false;
		}
		case ENode::NODE_DICTIONARY: {
			Dictionary dictionary;
			for (uint32_t i = 0; i + 1 < p_value_count; i += 2) {
				dictionary[*p_values[i]] = *p_values[i + 1];
			}
			r_ret = dictionary;
			return false;
		}
		case ENode::NODE_CONSTRUCTOR: {
			const Variant::Type type = static_cast<const Expression::ConstructorNode *>(p_node)->type;
			point_at(0);
			CallableCallError error;
			Variant::construct(type, r_ret, p_argument_space, argument_count, error);
			if (error.error != CallableCallError::CALL_OK) {
				r_error_text = vformat(translated("Invalid arguments to construct '%s'"), Variant::get_type_name(type));
				return true;
			}
			return false;
		}
		case ENode::NODE_BUILTIN_FUNC: {
			const StringName &function = static_cast<const Expression::BuiltinFuncNode *>(p_node)->function;
			point_at(0);
			CallableCallError error;
			Variant::call_utility_function(function, &r_ret, p_argument_space, argument_count,
					error);
			if (error.error != CallableCallError::CALL_OK) {
				r_error_text = "Builtin call failed: " +
						Variant::get_call_error_text(function, p_argument_space, argument_count,
								error);
				return true;
			}
			return false;
		}
		case ENode::NODE_CALL: {
			const StringName &method = static_cast<const Expression::CallNode *>(p_node)->method;
			point_at(1);
			CallableCallError error;
			if (p_const_calls_only) {
				p_values[0]->call_const(method, p_argument_space, argument_count, r_ret, error);
			} else {
				p_values[0]->callp(method, p_argument_space, argument_count, r_ret, error);
			}
			if (error.error != CallableCallError::CALL_OK) {
				r_error_text = vformat(translated("On call to '%s':"), String(method));
				return true;
			}
			return false;
		}
	}
	return false;
}

} // namespace

// The list is the tree depth-first, left to right, so a tree as deep as its text is long (a long chain
// of unary minuses, or of additions) needs no recursion.
void Expression::_flatten() {
	program_nodes.clear();
	program_child_counts.clear();
	program_depth = 0;
	if (root == nullptr) {
		return;
	}
	LocalVector<EvaluationFrame> frames;
	EvaluationFrame first;
	first.node = root;
	frames.push_back(first);
	uint32_t height = 0;
	while (!frames.is_empty()) {
		EvaluationFrame &frame = frames[frames.size() - 1];
		const ENode *child = get_child(frame.node, frame.next_child);
		if (child != nullptr) {
			frame.next_child++;
			EvaluationFrame next;
			next.node = child;
			frames.push_back(next);
			continue;
		}
		const uint32_t child_count = uint32_t(frame.next_child);
		program_nodes.push_back(frame.node);
		program_child_counts.push_back(child_count);
		// A node replaces its children's values with its own.
		height = height - child_count + 1;
		program_depth = std::max(program_depth, height);
		frames.resize(frames.size() - 1);
	}
}

namespace {

// Value stacks up to this deep live on the machine stack: a typical line allocates nothing.
constexpr uint32_t EXPRESSION_LOCAL_DEPTH = 16;

} // namespace

// Each node's children leave their values on top of the stack; the node replaces them with its own.
// Values stay in the cell they were made in and the stack holds cell numbers, so that no result is
// moved after it is written (a move would read it back before the write completes, and wait). The
// first failure stops the run.
bool Expression::_run_program(const Array &p_inputs, Object *p_instance, Variant &r_ret, String &r_error_text,
		bool p_const_calls_only) {
	// The live values and the step's own result.
	const uint32_t cell_count = program_depth + 1;
	const bool local = cell_count <= EXPRESSION_LOCAL_DEPTH;
	alignas(Variant) uint8_t local_cells[EXPRESSION_LOCAL_DEPTH * sizeof(Variant)];
	Variant *local_operands[EXPRESSION_LOCAL_DEPTH];
	const Variant *local_arguments[EXPRESSION_LOCAL_DEPTH];
	uint32_t local_indices[EXPRESSION_LOCAL_DEPTH * 2];
	Variant *cells = local ? reinterpret_cast<Variant *>(local_cells)
						   : static_cast<Variant *>(Memory::alloc_static(sizeof(Variant) * cell_count));
	Variant **operands =
			local ? local_operands : static_cast<Variant **>(Memory::alloc_static(sizeof(Variant *) * cell_count));
	const Variant **arguments = local ? local_arguments
									  : static_cast<const Variant **>(Memory::alloc_static(sizeof(Variant *) * cell_count));
	// The stack of cell numbers, then the free cells.
	uint32_t *stack = local ? local_indices
							: static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * 2 * cell_count));
	uint32_t *free_cells = stack + cell_count;
	uint32_t free_count = 0;
	// Cells from here on have never been used.
	uint32_t fresh_cell = 0;

	const ENode *const *nodes = program_nodes.ptr();
	const uint32_t *child_counts = program_child_counts.ptr();
	const uint32_t step_count = uint32_t(program_nodes.size());
	uint32_t height = 0;
	bool failed = false;
	for (uint32_t step = 0; step < step_count; step++) {
		const uint32_t child_count = child_counts[step];
		const uint32_t first_value = height - child_count;
		for (uint32_t i = 0; i < child_count; i++) {
			operands[i] = &cells[stack[first_value + i]];
		}
		const uint32_t out = free_count > 0 ? free_cells[--free_count] : fresh_cell++;
		const ENode *node = nodes[step];
		// Inputs and constants are copied in place, without the general step's empty start.
		const Variant *leaf = nullptr;
		if (node->kind == ENode::NODE_CONSTANT) {
			leaf = &static_cast<const ConstantNode *>(node)->value;
		} else if (node->kind == ENode::NODE_INPUT) {
			const int32_t index = static_cast<const InputNode *>(node)->index;
			if (index >= 0 && index < p_inputs.size()) {
				leaf = &p_inputs[index];
			}
		}
		if (leaf != nullptr) {
			new (&cells[out]) Variant(*leaf);
			stack[height++] = out;
			continue;
		}
		Variant *result = new (&cells[out]) Variant();
		if (evaluate_from_children(node, operands, child_count, p_inputs, p_instance, p_const_calls_only,
					arguments, *result, r_error_text)) {
			// Only the failing step's own output reaches the caller, and only when it is the root's.
			if (step + 1 == step_count) {
				r_ret = *result;
			}
			result->~Variant();
			failed = true;
			break;
		}
		for (uint32_t i = first_value; i < height; i++) {
			cells[stack[i]].~Variant();
			free_cells[free_count++] = stack[i];
		}
		stack[first_value] = out;
		height = first_value + 1;
	}
	if (!failed && height == 1) {
		r_ret = std::move(cells[stack[0]]);
	}
	for (uint32_t i = 0; i < height; i++) {
		cells[stack[i]].~Variant();
	}
	if (!local) {
		Memory::free_static(cells);
		Memory::free_static(operands);
		Memory::free_static(arguments);
		Memory::free_static(stack);
	}
	return failed;
}

Variant Expression::execute(const Array &p_inputs, Object *p_base, bool p_show_error, bool p_const_calls_only) {
	ERR_FAIL_COND_V_MSG(error_set, Variant(), vformat("There was previously a parse error: %s.", error_text));

	execution_failed = false;
	Variant output;
	String evaluation_error;
	if (_run_program(p_inputs, p_base, output, evaluation_error, p_const_calls_only)) {
		execution_failed = true;
		error_text = evaluation_error;
		ERR_FAIL_COND_V_MSG(p_show_error, Variant(), error_text);
	}
	return output;
}

Expression::~Expression() {
	_free_nodes();
}

void Expression::_bind_methods() {
	ClassDB::bind_method(D_METHOD("parse", "expression", "input_names"), &Expression::parse,
			DEFVAL(PackedStringArray()));
	ClassDB::bind_method(D_METHOD("execute", "inputs", "base_instance", "show_error", "const_calls_only"),
			&Expression::execute, DEFVAL(Array()), DEFVAL(Variant()), DEFVAL(true), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("has_execute_failed"), &Expression::has_execute_failed);
	ClassDB::bind_method(D_METHOD("get_error_text"), &Expression::get_error_text);
}
