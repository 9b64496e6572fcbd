/*
 * Reads JSON text into the keyed string entries of an Object and writes such entries back out. A
 * Reading delivers characters from a stream's buffer, from text in memory or from a window sliding
 * over a stream, and the structures pull from it recursively. An Object first tries to take a flat
 * object in one step and otherwise goes member by member; both ways end in store, which fills a
 * bound entry or adds one to the current section. Reading is lenient: what does not fit is mostly
 * skipped, and the first reported problem is kept in the outcome.
 */
#include "orvex/JSON/json.h"

#include <array>
#include <bit>
#include <cstring>
#include <istream>
#include <ostream>

#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"

namespace ORVEX::JSON {

namespace {

void write_quoted(std::ostream &out, const std::string &text) {
  out << '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out << "\\\"";
        break;
      case '\\':
        out << "\\\\";
        break;
      case '\n':
        out << "\\n";
        break;
      case '\r':
        out << "\\r";
        break;
      case '\t':
        out << "\\t";
        break;
      default:
        if (byte < 0x20) {
          static const char digits[] = "0123456789abcdef";
          out << "\\u00" << digits[byte >> 4] << digits[byte & 15];
        } else
          out << c;
    }
  }
  out << '"';
}

}  // namespace

// The first byte carries the length mark and the top bits, each further byte six bits under 0x80.
// U+20AC takes three bytes: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that is E2 82 AC.
void append_utf8(std::string &text, uint32_t code_point) {
  if (code_point < 0x80)
    text += static_cast<char>(code_point);
  else if (code_point < 0x800) {
    text += static_cast<char>(0xC0 | (code_point >> 6));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    text += static_cast<char>(0xE0 | (code_point >> 12));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code_point >> 18));
    text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// ---- Reading -------------------------------------------------------------------

Reading::Reading(std::istream &in) : in(&in), buffer(in.good() ? in.rdbuf() : nullptr) {}

// The text is not copied: next and end point into the caller's memory, which must outlive the
// Reading and the views it hands out.
Reading::Reading(std::string_view text) : next(text.data()), end(text.data() + text.size()) {}

// The minimum of 32 keeps the threshold window.size() / 16 in take_flat_object at 2 or more; below
// 16 it would be 0 and never ask for a refill.
Reading::Reading(std::istream &in, std::size_t window)
    : in(&in), pieces(in.good() ? &in : nullptr), window(window < 32 ? 32 : window) {}

// Moves the unread rest to the front of the window and reads behind it: with a window of 32 and 5
// characters unread, up to 27 more are read. Views into the window taken before are invalid
// afterwards. Once the stream is used up it returns false at once, even if unread characters
// remain.
bool Reading::refill() {
  if (!pieces) return false;
  const std::size_t kept = next && next != end ? static_cast<std::size_t>(end - next) : 0;
  if (kept > 0 && next != window.data()) std::memmove(window.data(), next, kept);
  pieces->read(window.data() + kept, static_cast<std::streamsize>(window.size() - kept));
  const auto got = static_cast<std::size_t>(pieces->gcount());
  if (got < window.size() - kept) pieces = nullptr;  // the stream's end (or its failure)
  next = window.data();
  end = next + kept + got;
  return next != end;
}

// Looks at the next character without consuming it, as 0 to 255, or -1 at the end. It needs a
// buffer, and the end clears that pointer, so it must not be called again after -1.
int Reading::peek_stream() {
  const int c = buffer->sgetc();
  if (c != std::char_traits<char>::eof()) return static_cast<unsigned char>(c);
  at_input_end();
  return -1;
}

// Reading straight from the buffer does not touch the stream's state, so the end is marked on the
// stream by hand.
void Reading::at_input_end() {
  in->setstate(std::ios::eofbit);
  buffer = nullptr;
}

// Only the first problem is kept, with the line reached then. When input ends inside a text, the
// enclosing objects report their own end too while they return, and must not replace the more
// exact message.
void Reading::report(const char *problem, bool stop) {
  if (outcome.complete) {
    outcome.complete = false;
    outcome.line = line;
    outcome.problem = problem;
  }
  if (stop) stopped = true;
}

