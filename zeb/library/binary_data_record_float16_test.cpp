// Series stored as 16-bit floats, against numpy's float16.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/numeric/float16.h"
#include "orvex/quality/quality.h"
#include "zeb/library/binary_data_record.h"
#include "zeb/library/database_file.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace ZEB;

TEST(Binary_data_record_clad, Float16StorageAgreesWithNumpy) {
  const std::vector<float> values = {0.0f, 1.0f, -2.5f, 3.14159f, 1000.0f, 0.0001f, 65504.0f, 12.345f};
  std::vector<std::string> arguments;
  for (const float v : values) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    arguments.emplace_back(text);
  }
  std::vector<std::string> argv = {zeb_test::python, std::string(TESTDATA_DIR) + "/float16_reference.py"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const test_support::Program_output reference = test_support::run_program(argv);
  ASSERT_EQ(reference.status, 0) << "float16_reference.py needs python3-numpy";
  std::istringstream lines(reference.output);
  for (const float v : values) {
    std::string bits_text, value_text;
    lines >> bits_text >> value_text;
    const auto bits = static_cast<std::uint16_t>(std::stoul(bits_text, nullptr, 16));
    const float numpy_value = std::stof(value_text.substr(value_text.find('(') + 1));
    // Reading a 16-bit pattern agrees with numpy exactly; writing truncates
    // where numpy rounds to nearest, so it lies at most one step below.
    EXPECT_EQ(ORVEX::float16_to_float32(bits), numpy_value) << v;
    const std::uint16_t ours = ORVEX::float32_to_float16(v);
    if (numpy_value == v)
      EXPECT_EQ(ours, bits) << v;
    else
      EXPECT_LE(bits - ours, 1) << v;
  }

  // A record whose values keep 3 significant digits is written as 16-bit floats
  // and reads back numpy's values; the decision is taken once.
  zeb_test::Temp_path path("float16_series");
  const std::vector<float> kept = {1.0f, -2.5f, 1000.0f, 65504.0f};
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), true);
    file.initialize();
    const Data_record_creation_layout layout(0x28, 0x8D000001, 0x2043, UT_day, 0, 0);
    auto record = std::make_unique<Binary_data_record_clad>(layout, 2005001.0, true);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      ORVEX::Quality_clad quality(0);
      record->set_at(static_cast<std::int32_t>(i), kept[i], quality, true);
    }
    EXPECT_TRUE(record->stores_float16());
    EXPECT_EQ(record->get_code_for_writing() & 0x70, 0x30);
    file.append_record(std::move(record), false);
  }
  Database_file file(path.c_str(), ORVEX::binary_mode_read, true);
  file.initialize();
  file.goto_BOF();
  Binary_data_record_cowl *read = file.goto_next_data_record();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_code() & 0x70, 0x30);
  ASSERT_EQ(read->get_values().size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(read->value_at(static_cast<std::int32_t>(i)), kept[i]);

  // Values that do not keep their precision keep the series in float32.
  Binary_data_record_clad imprecise(Data_record_creation_layout(0x28, 0x8D000001, 0x2043, UT_day, 0, 0), 2005001.0,
                                    true);
  ORVEX::Quality_clad quality(0);
  imprecise.set_at(0, 12.345f, quality, true);
  imprecise.set_at(1, 0.0001f, quality, true);
  EXPECT_FALSE(imprecise.stores_float16());
  EXPECT_EQ(imprecise.get_code_for_writing() & 0x70, 0x20);
}

}  // namespace
