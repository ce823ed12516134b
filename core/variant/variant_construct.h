// Start-up registration of the Variant constructor lists.
#pragma once

// Fills the constructor list of every Variant type, once, before any value is built by type and
// arguments; the lists are only read afterwards.
void register_variant_constructors();