// A true result must be paired with leave(). On refusal the depth is unchanged, so callers return
// without leaving.
bool Reading::enter() {
  if (depth >= Structure::max_depth) {
    report("objects and arrays nested too deeply", true);
    return false;
  }
  ++depth;
  return true;
}

namespace {

// What a character is to the reading of a flat object.
enum Flat_kind : std::uint8_t { blank = 1, newline = 2, ends_text = 4, ends_bare = 8 };
// Newline has its own bit apart from the blanks so that lines can be counted, and it ends a text
// for the same reason. A backslash ends a text but not a bare value.
constexpr std::array<std::uint8_t, 256> flat_kinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (const unsigned char c : {' ', '\t', '\r'}) kinds[c] = blank | ends_bare;
  kinds['\n'] = newline | ends_text | ends_bare;
  kinds['"'] = ends_text | ends_bare;
  kinds['\\'] = ends_text;
  for (const unsigned char c : {',', '{', '[', '}', ']'}) kinds[c] = ends_bare;
  return kinds;
}();
// Where char is signed, a byte from 0x80 on would be a negative index without the cast.
bool is_kind(char c, std::uint8_t kinds) { return (flat_kinds[static_cast<unsigned char>(c)] & kinds) != 0; }

// Eight characters at a time: a word's bytes marked by their high bits. The
// marks of bytes_of, bytes_below and bytes_above miss no byte asked for; a
// byte above the first one marked may be marked wrongly.
constexpr std::uint64_t ones = 0x0101010101010101u;
constexpr std::uint64_t high_bits = 0x8080808080808080u;
// Only in little-endian order is the first character in memory the lowest byte of the word, so
// that counting trailing zeros finds the earliest mark. Elsewhere the plain loops do the work.
constexpr bool words_in_order = std::endian::native == std::endian::little;
// The XOR turns a matching byte into 0, and subtracting 1 then sets its high bit. The borrow runs
// into the next byte, so a 0x01 right above a match is marked too.
constexpr std::uint64_t bytes_of(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (ones * c);
  return (x - ones) & ~x & high_bits;
}
// n up to 128.
constexpr std::uint64_t bytes_below(std::uint64_t word, unsigned char n) {
  // With n = 0x23, a quote (0x22) wraps to 0xFF and is marked, while 'A' (0x41) gives 0x1E and is
  // not. ~word drops bytes from 0x80 on.
  return (word - ones * n) & ~word & high_bits;
}
// n from 64 on (no byte below 128 carries).
constexpr std::uint64_t bytes_above(std::uint64_t word, unsigned char n) {
  // With n = 0x5A, 37 is added: '[' (0x5B) reaches 0x80 and is marked, 'Z' (0x5A) stops at 0x7F.
  // Bytes from 0x80 on are marked by the OR with word.
  return ((word + ones * (127 - n)) | word) & high_bits;
}
// Every byte that may end a text (a quote, a backslash, a newline): those
// up to the quote, and backslashes.
constexpr std::uint64_t may_end_text(std::uint64_t word) { return bytes_below(word, '"' + 1) | bytes_of(word, '\\'); }
// Every byte that may end a bare value: those up to ',', and from '[' on.
constexpr std::uint64_t may_end_bare(std::uint64_t word) {
  // Digits, '-', '.' and capitals lie between the two limits and are passed eight at a time;
  // lower-case letters are marked and then rejected by is_kind.
  return bytes_below(word, ',' + 1) | bytes_above(word, '[' - 1);
}

// The first character from at on whose kind is one of kinds; end for none.
template <typename May_be>
const char *find_kind(const char *at, const char *end, std::uint8_t kinds, May_be may_be) {
  // may_be may mark too many bytes but must miss none, since a word without marks is skipped
  // unseen. is_kind settles each candidate.
  if constexpr (words_in_order) {
    for (; end - at >= 8; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, sizeof word);
      // The lowest mark is the earliest character: a mark in byte 2 is bit 23, and 23 / 8 is 2.
      // marks & (marks - 1) removes it when is_kind says no.
      for (std::uint64_t marks = may_be(word); marks != 0; marks &= marks - 1) {
        const char *const c = at + std::countr_zero(marks) / 8;
        if (is_kind(*c, kinds)) return c;
      }
    }
  }
  while (at != end && !is_kind(*at, kinds)) ++at;
  return at;
}

