// Tests of the item interface and of the operations the container base
// implements once for every list and tree.

#include <gtest/gtest.h>

#include <sstream>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/container_test_items.h"
#include "orvex/container/item_string.h"
#include "orvex/container/unidirectional_list.h"

namespace {

using namespace container_test;
using ORVEX::Bidirectional_list;
using ORVEX::Item;
using ORVEX::Unidirectional_list;

class Plain : public Item {};  // an item with no key text and the base behaviour

// Has a numeric key and no key text, so comparing two of them reaches the base's numeric ordering.
class Numbered : public Item {
public:
  explicit Numbered(uint32_t key) : key(key) {}
  uint32_t get_key_nat32() const override { return key; }
  uint32_t key;
};

// The list owns the probe; the returned pointer is borrowed for identity checks and marks, and
// dangles once the list deletes it or refuses it as a duplicate.
Probe *add_probe(ORVEX::Container &list, Tally &tally, const std::string &key, bool selected = false,
                 bool checked = false) {
  auto *probe = new Probe(tally, key, selected, checked);
  list.append(probe);
  return probe;
}

TEST(Item, CompareOrdersKeyTextsByCodeUnitsAndOthersByIdentity) {
  Tally tally;
  struct Case {
    const char *a;
    const char *b;
    int sign;
  };
  // The last case needs bytes taken as unsigned: 0xE9 is 233 and sorts after z, 122, while as a
  // signed char it would be -23. B, 66, before a, 97, shows that case is not folded.
  const Case cases[] = {{"abc", "abd", -1}, {"abc", "abcd", -1}, {"B", "a", -1},  {"abc", "abc", 0},
                        {"abd", "abc", 1},  {"", "a", -1},       {"\xE9", "z", 1}};
  for (const Case &c : cases) {
    Probe a(tally, c.a), b(tally, c.b);
    const int r = a.compare(b);
    // Only the sign of compare counts, so the expression reduces any result to -1, 0 or 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
  // Without key text: by identity, consistently in both directions.
  Plain p, q;
  EXPECT_NE(p.compare(q), 0);
  // Which of the two comes first is open; the two directions just have to agree.
  EXPECT_EQ(p.compare(q) > 0, q.compare(p) < 0);
  EXPECT_EQ(p.compare(p), 0);
  // Numeric keys far apart still order by value.
  Numbered low(0), high(0x90000000u);
  // 0x90000000 does not fit a signed 32-bit integer: 0 minus it, cut to 32 bits, is 0x70000000, a
  // positive number, and subtraction would order the pair the wrong way round.
  EXPECT_LT(low.compare(high), 0);
  EXPECT_GT(high.compare(low), 0);
}

TEST(Item, BaseOperationsAnswerTheirDefaults) {
  Plain p;
  std::string s = "keep";
  std::wstring w = L"keep";
  EXPECT_EQ(p.clone(), nullptr);
  EXPECT_STREQ(p.label_string(s), "keep");
  EXPECT_STREQ(p.label_wstring(w), L"keep");
  EXPECT_STREQ(p.append_to_string(s), "keep");
  EXPECT_FALSE(p.is_key_cstr("keep"));
  EXPECT_FALSE(p.is_key_wstr(L"keep"));
  // Even the item's own numeric key is no match for the base.
  EXPECT_FALSE(p.is_key_nat32(p.get_key_nat32()));
  EXPECT_TRUE(p.is_enabled());
  EXPECT_FALSE(p.set_selected(true));
  EXPECT_FALSE(p.is_selected());
  EXPECT_FALSE(p.set_checked(true));
  EXPECT_FALSE(p.is_checked());
  std::ostringstream out;
  EXPECT_TRUE(p.write(out));
  EXPECT_EQ(out.str(), "");

  Tally tally;
  Probe e(tally, "\xE9t\xE9");
  std::wstring key;
  // Widening turns each byte into the code unit of the same value, so 0xE9 becomes U+00E9.
  EXPECT_EQ(std::wstring(e.key_wstring(key)), std::wstring(L"\x00E9t\x00E9"));
  w.clear();
  EXPECT_EQ(std::wstring(e.append_to_wstring(w)), std::wstring(L"\x00E9t\x00E9"));
}

TEST(Item, MatchesFilterByMarks) {
  Tally tally;
  // Expected result for (selected, checked) = (0,0), (1,0), (0,1), (1,1).
  const bool expected[9][4] = {
      {true, true, true, true},      // 0
      {false, true, false, true},    // 1 selected
      {false, false, true, true},    // 2 checked
      {true, true, true, true},      // 3
      {true, false, false, false},   // 4 neither
      {true, false, true, false},    // 5 not selected
      {true, true, false, false},    // 6 not checked
      {true, true, true, false},     // 7 not both
      {false, false, false, false},  // any other code
  };
  for (int state = 0; state < 4; ++state) {
    // Bit 0 is selected and bit 1 checked, so states 0 to 3 follow the column order of the table:
    // state 2 is checked only.
    Probe p(tally, "x", state & 1, state & 2);
    // The last row stands for unknown codes and is tried with 99, since 8 is only its index.
    for (uint32_t code = 0; code < 9; ++code)
      EXPECT_EQ(p.matches_filter(code == 8 ? 99 : code), expected[code][state])
          << "code " << code << " state " << state;
  }
}

TEST(Item, WriteFormattedWritesTheFormatAroundTheText) {
  Tally tally;
  Probe p(tally, "value");
  ORVEX::Item_format format;
  format.item_begin = "<";
  format.item_end = ">";
  format.indent_char = '.';
  format.show_key = true;
  format.key_begin = "[";
  format.key_end = "]";
  format.key_separator = "=";
  std::ostringstream out;
  // Two dots go before item_begin and again before item_end; between them stand the bracketed key,
  // the separator and the text.
  EXPECT_TRUE(p.write_formatted(out, format, 2));
  EXPECT_EQ(out.str(), "..<[value]=value..>");
  format.show_key = false;
  format.indent_char = 0;
  format.item_end = nullptr;
  std::ostringstream plain;
  // With indent_char 0 the level of 5 has no effect, and a null item_end writes nothing.
  p.write_formatted(plain, format, 5);
  EXPECT_EQ(plain.str(), "<value");
}

TEST(Container, FindCascadesMatchTextNumberAndWideKeys) {
  Tally tally;
  Unidirectional_list list;
  add_probe(list, tally, "alpha");
  Probe *twelve = add_probe(list, tally, "twelve");
  // The number is set apart from the text, so "12" can reach this item by its numeric key alone.
  twelve->number = 12;
  auto *wide = new ORVEX::Item_wstring(L"b\x00E9ta");
  list.append(wide);
  auto *narrow = new ORVEX::Item_string("gamma");
  list.append(narrow);

  EXPECT_EQ(list.find_string("12"), twelve);  // no text key 12: the numeric key decides
  EXPECT_EQ(list.find_nat32(12), twelve);
  EXPECT_EQ(list.find_cstr("alpha"), list.get_at(0));
  EXPECT_EQ(list.find_cstr("b\xE9ta"), wide);  // widened to match the wide item
  EXPECT_EQ(list.find_string("b\xE9ta"), wide);
  EXPECT_EQ(list.find_wstr(L"b\x00E9ta"), wide);
  EXPECT_EQ(list.find_wstr(L"gamma"), narrow);  // narrowed to match the narrow item
  EXPECT_EQ(list.find_wstring(L"gamma"), narrow);
  EXPECT_EQ(list.find_cstr("ALPHA", false), nullptr);  // the base ignores the case flag
  EXPECT_EQ(list.find_cstr(nullptr), nullptr);
  EXPECT_EQ(list.find_wstr(nullptr), nullptr);
  EXPECT_EQ(list.find_nat32(13), nullptr);
  Unidirectional_list empty;
  EXPECT_EQ(empty.find_string("12"), nullptr);
}

TEST(Container, AppendClonesFromTakesTheRangeThatCanBeCloned) {
  Tally tally;
  Unidirectional_list source;
  for (const char *key : {"a", "b", "c", "d", "e"}) add_probe(source, tally, key);
  Unidirectional_list target;
  // The apostrophe that clones carry proves that copies arrived, not the originals.
  EXPECT_EQ(target.append_clones_from(source, 2, 3), 3u);
  EXPECT_EQ(keys_of(target), (Keys{"c'", "d'", "e'"}));
  Unidirectional_list two;
  EXPECT_EQ(two.append_clones_from(source, 1, 2), 2u);
  EXPECT_EQ(keys_of(two), (Keys{"b'", "c'"}));
  Unidirectional_list none;
  // A count of 0 stops at the first item; a start of 9 is not reached in a list of five.
  EXPECT_EQ(none.append_clones_from(source, 0, 0), 0u);
  EXPECT_EQ(none.append_clones_from(source, 9, 5), 0u);

  Unidirectional_list plain;
  plain.append(new Plain);
  plain.append(new Plain);
  Unidirectional_list copies;
  // Both items are offered, but clone answers none for them, so nothing is added.
  EXPECT_EQ(copies.append_clones_from(plain, 0, 5), 0u);
  EXPECT_TRUE(copies.is_empty());
}

TEST(Container, TransferAllFromMovesMatchingItemsAndKeepsTheRestInOrder) {
  Tally tally;
  Bidirectional_list source;
  add_probe(source, tally, "a", true);
  add_probe(source, tally, "b");
  add_probe(source, tally, "c", true);
  add_probe(source, tally, "d");
  Bidirectional_list target;
  add_probe(target, tally, "x");
  // Filter 1 takes the selected items, a and c; b and d pass through the holding list and return.
  EXPECT_EQ(target.transfer_all_from(source, 1), 2u);
  EXPECT_EQ(keys_of(target), (Keys{"x", "a", "c"}));
  EXPECT_EQ(keys_of(source), (Keys{"b", "d"}));
  // The backward walk checks the prev links as well, which a forward walk would not notice.
  EXPECT_EQ(keys_backwards(source), (Keys{"d", "b"}));
  EXPECT_EQ(target.transfer_all_from(source, 3), 2u);
  EXPECT_TRUE(source.is_empty());
  EXPECT_EQ(keys_of(target), (Keys{"x", "a", "c", "b", "d"}));
  EXPECT_EQ(target.transfer_all_from(source, 0), 0u);
  // Read while both lists are alive, so it shows that moving deletes nothing.
  EXPECT_EQ(tally.deleted, 0);
}

TEST(Container, TransferAllFromKeepsEqualRejectedItemsForAUniqueTarget) {
  Tally tally;
  Unidirectional_list source;
  add_probe(source, tally, "same");
  add_probe(source, tally, "same");
  add_probe(source, tally, "pick", true);
  // Only the target refuses duplicates. The two equal rejected items wait in a holding list
  // without that rule; otherwise the second would be deleted.
  Unidirectional_list target(true, true);
  EXPECT_EQ(target.transfer_all_from(source, 1), 1u);
  EXPECT_EQ(keys_of(source), (Keys{"same", "same"}));
  EXPECT_EQ(tally.deleted, 0);
}

TEST(Container, PrependAllFromPutsTheSourceFirstInItsOrder) {
  Tally tally;
  Bidirectional_list source, target;
  add_probe(source, tally, "a");
  add_probe(source, tally, "b");
  add_probe(target, tally, "c");
  EXPECT_EQ(target.prepend_all_from(source), 2u);
  EXPECT_EQ(keys_of(target), (Keys{"a", "b", "c"}));
  EXPECT_EQ(keys_backwards(target), (Keys{"c", "b", "a"}));
  EXPECT_TRUE(source.is_empty());
}

TEST(Container, WriteFollowsEveryItemWithTheDelimiter) {
  Tally tally;
  Unidirectional_list list;
  add_probe(list, tally, "a");
  add_probe(list, tally, "b");
  std::ostringstream joined;
  EXPECT_EQ(list.write(joined), 2u);
  EXPECT_EQ(joined.str(), "ab");
  list.set_write_delimiter('\n');
  std::ostringstream lines;
  list.write(lines);
  EXPECT_EQ(lines.str(), "a\nb\n");
  list.set_write_delimiter(", ");
  std::ostringstream listed;
  list.write(listed);
  EXPECT_EQ(listed.str(), "a, b, ");

  std::string text = ">";
  EXPECT_EQ(list.append_to_string(text, ';'), 2u);
  EXPECT_EQ(text, ">a;b");
  std::wstring wide;
  list.append_to_wstring(wide, 0);
  EXPECT_EQ(wide, L"ab");

  ORVEX::Container_format format;
  format.list_begin = "{";
  format.list_end = "}";
  format.indent_char = ' ';
  format.item.item_separator = ",";
  format.item.item_begin = "'";
  format.item.item_end = "'";
  std::ostringstream formatted;
  EXPECT_EQ(list.write_formatted(formatted, format, 1), 2u);
  // The one space before { and } comes from level 1. The item format has its own indent_char,
  // still 0, so the items are not indented.
  EXPECT_EQ(formatted.str(), " {'a','b' }");
}

TEST(Container, UniqueKeysRefuseAndDeleteAnEqualItem) {
  Tally tally;
  Unidirectional_list list(true, true);
  Probe *first = add_probe(list, tally, "k");
  // The refused probes are deleted by the list, so they need no variable here; first stays.
  EXPECT_EQ(list.append(new Probe(tally, "k")), nullptr);
  EXPECT_EQ(list.prepend(new Probe(tally, "k")), nullptr);
  EXPECT_EQ(tally.deleted, 2);
  EXPECT_EQ(list.count(), 1u);
  EXPECT_EQ(list.get_at(0), first);
  EXPECT_EQ(list.append(nullptr), nullptr);
}

TEST(Container, RemovalOperationsDeleteExactlyWhatTheyRemove) {
  Tally tally;
  Bidirectional_list list;
  Probe *a = add_probe(list, tally, "a");
  add_probe(list, tally, "x");
  Probe *c = add_probe(list, tally, "c");
  add_probe(list, tally, "x");

  // Both x go, though they are not adjacent; the second call finds none.
  EXPECT_EQ(list.remove_all_matching("x"), 2u);
  EXPECT_EQ(list.remove_all_matching("x"), 0u);
  EXPECT_EQ(tally.deleted, 2);
  // Lives on the stack, so the list must not delete it; remove has to miss it by identity.
  Probe outsider(tally, "out");
  // Cleared so that the next check shows remove setting it even when it finds nothing.
  list.set_modified(false);
  EXPECT_FALSE(list.remove(&outsider));
  EXPECT_TRUE(list.modified);
  EXPECT_FALSE(list.remove(nullptr));

  EXPECT_EQ(list.detach(c), c);  // the caller owns it now
  EXPECT_EQ(keys_of(list), (Keys{"a"}));
  delete c;
  // Only a is left, so 0 and 1 both name it and 2 is past the end.
  EXPECT_EQ(list.get_Nth(0), a);
  EXPECT_EQ(list.get_Nth(1), a);
  EXPECT_EQ(list.get_Nth(2), nullptr);
  EXPECT_FALSE(list.delete_at(1));
  EXPECT_TRUE(list.delete_Nth(0));
  EXPECT_TRUE(list.is_empty());
  EXPECT_EQ(tally.alive, 1);  // only the outsider
}

TEST(Container, SetMarksReachEveryItem) {
  Tally tally;
  Unidirectional_list list;
  Probe *a = add_probe(list, tally, "a");
  Probe *b = add_probe(list, tally, "b");
  list.set_selected(true);
  list.set_checked(true);
  EXPECT_TRUE(a->selected && b->selected && a->checked && b->checked);
}

}  // namespace
