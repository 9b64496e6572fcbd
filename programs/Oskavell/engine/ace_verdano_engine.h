#pragma once
// The ACE translator: one AgMIP ACE data set (JSON) read once, front to back,
// into a project folder of the model; each object is translated as soon as
// it has been read.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Verdano/source/project_directory.h"
#include "programs/Oskavell/engine/verdano_agmip.h"

namespace AgMIP {

class ACE_Verdano_Engine {
public:
  // The target folder must exist; the project folder is made on it.
  // messages: the management translation's warnings. inputs: the files the
  // run reads (the data set), which no output replaces.
  ACE_Verdano_Engine(const std::string &target_folder, Verdano_AgMIP::Report &report, std::ostream &messages,
                     platform::os::Run_inputs inputs);
  ~ACE_Verdano_Engine();
  // Reads the data set's text, translating while it reads; whether the text
  // was read whole (else the report holds the line and the cause).
  bool run(std::string_view text);
  // The same from a stream read to its end a window at a time.
  bool run(std::istream &in);

private:
  // Whether the reading ended complete (else reported).
  bool completed();
  Verdano_AgMIP::Report &report;
  const platform::os::Run_inputs inputs;
  std::unique_ptr<Verdano::Project_directory> project;
  std::unique_ptr<Verdano_AgMIP::Map> map;
};

// The target folder of an ACE file given alone: its path without extension.
std::string default_target_folder(const std::string &ace_file);

}  // namespace AgMIP

namespace Oskavell {

// The program: "Oskavell ACE-file [target-folder]"; the exit status (0 when
// everything was translated, 1 otherwise). The management translation's
// warnings go to out, errors to err.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Oskavell
