// JSON against Python's json module: a corpus generated from fixed seeds by tools/json_corpus.py.
#include "core/io/json.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The reader is not correctly rounded beyond 15 significant digits or decimal exponents past
// +-22: there it may miss the nearest double by a few units in the last place. It also keeps only
// the first 18 digits, leading zeros included, so a text such as 0.00018408114905584102 loses its
// last digits: such numbers are held to a relative error instead.
constexpr uint64_t JSON_READER_ULP_TOLERANCE = 4;
constexpr double JSON_READER_TRUNCATION_TOLERANCE = 1e-12;

struct CorpusLine {
	char kind;
	std::string document;
	std::string tail;
};

std::string text_from_hex(const std::string &p_hex) {
	std::string bytes;
	for (size_t i = 0; i + 1 < p_hex.size(); i += 2) {
		bytes.push_back(char(std::stoi(p_hex.substr(i, 2), nullptr, 16)));
	}
	return bytes;
}

std::string to_hex(const std::string &p_bytes) {
	static const char *const digits = "0123456789abcdef";
	std::string hex;
	for (unsigned char c : p_bytes) {
		hex.push_back(digits[c >> 4]);
		hex.push_back(digits[c & 15]);
	}
	return hex;
}

std::vector<CorpusLine> corpus() {
	std::ifstream file(ZEMLO_TESTS_DIR "/core/io/fixtures/json_corpus.txt");
	std::vector<CorpusLine> lines;
	std::string line;
	while (std::getline(file, line)) {
		// "K HEX TAIL", where HEX is empty for the empty document.
		const size_t second = line.find(' ', 2);
		CorpusLine entry;
		entry.kind = line[0];
		entry.document = text_from_hex(line.substr(2, second - 2));
		entry.tail = line.substr(second + 1);
		lines.push_back(entry);
	}
	return lines;
}

uint64_t ordered_bits(double p_value) {
	int64_t bits;
	memcpy(&bits, &p_value, 8);
	return bits < 0 ? uint64_t(INT64_MIN) - uint64_t(bits) : uint64_t(bits) + uint64_t(INT64_MIN);
}

// The canonical text of one of our values, in the corpus's notation.
void write_canonical(const Variant &p_value, std::string &r_out) {
	switch (p_value.get_type()) {
		case Variant::NIL:
			r_out += "n";
			return;
		case Variant::BOOL:
			r_out += bool(p_value) ? "t" : "f";
			return;
		case Variant::FLOAT: {
			const double value = double(p_value) == 0 ? 0.0 : double(p_value);
			uint64_t bits;
			memcpy(&bits, &value, 8);
			char text[17];
			snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(bits));
			r_out += std::string("d") + text;
			return;
		}
		case Variant::STRING:
			r_out += "s" + to_hex(text_of(p_value)) + ";";
			return;
		case Variant::ARRAY: {
			r_out += "[";
			const Array array = p_value;
			for (int i = 0; i < array.size(); i++) {
				r_out += i ? "," : "";
				write_canonical(array[i], r_out);
			}
			r_out += "]";
			return;
		}
		case Variant::DICTIONARY: {
			r_out += "{";
			bool first = true;
			for (const KeyValue<Variant, Variant> &entry : Dictionary(p_value)) {
				r_out += first ? "" : ",";
				first = false;
				write_canonical(entry.key, r_out);
				r_out += ":";
				write_canonical(entry.value, r_out);
			}
			r_out += "}";
			return;
		}
		default:
			r_out += "?";
	}
}

