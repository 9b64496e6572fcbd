/*
 * Reads phrase files into a list of phrases with their translations and looks them up by caption
 * and language. load collects the files of the given folders; each file is cut into UTF-16 lines,
 * which one line reader turns into phrases, whether the file holds single bytes or two-byte units.
 * All stored text is narrow, so two-byte text is reduced to a code page on the way in. The table's
 * language must be set before a file is read, because it decides which translation becomes a
 * phrase's caption.
 */
#include "orvex/application/translations_phrases.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/seclusion.h"
#include "platform/os/file_system.h"

namespace ORVEX {
namespace {

#include "orvex/application/code_page_tables.inc"

// Exact only for units up to 0xFF, such as widened ANSI bytes; higher ones lose their upper half,
// so U+0416 becomes 0x16.
std::string low_bytes(const std::u16string &text) {
  std::string result;
  result.reserve(text.size());
  for (char16_t unit : text) result += static_cast<char>(unit & 0xFF);
  return result;
}

bool begins_with(const std::u16string &line, const char16_t *prefix) { return line.rfind(prefix, 0) == 0; }

// Reads lines and builds phrases; one reader per file.
class Phrase_reader {
public:
  Phrase_reader(Translations_phrases &table, bool unicode) : table(table), unicode(unicode) {}

  // The first characters decide what a line is, and the order of the tests matters: a line counts
  // as "language text" only when no marker matched. An "L_" line replaces a phrase that is still
  // open, which is then dropped.
  void take_line(const std::u16string &line) {
    if (begins_with(line, u"L_")) {
      // "L_Open, 12" gives the ID "L_Open". Without a comma find answers npos and the whole line
      // is the ID.
      std::size_t comma = line.find(u',');
      open = std::make_unique<Translation>(low_bytes(line.substr(0, comma)));
    } else if (begins_with(line, u"/*")) {
      if (unicode && open && line.size() > 2) open->note = low_bytes(line.substr(2));
    } else if (line.empty() || begins_with(line, u"*/")) {
      // release() hands the phrase to the table's list, and "open" is null again, so lines before
      // the next "L_" line are ignored.
      if (open) table.append(open.release());
      ++count;
    } else if (open) {
      // Only the first space separates: "de Datei neu" gives the language "de" and the text "Datei
      // neu".
      std::size_t space = line.find(u' ');
      if (space == std::u16string::npos) return;
      std::string language = low_bytes(line.substr(0, space));
      std::u16string text = line.substr(space + 1);
      std::string narrow;
      if (unicode && language == "ru")
        narrow_by_table(text, Phrase_code_page::cyrillic, narrow);
      else if (unicode && language == "ar")
        narrow_by_table(text, Phrase_code_page::arabic, narrow);
      else
        narrow = low_bytes(text);
      auto *translated = new Translation::Translated(language, narrow);
      open->translations.append(translated);
      // Points into the translation just appended, so it is valid only while that object lives and
      // its text stays unchanged. If several lines match, the last one becomes the caption.
      if (language == "*" || language == table.language) open->base_text = &translated->text;
    }
  }

  std::uint32_t count = 0;

private:
  Translations_phrases &table;
  bool unicode;
  std::unique_ptr<Translation> open;  // a phrase still open at the end is discarded
};

std::uint32_t read_ANSI(Translations_phrases &table, const std::string &bytes) {
  Phrase_reader reader(table, false);
  std::size_t pos = 0;
  while (true) {
    std::size_t end = bytes.find('\n', pos);
    std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::u16string wide;
    // The unsigned char prevents sign extension: byte 0xE4 becomes 0x00E4, not 0xFFE4.
    for (unsigned char c : line) wide += static_cast<char16_t>(c);
    reader.take_line(wide);
    // Tested after the line is taken, so a final line break yields one more, empty line, and that
    // closes the last phrase.
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return reader.count;
}

std::uint32_t read_Unicode(Translations_phrases &table, const std::string &bytes) {
  if (bytes.size() < 2) return 0;
  // Skip the byte-order mark only when there is one.
  std::size_t pos =
      (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) ? 2 : 0;
  Phrase_reader reader(table, true);
  bool more = true;
  while (more) {
    std::u16string line;
    while (true) {
      // A single byte left at the end is ignored. The line gathered so far still goes to the
      // reader below.
      if (pos + 2 > bytes.size()) {
        more = false;
        break;
      }
      // The low byte comes first: 0x41 0x04 gives U+0441.
      char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[pos]) |
                                            (static_cast<unsigned char>(bytes[pos + 1]) << 8));
      pos += 2;
      if (unit == u'\n') break;
      if (unit != u'\r') line += unit;
    }
    reader.take_line(line);
  }
  return reader.count;
}

}  // namespace

