#pragma once
// Test helpers of the soil convertor: soil files checked by Python's
// configparser and read back into the model's soil class.

#include <gtest/gtest.h>

#include <string>

#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"

namespace brambolet_test {

// The sections of the soil file as Python's configparser reads it (comma
// separated), or the parser's complaint.
inline std::string configparser_sections(const std::string &path) {
  const auto read = test_support::run_program({"/usr/bin/python3", "-c",
                                               "import configparser, sys\n"
                                               "c = configparser.ConfigParser(strict=False, interpolation=None)\n"
                                               "c.read_file(open(sys.argv[1], encoding='latin-1'))\n"
                                               "print(','.join(c.sections()))",
                                               path},
                                              {true, {}});
  EXPECT_EQ(read.status, 0) << path << ": " << read.output;
  return read.output;
}

// Reads the soil file into the soil record; whether that worked.
template <typename Soil>
bool read_soil(const std::string &path, Soil &soil) {
  ORVEX::VV_File file(path.c_str());
  return file.get(soil);
}

}  // namespace brambolet_test
