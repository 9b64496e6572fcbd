/*
 * Checks the JSON reader by reading short texts into small typed objects and looking at their
 * fields, their entries, their commits and the reported outcome. Floats is the common target:
 * read_floats declares and reads it, and the result is examined through its fields, text_of or the
 * text that write gives. The later tests judge by comparison: reading from a stream sets what is
 * expected, and reading from memory or by windows has to give the same outcome and written text.
 * Those lists of texts need no expected values, so a new text can simply be added.
 */
#include "orvex/JSON/json.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace {

using ORVEX::JSON::Object;

// An object declaring float members a, b, c, e, f and a text member s;
// bound: the members bound to their entries once declared.
class Floats final : public Object {
public:
  explicit Floats(bool bound = false) : Object("floats"), bound(bound) {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_float32("a", a);
    expect_float32("b", b);
    expect_float32("c", c);
    expect_float32("e", e);
    expect_float32("f", f);
    expect_string("s", s, 40);
    // Binding covers the entries the current section holds at this moment, so it follows the last
    // expect call. A member declared after it would be left unbound and found by looking up its
    // key.
    if (bound) bind_declared_members();
    set_has_structure(true);
    return true;
  }
  // Starting at -1 lets a test tell the cases apart: a member never stored stays -1, the quoted
  // text "null" gives 0 and a number gives itself.
  float a = -1, b = -1, c = -1, e = -1, f = -1;
  std::string s;
  const bool bound;
};

// Declares before reading, so that the values land in the fields. The outcome is returned as a
// copy, which a later read of the same object does not change.
ORVEX::JSON::Read_outcome read_floats(Floats &object, const std::string &text) {
  object.expect_structure(false);
  std::istringstream in(text);
  object.read(in);
  return object.get_read_outcome();
}

std::string text_of(Object &object, const std::string &key) {
  const ORVEX::VV_abstract_entry *entry = object.get_current_section()->find_entry(key);
  if (!entry) return "<none>";
  std::string buffer;
  entry->append_to_string(buffer);
  return buffer;
}

// Repeats level count times and closes nothing: with {"a": and 2 it gives {"a":{"a": and so two
// open objects.
std::string deep(const std::string &level, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += level;
  return text;
}

}  // namespace

// The text ahead of the first brace has to be passed over. Member d has nothing before its comma,
// so it must not even gain an entry, and the members after it must still be read.
TEST(JSON_Object, MembersAToFAreStoredByTheirKindOfValue) {
  Floats object;
  const ORVEX::JSON::Read_outcome outcome =
      read_floats(object, "leading text {\"a\":\"1\", \"b\": 2, \"c\": null, \"d\": , \"e\":\"null\", \"f\": 3}");
  EXPECT_TRUE(outcome.complete) << outcome.problem;
  EXPECT_FLOAT_EQ(object.a, 1);
  EXPECT_FLOAT_EQ(object.b, 2);
  EXPECT_FLOAT_EQ(object.c, -1);  // a bare null stores nothing
  EXPECT_EQ(object.get_current_section()->find_entry("d"), nullptr);
  EXPECT_FLOAT_EQ(object.e, 0);  // the text "null" through the float entry
  EXPECT_FLOAT_EQ(object.f, 3);  // a bare value before the closing brace is stored too
}

TEST(JSON_Object, UndeclaredMembersAreKeptAsTextAndKeysAreCaseSensitive) {
  Floats object;
  read_floats(object, "{\"x\":\"abc\",\"A\":7,\"x\":\"def\",\"a\":5}");
  EXPECT_EQ(text_of(object, "x"), "def");
  EXPECT_EQ(text_of(object, "A"), "7");
  EXPECT_FLOAT_EQ(object.a, 5);
  // The keys arrive as x, A, x, a. Had the second x gained an entry of its own, it would stand
  // behind A; A being last shows that the value was replaced in the entry x already had.
  std::string last_key;
  static_cast<const ORVEX::VV_abstract_entry *>(
      object.get_current_section()->get_entries().get_at(object.get_current_section()->get_entries().count() - 1))
      ->get_key(last_key);
  EXPECT_EQ(last_key, "A");  // unexpected entries follow the declared ones, in reading order
}

