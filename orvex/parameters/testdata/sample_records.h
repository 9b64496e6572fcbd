#pragma once
// Records used by the parameter-file tests: a soil-like record with one entry
// of every kind and a numbered family of layers.

#include <cstdint>
#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/parameters/common_parameters.h"
#include "orvex/parameters/data_record.h"
#include "orvex/quality/enum_abstract.h"
#include "orvex/units/units_clad.h"

namespace test_records {

class Texture : public Enum_abstract {
public:
  Texture() : Enum_abstract(labels) {}
  int32_t get_int32() const override { return value; }
  int32_t set_int32(int32_t v) override { return value = v; }
  int32_t value = 0;

private:
  static constexpr const char *labels[] = {"sand", "loam", "clay_loam", nullptr};
};

// One element of the layer family: declares its entries in its own section.
class Layer : public ORVEX::Item {
public:
  explicit Layer(float thickness = 0.0f) : thickness(thickness) {}
  bool setup_structure(ORVEX::Data_record &record, bool) override {
    record.expect_float32("thickness", thickness);
    return true;
  }
  float thickness;
};

// Creates missing layers while reading, as the model's parameter classes do.
class Layer_family : public ORVEX::VV_container_enumerated_section {
public:
  explicit Layer_family(ORVEX::Container &layers) : VV_container_enumerated_section("layer", layers, true) {}
  bool setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) override {
    if (!for_write) {
      // Counted once a pass (a count walks the whole list).
      if (index <= 1) layers = container.count();
      for (; layers < index; ++layers) container.append(new Layer);
    }
    return VV_container_enumerated_section::setup_element_structure(record, for_write, index);
  }

private:
  uint32_t layers = 0;
};

// A list that adds up the links its walks follow: a count, a get_at and an
// iterator's jump walk from the head, a step goes one link on. A pass that
// steps from item to item costs as many links as there are items; one that
// starts again at the head for each item costs their square.
class Counted_list : public ORVEX::Bidirectional_list {
public:
  uint32_t count() const override {
    const uint32_t n = Bidirectional_list::count();
    links += n;
    return n;
  }
  ORVEX::Item *get_at(uint32_t index) const override {
    links += index + 1u;
    return Bidirectional_list::get_at(index);
  }
  std::unique_ptr<ORVEX::Container::Iterator> iterator() const override {
    return std::make_unique<Counted_iterator>(const_cast<Counted_list &>(*this));
  }

  mutable uint64_t links = 0;

private:
  class Counted_iterator : public Bidirectional_list::Iterator {
  public:
    explicit Counted_iterator(Counted_list &list) : Bidirectional_list::Iterator(list), counted(list) {}
    ORVEX::Item *Ith(uint32_t index) override {
      counted.links += index + 1u;
      return Bidirectional_list::Iterator::Ith(index);
    }
    ORVEX::Item *next() override {
      ++counted.links;
      return Bidirectional_list::Iterator::next();
    }
    ORVEX::Item *prev() override {
      ++counted.links;
      return Bidirectional_list::Iterator::prev();
    }

  private:
    Counted_list &counted;
  };
};

// A record with primary section "soil".
class Soil_record : public Common_parameters_data_record {
public:
  Soil_record() : Common_parameters_data_record(0, "soil") {}

  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override {
    Common_parameters_data_record::setup_parameters(record, for_write);
    record.expect_string("name", name, 40);
    record.expect_float32("pH", pH);
    record.expect_int16("number_layers", number_layers);
    record.set_current_section("options");
    record.expect_bool("irrigated", irrigated, ORVEX::VV_bool_entry::form_true_false);
    record.expect_enum("texture", texture);
    record.set_current_section(get_primary_section_name());
    if (with_layers) record.expect_enumerated_section(std::make_unique<Layer_family>(layers));
    return true;
  }

  std::string name;
  float pH = 7.0f;
  int16_t number_layers = 0;
  bool irrigated = false;
  Texture texture;
  Counted_list layers;
  bool with_layers = true;
};

// One entry of every kind, in the primary section "all".
class Every_kind_record : public ORVEX::Data_record {
public:
  Every_kind_record() : Data_record("all") {}

  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_string("string", text, 40, "Caption", "Hint");
    expect_directory_entry_name("path", path, 255);
    expect_int8("int8", i8);
    expect_int16("int16", i16);
    expect_int32("int32", i32);
    expect_nat8("nat8", n8, 16);
    expect_nat16("nat16", n16, 2);
    expect_nat32("nat32", n32, 10);
    expect_float32("float32", f32);
    expect_float64("float64", f64);
    expect_bool("bool", flag, ORVEX::VV_bool_entry::form_True_False);
    expect_date("date", date);
    expect_enum("enum", texture);
    expect_units("units", units);
    expect_units("undescribed_units", undescribed_units);
    expect_verbose(verbose, "verbose");
    set_has_structure(true);
    return true;
  }

  std::string text = "Clay loam";
  ORVEX::OS::Directory_entry_name_concrete path{"C:\\Simulation\\Database\\base.VD_soil", ORVEX::OS::entry_type_file};
  int8_t i8 = -8;
  int16_t i16 = -1600;
  int32_t i32 = -320000;
  uint8_t n8 = 255;
  uint16_t n16 = 5;
  uint32_t n32 = 4000000000u;
  float f32 = 0.1f;
  double f64 = 0.1;
  bool flag = true;
  ORVEX::Date_clad_32 date{2022192};
  Texture texture;
  ORVEX::Units_clad units{0x2043};
  ORVEX::Units_clad undescribed_units{0xFFFF};
  bool verbose = true;
};

}  // namespace test_records
