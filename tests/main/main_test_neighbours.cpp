// Test-only definitions of the neighbours start-up calls whose own code is not in this tree yet: the
// performance monitors and the module registry.
// Each records its calls so the tests can see the start-up order.
#include "main/main.h"
#include "main/text_server_dummy.h"
#include "main/performance.h"
#include "modules/register_module_types.h"
#include "servers/text/text_server_manager.h"
#include "tests/main/main_test_neighbours.h"

namespace {

class MainTestFeaturedTextServer : public TextServerDummy {
	ZMCLASS(MainTestFeaturedTextServer, TextServerDummy);

public:
	String get_name() const override { return "Featured"; }
	int64_t get_features() const override { return FEATURE_SIMPLE_LAYOUT | FEATURE_FONT_DYNAMIC; }
};

} // namespace

Performance *Performance::get_singleton() {
	return nullptr;
}

void Performance::set_process_time(double p_pt) {
	MainTestNeighbours::process_time = p_pt;
}

void Performance::set_physics_process_time(double) {}

void Performance::set_navigation_process_time(double) {}

void initialize_all_modules(ModuleInitializationLevel p_level) {
	MainTestNeighbours::calls.push_back("modules up " + std::to_string(int(p_level)));
	if (p_level == MODULE_INITIALIZATION_LEVEL_SERVERS && MainTestNeighbours::add_featured_text_server &&
			TextServerManager::get_singleton()) {
		Ref<MainTestFeaturedTextServer> featured;
		featured.instantiate();
		TextServerManager::get_singleton()->add_interface(featured);
	}
}

void uninitialize_all_modules(ModuleInitializationLevel p_level) {
	MainTestNeighbours::calls.push_back("modules down " + std::to_string(int(p_level)));
}

