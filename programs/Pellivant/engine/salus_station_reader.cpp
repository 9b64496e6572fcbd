#include "programs/Pellivant/engine/salus_station_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <cstring>

namespace SALUS {

namespace {

// Refuses every external entity and DTD: a weather file is read alone.
xmlParserInputPtr refuse_external_entity(const char *, const char *, xmlParserCtxtPtr) { return nullptr; }

constexpr int parse_options = XML_PARSE_NONET | XML_PARSE_NOCDATA;

void setup_library() {
  static const bool done = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuse_external_entity);
    return true;
  }();
  (void)done;
}

std::string text_of(const xmlChar *text) { return text ? reinterpret_cast<const char *>(text) : ""; }

bool is_named(xmlTextReaderPtr reader, const char *name) {
  const xmlChar *local = xmlTextReaderConstName(reader);
  return local && std::strcmp(reinterpret_cast<const char *>(local), name) == 0;
}

}  // namespace

struct Station_reader::Parser {
  xmlTextReaderPtr reader = nullptr;
  std::string first_error;
  std::uint32_t first_error_line = 0;

  static void on_error(void *self, xmlErrorPtr error) {
    auto *parser = static_cast<Parser *>(self);
    if (!error || error->level < XML_ERR_ERROR || !parser->first_error.empty()) return;
    parser->first_error = text_of(reinterpret_cast<const xmlChar *>(error->message));
    while (!parser->first_error.empty() && (parser->first_error.back() == '\n' || parser->first_error.back() == ' '))
      parser->first_error.pop_back();
    parser->first_error_line = error->line > 0 ? static_cast<std::uint32_t>(error->line) : 0;
  }
  void attach() {
    if (reader) xmlTextReaderSetStructuredErrorHandler(reader, &Parser::on_error, this);
  }
  ~Parser() {
    if (reader) xmlFreeTextReader(reader);
  }
};

Station_reader::Station_reader(const std::string &file_name) : parser(std::make_unique<Parser>()) {
  setup_library();
  parser->reader = xmlReaderForFile(file_name.c_str(), nullptr, parse_options);
  if (!parser->reader) fail("cannot be opened", 0);
  parser->attach();
}

Station_reader::Station_reader(const char *bytes, std::size_t size, const std::string &name)
    : parser(std::make_unique<Parser>()) {
  setup_library();
  if (size > static_cast<std::size_t>(INT_MAX)) {
    fail("too large", 0);
    return;
  }
  parser->reader = xmlReaderForMemory(bytes, static_cast<int>(size), name.c_str(), nullptr, parse_options);
  if (!parser->reader) fail("cannot be read", 0);
  parser->attach();
}

Station_reader::~Station_reader() = default;

void Station_reader::fail(const std::string &message, std::uint32_t line) {
  if (problem.empty()) {
    problem = message.empty() ? "not well-formed" : message;
    problem_line = line;
  }
  finished = true;
}

bool Station_reader::next(Station &station) {
  if (finished || !parser->reader) return false;
  xmlTextReaderPtr reader = parser->reader;
  bool in_station = false;
  bool in_weather = false;
  int station_depth = 0;
  for (;;) {
    const int result = xmlTextReaderRead(reader);
    if (result < 0 || !parser->first_error.empty()) {
      const auto line = parser->first_error_line ? parser->first_error_line
                                                 : static_cast<std::uint32_t>(xmlTextReaderGetParserLineNumber(reader));
      fail(parser->first_error, line);
      return false;
    }
    if (result == 0) {
      finished = true;
      if (!root_seen) fail("no element, not a weather file", 0);
      return false;
    }
    const int type = xmlTextReaderNodeType(reader);
    const auto node_line = [&] {
      const long line = xmlGetLineNo(xmlTextReaderCurrentNode(reader));
      return line > 0 ? static_cast<std::uint32_t>(line)
                      : static_cast<std::uint32_t>(xmlTextReaderGetParserLineNumber(reader));
    };
    if (type == XML_READER_TYPE_ELEMENT) {
      if (!root_seen) {
        root_seen = true;
        if (!is_named(reader, "WDB")) {
          fail("the root element is \"" + text_of(xmlTextReaderConstName(reader)) + "\", not \"WDB\"", node_line());
          return false;
        }
        continue;
      }
      if (!in_station && is_named(reader, "Stations")) {
        station = Station();
        station.line = node_line();
        station_depth = xmlTextReaderDepth(reader);
        const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
        while (xmlTextReaderMoveToNextAttribute(reader) == 1)
          station.attributes.emplace(text_of(xmlTextReaderConstName(reader)), text_of(xmlTextReaderConstValue(reader)));
        xmlTextReaderMoveToElement(reader);
        if (empty) return true;
        in_station = true;
      } else if (in_station && !in_weather && is_named(reader, "Weather") && station.data_line == 0) {
        station.data_line = node_line();
        if (xmlTextReaderIsEmptyElement(reader) != 1) in_weather = true;
      }
    } else if (in_weather && (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                              type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE)) {
      if (const xmlChar *text = xmlTextReaderConstValue(reader)) station.data += reinterpret_cast<const char *>(text);
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      if (in_weather && is_named(reader, "Weather")) {
        in_weather = false;
      } else if (in_station && xmlTextReaderDepth(reader) == station_depth && is_named(reader, "Stations")) {
        return true;
      }
    }
  }
}

}  // namespace SALUS
