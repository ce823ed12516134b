#!/usr/bin/env python3
"""Prints the core benchmark table: each engine benchmark beside its baseline, the ratio of their
median times from one interleaved run, and whether both sides do the same work.

Usage: tools/bench_table.py [path/to/core_bench] [--repetitions N] [--min-time SECONDS] [--filter RE]
       tools/bench_table.py --from-json results.json
"""

import argparse
import json
import math
import subprocess
import sys

SAME = "yes"
NOT_SAME = "no"

# (engine benchmark, baseline benchmark, same work, note). A name matches every argument variant of
# the benchmark (name/16, name/1024 ...); the two sides are paired by equal argument suffix.
PAIRS = [
    ("array_push_back", "std_vector_any_push_back", SAME, ""),
    ("typed_array_push_back", "std_vector_any_push_back", SAME, ""),
    ("array_index_read", "std_vector_any_index_read", SAME, ""),
    ("array_index_write", "std_vector_any_index_write", SAME, ""),
    ("array_copy", "std_vector_any_copy", NOT_SAME, "shared handle against a deep copy"),
    ("array_sort", "std_sort_any", SAME, ""),
    ("vector_copy", "std_vector_copy", NOT_SAME, "copy-on-write against a deep copy"),
    ("cowdata_copy", "std_vector_copy", NOT_SAME, "copy-on-write against a deep copy"),
    ("vector_copy_then_write", "std_vector_copy_then_write", SAME, ""),
    ("vector_write_unshared", "std_vector_write", SAME, ""),
    ("Dictionary/insert/int", "std::unordered_map/insert/int", SAME, ""),
    ("Dictionary/lookup/int", "std::unordered_map/lookup/int", SAME, ""),
    ("Dictionary/insert/String", "std::unordered_map/insert/String", SAME, ""),
    ("Dictionary/lookup/String", "std::unordered_map/lookup/String", SAME, ""),
    ("HashMap<int>/insert", "unordered_map<int>/insert", SAME, ""),
    ("HashMap<int>/lookup", "unordered_map<int>/lookup", SAME, ""),
    ("HashMap<int>/iterate", "unordered_map<int>/iterate", SAME, ""),
    ("HashMap<String>/insert", "unordered_map<String>/insert", SAME, ""),
    ("HashMap<String>/lookup", "unordered_map<String>/lookup", SAME, ""),
    ("HashMap<String>/iterate", "unordered_map<String>/iterate", SAME, ""),
    ("transform_2d_product", "std_array_matrix3_product", NOT_SAME, "2x3 against a full 3x3 product"),
    ("transform_2d_product", "std_array_affine_2x3_product", SAME, ""),
    ("transform_2d_product_chain", "std_array_matrix3_product_chain", NOT_SAME, "2x3 against a full 3x3 product"),
    ("transform_2d_product_chain", "std_array_affine_2x3_product_chain", SAME, ""),
    ("transform_2d_xform_points", "std_array_matrix3_xform_points", SAME, ""),
    ("basis_product", "std_array_basis_product", SAME, ""),
    ("basis_product_chain", "std_array_basis_product_chain", SAME, ""),
    ("basis_xform_points", "std_array_basis_xform_points", SAME, ""),
    ("color_to_rgba32", "std_lround_to_rgba32", NOT_SAME, "the baseline also clamps"),
    ("color_to_rgba32", "std_lroundf_low_byte_to_rgba32", SAME, ""),
    ("color_html_parse", "std_strtoul_html_parse", SAME, ""),
    ("color_named_lookup", "std_unordered_map_named_lookup", SAME, ""),
    ("string_from_latin1", "std_string_from_c_string", SAME, ""),
    ("string_from_utf8", "std_string_from_utf8", NOT_SAME, "the baseline copies bytes, no decoding"),
    ("string_from_utf8", "std_mbrtoc32_from_utf8", SAME, ""),
    ("string_equality", "std_u32string_equality", SAME, ""),
    ("string_hash", "std_u32string_hash", SAME, ""),
    ("string_concatenation", "std_u32string_concatenation", SAME, ""),
    ("string_copy", "std_u32string_copy", NOT_SAME, "copy-on-write against a deep copy"),
    ("string_copy_then_write", "std_u32string_copy_then_write", SAME, ""),
    ("BM_String_sprintf", "BM_std_snprintf", SAME, ""),
    ("string_name_existing", "std_interning_existing", SAME, ""),
    ("string_num_scientific", "std_to_chars_shortest_to_string", SAME, ""),
    ("string_to_float", "std_strtod", NOT_SAME, "strtod rounds correctly, the engine's parser may not"),
    ("string_num_int64", "std_to_string_int64", SAME, ""),
    ("string_split", "std_string_split", SAME, ""),
    ("string_replace", "std_string_replace", SAME, ""),
    ("string_find", "std_string_find", SAME, ""),
    ("string_join", "std_string_join", SAME, ""),
]