std::string &narrow_by_table(const std::u16string &text, Phrase_code_page table, std::string &output) {
  static constexpr std::uint8_t lam_alef[8] = {0xC2, 0xC2, 0xC3, 0xC3, 0xC5, 0xC5, 0xC7, 0xC7};
  const Code_page_row *rows = table == Phrase_code_page::cyrillic ? cyrillic_table : arabic_table;
  const std::size_t row_count =
      table == Phrase_code_page::cyrillic ? std::size(cyrillic_table) : std::size(arabic_table);
  output.clear();
  for (char16_t unit : text) {
    // One ligature becomes two bytes: U+FEF7 has index 2 and gives 0xE1 0xC3. The range holds
    // exactly the eight entries of lam_alef.
    if (unit >= 0xFEF5 && unit <= 0xFEFC) {
      output += static_cast<char>(0xE1);
      output += static_cast<char>(lam_alef[unit - 0xFEF5]);
      continue;
    }
    // A unit missing from the table keeps its low byte, so plain ASCII passes unchanged.
    char byte = static_cast<char>(unit & 0xFF);
    for (std::size_t i = 0; i < row_count; ++i) {
      if (rows[i].code_point == unit) {
        byte = static_cast<char>(rows[i].byte);
        break;
      }
    }
    output += byte;
  }
  return output;
}

Translation::Translated::Translated(const std::string &language, const std::string &text)
    : language(language), text(text) {}

Translation::Translated::~Translated() = default;

bool Translation::Translated::is_key_string(const std::string &key) const { return key == language; }

const char *Translation::Translated::append_to_string(std::string &buffer) const { return buffer.c_str(); }

Translation::Translation(const std::string &ID) : ID(ID), translations(false, true) {}

Translation::~Translation() = default;

// The key is the caption, not the ID. A phrase without a text for the table's language or "*" has
// no caption and is never found.
bool Translation::is_key_string(const std::string &key) const { return base_text && *base_text == key; }

const char *Translation::append_to_string(std::string &buffer) const { return buffer.c_str(); }

// Null means there is no translation for this language; otherwise the pointer belongs to the
// phrase and must not outlive it.
const char *Translation::get_translation(const std::string &language_code) const {
  Item *item = translations.find_cstr(language_code.c_str());
  auto *translated = dynamic_cast<Translation::Translated *>(item);
  return translated ? translated->text.c_str() : nullptr;
}

// Every occurrence of a phrase is kept, so the list admits equal keys.
Translations_phrases::Translations_phrases() : Bidirectional_list(false, true) {}

Translations_phrases::~Translations_phrases() = default;

Translation *Translations_phrases::find_phrase(const std::string &caption) const {
  return dynamic_cast<Translation *>(find_cstr(caption.c_str()));
}

std::uint32_t Translations_phrases::load_ANSI_file(const char *language_code,
                                                   const OS::Directory_entry_name &file_name) {
  language = language_code ? language_code : "";
  std::optional<std::string> bytes = platform::os::read_file(file_name.c_str());
  return bytes ? read_ANSI(*this, *bytes) : 0;
}

std::uint32_t Translations_phrases::load_Unicode_file(const char *language_code,
                                                      const OS::Directory_entry_name &file_name) {
  language = language_code ? language_code : "";
  std::optional<std::string> bytes = platform::os::read_file(file_name.c_str());
  return bytes ? read_Unicode(*this, *bytes) : 0;
}

std::uint32_t Translations_phrases::load(const char *language_code, const OS::Directory_entry_name *first_folder,
                                         const OS::Directory_entry_name *second_folder,
                                         const Suite_directory *suite_folder) {
  language = language_code ? language_code : "";
  std::vector<const OS::Directory_entry_name *> folders{first_folder, second_folder, suite_folder};
  std::set<std::string> read_already;
  std::uint32_t total = 0;
  auto pass = [&](const wchar_t *pattern, bool unicode) {
    Inclusion filter(std::wstring(pattern), true);
    Bidirectional_list files(false, true);
    for (const OS::Directory_entry_name *folder : folders)
      if (folder) OS::file_system_engine->list_entry_names(*folder, &files, nullptr, filter, 1, 255, nullptr);
    auto it = files.iterator();
    for (Item *item = it->first(); item; item = it->next()) {
      auto *file = dynamic_cast<OS::Directory_entry_name *>(item);
      if (!file) continue;
      std::string key = platform::os::native_path(file->c_str());
      // The resolved path is the key, so a file reached through a link or through two folders
      // counts as one.
      if (auto real = platform::os::real_path(key)) key = *real;
      // The insert comes first so that the file is recorded even when duplicates are kept.
      if (!read_already.insert(key).second && !keep_duplicate_files) continue;
      total += unicode ? load_Unicode_file(language_code, *file) : load_ANSI_file(language_code, *file);
    }
  };
  pass(L"*.ANSI", false);
  // Added between the passes, so "common" is searched for *.Unicode files only.
  if (suite_folder) folders.push_back(&suite_folder->common());
  pass(L"*.Unicode", true);
  return total;
}

}  // namespace ORVEX
