// Input's event parse over the whole action table, and its action query, against plain containers.
#include "core/input/input.h"
#include "core/input/input_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int bench_input_project_actions = 50;

// The 91 built-in actions with their events, then 50 project actions bound to one key each.
void bench_input_fill_map(InputMap &r_map) {
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : r_map.get_builtin_actions()) {
		r_map.add_action(E.key, 0.5f);
		for (const Ref<InputEvent> &event : E.value) {
			r_map.action_add_event(E.key, event);
		}
	}
	for (int i = 0; i < bench_input_project_actions; i++) {
		const String name = "project_action_" + int_to_string(i);
		r_map.add_action(name);
		r_map.action_add_event(name, InputEventKey::create_reference(Key(int(Key::A) + i % 26) | KEY_MASK_SHIFT));
	}
}

void bench_input_ignore_event(const Ref<InputEvent> &) {}

// The same walk over plain records: every action is asked whether the key triggers it.
struct BenchPlainEvent {
	uint32_t keycode;
	uint32_t modifiers;
	int32_t device;
};

struct BenchPlainAction {
	std::string name;
	std::vector<BenchPlainEvent> events;
	bool pressed = false;
};

std::vector<BenchPlainAction> bench_input_plain_table(const InputMap &p_map) {
	std::vector<BenchPlainAction> table;
	for (const KeyValue<StringName, InputMap::Action> &E : p_map.get_input_map()) {
		BenchPlainAction action;
		action.name = String(E.key).utf8().get_data();
		for (const Ref<InputEvent> &event : E.value.events) {
			const Ref<InputEventKey> key = event;
			if (key.is_valid()) {
				action.events.push_back({ uint32_t(key->get_keycode()), uint32_t(int64_t(key->get_modifiers_mask())),
						key->get_device() });
			} else {
				action.events.push_back({ 0, 0, event->get_device() });
			}
		}
		table.push_back(action);
	}
	return table;
}

void BM_InputParseKeyEvent(benchmark::State &p_state) {
	InputMap map;
	bench_input_fill_map(map);
	Input *input = memnew<Input>();
	input->set_use_accumulated_input(false);
	input->set_event_dispatcher(bench_input_ignore_event);
	Ref<InputEventKey> press = InputEventKey::create_reference(Key::ENTER);
	press->set_pressed(true);
	Ref<InputEventKey> release = InputEventKey::create_reference(Key::ENTER);
	bool pressing = true;
	for (auto _ : p_state) {
		input->parse_input_event(pressing ? press : release);
		pressing = !pressing;
	}
	benchmark::DoNotOptimize(input->is_action_pressed("ui_accept"));
	memdelete(input);
}
BENCHMARK(BM_InputParseKeyEvent);

void BM_PlainRecordsWalkKeyEvent(benchmark::State &p_state) {
	InputMap map;
	bench_input_fill_map(map);
	std::vector<BenchPlainAction> table = bench_input_plain_table(map);
	const BenchPlainEvent incoming{ uint32_t(Key::ENTER), 0, InputEvent::DEVICE_ID_KEYBOARD };
	bool pressing = true;
	for (auto _ : p_state) {
		for (BenchPlainAction &action : table) {
			for (const BenchPlainEvent &event : action.events) {
				if ((event.device == -1 || event.device == incoming.device) && event.keycode == incoming.keycode &&
						(event.modifiers & incoming.modifiers) == event.modifiers) {
					action.pressed = pressing;
					break;
				}
			}
		}
		pressing = !pressing;
		benchmark::ClobberMemory();
	}
	benchmark::DoNotOptimize(table.front().pressed);
}
BENCHMARK(BM_PlainRecordsWalkKeyEvent);

void BM_InputIsActionPressed(benchmark::State &p_state) {
	InputMap map;
	bench_input_fill_map(map);
	Input *input = memnew<Input>();
	const StringName action = "project_action_7";
	input->action_press(action);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(input->is_action_pressed(action));
	}
	memdelete(input);
}
BENCHMARK(BM_InputIsActionPressed);

void BM_UnorderedMapActionLookup(benchmark::State &p_state) {
	std::unordered_map<std::string, bool> pressed;
	for (int i = 0; i < 91 + bench_input_project_actions; i++) {
		pressed["project_action_" + std::to_string(i)] = i == 7;
	}
	const std::string action = "project_action_7";
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(pressed.find(action)->second);
	}
}
BENCHMARK(BM_UnorderedMapActionLookup);

} // namespace
