// The analyzer's driver: the three resolution steps, the parsers of other files and queued lambdas.
#include "modules/zmscript/zmscript_analyzer.h"

#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript_cache.h"

ZMScriptAnalyzer::ZMScriptAnalyzer(ZMScriptParser *p_parser) :
		parser(p_parser) {}

ZMScriptAnalyzer::~ZMScriptAnalyzer() {
	if (pending_body_resolution_lambdas != nullptr) {
		memdelete(pending_body_resolution_lambdas);
	}
}

void ZMScriptAnalyzer::push_error(const String &p_message, const Node *p_origin) {
	parser->push_error(p_message, p_origin);
}

Error ZMScriptAnalyzer::raise_status(const Ref<ZMScriptParserRef> &p_ref, int p_status) {
	ERR_FAIL_COND_V(p_ref.is_null(), ERR_BUG);
	return p_ref->raise_status(ZMScriptParserRef::Status(p_status));
}

ZMScriptParser *ZMScriptAnalyzer::get_ref_parser(const Ref<ZMScriptParserRef> &p_ref) {
	return p_ref.is_null() ? nullptr : p_ref->get_parser();
}

ZMScriptAnalyzer *ZMScriptAnalyzer::get_ref_analyzer(const Ref<ZMScriptParserRef> &p_ref) {
	return p_ref.is_null() ? nullptr : p_ref->get_analyzer();
}

int ZMScriptAnalyzer::get_error_count(ZMScriptParser *p_parser) const {
	return p_parser == nullptr ? 0 : p_parser->errors.size();
}

void ZMScriptAnalyzer::mark_open_lambdas_use_self() {
	for (ZMScriptParser::LambdaNode *lambda = current_lambda; lambda != nullptr; lambda = lambda->parent_lambda) {
		lambda->use_self = true;
	}
}

ZMScriptParser::FunctionNode *ZMScriptAnalyzer::find_enclosing_named_function() const {
	FunctionNode *function = parser->current_function;
	while (function != nullptr && function->source_lambda != nullptr) {
		function = function->source_lambda->parent_function;
	}
	return function;
}

Error ZMScriptAnalyzer::resolve_inheritance() {
	return resolve_class_inheritance(parser->head, true);
}

Error ZMScriptAnalyzer::resolve_interface() {
	resolve_class_interface(parser->head, true);
	return parser->errors.is_empty() ? OK : ERR_PARSE_ERROR;
}

Error ZMScriptAnalyzer::resolve_body() {
	resolve_class_body(parser->head, true);
	return parser->errors.is_empty() ? OK : ERR_PARSE_ERROR;
}

Error ZMScriptAnalyzer::analyze() {
	parser->errors.clear();
	const Error inheritance = resolve_inheritance();
	if (inheritance != OK) {
		return inheritance;
	}
	resolve_interface();
	resolve_body();
	if (!parser->errors.is_empty()) {
		return ERR_PARSE_ERROR;
	}
	for (const KeyValue<String, Ref<ZMScriptParserRef>> &entry : parser->depended_parsers) {
		if (entry.value.is_null()) {
			return ERR_PARSE_ERROR;
		}
		entry.value->raise_status(ZMScriptParserRef::INHERITANCE_SOLVED);
	}
	return parser->errors.is_empty() ? OK : ERR_PARSE_ERROR;
}

Ref<ZMScriptParserRef> ZMScriptAnalyzer::find_cached_external_parser_for_class(const ClassNode *p_class,
		ZMScriptParser *p_dependant) {
	if (p_dependant == nullptr) {
		return Ref<ZMScriptParserRef>();
	}
	const Ref<ZMScriptParserRef> *entry = p_dependant->depended_parsers.getptr(p_class->get_datatype().script_path);
	if (entry == nullptr || entry->is_null()) {
		return Ref<ZMScriptParserRef>();
	}
	(*entry)->raise_status(ZMScriptParserRef::PARSED);
	if ((*entry)->get_parser()->has_class(p_class)) {
		return *entry;
	}
	return Ref<ZMScriptParserRef>();
}

