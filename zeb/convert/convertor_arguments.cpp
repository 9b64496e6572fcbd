#include "zeb/convert/convertor_arguments.h"

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "zeb/convert/convert_response_data_record.h"

namespace ZEB {

namespace {

bool has_extension(const std::string &word, std::string_view extension) {
  return word.size() > extension.size() &&
         ORVEX::ascii::to_lower(std::string_view(word).substr(word.size() - extension.size())) == extension;
}

}  // namespace

Convertor_arguments::Convertor_arguments() = default;

bool Convertor_arguments::expect_structure(bool for_write) {
  const bool declared = ORVEX::Arguments::expect_structure(for_write);
  expect_keys(*this, nullptr, &seasonal);
  if (!for_write || geolocation_present) expect_geolocation_keys(*this, geolocation);
  set_current_section("convert");
  set_has_structure(true);
  return declared;
}

bool Convertor_arguments::take_word(const std::string &word) {
  if (ORVEX::Arguments::take_word(word)) return true;
  if (word == "import" || word == "export") {
    // "export" is looked for after "import": it wins when both are given.
    if (!operation_word || word == "export") operation_word = word;
  } else if (word.empty() || word.front() == '-') {
    return false;
  } else if (has_extension(word, ".zeb")) {
    ZEB_files.push_back(word);
  } else if (has_extension(word, ".tdf")) {
    format_file_word = word;
  } else {
    file_words.push_back(word);
  }
  ++recognized_word_count;
  return true;
}

bool Convertor_arguments::get_end() {
  if (earliest_date_time == 0) earliest_date_time = 1.0;
  if (operation.empty()) operation = "export";
  if (operation_word) operation = *operation_word;
  if (operation != "import" && operation != "export")
    problem = "unknown operation \"" + operation + "\" (the operation is import or export)";
  // The first file word that is no database is the foreign file; a second
  // one of an import names the database.
  if (!file_words.empty()) target_file = file_words.front();
  if (is_import() && ZEB_files.empty() && file_words.size() > 1) ZEB_files.push_back(file_words[1]);
  const bool framework = ORVEX::Arguments::get_end();
  return framework && problem.empty();
}

std::optional<std::string> Convertor_arguments::format_file() const {
  if (!format_file_word.empty()) return format_file_word;
  if (!format.empty() && platform::os::entry_type(format) == 8) return format;
  return std::nullopt;
}

}  // namespace ZEB
