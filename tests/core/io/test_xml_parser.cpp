// XMLParser: the node sequence of small documents, attributes, entities, seeking and skipping.
#include "core/io/xml_parser.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each node as "type:name" (text nodes with their data), until the parser stops.
std::vector<std::string> nodes_of(XMLParser &p_parser) {
	static const char *const type_names[] = { "none", "element", "end", "text", "comment", "cdata", "unknown" };
	std::vector<std::string> nodes;
	while (p_parser.read() == OK) {
		const XMLParser::NodeType type = p_parser.get_node_type();
		std::string node = type_names[type];
		node += ":" + text_of(type == XMLParser::NODE_TEXT ? p_parser.get_node_data() : p_parser.get_node_name());
		if (type == XMLParser::NODE_ELEMENT && p_parser.is_empty()) {
			node += "/";
		}
		nodes.push_back(node);
	}
	return nodes;
}

std::vector<std::string> nodes_of(const std::string &p_text) {
	Ref<XMLParser> parser;
	parser.instantiate();
	EXPECT_EQ(parser->_open_buffer(reinterpret_cast<const uint8_t *>(p_text.data()), p_text.size()), OK);
	return nodes_of(*parser.ptr());
}

TEST(XmlParser, ProducesTheNodeSequence) {
	const struct {
		std::string text;
		std::vector<std::string> nodes;
	} cases[] = {
		{ "<a>\n  <b>x</b>\n</a>", { "element:a", "text:\n  ", "element:b", "text:x", "end:b", "end:a" } },
		{ "<a>\n <b/><c /></a>\r\n", { "element:a", "element:b/", "element:c/", "end:a" } },
		{ "<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY x \"y\">]><r/>",
				{ "unknown:?xml version=\"1.0\"?", "comment:DOCTYPE html [<!ENTITY x \"y\">]", "element:r/" } },
		{ "<r><![CDATA[a &amp; <b>]]><!-- c &amp; --></r>", { "element:r", "cdata:a &amp; <b>", "comment: c &amp; ", "end:r" } },
		{ "<r>&lt;&#65;&amp;</r>", { "element:r", "text:<A&", "end:r" } },
		{ "x", {} },
		{ "<a></a >", { "element:a", "end:a " } },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		EXPECT_EQ(nodes_of(c.text), c.nodes) << c.text;
	}
}

TEST(XmlParser, ReadsAttributes) {
	const std::string text = "<e a='say \"hi\"' b=\"x&amp;&#65;\" a=\"second\" flag x=\"taken\"/>";
	Ref<XMLParser> parser;
	parser.instantiate();
	ASSERT_EQ(parser->_open_buffer(reinterpret_cast<const uint8_t *>(text.data()), text.size()), OK);
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->get_attribute_count(), 4);
	EXPECT_EQ(text_of(parser->get_named_attribute_value("a")), "say \"hi\"");
	EXPECT_EQ(text_of(parser->get_attribute_value(1)), "x&A");
	EXPECT_EQ(text_of(parser->get_attribute_name(3)), "flag");
	EXPECT_EQ(text_of(parser->get_attribute_value(3)), "taken") << "a bare word takes the next quoted value";
	EXPECT_TRUE(parser->has_attribute("b"));
	EXPECT_EQ(text_of(parser->get_named_attribute_value_safe("zz")), "");

	ReportCapture capture;
	EXPECT_EQ(text_of(parser->get_named_attribute_value("zz")), "");
	EXPECT_EQ(capture.only().message, "Attribute not found: 'zz'.");
	capture.clear();
	EXPECT_EQ(text_of(parser->get_attribute_name(4)), "");
	EXPECT_EQ(capture.count(), 1u);
	capture.clear();
	EXPECT_EQ(text_of(parser->get_node_data()), "");
	EXPECT_EQ(capture.only().error, "Condition \"node_type != NODE_TEXT\" is true. Returning: String()");
}

TEST(XmlParser, SeeksToAnOffsetAndSkipsSections) {
	const std::string text = "<root>\n<skip><x><y/></x>text</skip> <keep id=\"k\"/>\n</root>";
	Ref<XMLParser> parser;
	parser.instantiate();
	ASSERT_EQ(parser->_open_buffer(reinterpret_cast<const uint8_t *>(text.data()), text.size()), OK);
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(text_of(parser->get_node_name()), "skip");
	parser->skip_section();
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT_END);
	EXPECT_EQ(text_of(parser->get_node_name()), "skip");

	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(text_of(parser->get_node_name()), "keep");
	const uint64_t offset = parser->get_node_offset();
	EXPECT_EQ(text.substr(offset, 2), " <") << "the offset points at the skipped short whitespace";
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->seek(offset), OK);
	EXPECT_EQ(text_of(parser->get_node_name()), "keep");
	EXPECT_EQ(text_of(parser->get_named_attribute_value("id")), "k");

	ReportCapture capture;
	EXPECT_EQ(parser->seek(text.size()), ERR_FILE_EOF);
	EXPECT_EQ(capture.only().error, "Condition \"p_pos >= length\" is true. Returning: ERR_FILE_EOF");
}

TEST(XmlParser, CountsLinesAndRefusesEmptyInput) {
	Ref<XMLParser> parser;
	parser.instantiate();
	const std::string text = "<!-- a\nb\nc --><!X\nY\n><r/>";
	ASSERT_EQ(parser->_open_buffer(reinterpret_cast<const uint8_t *>(text.data()), text.size()), OK);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_current_line(), 2);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_current_line(), 4);

	ReportCapture capture;
	EXPECT_EQ(parser->open_buffer(PackedByteArray()), ERR_INVALID_DATA);
	EXPECT_EQ(parser->_open_buffer(nullptr, 3), ERR_INVALID_DATA);
	Ref<XMLParser> fresh;
	fresh.instantiate();
	EXPECT_EQ(fresh->read(), ERR_FILE_EOF);
	EXPECT_EQ(fresh->seek(0), ERR_FILE_EOF);
}

} // namespace
