#pragma once
// Translations of captions, read from phrase files "*.ANSI" (8-bit text) and
// "*.Unicode" (UTF-16LE), found by their text in the base language.

#include <cstdint>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"

namespace ORVEX {

// One phrase: its identifier and its texts per language.
class Translation : public Item {
public:
  // One language's text of a phrase.
  class Translated : public Item {
  public:
    Translated(const std::string &language, const std::string &text);
    ~Translated() override;
    // True when the key is this text's language code.
    bool is_key_string(const std::string &key) const override;
    const char *append_to_string(std::string &buffer) const override;

    std::string language;
    std::string text;
  };

  explicit Translation(const std::string &ID);
  ~Translation() override;
  // True when the phrase has a base text and it equals the key.
  bool is_key_string(const std::string &key) const override;
  const char *append_to_string(std::string &buffer) const override;
  // The text for the language code, or null; valid while the phrase lives.
  const char *get_translation(const std::string &language) const;

  std::string ID;
  std::string note;
  // The text in the table's base language: one of this phrase's own texts.
  const std::string *base_text = nullptr;
  Bidirectional_list translations;
};

// The phrase table, in reading order.
class Translations_phrases : public Bidirectional_list {
public:
  Translations_phrases();
  ~Translations_phrases() override;

  // Reads the phrase files of the folders (each may be null) and of every
  // folder below them: first every "*.ANSI" file, then every "*.Unicode"
  // file, the suite's "common" folder last. A file is read once even when
  // two folders list it, unless keep_duplicate_files is set (the rotation
  // editor's build reads every file found, in the order found). Returns the
  // sum of the files' counts.
  std::uint32_t load(const char *language, const OS::Directory_entry_name *first_folder,
                     const OS::Directory_entry_name *second_folder, const Suite_directory *suite_folder);
  // Each returns the file's count of terminator lines (0 when unreadable).
  std::uint32_t load_ANSI_file(const char *language, const OS::Directory_entry_name &file_name);
  std::uint32_t load_Unicode_file(const char *language, const OS::Directory_entry_name &file_name);

  // The phrase whose base text is the caption, or null.
  Translation *find_phrase(const std::string &caption) const;

  std::string language;
  bool keep_duplicate_files = false;
};

// Narrows UTF-16 units through a table of (code point, byte) rows; the
// Arabic lam-alef ligatures become two bytes. Other units keep their low byte.
struct Code_page_row {
  std::uint16_t code_point;
  std::uint8_t byte;
};
enum class Phrase_code_page { cyrillic, arabic };
std::string &narrow_by_table(const std::u16string &text, Phrase_code_page table, std::string &output);

}  // namespace ORVEX