Ref<ZMScriptParserRef> ZMScriptAnalyzer::find_cached_external_parser_for_class(const ClassNode *p_class,
		const Ref<ZMScriptParserRef> &p_dependant) {
	if (p_dependant.is_null()) {
		return Ref<ZMScriptParserRef>();
	}
	const Ref<ZMScriptParserRef> *cached = p_dependant->get_analyzer()->external_class_parser_cache.getptr(p_class);
	if (cached != nullptr && cached->is_valid()) {
		(*cached)->raise_status(ZMScriptParserRef::PARSED);
		if ((*cached)->get_parser()->has_class(p_class)) {
			return *cached;
		}
	}
	if (!p_dependant->get_parser()->has_class(p_class)) {
		p_dependant->raise_status(ZMScriptParserRef::PARSED);
		return find_cached_external_parser_for_class(p_class, p_dependant->get_parser());
	}
	return p_dependant;
}

Ref<ZMScriptParserRef> ZMScriptAnalyzer::ensure_cached_external_parser_for_class(const ClassNode *p_class,
		const ClassNode *p_from_class, const char *p_context, const Node *p_source) {
	if (p_class == nullptr) {
		return Ref<ZMScriptParserRef>();
	}
	if (const Ref<ZMScriptParserRef> *cached = external_class_parser_cache.getptr(p_class)) {
		return *cached;
	}
	if (parser->has_class(p_class)) {
		return Ref<ZMScriptParserRef>();
	}
	Ref<ZMScriptParserRef> result;
	const ClassNode *from = p_from_class != nullptr ? p_from_class : parser->head;
	while (from != nullptr && result.is_null()) {
		if (parser->has_class(from)) {
			result = find_cached_external_parser_for_class(p_class, parser);
		}
		if (result.is_null()) {
			if (const Ref<ZMScriptParserRef> *entry = external_class_parser_cache.getptr(from)) {
				result = find_cached_external_parser_for_class(p_class, *entry);
			}
		}
		if (result.is_null()) {
			if (const Ref<ZMScriptParserRef> *entry = parser->depended_parsers.getptr(from->get_datatype().script_path)) {
				result = find_cached_external_parser_for_class(p_class, *entry);
			}
		}
		from = from->base_type.class_type;
	}
	if (result.is_null()) {
		push_error(vformat(R"~(Parser bug (please report): Could not find external parser for class "%s". (%s))~",
						   p_class->fqcn, p_context),
				p_source);
	}
	external_class_parser_cache[p_class] = result;
	return result;
}

void ZMScriptAnalyzer::resolve_pending_lambda_bodies() {
	if (pending_body_resolution_lambdas == nullptr || pending_body_resolution_lambdas->is_empty()) {
		return;
	}
	ZMScriptParser::LambdaNode *previous_lambda = current_lambda;
	const bool previous_static_context = static_context;
	List<ZMScriptParser::LambdaNode *> *lambdas = pending_body_resolution_lambdas;
	pending_body_resolution_lambdas = nullptr;
	for (ZMScriptParser::LambdaNode *lambda : *lambdas) {
		current_lambda = lambda;
		static_context = lambda->function->is_static;
		resolve_function_body(lambda->function, true);
		const int capture_count = lambda->captures.size();
		if (capture_count == 0) {
			continue;
		}
		// Captures become the leading parameters of the lambda's function.
		FunctionNode *function = lambda->function;
		const int parameter_count = function->parameters.size();
		function->parameters.resize(capture_count + parameter_count);
		for (int j = parameter_count - 1; j >= 0; j--) {
			ZMScriptParser::ParameterNode *moved = function->parameters[j];
			function->parameters.write[j + capture_count] = moved;
			function->parameters_indices[moved->identifier->name] = j + capture_count;
		}
		for (int i = 0; i < capture_count; i++) {
			IdentifierNode *capture = lambda->captures[i];
			ZMScriptParser::ParameterNode *parameter = parser->alloc_node<ZMScriptParser::ParameterNode>();
			parameter->identifier = capture;
			parameter->usages = capture->usages;
			parameter->set_datatype(capture->get_datatype());
			function->parameters.write[i] = parameter;
			function->parameters_indices[capture->name] = i;
		}
	}
	current_lambda = previous_lambda;
	static_context = previous_static_context;
	memdelete(lambdas);
}
