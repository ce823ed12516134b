// The bytecode generator: slots, pools and tables of one function, and its final assembly.
#include "modules/zmscript/zmscript_byte_codegen.h"

#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_opcodes.h"

#include "core/object/method_bind.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"

using namespace ZMScriptBytecode;

bool ZMScriptByteCodeGenerator::tracks_local_variables() {
	const ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	return language && language->track_local_variables;
}

bool ZMScriptByteCodeGenerator::tracks_call_stack() {
	const ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	return language && language->track_call_stack;
}

int ZMScriptByteCodeGenerator::checked_index(int p_index, const char *p_what) {
	if (p_index <= ADDRESS_INDEX_LIMIT) {
		return p_index;
	}
	if (error.is_empty()) {
		error = String("The function needs more than ") + String::num_int64(ADDRESS_INDEX_LIMIT) + " " + p_what + ".";
	}
	return 0;
}

Variant::Type ZMScriptByteCodeGenerator::pool_type_of(const ZMScriptDataType &p_type) const {
	if (p_type.kind != ZMScriptDataType::KIND_BUILTIN) {
		return Variant::NIL;
	}
	const Variant::Type type = p_type.builtin_type;
	if (type <= Variant::RID || type == Variant::CALLABLE || type == Variant::SIGNAL) {
		return type;
	}
	return Variant::NIL;
}

int ZMScriptByteCodeGenerator::address_of(const Address &p_address) {
	switch (p_address.mode) {
		case Address::SELF:
			return STACK_SLOT_SELF;
		case Address::CLASS:
			return STACK_SLOT_CLASS;
		case Address::NIL:
			return STACK_SLOT_NIL;
		case Address::MEMBER:
			return make_address(ADDRESS_AREA_MEMBER, checked_index(p_address.address, "members"));
		case Address::CONSTANT:
			return make_address(ADDRESS_AREA_CONSTANT, checked_index(p_address.address, "constants"));
		case Address::LOCAL_VARIABLE:
		case Address::FUNCTION_PARAMETER:
			return make_address(ADDRESS_AREA_STACK, checked_index(p_address.address, "stack slots"));
		case Address::TEMPORARY:
			temporaries.write[p_address.address].code_positions.push_back(code.size());
			return -1;
	}
	return STACK_SLOT_NIL;
}

void ZMScriptByteCodeGenerator::append_opcode_and_argcount(int p_code, int p_argument_count) {
	code.push_back(p_code);
	code.push_back(p_argument_count);
	if (p_argument_count > max_instruction_args) {
		max_instruction_args = p_argument_count;
	}
}

int ZMScriptByteCodeGenerator::script_constant_word(const ZMScriptDataType &p_type) {
	const bool has_script = (p_type.kind == ZMScriptDataType::KIND_SCRIPT || p_type.kind == ZMScriptDataType::KIND_ZMSCRIPT) &&
			p_type.script_class;
	const Variant script = has_script ? Variant(static_cast<Object *>(p_type.script_class)) : Variant();
	return make_address(ADDRESS_AREA_CONSTANT, get_constant_pos(script));
}

int ZMScriptByteCodeGenerator::native_class_constant_word(const ZMScriptDataType &p_type) {
	const ZMScriptLanguage *language = ZMScriptLanguage::get_singleton();
	const int *index = language ? language->get_global_map().getptr(p_type.native_class) : nullptr;
	if (!index) {
		if (error.is_empty()) {
			error = String("The engine class \"") + String(p_type.native_class) + "\" is not known to scripts.";
		}
		return make_address(ADDRESS_AREA_CONSTANT, get_constant_pos(Variant()));
	}
	return make_address(ADDRESS_AREA_CONSTANT, get_constant_pos(language->get_global_array()[*index]));
}

void ZMScriptByteCodeGenerator::emit(int p_opcode, std::initializer_list<Address> p_addresses,
		std::initializer_list<int> p_words) {
	append(p_opcode);
	for (const Address &address : p_addresses) {
		append(address);
	}
	for (int word : p_words) {
		append(word);
	}
}

void ZMScriptByteCodeGenerator::emit_variable(int p_opcode, const Vector<Address> &p_arguments,
		std::initializer_list<Address> p_addresses, std::initializer_list<int> p_address_words,
		std::initializer_list<int> p_words) {
	append_opcode_and_argcount(p_opcode, p_arguments.size() + int(p_addresses.size() + p_address_words.size()));
	for (const Address &argument : p_arguments) {
		append(argument);
	}
	for (const Address &address : p_addresses) {
		append(address);
	}
	for (int word : p_address_words) {
		append(word);
	}
	for (int word : p_words) {
		append(word);
	}
}

