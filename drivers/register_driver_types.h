// Registration of the image coding that the drivers provide to the core.
#pragma once

void register_core_driver_types();
void unregister_core_driver_types();