// After the spaces from at on, eight at a time (at most seven left).
const char *after_spaces(const char *at, const char *end) {
  if constexpr (words_in_order) {
    for (; end - at >= 8; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, sizeof word);
      // The lowest differing bit lies in the first byte that is not a space. Four spaces and a
      // quote differ first at bit 33, and 33 / 8 is 4.
      if (const std::uint64_t other = word ^ (ones * ' ')) return at + std::countr_zero(other) / 8;
    }
  }
  return at;
}

}  // namespace

// All or nothing: next and line change only on success, so after false the caller can read the
// same object again the slow way. False covers nested values, escapes, a cut object and anything
// before the brace. The members are views into the text or window, listed in flat_members, and
// hold only until the next refill or the next call.
bool Reading::take_flat_object(std::span<const Flat_member> &members) {
  // Read by windows: the object whole in the window, when it fits the window.
  if (pieces && !stopped && static_cast<std::size_t>(end - next) < window.size() / 16) refill();
  if (stopped || next == end || *next != '{' || depth >= Structure::max_depth) return false;
  std::size_t count = 0;
  const auto take = [&](std::string_view key, std::string_view value) {
    // The list grows to 16, 48, then 112 places and is reused by later calls, so count and not its
    // size tells how many members are valid.
    if (count == flat_members.size()) flat_members.resize(2 * count + 16);
    flat_members[count++] = {key, value};
  };
  const char *at = next + 1;
  // Counted apart from line, so that an object given up halfway does not have its lines counted
  // twice.
  uint32_t lines = 0;
  const auto skip_blanks = [&] {
    // The - 1 after the indentation jump is made good by the loop's ++at.
    for (; at != end && is_kind(*at, blank | newline); ++at) {
      if (*at != '\n') continue;
      ++lines;
      // The indentation after it at once.
      at = after_spaces(at + 1, end) - 1;
    }
  };
  // A text from its opening quote on, without escapes; false when it has one or is cut.
  const auto quoted = [&](std::string_view &text) {
    const char *const start = ++at;
    for (;; ++at) {
      at = find_kind(at, end, ends_text, may_end_text);
      if (at == end || *at == '\\') return false;
      if (*at == '"') {
        text = {start, static_cast<std::size_t>(at - start)};
        ++at;
        return true;
      }
      // Of the characters that end a text only a newline is left here; it stays part of the text.
      ++lines;
    }
  };
  skip_blanks();
  if (at != end && *at == '}') {
    ++at;
  } else {
    for (;;) {
      std::string_view key, value;
      if (at == end || *at != '"' || !quoted(key)) return false;
      // The third character must exist and not be blank, so no further skipping is needed before
      // the value.
      if (end - at > 2 && at[0] == ':' && at[1] == ' ' && !is_kind(at[2], blank | newline)) {
        at += 2;  // the usual separator
      } else {
        skip_blanks();
        if (at == end || *at != ':') return false;
        ++at;
        skip_blanks();
        if (at == end) return false;
      }
      if (*at == '"') {
        if (!quoted(value)) return false;
        take(key, value);
      } else {
        // A bare value's characters up to what ends it; a bare null stores nothing.
        const char *const start = at;
        at = find_kind(at, end, ends_bare, may_end_bare);
        value = {start, static_cast<std::size_t>(at - start)};
        // Empty when the value starts with '{' or '[', which leaves nested structures to
        // read_nested, or when a comma or closing brace follows the colon.
        if (value.empty()) return false;
        if (value != "null") take(key, value);
      }
      // The usual end of a member: a comma, a newline and the next line's indentation.
      if (end - at > 1 && at[0] == ',' && at[1] == '\n') {
        ++lines;
        at = after_spaces(at + 2, end);
        skip_blanks();
        continue;
      }
      skip_blanks();
      if (at == end) return false;
      if (*at == '}') {
        ++at;
        break;
      }
      if (*at != ',') return false;
      ++at;
      skip_blanks();
    }
  }
  next = at;
  line += lines;
  members = {flat_members.data(), count};
  return true;
}

