// Fuzz target: a JSON text read into an object with declared members, a
// nested typed object and a typed array.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "orvex/JSON/json.h"
#include "platform/os/testdata/fuzz_support.h"

namespace {

class Element final : public ORVEX::JSON::Object {
public:
  Element() : Object("element") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_float32("v", value);
    expect_string("t", text, 8);
    set_has_structure(true);
    return true;
  }
  float value = 0;
  std::string text;
};

class List final : public ORVEX::JSON::Object::Array {
public:
  List() : Array("list") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override { return std::make_unique<Element>(); }
};

// Elements that take care of themselves, handed out again once released.
class Reused_element final : public ORVEX::JSON::Object {
public:
  Reused_element() : Object("reused") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_float32("v", value);
    set_has_structure(true);
    return true;
  }
  bool commit() override { return true; }
  float value = 0;
};

class Reusing_list final : public ORVEX::JSON::Object::Array {
public:
  Reusing_list() : Array("reusing") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override {
    if (spare) return std::move(spare);
    return std::make_unique<Reused_element>();
  }
  void release(std::unique_ptr<ORVEX::JSON::Object> element) override { spare = std::move(element); }
  std::unique_ptr<ORVEX::JSON::Object> spare;
};

class Top final : public ORVEX::JSON::Object {
public:
  Top() : Object("top") {}
  ORVEX::JSON::Structure *provide_structure(const std::string &key) override {
    if (key == "list") return &list;
    if (key == "reusing") return &reusing;
    if (key == "inner") return &inner;
    return nullptr;
  }
  List list;
  Reusing_list reusing;
  Element inner;
};

// What reading the text gave: the top object and its list written, and the outcome.
std::string read_back(Top &top) {
  std::ostringstream out;
  top.write(out);
  top.list.write(out);
  const ORVEX::JSON::Read_outcome &outcome = top.get_read_outcome();
  out << outcome.complete << ' ' << outcome.line << ' ' << outcome.problem;
  return out.str();
}

}  // namespace

// The text read from a stream, from memory and by windows of a size the
// text's length picks: the readings must agree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(fuzz_support::text_of(data, size));
  std::istringstream in{text};
  Top streamed;
  streamed.read(in);
  const std::string expected = read_back(streamed);
  Top in_memory;
  in_memory.read(std::string_view(text));
  if (read_back(in_memory) != expected) __builtin_trap();
  std::istringstream windowed_in{text};
  Top by_windows;
  by_windows.read_by_windows(windowed_in, 32 + text.size() % 61);
  if (read_back(by_windows) != expected) __builtin_trap();
  return 0;
}