void ZMScriptByteCodeGenerator::emit_typed_container(int p_opcode, std::initializer_list<Address> p_addresses,
		const ZMScriptDataType &p_type) {
	const ZMScriptDataType key = p_type.get_element_type(0);
	if (p_type.builtin_type == Variant::ARRAY) {
		const int script = script_constant_word(key);
		emit(p_opcode, p_addresses);
		append(script);
		append(key.builtin_type);
		append(get_name_map_pos(key.native_class));
		return;
	}
	const ZMScriptDataType value = p_type.get_element_type(1);
	const int key_script = script_constant_word(key);
	const int value_script = script_constant_word(value);
	emit(p_opcode, p_addresses);
	append(key_script);
	append(value_script);
	append(key.builtin_type);
	append(get_name_map_pos(key.native_class));
	append(value.builtin_type);
	append(get_name_map_pos(value.native_class));
}

// Parameters, locals and blocks.

uint32_t ZMScriptByteCodeGenerator::add_parameter(const StringName &p_name, bool p_is_optional,
		const ZMScriptDataType &p_type) {
	function->argument_count++;
	function->argument_types.push_back(p_type);
	if (p_is_optional) {
		function->default_argument_count++;
	}
	return add_local(p_name, p_type);
}

uint32_t ZMScriptByteCodeGenerator::add_local(const StringName &p_name, const ZMScriptDataType &p_type) {
	const int slot = locals.size() + STACK_SLOT_FIXED_COUNT;
	SlotInfo info;
	info.type = p_type.kind == ZMScriptDataType::KIND_BUILTIN ? p_type.builtin_type : Variant::NIL;
	info.can_contain_object = ZMScriptDataType::can_contain_object(p_type);
	locals.push_back(info);
	if (locals.size() > max_locals) {
		max_locals = locals.size();
	}
	identifiers[p_name] = slot;
	if (tracks_local_variables()) {
		debug_block_identifiers[p_name] = slot;
		local_debug_records.push_back({ current_line, slot, true, p_name });
	}
	return slot;
}

uint32_t ZMScriptByteCodeGenerator::add_local_constant(const StringName &p_name, const Variant &p_value) {
	const uint32_t index = add_or_get_constant(p_value);
	local_constant_indices[p_name] = index;
	return index;
}

uint32_t ZMScriptByteCodeGenerator::add_or_get_constant(const Variant &p_value) {
	if (const int *found = constant_indices.getptr(p_value)) {
		return *found;
	}
	const int index = constant_indices.size();
	constant_indices.insert(p_value, index);
	return index;
}

uint32_t ZMScriptByteCodeGenerator::add_or_get_name(const StringName &p_name) {
	if (const int *found = name_indices.getptr(p_name)) {
		return *found;
	}
	const int index = name_indices.size();
	name_indices.insert(p_name, index);
	return index;
}

uint32_t ZMScriptByteCodeGenerator::add_temporary(const ZMScriptDataType &p_type) {
	const Variant::Type pool_type = pool_type_of(p_type);
	List<int> &pool = temporary_pool[pool_type];
	if (pool.is_empty()) {
		SlotInfo info;
		info.type = pool_type;
		info.can_contain_object = ZMScriptDataType::can_contain_object(p_type);
		pool.push_back(temporaries.size());
		temporaries.push_back(info);
	}
	const int index = pool.front()->get();
	pool.pop_front();
	// A pooled slot may serve a type that holds objects after one that did not.
	if (ZMScriptDataType::can_contain_object(p_type)) {
		temporaries.write[index].can_contain_object = true;
	}
	used_temporaries.push_back(index);
	return index;
}

void ZMScriptByteCodeGenerator::pop_temporary() {
	ERR_FAIL_COND(used_temporaries.is_empty());
	const int index = used_temporaries.back()->get();
	if (temporaries[index].can_contain_object) {
		temporaries_to_clear[index] = true;
	}
	temporary_pool[temporaries[index].type].push_back(index);
	used_temporaries.pop_back();
}

void ZMScriptByteCodeGenerator::clear_temporaries() {
	for (const KeyValue<int, bool> &E : temporaries_to_clear) {
		if (temporaries[E.key].can_contain_object) {
			clear_address(Address(Address::TEMPORARY, E.key));
		}
	}
	temporaries_to_clear.clear();
}

void ZMScriptByteCodeGenerator::clear_address(const Address &p_address) {
	const ZMScriptDataType &type = p_address.type;
	if (type.kind != ZMScriptDataType::KIND_BUILTIN || type.builtin_type == Variant::NIL ||
			type.builtin_type == Variant::OBJECT) {
		write_assign_null(p_address);
	} else if (type.builtin_type == Variant::BOOL) {
		write_assign_false(p_address);
	} else if (type.builtin_type == Variant::DICTIONARY && type.has_element_types()) {
		write_construct_typed_dictionary(p_address, type.element_types[0], type.get_element_type(1), Vector<Address>());
	} else if (type.builtin_type == Variant::ARRAY && type.has_element_types()) {
		write_construct_typed_array(p_address, type.element_types[0], Vector<Address>());
	} else {
		write_construct(p_address, type.builtin_type, Vector<Address>());
	}
	if (p_address.mode == Address::LOCAL_VARIABLE) {
		dirty_locals.erase(p_address.address);
	}
}