TEST(JSON_Object, EscapesAndUnicode) {
  struct Case {
    const char *json;
    std::string expected;
  };
  const Case cases[] = {
      {R"({"s":"\u0041"})", "A"},
      {R"({"s":"\u00e9"})", "\xC3\xA9"},  // above 0x7F: UTF-8
      {R"({"s":"\u20AC"})", "\xE2\x82\xAC"},
      {R"({"s":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},  // a surrogate pair gives one character
      {R"({"s":"a\"b\\c\/d"})", "a\"b\\c/d"},
      {R"({"s":"\t\n\r\b\f\a"})", "\t\n\r\b\f\a"},
      {R"({"s":"x\u0000y"})", "xy"},
      {R"({"s":"\u41z"})", "Az"},  // the number ends at the first non-digit
  };
  for (const Case &c : cases) {
    Floats object;
    read_floats(object, c.json);
    EXPECT_EQ(object.s, c.expected) << c.json;
  }
}

TEST(JSON_Object, ArraysKeepGenericElementsAndSkipOtherValues) {
  class Holder final : public Object {
  public:
    Holder() : Object("holder") {}
    ORVEX::JSON::Structure *provide_structure(const std::string &key) override {
      return key == "list" ? &list : nullptr;
    }
    Object::Array list{"list"};
  } holder;
  // The dropped value of nested holds a brace inside a text. Taken for a closing brace it would
  // end an object too early, so finding after with its value shows that nesting and texts are
  // followed even where nothing is stored.
  std::istringstream in(
      R"({"list":[12, "text", {"m": 1}], "nested": {"a": {"b": [1,{"c":2}]}, "d": "}"}, "after": 4})");
  holder.read(in);
  EXPECT_TRUE(holder.get_read_outcome().complete);
  // 12 and "text" do not count as elements. This is an ASSERT because the get_at(0) below needs an
  // element to be there.
  ASSERT_EQ(holder.list.get_elements().count(), 1u);
  auto *element = static_cast<Object *>(holder.list.get_elements().get_at(0));
  EXPECT_EQ(element->get_key(), "");
  EXPECT_EQ(element->get_sections().count(), 0u);
  EXPECT_EQ(text_of(holder, "after"), "4");  // the unasked nested object was read whole
  EXPECT_EQ(holder.get_current_section()->find_entry("nested"), nullptr);
}

TEST(JSON_Object, CutAndDeepInputEndWithTheLineOfTheProblem) {
  struct Case {
    std::string json;
    uint32_t line;
    const char *problem;
  };
  const Case cases[] = {
      {"{\"a\":1,\n\"b\": 2", 2, "the input ends inside an object"},
      {"{\"a\":\n[{\"m\":1},\n", 3, "the input ends inside an array"},
      {"{\"s\":\"abc\n", 2, "the input ends inside a text"},
      {deep("{\"a\":", 300), 1, "objects and arrays nested too deeply"},
      {deep("{\"a\":[", 5000), 1, "objects and arrays nested too deeply"},
  };
  for (const Case &c : cases) {
    Floats object;
    const ORVEX::JSON::Read_outcome outcome = read_floats(object, c.json);
    // Messages show the first 40 characters, as the deepest text is 30000 characters long.
    EXPECT_FALSE(outcome.complete) << c.json.substr(0, 40);
    EXPECT_EQ(outcome.line, c.line) << c.json.substr(0, 40);
    EXPECT_EQ(outcome.problem, c.problem);
  }
  Floats cut;
  read_floats(cut, "{\"a\":1,\n\"b\": 2");
  EXPECT_FLOAT_EQ(cut.b, 2);  // what was read before the end is kept
}

