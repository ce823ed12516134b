// The operator tables behind Variant::evaluate and the evaluator lookups.
#pragma once

// Fills the tables of every (operator, left type, right type) cell once at start-up, before any
// evaluation; they are read without locks afterwards.
void register_variant_operators();
