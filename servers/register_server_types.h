// Registration of the server classes and the built-in movie writer at start-up.
#pragma once

void register_server_types();
void unregister_server_types();
