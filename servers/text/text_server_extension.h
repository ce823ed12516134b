// TextServerExtension: the base of text services written outside the engine core; supplies default answers.
#pragma once

#include "servers/text/text_server.h"

// Operations no script or native extension implements give the neutral default. The hook
// forwarding to scripts and native extensions is not built yet, so the defaults always apply.
class TextServerExtension : public TextServer {
	ZMCLASS(TextServerExtension, TextServer);

public:
	bool load_support_data(const String &p_filename) override;
	String get_support_data_filename() const override;
};
