// TextServerExtension: default answers of the optional text service operations.
#include "servers/text/text_server_extension.h"

bool TextServerExtension::load_support_data(const String & /*p_filename*/) {
	return false;
}

String TextServerExtension::get_support_data_filename() const {
	return String();
}
