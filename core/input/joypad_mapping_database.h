// The joypad mappings compiled into the engine, in the game controller mapping text format.
#pragma once

// Null-terminated; every row ends with the platform field, so SDL takes each row as its own.
extern const char *const joypad_mapping_database[];
