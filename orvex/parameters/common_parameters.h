#pragma once
// The header values every parameter file carries: a description in its
// primary section and a section "version" with a version code and the build
// date of the program that last wrote the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/data_record.h"

// The program's build date in the compiler's date form ("Jul 11 2022").
// Defining ORVEX_BUILD_DATE when compiling common_parameters.cpp (or setting
// SOURCE_DATE_EPOCH, which the compiler honours) fixes it for reproducible
// builds.
const char *program_build_date_text();

class Common_parameters {
public:
  explicit Common_parameters(int32_t code);
  virtual ~Common_parameters() = default;

  virtual const std::string &get_description() const { return description; }
  virtual int32_t get_code() const { return code; }
  // The kind given to the constructor: 0 when the file has no document folder
  // of its own to carry along (a scenario has 1).
  virtual int32_t get_associated_directory_kind() const { return code; }

  // The date code YYYYDDD of a compiler date text; 0 when it does not read.
  static int32_t date_code_of_compiler_date(const char *text);

  int32_t code;
  std::string description;
  uint32_t version_code = 0;
  ORVEX::Date_clad_32 program_date{0};  // build date of the program that last wrote the file
  ORVEX::Date_clad_32 build_date{0};    // build date of this program
  std::wstring wide_text;
};

class Common_parameters_data_record : public ORVEX::Data_record, public Common_parameters {
public:
  Common_parameters_data_record(int32_t code, std::string_view primary_section_name);

  // The header's form: the version code and the program date (the newest),
  // or the older generation's sections "version" (major, release, minor)
  // and "GUI" (window place and active page), then "description".
  enum class Header_strategy : uint8_t { version_code, version_and_GUI };
  Header_strategy header_strategy = Header_strategy::version_code;
  struct Older_header {
    uint8_t major = 0, release = 0, minor = 0;  // of the file; the program's before writing
    int16_t top = 0, left = 0, width = 0, height = 0, activepageindex = 0;
  };
  Older_header older_header;
  // The version an older header is written with.
  uint8_t program_major = 0, program_release = 0, program_minor = 0;
  void use_older_header(uint8_t major, uint8_t release, uint8_t minor) {
    header_strategy = Header_strategy::version_and_GUI;
    program_major = major;
    program_release = release;
    program_minor = minor;
  }

  // The header entries, then setup_parameters; sets has-structure.
  bool expect_structure(bool for_write) override;
  // Before writing: the program date becomes the build date.
  bool set_start() override;
  // Declares "description" in the current section; derived records declare
  // their own sections and entries (calling this to keep "description").
  virtual bool setup_parameters(ORVEX::Data_record &record, bool for_write);
};
