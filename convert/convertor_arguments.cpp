#include "convert/convertor_arguments.h"

#include "convert/convert_response_data_record.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ZEB {

namespace {

bool has_extension(const std::string &word, std::string_view extension) {
  return word.size() > extension.size() &&
         ORVEX::ascii::to_lower(std::string_view(word).substr(word.size() - extension.size())) == extension;
}

// The name part of a path (after the last slash or backslash) without its extension.
std::string stem_of(const std::string &path) {
  const std::size_t folder_end = path.find_last_of("/\\");
  std::string name = folder_end == std::string::npos ? path : path.substr(folder_end + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot != 0) name.resize(dot);
  return name;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

Convertor_arguments::Convertor_arguments(File_naming naming_) : naming(naming_) {}

bool Convertor_arguments::expect_structure(bool for_write) {
  const bool declared = importer::Arguments::expect_structure(for_write);
  const File_names names{ZEB_filename, ZEB_filenames, target_filename, format_filename};
  expect_keys(*this, naming == File_naming::keys ? &names : nullptr, &seasonal);
  if (!for_write || geolocation_present) expect_geolocation_keys(*this, geolocation);
  set_current_section("convert");
  set_has_structure(true);
  return declared;
}

bool Convertor_arguments::take_argument(const std::string &word) {
  if (word != "import" && word != "export") return importer::Arguments::take_argument(word);
  // With file words "export" is looked for after "import": it wins when
  // both are given; with file-name keys the last one wins.
  if (naming == File_naming::keys || !operation_word || word == "export") operation_word = word;
  ++recognized_word_count;
  return true;
}

bool Convertor_arguments::take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name) {
  const std::string word = name->c_str();
  const bool keys = naming == File_naming::keys;
  if (has_extension(word, ".zeb")) {
    if (keys)
      ZEB_filename = word;
    else
      ZEB_files.push_back(word);
  } else if (has_extension(word, ".tdf")) {
    (keys ? format_filename : format_file_word) = word;
  } else if (keys) {
    // A parameter line no section declares names no file; the foreign file
    // is named only by its key.
    if (word.find_first_of("[=") != std::string::npos) return false;
    return importer::Arguments::take_file_name(std::move(name));
  } else {
    file_words.push_back(word);
  }
  return true;
}

bool Convertor_arguments::get_end() {
  // The framework first: its response files may set any key.
  const bool framework = importer::Arguments::get_end();
  if (earliest_date_time == 0) earliest_date_time = 1.0;
  if (operation.empty()) operation = "export";
  if (operation_word) operation = *operation_word;
  if (operation != "import" && operation != "export")
    problem = "unknown operation \"" + operation + "\" (the operation is import or export)";
  if (naming == File_naming::keys) {
    take_file_name_keys();
  } else {
    // The first file word that is no database is the foreign file; a second
    // one of an import names the database.
    if (!file_words.empty()) target_file = file_words.front();
    if (is_import() && ZEB_files.empty() && file_words.size() > 1) ZEB_files.push_back(file_words[1]);
  }
  return framework && problem.empty();
}

void Convertor_arguments::take_file_name_keys() {
  ZEB_files.clear();
  if (!ZEB_filenames.empty()) {
    for (std::size_t start = 0; start <= ZEB_filenames.size();) {
      std::size_t end = ZEB_filenames.find(',', start);
      if (end == std::string::npos) end = ZEB_filenames.size();
      const std::string name = trimmed(std::string_view(ZEB_filenames).substr(start, end - start));
      if (!name.empty()) ZEB_files.push_back(name);
      start = end + 1;
    }
  }
  // The list names the databases of an export only.
  if (is_import() || ZEB_files.empty()) {
    ZEB_files.clear();
    if (ZEB_filename.empty() && is_import() && !target_filename.empty())
      ZEB_filename = stem_of(target_filename) + ".ZEB";
    if (!ZEB_filename.empty()) ZEB_files.push_back(ZEB_filename);
  }
  target_file.reset();
  if (!target_filename.empty()) target_file = target_filename;
  format_file_word = format_filename;
}

std::optional<std::string> Convertor_arguments::format_file() const {
  if (!format_file_word.empty()) return format_file_word;
  if (naming == File_naming::keys) return std::nullopt;
  if (!format.empty() && platform::os::entry_type(format) == 8) return format;
  return std::nullopt;
}

}  // namespace ZEB
