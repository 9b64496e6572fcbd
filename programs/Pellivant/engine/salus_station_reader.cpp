#include "programs/Pellivant/engine/salus_station_reader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>
#include <system_error>

#include "platform/os/file_system.h"

namespace SALUS {

namespace {

// Refuses every external entity and DTD: a weather file is read alone.
xmlParserInputPtr refuse_external_entity(const char *, const char *, xmlParserCtxtPtr) { return nullptr; }

constexpr int parse_options = XML_PARSE_NONET | XML_PARSE_NOCDATA;
// The bytes handed to the parser at a time.
constexpr std::size_t chunk_size = std::size_t{1} << 16;
// The most room made for a station's data lines at once.
constexpr std::size_t most_reserved = std::size_t{1} << 26;

void setup_library() {
  static const bool done = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuse_external_entity);
    return true;
  }();
  (void)done;
}

std::string text_of(const xmlChar *text) { return text ? reinterpret_cast<const char *>(text) : ""; }

std::string_view view_of(const xmlChar *text) {
  return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

// An element's name as written: "prefix:local" or "local".
std::string qualified_name(const xmlChar *local, const xmlChar *prefix) {
  return prefix ? text_of(prefix) + ":" + text_of(local) : text_of(local);
}

bool is_named(const xmlChar *local, const xmlChar *prefix, std::string_view name) {
  return !prefix && view_of(local) == name;
}

}  // namespace

// The parser's events as the document's nodes come, in its order: the
// stations read whole before any error, and the first error.
struct Station_reader::Parser {
  xmlParserCtxtPtr context = nullptr;
  xmlSAXHandler handler{};
  // The source: a file read a chunk at a time, or bytes held in memory.
  std::ifstream file;
  const char *bytes = nullptr;
  std::size_t size = 0;
  std::size_t fed = 0;
  std::size_t source_size = 0;  // in bytes
  std::string chunk;
  bool ended = false;      // the whole source was handed to the parser
  bool broken = false;     // the parser found an error
  bool exhausted = false;  // memory ran out

  std::deque<Station> ready;
  Station station;
  std::string first_error;
  std::uint32_t first_error_line = 0;
  std::string root_problem;  // the root element is no "WDB"
  std::uint32_t root_problem_line = 0;
  bool root_seen = false;
  bool in_station = false;
  bool in_weather = false;
  int depth = 0;  // of the elements open
  int station_depth = 0;