// Compares our canonical text with Python's: numbers marked "!" exactly, numbers marked "~" (the
// reader's scale factor leaves the double range) exactly or as zero, other numbers within the tolerance.
bool canonical_matches(const std::string &p_ours, const std::string &p_python, std::string &r_why) {
	size_t a = 0;
	size_t b = 0;
	while (a < p_ours.size() && b < p_python.size()) {
		if (p_ours[a] == 's' && p_python[b] == 's') {
			const size_t end_a = p_ours.find(';', a);
			const size_t end_b = p_python.find(';', b);
			if (p_ours.compare(a, end_a - a, p_python, b, end_b - b) != 0) {
				r_why = "string " + p_ours.substr(a, end_a - a) + " vs " + p_python.substr(b, end_b - b);
				return false;
			}
			a = end_a + 1;
			b = end_b + 1;
			continue;
		}
		if (p_ours[a] == 'd' && p_python[b] == 'd') {
			const double ours = std::bit_cast<double>(std::stoull(p_ours.substr(a + 1, 16), nullptr, 16));
			const double python = std::bit_cast<double>(std::stoull(p_python.substr(b + 1, 16), nullptr, 16));
			const char mark = b + 17 < p_python.size() ? p_python[b + 17] : ' ';
			const uint64_t distance = ordered_bits(ours) > ordered_bits(python) ? ordered_bits(ours) - ordered_bits(python)
																			  : ordered_bits(python) - ordered_bits(ours);
			bool same = distance <= JSON_READER_ULP_TOLERANCE ||
					std::fabs(ours - python) <= std::fabs(python) * JSON_READER_TRUNCATION_TOLERANCE;
			if (mark == '!') {
				same = ours == python;
			} else if (mark == '~') {
				same = same || ours == 0;
			}
			if (!same) {
				r_why = "number " + std::to_string(ours) + " vs " + std::to_string(python) + " (" +
						std::to_string(distance) + " ulp)";
				return false;
			}
			a += 17;
			b += (mark == '!' || mark == '~') ? 18 : 17;
			continue;
		}
		if (p_ours[a] != p_python[b]) {
			r_why = "differs at " + std::to_string(a) + ": " + p_ours.substr(a, 40) + " vs " + p_python.substr(b, 40);
			return false;
		}
		a++;
		b++;
	}
	return a == p_ours.size() && b == p_python.size();
}

TEST(JsonCorpus, ParsesWhatPythonParsesToTheSameValues) {
	const std::vector<CorpusLine> lines = corpus();
	ASSERT_GT(lines.size(), 500u);
	int checked = 0;
	for (const CorpusLine &line : lines) {
		if (line.kind != 'V') {
			continue;
		}
		ReportCapture capture;
		Ref<JSON> json;
		json.instantiate();
		ASSERT_EQ(json->parse(String::utf8(line.document.c_str(), int(line.document.size()))), OK)
				<< line.document << ": " << text_of(json->get_error_message());
		std::string ours;
		write_canonical(json->get_data(), ours);
		std::string why;
		EXPECT_TRUE(canonical_matches(ours, line.tail, why)) << line.document.substr(0, 200) << "\n" << why;
		checked++;
	}
	EXPECT_GT(checked, 500);
}

TEST(JsonCorpus, RefusesWhatPythonRefusesSaveTheListedLeniencies) {
	// The reader's leniencies: a comma before the closing bracket, leading zeros in numbers, and
	// raw control characters inside strings.
	const std::vector<std::string> leniencies = { "lenient-trailing-comma", "lenient-leading-zero",
		"lenient-control-character" };
	int refused = 0;
	for (const CorpusLine &line : corpus()) {
		if (line.kind != 'I') {
			continue;
		}
		ReportCapture capture;
		Ref<JSON> json;
		json.instantiate();
		const Error err = json->parse(String::utf8(line.document.c_str(), int(line.document.size())));
		const bool lenient = std::find(leniencies.begin(), leniencies.end(), line.tail) != leniencies.end();
		ASSERT_TRUE(lenient || line.tail == "strict") << line.tail;
		EXPECT_EQ(err == OK, lenient) << line.tail << ": " << line.document;
		refused += err != OK;
	}
	EXPECT_GT(refused, 100);
}

TEST(JsonCorpus, PythonReadsOurFullPrecisionTextBackToOurValues) {
	if (std::system("python3 -c 'import json' > /dev/null 2>&1") != 0) {
		GTEST_SKIP() << "python3 is not available";
	}
	TempDir dir;
	std::ofstream out(dir.path("ours.txt"));
	for (const CorpusLine &line : corpus()) {
		if (line.kind != 'V') {
			continue;
		}
		Ref<JSON> json;
		json.instantiate();
		ASSERT_EQ(json->parse(String::utf8(line.document.c_str(), int(line.document.size()))), OK);
		std::string ours;
		write_canonical(json->get_data(), ours);
		out << ours << "\t" << to_hex(text_of(JSON::stringify(json->get_data(), "", false, true))) << "\n";
	}
	out.close();
	const std::string command = "python3 " ZEMLO_TESTS_DIR "/../tools/json_corpus.py check " + dir.path("ours.txt");
	EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