// Appends to text without clearing it, so callers pass an empty string to get the text alone.
// Whatever precedes the opening quote is skipped.
void Reading::read_quoted_string(std::string &text) {
  for (int c = get(); c != '"'; c = get())
    if (c < 0) return;        // no opening quote before the end
  uint32_t pending_high = 0;  // a high surrogate waiting for its low half
  // A high half with no low half after it is written by itself. This has to happen before anything
  // else is appended, or the order of the text would change.
  auto flush_pending = [&] {
    if (pending_high) append_utf8(text, pending_high);
    pending_high = 0;
  };
  for (;;) {
    // A run of plain characters at once.
    const std::string_view run = take_run([](unsigned char c) { return c == '"' || c == '\\'; });
    if (!run.empty()) {
      flush_pending();
      text += run;
    }
    int c = get();
    if (c < 0) {
      flush_pending();
      report("the input ends inside a text", false);
      return;
    }
    if (c == '"') break;
    // A plain character can still arrive here, when take_run returned no run that covers it.
    if (c != '\\') {
      flush_pending();
      text += static_cast<char>(c);
      continue;
    }
    c = get();
    if (c < 0) continue;  // reported on the next round
    if (c != 'u') flush_pending();
    switch (c) {
      case 'a':
        text += '\a';
        break;
      case 'b':
        text += '\b';
        break;
      case 'f':
        text += '\f';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case 'u': {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
          const int following = peek();  // -1 at the end
          const int digit = following < 0 ? -1 : ascii::hex_digit_value(static_cast<char>(following));
          if (digit < 0) break;
          get();
          value = value * 16 + static_cast<uint32_t>(digit);
        }
        if (value >= 0xDC00 && value <= 0xDFFF && pending_high) {
          append_utf8(text, 0x10000 + ((pending_high - 0xD800) << 10) + (value - 0xDC00));
          pending_high = 0;
        } else {
          flush_pending();
          if (value >= 0xD800 && value <= 0xDBFF)
            pending_high = value;
          else if (value != 0)
            append_utf8(text, value);
        }
        break;
      }
      // Any other escaped character stands for itself, which covers the quote, the backslash and
      // the slash.
      default:
        text += static_cast<char>(c);
    }
  }
  flush_pending();
}

// ---- Structure -----------------------------------------------------------------

Structure::Structure(std::string key) : key(std::move(key)) {}
Structure::~Structure() = default;

// Appends to the buffer and returns a pointer into it, valid only until the buffer changes.
const char *Structure::key_string(std::string &buffer) const {
  buffer += key;
  return buffer.c_str();
}

const char *Structure::label_string(std::string &buffer) const { return key_string(buffer); }

bool Structure::is_key_cstr(const char *other) const { return other && key == other; }
bool Structure::is_key_string(const std::string &other) const { return key == other; }

std::istream &Structure::read(std::istream &in) {
  Reading reading(in);
  read_nested(reading);
  outcome = reading.outcome;
  return in;
}

void Structure::read(std::string_view text) {
  Reading reading(text);
  read_nested(reading);
  outcome = reading.outcome;
}

// Whole windows are taken from the stream, so its position afterwards may lie beyond the end of
// the structure.
void Structure::read_by_windows(std::istream &in, std::size_t window) {
  Reading reading(in, window);
  read_nested(reading);
  outcome = reading.outcome;
}

// ---- Object --------------------------------------------------------------------

Object::Object(std::string key) : Structure(key), Data_record(key) {}
Object::~Object() = default;

// With no structure of its own to offer, nested values are read into a temporary one by
// read_member_value.
Structure *Object::provide_structure(const std::string &) { return nullptr; }

