// XMLParser against libxml2's xmlTextReader on the same in-memory document: every node and attribute read.
#include "core/io/xml_parser.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <string>

namespace {

const std::string &document() {
	static const std::string text = [] {
		std::string built = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
		for (int i = 0; i < 20000; i++) {
			built += "  <g id=\"glyph" + std::to_string(i) + "\" transform=\"translate(" + std::to_string(i % 97) +
					",3)\">\n    <path d=\"M0 0L10 " + std::to_string(i) +
					"Z\" fill=\"#ff8000\"/>\n    <text x='1' y='2'>label &amp; " + std::to_string(i) +
					"</text>\n  </g>\n";
		}
		return built + "</svg>\n";
	}();
	return text;
}

void BM_XmlParserRead(benchmark::State &state) {
	const std::string &text = document();
	Ref<XMLParser> parser;
	parser.instantiate();
	for (auto _ : state) {
		parser->_open_buffer(reinterpret_cast<const uint8_t *>(text.data()), text.size());
		int64_t nodes = 0;
		while (parser->read() == OK) {
			for (int i = 0; i < parser->get_attribute_count(); i++) {
				benchmark::DoNotOptimize(parser->get_attribute_value(i));
			}
			nodes++;
		}
		benchmark::DoNotOptimize(nodes);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlParserRead)->Unit(benchmark::kMillisecond);

void BM_LibXml2TextReader(benchmark::State &state) {
	const std::string &text = document();
	for (auto _ : state) {
		xmlTextReaderPtr reader = xmlReaderForMemory(text.data(), int(text.size()), nullptr, nullptr, 0);
		int64_t nodes = 0;
		while (xmlTextReaderRead(reader) == 1) {
			const int attributes = xmlTextReaderAttributeCount(reader);
			for (int i = 0; i < attributes; i++) {
				xmlChar *value = xmlTextReaderGetAttributeNo(reader, i);
				benchmark::DoNotOptimize(value);
				xmlFree(value);
			}
			benchmark::DoNotOptimize(xmlTextReaderConstName(reader));
			nodes++;
		}
		xmlFreeTextReader(reader);
		benchmark::DoNotOptimize(nodes);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LibXml2TextReader)->Unit(benchmark::kMillisecond);

} // namespace
