// AccessibilityServer: the driver table and creation by index.
#include "servers/display/accessibility_server.h"

#include "servers/display/accessibility_server_dummy.h"

AccessibilityServer::CreateFunctionRecord
		AccessibilityServer::server_create_functions[AccessibilityServer::MAX_SERVERS] = {
			{ "dummy", &AccessibilityServerDummy::create_func },
		};
int32_t AccessibilityServer::server_create_count = 1;

AccessibilityServer *AccessibilityServer::create(int32_t p_index, Error &r_error) {
	ERR_FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].create_function(r_error);
}

int32_t AccessibilityServer::get_create_function_count() {
	return server_create_count;
}

const char *AccessibilityServer::get_create_function_name(int32_t p_index) {
	ERR_FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].name;
}

AccessibilityServer *AccessibilityServerDummy::create_func(Error &r_error) {
	r_error = OK;
	return memnew<AccessibilityServerDummy>();
}
