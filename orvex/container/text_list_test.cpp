/*
 * Checks the text list from three sides: how texts get in (splitting, adding, copying from another
 * container), how they are found again, and when an equal text is refused. The string and
 * wide-string items are also tested alone, because the list's searches and uniqueness rest on
 * their text form, in which a wide text counts by its narrowed bytes. The last test covers a list
 * searched by number. Items report to a tally where the tests need to see which of them are still
 * alive.
 */
#include "orvex/container/text_list.h"

#include <gtest/gtest.h>

#include <sstream>

#include "orvex/container/container_test_items.h"
#include "orvex/container/enumeration_list.h"
#include "orvex/container/item_string.h"

namespace {

using namespace container_test;
using ORVEX::Item_string;
using ORVEX::Item_wstring;
using ORVEX::Text_list;

TEST(Text_list, SplitsAtTheSeparatorDroppingEmptyPieces) {
  struct Case {
    const wchar_t *text;
    wchar_t separator;
    Keys expected;
  };
  // The separator is one character, so splitting at '\n' leaves the '\r' of a "\r\n" ending in its
  // piece. Repeated pieces such as the two "a" stay, and a null text gives an empty list just as
  // an empty one does.
  const Case cases[] = {
      {L"a;b;;c;", L';', {"a", "b", "c"}},
      {L";", L';', {}},
      {L"abc", L';', {"abc"}},
      {L"", L';', {}},
      {nullptr, L';', {}},
      {L";;x;;", L';', {"x"}},
      {L"one\r\ntwo\r\n", L'\n', {"one\r", "two\r"}},
      {L"a b a", L' ', {"a", "b", "a"}},
  };
  for (const Case &c : cases) {
    Text_list list(c.text, c.separator);
    EXPECT_EQ(keys_of(list), c.expected) << (c.text ? "text" : "null");
    auto it = list.iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      EXPECT_NE(dynamic_cast<Item_wstring *>(item), nullptr);
  }
  // Wide characters are kept whole.
  Text_list wide(L"\x0141\x00E9|x", L'|');
  auto *first = dynamic_cast<Item_wstring *>(wide.get_at(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<const std::wstring &>(*first), L"\x0141\x00E9");
}

// The searches are checked against the pointers the add calls returned, so a hit must be the very
// item added and not merely one with equal text.
TEST(Text_list, FindTextWithAndWithoutCase) {
  Text_list list;
  list.add_cstr("first");
  ORVEX::Item *abc = list.add_cstr("abc");
  ORVEX::Item *wide = list.add_wstr(L"Wide");
  EXPECT_EQ(list.find_text("ABC", false), abc);
  EXPECT_EQ(list.find_text("ABC", true), nullptr);
  EXPECT_EQ(list.find_text("abc", true), abc);
  // A wide item is found by a narrow text too, since its narrowed form is what gets compared.
  EXPECT_EQ(list.find_text("wide", false), wide);
  EXPECT_EQ(list.find_string("aBc", false), abc);
  EXPECT_EQ(list.find_wstring(L"WIDE", false), wide);
  EXPECT_EQ(list.find_wstring(L"WIDE", true), nullptr);
  // The whole text has to match: "ab" is only the start of "abc".
  EXPECT_EQ(list.find_text("ab", false), nullptr);
  EXPECT_EQ(list.find_text(nullptr, false), nullptr);
  // The other searches stay exact.
  EXPECT_EQ(list.find_cstr("ABC", false), nullptr);
  EXPECT_EQ(list.find_cstr("abc"), abc);
  EXPECT_EQ(list.find_wstr(L"Wide"), wide);
  Text_list empty;
  EXPECT_EQ(empty.find_text("abc", false), nullptr);
}

TEST(Text_list, AddRefusesDuplicatesOnlyWithUniqueKeys) {
  Text_list unique(true, true);
  ORVEX::Item *x = unique.add_cstr("x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(unique.add_cstr("x"), nullptr);
  EXPECT_EQ(unique.add_string("x"), nullptr);
  EXPECT_EQ(unique.add_wstr(L"x"), nullptr);  // equal by its narrowed text
  EXPECT_EQ(unique.count(), 1u);
  // Uniqueness is exact about letter case, so "X" goes in beside "x".
  EXPECT_NE(unique.add_cstr("X"), nullptr);

  Text_list plain;
  plain.add_cstr("x");
  EXPECT_NE(plain.add_cstr("x"), nullptr);
  EXPECT_NE(plain.add_wstring(L"x"), nullptr);
  EXPECT_EQ(keys_of(plain), (Keys{"x", "x", "x"}));
  EXPECT_EQ(plain.add_cstr(nullptr), nullptr);
}

TEST(Text_list, CopiesTextItemsOfAnyContainerAsNarrowStrings) {
  // Declared ahead of the list so that it is destroyed after it; the probe still reports to the
  // tally when the list deletes it.
  Tally tally;
  ORVEX::Bidirectional_list source;
  source.append(new Item_string("x"));
  source.append(new Probe(tally, "not text"));
  source.append(new Item_wstring(L"y\x00E9"));
  Text_list copy(source);
  EXPECT_EQ(keys_of(copy), (Keys{"x", "y\xE9"}));
  // The copy holds narrow items throughout, even for the text that came from a wide one.
  for (uint32_t i = 0; i < copy.count(); ++i) EXPECT_NE(dynamic_cast<Item_string *>(copy.get_at(i)), nullptr);
  EXPECT_EQ(source.count(), 3u);
}

TEST(Text_list, TheCallerSaysWhetherAnAddedTextMustBeUnique) {
  Text_list list;  // no unique keys of its own
  ASSERT_NE(list.add_cstr("x", true), nullptr);
  EXPECT_EQ(list.add_cstr("x", true), nullptr);
  EXPECT_EQ(list.add_wstr(L"x", true), nullptr);  // equal once narrowed
  // The flag counts for this call alone: false lets a second "x" in although the calls before
  // refused it.
  EXPECT_NE(list.add_cstr("x", false), nullptr);
  Item_string *narrowed = list.add_wstr(L"y\x0141", false);
  ASSERT_NE(narrowed, nullptr);
  // 0x0141 keeps its low byte 0x41, which is 'A'; 'y' fits in one byte and is unchanged.
  EXPECT_EQ(*narrowed, "yA");  // the low byte of each character
  EXPECT_EQ(keys_of(list), (Keys{"x", "x", "yA"}));
  EXPECT_EQ(list.add_cstr(nullptr, false), nullptr);
}

TEST(Item_string, HoldsAPartOfATextByTheSubstringRule) {
  // The arguments are start and length. From position 4 only 6 of the 10 characters asked for
  // exist, so the part ends with the text.
  EXPECT_EQ(Item_string("abcdefghij", 4, 10), std::string("efghij"));
  EXPECT_EQ(Item_string("abc", 1, 1), std::string("b"));
  // A start beyond the end gives an empty text, where std::string::substr would throw.
  EXPECT_EQ(Item_string("abc", 7, 2), std::string());
}

TEST(Item_string, IsItsOwnTextAndKey) {
  Item_string s("h\xE9llo");
  std::string narrow;
  std::wstring wide;
  EXPECT_STREQ(s.append_to_string(narrow), "h\xE9llo");
  // The text is appended to what the string already holds from the call before, hence the
  // doubling.
  EXPECT_STREQ(s.label_string(narrow), "h\xE9lloh\xE9llo");
  // The byte 0xE9 must widen to 0x00E9; sign extension of a negative char would give another
  // character.
  EXPECT_EQ(std::wstring(s.label_wstring(wide)), L"h\x00E9llo");
  EXPECT_TRUE(s.is_key_cstr("h\xE9llo"));
  EXPECT_FALSE(s.is_key_cstr("H\xE9llo"));
  EXPECT_FALSE(s.is_key_cstr(nullptr));
  EXPECT_TRUE(s.is_key_string("h\xE9llo"));
  std::ostringstream out;
  EXPECT_TRUE(s.write(out));
  EXPECT_EQ(out.str(), "h\xE9llo");
  std::unique_ptr<ORVEX::Item> copy(s.clone());
  EXPECT_EQ(copy->compare(s), 0);
  Item_string empty(nullptr);
  EXPECT_TRUE(empty.empty());
}

// Key tests use the full wide text while comparison and output use the narrowed one, so two items
// can compare equal and still have different wide keys.
TEST(Item_wstring, NarrowsItsTextAndComparesByIt) {
  Item_wstring w(L"a\x0141");
  std::string narrow;
  EXPECT_STREQ(w.append_to_string(narrow), "aA");
  std::ostringstream out;
  w.write(out);
  EXPECT_EQ(out.str(), "aA");
  std::string label;
  EXPECT_STREQ(w.label_string(label), "");  // no label
  EXPECT_TRUE(w.is_key_wstr(L"a\x0141"));
  EXPECT_FALSE(w.is_key_wstr(L"aA"));
  EXPECT_TRUE(w.is_key_wstring(L"a\x0141"));
  Item_wstring alike(L"aA");
  EXPECT_EQ(w.compare(alike), 0);  // two texts that narrow alike compare equal
  std::unique_ptr<ORVEX::Item> copy(w.clone());
  std::string copied;
  EXPECT_STREQ(copy->append_to_string(copied), "aA");
}

// An item whose key is a number. It counts itself in the tally while it exists, so the tally must
// outlive it.
class Coded : public ORVEX::Item {
public:
  Coded(Tally &tally, uint32_t code) : tally(tally), code(code) { ++tally.alive; }
  ~Coded() override { --tally.alive; }
  uint32_t get_key_nat32() const override { return code; }
  Tally &tally;
  uint32_t code;
};

TEST(Enumeration_list, FindsAndRemovesByNumber) {
  Tally tally;
  ORVEX::Enumeration_list list;
  for (uint32_t code : {5u, 9u, 7u, 9u, 3u}) list.append(new Coded(tally, code));
  EXPECT_EQ(list.get_index_of(7), 2);
  // With 9 held at positions 1 and 3, the first one is reported.
  EXPECT_EQ(list.get_index_of(9), 1);
  EXPECT_EQ(list.get_index_of(4), -1);
  EXPECT_EQ(list.find(3), list.get_at(4));
  EXPECT_EQ(list.find(4), nullptr);
  // Both nines go and 5, 7, 3 remain, which moves 3 from index 4 to index 2; the tally shows that
  // the removed items were deleted.
  EXPECT_EQ(list.remove_all(9), 2u);
  EXPECT_EQ(list.remove_all(9), 0u);
  EXPECT_EQ(list.count(), 3u);
  EXPECT_EQ(tally.alive, 3);
  EXPECT_EQ(list.get_index_of(3), 2);
}

}  // namespace