  Parser() {
    xmlSAXVersion(&handler, 2);
    // The document's declarations are kept by the library (its entities are
    // looked up there); elements and text come here and build no tree.
    handler.startElementNs = &Parser::on_start;
    handler.endElementNs = &Parser::on_end;
    handler.characters = &Parser::on_text;
    handler.ignorableWhitespace = &Parser::on_text;
    handler.cdataBlock = &Parser::on_text;
    // Comments, processing instructions and references are read as before
    // (the library's messages on them stay) and passed over.
    handler.reference = [](void *, const xmlChar *) {};
    handler.comment = [](void *, const xmlChar *) {};
    handler.processingInstruction = [](void *, const xmlChar *, const xmlChar *) {};
    handler.serror = &Parser::on_error;
    handler.error = nullptr;
    handler.warning = nullptr;
  }
  ~Parser() {
    if (!context) return;
    if (context->myDoc) xmlFreeDoc(context->myDoc);
    context->myDoc = nullptr;
    xmlFreeParserCtxt(context);
  }
  bool open(const char *name) {
    // The library's own handlers take the parser as their data: the reader
    // is found from it.
    context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, name);
    if (!context) return false;
    context->_private = this;
    xmlCtxtUseOptions(context, parse_options);
    return true;
  }
  std::uint32_t parser_line() const {
    return context && context->input && context->input->line > 0 ? static_cast<std::uint32_t>(context->input->line) : 0;
  }
  // Whether the event comes from the document itself: the first reference
  // to an entity parses its text with these handlers too, which the
  // document's nodes do not show.
  bool in_document() const { return context && context->depth == 0; }

  // The reader of a parser's event (entity texts are parsed by parsers of
  // their own, which share it).
  static Parser *of(void *self) {
    return self ? static_cast<Parser *>(static_cast<xmlParserCtxtPtr>(self)->_private) : nullptr;
  }

  // Does an event's work for the reader (of the document's own events
  // only, unless told). No exception crosses the library: memory running
  // out stops the parser.
  template <typename Work>
  static void handle(void *self, Work work, bool entity_texts_too = false) {
    Parser *reader = of(self);
    if (!reader || reader->exhausted || (!entity_texts_too && !reader->in_document())) return;
    try {
      work(*reader);
    } catch (...) {
      reader->exhausted = true;
      xmlStopParser(reader->context);
    }
  }

  static void on_error(void *self, xmlErrorPtr error) {
    handle(
        self,
        [error](Parser &parser) {
          if (!error || error->level < XML_ERR_ERROR || !parser.first_error.empty()) return;
          parser.first_error = text_of(reinterpret_cast<const xmlChar *>(error->message));
          while (!parser.first_error.empty() && (parser.first_error.back() == '\n' || parser.first_error.back() == ' '))
            parser.first_error.pop_back();
          parser.first_error_line = error->line > 0 ? static_cast<std::uint32_t>(error->line) : 0;
        },
        true);
  }

  static void on_start(void *self, const xmlChar *local, const xmlChar *prefix, const xmlChar *, int namespace_count,
                       const xmlChar **namespaces, int attribute_count, int defaulted_count,
                       const xmlChar **attributes) {
    handle(self, [&](Parser &parser) {
      parser.start(local, prefix, namespace_count, namespaces, attribute_count - defaulted_count, attributes);
    });
  }
  // Attributes the document type adds are not among the attributes.
  void start(const xmlChar *local, const xmlChar *prefix, int namespace_count, const xmlChar **namespaces,
             int attribute_count, const xmlChar **attributes) {
    Parser &parser = *this;
    const int element_depth = parser.depth++;
    if (!parser.root_seen) {
      parser.root_seen = true;
      // An error before the root element is told first.
      if (!is_named(local, prefix, "WDB") && parser.first_error.empty()) {
        parser.root_problem = "the root element is \"" + qualified_name(local, prefix) + "\", not \"WDB\"";
        parser.root_problem_line = parser.parser_line();
        xmlStopParser(parser.context);
      }
      return;
    }
    if (!parser.in_station && is_named(local, prefix, "Stations")) {
      Station &station = parser.station;
      station = Station();
      station.line = parser.parser_line();
      parser.station_depth = element_depth;
      // Namespace declarations are attributes of the element too, first.
      for (int i = 0; i < namespace_count; ++i) {
        const xmlChar *name = namespaces[2 * i], *uri = namespaces[2 * i + 1];
        station.attributes.emplace(name ? "xmlns:" + text_of(name) : std::string("xmlns"), text_of(uri));
      }
      for (int i = 0; i < attribute_count; ++i) {
        const xmlChar *const *attribute = attributes + 5 * i;
        const auto length = static_cast<int>(attribute[4] - attribute[3]);
        std::string value(reinterpret_cast<const char *>(attribute[3]), static_cast<std::size_t>(length));
        // References left in the value stand for their text.
        if (value.find('&') != std::string::npos) {
          xmlChar *decoded =
              xmlStringLenDecodeEntities(parser.context, attribute[3], length, XML_SUBSTITUTE_REF, 0, 0, 0);
          value = text_of(decoded);
          xmlFree(decoded);
        }
        station.attributes.emplace(qualified_name(attribute[0], attribute[1]), std::move(value));
      }
      parser.in_station = true;
    } else if (parser.in_station && !parser.in_weather && is_named(local, prefix, "Weather") &&
               parser.station.data_line == 0) {
      parser.station.data_line = parser.parser_line();
      parser.in_weather = true;
      // The data lines take at most the bytes the parser has not been
      // handed yet and those it holds: room for them is made once (only
      // what is written of it is used).
      const auto held = static_cast<std::size_t>(xmlByteConsumed(parser.context));
      try {
        if (parser.source_size > held) parser.station.data.reserve(std::min(parser.source_size - held, most_reserved));
      } catch (const std::bad_alloc &) {
        // The text grows as it comes instead.
      }
    }
  }

  static void on_end(void *self, const xmlChar *local, const xmlChar *prefix, const xmlChar *) {
    handle(self, [&](Parser &parser) {
      const int element_depth = --parser.depth;
      if (parser.in_weather && is_named(local, prefix, "Weather")) {
        parser.in_weather = false;
      } else if (parser.in_station && element_depth == parser.station_depth && is_named(local, prefix, "Stations")) {
        parser.in_station = false;
        if (parser.first_error.empty()) parser.ready.push_back(std::move(parser.station));
        parser.station = Station();
      }
    });
  }

  static void on_text(void *self, const xmlChar *text, int length) {
    handle(self, [&](Parser &parser) {
      if (parser.in_weather && length > 0)
        parser.station.data.append(reinterpret_cast<const char *>(text), static_cast<std::size_t>(length));
    });
  }

  // Hands the next chunk of the source to the parser; false at an error.
  bool feed() {
    const char *next = nullptr;
    std::size_t count = 0;
    if (bytes) {
      count = std::min(chunk_size, size - fed);
      next = bytes + fed;
      fed += count;
      ended = fed == size;
    } else {
      chunk.resize(chunk_size);
      file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      count = static_cast<std::size_t>(file.gcount());
      next = chunk.data();
      ended = !file;
    }
    const int result = xmlParseChunk(context, next, static_cast<int>(count), ended ? 1 : 0);
    return result == 0 && context->wellFormed && first_error.empty();
  }
};

Station_reader::Station_reader(const std::string &file_name) : parser(std::make_unique<Parser>()) {
  setup_library();
  if (!platform::os::open_regular(file_name, parser->file) || !parser->open(file_name.c_str())) {
    fail("cannot be opened", 0);
    return;
  }
  std::error_code unknown;
  const std::uintmax_t size = std::filesystem::file_size(file_name, unknown);
  if (!unknown) parser->source_size = static_cast<std::size_t>(std::min<std::uintmax_t>(size, SIZE_MAX));
}

Station_reader::Station_reader(const char *bytes, std::size_t size, const std::string &name)
    : parser(std::make_unique<Parser>()) {
  setup_library();
  if (size > static_cast<std::size_t>(INT_MAX)) {
    fail("too large", 0);
    return;
  }
  parser->bytes = bytes ? bytes : "";
  parser->size = parser->source_size = size;
  if (!parser->open(name.c_str())) fail("cannot be read", 0);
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
  Parser &source = *parser;
  for (;;) {
    // The stations read whole before an error come first.
    if (!source.ready.empty()) {
      station = std::move(source.ready.front());
      source.ready.pop_front();
      return true;
    }
    if (finished) return false;
    if (source.exhausted) {
      fail("out of memory", source.parser_line());
    } else if (!source.root_problem.empty()) {
      fail(source.root_problem, source.root_problem_line);
    } else if (source.broken) {
      fail(source.first_error, source.first_error_line ? source.first_error_line : source.parser_line());
    } else if (source.ended) {
      finished = true;
      if (!source.root_seen) fail("no element, not a weather file", 0);
    } else if (!source.feed()) {
      source.broken = true;
    }
  }
}

}  // namespace SALUS
