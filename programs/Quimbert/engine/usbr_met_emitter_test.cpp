#include "programs/Quimbert/engine/usbr_met_emitter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/data/element_selection.h"
#include "VD_suite/data/testdata/recording_receiver.h"
#include "orvex/units/units_codes.h"

namespace {

using Calls = std::vector<std::string>;

struct Emitted {
  std::uint32_t count;
  Calls calls;
};

Emitted emit(const std::string &text, const ORVEX::Element_selection *selection = nullptr) {
  std::istringstream stream(text);
  USBR::met::Emitter emitter(stream, "AAAA", selection);
  test_support::Recording_receiver receiver;
  const std::uint32_t count = emitter.emit(receiver, 0, 0);
  return {count, receiver.calls};
}

TEST(USBR_met_Emitter, ConvertsEachImportedCodeToItsZEBUnits) {
  // Fahrenheit, inches, langleys and miles per hour are converted; percent
  // and degrees from north stay; BN (pressure) is not imported. Lines end CR
  // LF, or CR CR LF (a CR LF file converted once more).
  for (const std::string e : {"\r\n", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(e));
    const Emitted emitted = emit("BEGIN DATA" + e + "DATE,AAAA MX,AAAA PP,AAAA SR,AAAA UA,AAAA TA,AAAA UD,AAAA BN" + e +
                                 "02/29/2020,212,1.00,100,10,55.5,270,29.9" + e + "END DATA" + e);
    EXPECT_EQ(emitted.count, 1u);
    EXPECT_EQ(emitted.calls,
              (Calls{"begin AAAA", "USBR/met/MX 2020060 100 100 2870001", "USBR/met/PP 2020060 25.4 2043 5820001",
                     "USBR/met/SR 2020060 4.184 28804C06 5860201", "USBR/met/UA 2020060 4.47 16802000 1A20001",
                     "USBR/met/TA 2020060 55.5 3 1830001", "USBR/met/UD 2020060 270 4006 1A20002", "end AAAA"}));
  }
}

TEST(USBR_met_Emitter, ReadsEveryBlockUnderItsOwnHeader) {
  // The second block moves the date to the first column and swaps the codes;
  // lines outside the blocks are not read; words and empty fields are no values.
  const Emitted emitted = emit(
      "<PRE>\n01/01/2020,1,2\nBEGIN DATA\nAAAA MX, AAAA MN ,DATE\n32,M,01/01/2020\n"
      "END DATA\njunk\nBEGIN DATA\n DATE ,AAAA MN,AAAA MX\n01/02/2020,,50\n"
      "01/03/2020,1-2,NO RECORD\n13/45/2020,1,2\nEND DATA\n");
  EXPECT_EQ(emitted.count, 4u);
  EXPECT_EQ(emitted.calls, (Calls{"begin AAAA", "USBR/met/MX 2020001 0 100 2870001",
                                  "USBR/met/MX 2020002 10 100 2870001", "end AAAA"}));
}

TEST(USBR_met_Emitter, PassesOnlyTheElementsTheSelectionWantsDaily) {
  ORVEX::Element_selection daily;
  daily.want(ORVEX::units_code::day, "USBR/met/MN", 0);
  ORVEX::Element_selection monthly;
  monthly.want(0x1B00, "USBR/met/MN", 0);
  const std::string text = "BEGIN DATA\nDATE,AAAA MX,AAAA MN\n01/01/2020,50,41\nEND DATA\n";
  EXPECT_EQ(emit(text, &daily).calls, (Calls{"begin AAAA", "USBR/met/MN 2020001 5 100 3870001", "end AAAA"}));
  EXPECT_EQ(emit(text, &monthly).calls, (Calls{"begin AAAA", "end AAAA"}));
}

TEST(USBR_met_Emitter, TellsNumbersFromWords) {
  for (const char *number : {"12.5", "-3", " 7 ", "7 x"}) EXPECT_TRUE(USBR::met::Emitter::is_number(number)) << number;
  // The first fault decides: a blank after it does not pass the field.
  for (const char *word : {"1-2", "M", "N/A", "1e5", "1-2 3", "M 12 "})
    EXPECT_FALSE(USBR::met::Emitter::is_number(word)) << word;
  EXPECT_EQ(USBR::met::Emitter::parse_date("12/31/2021"), 2021365);
  EXPECT_EQ(USBR::met::Emitter::parse_date("02/30/2021"), 0);
  EXPECT_EQ(USBR::met::Emitter::parse_date("2021-12-31"), 0);
}

TEST(USBR_met_Emitter, AnAnswerWithoutDataEmitsNothing) {
  EXPECT_EQ(emit("<HTML>Station not found</HTML>\n").count, 0u);
  // No data lines: the station's sheet is not even begun.
  EXPECT_EQ(emit("<HTML>Station not found</HTML>\n").calls, Calls{});
  EXPECT_EQ(emit("").calls, Calls{});
}

}  // namespace
