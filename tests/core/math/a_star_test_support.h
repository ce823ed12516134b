// Test support for the path finders: a script instance that answers chosen methods and counts the
// calls it receives, and the contents of path results as standard vectors.
#pragma once

#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/object/script_instance.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Answers the methods it has a body for and reports every other one as missing, as a script that
// does not define it would. The calls are recorded for the test to read; the record outlives the
// instance, which its object deletes.
class HookScript : public ScriptInstance {
public:
	using Body = std::function<Variant(const Variant &, const Variant &)>;

	struct Record {
		std::map<std::string, Body> bodies;
		std::vector<std::pair<std::string, std::vector<Variant>>> calls;

		int count(const std::string &p_method) const {
			int total = 0;
			for (const auto &call : calls) {
				total += call.first == p_method ? 1 : 0;
			}
			return total;
		}
	};

	explicit HookScript(Record *p_record) : record(p_record) {}

	bool has_method(const StringName &p_method) const override {
		return record->bodies.count(String(p_method).utf8().get_data()) != 0;
	}

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			CallableCallError &r_error) override {
		const std::string name = String(p_method).utf8().get_data();
		std::vector<Variant> arguments;
		for (int i = 0; i < p_argcount; i++) {
			arguments.push_back(*p_args[i]);
		}
		record->calls.emplace_back(name, arguments);
		const auto body = record->bodies.find(name);
		if (body == record->bodies.end() || p_argcount != 2) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		r_error.error = CallableCallError::CALL_OK;
		return body->second(*p_args[0], *p_args[1]);
	}

private:
	Record *record;
};

inline std::vector<int64_t> ids_of(const PackedInt64Array &p_ids) {
	return std::vector<int64_t>(p_ids.begin(), p_ids.end());
}

inline std::vector<Vector2i> cells_of(const Array &p_cells) {
	std::vector<Vector2i> cells;
	for (const Variant &cell : p_cells) {
		cells.push_back(Vector2i(cell));
	}
	return cells;
}

inline std::vector<Vector2> positions_of(const PackedVector2Array &p_positions) {
	return std::vector<Vector2>(p_positions.begin(), p_positions.end());
}

inline std::vector<Vector3> positions_of(const PackedVector3Array &p_positions) {
	return std::vector<Vector3>(p_positions.begin(), p_positions.end());
}
