#pragma once
// The translation of ACE management regimens: every completed event becomes
// a schedule event of the model's management file with the matching
// operation, and the regimen's file is written when the regimen completes.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "VD_suite/AgMIP/ace_records.h"
#include "Verdano/source/management_parameters.h"
#include "Verdano/source/rotation_parameters.h"
#include "orvex/parameters/document_save.h"

namespace Verdano_AgMIP {

// The management file of the regimen at a position in its folder:
// "fixed.mgt" for the first, "fixed_2.mgt", "fixed_3.mgt" ... after it, so
// that no regimen replaces another.
std::string management_file_name(uint32_t position);

// One regimen in translation.
class Management_translation {
public:
  // folder: the regimen's management folder (made when the file is written;
  // may be given later with set_folder); position: 1 for the first regimen
  // of the folder; messages: the code warnings (standard output).
  Management_translation(std::string folder, uint32_t position, std::ostream &messages);
  ~Management_translation();

  // Adds the translation of a completed event; true (the event need not be
  // kept). An event of another kind makes nothing.
  bool translate_event(const AgMIP::Management::Events::Event &event);
  // Makes the folder with its ancestors and writes the management file
  // through the run's door, which replaces a file of its name only once
  // complete. False when it cannot be written; failure then tells the file
  // and why.
  bool write(ORVEX::Document_save &door, std::string &failure);
  // The path of the file written (empty before write).
  const std::string &written_file() const { return file_written; }
  void set_folder(std::string new_folder) { folder = std::move(new_folder); }
  bool has_folder() const { return !folder.empty(); }

  Verdano::Management_parameters management;
  Verdano::Rotation_parameters rotation;

private:
  std::string folder;
  uint32_t position;
  std::ostream &messages;
  std::string file_written;
  uint32_t events_made = 0;  // the management file's events so far
};

// The events array of a regimen that translates each event as it completes
// and keeps none.
class Translated_events : public AgMIP::Management::Events {
public:
  explicit Translated_events(Management_translation &translation) : translation(translation) {}
  ORVEX::JSON::Object *append(std::unique_ptr<ORVEX::JSON::Object> element) override;

private:
  Management_translation &translation;
};

}  // namespace Verdano_AgMIP