// The pairs hold plain pointers to the section's entries, so they must be rebuilt when those
// entries or the current section change. On an early return the list is empty and store uses the
// section instead.
void Object::bind_declared_members() {
  bound_members.clear();
  next_bound = 0;
  const VV_Section *section = get_current_section();
  if (get_primary_section_name().empty() || !section) return;
  for_each_item(section->get_entries(), [&](Item *item) {
    std::string key;
    static_cast<const VV_abstract_entry *>(item)->get_key(key);
    // The entry a look-up of the key finds.
    if (VV_abstract_entry *entry = section->find_entry(key)) bound_members.emplace_back(key, entry);
  });
}

// The search starts after the last hit and wraps round, so members arriving in declared order
// match at the first comparison. With 5 entries and next_bound 4 it tries 4, 0, 1, 2, 3.
// next_bound stays below the count.
VV_abstract_entry *Object::bound_entry(std::string_view member_key) {
  const std::size_t count = bound_members.size();
  for (std::size_t i = 0, at = next_bound; i < count; ++i, at = at + 1 == count ? 0 : at + 1)
    if (bound_members[at].first == member_key) {
      next_bound = at + 1 == count ? 0 : at + 1;
      return bound_members[at].second;
    }
  return nullptr;
}

// Values are kept as text, numbers included. The view is copied into a string for a bound entry
// because the window beneath it may be overwritten later.
void Object::store(std::string_view member_key, std::string_view value) {
  if (VV_abstract_entry *entry = bound_entry(member_key)) {
    entry->set_string(std::string(value));
    entry->set_encountered(true);
    return;
  }
  if (get_primary_section_name().empty()) return;  // an object without a section keeps nothing
  if (VV_Section *section = get_current_section()) section->add_entry(member_key, value, false);
}

bool Object::read_nested(Reading &reading) {
  if (std::span<const Flat_member> members; reading.take_flat_object(members)) {
    store_members(members);
    return true;
  }
  for (int c = reading.get(); c != '{'; c = reading.get())
    if (c < 0) return false;
  if (!reading.enter()) return false;
  bool finished = false;
  std::string member_key;
  while (!finished) {
    const int c = reading.peek();
    if (c < 0) break;
    if (c == '"') {
      // read_quoted_string appends, so the previous member's key has to go first.
      member_key.clear();
      reading.read_quoted_string(member_key);
      for (int d = reading.get(); d != ':' && d >= 0; d = reading.get()) {}
      // Stops before the comma or the closing brace without consuming it, so this loop still sees
      // the brace that ends the object.
      read_member_value(reading, member_key);
    } else if (reading.take_run([](unsigned char d) { return d == '"' || d == '}'; }).empty()) {
      // What stands between members (a run of it at once in memory).
      reading.get();
      if (c == '}') finished = true;
    }
  }
  reading.leave();
  if (!finished) reading.report("the input ends inside an object", false);
  return finished;
}

// Must run before the Reading moves on, as the members are views that a refill invalidates.
void Object::store_members(std::span<const Flat_member> members) {
  for (const Flat_member &member : members) store(member.key, member.value);
}

// Gathers a bare value in value over as many rounds as it takes: 1, 2, '.', 5 arriving singly give
// 12.5. Returns true at the end of the enclosing structure or input, false at a comma.
bool Object::read_member_value(Reading &reading, const std::string &member_key) {
  std::string value;
  // A bare value (number, true, false) is stored when it ends, at a comma or
  // at the end of the enclosing structure; a bare null is not.
  auto store_bare = [&] {
    if (!value.empty() && value != "null") store(member_key, value);
  };
  for (;;) {
    const int c = reading.peek();
    // The ']' may also be the one Array::read_nested leaves unconsumed. value is then empty,
    // nothing is stored, and Object::read_nested skips the bracket.
    if (c < 0 || c == '}' || c == ']') {
      store_bare();
      return true;
    }
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        reading.get();
        break;
      case '"':
        reading.read_quoted_string(value);
        store(member_key, value);
        // Without this, store_bare would store the text a second time at the comma. A quoted
        // "null" is stored, unlike a bare one.
        value.clear();
        break;
      case ',':
        store_bare();
        return false;
      case '{':
      case '[': {
        // Even a structure nobody asked for is read in full, so that its commas and braces are not
        // taken for those of the enclosing object. The generic one is destroyed at the end of this
        // block.
        Structure *structure = provide_structure(member_key);
        std::unique_ptr<Structure> generic;
        if (structure) {
          if (auto *object = dynamic_cast<Object *>(structure)) object->expect_structure(false);
        } else {
          if (c == '{')
            generic = std::make_unique<Object>(member_key);
          else
            generic = std::make_unique<Array>(member_key);
          structure = generic.get();
        }
        // A structure that was cut short is not committed.
        if (structure->read_nested(reading)) structure->commit();
        break;
      }
      default: {
        // A bare value's characters up to what ends it.
        const std::string_view run = reading.take_run([](unsigned char d) {
          return d == ' ' || d == '\t' || d == '\n' || d == '\r' || d == '"' || d == ',' || d == '{' || d == '[' ||
                 d == '}' || d == ']';
        });
        if (run.empty())
          value += static_cast<char>(reading.get());
        else
          value += run;
      }
    }
  }
}

