#pragma once
// The translation of ACE management regimens: every completed event becomes
// a schedule event of the model's management file with the matching
// operation, and the regimen's file is written when the regimen completes.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "VD_suite/AgMIP/ace_records.h"
#include "Verdano/source/management_parameters.h"
#include "Verdano/source/rotation_parameters.h"

namespace Verdano_AgMIP {

// The management files of one run: in each folder the first regimen writes
// "fixed.mgt" and each later one "fixed_2.mgt", "fixed_3.mgt" ..., so that no
// regimen replaces another.
class Management_file_names {
public:
  // The file name for the next regimen of the folder (a full path text).
  std::string next_file_name(const std::string &folder);

private:
  std::map<std::string, uint32_t> regimens_by_folder;
};

// One regimen in translation.
class Management_translation {
public:
  // folder: the regimen's management folder (made when the file is
  // written); messages: the code warnings (standard output).
  Management_translation(std::string folder, Management_file_names &names, std::ostream &messages);
  ~Management_translation();

  // Adds the translation of a completed event; true (the event need not be
  // kept). An event of another kind makes nothing.
  bool translate_event(const AgMIP::Management::Events::Event &event);
  // Creates the folder with its ancestors and writes the management file,
  // replacing it only once complete. False, with "error:" and the file on
  // errors, when it cannot be written.
  bool write(std::ostream &errors);
  // The path of the file written (empty before write).
  const std::string &written_file() const { return file_written; }
  // The folder, when it becomes known only after the regimen was made.
  void set_folder(std::string new_folder) { folder = std::move(new_folder); }
  bool has_folder() const { return !folder.empty(); }

  Verdano::Management_parameters management;
  Verdano::Rotation_parameters rotation;

private:
  std::string folder;
  Management_file_names &names;
  std::ostream &messages;
  std::string file_written;
};

// The regimen of the ACE classes that translates itself: its events are
// translated as they complete and not kept; the file is written when the
// regimen completes.
class Management : public AgMIP::Management {
public:
  class Events;
  Management(std::string folder, Management_file_names &names, std::ostream &messages, std::ostream &errors);
  ~Management() override;
  AgMIP::Management::Events *provide_events() override;
  // Writes the management file, or waits for its folder when that is not
  // known yet; true (the regimen need not be kept).
  bool commit() override;
  bool is_waiting_for_folder() const { return waiting_for_folder; }
  // Writes a regimen that waited for its folder.
  bool write_in(std::string folder);

  Management_translation translation;

private:
  std::ostream &errors;
  std::unique_ptr<Events> events_translated;
  bool waiting_for_folder = false;
};

class Management::Events : public AgMIP::Management::Events {
public:
  explicit Events(Management_translation &translation) : translation(translation) {}
  // Translates each event as it completes; the event is not kept.
  ORVEX::JSON::Object *append(std::unique_ptr<ORVEX::JSON::Object> element) override;

private:
  Management_translation &translation;
};

}  // namespace Verdano_AgMIP
