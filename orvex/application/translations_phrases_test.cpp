/*
 * Writes small phrase files, loads them into a table and checks which captions find which phrase.
 * One group of tests uses a fixture to load a single file and probe the block grammar, the counts
 * and the narrowing of 16-bit text. The others call the narrowing function directly, or lay out
 * folder trees and call load on them. Two numbers are easily confused: a load returns terminator
 * lines, while count() gives the phrases stored.
 */
#include "orvex/application/translations_phrases.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::Translation;
using ORVEX::Translations_phrases;
using Name = ORVEX::OS::Directory_entry_name_concrete;

// UTF-16LE bytes of a text, with or without the byte-order mark.
std::string utf16le(const std::u16string &text, bool bom) {
  // The mark is optional so that tests can show the loader keeps the first character when there is
  // none.
  std::string bytes = bom ? std::string("\xFF\xFE") : std::string();
  for (char16_t unit : text) {
    // Low byte first: U+0416 becomes the bytes 16 04.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// GoogleTest makes a new fixture for each test, so no phrase carries over between tests. Within
// one test the loads add to the same table.
class Translations_phrases_file : public ::testing::Test {
protected:
  std::uint32_t load_ANSI(const std::string &contents, const char *language = "en") {
    return phrases.load_ANSI_file(language, Name(folder.write("p.ANSI", contents)));
  }
  std::uint32_t load_Unicode(const std::u16string &text, bool bom, const char *language = "en") {
    return phrases.load_Unicode_file(language, Name(folder.write("p.Unicode", utf16le(text, bom))));
  }
  Translation *find(const std::string &caption) { return phrases.find_phrase(caption); }

  test_support::Temporary_folder folder;
  Translations_phrases phrases;
};

const char *const ok_block = "L_OK,\n/*\nen OK\nfr D'accord\n*/\n";

TEST_F(Translations_phrases_file, PhraseIsFoundByItsBaseText) {
  EXPECT_EQ(load_ANSI(ok_block), 2u);  // the terminator and the final empty line
  Translation *phrase = find("OK");
  ASSERT_NE(phrase, nullptr);
  EXPECT_EQ(phrase->ID, "L_OK");
  EXPECT_STREQ(phrase->get_translation("fr"), "D'accord");
  EXPECT_EQ(phrase->get_translation("de"), nullptr);
  // Only the base text is a key: the French text is stored but not searched.
  EXPECT_EQ(find("D'accord"), nullptr);
}

TEST_F(Translations_phrases_file, OtherBaseLanguageHasNoBaseText) {
  load_ANSI(ok_block, "de");
  // The block is closed, so the phrase is stored; with neither a "de" nor a "*" line its base_text
  // stays null and no caption matches it.
  EXPECT_EQ(phrases.count(), 1u);
  EXPECT_EQ(find("OK"), nullptr);
}

TEST_F(Translations_phrases_file, BlockGrammar) {
  load_ANSI(
      "L_STAR,x\r\nen Open\r\n* Open file\r\n*/\r\n"  // the last qualifying line wins
      "L_NO_COMMA\nen Close\n\n"                      // whole line is the identifier
      "L_DROPPED,\nen Dropped\nL_KEPT,\nen Kept\nfr\n*/\n"
      "en Outside any block\n"
      "L_OPEN_AT_END,\nen Never closed");
  ASSERT_NE(find("Open file"), nullptr);
  // The identifier stops at the comma, so the "x" after it is not part of it.
  EXPECT_EQ(find("Open file")->ID, "L_STAR");
  EXPECT_EQ(find("Open"), nullptr);
  ASSERT_NE(find("Close"), nullptr);
  EXPECT_EQ(find("Close")->ID, "L_NO_COMMA");
  // L_KEPT starts before L_DROPPED is closed, which discards the open block.
  EXPECT_EQ(find("Dropped"), nullptr);
  ASSERT_NE(find("Kept"), nullptr);
  EXPECT_EQ(find("Kept")->translations.count(), 1u);  // "fr" without a space adds nothing
  EXPECT_EQ(find("Outside any block"), nullptr);
  // The last line holds text, so nothing closes this block. A line end after it would have added
  // an empty line, which terminates, and the phrase would have been kept.
  EXPECT_EQ(find("Never closed"), nullptr);
  EXPECT_EQ(phrases.count(), 3u);
}

TEST_F(Translations_phrases_file, CountsOfTerminatorLines) {
  // What follows the last line end counts as a line, so an empty file has one empty line and three
  // line ends make four.
  EXPECT_EQ(load_ANSI(""), 1u);
  EXPECT_EQ(load_ANSI("\n\n\n"), 4u);
  // A carriage return belongs to its line end: two pairs give three lines, not five.
  EXPECT_EQ(load_ANSI("\r\n\r\n"), 3u);
  // A 16-bit file without a single byte counts as 0, while a mark alone is a text of one empty
  // line.
  EXPECT_EQ(load_Unicode(u"", false), 0u);
  EXPECT_EQ(load_Unicode(u"", true), 1u);
  EXPECT_EQ(load_Unicode(u"\r\n\r\n", true), 3u);
  EXPECT_EQ(phrases.load_ANSI_file("en", Name(folder / "missing.ANSI")), 0u);
  // Terminators with no block open are counted but store nothing.
  EXPECT_EQ(phrases.count(), 0u);
}

TEST_F(Translations_phrases_file, UnicodeTextsAreNarrowedByLanguage) {
  // The bytes depend on the language of each line, not on the base language "en" given to the
  // load.
  load_Unicode(
      u"L_A,\r\n/*a note\r\nen Arabic\r\nar \uFEFB\uFEB3\u0627\r\nru \u0416\u0436\r\nde gr\u00FC\u00DF\r\n"
      u"* Base\r\n*/\r\n",
      true);
  // Both "en Arabic" and "* Base" qualify as base text; the later line wins.
  Translation *phrase = find("Base");
  ASSERT_NE(phrase, nullptr);
  EXPECT_EQ(phrase->note, "a note");
  // The ligature U+FEFB becomes the two bytes E1 C7; the two letters after it become D3 and C7.
  EXPECT_STREQ(phrase->get_translation("ar"), "\xE1\xC7\xD3\xC7");
  EXPECT_STREQ(phrase->get_translation("ru"), "\xC6\xE6");
  // German letters go through no table here: U+00FC and U+00DF keep their low bytes FC and DF.
  EXPECT_STREQ(phrase->get_translation("de"), "gr\xFC\xDF");
}

TEST_F(Translations_phrases_file, UnicodeFileWithoutByteOrderMarkKeepsItsFirstCharacter) {
  EXPECT_EQ(load_Unicode(u"L_X,\nen Yes\n*/\n", false), 2u);
  ASSERT_NE(find("Yes"), nullptr);
  EXPECT_EQ(find("Yes")->ID, "L_X");
  // An odd trailing byte ends the last line.
  EXPECT_EQ(phrases.load_Unicode_file("en", Name(folder.write("odd.Unicode", utf16le(u"L_Y,\nen No\n*/", true) + "x"))),
            1u);
  EXPECT_NE(find("No"), nullptr);
}

TEST(narrow_by_table, LigaturesTablesAndLowBytes) {
  // The old content must not show up in the results: the output is replaced, not appended to.
  std::string out = "stale";
  EXPECT_EQ(ORVEX::narrow_by_table(u"\uFEF5\uFEF7\uFEF9\uFEFC", ORVEX::Phrase_code_page::arabic, out),
            "\xE1\xC2\xE1\xC3\xE1\xC5\xE1\xC7");
  // The expected text is in two pieces because a hex escape takes in every hex digit that follows,
  // and "A" is one.
  EXPECT_EQ(ORVEX::narrow_by_table(u"\u0401\u0451\u2116A", ORVEX::Phrase_code_page::cyrillic, out),
            "\xA8\xB8\xB9"
            "A");
  EXPECT_EQ(ORVEX::narrow_by_table(u"\uFEFF\uFE71\u0686", ORVEX::Phrase_code_page::arabic, out), " \xF0\x8D");
  // U+FFFF stands for the unassigned byte 0x98 and so never produces it.
  EXPECT_EQ(ORVEX::narrow_by_table(u"\u0098", ORVEX::Phrase_code_page::cyrillic, out), "\x98");
}

TEST(Translations_phrases, LoadReadsFoldersOnceAnsiFirst) {
  test_support::Temporary_folder folder;
  folder.write("program/a.ANSI", "L_1,\nen One\nfr Un\n*/\n");
  folder.write("program/sub/b.Unicode", utf16le(u"L_2,\nen Two\n*/\n", true));
  folder.write("program/readme.txt", "L_3,\nen Three\n*/\n");
  // The same caption as in a.ANSI with another French text, which shows below whose phrase is
  // found.
  folder.write("suite/common/c.Unicode", utf16le(u"L_4,\nen One\nfr Une\n*/\n", true));
  Name program(folder / "program", 4);
  Name root(folder / "suite", 4);
  ORVEX::OS_FS::Suite_directory suite(root, L"Documentation", L"Manual", L"Icons");
  Translations_phrases phrases;
  // The common folder is listed twice (below the suite and by itself) and the
  // program folder is given twice: each file is read once.
  EXPECT_EQ(phrases.load("en", &program, &program, &suite), 6u);
  EXPECT_EQ(phrases.language, "en");
  ASSERT_EQ(phrases.count(), 3u);
  EXPECT_STREQ(phrases.find_phrase("One")->get_translation("fr"), "Un");  // ANSI files come first
  EXPECT_NE(phrases.find_phrase("Two"), nullptr);
  EXPECT_EQ(phrases.find_phrase("Three"), nullptr);
  Translations_phrases none;
  EXPECT_EQ(none.load("en", nullptr, nullptr, nullptr), 0u);
  // A folder that does not exist adds nothing, just like a null one.
  Name missing(folder / "missing", 4);
  EXPECT_EQ(none.load("en", &missing, nullptr, nullptr), 0u);
}

// The file patterns do not regard case: "x.ansi" and "y.UNICODE" are phrase files.
TEST(Translations_phrases, PhraseFileExtensionsAreReadWithoutRegardToCase) {
  test_support::Temporary_folder folder;
  folder.write("program/x.ansi", "L_1,\nen One\n*/\n");
  folder.write("program/y.UNICODE", utf16le(u"L_2,\nen Two\n*/\n", true));
  Name program(folder / "program", 4);
  Translations_phrases phrases;
  phrases.load("en", &program, nullptr, nullptr);
  EXPECT_NE(phrases.find_phrase("One"), nullptr);
  EXPECT_NE(phrases.find_phrase("Two"), nullptr);
}

}  // namespace

namespace {

// The rotation editor's build reads a phrase file as often as the folders
// list it.
TEST(Translations_phrases, KeepingDuplicateFilesReadsEachListing) {
  test_support::Temporary_folder folder;
  folder.write("program/a.ANSI", "L_1,\nen One\nfr Un\n*/\n");
  Name program(folder / "program", 4);
  Translations_phrases once;
  EXPECT_EQ(once.load("en", &program, &program, nullptr), 2u);
  EXPECT_EQ(once.count(), 1u);
  Translations_phrases twice;
  // Has to be set before load is called, since load decides which files to read.
  twice.keep_duplicate_files = true;
  EXPECT_EQ(twice.load("en", &program, &program, nullptr), 4u);
  // The phrases are not merged either: the second reading adds another L_1 with the same texts.
  EXPECT_EQ(twice.count(), 2u);
  EXPECT_STREQ(twice.find_phrase("One")->get_translation("fr"), "Un");
}

}  // namespace
