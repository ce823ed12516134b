// StringName creation from one and from four threads, against a mutex-guarded std::unordered_set.
#include "core/string/string_name.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int NAME_COUNT = 1024;

const std::vector<String> &name_texts() {
	static const std::vector<String> texts = [] {
		std::vector<String> result;
		for (int i = 0; i < NAME_COUNT; i++) {
			result.push_back("property_name_" + int_to_string(i));
		}
		return result;
	}();
	return texts;
}

const std::vector<std::string> &std_name_texts() {
	static const std::vector<std::string> texts = [] {
		std::vector<std::string> result;
		for (int i = 0; i < NAME_COUNT; i++) {
			result.push_back("property_name_" + std::to_string(i));
		}
		return result;
	}();
	return texts;
}

// Names that already exist elsewhere, the usual case: one lookup and one reference.
void string_name_existing(benchmark::State &state) {
	static std::vector<StringName> *held = nullptr;
	const std::vector<String> &texts = name_texts();
	if (state.thread_index() == 0) {
		held = new std::vector<StringName>(texts.begin(), texts.end());
	}
	int i = state.thread_index() * 97;
	for (auto _ : state) {
		StringName name(texts[i++ & (NAME_COUNT - 1)]);
		benchmark::DoNotOptimize(name);
	}
	if (state.thread_index() == 0) {
		delete held;
		held = nullptr;
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(string_name_existing)->Threads(1)->Threads(4)->UseRealTime();

// Names made and dropped again: every creation inserts a node and every release removes it.
void string_name_fresh(benchmark::State &state) {
	const std::vector<String> &texts = name_texts();
	int i = state.thread_index() * 97;
	for (auto _ : state) {
		StringName name(texts[i++ & (NAME_COUNT - 1)]);
		benchmark::DoNotOptimize(name);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(string_name_fresh)->Threads(1)->Threads(4)->UseRealTime();

// The standard-library way to intern: a set of texts behind a mutex, handing out stable pointers.
void std_interning_existing(benchmark::State &state) {
	static std::mutex mutex;
	static std::unordered_set<std::string> *table = nullptr;
	const std::vector<std::string> &texts = std_name_texts();
	if (state.thread_index() == 0) {
		table = new std::unordered_set<std::string>(texts.begin(), texts.end());
	}
	int i = state.thread_index() * 97;
	for (auto _ : state) {
		const std::string *name;
		{
			std::lock_guard<std::mutex> lock(mutex);
			name = &*table->insert(texts[i++ & (NAME_COUNT - 1)]).first;
		}
		benchmark::DoNotOptimize(name);
	}
	if (state.thread_index() == 0) {
		delete table;
		table = nullptr;
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(std_interning_existing)->Threads(1)->Threads(4)->UseRealTime();

} // namespace
