// Counts of numbered sections read from damaged count lines.
#include "orvex/parameters/vv_data_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "orvex/container/bidirectional_list.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"

namespace {

using namespace ORVEX;

class Counted_record : public Data_record {
public:
  Counted_record() : Data_record("main") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    family = expect_enumerated_section(std::make_unique<VV_container_enumerated_section>("layer", layers, true));
    set_has_structure(true);
    return true;
  }
  Bidirectional_list layers{false, true};
  VV_enumerated_section *family = nullptr;
};

TEST(VV_Data_source, ACountLineBeyondSixteenBitsGivesNoElementsAlsoThroughItsEntry) {
  // 367018 wraps to 39338 in 16 bits: the count entry must not bring that
  // back after the bound refused it.
  std::istringstream text("[main]\nlayer:count=367018\nlayer:count=4\n");
  Counted_record record;
  record.get_start();
  VV_File reader(nullptr);
  reader.read(text, record, false, false);
  ASSERT_NE(record.family, nullptr);
  EXPECT_EQ(record.family->get_count(), 4);
}

}  // namespace
