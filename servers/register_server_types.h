// Registration of the server classes and the built-in movie writer at start-up, and the server singletons.
#pragma once

void register_server_types();
// Publishes the live servers as engine singletons, once they all exist.
void register_server_singletons();
void unregister_server_types();
