// SortArray: introsort (median-of-three quicksort, heap sort past the depth limit, final insertion pass).
#pragma once

#include "core/os/error_macros.h"

#include <cstdint>
#include <utility>

template <typename T>
struct DefaultSortComparator {
	bool operator()(const T &p_a, const T &p_b) const { return p_a < p_b; }
};

// With `Validate` on, a comparator that is not a strict weak order (one that always answers true,
// for example) is reported and cannot make a scan run past the range.
template <typename T, typename Comparator = DefaultSortComparator<T>, bool Validate = false>
class SortArray {
	// Ranges this small are left to the final insertion pass.
	static constexpr int64_t INTROSORT_THRESHOLD = 16;

	static int64_t depth_limit(int64_t p_count) {
		int64_t depth = 0;
		for (int64_t n = p_count; n > 1; n >>= 1) {
			depth += 2;
		}
		return depth;
	}

	int64_t median_of_3_index(const T *p_array, int64_t p_first, int64_t p_mid, int64_t p_last) const {
		if (compare(p_array[p_first], p_array[p_mid])) {
			if (compare(p_array[p_mid], p_array[p_last])) {
				return p_mid;
			}
			if (compare(p_array[p_first], p_array[p_last])) {
				return p_last;
			}
			return p_first;
		}
		if (compare(p_array[p_first], p_array[p_last])) {
			return p_first;
		}
		if (compare(p_array[p_mid], p_array[p_last])) {
			return p_last;
		}
		return p_mid;
	}

	// The scans stop at the pivot's starting index; the pivot element itself is followed through
	// the swaps, so it is never compared against a stale copy.
	int64_t partitioner(int64_t p_first, int64_t p_last, int64_t p_pivot, T *p_array) const {
		const int64_t unmodified_first = p_first;
		const int64_t unmodified_last = p_last;
		int64_t pivot_position = p_pivot;

		while (true) {
			while (p_first != p_pivot && compare(p_array[p_first], p_array[pivot_position])) {
				if constexpr (Validate) {
					if (p_first == unmodified_last - 1) {
						ERR_PRINT("bad comparison function; sorting will be broken");
						break;
					}
				}
				p_first++;
			}
			p_last--;
			while (p_last != p_pivot && compare(p_array[pivot_position], p_array[p_last])) {
				if constexpr (Validate) {
					if (p_last == unmodified_first) {
						ERR_PRINT("bad comparison function; sorting will be broken");
						break;
					}
				}
				p_last--;
			}

			if (!(p_first < p_last)) {
				return p_first;
			}

			std::swap(p_array[p_first], p_array[p_last]);
			if (pivot_position == p_first) {
				pivot_position = p_last;
			} else if (pivot_position == p_last) {
				pivot_position = p_first;
			}
			p_first++;
		}
	}

	void introsort(int64_t p_first, int64_t p_last, T *p_array, int64_t p_max_depth) const {
		while (p_last - p_first > INTROSORT_THRESHOLD) {
			if (p_max_depth == 0) {
				partial_sort(p_first, p_last, p_array);
				return;
			}
			p_max_depth--;
			const int64_t pivot = median_of_3_index(p_array, p_first, p_first + (p_last - p_first) / 2, p_last - 1);
			const int64_t cut = partitioner(p_first, p_last, pivot, p_array);
			introsort(cut, p_last, p_array, p_max_depth);
			p_last = cut;
		}
	}

	// Heap operations on [p_first, p_first + len); positions are relative to p_first.
	void push_heap(int64_t p_first, int64_t p_hole, int64_t p_top, T p_value, T *p_array) const {
		int64_t parent = (p_hole - 1) / 2;
		while (p_hole > p_top && compare(p_array[p_first + parent], p_value)) {
			p_array[p_first + p_hole] = std::move(p_array[p_first + parent]);
			p_hole = parent;
			parent = (p_hole - 1) / 2;
		}
		p_array[p_first + p_hole] = std::move(p_value);
	}

	void adjust_heap(int64_t p_first, int64_t p_hole, int64_t p_len, T p_value, T *p_array) const {
		const int64_t top = p_hole;
		int64_t child = 2 * p_hole + 2;
		while (child < p_len) {
			if (compare(p_array[p_first + child], p_array[p_first + (child - 1)])) {
				child--;
			}
			p_array[p_first + p_hole] = std::move(p_array[p_first + child]);
			p_hole = child;
			child = 2 * child + 2;
		}
		if (child == p_len) {
			p_array[p_first + p_hole] = std::move(p_array[p_first + (p_len - 1)]);
			p_hole = p_len - 1;
		}
		push_heap(p_first, p_hole, top, std::move(p_value), p_array);
	}

	void make_heap(int64_t p_first, int64_t p_last, T *p_array) const {
		const int64_t len = p_last - p_first;
		if (len < 2) {
			return;
		}
		for (int64_t parent = (len - 2) / 2; parent >= 0; parent--) {
			T value = std::move(p_array[p_first + parent]);
			adjust_heap(p_first, parent, len, std::move(value), p_array);
		}
	}

	void partial_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		make_heap(p_first, p_last, p_array);
		for (int64_t i = p_last - 1; i > p_first; i--) {
			T value = std::move(p_array[i]);
			p_array[i] = std::move(p_array[p_first]);
			adjust_heap(p_first, 0, i - p_first, std::move(value), p_array);
		}
	}

	void unguarded_linear_insert(int64_t p_last, T p_value, T *p_array) const {
		int64_t next = p_last - 1;
		while (compare(p_value, p_array[next])) {
			if constexpr (Validate) {
				if (next == 0) {
					ERR_PRINT("bad comparison function; sorting will be broken");
					break;
				}
			}
			p_array[p_last] = std::move(p_array[next]);
			p_last = next;
			next--;
		}
		p_array[p_last] = std::move(p_value);
	}

	void linear_insert(int64_t p_first, int64_t p_last, T *p_array) const {
		T value = std::move(p_array[p_last]);
		if (compare(value, p_array[p_first])) {
			for (int64_t i = p_last; i > p_first; i--) {
				p_array[i] = std::move(p_array[i - 1]);
			}
			p_array[p_first] = std::move(value);
		} else {
			unguarded_linear_insert(p_last, std::move(value), p_array);
		}
	}

	void insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		for (int64_t i = p_first + 1; i < p_last; i++) {
			linear_insert(p_first, i, p_array);
		}
	}

	void final_insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		if (p_last - p_first <= INTROSORT_THRESHOLD) {
			insertion_sort(p_first, p_last, p_array);
			return;
		}
		insertion_sort(p_first, p_first + INTROSORT_THRESHOLD, p_array);
		for (int64_t i = p_first + INTROSORT_THRESHOLD; i < p_last; i++) {
			unguarded_linear_insert(i, std::move(p_array[i]), p_array);
		}
	}

public:
	Comparator compare;

	SortArray() = default;
	explicit SortArray(const Comparator &p_compare) : compare(p_compare) {}

	void sort(T *p_array, int64_t p_len) const {
		if (p_len < 2) {
			return;
		}
		introsort(0, p_len, p_array, depth_limit(p_len));
		final_insertion_sort(0, p_len, p_array);
	}
};
