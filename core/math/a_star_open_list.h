// AStarOpenList: the binary-heap open list shared by the point-graph and grid A* searches.
#pragma once

#include "core/templates/local_vector.h"

#include <cstdint>

// Holds references to search records with `f_score` and `g_score` fields. The lowest f_score comes
// first and, of equal ones, the highest g_score: the record farther along its path. Both searches
// depend on the exact sift order below for their tie-breaks, so it is not left to a generic heap.
// An open record does not store its heap index; improving it scans for it.
template <typename Record>
class AStarOpenList {
	LocalVector<Record *> entries;

	static bool _ranks_before(const Record *p_a, const Record *p_b) {
		return p_a->f_score < p_b->f_score || (p_a->f_score == p_b->f_score && p_a->g_score > p_b->g_score);
	}

	void _sift_up(uint32_t p_hole, Record *p_record) {
		Record **heap = entries.ptr();
		while (p_hole > 0) {
			const uint32_t parent = (p_hole - 1) / 2;
			if (!_ranks_before(p_record, heap[parent])) {
				break;
			}
			heap[p_hole] = heap[parent];
			p_hole = parent;
		}
		heap[p_hole] = p_record;
	}

public:
	bool is_empty() const { return entries.size() == 0; }
	uint32_t size() const { return entries.size(); }
	Record *top() const { return entries[0]; }

	void push(Record *p_record) {
		entries.push_back(p_record);
		_sift_up(entries.size() - 1, p_record);
	}

	// The record is open and its scores only went down, so it can only move up.
	void improve(Record *p_record) {
		for (uint32_t i = 0; i < entries.size(); i++) {
			if (entries[i] == p_record) {
				_sift_up(i, p_record);
				return;
			}
		}
	}

	// The caller checks that the list is not empty.
	void pop() {
		Record **heap = entries.ptr();
		const uint32_t length = entries.size() - 1;
		Record *last = heap[length];
		uint32_t hole = 0;
		uint32_t child = 2;
		// Of two children, the right one unless the left ranks strictly before it.
		while (child < length) {
			if (_ranks_before(heap[child - 1], heap[child])) {
				child--;
			}
			heap[hole] = heap[child];
			hole = child;
			child = 2 * child + 2;
		}
		if (child == length) {
			heap[hole] = heap[child - 1];
			hole = child - 1;
		}
		_sift_up(hole, last);
		entries.resize(length);
	}
};
