// The typed call forms of the math-type methods allocate nothing: counted through the sanitizer's
// allocation hooks, so the test runs in the sanitized build only.
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/core/variant/builtin_method_golden.h"
#include "tests/core/variant/builtin_method_samples.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEMLO_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMLO_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef ZEMLO_ALLOCATION_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*p_malloc_hook)(const volatile void *, size_t),
		void (*p_free_hook)(const volatile void *));
#endif

namespace {

std::atomic<int64_t> allocations_seen{ 0 };

void count_allocation(const volatile void *, size_t) {
	allocations_seen.fetch_add(1, std::memory_order_relaxed);
}

void ignore_free(const volatile void *) {}

// Text results and text arguments are Strings, which live on the heap by nature.
bool works_with_text(const GoldenRow &p_row) {
	if (p_row.returns == Variant::STRING) {
		return true;
	}
	for (Variant::Type argument : p_row.arguments) {
		if (argument == Variant::STRING) {
			return true;
		}
	}
	return false;
}

TEST(BuiltinMethodsAllocations, MathMethodsAllocateNothingInTheTypedForms) {
#ifndef ZEMLO_ALLOCATION_HOOKS
	GTEST_SKIP() << "allocation hooks need the sanitized build";
#else
	static bool hooks_installed = __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_free) != 0;
	ASSERT_TRUE(hooks_installed);
	for (Variant::Type type : golden_types) {
		if (type == Variant::STRING || type == Variant::STRING_NAME) {
			continue;
		}
		for (const GoldenRow &row : golden_rows_of(type)) {
			if (works_with_text(row)) {
				continue;
			}
			SCOPED_TRACE(std::string(Variant::get_type_name(type).utf8().get_data()) + "." + row.name);
			const StringName name(row.name);
			Variant base = sample_base(type);
			std::vector<Variant> arguments;
			for (Variant::Type argument : row.arguments) {
				arguments.push_back(sample_argument(argument));
			}
			std::vector<const Variant *> pointers;
			std::vector<const void *> raw;
			for (size_t i = 0; i < arguments.size(); i++) {
				pointers.push_back(&arguments[i]);
				raw.push_back(VariantInternal::get_opaque_pointer(&arguments[i]));
			}
			Variant validated_result;
			VariantInternal::initialize(&validated_result, row.returns);
			Variant pointer_result;
			VariantInternal::initialize(&pointer_result, row.returns);
			const Variant::ValidatedBuiltInMethod validated = Variant::get_validated_builtin_method(type, name);
			const Variant::PTRBuiltInMethod pointer =
					Variant::get_ptr_builtin_method_with_compatibility(type, name, golden_signature_hash(row));
			void *raw_base = row.kind == GOLDEN_STATIC ? nullptr : VariantInternal::get_opaque_pointer(&base);
			void *raw_result = row.returns == Variant::NIL ? static_cast<void *>(&pointer_result)
														   : VariantInternal::get_opaque_pointer(&pointer_result);

			const int64_t before = allocations_seen.load();
			validated(row.kind == GOLDEN_STATIC ? nullptr : &base, pointers.data(), int(pointers.size()),
					&validated_result);
			pointer(raw_base, raw.data(), raw_result, int(raw.size()));
			EXPECT_EQ(allocations_seen.load() - before, 0);
		}
	}
#endif
}

} // namespace
