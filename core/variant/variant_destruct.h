// Start-up registration of the pointer destructors of the Variant types whose raw values own a resource.
#pragma once

// Fills the destructor table once at start-up; it is only read afterwards.
void register_variant_destructors();