for variant_type in ("int64_t", "double", "String", "Vector2", "Transform3D", "Array"):
    for operation in ("copy_destroy", "assign_same_type"):
        for baseline in ("std_any", "std_variant"):
            PAIRS.append((f"variant_{operation}<{variant_type}>", f"{baseline}_{operation}<{variant_type}>", SAME, ""))

for operation in ("int_add", "float_add", "vector2_multiply"):
    for path in ("evaluate", "validated", "pointer"):
        PAIRS.append((f"{operation}_{path}", f"{operation}_plain", SAME, ""))

PAIRS += [
    ("BM_FastLZCompress", "BM_ZlibCompressLevel1", NOT_SAME, "different formats and ratios"),
    ("BM_FastLZDecompress", "BM_ZlibUncompress", NOT_SAME, "different formats"),
    ("BM_PackedFloat32EncodeDecode", "BM_PackedFloat32Memcpy", NOT_SAME, "the baseline only copies"),
    ("BM_BinaryEncode", "BM_CborEncode", SAME, ""),
    ("BM_BinaryDecode", "BM_CborDecode", SAME, ""),
    ("BM_JsonWrite", "BM_NlohmannDump", SAME, ""),
    ("BM_JsonRead", "BM_NlohmannParse", SAME, ""),
    ("BM_XmlParserRead", "BM_LibXml2TextReader", SAME, ""),
    ("BM_AStarGrid2DPath", "BM_GridDijkstra", NOT_SAME, "A* against Dijkstra (a speed-up)"),
    ("BM_AStarGrid2DPath", "BM_GridPlainAStar", SAME, ""),
    ("BM_AStarGrid2DJumpPath", "BM_GridPlainAStar", NOT_SAME, "jump search against plain A*"),
    ("BM_AStar3DGraphPath", "BM_GraphDijkstra", NOT_SAME, "A* against Dijkstra (a speed-up)"),
    ("BM_AStar3DGraphPath", "BM_GraphPlainAStar", SAME, ""),
    ("BM_AStar3DBuild", "BM_UnorderedMapGraphBuild", NOT_SAME, "the baseline keeps adjacency only"),
    ("BM_AStar3DBuild", "BM_UnorderedMapFullGraphBuild", SAME, ""),
    ("BM_DynamicBVHInsert", "BM_VectorOfBoxesInsert", NOT_SAME, "a tree against a flat list"),
    ("BM_DynamicBVHQueryBox", "BM_BruteForceQueryBox", NOT_SAME, "a tree against brute force (a speed-up)"),
    ("BM_DynamicBVHQueryRay", "BM_BruteForceQueryRay", NOT_SAME, "a tree against brute force (a speed-up)"),
    ("expression_execute", "plain_cpp", NOT_SAME, "Variant evaluation against native arithmetic"),
    ("expression_execute", "variant_calls", SAME, ""),
    ("method_bind_std_function", "method_bind_direct_call", SAME, ""),
    ("method_bind_call", "method_bind_direct_call", SAME, ""),
    ("method_bind_validated_call", "method_bind_direct_call", SAME, ""),
    ("method_bind_ptrcall", "method_bind_direct_call", SAME, ""),
    ("method_bind_lookup_and_call", "method_bind_direct_call", SAME, ""),
    ("object_callp_by_name", "std_function_map_call_by_name", SAME, ""),
    ("signal_emit_to_named_methods", "std_function_vector_emit", NOT_SAME, "no lookup, lock or snapshot"),
    ("signal_emit_to_named_methods", "std_function_map_locked_emit", SAME, ""),
    ("signal_emit_to_method_pointers", "std_function_vector_emit", NOT_SAME, "no lookup, lock or snapshot"),
    ("signal_emit_to_method_pointers", "std_function_map_locked_emit", SAME, ""),
    ("pool_empty_tasks", "std_thread_per_empty_task", NOT_SAME, "against starting a thread per task"),
    ("pool_empty_tasks", "jthread_queue_pool_empty_tasks", SAME, ""),
    ("pool_group_task", "std_thread_group_loop", NOT_SAME, "against starting the threads each time"),
    ("pool_group_task", "jthread_queue_pool_group_loop", SAME, ""),
    ("string_find_validated", "string_find_direct", SAME, ""),
    ("string_to_lower_validated", "string_to_lower_direct", SAME, ""),
    ("vector2_length_validated", "vector2_length_direct", SAME, ""),
    ("vector2_normalized_validated", "vector2_normalized_direct", SAME, ""),
    ("color_to_html_validated", "color_to_html_direct", SAME, ""),
    ("callp_by_name", "std_map_by_name", SAME, ""),
    ("get_named", "get_plain_member", NOT_SAME, "the baseline builds no Variant"),
    ("get_named", "get_plain_member_as_variant", SAME, ""),
    ("get_validated_getter", "get_plain_member", SAME, ""),
    ("get_ptr_getter", "get_plain_member", SAME, ""),
    ("set_named", "set_plain_member", SAME, ""),
    ("set_validated_setter", "set_plain_member", SAME, ""),
    ("get_named_pooled", "get_plain_member_pooled", NOT_SAME, "the baseline builds no Variant"),
    ("get_named_pooled", "get_plain_member_pooled_as_variant", SAME, ""),
    ("get_validated_getter_pooled", "get_plain_member_pooled", SAME, ""),
    ("get_indexed", "get_plain_index", SAME, ""),
    ("get_validated_indexed_getter", "get_plain_index", SAME, ""),
    ("lerp_by_name", "lerp_direct", SAME, ""),
    ("lerp_validated", "lerp_direct", SAME, ""),
    ("lerpf_ptr", "lerp_direct", SAME, ""),
    ("max3_by_name", "max3_direct", SAME, ""),
    ("max3_validated", "max3_direct", SAME, ""),
]