TEST(JSON_Object, WritesSectionsAndEntriesAsJSON) {
  Floats object;
  read_floats(object, R"({"s":"q\"t","x":"1"})");
  // Pieces of the output are looked for instead of the whole, so the test does not depend on how
  // the float members are written. The quote that lost its backslash in reading has to get it
  // back.
  std::ostringstream out;
  object.write(out);
  EXPECT_NE(out.str().find(R"("floats":{)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(R"("s":"q\"t")"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(R"("x":"1")"), std::string::npos) << out.str();
}

namespace {

// Counts its commits; its elements answer true (not kept) when told to.
class Counting_element final : public Object {
public:
  // The count is held by reference, so the elements add to the number their list was built with
  // and must not outlive it.
  explicit Counting_element(int &commits) : Object("element"), commits(commits) {}
  bool commit() override { return ++commits, true; }
  int &commits;
};

class Counting_list final : public Object::Array {
public:
  explicit Counting_list(int &commits) : Array("list"), commits(commits) {}
  std::unique_ptr<Object> provide_element() override { return std::make_unique<Counting_element>(commits); }
  int &commits;
};

class Counting_top final : public Object {
public:
  Counting_top() : Object("top") {}
  ORVEX::JSON::Structure *provide_structure(const std::string &key) override {
    if (key == "list") return &list;
    if (key == "inner") return &inner;
    return nullptr;
  }
  // list, inner and the elements that list makes all refer to this one count. Commits of the top
  // and of the list itself are not counted, as neither class overrides commit.
  int commits = 0;
  Counting_list list{commits};
  Counting_element inner{commits};
};

}  // namespace

TEST(JSON_Object, StructuresCutShortAreNeverCommitted) {
  struct Case {
    const char *json;
    int commits;  // of the elements and the inner object
  };
  // The first text closes two elements and inner, which makes 3. In the second only {"a":1} meets
  // its brace: 1. In the third the element counts and inner, cut inside a text, does not: 1. In
  // the last no object is closed: 0.
  const Case cases[] = {
      {"{\"list\":[{\"a\":1},{\"a\":2}],\"inner\":{\"b\":1}}", 3},
      {"{\"list\":[{\"a\":1},{\"a\":2", 1},  // the second element is cut
      {"{\"list\":[{\"a\":1}],\"inner\":{\"b\":\"x", 1},
      {"{\"inner\":{\"b\":1", 0},
  };
  for (const Case &c : cases) {
    Counting_top top;
    std::istringstream in(c.json);
    top.read(in);
    EXPECT_EQ(top.commits, c.commits) << c.json;
    // Holds for the cut texts as well: an element without its closing brace is neither committed
    // nor stored.
    EXPECT_EQ(top.list.get_elements().count(), 0u) << "committed elements answered true";
  }
}

namespace {

// Reads the text from memory and from a stream: the same outcome and members.
void expect_read_as_streamed(const std::string &text) {
  // The stream's reading is the yardstick. Comparing the written texts covers undeclared members
  // and the order of the entries too, which a check of the fields would miss.
  Floats streamed, in_memory;
  const ORVEX::JSON::Read_outcome expected = read_floats(streamed, text);
  in_memory.expect_structure(false);
  in_memory.read(std::string_view(text));
  const ORVEX::JSON::Read_outcome &outcome = in_memory.get_read_outcome();
  EXPECT_EQ(outcome.complete, expected.complete) << text.substr(0, 40);
  EXPECT_EQ(outcome.line, expected.line) << text.substr(0, 40);
  EXPECT_EQ(outcome.problem, expected.problem) << text.substr(0, 40);
  std::ostringstream streamed_text, memory_text;
  streamed.write(streamed_text);
  in_memory.write(memory_text);
  EXPECT_EQ(memory_text.str(), streamed_text.str()) << text.substr(0, 40);
  // And read by windows, of every size from the smallest on, across every
  // place a window can end.
  for (const std::size_t window : {32, 33, 40, 47, 64, 100, 1000}) {
    // A flat object is read whole within a sixteenth of the window. At 32 that is 2 bytes, room
    // for {} and no more, while at 1000 it is 62, so the sizes exercise both ways of reading an
    // object.
    Floats by_windows;
    by_windows.expect_structure(false);
    std::istringstream in(text);
    by_windows.read_by_windows(in, window);
    const ORVEX::JSON::Read_outcome &windowed = by_windows.get_read_outcome();
    EXPECT_EQ(windowed.complete, expected.complete) << window << " " << text.substr(0, 40);
    EXPECT_EQ(windowed.line, expected.line) << window << " " << text.substr(0, 40);
    EXPECT_EQ(windowed.problem, expected.problem) << window << " " << text.substr(0, 40);
    std::ostringstream windowed_text;
    by_windows.write(windowed_text);
    EXPECT_EQ(windowed_text.str(), streamed_text.str()) << window << " " << text.substr(0, 40);
  }
}

}  // namespace

// Texts that begin like a flat object but are none, such as {"a":[1],"b":2}, matter most here: the
// attempt to read them whole must consume nothing, or the members before the nested value would be
// lost or the lines miscounted.
TEST(JSON_Object, TextInMemoryReadsAsTheStreamDoes) {
  // The last text holds zero characters, so its length of 19 is given; without it the string would
  // end at the first zero. Its literal is split after each \0 because \02 would be read as a
  // single octal escape.
  const std::string texts[] = {
      "leading text {\"a\":\"1\", \"b\": 2, \"c\": null, \"d\": , \"e\":\"null\", \"f\": 3}",
      "{\"s\":\"tab\\there \\\"quoted\\\" \\u00e9\\ud83d\\ude00 \\\\ end\", \"a\":1e3,\"b\":-2.5}",
      "{\"s\":\"raw\nlines\ninside\", \"x\":{\"y\":[1,2,{\"z\":\"w\"}]},\n\"a\" : 7 ,\"f\":true}",
      "{\"a\":1,\n\"b\": 2",
      "{\"a\":\n[{\"m\":1},\n",
      "{\"s\":\"abc\n",
      "{\"s\":\"cut \\u12",
      deep("{\"a\":", 300),
      "",
      "no object at all",
      "{\"a\":12\"b\":3}",
      // Flat objects, read whole from memory, and texts that only begin like one.
      "{ \"a\" : 1 ,\n\t\"b\":\"two\" ,\r\n\"s\":\"raw\nline\"\n}",
      "{}",
      "{ \n }",
      "{\"a\":null,\"b\":\"null\",\"c\":nul,\"e\":true}",
      "{\"a\":1\\2,\"b\":x:y,\"s\":\"{[,:]}\"}",
      "{\"a\":1,\"x\":\"u\",\"a\":2,\"A\":3,\"x\":\"v\"}",
      "{\"s\":\"escaped \\\" quote\",\"a\":1}",
      "{\"a\":1 2}",
      "{\"a\":\"1\"5}",
      "{\"a\":}",
      "{\"a\":1,}",
      "{,\"a\":1}",
      "{\"a\"1}",
      "{\"a\":1,\"b\"}",
      "{\"a\":1",
      "{\"a\":1,\n\"s\":\"cut",
      "{\"a\":1}trailing",
      "{\"a\":[1],\"b\":2}",
      "{\"a\":{\"b\":1},\"c\":2}",
      std::string("{\"a\":\"1\0"
                  "2\",\"b\":3\0"
                  "4}",
                  19),
  };
  for (const std::string &text : texts) expect_read_as_streamed(text);
}

TEST(JSON_Object, TextInMemoryReadsAsTheStreamDoesWhereverACharacterFalls) {
  // Flat objects read eight characters at a time: each character that ends
  // or may seem to end a key, a text or a bare value, at every place in and
  // past a word, and indentations of every length.
  const std::string characters[] = {"\"", "\\", "\n", " ", "\t", "\r", ",", "{", "[",    "}",    "]",    ":",
                                    "!",  "#",  "+",  "-", ".",  "Z",  "^", "e", "\x7f", "\x80", "\xff", "a"};
  // Twenty digits are more than the 17 the loop takes at most, so substr always gives exactly n.
  const std::string digits = "12345678901234567890";
  std::vector<std::string> texts;
  for (std::size_t n = 0; n <= 17; ++n) {
    // The n digits push c one place further each round, and 0 to 17 spans two words of eight and
    // the start of a third. With n = 2 and a comma, the second text becomes {"a":12,}.
    const std::string fill = digits.substr(0, n);
    // Some characters are neighbours by code: ! and # lie on either side of the quote, + and - on
    // either side of the comma. A comparison that is off by one would treat them as the character
    // between them. \x80 and \xff have the top bit set.
    for (const std::string &c : characters) {
      texts.push_back("{\"k" + fill + c + "x\": \"v" + fill + c + "w\", \"b\": 1" + fill + c + "2, \"s\": 3}");
      texts.push_back("{\"a\":" + fill + c + "}");
      // The input ends inside the text, unless c is the quote: then the text is closed and the
      // object is what is cut.
      texts.push_back("{\"s\":\"" + fill + c);
    }
    const std::string indent(n, ' ');
    texts.push_back("{\n" + indent + "\"a\": 1,\n" + indent + "\"s\": \"x\"\n" + indent + "}");
    texts.push_back("{\n" + indent + "\t\"a\": 1,\n" + indent + "\n \"b\": 2" + indent);
  }
  for (const std::string &text : texts) expect_read_as_streamed(text);
}

TEST(JSON_Object, BoundMembersAreStoredAsLookedUpOnes) {
  // Read one after the other into the same objects: keys in and out of the
  // declared order, repeated, unknown and of another case.
  const std::string texts[] = {
      "{\"a\":1,\"b\":2,\"c\":3,\"e\":4,\"f\":5,\"s\":\"x\"}",
      "{\"f\":\"6\",\"s\":\"y\",\"a\":7,\"q\":8,\"A\":9}",
      "{\"b\":10,\"b\":11,\"e\":null,\"unknown\":\"kept\",\"c\":\"12\"}",
      "{\"q\":\"again\",\"s\":\"z\"}",
  };
  // Both objects are declared once and kept for all four texts, so the entries bound at the start
  // must still be the right ones at the last read. The second text starts at f and returns to a,
  // which defeats a search that relies on the declared order alone.
  Floats looked_up;
  Floats bound(true);
  looked_up.expect_structure(false);
  bound.expect_structure(false);
  for (const std::string &text : texts) {
    looked_up.read(std::string_view(text));
    bound.read(std::string_view(text));
    std::ostringstream looked_up_text, bound_text;
    looked_up.write(looked_up_text);
    bound.write(bound_text);
    EXPECT_EQ(bound_text.str(), looked_up_text.str()) << text;
    // The float field is compared as well as the text written from the record.
    EXPECT_EQ(bound.b, looked_up.b) << text;
  }
}

namespace {

// A list of flat objects of several lengths, indented, then a cut text.
std::string many_elements() {
  // Element i = 9 has all three members: a is 333.2 (9 * 37 = 333, 9 % 7 = 2), s is nine x and b
  // is -9. Element 0 has an empty s. The differing lengths make window ends fall at different
  // places within the elements.
  std::string text = "{\"list\": [";
  for (int i = 0; i < 60; ++i) {
    text += i ? ",\n  {\n    \"a\": " : "\n  {\n    \"a\": ";
    text += std::to_string(i * 37 % 1000) + "." + std::to_string(i % 7);
    if (i % 3 == 0) text += ",\n    \"s\": \"" + std::string(static_cast<std::size_t>(i % 11), 'x') + "\"";
    if (i % 4 == 1) text += ",\n    \"b\": -" + std::to_string(i);
    text += "\n  }";
  }
  return text + "\n],\n \"after\": \"cut";
}

}  // namespace

TEST(JSON_Object, ElementsReadWholeFromMemoryKeepTheLinesOfLaterProblems) {
  class Holder final : public Object {
  public:
    Holder() : Object("holder") {}
    ORVEX::JSON::Structure *provide_structure(const std::string &key) override {
      return key == "list" ? &list : nullptr;
    }
    class List final : public Object::Array {
    public:
      List() : Array("list") {}
      // The elements ask for binding, so bound members are also tried inside an array.
      std::unique_ptr<Object> provide_element() override { return std::make_unique<Floats>(true); }
    } list;
  };
  const std::string texts[] = {
      "{\"list\":[{\"a\":1,\n\"b\":2},\n{\"a\":\n3},{\"s\":\"x\ny\"},\n{\"a\":1,\n\"b\":",
      "{\"list\":[{\"a\":1},{\"b\":{\"c\":1}},\n{\"e\":5}\n,{\"s\":\"\\u0041\"},{}],\n\"after\":\"x",
      "{\"list\":[\n {\n  \"a\": 1,\n  \"s\": \"t\"\n },\n {\n  \"b\": 2\n }\n]\n}\n",
      many_elements(),
  };
  for (const std::string &text : texts) {
    // Read by windows too, of a few sizes: elements across their ends.
    for (const std::size_t window : {32, 45, 64, 333}) {
      // With a window of 333 a sixteenth is 20 bytes: a short element of many_elements, such as
      // the 19 bytes around 74.2, fits, and one with a further member does not.
      Holder streamed, by_windows;
      std::istringstream in(text), windowed_in(text);
      streamed.read(in);
      by_windows.read_by_windows(windowed_in, window);
      const ORVEX::JSON::Read_outcome &expected = streamed.get_read_outcome(), &outcome = by_windows.get_read_outcome();
      EXPECT_EQ(outcome.complete, expected.complete) << window << text;
      EXPECT_EQ(outcome.line, expected.line) << window << text;
      EXPECT_EQ(outcome.problem, expected.problem) << window << text;
      std::ostringstream streamed_text, windowed_text;
      streamed.list.write(streamed_text);
      by_windows.list.write(windowed_text);
      EXPECT_EQ(windowed_text.str(), streamed_text.str()) << window << text;
    }
    Holder streamed, in_memory;
    std::istringstream in(text);
    streamed.read(in);
    in_memory.read(std::string_view(text));
    const ORVEX::JSON::Read_outcome &expected = streamed.get_read_outcome(), &outcome = in_memory.get_read_outcome();
    EXPECT_EQ(outcome.complete, expected.complete) << text;
    EXPECT_EQ(outcome.line, expected.line) << text;
    EXPECT_EQ(outcome.problem, expected.problem) << text;
    std::ostringstream streamed_text, memory_text;
    streamed.list.write(streamed_text);
    in_memory.list.write(memory_text);
    EXPECT_EQ(memory_text.str(), streamed_text.str()) << text;
    EXPECT_EQ(in_memory.list.get_elements().count(), streamed.list.get_elements().count()) << text;
  }
}
