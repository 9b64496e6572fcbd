#include "programs/Zindrellow/forms/entry.h"

#include <cstdint>
#include <exception>
#include <ostream>
#include <stdexcept>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/application.h"
#include "programs/Zindrellow/engine/crop_production_function_simulation.h"
#include "programs/Zindrellow/forms/cpf_form.h"

namespace Zindrellow {

namespace {

const char *const usage = "Zindrellow <scenario.vdn> [--screenshot <file.png>]";

// The words after the program's name but for the screenshot option and its file.
std::vector<std::string> words_but_the_screenshot(const std::vector<std::string> &arguments) {
  std::vector<std::string> words;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--screenshot" && i + 1 < arguments.size())
      ++i;
    else
      words.push_back(arguments[i]);
  }
  return words;
}

int control(VD_suite::Editor_session &session) {
  const std::string scenario = scenario_argument(words_but_the_screenshot(session.arguments));
  // The suite: the program's folder or the nearest folder above it that holds the model's folder.
  if (!session.suite) {
    session.errors << "Zindrellow: the suite's folder cannot be found from the program's\n";
    return 1;
  }
  try {
    TCPF_form form(*session.suite, session.errors);
    form.bind_scenario(scenario);
    // The runs take their time before the window shows their results.
    session.take_screenshot(form, 4000);
    form.show();
    const int status = session.run(form);
    return form.failed() ? 1 : status;
  } catch (const std::exception &failure) {
    // Said with the scenario it concerns.
    throw std::runtime_error(scenario + ": " + failure.what());
  }
}

// Without a scenario that can be run nothing is run; every other word that
// is no scenario stays ignored.
std::optional<int> answer_more(const std::vector<std::string> &arguments, std::ostream &, std::ostream &errors) {
  const std::string scenario = scenario_argument(words_but_the_screenshot(arguments));
  if (scenario.empty()) {
    errors << "Zindrellow: no scenario file (.vdn or .Verdano_scenario) was given: nothing is run\n"
              "usage: Zindrellow <scenario.vdn>\n";
    return 1;
  }
  if (const auto fault = scenario_fault(scenario)) {
    errors << "Zindrellow: " << scenario << ": " << *fault << ": nothing is run\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace

const VD_suite::Editor_start start{.program = "Zindrellow",
                                   .usage = usage,
                                   .run = control,
                                   .documents = SIZE_MAX,
                                   .answer = answer_more,
                                   .ignores_stray_words = true,
                                   .search = ORVEX::OS_FS::Suite_search::climb_from_program_folder};

}  // namespace Zindrellow
