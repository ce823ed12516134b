// The engine's version numbers and names.
#pragma once

#define ZEMLO_VERSION_MAJOR 4
#define ZEMLO_VERSION_MINOR 7
#define ZEMLO_VERSION_PATCH 0
#define ZEMLO_VERSION_STATUS "stable"
#define ZEMLO_VERSION_BUILD "custom_build"
// 0xMMmmpp, one byte per number.
#define ZEMLO_VERSION_HEX ((ZEMLO_VERSION_MAJOR << 16) | (ZEMLO_VERSION_MINOR << 8) | ZEMLO_VERSION_PATCH)
