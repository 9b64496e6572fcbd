/*
 * Turns command-line words into input for the phenology engine and returns the exit code. The run
 * function first deals with an empty command line and help, then sorts the words into options,
 * variable=date pairs and file names, and starts the engine only if all of them were accepted and
 * planting is among the dates. Dates pass is_stage_date before date_of_text converts them for the
 * engine. Messages go to log, so that out carries only the fragment and can be redirected to a
 * file.
 */
#include "programs/Bellitrop/engine/bellitrop_program.h"

#include <cstdint>
#include <ostream>

#include "orvex/string/ascii.h"
#include "programs/Bellitrop/engine/growth_stage.h"
#include "programs/Bellitrop/engine/phenology_engine.h"

namespace Bellitrop {

void write_usage(std::ostream &log) {
  log << "The phenology adjustor takes the following arguments:\n"
         "- Required: Name of an existing generalized crop parameter file.\n"
         "- Required: Weather ZEB filename.\n"
         "  While the ZEB weather file is required, it does not need to be specified.\n"
         "  if the filename is not specified on the command line the program will attempt\n"
         "  to 'discover' a ZEB file in the path of the current directory.\n"
         "- A set of variable=date\n"
         "  Where variable is the phenology parameter variable\n"
         "  (corresponding the [phenology] section variable names in crop parameter files:\n";
  // The names come from the stage table, so the list follows stage_count; stage 0 is left out.
  for (int32_t s = 1; s < Verdano::stage_count; ++s) log << "  " << Verdano::crop_stage_label(s);
  log << "\n"
         "\n"
         "It is not necessary to specify all these stages.\n"
         "- planting is required\n"
         "- maturity is required\n"
         "- either flowering or end_canopy_growth is required\n"
         "- emergence is recommended\n"
         "\n"
         "\n"
         "  The date is either an actual observed date in YYYYDDD format,\n"
         "  or a generalized (average) day of year of the observed dates.\n"
         "\n"
         "Output is written to stdout to create a crop parameter file fragment\n"
         "containing [inherit] reference to the generalized crop parameter file\n"
         "and [phenology] section with the adjusted phenology.\n"
         "\n"
         "Typically one would direct standard output to a file using >> filename.crp\n"
         "(otherwise is only printed to the screen)\n"
         "\n"
         "Recommendations:\n"
         "Run the program in the (target) directory where the output will be written.\n"
         "(which should not the same directory where the generalized crop parameter file is located).\n"
         "Filenames may have relative (recommended) or absolute qualification.\n"
         "\n";
}

// Text without a leading digit, the empty text included, gives 0, and "120abc" gives 120. Callers
// that must refuse such text check it with is_stage_date first.
unsigned long date_of_text(const std::string &text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  uint64_t value = 0;
  for (; i < text.size() && ORVEX::ascii::is_digit(text[i]); ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    // Stopping at once keeps value small enough that the next multiplication by 10 cannot overflow
    // 64 bits, however many digits follow.
    if (value > 4294967295u) return 4294967295u;
  }
  return static_cast<unsigned long>(value);
}

// Digits only, so the blanks and trailing text that date_of_text tolerates are refused here.
// 2024123 gives day 123 and passes, as does 120; 400 fails on the day, and 24123 fails because it
// is neither below 1000 nor a full seven-digit date.
bool is_stage_date(const std::string &text) {
  if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long date = date_of_text(text);
  const unsigned long day = date % 1000;
  return day >= 1 && day <= 366 && (date < 1000 || date >= 1000000);
}

// Words are handled in order, and a bad one does not end the loop, so a single run reports all the
// bad words it finds.
int run(const std::vector<std::string> &words, const std::string &working_directory, std::ostream &out,
        std::ostream &log) {
  // No word names no observed date: the usage, and nothing is run.
  if (words.empty()) {
    write_usage(log);
    return 1;
  }
  // Help is the usage (on the log, as every text but the fragment), and no run.
  for (const std::string &word : words)
    if (word == "--help" || word == "-h") {
      write_usage(log);
      return 0;
    }
  Verdano::Crop_parameter_adjustment::Phenology_engine engine(working_directory, out, log);
  bool dates_valid = true;
  bool planting_given = false;
  for (const std::string &word : words) {
    if (!word.empty() && word[0] == '-') {
      if (word.substr(1) == "adjust") engine.adjust = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    // A word that begins with "=" has no variable name and is treated as a file name.
    if (equals != std::string::npos && equals > 0) {
      const std::string variable = word.substr(0, equals), text = word.substr(equals + 1);
      if (!is_stage_date(text)) {
        log << "error: " << variable << "=" << text
            << ": the date is neither a day of year (1 to 366) nor a YYYYDDD date" << std::endl;
        dates_valid = false;
        continue;
      }
      engine.set_observed_date(variable, static_cast<uint32_t>(date_of_text(text)));
      // Reached only with a valid date, so a refused planting date does not count as given.
      planting_given = planting_given || variable == "planting";
      continue;
    }
    // A named file the run cannot take is refused: another file found in
    // the folders would silently stand in for it.
    if (!engine.take_file_name(word)) {
      log << "error: " << word
          << " is neither a crop parameter file (.crp, .VD_crop) nor a weather database (.ZEB); nothing is run"
          << std::endl;
      // The flag covers refused file names as well as dates.
      dates_valid = false;
    }
  }
  // Checked before planting, so a mistyped planting date is reported once and not also as missing.
  if (!dates_valid) return 1;
  if (!planting_given) {
    log << "error: no planting date was given (planting=<date>)" << std::endl;
    return 1;
  }
  // Comes after the loop, when the files named by the user have already been taken.
  engine.discover_files();
  return engine.run();
}

}  // namespace Bellitrop
