#include "orvex/application/translations_phrases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::Translations_phrases;
using Name = ORVEX::OS::Directory_entry_name_concrete;

const std::string valid_phrases =
    "L_OK,\n/*\nen OK\nfr D'accord\n*/\n"
    "L_OPEN,x\r\nen Open\r\n* Open file\r\nde \xD6\x66\x66nen\r\n*/\r\n"
    "L_CLOSE\nen Close\n\n";

// UTF-16LE bytes of a byte text, with the byte-order mark.
std::string utf16le(const std::string &text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Every phrase kept is a whole block: an identifier "L_...", a base text that
// is one of its own texts in the base language (or "*"), found again by that
// text (up to a NUL byte); no more phrases than the terminator lines counted, and no more
// counted than the file has lines.
void expect_whole_phrases(const Translations_phrases &phrases, std::uint32_t counted, const std::string &text,
                          std::size_t line_units) {
  SCOPED_TRACE(text);
  EXPECT_LE(phrases.count(), counted);
  EXPECT_LE(counted, line_units + 1);
  auto it = phrases.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    const auto *phrase = dynamic_cast<const ORVEX::Translation *>(item);
    ASSERT_NE(phrase, nullptr);
    EXPECT_TRUE(phrase->ID.starts_with("L_")) << phrase->ID;
    if (!phrase->base_text) continue;
    bool own = false;
    auto texts = phrase->translations.iterator();
    for (ORVEX::Item *t = texts->first(); t; t = texts->next()) {
      const auto *translated = dynamic_cast<const ORVEX::Translation::Translated *>(t);
      ASSERT_NE(translated, nullptr);
      if (&translated->text == phrase->base_text)
        own = translated->language == "*" || translated->language == phrases.language;
    }
    EXPECT_TRUE(own) << phrase->ID;
    // Captions are C texts: one with a NUL byte is looked up only to it.
    if (phrase->base_text->find('\0') != std::string::npos) continue;
    const ORVEX::Translation *found = phrases.find_phrase(*phrase->base_text);
    ASSERT_NE(found, nullptr) << phrase->ID;
    EXPECT_EQ(*found->base_text, *phrase->base_text);
  }
}

std::size_t count_of(const std::string &text, const std::string &unit) {
  std::size_t count = 0;
  for (std::size_t at = text.find(unit); at != std::string::npos; at = text.find(unit, at + 1)) ++count;
  return count;
}

TEST(Translations_phrases, DamagedPhraseFilesKeepOnlyWholePhrases) {
  test_support::Temporary_folder folder;
  test_support::Damaged_input damage(20261219);
  for (const std::string &text : damage.variants(valid_phrases, 200)) {
    Translations_phrases phrases;
    const std::uint32_t counted = phrases.load_ANSI_file("en", Name(folder.write("p.ANSI", text)));
    expect_whole_phrases(phrases, counted, text, count_of(text, "\n"));
  }
  // Unicode files: damaged as 16-bit text, and as bytes (odd lengths, lone
  // surrogates, a byte-order mark alone).
  for (const std::string &text : damage.variants(utf16le(valid_phrases), 200)) {
    Translations_phrases phrases;
    std::uint32_t counted = phrases.load_Unicode_file("de", Name(folder.write("p.Unicode", text)));
    // A line end is a unit "\n\0" at an even place; count every one as an upper bound.
    expect_whole_phrases(phrases, counted, text, count_of(text, std::string("\n\0", 2)));
    const std::string bytes = utf16le(damage.damage(valid_phrases));
    Translations_phrases more;
    counted = more.load_Unicode_file("en", Name(folder.write("p.Unicode", bytes)));
    expect_whole_phrases(more, counted, bytes, count_of(bytes, std::string("\n\0", 2)));
  }
}

// Phrase files damaged at a known place: the damaged phrase is left out (or,
// its text without a language, kept without a text to be found by), the
// others are kept. The empty line after the last line end terminates too.
TEST(Translations_phrases, APhraseDamagedAtAKnownPlaceIsLeftOut) {
  test_support::Temporary_folder folder;
  struct Case {
    const char *name;
    std::string text;
    std::uint32_t counted;
    const char *kept;
    const char *left_out;
    std::uint32_t phrases;
  };
  const Case cases[] = {
      {"cut inside the last phrase", "L_OK,\nen OK\n*/\nL_OPEN,\nen Op", 1, "OK", "Op", 1},
      {"terminator missing", "L_OK,\nen OK\nL_OPEN,\nen Open\n", 1, "Open", "OK", 1},
      {"identifier missing", "en Open\n*/\nL_OK,\nen OK\n*/\n", 3, "OK", "Open", 1},
      {"text without its language", "L_OK,\nOK\n*/\nL_OPEN,\nen Open\n*/\n", 3, "Open", "OK", 2},
  };
  for (const Case &c : cases) {
    Translations_phrases phrases;
    EXPECT_EQ(phrases.load_ANSI_file("en", Name(folder.write("p.ANSI", c.text))), c.counted) << c.name;
    EXPECT_NE(phrases.find_phrase(c.kept), nullptr) << c.name;
    EXPECT_EQ(phrases.find_phrase(c.left_out), nullptr) << c.name;
    EXPECT_EQ(phrases.count(), c.phrases) << c.name;
  }
  // A Unicode file cut inside a unit: the odd byte is dropped, the phrase kept.
  Translations_phrases phrases;
  const std::string cut = utf16le("L_OK,\nen OK\n*/\n") + "\x41";
  EXPECT_EQ(phrases.load_Unicode_file("en", Name(folder.write("p.Unicode", cut))), 2u);
  EXPECT_NE(phrases.find_phrase("OK"), nullptr);
}

}  // namespace
