// The servers layer's registration: server classes at start-up, server singletons once they exist.
#pragma once

void register_server_types();
void register_server_singletons();
void unregister_server_types();
