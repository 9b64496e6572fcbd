#pragma once
// A small streaming JSON object model. An object is at the same time a
// Data_record: the members a class wants are declared with the record's entry
// declarations (expect_float32, expect_string ...) and receive the member
// values through those entries; members nobody declared are kept as text.
// Nested objects and arrays are handed to typed structures supplied by the
// virtual provide operations; a structure is committed once read.

#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"
#include "orvex/parameters/data_record.h"

namespace ORVEX::JSON {

class Reading;

// A member of a flat object: its key and the text its value stores.
struct Flat_member {
  std::string_view key;
  std::string_view value;
};

// How the last top-level read ended. Malformed text is skipped; only input
// that ends inside an object, array or text, or nesting too deep, is reported.
struct Read_outcome {
  bool complete = true;
  uint32_t line = 0;    // where the problem was met (1 = first line)
  std::string problem;  // empty when complete
};

class Structure : public Item {
public:
  // Nesting of objects and arrays beyond this ends reading with a problem.
  static constexpr uint32_t max_depth = 200;

  explicit Structure(std::string key);
  ~Structure() override;

  const std::string &get_key() const { return key; }
  const char *key_string(std::string &buffer) const override;
  const char *label_string(std::string &buffer) const override;
  bool is_key_cstr(const char *other) const override;
  bool is_key_string(const std::string &other) const override;

  // Reads the structure from text; how it ended is get_read_outcome.
  std::istream &read(std::istream &in);
  // The same from text in memory.
  void read(std::string_view text);
  // Reads the structure from the stream, which is read to its end a window
  // of text at a time.
  void read_by_windows(std::istream &in, std::size_t window = std::size_t{1} << 20);
  const Read_outcome &get_read_outcome() const { return outcome; }
  // Called once the structure has been read completely (never for one that
  // the input cut short). True: the structure has taken care of itself and
  // an enclosing array does not store it.
  virtual bool commit() { return false; }

  // Reads the structure as a nested value of the reading in progress; true
  // when its closing brace or bracket was met.
  virtual bool read_nested(Reading &reading) = 0;

private:
  std::string key;
  Read_outcome outcome;
};

class Object : public Structure, public Data_record {
public:
  class Array;

  explicit Object(std::string key);
  ~Object() override;

  bool read_nested(Reading &reading) override;
  // {"key":{"member":"value",...}} for each section of the record.
  bool write(std::ostream &out) const override;

  // The structure that receives the object or array standing as the value of
  // member key; the provider keeps ownership. Base: none (the value is read
  // and dropped).
  virtual Structure *provide_structure(const std::string &member_key);

protected:
  // Stores a member value read: through the bound entry of the key, else the
  // current section's entry of the key (added when missing). A class may take
  // members into fields of its own, stored as their entries would store them.
  virtual void store(std::string_view member_key, std::string_view value);
  // Stores the members of a flat object read whole, in order; base: each
  // through store.
  virtual void store_members(std::span<const Flat_member> members);
  // Binds the key of each entry of the current section to the entry, so that
  // the members read are stored without looking their keys up. For a class
  // whose declared entries stay while it reads: called once its structure is
  // declared.
  void bind_declared_members();

private:
  // The bound entry of the key; none when the key is not bound.
  VV_abstract_entry *bound_entry(std::string_view member_key);
  std::vector<std::pair<std::string, VV_abstract_entry *>> bound_members;
  std::size_t next_bound = 0;  // where the next member's key is looked for first: members come in order

  // True when the enclosing structure ends here ("}" or "]" next).
  bool read_member_value(Reading &reading, const std::string &member_key);
};

class Object::Array : public Structure {
public:
  explicit Array(std::string key);
  ~Array() override;

  bool read_nested(Reading &reading) override;
  bool write(std::ostream &out) const override;

  // A new typed object for the next element; base: none (the element is read
  // and dropped).
  virtual std::unique_ptr<Object> provide_element();
  // Takes the element into the element list; returns it.
  virtual Object *append(std::unique_ptr<Object> element);
  // Takes back an element that took care of itself (its commit answered
  // true), so that provide_element may hand it out again; base: destroys it.
  // An element handed out again keeps its declared structure.
  virtual void release(std::unique_ptr<Object> element);
  const Bidirectional_list &get_elements() const { return elements; }

private:
  Bidirectional_list elements{false, true};
};

// The state of one reading: the text in memory or the stream, the line, the
// nesting depth and the first problem met.
class Reading {
public:
  // Reads the stream's buffer directly, a character at a time.
  explicit Reading(std::istream &in);
  // Reads text in memory (which outlives the reading).
  explicit Reading(std::string_view text);
  // Reads the stream to its end a window of text at a time (of window
  // bytes), as text in memory. A flat object is read whole when it lies
  // within a sixteenth of the window.
  Reading(std::istream &in, std::size_t window);
  // The next character, or -1 at the end of the input or once stopped.
  int peek() {
    if (stopped) return -1;
    if (next != end) return static_cast<unsigned char>(*next);
    if (buffer) return peek_stream();
    return pieces && refill() ? static_cast<unsigned char>(*next) : -1;
  }
  int get() {
    const int c = peek();
    if (c < 0) return -1;
    if (next != end)
      ++next;
    else
      buffer->sbumpc();
    if (c == '\n') ++line;
    return c;
  }
  bool at_end() { return peek() < 0; }
  // Text in memory: the characters from the next one up to the first that
  // stops(c) answers true for (or the end), consumed. A stream: none.
  template <typename Stops>
  std::string_view take_run(Stops &&stops) {
    if (stopped) return {};
    const char *const start = next;
    for (; next != end && !stops(static_cast<unsigned char>(*next)); ++next)
      if (*next == '\n') ++line;
    return {start, static_cast<std::size_t>(next - start)};
  }
  // Text in memory: when the next character opens a flat object, one whose
  // members are "key": value separated by commas, with only blanks between
  // its parts, each text without an escape and each bare value followed by
  // a comma or the closing brace, reads it whole: members receives what
  // reading it character by character would store, in order (views into the
  // text, valid until the next call). False, with nothing consumed, for any
  // other text and for a stream.
  bool take_flat_object(std::span<const Flat_member> &members);
  // Marks the first problem; a stopping one ends all further reading.
  void report(const char *problem, bool stop);
  bool enter();  // false (and reading stopped) when nesting gets too deep
  void leave() { --depth; }
  // Reads a quoted text (after the opening quote has been consumed or skipped
  // to) and appends it to text.
  void read_quoted_string(std::string &text);
  Read_outcome outcome;

private:
  int peek_stream();    // the stream's next character, or -1 at its end
  void at_input_end();  // marks the stream at its end
  // Read by windows: keeps the text from next on, at the window's start, and
  // reads more after it; false when nothing is left to read.
  bool refill();
  std::istream *in = nullptr;
  std::streambuf *buffer = nullptr;  // none for text in memory and when the stream was not good
  const char *next = nullptr;        // text in memory: the next character
  const char *end = nullptr;         // and the end
  uint32_t line = 1;
  uint32_t depth = 0;
  bool stopped = false;
  std::vector<Flat_member> flat_members;  // room for the members of the flat object read last
  std::istream *pieces = nullptr;         // the stream read by windows (none: another reading)
  std::vector<char> window;
};

// Appends a code point as UTF-8.
void append_utf8(std::string &text, uint32_t code_point);

}  // namespace ORVEX::JSON
