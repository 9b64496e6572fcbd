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

class Top final : public ORVEX::JSON::Object {
public:
  Top() : Object("top") {}
  ORVEX::JSON::Structure *provide_structure(const std::string &key) override {
    if (key == "list") return &list;
    if (key == "inner") return &inner;
    return nullptr;
  }
  List list;
  Element inner;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream in{std::string(fuzz_support::text_of(data, size))};
  Top top;
  top.read(in);
  std::ostringstream out;
  top.write(out);
  top.list.write(out);
  return 0;
}