def run_benchmarks(binary, repetitions, min_time, name_filter):
    command = [
        binary,
        f"--benchmark_filter={name_filter}",
        "--benchmark_enable_random_interleaving=true",
        f"--benchmark_repetitions={repetitions}",
        "--benchmark_report_aggregates_only=true",
        f"--benchmark_min_time={min_time}",
        "--benchmark_format=json",
    ]
    completed = subprocess.run(command, check=True, stdout=subprocess.PIPE)
    return json.loads(completed.stdout)


def median_times(results):
    """Median real time in nanoseconds per benchmark name (the run name, without the aggregate)."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    medians = {}
    for entry in results["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        medians[entry["run_name"]] = entry["real_time"] * scale[entry.get("time_unit", "ns")]
    return medians


def variants_of(prefix, names):
    """Maps each argument suffix ('' or '/16' ...) to the full name, for the names under prefix."""
    found = {}
    for name in names:
        if name == prefix:
            found[""] = name
        elif name.startswith(prefix + "/"):
            found[name[len(prefix):]] = name
    return found


def format_time(nanoseconds):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if nanoseconds >= scale:
            return f"{nanoseconds / scale:.3g} {unit}"
    return f"{nanoseconds:.3g} ns"


def print_table(medians):
    print("| engine | baseline | engine time | baseline time | ratio | same work |")
    print("| --- | --- | --- | --- | --- | --- |")
    same_ratios = []
    all_ratios = []
    for engine, baseline, same, note in PAIRS:
        engine_variants = variants_of(engine, medians)
        baseline_variants = variants_of(baseline, medians)
        for suffix in sorted(engine_variants, key=lambda s: (len(s), s)):
            if suffix not in baseline_variants:
                continue
            engine_time = medians[engine_variants[suffix]]
            baseline_time = medians[baseline_variants[suffix]]
            if baseline_time <= 0:
                continue
            ratio = engine_time / baseline_time
            all_ratios.append(ratio)
            if same == SAME:
                same_ratios.append(ratio)
            work = same if not note else f"{same}: {note}"
            print(f"| {engine}{suffix} | {baseline}{suffix} | {format_time(engine_time)} | "
                  f"{format_time(baseline_time)} | {ratio:.2f} | {work} |")
    for label, ratios in (("same-work pairs", same_ratios), ("all pairs", all_ratios)):
        if ratios:
            mean = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
            print(f"\nGeometric mean ratio over {len(ratios)} {label}: {mean:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", nargs="?", default="build/release/bench/core_bench")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.5)
    parser.add_argument("--filter", default=".", help="a --benchmark_filter pattern")
    parser.add_argument("--from-json", help="read a saved --benchmark_format=json run instead")
    arguments = parser.parse_args()
    if arguments.from_json:
        with open(arguments.from_json, encoding="utf-8") as results_file:
            results = json.load(results_file)
    else:
        results = run_benchmarks(arguments.binary, arguments.repetitions, arguments.min_time, arguments.filter)
    print_table(median_times(results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
