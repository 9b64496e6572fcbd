#pragma once
// How the tests, fuzz targets and benchmarks write a document or a response
// file: through the document door (ORVEX::Document_save), as a console run
// saves (waiting for another program's lock, saying so), with no run inputs
// of their own.

#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/run_inputs.h"

namespace test_support {

// A door for a test's fixture; a window's save (never waiting) on request.
inline ORVEX::Document_save fixture_door(
    ORVEX::Document_save::Waiting waiting = ORVEX::Document_save::Waiting::with_line) {
  return ORVEX::Document_save(platform::os::Run_inputs::none("a test's fixture"), waiting);
}

// Saves the record into the file, as VV_File's set does.
inline bool write_document(ORVEX::VV_File &file, ORVEX::Data_record &record) {
  return fixture_door().save(file, record);
}
inline bool write_document(const std::string &path, ORVEX::Data_record &record) {
  ORVEX::VV_File file(path.c_str());
  return write_document(file, record);
}

// Adds the record at the end of the file.
inline bool append_document(ORVEX::VV_File &file, ORVEX::Data_record &record) {
  return fixture_door().append(file, record);
}

// Writes the record as it stands (its structure declared by the caller),
// without the record's start and end steps, as VV_File's write_record does.
inline bool write_record_as_is(ORVEX::VV_File &file, ORVEX::Data_record &record) {
  return fixture_door().write_record(file, record);
}
inline bool write_record_as_is(const std::string &path, ORVEX::Data_record &record) {
  ORVEX::VV_File file(path.c_str());
  return write_record_as_is(file, record);
}

}  // namespace test_support
