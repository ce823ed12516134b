// Core registration: bringing the core up at start-up and taking it apart at shutdown.
#pragma once

void register_core_types();
void register_core_settings();
void register_early_core_singletons();
void register_core_singletons();
void register_core_extensions();
void unregister_core_extensions();
void unregister_core_types();
