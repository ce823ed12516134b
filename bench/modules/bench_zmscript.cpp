// The script front end on a generated ~1 MB script: text tokenizing against replay of its ".zmc",
// and tokenizing plus parsing against Lua's luaL_loadbuffer on the same program written in Lua.
#include "modules/zmscript/zmscript_parser.h"
#include "modules/zmscript/zmscript_tokenizer_buffer.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

constexpr size_t ZMSCRIPT_BENCH_SIZE = 1024 * 1024;

// One function of the script; the Lua twin below has the same statements and expressions.
std::string zmscript_bench_function(int p_index) {
	const std::string n = std::to_string(p_index);
	return "func step_" + n + "(a, b):\n"
		   "\tvar total = 0\n"
		   "\tfor k in range(a):\n"
		   "\t\tif k % 3 == 0 and b > 2:\n"
		   "\t\t\ttotal += k * 2 + b\n"
		   "\t\telif k < 10:\n"
		   "\t\t\ttotal -= (k + 1) / 2.5\n"
		   "\t\telse:\n"
		   "\t\t\ttotal = total + call_" + n + "(\"label_" + n + "\", 0x1F, 1e3)\n"
		   "\tvar items = [1, 2, 3, a, b]\n"
		   "\tvar table = {\"key\": a, \"other\": b * 2}\n"
		   "\twhile total > 100 and not items.is_empty():\n"
		   "\t\ttotal = total - items[0] * table[\"other\"]\n"
		   "\treturn total\n\n";
}

std::string lua_bench_function(int p_index) {
	const std::string n = std::to_string(p_index);
	return "function step_" + n + "(a, b)\n"
		   "\tlocal total = 0\n"
		   "\tfor k = 0, a - 1 do\n"
		   "\t\tif k % 3 == 0 and b > 2 then\n"
		   "\t\t\ttotal = total + k * 2 + b\n"
		   "\t\telseif k < 10 then\n"
		   "\t\t\ttotal = total - (k + 1) / 2.5\n"
		   "\t\telse\n"
		   "\t\t\ttotal = total + call_" + n + "(\"label_" + n + "\", 0x1F, 1e3)\n"
		   "\t\tend\n"
		   "\tend\n"
		   "\tlocal items = {1, 2, 3, a, b}\n"
		   "\tlocal table = {key = a, other = b * 2}\n"
		   "\twhile total > 100 and not is_empty(items) do\n"
		   "\t\ttotal = total - items[1] * table[\"other\"]\n"
		   "\tend\n"
		   "\treturn total\n"
		   "end\n\n";
}

template <typename Function>
std::string zmscript_bench_program(Function p_function) {
	std::string program;
	for (int i = 0; program.size() < ZMSCRIPT_BENCH_SIZE; i++) {
		program += p_function(i);
	}
	return program;
}

const std::string &zmscript_bench_text() {
	static const std::string text = zmscript_bench_program(zmscript_bench_function);
	return text;
}

const String &zmscript_bench_source() {
	static const String source = String::utf8(zmscript_bench_text().c_str());
	return source;
}

const Vector<uint8_t> &zmscript_bench_binary() {
	static const Vector<uint8_t> binary = zmscript_write_binary(zmscript_bench_source());
	return binary;
}

int64_t zmscript_bench_scan_all(ZMScriptTokenizer &p_tokenizer) {
	int64_t count = 0;
	while (p_tokenizer.scan().type != ZMScriptTokenizer::Token::TK_EOF) {
		count++;
	}
	return count;
}

void BM_ZMScriptTokenizeText(benchmark::State &state) {
	const String &source = zmscript_bench_source();
	for (auto _ : state) {
		ZMScriptTokenizerText tokenizer;
		tokenizer.set_source_code(source);
		benchmark::DoNotOptimize(zmscript_bench_scan_all(tokenizer));
	}
	state.SetBytesProcessed(state.iterations() * int64_t(zmscript_bench_text().size()));
}
BENCHMARK(BM_ZMScriptTokenizeText)->Unit(benchmark::kMillisecond);

void BM_ZMScriptReplayBinary(benchmark::State &state) {
	const Vector<uint8_t> &binary = zmscript_bench_binary();
	for (auto _ : state) {
		ZMScriptTokenizerBuffer reader;
		if (reader.set_code_buffer(binary) != OK) {
			state.SkipWithError("the .zmc file was refused");
			break;
		}
		benchmark::DoNotOptimize(zmscript_bench_scan_all(reader));
	}
	state.counters["zmc_bytes"] = double(binary.size());
}
BENCHMARK(BM_ZMScriptReplayBinary)->Unit(benchmark::kMillisecond);

void BM_ZMScriptParseText(benchmark::State &state) {
	const String &source = zmscript_bench_source();
	for (auto _ : state) {
		ZMScriptParser parser;
		if (parser.parse_source_text(source, "res://bench.zm", false) != OK) {
			state.SkipWithError("the script has errors");
			break;
		}
		benchmark::DoNotOptimize(parser.get_tree());
	}
}
BENCHMARK(BM_ZMScriptParseText)->Unit(benchmark::kMillisecond);

void BM_ZMScriptParseBinary(benchmark::State &state) {
	const Vector<uint8_t> &binary = zmscript_bench_binary();
	for (auto _ : state) {
		ZMScriptParser parser;
		if (parser.parse_token_buffer(binary, "res://bench.zmc") != OK) {
			state.SkipWithError("the script has errors");
			break;
		}
		benchmark::DoNotOptimize(parser.get_tree());
	}
}
BENCHMARK(BM_ZMScriptParseBinary)->Unit(benchmark::kMillisecond);

void BM_LuaLoadBuffer(benchmark::State &state) {
	const std::string program = zmscript_bench_program(lua_bench_function);
	lua_State *lua = luaL_newstate();
	for (auto _ : state) {
		if (luaL_loadbuffer(lua, program.data(), program.size(), "bench") != LUA_OK) {
			state.SkipWithError(lua_tostring(lua, -1));
			break;
		}
		lua_settop(lua, 0);
	}
	lua_close(lua);
	state.SetBytesProcessed(state.iterations() * int64_t(program.size()));
}
BENCHMARK(BM_LuaLoadBuffer)->Unit(benchmark::kMillisecond);

} // namespace