// Gives one object per section, {"section":{"key":"value"}}, without whitespace. Values are quoted
// whatever they hold, so 5 is written as "5".
bool Object::write(std::ostream &out) const {
  out << '{';
  bool first_section = true;
  for_each_item(get_sections(), [&](Item *item) {
    const auto *section = static_cast<const VV_Section *>(item);
    if (!first_section) out << ',';
    first_section = false;
    write_quoted(out, section->get_name());
    out << ":{";
    bool first_entry = true;
    for_each_item(section->get_entries(), [&](Item *entry_item) {
      const auto *entry = static_cast<const VV_abstract_entry *>(entry_item);
      std::string entry_key;
      std::string entry_value;
      entry->get_key(entry_key);
      entry->append_to_string(entry_value);
      if (!first_entry) out << ',';
      first_entry = false;
      write_quoted(out, entry_key);
      out << ':';
      write_quoted(out, entry_value);
    });
    out << '}';
  });
  out << '}';
  return out.good();
}

// ---- Array ---------------------------------------------------------------------

Object::Array::Array(std::string key) : Structure(std::move(key)) {}
Object::Array::~Array() = default;

std::unique_ptr<Object> Object::Array::provide_element() { return nullptr; }

// The parameter owns the element, so by default a committed element is destroyed on return.
void Object::Array::release(std::unique_ptr<Object>) {}

// The pointer is taken before release() empties the unique_ptr; the caller gets it without
// ownership.
Object *Object::Array::append(std::unique_ptr<Object> element) {
  Object *appended = element.get();
  elements.append(element.release());
  return appended;
}

bool Object::Array::read_nested(Reading &reading) {
  for (int c = reading.peek(); c != '['; c = reading.peek()) {
    if (c < 0) return false;
    reading.get();
  }
  reading.get();
  if (!reading.enter()) return false;
  bool finished = false;
  for (;;) {
    const int c = reading.peek();
    if (c < 0) break;
    if (c == ']') {
      finished = true;
      break;  // the enclosing object consumes it
    }
    // Only objects become elements: [1, {"a":2}] yields one, and the number and comma are skipped.
    if (c != '{') {
      // What stands between elements (a run of it at once in memory).
      if (reading.take_run([](unsigned char d) { return d == '{' || d == ']'; }).empty()) reading.get();
      continue;
    }
    std::unique_ptr<Object> element = provide_element();
    if (!element)
      element = std::make_unique<Object>(std::string());
    else if (!element->has_structure())
      element->expect_structure(false);
    if (!element->read_nested(reading)) break;  // cut short: neither committed nor kept
    // A true commit hands the element to release; otherwise it is kept in elements, where write
    // finds it.
    if (element->commit())
      release(std::move(element));
    else
      append(std::move(element));
  }
  reading.leave();
  if (!finished) reading.report("the input ends inside an array", false);
  return finished;
}

// Each element writes itself; an empty array gives [].
bool Object::Array::write(std::ostream &out) const {
  out << '[';
  bool first = true;
  for_each_item(elements, [&](Item *item) {
    if (!first) out << ',';
    first = false;
    item->write(out);
  });
  out << ']';
  return out.good();
}

}  // namespace ORVEX::JSON
