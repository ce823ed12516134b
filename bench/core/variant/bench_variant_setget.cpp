// Member and element access on values: by name and index through the checked operations, through the
// validated and pointer accessors a compiler fetches once, and as plain C++ member access.
#include "core/math/transform_3d.h"
#include "core/math/vector3.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"

#include <benchmark/benchmark.h>

namespace {

// Accesses per iteration: the loop's own cost would otherwise swamp the sub-nanosecond ones.
constexpr int ACCESS_BATCH = 64;

void get_named(benchmark::State &state) {
	const Variant base = Vector3(1, 2, 3);
	const StringName member("y");
	bool valid = false;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			Variant value = base.get_named(member, valid);
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_named);

void get_validated_getter(benchmark::State &state) {
	const Variant base = Vector3(1, 2, 3);
	const Variant::ValidatedGetter getter = Variant::get_member_validated_getter(Variant::VECTOR3, StringName("y"));
	Variant value = 0.0;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			getter(&base, &value);
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_validated_getter);

void get_ptr_getter(benchmark::State &state) {
	const Vector3 base(1, 2, 3);
	const Variant::PTRGetter getter = Variant::get_member_ptr_getter(Variant::VECTOR3, StringName("y"));
	double value = 0;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			getter(&base, &value);
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_ptr_getter);

void get_plain_member(benchmark::State &state) {
	Vector3 base(1, 2, 3);
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			benchmark::DoNotOptimize(base);
			double value = base.y;
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_plain_member);

// The same result as get_named: the member read, then handed out as a Variant.
void get_plain_member_as_variant(benchmark::State &state) {
	Vector3 base(1, 2, 3);
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			benchmark::DoNotOptimize(base);
			Variant value = base.y;
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_plain_member_as_variant);

void set_named(benchmark::State &state) {
	Variant base = Vector3(1, 2, 3);
	const StringName member("y");
	const Variant value = 4.0;
	bool valid = false;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			base.set_named(member, value, valid);
			benchmark::DoNotOptimize(base);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(set_named);

void set_validated_setter(benchmark::State &state) {
	Variant base = Vector3(1, 2, 3);
	const Variant::ValidatedSetter setter = Variant::get_member_validated_setter(Variant::VECTOR3, StringName("y"));
	const Variant value = 4.0;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			setter(&base, &value);
			benchmark::DoNotOptimize(base);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(set_validated_setter);

void set_plain_member(benchmark::State &state) {
	Vector3 base(1, 2, 3);
	double value = 4.0;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			benchmark::DoNotOptimize(value);
			base.y = real_t(value);
			benchmark::DoNotOptimize(base);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(set_plain_member);

// A pooled value: the member lives in a cell behind the payload pointer.
void get_named_pooled(benchmark::State &state) {
	const Variant base = Transform3D(Basis(), Vector3(1, 2, 3));
	const StringName member("origin");
	bool valid = false;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			Variant value = base.get_named(member, valid);
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_named_pooled);

void get_validated_getter_pooled(benchmark::State &state) {
	const Variant base = Transform3D(Basis(), Vector3(1, 2, 3));
	const Variant::ValidatedGetter getter =
			Variant::get_member_validated_getter(Variant::TRANSFORM3D, StringName("origin"));
	Variant value = Vector3();
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			getter(&base, &value);
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_validated_getter_pooled);

void get_plain_member_pooled(benchmark::State &state) {
	Transform3D base(Basis(), Vector3(1, 2, 3));
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			benchmark::DoNotOptimize(base);
			Vector3 value = base.origin;
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_plain_member_pooled);

void get_plain_member_pooled_as_variant(benchmark::State &state) {
	Transform3D base(Basis(), Vector3(1, 2, 3));
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			benchmark::DoNotOptimize(base);
			Variant value = base.origin;
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_plain_member_pooled_as_variant);

void get_indexed(benchmark::State &state) {
	const Variant base = Vector3(1, 2, 3);
	bool valid = false;
	bool oob = false;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			Variant value = base.get_indexed(1, valid, oob);
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_indexed);

void get_validated_indexed_getter(benchmark::State &state) {
	const Variant base = Vector3(1, 2, 3);
	const Variant::ValidatedIndexedGetter getter = Variant::get_member_validated_indexed_getter(Variant::VECTOR3);
	Variant value = 0.0;
	bool oob = false;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			getter(&base, 1, &value, &oob);
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_validated_indexed_getter);

void get_plain_index(benchmark::State &state) {
	Vector3 base(1, 2, 3);
	int index = 1;
	for (auto _ : state) {
		for (int i = 0; i < ACCESS_BATCH; i++) {
			benchmark::DoNotOptimize(base);
			benchmark::DoNotOptimize(index);
			double value = base[index];
			benchmark::DoNotOptimize(value);
		}
	}
	state.SetItemsProcessed(state.iterations() * ACCESS_BATCH);
}
BENCHMARK(get_plain_index);

} // namespace