bool ZMScriptByteCodeGenerator::is_local_dirty(const Address &p_address) const {
	ERR_FAIL_COND_V(p_address.mode != Address::LOCAL_VARIABLE, false);
	return dirty_locals.has(p_address.address);
}

void ZMScriptByteCodeGenerator::start_parameters() {
	if (function->default_argument_count > 0) {
		append_opcode(OP_JUMP_TO_DEFAULT_ARGUMENT);
		function->default_argument_entries.push_back(code.size());
	}
}

void ZMScriptByteCodeGenerator::end_parameters() {
	Vector<int32_t> &entries = function->default_argument_entries;
	for (int i = 0, j = entries.size() - 1; i < j; i++, j--) {
		const int32_t swapped = entries[i];
		entries.write[i] = entries[j];
		entries.write[j] = swapped;
	}
}

void ZMScriptByteCodeGenerator::start_block() {
	block_local_counts.push_back(locals.size());
	identifier_stack.push_back(identifiers);
	if (tracks_local_variables()) {
		debug_identifier_stack.push_back(debug_block_identifiers);
		debug_block_identifiers.clear();
	}
}

void ZMScriptByteCodeGenerator::end_block() {
	ERR_FAIL_COND(block_local_counts.is_empty());
	const int count = block_local_counts.back()->get();
	block_local_counts.pop_back();
	identifiers = identifier_stack.back()->get();
	identifier_stack.pop_back();
	for (int slot = count + STACK_SLOT_FIXED_COUNT; slot < locals.size() + STACK_SLOT_FIXED_COUNT; slot++) {
		dirty_locals[slot] = true;
	}
	locals.resize(count);
	if (tracks_local_variables() && !debug_identifier_stack.is_empty()) {
		for (const KeyValue<StringName, int> &E : debug_block_identifiers) {
			local_debug_records.push_back({ current_line, E.value, false, E.key });
		}
		debug_block_identifiers = debug_identifier_stack.back()->get();
		debug_identifier_stack.pop_back();
	}
}

void ZMScriptByteCodeGenerator::write_start(ZMScript *p_script, const StringName &p_function_name, bool p_static,
		const Variant &p_rpc_config, const ZMScriptDataType &p_return_type) {
	function = memnew<ZMScriptFunction>();
	function->name = p_function_name;
	function->script = p_script;
	function->source = p_script ? StringName(p_script->get_script_path()) : StringName();
	function->is_static = p_static;
	function->return_type = p_return_type;
	function->config_value = p_rpc_config;
	function->argument_count = 0;
}

void ZMScriptByteCodeGenerator::set_initial_line(int p_line) {
	function->initial_line = p_line;
}

ZMScriptFunction *ZMScriptByteCodeGenerator::write_end() {
	append_opcode(OP_END);

	for (int t = 0; t < temporaries.size(); t++) {
		const int slot = checked_index(max_locals + t + STACK_SLOT_FIXED_COUNT, "stack slots");
		for (int position : temporaries[t].code_positions) {
			code.write[position] = slot;
		}
		if (temporaries[t].type != Variant::NIL) {
			function->typed_temporaries.push_back({ slot, temporaries[t].type });
		}
	}

	function->constants.resize(constant_indices.size());
	for (const KeyValue<Variant, int> &E : constant_indices) {
		function->constants.write[E.value] = E.key;
	}
	for (const KeyValue<StringName, int> &E : local_constant_indices) {
		function->named_values[E.key] = function->constants[E.value];
	}

	function->global_names.resize(name_indices.size());
	for (const KeyValue<StringName, int> &E : name_indices) {
		function->global_names.write[E.value] = E.key;
	}

	function->code = code;

#define ZMSCRIPT_CODEGEN_FILL_TABLE(m_map, m_table)          \
	function->m_table.resize(m_map.size());                 \
	for (const auto &E : m_map) {                           \
		function->m_table.write[E.value] = E.key;           \
	}
	ZMSCRIPT_CODEGEN_FILL_TABLE(operator_func_map, operator_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(setters_map, setter_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(getters_map, getter_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(keyed_setters_map, keyed_setter_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(keyed_getters_map, keyed_getter_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(indexed_setters_map, indexed_setter_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(indexed_getters_map, indexed_getter_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(builtin_method_map, value_method_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(constructors_map, constructor_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(utilities_map, global_function_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(script_utilities_map, script_function_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(method_bind_map, native_method_table)
	ZMSCRIPT_CODEGEN_FILL_TABLE(lambdas_map, lambdas)
#undef ZMSCRIPT_CODEGEN_FILL_TABLE

	if (tracks_local_variables()) {
		function->stack_debug = local_debug_records;
	}
	function->stack_size = max_locals + temporaries.size() + STACK_SLOT_FIXED_COUNT;
	checked_index(function->stack_size - 1, "stack slots");
	function->instruction_args_size = max_instruction_args;
	function->finalize_tables();
	ended = true;
	return function;
}

ZMScriptByteCodeGenerator::~ZMScriptByteCodeGenerator() {
	if (!ended && function) {
		memdelete(function);
	}
}
