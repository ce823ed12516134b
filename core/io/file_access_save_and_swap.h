// The process-wide switch that makes writes go to a temporary file swapped into place at close.
#pragma once

// Read by the file backends when a file is opened for writing; set by scripts through OS.
inline bool file_access_save_and_swap = false;
