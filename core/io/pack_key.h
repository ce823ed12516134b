// The pack key: a build constant for encrypted pack directories and members.
#pragma once

#include "core/templates/vector.h"

#include <cstdint>

// The key as its 64 lowercase hexadecimal digits: the pack writer's default.
const char *pack_key_hex();
// The 32 key bytes.
Vector<uint8_t> get_pack_key();
