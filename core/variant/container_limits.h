// Limits shared by the Array and Dictionary walks over nested containers.
#pragma once

// Walks of nested containers (hashing, comparison, deep copies) stop below this depth, so a
// container that holds itself ends.
inline constexpr int CONTAINER_MAX_RECURSION = 100;
