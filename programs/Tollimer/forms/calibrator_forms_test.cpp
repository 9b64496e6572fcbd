// The calibrator's forms offscreen, from a temporary suite tree whose
// Yambrothel, Quorvane and Glimmerholt are stand-ins recording their
// arguments, over the calibration fixture of the engine.
#include "programs/Tollimer/forms/calibrator_forms.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Verdano/source/crop_parameters.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/named_like_input.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"
#include "programs/Tollimer/engine/calibration/testdata/zeb_daily_weather.h"
#include "programs/Tollimer/engine/simulation_paths.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"
#include "programs/Tollimer/engine/weather/weather_test_fixture.h"

namespace Tollimer {
namespace {

namespace fs = std::filesystem;
using Kind = forms::Dialog_request::Kind;

// An absent or unreadable file gives an empty string just as an empty file does, because inserting
// from a closed stream buffer adds nothing. Tests that must tell the two apart check fs::exists as
// well. Bytes such as NUL and CR come through unchanged, so two results can be compared for an
// exact match.
std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The NUL-separated arguments a stand-in recorded.
std::vector<std::string> recorded_arguments(const std::string &path) {
  // A word is stored when its closing NUL arrives, so "a\0b\0" gives two words while "a\0b" gives
  // just the first, and an empty argument between two NULs is kept as an empty word. A record
  // still being written therefore shows no half argument.
  std::vector<std::string> words;
  std::string all = slurp(path), word;
  for (char c : all) {
    if (c == '\0') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Tests copy this file or read its text and do not open it in a form, since OK and Calibrate save
// to the opened path and would change the source tree.
const std::string fixture = std::string(TOLLIMER_SOURCE) + "/engine/calibration/testdata/two_seasons.crp";

// Two years whose temperatures follow the seasons (in half degrees, which
// the database holds exactly), with radiation, humidity and wind.
std::string seasonal_csv() {
  // The rows cover 365 days in both years, which is right for 2001 and 2002 as common years. A
  // leap year added here would need a day 366.
  std::ostringstream csv;
  csv << "year,doy,tmax,tmin,srad,rhmax,rhmin,wind_m_s\n";
  for (int year = 2001; year <= 2002; ++year)
    for (int doy = 1; doy <= 365; ++doy) {
      // The sine is 0 on day 110 and reaches its top about 91 days later, near day 201: there tmax
      // is 29, tmin 15 and radiation 22. Near day 19 it is -1, which gives 11, 1 and 2, so
      // radiation stays above 0 all year.
      const double wave = std::sin(2 * M_PI * (doy - 110) / 365.0);
      // Doubling, rounding and halving leaves a multiple of 0.5, for example 24.63 becomes 49.26,
      // then 49, then 24.5. The comparison with the reference script needs this, because that
      // script reads the CSV while the form reads the database made from it.
      const double tmax = std::round((20 + 9 * wave) * 2) / 2;
      const double tmin = std::round((8 + 7 * wave) * 2) / 2;
      csv << year << ',' << doy << ',' << tmax << ',' << tmin << ',' << 12 + 10 * wave << ",90,45,2.5\n";
    }
  return csv.str();
}

// A seed crop observed in two seasons (planting, emergence, flowering,
// maturity), over the weather database station.zeb.
std::string two_seed_seasons(const char *mode = "experimental_measurment_mode") {
  // The mode is the one part that varies, and it decides whether the form shows the typical season
  // or the observed ones. Stages nobody observed are written out as 0 here, whereas
  // two_seasons_over leaves their keys out, so the two builders cover both ways a file can express
  // an unset date.
  std::string text =
      "[version]\nmajor=4\nrelease=12\nminor=19\n[crop]\nharvested_part=seed\n"
      "phenology_observed:count=2\n[calibration]\nZEB_filename=station.zeb\n"
      "[phenology_calibration]\nobserved_data_mode=";
  text += mode;
  text += "\n";
  // A date is the year times 1000 plus the day of the year, so 2001110 is day 110 of 2001. The
  // same eight dates are passed to the reference script in
  // PhenologyOverTheWeatherModelAgreesWithTheIndependentReckoning, so the two places must change
  // together.
  const char *seasons[2][4] = {{"2001110", "2001124", "2001175", "2001230"},
                               {"2002100", "2002118", "2002165", "2002260"}};
  for (int i = 0; i < 2; ++i)
    text += "[phenology_observed:" + std::to_string(i) + "]\nenabled=true\nplanting_date=" + seasons[i][0] +
            "\nemergence_date=" + seasons[i][1] +
            "\ntuber_initiation_date=0\npeak_LAI_date=0\nbegin_flowering_date=" + seasons[i][2] +
            "\nbegin_grain_filling_date=0\nbegin_rapid_fruit_growth_date=0\nmaturity_date=" + seasons[i][3] + "\n";
  return text;
}

// The seed crop of two observed seasons over a weather file (peak LAI,
// filling and tuber initiation not observed), as a user writes it.
std::string two_seasons_over(const std::string &weather, const std::string &extra = "") {
  // The extra text lands inside [crop], so it must consist of whole key lines that end in a
  // newline, such as the count of production rows. The result ends inside [phenology_observed:1];
  // a caller that appends more must start with a section header, or its keys would join that
  // season.
  return "[crop]\nharvested_part=seed\nphenology_observed:count=2\n" + extra +
         "[calibration]\nZEB_filename=" + weather +
         "\n[phenology_calibration]\nobserved_data_mode=experimental_measurment_mode\n"
         "[phenology_observed:0]\nplanting_date=2001120\nemergence_date=2001130\nbegin_flowering_date=2001180\n"
         "maturity_date=2001250\n"
         "[phenology_observed:1]\nplanting_date=2002110\nemergence_date=2002122\nbegin_flowering_date=2002160\n"
         "maturity_date=2002200\n";
}

// A cell is accepted when the whole of it is one number. Grouping needs blocks of exactly three
// digits after the first and one kind of separator throughout: "2,097" is 2097, while "2,5",
// "2,0975" and "1,234 567" are refused. Refusing "2,5" matters because reading it as 25 or 2 would
// store a wrong amount without a word.
TEST(cell_number, ReadWholeAsSpreadsheetsCopyThem) {
  // The two literals with a no-break space (C2 A0) and a narrow no-break space (E2 80 AF) are
  // split before "097" because a hex escape takes all the hex digits that follow it, and would
  // otherwise swallow the digits of the number.
  struct Case {
    const char *text;
    // An empty optional marks a text that must be refused. It differs from 0, which is a valid
    // number.
    std::optional<double> number;
  } cases[] = {
      {"2,097", 2097},
      {"53,207", 53207},
      {"53,207.5", 53207.5},
      {"2 097", 2097},
      {"1 234 567", 1234567},
      {"2\xC2\xA0"
       "097",
       2097},
      {"2\xE2\x80\xAF"
       "097",
       2097},
      {"-1,500.25", -1500.25},
      {" 3.5 ", 3.5},
      {"1e3", 1000},
      {".5", 0.5},
      {"-5", -5},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"2004a", std::nullopt},
      {"2,5", std::nullopt},
      {"2,0975", std::nullopt},
      {"2,097,5", std::nullopt},
      {"1,234 567", std::nullopt},
      {",097", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<double> read = cell_number(c.text);
    EXPECT_EQ(read.has_value(), c.number.has_value()) << '"' << c.text << '"';
    // Both sides are checked before they are dereferenced, so a wrong refusal is reported by the
    // line above and the loop goes on with the next text.
    if (read && c.number) {
      EXPECT_DOUBLE_EQ(*read, *c.number) << '"' << c.text << '"';
    }
  }
  EXPECT_FLOAT_EQ(cell_decimal("21,300"), 21300);
  // cell_decimal turns text that is no number into 0, so its result cannot tell "abc" from "0".
  // Code that stores a user's cells needs the optional of cell_number instead.
  EXPECT_FLOAT_EQ(cell_decimal("abc"), 0);
  // The double nearest to 2.755 lies slightly below it, so the closest text with two decimals is
  // 2.75 and not 2.76.
  EXPECT_EQ(fixed_text(2.755, 2), "2.75");
  // The count of decimals is fixed, so a whole number keeps its trailing zero.
  EXPECT_EQ(fixed_text(12000, 1), "12000.0");
}

TEST(observations_from_rows, RowsThatNameNoCalendarDayAreNamedAndNotStored) {
  // A row with year 0 is skipped but the next compares with it, so the
  // following row counts as a new year; a day outside its year (366 of a
  // common year, 367 of a leap year) or a year beyond the calendar's is
  // named and not stored as some other date; a day of 0 is skipped. Day
  // 366 of a leap year is a date.
  const Cell_rows rows = {{"2005", "150", "1200", "2.0"},
                          {"0", "10", "10", "5"},
                          {"2005", "170", "3000", "1.0"},
                          {"2005", "400", "3000", "4"},
                          {"70000", "10", "1", "1"},
                          {"2005", "-20", "3000", "1.5"},
                          {"2005", "0", "3000", "1.5"},
                          {"2005", "366", "3100", "1.6"},
                          {"2004", "366", "3100", "1.6"},
                          {"2004", "367", "3100", "1.6"},
                          {"", "", "", ""}};
  // Rows that are accepted go into the first list, and those that also count as active growth go
  // into the second. Both lists end with three items here, although the GAI falls from 2.0 to 1.0
  // between the first and the third row, because the skipped row between them breaks the
  // comparison.
  ORVEX::Enumeration_list all{false, true}, active{false, true};
  std::vector<std::string> unread;
  observations_from_rows(rows, all, active, &unread);
  ASSERT_EQ(all.count(), 3u);
  EXPECT_EQ(active.count(), 3u);
  // Rows 1, 3 and 9 are the ones stored, so index 1 is the third row given and index 2 the ninth.
  // The lists hold base class items, hence the cast.
  auto *second = dynamic_cast<Crop_calibration::Biomass_GAI_point *>(all.get_at(1));
  EXPECT_EQ(second->date.get_date32(), 2005170);
  EXPECT_EQ(dynamic_cast<Crop_calibration::Biomass_GAI_point *>(all.get_at(2))->date.get_date32(), 2004366);
  // Row numbers in the messages start at 1 and count all rows given, including skipped ones, so
  // they match the row a user sees below the grid's header. Row 2 (year 0), row 7 (day 0) and the
  // blank row 11 are skipped without a message.
  EXPECT_EQ(unread,
            (std::vector<std::string>{
                "row 4, DOY: \"400\" is no day of the year", "row 5, Year: \"70000\" is no year of the calendar",
                "row 6, DOY: \"-20\" is no day of the year", "row 8, DOY: \"366\" is no day of the year",
                "row 10, DOY: \"367\" is no day of the year"}));
  const Cell_rows productions = {{"70000", "12000", "6000"}, {"2001", "12000", "6000"}};
  ORVEX::Enumeration_list production{false, true};
  // Emptied so that the comparison below sees the messages of the production rows alone.
  unread.clear();
  productions_from_rows(productions, production, &unread);
  EXPECT_EQ(production.count(), 1u);
  EXPECT_EQ(unread, std::vector<std::string>{"row 1, Harvest year: \"70000\" is no year of the calendar"});
}

// One bad cell drops its whole row, since a half row would enter the calibration as a real
// observation. Row 2 has a good biomass of 53,207.5 but is lost for its GAI "abc"; rows 1 and 6
// remain. A cell left empty in a row that is otherwise filled is named, while a row that is blank
// throughout is passed over.
TEST(observations_from_rows, ACellThatIsNoNumberIsNamedAndItsRowNotStored) {
  const Cell_rows observations = {{"2005", "150", "2,097", "0.8"}, {"2005", "170", "53,207.5", "abc"},
                                  {"12abc", "180", "6000", "1.9"}, {"2005", "190.5", "6000", "1.9"},
                                  {"2005", "200", "", "2.5"},      {"2006", "160", "900", "0.5"}};
  ORVEX::Enumeration_list all{false, true}, active{false, true};
  std::vector<std::string> unread;
  observations_from_rows(observations, all, active, &unread);
  ASSERT_EQ(all.count(), 2u);
  auto *first = dynamic_cast<Crop_calibration::Biomass_GAI_point *>(all.get_at(0));
  EXPECT_FLOAT_EQ(first->biomass, 2097);
  EXPECT_EQ(unread,
            (std::vector<std::string>{"row 2, GAI: \"abc\" is no number", "row 3, Year: \"12abc\" is no number",
                                      "row 4, DOY: \"190.5\" is no whole number", "row 5, biomass (kg/ha): empty"}));
  // "21.300,5" groups with dots and has a decimal comma, which the number rule does not accept, so
  // the row is named instead of being read as 21.3. The blank third row gives no message.
  const Cell_rows productions = {{"2001", "21,300", "10,150"}, {"2002", "21.300,5", "9000"}, {"", "", ""}};
  ORVEX::Enumeration_list production{false, true};
  unread.clear();
  productions_from_rows(productions, production, &unread);
  ASSERT_EQ(production.count(), 1u);
  auto *year = dynamic_cast<Crop_calibration::Season_production *>(production.get_at(0));
  EXPECT_FLOAT_EQ(year->biomass_at_maturity, 21300);
  EXPECT_FLOAT_EQ(year->yield, 10150);
  EXPECT_EQ(unread, std::vector<std::string>{"row 2, Biomass at maturity (kg/ha): \"21.300,5\" is no number"});
}

// An amount is stored as a float: one below 0, one beyond the float's range
// (which would be inf) and one above 0 so small that it would be 0 are named
// and their rows not stored; the largest and smallest a float holds are kept.
TEST(productions_from_rows, AnAmountBelowZeroOrNoFloatIsNamedAndItsRowNotStored) {
  // The largest float is about 3.403e38, so 3.4e38 fits and 3.5e38 does not. At the other end
  // 1e-40 is below the smallest normal float but still held as a subnormal one, while 1e-50 is
  // below the smallest of those, about 1.4e-45, and would turn into 0.
  const Cell_rows productions = {{"2001", "-14,000", "9000"}, {"2002", "11000", "-1"},    {"2003", "12000", "9000"},
                                 {"2004", "1e39", "3000"},    {"2005", "9000", "3.5e38"}, {"2006", "1e-50", "3000"},
                                 {"2007", "3.4e38", "1e-40"}};
  ORVEX::Enumeration_list production{false, true};
  std::vector<std::string> unread;
  std::vector<std::size_t> stored;
  productions_from_rows(productions, production, &unread, &stored);
  // These are indexes from 0 into the rows given, unlike the row numbers in the messages: index 2
  // is the row the messages would call row 3. They let a caller trace a stored item back to its
  // row.
  EXPECT_EQ(stored, (std::vector<std::size_t>{2, 6}));
  ASSERT_EQ(production.count(), 2u);
  EXPECT_EQ(dynamic_cast<Crop_calibration::Season_production *>(production.get_at(0))->year, 2003);
  auto *largest = dynamic_cast<Crop_calibration::Season_production *>(production.get_at(1));
  EXPECT_FLOAT_EQ(largest->biomass_at_maturity, 3.4e38f);
  // The stored value must equal the float nearest to 1e-40 exactly, and the next line rules out
  // that both sides were flushed to 0.
  EXPECT_EQ(largest->yield, float(1e-40));
  EXPECT_NE(largest->yield, 0.0f);
  EXPECT_EQ(unread,
            (std::vector<std::string>{"row 1, Biomass at maturity (kg/ha): \"-14,000\" is below 0",
                                      "row 2, Yield (kg/ha): \"-1\" is below 0",
                                      "row 4, Biomass at maturity (kg/ha): \"1e39\" is no amount a float holds",
                                      "row 5, Yield (kg/ha): \"3.5e38\" is no amount a float holds",
                                      "row 6, Biomass at maturity (kg/ha): \"1e-50\" is no amount a float holds"}));
  const Cell_rows observations = {{"2005", "150", "-1,200", "0.8"}, {"2005", "160", "1500", "-0.5"},
                                  {"2005", "170", "1800", "1.1"},   {"2005", "180", "1e39", "1"},
                                  {"2005", "190", "3000", "1e39"},  {"2005", "200", "1e-50", "1.2"},
                                  {"2005", "210", "3100", "1e-50"}, {"2005", "220", "3.4e38", "1e-40"}};
  ORVEX::Enumeration_list all{false, true}, active{false, true};
  unread.clear();
  // The index list still holds {2, 6} from the production rows. The expected {2, 7} shows that the
  // call replaces the earlier contents and does not add to them, so a caller may reuse one vector.
  observations_from_rows(observations, all, active, &unread, &stored);
  EXPECT_EQ(stored, (std::vector<std::size_t>{2, 7}));
  ASSERT_EQ(all.count(), 2u);
  auto *kept = dynamic_cast<Crop_calibration::Biomass_GAI_point *>(all.get_at(1));
  EXPECT_EQ(kept->date.get_date32(), 2005220);
  EXPECT_FLOAT_EQ(kept->biomass, 3.4e38f);
  EXPECT_EQ(kept->GAI, float(1e-40));
  EXPECT_EQ(unread, (std::vector<std::string>{"row 1, biomass (kg/ha): \"-1,200\" is below 0",
                                              "row 2, GAI: \"-0.5\" is below 0",
                                              "row 4, biomass (kg/ha): \"1e39\" is no amount a float holds",
                                              "row 5, GAI: \"1e39\" is no amount a float holds",
                                              "row 6, biomass (kg/ha): \"1e-50\" is no amount a float holds",
                                              "row 7, GAI: \"1e-50\" is no amount a float holds"}));
}

TEST(minimize_stage, KeepsTheFirstSmallestErrorAndStopsNearZero) {
  // Thermal times 95.6, 110.2 and 103.0 give the range 95 to 110.
  std::vector<int32_t> tried;
  // The callback records the values tried, so the test can check the order and extent of the
  // search as well as its result.
  auto errors = [&](int32_t value) {
    tried.push_back(value);
    // 100 and 104 give the same error, which decides the tie rule: the later value must be
    // strictly better to win, so 100 stays.
    return (value == 100 || value == 104) ? 0.5f : 3.0f;
  };
  // The arguments are the starting value, the error it has, and both ends of the range. The casts
  // cut 95.6 to 95 and 110.2 to 110, so the search covers 16 whole values, both ends included. The
  // start of 120 lies outside the range and is replaced because 0.5 beats its error of 4.
  EXPECT_EQ(minimize_stage(120, 4.0f, int32_t(95.6), int32_t(110.2), errors), 100);
  EXPECT_EQ(tried.size(), 16u);
  EXPECT_EQ(tried.front(), 95);
  EXPECT_EQ(tried.back(), 110);

  // A candidate with a mean error of 0.000004 ends the search at once.
  tried.clear();
  EXPECT_EQ(minimize_stage(120, 4.0f, 95, 110,
                           [&](int32_t value) {
                             // The other candidates return -2, which is smaller than 0.000004 as a
                             // plain number. 98 can win only if the size of the error counts and
                             // not its sign.
                             tried.push_back(value);
                             return value == 98 ? 0.000004f : -2.0f;
                           }),
            98);
  // Nothing after 98 is tried, although the range goes on to 110.
  EXPECT_EQ(tried.back(), 98);

  // A maturity of 1480.6 that no value improves ends as 1480; an empty
  // range keeps the start.
  EXPECT_EQ(minimize_stage(int32_t(1480.6f), 1.0f, 1470, 1490, [](int32_t) { return 5.0f; }), 1480);
  // The callback would return a perfect 0 if it were called. The range 1500 to 1490 holds no
  // value, so the start of 1480 must come back.
  EXPECT_EQ(minimize_stage(1480, 1.0f, 1500, 1490, [](int32_t) { return 0.0f; }), 1480);
}

// The expected numbers follow from GAI = S*b / (1 + p*b) with the biomass b in kg per square
// metre. For 1000 kg/ha b is 0.1, which gives 22*0.1 = 2.2 over 1 + 3*0.1 = 1.3. For 30000 kg/ha b
// is 3, which gives 66 over 10, or 6.6.
TEST(calibrated_GAI, TheGAIOfABiomassFollowsTheCalibratedCurve) {
  EXPECT_FLOAT_EQ(calibrated_GAI(0, 22, 3), 0);
  EXPECT_NEAR(calibrated_GAI(1000, 22, 3), 2.2 / 1.3, 1e-5);
  EXPECT_NEAR(calibrated_GAI(30000, 22, 3), 6.6, 1e-5);
}

// One bar is bound several times on purpose, because parts of its state do not come back: once the
// lamp or the help button has been hidden, a later binding that could use it leaves it hidden. The
// order of the bindings is therefore part of the test.
TEST(Calibrator_bars, BindAsTheCalibratorsBuildBinds) {
  // The application object must exist before a bar is made. The tests of the fixture below get
  // theirs from SetUpTestSuite, but this one does not use that fixture.
  forms::ensure_application();
  float stored = 2.5f;
  ORVEX::Valid_float32 bare_number(stored, 0, "ratio", 2, 1.0f, 0, 5, 0, 10, nullptr, "Ratio", nullptr);
  Plexadane::TAutoFloat32EditBar bar;
  // The profile is set before the first binding, since the checks that follow are about what a
  // binding does under the calibrator's profile.
  bar.set_profile(calibrator_bar_profile);
  bar.bind_to(&bare_number, "help.htm#ratio");
  // No units label and units code 0: the label keeps its text.
  EXPECT_EQ(bar.Units_label(), "units");
  EXPECT_EQ(bar.Description_label(), "Ratio");
  // The value 2.5 shows with two decimals.
  EXPECT_EQ(bar.edit_field.text(), "2.50");
  EXPECT_TRUE(bar.description_label.visible());
  EXPECT_FALSE(bar.panel_caption.visible());
  // A plain variable hides the lamp; binding a number again does not show it.
  float plain = 7;
  bar.bind_to(&plain, 1, "help.htm#plain");
  EXPECT_FALSE(bar.status_LED.visible());
  bar.bind_to(&bare_number, "help.htm#ratio");
  EXPECT_FALSE(bar.status_LED.visible());
  // A null help reference hides the help button for good.
  bar.bind_to(&plain, 1, nullptr);
  EXPECT_FALSE(bar.help_button.visible());
  bar.bind_to(&bare_number, "help.htm#ratio");
  EXPECT_FALSE(bar.help_button.visible());

  Plexadane::TAutoInt16EditBar int_bar;
  int_bar.set_profile(calibrator_bar_profile);
  int16_t days = 100;
  // A binding with no help reference hides the lamp and the help button of a new bar at once.
  int_bar.bind_to(&days, nullptr);
  EXPECT_FALSE(int_bar.status_LED.visible());
  EXPECT_FALSE(int_bar.help_button.visible());
  days = 120;  // a refresh shows the plain variable's new value
  // The bar reads the variable again through the address it was given, so the variable has to
  // outlive its use in the bar.
  int_bar.Update();
  EXPECT_EQ(int_bar.edit_field.text(), "120");
}

// Builds a complete suite and simulation folder for one test and takes them down again. It works
// through state of the whole process: the current folder, environment variables and the objects
// behind suite_paths and simulation_paths, so two of these tests cannot run at once in one
// process. The class has the name of the form it tests and hides it here, which is why the tests
// write Tollimer::Tcrop_calibration_form for the form.
class Tcrop_calibration_form : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // Kept so that TearDown can go back. Relative names in the tests then resolve in the temporary
    // folder.
    previous = fs::current_path();
    fs::current_path(folder.path());
    ::setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);
    suite = folder / "VD_Suite_4";
    // The path given is that of the calibrator itself inside the suite. It must be set before the
    // loop below, which asks suite_paths where the other programs belong.
    create_suite_paths(suite + "/Tollimer/Tollimer");
    for (const std::string &program : {suite_paths->Quorvane_program(), suite_paths->Glimmerholt_program(),
                                       suite_paths->simulation_directory_creator()}) {
      // The parent folder is made first because copy_file does not create folders.
      fs::create_directories(fs::path(program).parent_path());
      fs::copy_file(std::string(SUITE_SOURCE) + "/platform/os/testdata/record_arguments.sh", program);
      // The copied script has to be executable, or starting it would fail in the way an absent
      // program does.
      fs::permissions(program, fs::perms::owner_all);
    }
    // The paths are started once to point them at the temporary folder and then started again, so
    // that the test runs on what a new start sets up. The reference belongs to the first start and
    // is not used after the stop.
    Simulation_paths &paths = start_simulation_paths(4, 12, 18, "VD_suite");
    paths.set_master_simulation_directory(folder / "Simulation");
    fs::create_directories(fs::path(paths.Canadian_station_catalogue).parent_path());
    // The temporary stream closes at the end of the statement, so the catalogue is on disk at
    // once. Its content does not matter, but it has to exist: without it the form's constructor
    // runs the program that creates the simulation folder and so writes a record.
    std::ofstream(paths.Canadian_station_catalogue) << "catalogue";
    stop_simulation_paths();
    start_simulation_paths(4, 12, 18, "VD_suite");
    // The form saves over the file it opened, so each test works on its own copy.
    document = folder / "potato.crp";
    fs::copy_file(fixture, document);
    // The recording script finds this path in RECORD_FILE. The file does not exist until a program
    // has run, which lets a test prove that nothing was started.
    record = folder / "record";
    ::setenv("RECORD_FILE", record.c_str(), 1);
  }
  // The simulation paths are stopped before the suite paths are deleted, the reverse of the order
  // in SetUp. The process leaves the temporary folder here, before the folder member is destroyed.
  void TearDown() override {
    stop_simulation_paths();
    delete_suite_paths();
    fs::current_path(previous);
  }
  // Writes two years of equal days with a maximum of 22 and a minimum of 10, up to the last day of
  // 2002. Tests with a season in 2003 write a longer database of their own. A failed ASSERT in
  // this helper returns from the helper and not from the test that called it.
  void write_weather() {
    ASSERT_TRUE(calibration_test::write_daily_database(folder / "station.zeb",
                                                       calibration_test::constant_days(2001001, 2002365, 22, 10)));
  }

  // Declared before the strings that hold paths inside it, and a member so that it lives through
  // SetUp, the test body and TearDown.
  test_support::Temporary_folder folder;
  fs::path previous;
  std::string suite, document, record;
};

// Opening alone must bring the whole form into step with the file: the captions, the tabs that fit
// the calibration mode, the rows that fit the crop and the filled grids. The graphics page stays
// hidden because no calibration has run yet.
TEST_F(Tcrop_calibration_form, OpensAFileWithItsCaptionPagesAndRows) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  EXPECT_EQ(form.caption(), "Crop calibration: " + document);
  EXPECT_EQ(forms::application_title(), form.caption());
  EXPECT_FALSE(form.standalone_mode);
  // Typical season, the two observed seasons captioned by their maturity
  // years, and the hidden summary.
  ASSERT_TRUE(form.phenology_pagecontrol);
  // One page for the typical season, two for the observed seasons and one for the summary. Pages
  // that do not apply are hidden and still counted, so page indexes stay the same in either mode.
  ASSERT_EQ(form.phenology_pagecontrol->page_count(), 4);
  EXPECT_EQ(form.phenology_pagecontrol->page(1).caption(), "2001");
  EXPECT_EQ(form.phenology_pagecontrol->page(2).caption(), "2002");
  EXPECT_FALSE(form.phenology_pagecontrol->page(3).tab_visible());
  // Experimental mode: no typical-season tab, "Add season" shown.
  EXPECT_FALSE(form.phenology_pagecontrol->page(0).tab_visible());
  EXPECT_TRUE(form.add_season_button.visible());
  // A potato: the tuber-initiation row, not the rapid-fruit-growth row.
  EXPECT_TRUE(form.summary_rows[1].label.visible());
  EXPECT_FALSE(form.summary_rows[5].label.visible());
  // Four observations, two productions shown with one decimal; 3 columns.
  EXPECT_EQ(form.new_biomass_GAI_grid.row_count(), 6);
  // Cells are addressed by column first and row second, with row 0 as the header. The six rows
  // above are the header, four observations and an empty row for new input.
  EXPECT_EQ(form.new_biomass_GAI_grid.cell(2, 2), "3000.00");
  EXPECT_EQ(form.new_production_grid.column_count(), 3);
  EXPECT_EQ(form.new_production_grid.cell(2, 2), "8000.5");
  EXPECT_EQ(form.RUE_g_MJ_editbar.edit_field.text(), "3.00");
  EXPECT_FALSE(form.graphics_tabsheet.tab_visible());
}

TEST_F(Tcrop_calibration_form, NextWrapsPastTheHiddenGraphicsTabAndEnterMovesTheFocus) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  std::vector<int> visited;
  // Six steps start from page 0. After page 4 comes 0 again, as page 5 holds the graphics and is
  // hidden; GraphicsTabsAreReplacedOnARerun checks that Next does reach it once it is shown.
  for (int i = 0; i < 6; ++i) {
    form.next_button_onclick();
    visited.push_back(form.calibrator_page_control.active_page_index());
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  char key = '\r';
  form.FormKeyPress(key);
  // The key is set to 0 to mark it as used up, so that Enter moves the focus and is not handled
  // again as input. Other keys pass through unchanged.
  EXPECT_EQ(key, 0);
  char other = 'a';
  form.FormKeyPress(other);
  EXPECT_EQ(other, 'a');
}

TEST_F(Tcrop_calibration_form, OKWritesAFileThatReadsBackAndParsesWithConfigparser) {
  {
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(document);
    form.RUE_g_MJ_editbar.edit_field.set_text("2.75");
    // Row 3 is the empty row below the two productions of the fixture. Filling its three cells
    // must be enough to add a year.
    form.new_production_grid.set_cell(0, 3, "2004");
    form.new_production_grid.set_cell(1, 3, "5");
    form.new_production_grid.set_cell(2, 3, "3");
    form.OK_buttonClick();
  }
  // The file is read into a new record after the form is gone, so the checks see what is on disk
  // and nothing the form kept in memory.
  Crop_calibration::Parameters again;
  ASSERT_TRUE(again.read_file(document));
  // The bar shows grams per MJ while the record holds a thousandth of that figure, so 2.75 typed
  // in becomes 0.00275.
  EXPECT_FLOAT_EQ(again.light_to_biomass, 0.00275f);
  ASSERT_EQ(again.production.count(), 3u);
  auto *third = dynamic_cast<Crop_calibration::Season_production *>(again.production.get_at(2));
  EXPECT_EQ(third->year, 2004);
  EXPECT_FLOAT_EQ(third->biomass_at_maturity, 5);
  EXPECT_EQ(again.observations.count(), 4u);
  EXPECT_EQ(again.phenology_observed.count(), 2u);
  // A second reader that knows nothing of the calibrator has to parse the file too, since section
  // or key forms that only the program's own reader accepts would pass the checks above.
  const auto parsed = test_support::read_with_configparser(document);
  EXPECT_EQ(parsed.status, 0);
  EXPECT_FALSE(parsed.values.empty());
}

TEST_F(Tcrop_calibration_form, AFailedSaveIsReportedAndTheFormStays) {
  Tollimer::Tcrop_calibration_form form;
  // The folder in this path does not exist, so opening gives a calibration with defaults and the
  // save has nowhere to write.
  form.open_calibration_file(folder / "missing_folder/calibration.crp");
  forms::Dialog_script script;
  // The script answers dialogs in the order they were announced and keeps those it saw in seen.
  // The answer must be set up before the click, because the dialog is modal and OK_buttonClick
  // returns after it has been answered.
  script.expect_message(forms::Modal_result::ok);
  form.show();
  form.OK_buttonClick();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].caption, "Calibration file not saved");
  // The cause the parameter layer gives, as a save of the same file gives it.
  Crop_calibration::Parameters record;
  // The expected reason comes from making the same save without the form, so the test does not fix
  // the wording of the system's error.
  const Crop_calibration::Parameters::Save_outcome outcome =
      record.save_file(folder / "missing_folder/calibration.crp", {.lock_without_waiting = true});
  ASSERT_FALSE(outcome.written);
  ASSERT_FALSE(outcome.failure.empty());
  EXPECT_EQ(script.seen[0].text, "The calibration file " + (folder / "missing_folder/calibration.crp") +
                                     " is not saved (" + outcome.failure + ").");
  // The window must stay open after a failed save, or the user's edits would be lost with it.
  EXPECT_TRUE(form.showing());
  form.hide();
}

// OK tries the file's lock once: while another program holds it, "File in
// use" offers Retry and Cancel at once. Cancel keeps the window and its
// edit, and the file as it is; Retry once the lock is free saves.
TEST_F(Tcrop_calibration_form, OKOnAFileAnotherProgramHoldsAsksAtOnceAndCancelKeepsTheEdit) {
  const std::string before = slurp(document);
  // Another program's lock: an exclusive lock on an open file of its own.
  int holder = ::open(document.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const std::string text = "The file " + document +
                           " is in use by another program (it is reading or saving it), so it is not saved.\n\n"
                           "Retry once the other program is done, or Cancel to go on editing.";
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.show();
  form.RUE_g_MJ_editbar.edit_field.set_text("2.75");
  {
    forms::Dialog_script script;
    // The picture is taken inside the handler, because the request exists only while the message
    // is being answered.
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "File in use");
      EXPECT_EQ(request.text, text);
      EXPECT_EQ(request.buttons, forms::Message_buttons::retry_cancel);
      const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
      fs::create_directories(shots);
      EXPECT_TRUE(forms::render_message_png(request, (shots / "file_in_use.png").string()));
      return forms::Dialog_answer{forms::Modal_result::cancel, {}};
    });
    form.OK_buttonClick();
  }
  EXPECT_TRUE(form.showing());
  // The refused save must leave the bytes as they were, not just report a failure.
  EXPECT_EQ(slurp(document), before);
  EXPECT_EQ(form.RUE_g_MJ_editbar.edit_field.text(), "2.75");
  {
    // Retry while it is still held asks again; the other program then lets go.
    forms::Dialog_script script;
    script.expect_message(forms::Modal_result::retry);
    // The lock is released before Retry is answered, so the attempt that follows this answer is
    // the first that can succeed. The message before it was answered with the lock still held,
    // which is why it came a second time.
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.text, text);
      ::close(holder);
      // Marks the descriptor as closed. If the second message never appears, the line after the
      // block still closes it and the lock does not outlast the test.
      holder = -1;
      return forms::Dialog_answer{forms::Modal_result::retry, {}};
    });
    form.OK_buttonClick();
  }
  if (holder >= 0) ::close(holder);
  EXPECT_FALSE(form.showing());
  Crop_calibration::Parameters saved;
  ASSERT_TRUE(saved.read_file(document));
  EXPECT_FLOAT_EQ(saved.light_to_biomass, 0.00275f);
}

// A file another program or window changed since the window opened it is
// replaced only when the user says so (Replace): Cancel keeps the window's
// edit and the other program's file.
TEST_F(Tcrop_calibration_form, OKOnAFileChangedSinceItWasOpenedAsksBeforeReplacingIt) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.show();
  form.RUE_g_MJ_editbar.edit_field.set_text("2.75");
  // Another program writes the file anew, as a save does.
  std::string theirs = slurp(document);
  // 28 is the length of the text being replaced. The new description makes the two versions
  // differ, so a wrongly replaced file would show.
  theirs.replace(theirs.find("Potato, two observed seasons"), 28, "Potato, their edit");
  folder.write("theirs.crp", theirs);
  // The rename puts a different file under the same name, which is also what a program that writes
  // a temporary file and renames it leaves behind. The form must notice this and not just a change
  // within the file it read.
  fs::rename(folder / "theirs.crp", document);
  const std::string text = "The file " + document +
                           " was changed since it was opened (by another program or window). Replace it with this "
                           "window's document?";
  // Both answers are given to one open form, Cancel first. This also proves that cancelling does
  // not make the form forget the change: the second OK has to ask again before it replaces
  // anything.
  for (const forms::Modal_result answer : {forms::Modal_result::cancel, forms::Modal_result::yes}) {
    forms::Dialog_script script;
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.text, text);
      EXPECT_EQ(request.buttons, forms::Message_buttons::replace_cancel);
      if (answer == forms::Modal_result::cancel) {
        const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
        fs::create_directories(shots);
        EXPECT_TRUE(forms::render_message_png(request, (shots / "file_changed_since_opened.png").string()));
      }
      return forms::Dialog_answer{answer, {}};
    });
    form.OK_buttonClick();
    if (answer == forms::Modal_result::cancel) {
      EXPECT_TRUE(form.showing());
      EXPECT_EQ(slurp(document), theirs);
      EXPECT_EQ(form.RUE_g_MJ_editbar.edit_field.text(), "2.75");
    }
  }
  EXPECT_FALSE(form.showing());
  Crop_calibration::Parameters saved;
  ASSERT_TRUE(saved.read_file(document));
  EXPECT_FLOAT_EQ(saved.light_to_biomass, 0.00275f);
}

// A crop file without a description, or with an empty one: OK with no
// change leaves it as it is, its bytes and its time.
TEST_F(Tcrop_calibration_form, AnUntouchedOKKeepsAFileWithoutADescriptionAndItsTime) {
  for (const char *description : {"", "description=\n"}) {
    SCOPED_TRACE(description);
    const std::string file =
        folder.write("plain.crp", std::string("[crop]\n") + description + "harvested_part=seed\n" +
                                      "[calibration]\nZEB_filename=station.zeb\n[phenology]\nemergence=120\n");
    const std::string before = slurp(file);
    // The time is set back 400 days so that a rewrite would show in it, however coarse the clock
    // of the file system is.
    const fs::file_time_type old_time = fs::last_write_time(file) - std::chrono::hours(24 * 400);
    fs::last_write_time(file, old_time);
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(file);
    form.show();
    form.OK_buttonClick();
    EXPECT_FALSE(form.showing());
    // Equal bytes alone would also result from a rewrite with the same content; the time on the
    // next line shows that no write took place.
    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(fs::last_write_time(file), old_time);
  }
}

TEST_F(Tcrop_calibration_form, BiomassGridRowsGoIntoTwoListsByTheActiveGrowthRule) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.delete_biomass_LAI_all_button_onclick();
  // A block pasted as a spreadsheet gives it.
  form.new_biomass_GAI_grid.set_current_cell(0, 1);
  // The block has CRLF line ends and a fourth row whose year is 0. That row is dropped, which
  // leaves four observations out of five lines.
  form.new_biomass_GAI_grid.paste(
      "2005\t150\t1200\t0.8\r\n2005\t170\t3000\t2.1\r\n2005\t200\t6000\t1.9\r\n"
      "0\t10\t10\t5\r\n2006\t160\t900\t0.5\r\n");
  form.copy_observations_from_grid();
  EXPECT_EQ(form.parameters->observations.count(), 4u);
  // The row with a GAI of 1.9 follows one of 2.1 in the same year, so the canopy no longer grows
  // and the row stays out of the active list. The 2006 row counts although 0.5 is lower still,
  // because it starts a new year.
  EXPECT_EQ(form.parameters->active_growth_observations.count(), 3u);
  // Fills the grid again from the lists, which closes the gap of the dropped row: the 2006
  // observation is now in row 4.
  form.show_observations();
  // A colour has its red part in the lowest byte, so 0x00FFFF is red plus green, which is yellow.
  // Lime marks the rows used as active growth and yellow the one left out.
  const forms::Color lime = 0x00FF00, yellow = 0x00FFFF;
  EXPECT_EQ(form.new_biomass_GAI_grid.cell_color(0, 1), lime);
  EXPECT_EQ(form.new_biomass_GAI_grid.cell_color(0, 2), lime);
  EXPECT_EQ(form.new_biomass_GAI_grid.cell_color(0, 3), yellow);
  EXPECT_EQ(form.new_biomass_GAI_grid.cell_color(1, 4), lime);
  EXPECT_EQ(form.Chart1.point_count(form.observed_GAI_series), 3u);

  // The curve of S = 22, p = 3.
  form.parameters->canopy_growth_LAI_based.specific_leaf_area = 22;
  form.parameters->canopy_growth_LAI_based.stem_leaf_partition = 3;
  form.draw_calibrated_curve();
  // The curve has a point at 0 and one at each 1000 kg/ha up to 30000, which makes 31. Point 1 is
  // therefore 2.2/1.3 = 1.692 and point 30 is 6.6, the values checked for calibrated_GAI.
  ASSERT_EQ(form.Chart1.point_count(form.calibrated_GAI_series), 31u);
  EXPECT_NEAR(form.Chart1.point_y(form.calibrated_GAI_series, 1), 1.692, 0.001);
  EXPECT_NEAR(form.Chart1.point_y(form.calibrated_GAI_series, 30), 6.6, 1e-5);

  // Insert 3 rows before row 2; a cancelled calendar writes no date.
  form.ins_del_row_count = 3;
  form.new_biomass_GAI_grid.set_current_cell(0, 2);
  form.insert_biomass_LAI_button_onclick();
  EXPECT_EQ(form.new_biomass_GAI_grid.cell(0, 2), "");
  EXPECT_EQ(form.new_biomass_GAI_grid.cell(1, 5), "170");
  // The picker is replaced by a function so that no calendar opens. A return of false stands for a
  // cancelled calendar, and the grid must then ignore the date.
  form.pick_grid_date = [](Plexadane::Date &) { return false; };
  form.biomass_GAI_set_date_button_onclick();
  EXPECT_EQ(form.new_biomass_GAI_grid.cell(0, 2), "");
  form.pick_grid_date = [](Plexadane::Date &date) {
    date.set_date32(2007123);
    return true;
  };
  // The date goes into the current row, still row 2 after the insertion, and is split into two
  // cells: 2007123 becomes year 2007 and day 123.
  form.biomass_GAI_set_date_button_onclick();
  EXPECT_EQ(form.new_biomass_GAI_grid.cell(0, 2), "2007");
  EXPECT_EQ(form.new_biomass_GAI_grid.cell(1, 2), "123");
}

TEST_F(Tcrop_calibration_form, ASpreadsheetPasteIsTakenWholeWithItsGroupedNumbers) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  ASSERT_EQ(form.new_biomass_GAI_grid.row_count(), 6);  // four observations and a new row
  form.delete_biomass_LAI_all_button_onclick();
  // Twelve samples as LibreOffice copies cells shown as #,##0 and 0.00:
  // tab-separated, LF line ends.
  std::string copied;
  // Line i has day 130 + 5*i and a biomass of (1 + i) thousands and 10 + i. The last one, with i =
  // 11, is day 185 with "12,021", which is checked below as 12021.
  for (int i = 0; i < 12; ++i)
    copied += "2005\t" + std::to_string(130 + 5 * i) + "\t" + std::to_string(1 + i) + ",0" + std::to_string(10 + i) +
              "\t" + std::to_string(i % 5) + ".25\n";
  forms::set_clipboard_text(copied);
  form.new_biomass_GAI_grid.set_current_cell(0, 1);
  // The count returned is cells and not rows: twelve lines of four cells. The grid had room for
  // five data rows and must have grown to hold the block.
  EXPECT_EQ(form.new_biomass_GAI_grid.paste_from_clipboard(), 48);
  EXPECT_GE(form.new_biomass_GAI_grid.row_count(), 13);
  // The function returns the messages about cells it could not read, so an empty result means that
  // the whole grid was stored.
  EXPECT_TRUE(form.copy_observations_from_grid().empty());
  ASSERT_EQ(form.parameters->observations.count(), 12u);
  auto *last = dynamic_cast<Crop_calibration::Biomass_GAI_point *>(form.parameters->observations.get_at(11));
  EXPECT_FLOAT_EQ(last->biomass, 12021);
  EXPECT_EQ(last->date.get_date32(), 2005185);

  // The production grid as well: "21,300" is 21300, not 21.
  form.new_production_grid.set_current_cell(0, 1);
  forms::set_clipboard_text("2001\t21,300\t10,150\n2002\t20,100\t9,950\n2003\t19,000\t9,000\n");
  form.new_production_grid.paste_from_clipboard();
  EXPECT_TRUE(form.copy_productions_from_grid().empty());
  ASSERT_EQ(form.parameters->production.count(), 3u);
  auto *first = dynamic_cast<Crop_calibration::Season_production *>(form.parameters->production.get_at(0));
  EXPECT_FLOAT_EQ(first->biomass_at_maturity, 21300);
  EXPECT_FLOAT_EQ(first->yield, 10150);

  // A paste wider than the grid is said; a cell that is no number is named
  // and nothing is written until it is corrected.
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  form.new_biomass_GAI_grid.set_current_cell(2, 1);
  // The paste starts at column 2 of a grid with columns 0 to 3. The first two values fit into
  // biomass and GAI, and "extra" falls outside, which causes the message.
  form.new_biomass_GAI_grid.paste("1,500\t1.2\textra\n");
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].caption, "Paste not taken whole");
  form.new_biomass_GAI_grid.set_cell(3, 2, "n/a");
  const std::string before = slurp(document);
  script.expect_message(forms::Modal_result::ok);
  form.show();
  // The check of the cells comes before any writing. One bad cell stops the whole save, and the
  // file is compared below to prove it.
  form.OK_buttonClick();
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_EQ(script.seen[1].caption, "Cells not read");
  EXPECT_NE(script.seen[1].text.find("row 2, GAI: \"n/a\" is no number"), std::string::npos) << script.seen[1].text;
  EXPECT_TRUE(form.showing());
  EXPECT_EQ(slurp(document), before);
  // Correcting the one named cell is enough. The next OK saves without a further message and
  // closes the window.
  form.new_biomass_GAI_grid.set_cell(3, 2, "1.25");
  form.OK_buttonClick();
  EXPECT_FALSE(form.showing());
  Crop_calibration::Parameters saved;
  ASSERT_TRUE(saved.read_file(document));
  EXPECT_EQ(saved.observations.count(), 12u);
  EXPECT_EQ(saved.production.count(), 3u);
}

TEST_F(Tcrop_calibration_form, ProductionRowsAndCalibrationWithoutWeather) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.new_production_grid.set_row_count(5);
  form.new_production_grid.set_cell(0, 3, "2004");
  form.new_production_grid.set_cell(1, 3, "12000");
  form.new_production_grid.set_cell(2, 3, "0");
  form.new_production_grid.set_cell(0, 4, "");
  form.new_production_grid.set_cell(1, 4, "5");
  form.new_production_grid.set_cell(2, 4, "5");
  // Neither added row is stored: row 3 has a yield of 0 and row 4 has no harvest year. The two
  // productions of the fixture remain.
  form.copy_productions_from_grid();
  EXPECT_EQ(form.parameters->production.count(), 2u);

  // No weather file: only the message of weather_available, nothing run.
  forms::Dialog_script script;
  // This test does not call write_weather, so the database named in the file is not there.
  script.expect_message(forms::Modal_result::ok);
  form.calibrate_production_button_onclick();
  ASSERT_EQ(script.seen.size(), 1u);
  // rfind with position 0 can match nowhere but at the start, so this checks how the message
  // begins.
  EXPECT_EQ(script.seen[0].text.rfind("A ZEB file with valid daily weather data must be selected", 0), 0u);
  EXPECT_NE(script.seen[0].text.find(folder / "station.zeb" + " does not exist"), std::string::npos);
  EXPECT_EQ(script.seen[0].caption, "Weather could not be loaded");
  // The form goes to the location page, where the weather file can be chosen.
  EXPECT_EQ(form.calibrator_page_control.active_page_index(), 1);
  EXPECT_EQ(form.new_production_grid.column_count(), 3);
  EXPECT_FALSE(form.graphics_tabsheet.tab_visible());
  script.expect_message(forms::Modal_result::ok);
  form.test_production_button_onclick();
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_EQ(script.seen[1].caption, "Weather could not be loaded");
  EXPECT_FALSE(form.test_results_label.visible());
  EXPECT_FALSE(form.graphics_tabsheet.tab_visible());
}

TEST_F(Tcrop_calibration_form, ProductionCalibrationFillsEightColumnsAndTheGraphicsPage) {
  write_weather();
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  // Sets the weather source of the calibration directly to the fixture's reader on the database
  // just written.
  form.calibration->daily_weather = std::make_unique<calibration_test::Zeb_daily_weather>(folder / "station.zeb");
  form.calibrate_production_button_onclick();
  // The results add five columns to the three for input. A refused run leaves the grid at three,
  // which other tests use as the sign that nothing ran.
  EXPECT_EQ(form.new_production_grid.column_count(), 8);
  EXPECT_TRUE(form.calibration_results_label.visible());
  EXPECT_TRUE(form.test_production_button.visible());
  const std::string index = form.new_production_grid.cell(3, 1);
  ASSERT_NE(index.find('.'), std::string::npos);
  // The size from the point to the end counts the point itself, so 3 means two decimals, as in
  // "0.48".
  EXPECT_EQ(index.size() - index.find('.'), 3u);  // two decimals
  const std::string simulated = form.new_production_grid.cell(6, 1);
  ASSERT_NE(simulated.find('.'), std::string::npos);
  EXPECT_EQ(simulated.size() - simulated.find('.'), 2u);  // one decimal
  const auto tabs = form.calibration->season_results.count();
  ASSERT_TRUE(form.season_graphics_pagecontrol);
  // One tab for each season result. The same must hold after Test below, which makes the results
  // anew and must not leave tabs from the calibration behind.
  EXPECT_EQ(uint32_t(form.season_graphics_pagecontrol->page_count()), tabs);
  form.test_production_button_onclick();
  // The labels for calibration and test results exclude each other, so the user can tell which run
  // filled the columns.
  EXPECT_TRUE(form.test_results_label.visible());
  EXPECT_FALSE(form.calibration_results_label.visible());
  EXPECT_EQ(uint32_t(form.season_graphics_pagecontrol->page_count()), form.calibration->season_results.count());
}

TEST_F(Tcrop_calibration_form, GraphicsTabsAreReplacedOnARerun) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  // Without any season results the rebuild has nothing to chart, so the page stays hidden.
  form.rebuild_graphics_page();
  EXPECT_FALSE(form.graphics_tabsheet.tab_visible());
  // The second run repeats the first with the same years. Two pages after it, and not four, show
  // that the old tabs were replaced.
  for (int run = 0; run < 2; ++run) {
    form.calibration->season_results.delete_all_items();
    for (int16_t year : {2004, 2005}) {
      auto *results = new Crop_calibration::Season_results;
      results->year = year;
      form.calibration->season_results.append(results);
    }
    form.rebuild_graphics_page();
    ASSERT_TRUE(form.season_graphics_pagecontrol);
    ASSERT_EQ(form.season_graphics_pagecontrol->page_count(), 2);
    EXPECT_EQ(form.season_graphics_pagecontrol->page(0).caption(), "2004");
    EXPECT_EQ(form.season_graphics_pagecontrol->page(1).caption(), "2005");
  }
  EXPECT_TRUE(form.graphics_tabsheet.tab_visible());
  // From page 4 the Next button now goes to 5 and no longer wraps to 0, because the graphics tab
  // has become visible.
  form.calibrator_page_control.set_active_page_index(4);
  form.next_button_onclick();
  EXPECT_EQ(form.calibrator_page_control.active_page_index(), 5);
}

TEST_F(Tcrop_calibration_form, ResultsRowsColoursObservationsAndSeries) {
  // The season runs from day 120 to day 240 of 2005, which is 121 days with both ends counted. Row
  // r of the grid is day 119 + r, and the rows checked below follow from that.
  Crop_calibration::Season_phenology season;
  season.planting_date.set_date32(2005120);
  season.emergence_date.set_date32(2005130);
  season.tuber_initiation_date.set_date32(0);
  season.peak_LAI_date.set_date32(2005180);
  season.begin_flowering_date.set_date32(2005190);
  season.begin_grain_filling_date.set_date32(2005200);
  season.begin_rapid_fruit_growth_date.set_date32(2005210);
  season.maturity_date.set_date32(2005240);
  Crop_calibration::Season_results results;
  results.year = 2005;
  for (int day = 0; day < 100; ++day) {  // fewer than the season's days: the rest read 0
    results.GAI.set(uint32_t(day), day * 0.01f);
    results.biomass.set(uint32_t(day), day * 10.0f);
  }
  ORVEX::Enumeration_list observations{false, true};
  observations.append(new Crop_calibration::Biomass_GAI_point(2005, 150, 2500, 1.5));
  // An observation of another year. It must not show up on the same day of this season, so its
  // values are ones that would stand out.
  observations.append(new Crop_calibration::Biomass_GAI_point(2006, 150, 9999, 9.9));
  Tcalibrated_results_form form;
  form.fill_results(results, season, observations);
  auto &grid = form.calibrated_data_grid;
  ASSERT_EQ(grid.row_count(), 122);  // header and 121 days
  // Day 120 of a common year is 30 April. Day and month are padded with a blank to two places, as
  // " 2/ 5/05" two rows on shows.
  EXPECT_EQ(grid.cell(0, 1), "30/ 4/05");
  EXPECT_EQ(grid.cell(0, 3), " 2/ 5/05");
  // Row 11 is the eleventh day, which has index 10 and so a GAI of 10 * 0.01.
  EXPECT_EQ(grid.cell(1, 11), "0.10");
  // Row 121 has index 120, beyond the 100 values that were set, and reads as 0.
  EXPECT_EQ(grid.cell(3, 121), "0.00");
  // Day 150 is row 31. The observed GAI and biomass appear there and the next row stays empty.
  EXPECT_EQ(grid.cell(2, 31), "1.50");
  EXPECT_EQ(grid.cell(4, 31), "2500.00");
  EXPECT_EQ(grid.cell(2, 32), "");
  // Tuber initiation unset counts as reached from the first day, and it
  // comes after planting and emergence in the stage order: its colour holds
  // until the peak LAI date.
  const forms::Color tuber = 0xFFCCCC, peak_LAI = 0x33FF99, maturity = 0x00FFFF;
  EXPECT_EQ(grid.cell_color(0, 1), tuber);
  EXPECT_EQ(grid.cell_color(4, 11), tuber);
  // Row 60 is day 179 and row 61 is day 180, the peak LAI date, so the colour changes on the day
  // of the stage itself.
  EXPECT_EQ(grid.cell_color(4, 60), tuber);
  EXPECT_EQ(grid.cell_color(4, 61), peak_LAI);
  EXPECT_EQ(grid.cell_color(1, 120), forms::Color(0xFF66FF));  // rapid fruit growth: (255, 102, 255)
  EXPECT_EQ(grid.cell_color(2, 121), maturity);
  // The chart's series hold the grid's columns.
  EXPECT_EQ(form.calibration_chart.point_count(form.Series1), 121u);
  EXPECT_EQ(form.calibration_chart.point_count(form.Series2), 1u);
  EXPECT_DOUBLE_EQ(form.calibration_chart.point_y(form.Series3, 50), 500.0);
  EXPECT_DOUBLE_EQ(form.calibration_chart.point_y(form.Series4, 0), 2500.0);
  // Days 120 to 179 give 60 points. The day of peak LAI is not included.
  EXPECT_EQ(form.gai_vs_biomass_chart.point_count(form.Series7), 60u);  // before the peak LAI date
}

TEST_F(Tcrop_calibration_form, SeasonDatesFillInAndRenameAndDeleteItsOwnSeason) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  Tdegree_days_form days;
  Crop_calibration::Season_phenology season(false, new Phenology_parameters);
  forms::Tab_sheet tab("2001");
  days.bind_to_season(&season, crop_labels::fruit_part, &tab);
  // All stages are cleared first, so that the three dates set below are the only ones the routine
  // can work with. The indexes follow the stages: 0 planting, 1 emergence, 2 tuber initiation, 3
  // peak LAI, 4 flowering, 5 grain filling, 6 rapid fruit growth, 7 maturity.
  for (auto &date : days.dates) date = Plexadane::Date(0);
  days.dates[0] = Plexadane::Date(2005120);
  days.dates[1] = Plexadane::Date(2005110);
  days.dates[4] = Plexadane::Date(2004200);
  days.update_successive_dates();
  // Emergence on day 110 lies before planting on day 120, but the comparison looks at the year, so
  // the date the user gave is left alone.
  EXPECT_EQ(season.emergence_date.get_date32(), 2005110);  // same year: kept
  // An earlier year than the nearest earlier stage with a date (emergence,
  // past the unset end of new leaf growth): that stage's date.
  EXPECT_EQ(season.begin_flowering_date.get_date32(), 2005110);
  // Stages nobody observed stay unset.
  for (const ORVEX::Date_clad_32 *unset :
       {&season.tuber_initiation_date, &season.peak_LAI_date, &season.begin_grain_filling_date,
        &season.begin_rapid_fruit_growth_date, &season.maturity_date})
    EXPECT_EQ(unset->get_date32(), 0);
  days.dates[7] = Plexadane::Date(2007100);
  // Leaving the maturity button stores the date and renames the season's tab, as seasons are
  // captioned by the year in which they mature.
  days.maturity_datebutton_onexit();
  EXPECT_EQ(tab.caption(), "2007");
  // A fruit crop: the veraison row, never tuber initiation; an observed
  // season: Delete, no "Include" box.
  EXPECT_TRUE(days.date_buttons[6].visible());
  EXPECT_FALSE(days.date_buttons[2].visible());
  EXPECT_TRUE(days.delete_season_button.visible());
  EXPECT_FALSE(days.enabled_checkbox.visible());

  // Two observed seasons maturing in one year: Delete on the second tab
  // removes the second.
  auto *first = dynamic_cast<Crop_calibration::Season_phenology *>(form.parameters->phenology_observed.get_at(0));
  auto *second = dynamic_cast<Crop_calibration::Season_phenology *>(form.parameters->phenology_observed.get_at(1));
  // Both seasons now mature on the same date, so a deletion that looked the season up by its year
  // could remove the first one. The object itself has to decide.
  second->maturity_date.set_date32(first->maturity_date.get_date32());
  form.phenology_pagecontrol->set_active_page_index(2);
  // A deletion is noted here and carried out when another page is chosen. That way the tab is not
  // taken away while its own button is still at work.
  form.pending_season_deletion = second;
  form.phenology_pagecontrol->choose_page(1);
  ASSERT_EQ(form.parameters->phenology_observed.count(), 1u);
  EXPECT_EQ(form.parameters->phenology_observed.get_at(0), first);
  // The deleted season's tab is hidden and stays in the page control, so the indexes of the other
  // pages do not move.
  EXPECT_FALSE(form.phenology_pagecontrol->page(2).tab_visible());
  // The note must be cleared, or the next change of page would try to delete a season that no
  // longer exists.
  EXPECT_EQ(form.pending_season_deletion, nullptr);

  // Add season: a new tab and season, made active.
  form.add_season_buttonClick();
  EXPECT_EQ(form.parameters->phenology_observed.count(), 2u);
  EXPECT_EQ(form.phenology_pagecontrol->active_page_index(), form.phenology_pagecontrol->page_count() - 1);
}

// Delete removes the season whose tab holds the button, whatever its dates:
// one just added, a file season without a maturity date, one with dates.
TEST_F(Tcrop_calibration_form, DeleteRemovesItsOwnSeasonWhateverItsDates) {
  write_weather();
  // 21 is the length of "maturity_date=2002200". The position comes from a second call of the
  // builder, which returns the same text for the same argument.
  const std::string undated =
      two_seasons_over("station.zeb")
          .replace(two_seasons_over("station.zeb").find("maturity_date=2002200"), 21, "maturity_date=0");
  const struct {
    const char *name;
    std::string text;
    bool added;
    // Counted from 0 in the list of observed seasons. The added season is 2, after the two of the
    // file.
    uint32_t deleted;  // the index of the season deleted among those read
  } cases[] = {
      {"an added season", two_seasons_over("station.zeb"), true, 2},
      {"a file season with maturity 0", undated, false, 1},
      {"a file season with dates", two_seasons_over("station.zeb"), false, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.write("delete.crp", c.text);
    {
      Tollimer::Tcrop_calibration_form form;
      form.open_calibration_file(file);
      if (c.added) form.add_season_buttonClick();
      ORVEX::Enumeration_list &seasons = form.parameters->phenology_observed;
      ASSERT_EQ(seasons.count(), c.added ? 3u : 2u);
      // The items that must remain are remembered by address, since seasons with equal or empty
      // dates could not be told apart by their values.
      std::vector<ORVEX::Item *> kept;
      for (uint32_t i = 0; i < seasons.count(); ++i)
        if (i != c.deleted) kept.push_back(seasons.get_at(i));
      // The form of a season is looked up by the season it is bound to, and its tab by address in
      // the loop that follows. Arithmetic on indexes would not do, since the pages also include
      // the typical season, the summary and any season added after it.
      Tdegree_days_form *days = nullptr;
      for (const auto &form_of_season : form.season_forms())
        if (form_of_season->season == seasons.get_at(c.deleted)) days = form_of_season.get();
      ASSERT_NE(days, nullptr);
      int tab = 0;
      while (tab < form.phenology_pagecontrol->page_count() &&
             &form.phenology_pagecontrol->page(tab) != days->season_tab)
        ++tab;
      form.phenology_pagecontrol->set_active_page_index(tab);
      days->delete_season_buttonClick();
      // Delete takes effect on a change of page, so another observed season's page is chosen: page
      // 2 if page 1 was deleted, otherwise page 1.
      form.phenology_pagecontrol->choose_page(tab == 1 ? 2 : 1);
      ASSERT_EQ(seasons.count(), kept.size());
      for (uint32_t i = 0; i < kept.size(); ++i) EXPECT_EQ(seasons.get_at(i), kept[i]);
      EXPECT_FALSE(form.phenology_pagecontrol->page(tab).tab_visible());
      // Saving shows that the season has also left the file. The record read below must have one
      // season fewer than the form had.
      form.OK_buttonClick();
    }
    Crop_calibration::Parameters saved;
    ASSERT_TRUE(saved.read_file(file));
    EXPECT_EQ(saved.phenology_observed.count(), c.added ? 2u : 1u);
  }
}

// A season left without dates is no test subject: the calibration's notes
// are those of the file's seasons alone.
TEST_F(Tcrop_calibration_form, AnEmptyAddedSeasonEntersNoCalibrationOrNote) {
  write_weather();
  const std::string file = folder.write("empty.crp", two_seasons_over("station.zeb"));
  std::string notes[2];
  // The same file is calibrated without and then with an empty added season. Nothing is saved by
  // OK in between, and the two notes must be equal.
  for (int added = 0; added < 2; ++added) {
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(file);
    if (added) form.add_season_buttonClick();
    form.calibrate_phenology_button_onclick();
    notes[added] = form.calibration_notes.caption();
  }
  EXPECT_EQ(notes[1], notes[0]);
  // A season without a maturity date would be listed under the year 0, so the text "in 0" would
  // reveal it.
  EXPECT_EQ(notes[1].find("in 0"), std::string::npos) << notes[1];
  EXPECT_EQ(notes[1].find("Not tested"), std::string::npos) << notes[1];
}

// Date buttons on a season whose unobserved stages are unset: a calendar
// closed without a change, a button left, and a planting date set give no
// stage a date nobody observed.
TEST_F(Tcrop_calibration_form, DateButtonsGiveNoUnsetStageADate) {
  write_weather();
  // The three ways a user can touch a date button. The first two must change nothing, and the
  // third must change the planting date alone.
  enum class Action { calendar_cancelled, button_left, planting_set };
  struct Case {
    const char *name;
    bool added;  // a season of "Add season", else the file's first
    Action action;
  } cases[] = {
      {"file season, calendar cancelled", false, Action::calendar_cancelled},
      {"file season, button left", false, Action::button_left},
      {"file season, planting set", false, Action::planting_set},
      {"added season, calendar cancelled", true, Action::calendar_cancelled},
      {"added season, button left", true, Action::button_left},
      {"added season, planting set", true, Action::planting_set},
  };
  for (const Case &c : cases) {
    const std::string file = folder.write("dates.crp", two_seasons_over("station.zeb"));
    Tollimer::Tcrop_calibration_form form;
    forms::Dialog_script script;
    form.open_calibration_file(file);
    if (c.added) form.add_season_buttonClick();
    // Index 0 of the season forms is the typical season, so the first season of the file is at 1.
    // An added season is the last.
    Tdegree_days_form &days = c.added ? *form.season_forms().back() : *form.season_forms().at(1);
    Crop_calibration::Season_phenology &season = *days.season;
    std::vector<int32_t> before;
    for (const Plexadane::Date &date : days.dates) before.push_back(date.code());
    if (c.added)
      for (int stage = 0; stage < Tdegree_days_form::stage_count; ++stage) {
        EXPECT_EQ(before[std::size_t(stage)], 0) << c.name << ", stage " << stage;
        EXPECT_EQ(days.date_buttons[stage].caption(), "Date omitted") << c.name << ", stage " << stage;
      }
    // The expected dates start as a copy of those before the action, so a stage that changed
    // without being set shows up by its index.
    std::vector<int32_t> expected = before;
    if (c.action == Action::planting_set) {
      // The calendar works on the date it was given, so the handler sets that date and then
      // presses the calendar's OK, which makes the change count.
      script.expect_form([&](forms::Form &calendar) {
        days.dates[0] = Plexadane::Date(2001115);  // the calendar edits the date in place
        dynamic_cast<Plexadane::TAutoCalendar_form &>(calendar).ok_button.click();
      });
      days.date_buttons[0].click();
      expected[0] = 2001115;
    } else {
      for (int stage = 0; stage < Tdegree_days_form::stage_count; ++stage) {
        if (c.action == Action::calendar_cancelled) {
          // The handler presses nothing, so the calendar closes as cancelled.
          script.expect_form([](forms::Form &) {});
          days.date_buttons[stage].click();
        } else {
          days.date_buttons[stage].simulate_exit();
        }
      }
    }
    // The order matches the indexes of the date buttons, which lets the loop below compare stage
    // by stage. It reads the season itself, since the button captions could be right while the
    // stored dates are wrong.
    const ORVEX::Date_clad_32 *stages[] = {&season.planting_date,
                                           &season.emergence_date,
                                           &season.tuber_initiation_date,
                                           &season.peak_LAI_date,
                                           &season.begin_flowering_date,
                                           &season.begin_grain_filling_date,
                                           &season.begin_rapid_fruit_growth_date,
                                           &season.maturity_date};
    for (int stage = 0; stage < Tdegree_days_form::stage_count; ++stage)
      EXPECT_EQ(stages[stage]->get_date32(), expected[std::size_t(stage)]) << c.name << ", stage " << stage;
    form.show();
    form.OK_buttonClick();
    EXPECT_FALSE(form.showing()) << c.name;
    Crop_calibration::Parameters saved;
    ASSERT_TRUE(saved.read_file(file)) << c.name;
    ASSERT_EQ(saved.phenology_observed.count(), c.added ? 3u : 2u) << c.name;
    // An added season is stored after the two of the file, at index 2. The four stages checked
    // next are those nobody observed, and they must still be 0 in the file.
    auto *stored = dynamic_cast<Crop_calibration::Season_phenology *>(saved.phenology_observed.get_at(c.added ? 2 : 0));
    for (const auto date : {&Crop_calibration::Season_phenology::tuber_initiation_date,
                            &Crop_calibration::Season_phenology::peak_LAI_date,
                            &Crop_calibration::Season_phenology::begin_grain_filling_date,
                            &Crop_calibration::Season_phenology::begin_rapid_fruit_growth_date})
      EXPECT_EQ((stored->*date).get_date32(), 0) << c.name;
    // With an added season the notes would list other years, so the rest applies to the two
    // seasons of the file.
    if (c.added) continue;
    // Calibrate still names the stages that no season has a date for.
    Tollimer::Tcrop_calibration_form again;
    again.open_calibration_file(file);
    again.calibrate_phenology_button_onclick();
    const std::string notes = again.calibration_notes.caption();
    EXPECT_NE(notes.find("End of new leaf growth: no observed date in 2001, 2002; no season has one"),
              std::string::npos)
        << c.name << ": " << notes;
    EXPECT_NE(notes.find("Begin grain filling: no observed date in 2001, 2002"), std::string::npos)
        << c.name << ": " << notes;
  }
}

// A season of "Add season" dated at planting, emergence, flowering and
// maturity: its other stages have no error and no date of today.
TEST_F(Tcrop_calibration_form, AnAddedSeasonsUnsetStagesEnterNoTest) {
  // The added season lies in 2003, one year beyond what write_weather provides.
  ASSERT_TRUE(calibration_test::write_daily_database(folder / "station.zeb",
                                                     calibration_test::constant_days(2001001, 2003365, 22, 10)));
  const std::string file = folder.write("add.crp", two_seasons_over("station.zeb"));
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  form.add_season_buttonClick();
  Tdegree_days_form &days = *form.season_forms().back();
  // Planting, emergence, flowering and maturity are set at indexes 0, 1, 4 and 7. The other four
  // stay unset.
  days.dates[0] = Plexadane::Date(2003095);
  days.dates[1] = Plexadane::Date(2003108);
  days.dates[4] = Plexadane::Date(2003172);
  days.dates[7] = Plexadane::Date(2003215);
  // The dates were set directly on the form and not through its buttons, so they must be stored
  // into the season before the calibration reads it.
  days.store_dates();
  form.calibrate_phenology_button_onclick();
  ASSERT_TRUE(form.summary_text_tabsheet->tab_visible());
  // End of new leaf growth and filling: no season has a date, so no error.
  EXPECT_EQ(form.calibration->statistics[16].get_count(), 0u);
  EXPECT_EQ(form.calibration->statistics[18].get_count(), 0u);
  // An unset date that was taken as 0 or as today would make errors of many years. The bound of
  // 400 days is wide enough for values within a season.
  for (int row = 0; row < 7; ++row)
    EXPECT_LT(std::fabs(form.summary_rows[row].shown[0]), 400) << form.summary_rows[row].label.caption();
  const std::string notes = form.calibration_notes.caption();
  EXPECT_NE(notes.find("End of new leaf growth: no observed date in 2001, 2002, 2003"), std::string::npos) << notes;
}

TEST_F(Tcrop_calibration_form, PhenologyCalibrationShowsTheRequirementsAndMinimises) {
  write_weather();
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.calibration->daily_weather = std::make_unique<calibration_test::Zeb_daily_weather>(folder / "station.zeb");
  form.calibrate_phenology_button_onclick();
  EXPECT_TRUE(form.summary_text_tabsheet->tab_visible());
  // Calibrate ends with the search for the smallest day error, so its label is shown and the
  // button that starts the search by hand is hidden.
  EXPECT_TRUE(form.label_phenology_DOY_error_minimized.visible());
  EXPECT_FALSE(form.minimize_DOY_error_button.visible());
  EXPECT_TRUE(form.calibrate_phenology_button.enabled());
  // 13 degree days a day: the enabled 2001 season's emergence on its 21st
  // day; the minimised requirement stays within the seasons' range.
  const auto &thermal = form.calibration->statistics[0];
  ASSERT_GT(thermal.get_count(), 0u);
  // The search runs over whole degree days between the smallest and largest thermal time of the
  // seasons, and the requirement found must lie there.
  EXPECT_GE(form.parameters->phenology.emergence, int16_t(thermal.get_minimum()));
  EXPECT_LE(form.parameters->phenology.emergence, int16_t(thermal.get_maximum()) + 1);
  EXPECT_EQ(form.summary_rows[0].int_requirement.text(), std::to_string(form.parameters->phenology.emergence));
  EXPECT_EQ(form.parameters->phenology.maturity, std::trunc(form.parameters->phenology.maturity));
  // Retest measures the errors without searching, so the result no longer counts as minimised and
  // the button to do so is offered again.
  form.phenology_test_button_onclick();
  EXPECT_FALSE(form.label_phenology_DOY_error_minimized.visible());
  EXPECT_TRUE(form.minimize_DOY_error_button.visible());
}

TEST_F(Tcrop_calibration_form, PhenologyOverTheWeatherModelAgreesWithTheIndependentReckoning) {
  const std::string csv = folder.write("station.csv", seasonal_csv());
  // The form reads this database, made from the CSV, while the reference script reads the CSV.
  // Both work from the same days by separate code.
  weather_fixture::write_zeb_from_csv(csv, folder / "station.zeb", {});
  const std::string file = folder.write("seed.crp", two_seed_seasons());
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  // A seed crop: neither tuber initiation nor rapid fruit growth.
  EXPECT_FALSE(form.summary_rows[1].label.visible());
  EXPECT_FALSE(form.summary_rows[5].label.visible());
  // The controls are disabled while the search lets messages through.
  bool enabled_during_search = true;
  const int16_t peak_LAI_before = form.parameters->phenology.peak_LAI;
  // The callback runs when the search lets pending messages through. The flag starts as true, so
  // the test also fails if no message was handled during the search.
  forms::run_after(0, [&] { enabled_during_search = form.calibrate_phenology_button.enabled(); });
  form.calibrate_phenology_button_onclick();
  EXPECT_FALSE(enabled_during_search);
  EXPECT_TRUE(form.calibrate_phenology_button.enabled());
  // No season has an end of new leaf growth: nothing to fit or search, so
  // the requirement stays.
  EXPECT_EQ(form.calibration->statistics[2].get_count(), 0u);
  EXPECT_EQ(form.parameters->phenology.peak_LAI, peak_LAI_before);

  // The reference gets the form's own base and cutoff temperatures, so both calculate with the
  // same settings, and then the dates of planting, emergence, flowering and maturity for each
  // season.
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(TOLLIMER_SOURCE) + "/engine/calibration/testdata/phenology_reference.py",
                                   csv,
                                   std::to_string(form.parameters->thermal_time.base_temp),
                                   std::to_string(form.parameters->thermal_time.cutoff_temp),
                                   "2001110,2001124,2001175,2001230",
                                   "2002100,2002118,2002165,2002260"};
  const test_support::Program_output reference = test_support::run_program(argv);
  ASSERT_EQ(reference.status, 0) << reference.output;
  // The script prints three numbers: the requirements for emergence, flowering and maturity.
  std::istringstream out(reference.output);
  double emergence = 0, flowering = 0, maturity = 0;
  out >> emergence >> flowering >> maturity;
  // The summary's means are the fitted requirements.
  auto &statistics = form.calibration->statistics;
  // Emergence and flowering are compared as whole degree days, as the reference gives them.
  // Maturity is compared within one part in ten thousand.
  EXPECT_EQ(std::trunc(statistics[0].get_mean()), emergence);
  EXPECT_EQ(std::trunc(statistics[3].get_mean()), flowering);
  EXPECT_NEAR(statistics[5].get_mean(), maturity, maturity * 1e-4);
  EXPECT_EQ(form.summary_rows[0].mean.text(), fixed_text(statistics[0].get_mean(), 0));
  // The summary has a row for rapid fruit growth at index 5, and the thermal times have no entry
  // there. Maturity is therefore row 6 but statistic 5.
  EXPECT_EQ(form.summary_rows[6].mean.text(), fixed_text(statistics[5].get_mean(), 0));
  // The minimised requirements lie in the seasons' ranges; maturity whole.
  EXPECT_GE(form.parameters->phenology.emergence, int16_t(statistics[0].get_minimum()));
  EXPECT_LE(form.parameters->phenology.emergence, int16_t(statistics[0].get_maximum()));
  EXPECT_EQ(form.parameters->phenology.maturity, std::trunc(form.parameters->phenology.maturity));
  // Two observed seasons: the DOY error panel, the note and Retest show.
  EXPECT_TRUE(form.mean_DOY_error_panel.visible());
  EXPECT_TRUE(form.phenology_test_button.visible());
}

TEST_F(Tcrop_calibration_form, PhenologyWithoutWeatherTellsAndKeepsTheRequirements) {
  const std::string file = folder.write("seed.crp", two_seed_seasons("typical_season_mode"));
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  EXPECT_TRUE(form.phenology_pagecontrol->page(0).tab_visible());
  EXPECT_FALSE(form.add_season_button.visible());
  // A copy, since the calibration would change the record in place.
  const Phenology_parameters before = form.parameters->phenology;
  forms::Dialog_script script;
  // One message is expected for the whole run. The fit, the test and the search all need weather,
  // and they must not each complain about it.
  script.expect_message(forms::Modal_result::ok);
  form.calibrate_phenology_button_onclick();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].caption, "Weather could not be loaded");
  // Nothing is fitted, tested, searched or shown.
  EXPECT_EQ(form.parameters->phenology.emergence, before.emergence);
  EXPECT_EQ(form.parameters->phenology.maturity, before.maturity);
  EXPECT_FALSE(form.summary_text_tabsheet->tab_visible());
  EXPECT_FALSE(form.label_phenology_DOY_error_minimized.visible());
  // Typical season mode: no DOY error panel, note or Retest.
  form.refresh_phenology_summary(false);
  EXPECT_FALSE(form.mean_DOY_error_panel.visible());
  EXPECT_FALSE(form.adjust_note.visible());
  EXPECT_FALSE(form.phenology_test_button.visible());
}

TEST_F(Tcrop_calibration_form, TheWeatherEditorGetsTheFileAndAMissingOneIsNamed) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.edit_location_button_onclick();
  // Started without waiting: wait for the stand-in's record.
  test_support::wait_until([&] { return fs::exists(record) && !recorded_arguments(record).empty(); });
  const auto words = recorded_arguments(record);
  ASSERT_GE(words.size(), 1u);
  // The relative name of the file, from the calibration file's folder.
  EXPECT_EQ(words[0], folder / "station.zeb");
  EXPECT_EQ(form.parameters->ZEB_filename.text(), "station.zeb");
  fs::remove(suite_paths->Glimmerholt_program());
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  form.edit_location_button_onclick();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].text.find("Glimmerholt"), std::string::npos);
}

TEST_F(Tcrop_calibration_form, TheCropEditorCycleRereadsAndRebinds) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  // The button for the crop editor belongs to the standalone mode.
  form.standalone_mode = true;
  // The stand-in editor changes the file as the crop editor would.
  form.program_runner = [&](const std::vector<std::string> &argv, bool wait) {
    EXPECT_TRUE(wait);
    // The record holds the program's path first and then its arguments, three words in all. The
    // recording script writes the arguments alone, which is why the test with the real script
    // expects two.
    std::ofstream(record, std::ios::binary) << argv[0] << '\0' << argv[1] << '\0' << argv[2] << '\0';
    std::string text = slurp(document);
    // The calibrator saved the document before (an untouched one as it
    // was): the key is replaced where the file holds it, or added.
    const std::size_t leaf = text.find("[leaf]");
    const std::size_t duration = leaf == std::string::npos ? leaf : text.find("\nduration=", leaf);
    if (duration != std::string::npos)
      text.replace(duration, text.find('\n', duration + 1) - duration, "\nduration=777");
    else if (leaf != std::string::npos)
      text.insert(text.find('\n', leaf), "\nduration=777");
    else
      text += "\n[leaf]\nduration=777\n";
    std::ofstream(document, std::ios::binary) << text;
    return true;
  };
  Crop_calibration::Parameters *before = form.parameters.get();
  (void)before;
  form.edit_crop_button_onclick();
  const auto words = recorded_arguments(record);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], suite_paths->Quorvane_program());
  EXPECT_EQ(words[2], "crop");
  // The value changed behind the form's back has to arrive in the record, and on the next line in
  // the edit field too.
  EXPECT_FLOAT_EQ(form.parameters->canopy_growth_LAI_based.duration, 777);
  EXPECT_FLOAT_EQ(cell_decimal(form.deg_day_leaf_duration_edit.edit_field.text()), 777);
  EXPECT_EQ(form.caption(), "Crop calibration: " + document);
  // Reading the file again may replace the parameter record. A calibration still pointing at the
  // earlier one would work on data the form no longer shows.
  EXPECT_EQ(form.calibration->parameters, form.parameters.get());
  EXPECT_EQ(form.phenology_pagecontrol->page_count(), 4);
}

TEST_F(Tcrop_calibration_form, ProgramsThatCannotStartAreNamed) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.standalone_mode = true;
  // The program is removed after the form has opened, so it is the start by the button that finds
  // it gone.
  fs::remove(suite_paths->Quorvane_program());
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  form.edit_crop_button_onclick();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].text.find("The crop editor Quorvane is not part of this suite"), std::string::npos)
      << script.seen[0].text;
  EXPECT_EQ(script.seen[0].text.find(".exe"), std::string::npos) << script.seen[0].text;
}

TEST_F(Tcrop_calibration_form, TheRealStandInEditorRecordsItsArguments) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  form.standalone_mode = true;
  // Here the form starts the script through its normal path and waits for it, so the record is
  // complete when the click returns.
  form.edit_crop_button_onclick();
  const auto words = recorded_arguments(record);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1], "crop");
}

TEST_F(Tcrop_calibration_form, StandaloneStartCopiesADefaultCrop) {
  Simulation_paths &paths = *simulation_paths();
  fs::create_directories(paths.default_crop_directory);
  std::string wheat = slurp(fixture);
  // 40 is the length of the description line replaced. The new text identifies the copied crop
  // further down.
  wheat.replace(wheat.find("description=Potato, two observed seasons"), 40, "description=Default wheat");
  std::ofstream(paths.default_crop_directory + "/wheat.crp") << wheat;
  Tollimer::Tcrop_calibration_form form;
  forms::Dialog_script script;
  // The handler plays the user: it picks the one crop in the list, sees its name in the edit and
  // presses OK. One form is announced, so a selector shown by the second call at the end of the
  // test would fail it.
  script.expect_form([](forms::Form &shown) {
    auto &selector = dynamic_cast<Tdefault_selector_form &>(shown);
    EXPECT_EQ(selector.caption(), "Tollimer: standalone mode");
    ASSERT_EQ(selector.default_crop_filelistbox.count(), 1);
    selector.default_crop_filelistbox.click_item(0);
    EXPECT_EQ(selector.selected_default_crop_edit.text(), "wheat.crp");
    selector.OK_button.click();
  });
  form.check_default_type();
  EXPECT_TRUE(form.standalone_mode);
  EXPECT_TRUE(form.edit_crop_button.visible());
  ASSERT_TRUE(form.calibration_filename);
  // The chosen crop is copied to a new file, and the calibrator works on that copy. The default
  // crop stays as it was.
  EXPECT_EQ(fs::path(form.calibration_filename->text()).filename(), "noname.crp");
  EXPECT_NE(slurp(form.calibration_filename->text()).find("Default wheat"), std::string::npos);
  // A second activation shows no selector again.
  form.check_default_type();
}

TEST_F(Tcrop_calibration_form, TheSelectorAsksBeforeReplacingAndCopiesNothingForTheMask) {
  Simulation_paths &paths = *simulation_paths();
  fs::create_directories(paths.default_crop_directory);
  std::ofstream(paths.default_crop_directory + "/wheat.crp") << slurp(fixture);
  const std::string target_path = folder.write("mine.crp", "[crop]\ndescription=mine\n");
  ORVEX::Smart_file_name target(target_path);
  Tdefault_selector_form selector;
  selector.bind_to_target(&target, paths.default_crop_directory);
  // Nothing is selected yet, so the edit still holds the mask "*.crp". OK with the mask counts as
  // a cancel and must leave the target alone.
  selector.OK_button_onclick();
  EXPECT_EQ(selector.modal_result(), forms::Modal_result::cancel);
  EXPECT_EQ(slurp(target_path), "[crop]\ndescription=mine\n");

  selector.default_crop_filelistbox.click_item(0);
  forms::Dialog_script script;
  // The target exists, so the selector asks before it copies. No keeps the user's file and Yes,
  // below, replaces it with the chosen crop.
  script.expect_message(forms::Modal_result::no);
  selector.OK_button_onclick();
  EXPECT_EQ(slurp(target_path), "[crop]\ndescription=mine\n");
  script.expect_message(forms::Modal_result::yes);
  selector.OK_button_onclick();
  EXPECT_NE(slurp(target_path).find("Potato"), std::string::npos);
  EXPECT_EQ(selector.modal_result(), forms::Modal_result::ok);
}

TEST_F(Tcrop_calibration_form, StandaloneWithoutDefaultCropsTellsAndCloses) {
  Tollimer::Tcrop_calibration_form form;
  // Shown first, so that the check for a closed form after the message means something.
  form.show();
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  form.check_default_type();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].caption, "Default crop folder not found");
  const std::string &text = script.seen[0].text;
  EXPECT_NE(text.find(simulation_paths()->default_crop_directory), std::string::npos) << text;
  // The message names the way out, which is to run the creator, with its path in brackets. The
  // checks after it keep Windows names and backslashes out of the text.
  EXPECT_NE(text.find("run the simulation folder creator Yambrothel ("), std::string::npos) << text;
  EXPECT_EQ(text.find(".exe"), std::string::npos) << text;
  EXPECT_EQ(text.find('\\'), std::string::npos) << text;
  EXPECT_FALSE(form.showing());
  // Without the creator the message says it is not part of this suite.
  fs::remove(suite_paths->simulation_directory_creator());
  // A second form is needed because the first has already gone through its start. With the creator
  // removed, the advice to run it must change to a statement that it is not installed.
  Tollimer::Tcrop_calibration_form again;
  again.show();
  script.expect_message(forms::Modal_result::ok);
  again.check_default_type();
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_NE(script.seen[1].text.find("Yambrothel, which is not part of this suite: it is not installed as " + suite +
                                     "/Yambrothel."),
            std::string::npos)
      << script.seen[1].text;
}

TEST_F(Tcrop_calibration_form, AMissingSimulationDatabaseRunsTheCreationProgram) {
  // The catalogue is how the form recognises a complete simulation folder, and it is looked for
  // when the form is constructed.
  fs::remove(simulation_paths()->Canadian_station_catalogue);
  Tollimer::Tcrop_calibration_form form;
  // Read straight after the constructor, without waiting, so the constructor must have let the
  // program finish.
  const auto words = recorded_arguments(record);
  EXPECT_TRUE(words.empty());  // run without arguments
  // A program started without arguments leaves an empty record, which looks the same as none when
  // read. The existence of the file is what proves the run.
  EXPECT_TRUE(fs::exists(record));
}

// The creator is not part of this suite: a start without it starts nothing
// and says nothing.
TEST_F(Tcrop_calibration_form, WithoutTheCreationProgramNothingIsStartedOrSaid) {
  fs::remove(simulation_paths()->Canadian_station_catalogue);
  fs::remove(suite_paths->simulation_directory_creator());
  forms::Dialog_script script;  // fails the test on any message
  Tollimer::Tcrop_calibration_form form;
  EXPECT_TRUE(script.seen.empty());
  EXPECT_FALSE(fs::exists(record));
  // The form has to come up with its paths in place even though the simulation folder is
  // incomplete.
  ASSERT_TRUE(simulation_paths());
}

// Settings that cannot be written are said once, though the start stores
// them before the creator runs and the end stores them again.
TEST_F(Tcrop_calibration_form, SettingsThatCannotBeWrittenAreSaidOnce) {
  test_support::Environment_override environment;
  // SetUp has already started the paths with a usable settings folder, so they are stopped and
  // started again under the changed environment.
  stop_simulation_paths();
  // A plain file stands where a folder is needed, so no folder can be made below it. Unlike
  // withdrawn permissions, this holds for a privileged user too.
  folder.write("blocker", "a file where the settings folder would go\n");
  environment.set("XDG_DATA_HOME", folder / "blocker/data");
  environment.set("VD_DRIVE_C", folder.make_folder("c"));
  std::ostringstream errors;
  // Messages go to a string here, so the test can count them.
  start_simulation_paths(4, 12, 18, "VD_suite").errors = &errors;
  ASSERT_FALSE(fs::exists(simulation_paths()->Canadian_station_catalogue));
  { Tollimer::Tcrop_calibration_form form; }
  EXPECT_TRUE(fs::exists(record));  // the creator ran
  // The stop tries to store the settings once more and reports the failure through its result. It
  // must not add a second message.
  EXPECT_FALSE(stop_simulation_paths());
  const std::string said = errors.str();
  const std::size_t first = said.find("could not write " + (folder / "blocker/data/VD_suite/VD_suite.ini"));
  ASSERT_NE(first, std::string::npos) << said;
  // The search starts one character after the first hit, so it finds a second message if there is
  // one.
  EXPECT_EQ(said.find("could not write", first + 1), std::string::npos) << said;
}

TEST_F(Tcrop_calibration_form, DamagedAndMissingFilesOpenWithDefaults) {
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(folder / "nothing_here.crp");
  // A name with no file behind it opens as a new calibration, without observed seasons.
  EXPECT_EQ(form.phenology_pagecontrol->page_count(), 2);  // typical and summary
  // An empty file is no file to keep: it opens and saves as a new one.
  const std::string empty = folder.write("empty.crp", "");
  Tollimer::Tcrop_calibration_form fresh;
  fresh.open_calibration_file(empty);
  EXPECT_FALSE(fresh.calibration_file_unreadable);
  // The save must go through without a question. A file that is empty holds nothing that could be
  // lost.
  EXPECT_TRUE(fresh.store_calibration());
  EXPECT_NE(slurp(empty).find("[crop]"), std::string::npos);
  // The length of 30 is given because the text ends in the middle of a section header, as a file
  // cut off there would. The bytes 01 and FF stand where the name of a plant part is expected.
  const std::string damaged = folder.write("damaged.crp", std::string("[crop]\nharvested_part=\x01\xff\n[phen", 30));
  Tollimer::Tcrop_calibration_form other;
  other.open_calibration_file(damaged);
  EXPECT_TRUE(other.calibration != nullptr);
}

TEST_F(Tcrop_calibration_form, AnUnreadableCalibrationFileIsNeverWrittenOver) {
  write_weather();
  fs::create_directory(folder / "folder.crp");
  // A file that cannot be read as a crop file opens with defaults in the form. Saving those under
  // the same name would destroy what the user had, so each case checks that no button leads there.
  struct Case {
    const char *name;
    // The text with a NUL byte is built with its length of 23, since a string made from the
    // literal alone would end at the NUL.
    std::string file;
    // A part of the message that is particular to this kind of file, so that the user learns why
    // it was refused.
    const char *cause;
  } cases[] = {
      {"a ZEB database", folder.write("weather.zeb", slurp(folder / "station.zeb")), "NUL bytes"},
      {"a file with a NUL byte", folder.write("nul.crp", std::string("[crop]\ndescription=a\0b\n", 23)), "NUL bytes"},
      {"a folder", folder / "folder.crp", "could not be read: Is a directory."},
      // Text the parameter reader takes as a file without entries.
      {"a text file", folder.write("notes.txt", "Shopping list\nmilk\neggs\n"), "no [section] lines"},
      {"a CSV file with dates", folder.write("obs.csv", "date,biomass\r\n2001150,1200\r\n"), "no [section] lines"},
      {"a CSV file without dates", folder.write("gai.csv", "biomass;GAI\n1200;0.8\n"), "no [section] lines"},
      {"another kind's parameter file", folder.write("loam.VD_soil", "[soil]\ndescription=loam\n"),
       "no [crop] section"},
      // An [inherit] section alone makes no file a crop file.
      {"another kind's level file", folder.write("levelfile.vdn", "[inherit]\n0=../base.vdn\n[soil]\nname=loam\n"),
       "no [crop] section, and the file it inherits, ../base.vdn, cannot be read"},
      {"a file inheriting a missing file only", folder.write("inherit_only.crp", "[inherit]\n0=missing_base.crp\n"),
       "the file it inherits, missing_base.crp, cannot be read"},
      {"a file inheriting another kind's file", folder.write("soil_level.crp", "[inherit]\n0=loam.VD_soil\n"),
       "nor has a file it inherits"},
  };
  // A default answer, which counts as a cancelled dialog.
  const auto cancel_save = [](const forms::Dialog_request &) { return forms::Dialog_answer{}; };
  for (const Case &c : cases) {
    const std::string before = fs::is_directory(c.file) ? std::string("folder") : slurp(c.file);
    // A folder has no bytes to compare, so it counts as unchanged while it is still empty.
    const auto unchanged = [&] { return fs::is_directory(c.file) ? fs::is_empty(c.file) : slurp(c.file) == before; };
    Tollimer::Tcrop_calibration_form form;
    forms::Dialog_script script;
    script.expect_message(forms::Modal_result::ok);
    form.open_calibration_file(c.file);
    ASSERT_EQ(script.seen.size(), 1u) << c.name;
    EXPECT_EQ(script.seen[0].caption, "Calibration file not read") << c.name;
    EXPECT_NE(script.seen[0].text.find(c.cause), std::string::npos) << c.name << ": " << script.seen[0].text;
    if (std::string(c.name) == "another kind's level file") {
      const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
      fs::create_directories(shots);
      EXPECT_TRUE(forms::render_message_png(script.seen[0], (shots / "refused_file_of_another_kind.png").string()));
    }
    // One complete production row is typed in, so that there is something to save and the file
    // written in the end can be recognised by it.
    form.new_production_grid.set_cell(0, 1, "2001");
    form.new_production_grid.set_cell(1, 1, "12000");
    form.new_production_grid.set_cell(2, 1, "9000");
    form.show();
    // OK and each Calibrate offer only a new name; declined, nothing is written.
    script.expect(Kind::save_file, cancel_save);
    form.OK_buttonClick();
    EXPECT_TRUE(form.showing()) << c.name;
    EXPECT_TRUE(unchanged()) << c.name;
    // Both calibrations save the document before they run. They ask for a name first and, once
    // that is declined, stop at the weather, whose default name has no file behind it.
    for (auto calibrate : {&Tollimer::Tcrop_calibration_form::calibrate_phenology_button_onclick,
                           &Tollimer::Tcrop_calibration_form::calibrate_production_button_onclick}) {
      script.expect(Kind::save_file, cancel_save);
      script.expect_message(forms::Modal_result::ok);  // noname.zeb does not exist
      (form.*calibrate)();
      EXPECT_TRUE(unchanged()) << c.name;
    }
    form.standalone_mode = true;
    script.expect(Kind::save_file, cancel_save);
    // The crop editor works on the file itself, so without a saved calibration it must not start.
    form.edit_crop_button_onclick();
    EXPECT_FALSE(fs::exists(record)) << c.name;  // the crop editor did not start
    EXPECT_TRUE(unchanged()) << c.name;
    // A new name is written, and from then on used.
    const std::string chosen = folder / "chosen.crp";
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{forms::Modal_result::ok, {chosen}};
    });
    // After a name has been chosen the form closes as for any save, and its caption shows the new
    // name while the unreadable file stays as it was.
    form.OK_buttonClick();
    EXPECT_FALSE(form.showing()) << c.name;
    EXPECT_TRUE(unchanged()) << c.name;
    Crop_calibration::Parameters saved;
    ASSERT_TRUE(saved.read_file(chosen)) << c.name;
    EXPECT_EQ(saved.production.count(), 1u) << c.name;
    EXPECT_EQ(form.caption(), "Crop calibration: " + chosen) << c.name;
    // Removed so that the next case finds the name free. If it existed, the form would ask whether
    // to replace it, and that question is not announced here.
    fs::remove(chosen);
  }
}

// A new name for a calibration whose file could not be read is refused, with
// its reason, when it is the weather database or the file that could not be
// read (by any name the two share), or an existing file that is no
// calibration file: that file is left as it was and the form stays. An
// existing calibration file or an empty file takes the calibration.
TEST_F(Tcrop_calibration_form, ANewNameThatIsAnInputOrNoCalibrationFileIsRefused) {
  write_weather();
  const std::string weather = folder / "station.zeb";
  const std::string unreadable = "Shopping list\n";
  // Saves the calibration opened from the file, over the weather database
  // named, under the name chosen; the message that answers the save.
  const auto save = [&](const std::string &file, const std::string &weather_name, const std::string &chosen,
                        const std::string &what) {
    // Three dialogs are expected in this order: the notice that the file is unreadable, the choice
    // of a name and the refusal. The script is made before the form so that it also receives the
    // first of them.
    forms::Dialog_script script;
    script.expect_message(forms::Modal_result::ok);  // the calibration file could not be read
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(file);
    form.ZEB_file_name.set(weather_name);
    form.show();
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{forms::Modal_result::ok, {chosen}};
    });
    script.expect_message(forms::Modal_result::ok);
    form.OK_buttonClick();
    EXPECT_TRUE(form.showing()) << what;
    EXPECT_EQ(script.seen.size(), 3u) << what;
    // If a dialog did not come, an empty request is returned. The comparison that follows then
    // fails with a message and does not index past the end.
    return script.seen.size() == 3 ? script.seen[2] : forms::Dialog_request{};
  };
  // The whole text is compared, since it must name the chosen file, say why it was refused and
  // state that it was left alone.
  const auto expect_refused = [&](const forms::Dialog_request &message, const std::string &chosen,
                                  const std::string &reason, const std::string &what) {
    EXPECT_EQ(message.caption, "Calibration file not saved") << what;
    EXPECT_EQ(message.text, "The calibration is not saved as " + chosen + ": " + reason + ". " + chosen +
                                " is left as it was; choose another name.")
        << what;
  };
  int number = 0;
  // The cases differ in how a second name leads to the same file. Comparing the names as text
  // would miss most of that, so the form has to compare the files.
  for (const test_support::Named_like_input &c : test_support::named_like_input_cases) {
    const std::string name = "case" + std::to_string(number++);
    // Each case has its own folder, so links and files planted by one cannot influence another.
    const fs::path place = folder.make_folder(name);
    const std::string notes = folder.write(name + "/notes.txt", unreadable);
    const std::string weather_name =
        test_support::plant_named_like(c, place / "station.zeb", place / "weather.zeb", slurp(weather));
    // Taken after the files have been planted and before the save, so that any file written,
    // replaced or left over shows as a difference.
    auto before = test_support::folder_snapshot(place);
    const std::string what = std::string("the weather database, ") + c.what;
    // The name chosen is station.zeb, while the calibration knows the database under the name that
    // was planted for it.
    const forms::Dialog_request message = save(notes, weather_name, place / "station.zeb", what);
    expect_refused(message, place / "station.zeb",
                   test_support::same_file_refusal(weather_name) + ", the calibration's weather database", what);
    EXPECT_EQ(test_support::folder_snapshot(place), before) << what;
    if (c.form == test_support::Second_name::same_name) {
      const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
      fs::create_directories(shots);
      EXPECT_TRUE(forms::render_message_png(message, (shots / "refused_new_name_weather_database.png").string()));
    }
    // The same ways of naming are tried with the unreadable calibration file as the input to
    // protect. The weather is an unrelated database here, so the refusal can have one cause only.
    const std::string file = test_support::plant_named_like(c, place / "chosen.txt", place / "kept.txt", unreadable);
    before = test_support::folder_snapshot(place);
    const std::string unread_what = std::string("the file that could not be read, ") + c.what;
    expect_refused(save(file, weather, place / "chosen.txt", unread_what), place / "chosen.txt",
                   test_support::same_file_refusal(file) + ", the calibration file that could not be read",
                   unread_what);
    EXPECT_EQ(test_support::folder_snapshot(place), before) << unread_what;
  }
  const std::string notes = folder.write("notes.txt", unreadable);
  struct Refused {
    const char *what;
    std::string chosen, reason;
  } refused[] = {
      {"a letter", folder.write("letter.txt", "Dear neighbour,\nthe fence\n"),
       "it is no calibration file (it has no [section] lines)"},
      {"another weather database", folder.write("other.zeb", slurp(weather)),
       "it is no calibration file (it holds binary data (NUL bytes): it is no crop parameter file, perhaps a weather "
       "database)"},
      {"another kind's parameter file", folder.write("loam.VD_soil", "[soil]\ndescription=loam\n"),
       "it is no calibration file (it has no [crop] section)"},
  };
  for (const Refused &c : refused) {
    // The snapshot covers the whole temporary folder and would also reveal a temporary file left
    // beside the refused one.
    const auto before = test_support::folder_snapshot(folder.path());
    expect_refused(save(notes, weather, c.chosen, c.what), c.chosen, c.reason, c.what);
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before) << c.what;
  }
  // Another calibration file is replaced once the user says so, in a
  // question that names it.
  for (const std::string &chosen : {folder.write("empty.crp", ""), folder.write("other.crp", slurp(document))}) {
    forms::Dialog_script script;
    script.expect_message(forms::Modal_result::ok);
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(notes);
    form.show();
    const std::string before = slurp(chosen);
    // The two answers go to one form, Cancel first. After it the file must be unchanged and the
    // window open, and the next OK asks for a name again.
    for (const forms::Modal_result answer : {forms::Modal_result::cancel, forms::Modal_result::yes}) {
      script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
        return forms::Dialog_answer{forms::Modal_result::ok, {chosen}};
      });
      script.expect(Kind::message, [&, answer](const forms::Dialog_request &request) {
        EXPECT_EQ(request.text, "The file " + chosen + " exists. Replace it with this calibration?");
        EXPECT_EQ(request.buttons, forms::Message_buttons::replace_cancel);
        return forms::Dialog_answer{answer, {}};
      });
      form.OK_buttonClick();
      if (answer == forms::Modal_result::cancel) {
        EXPECT_TRUE(form.showing()) << chosen;
        EXPECT_EQ(slurp(chosen), before) << chosen;
      }
    }
    EXPECT_FALSE(form.showing()) << chosen;
    Crop_calibration::Parameters saved;
    EXPECT_TRUE(saved.read_file(chosen)) << chosen;
    EXPECT_NE(slurp(chosen).find("[crop]"), std::string::npos) << chosen;
  }
  // The unreadable file itself has come through all these saves unchanged.
  EXPECT_EQ(slurp(notes), unreadable);
}

// A weather database that is there but no file is named with its cause as
// the calibration file opens; nothing waits on it.
TEST_F(Tcrop_calibration_form, WeatherThatIsNoFileIsToldAsTheCalibrationFileOpens) {
  write_weather();
  for (const calibration_test::Unreadable_weather &c :
       calibration_test::unreadable_weather_files(folder.path().string(), folder / "station.zeb")) {
    const std::string file = folder.write("cut.crp", two_seasons_over(c.file, "production:count=1\n"));
    // A folder and a FIFO can be recognised without reading any weather. The FIFO matters because
    // opening one for reading waits for a writer and would freeze the form.
    const bool no_file = c.name == std::string("a folder") || c.name == std::string("a FIFO");
    forms::Dialog_script script;
    if (no_file) script.expect_message(forms::Modal_result::ok);
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(file);
    // The other unreadable files open without a message and are refused when a calibration needs
    // them, as the next test checks.
    ASSERT_EQ(script.seen.size(), no_file ? 1u : 0u) << c.name;
    if (!no_file) continue;
    EXPECT_EQ(script.seen[0].caption, "Weather could not be loaded") << c.name;
    EXPECT_NE(script.seen[0].text.find(c.file), std::string::npos) << c.name << ": " << script.seen[0].text;
    EXPECT_NE(script.seen[0].text.find(c.cause), std::string::npos) << c.name << ": " << script.seen[0].text;
  }
}

TEST_F(Tcrop_calibration_form, WeatherThatCannotBeReadIsRefusedByNameBeforeAnyCalibration) {
  write_weather();
  for (const calibration_test::Unreadable_weather &c :
       calibration_test::unreadable_weather_files(folder.path().string(), folder / "station.zeb")) {
    // A complete production year is included, so that the weather is the one reason left to refuse
    // the production calibration.
    const std::string file = folder.write("cut.crp", two_seasons_over(c.file, "production:count=1\n") +
                                                         "[production:0]\nyear=2001\nbiomass_at_maturity=12000\n"
                                                         "yield=9000\n");
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(file);
    forms::Dialog_script script;
    // Each of the two calibrations gives its own message, so a refusal of the first must not
    // silence the second.
    script.expect_message(forms::Modal_result::ok);
    form.calibrate_phenology_button_onclick();
    script.expect_message(forms::Modal_result::ok);
    form.calibrate_production_button_onclick();
    ASSERT_EQ(script.seen.size(), 2u) << c.name;
    for (const auto &seen : script.seen) {
      EXPECT_EQ(seen.caption, "Weather could not be loaded") << c.name;
      EXPECT_NE(seen.text.find(c.file), std::string::npos) << c.name << ": " << seen.text;
      EXPECT_NE(seen.text.find(c.cause), std::string::npos) << c.name << ": " << seen.text;
    }
    // Neither the summary nor the results are filled.
    EXPECT_FALSE(form.summary_text_tabsheet->tab_visible()) << c.name;
    EXPECT_FALSE(form.label_phenology_DOY_error_minimized.visible()) << c.name;
    // A count of 0 shows that no season was entered before the weather was found to be unusable.
    EXPECT_EQ(form.calibration->statistics[0].get_count(), 0u) << c.name;
    EXPECT_EQ(form.new_production_grid.column_count(), 3) << c.name;
    EXPECT_FALSE(form.calibration_results_label.visible()) << c.name;
    EXPECT_FALSE(form.graphics_tabsheet.tab_visible()) << c.name;
  }
}

TEST_F(Tcrop_calibration_form, EverySeasonIsTestedAndStagesWithoutDatesAreNamed) {
  write_weather();
  const std::string file = folder.write("two.crp", two_seasons_over(folder / "station.zeb"));
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  // A date the file does not give shows as none, not today.
  Tdegree_days_form &first = *form.season_forms().at(1);
  EXPECT_EQ(first.date_buttons[3].caption(), "Date omitted");
  EXPECT_EQ(first.season->peak_LAI_date.get_date32(), 0);
  const int16_t peak_LAI = form.parameters->phenology.peak_LAI;
  form.calibrate_phenology_button_onclick();
  ASSERT_TRUE(form.summary_text_tabsheet->tab_visible());
  // Both seasons count: their maturity errors cancel once minimised.
  EXPECT_EQ(form.calibration->statistics[19].get_count(), 2u);
  EXPECT_NEAR(form.calibration->statistics[19].get_mean(), 0, 0.5);
  EXPECT_EQ(form.calibration->statistics[17].get_count(), 2u);
  // Without an observed date there is nothing to fit, so the requirement from before the
  // calibration must survive it.
  EXPECT_EQ(form.parameters->phenology.peak_LAI, peak_LAI);
  const std::string notes = form.calibration_notes.caption();
  EXPECT_NE(notes.find("End of new leaf growth: no observed date in 2001, 2002"), std::string::npos) << notes;
  EXPECT_NE(notes.find("not calibrated"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("Tuber initiation"), std::string::npos) << notes;  // a seed crop has none
  EXPECT_TRUE(form.calibration_notes.visible());
}

// A season whose weather lacks temperatures for some days is left out of
// the stages after them, and the summary names it with the days.
TEST_F(Tcrop_calibration_form, ASeasonLeftOutForMissingTemperaturesIsNamed) {
  // The weather has values for all days at first, and the loop then blanks the maximum temperature
  // on days 140 to 144 of 2002.
  std::string csv = calibration_test::constant_days(2001001, 2003365, 22, 10);
  for (int day = 140; day <= 144; ++day) {
    // The whole line is searched for, with its year and newline, so the replacement cannot hit a
    // similar run of digits elsewhere.
    const std::string whole = "2002" + std::to_string(day) + ",22,10\n";
    csv.replace(csv.find(whole), whole.size(), "2002" + std::to_string(day) + ",,10\n");
  }
  ASSERT_TRUE(calibration_test::write_daily_database(folder / "gap.zeb", csv));
  const std::string file = folder.write("gap.crp", two_seasons_over("gap.zeb"));
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  form.calibrate_phenology_button_onclick();
  ASSERT_TRUE(form.summary_text_tabsheet->tab_visible());
  // The bytes E2 80 93 are the dash of the range. The literal is split after them because the
  // digits of the date would otherwise be read as part of the hex escape.
  const std::string named =
      "2002: no maximum temperature on 2002140\xE2\x80\x93"
      "2002144; left out of the stages after emergence.";
  EXPECT_NE(form.calibration_notes.caption().find(named), std::string::npos) << form.calibration_notes.caption();
  EXPECT_EQ(form.calibration_notes.caption().find("2001:"), std::string::npos) << form.calibration_notes.caption();
  // Emergence counts both seasons, flowering and maturity 2001's alone.
  EXPECT_EQ(form.calibration->statistics[0].get_count(), 2u);
  EXPECT_EQ(form.calibration->statistics[3].get_count(), 1u);
  // Retest builds the notes again, and the season must be named there too.
  form.phenology_test_button_onclick();
  EXPECT_NE(form.calibration_notes.caption().find(named), std::string::npos) << form.calibration_notes.caption();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
  fs::create_directories(shots);
  form.calibrator_page_control.set_active_page_index(2);
  form.PageControl1.set_active_page_index(1);
  ASSERT_TRUE(form.render_png((shots / "main_phenology_summary_left_out.png").string()));
}

// Weather that cannot be read, named after a calibration: Retest, the
// search, Calibrate and Test refuse it by name and leave the summary.
TEST_F(Tcrop_calibration_form, UnreadableWeatherIsRefusedByEveryTestAndKeepsTheSummary) {
  write_weather();
  const std::string whole = slurp(folder / "station.zeb");
  // Keeping the first 3000 bytes gives a file that starts like a database and ends too early.
  folder.write("cut.zeb", whole.substr(0, 3000));
  const std::string file = folder.write("re.crp", two_seasons_over("station.zeb"));
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  form.calibrate_phenology_button_onclick();
  ASSERT_TRUE(form.summary_text_tabsheet->tab_visible());
  // Gathers all numbers of the summary, the values of each row followed by the day errors, so that
  // one comparison covers the whole page.
  const auto shown = [&] {
    std::vector<float> values;
    for (const auto &row : form.summary_rows) values.insert(values.end(), std::begin(row.shown), std::end(row.shown));
    for (const auto &row : form.summary_rows) values.push_back(cell_decimal(row.DOY_error.text()));
    return values;
  };
  const std::vector<float> before = shown();
  // Each row has five values, so 6 * 5 + 1 is the second value of row 6. It must not be 0, or an
  // empty summary would pass the comparisons below.
  ASSERT_NE(before[6 * 5 + 1], 0.0f);  // the mean thermal time of maturity
  const std::string notes = form.calibration_notes.caption();
  form.ZEB_file_name.set("cut.zeb");
  // The name was set by the program, so the change is announced by hand to make the form take the
  // new file.
  form.ZEB_filebar.OnChange.raise();
  struct Action {
    const char *name;
    void (Tollimer::Tcrop_calibration_form::*press)();
  } actions[] = {
      {"Retest", &Tollimer::Tcrop_calibration_form::phenology_test_button_onclick},
      {"Minimize DOY error", &Tollimer::Tcrop_calibration_form::minimize_DOY_error_button_onclick},
      {"Calibrate", &Tollimer::Tcrop_calibration_form::calibrate_phenology_button_onclick},
      {"Test", &Tollimer::Tcrop_calibration_form::test_production_button_onclick},
  };
  for (const Action &action : actions) {
    // A new script for each action ensures that each of the four gives its own message.
    forms::Dialog_script script;
    script.expect_message(forms::Modal_result::ok);
    (form.*action.press)();
    ASSERT_EQ(script.seen.size(), 1u) << action.name;
    EXPECT_EQ(script.seen[0].caption, "Weather could not be loaded") << action.name;
    EXPECT_NE(script.seen[0].text.find(folder / "cut.zeb"), std::string::npos) << action.name;
    EXPECT_NE(script.seen[0].text.find("cut short"), std::string::npos) << action.name;
    // The earlier results stay on screen. Clearing them would take away numbers that are still
    // valid for the weather they were made with.
    EXPECT_EQ(shown(), before) << action.name;
    EXPECT_EQ(form.calibration_notes.caption(), notes) << action.name;
  }
}

// A save after only what changes nothing (every page and season tab, each
// date button with its calendar cancelled) keeps every section and key of a
// crop file the model's record wrote and of one written by hand, fills in no
// date, and Calibrate then acts on that file and the weather beside it.
TEST_F(Tcrop_calibration_form, AnUntouchedSaveKeepsEverySectionAndKey) {
  write_weather();
  fs::create_directories(folder / "trial");
  // The weather moves into the folder of the crop files, so its relative name can be found only
  // from there and not from the working folder.
  fs::rename(folder / "station.zeb", folder / "trial/station.zeb");
  Verdano::Crop_parameters model_crop;
  model_crop.description = "Written by the model's crop record";
  const std::string model_file = folder / "trial/model.crp";
  ASSERT_TRUE(test_support::write_document(model_file.c_str(), model_crop));
  const std::string calibration_sections = two_seasons_over("station.zeb");
  // The model's record does not write the calibrator's sections, so they are added at the end. The
  // file then has keys from two programs, and a save must keep both sets.
  std::ofstream(model_file, std::ios::app) << calibration_sections;
  // By hand: keys of crop files the calibrator does not declare, comments
  // and CRLF line ends.
  std::string by_hand = "# a potato of the north plot\n" + calibration_sections +
                        "[residue]\nRUSLE2_name=Wheat, winter\n[grain_stress_period]\n"
                        "cold_stress_no_stress_threshold_temp=5\n[nitrogen]\nbiomass_to_start_dilution_max_N_conc=1.5\n"
                        "dilution_curve_slope=0.45\n[growth]\nTUE_stress_sensitivity=1.2\n"
                        "# notes of ours\n[my_notes]\nfield=north plot\n";
  // Puts a CR before each LF. After an insertion at position at, the LF stands at at + 1, so the
  // search goes on from at + 2; from at + 1 it would find the same LF without end.
  for (std::size_t at = by_hand.find('\n'); at != std::string::npos; at = by_hand.find('\n', at + 2))
    by_hand.insert(at, "\r");
  const std::string hand_file = folder.write("trial/hand.crp", by_hand);
  for (const std::string &file : {model_file, hand_file}) {
    const auto before = test_support::read_with_configparser(file);
    ASSERT_EQ(before.status, 0) << file;
    {
      Tollimer::Tcrop_calibration_form form;
      // No message is announced, so any message during opening, browsing or saving fails the test.
      forms::Dialog_script script;
      form.open_calibration_file(file);
      for (int page = 0; page < 5; ++page) form.calibrator_page_control.set_active_page_index(page);
      form.PageControl1.set_active_page_index(1);
      for (int tab = 1; tab < 3; ++tab) form.phenology_pagecontrol->set_active_page_index(tab);
      // Starts at 1 to leave out the typical season. The calendars are opened and cancelled, the
      // step most likely to fill in a date that nobody observed.
      for (std::size_t season = 1; season < form.season_forms().size(); ++season)
        for (auto &button : form.season_forms()[season]->date_buttons) {
          script.expect_form([](forms::Form &) {});
          button.click();
        }
      form.show();
      form.OK_buttonClick();
      EXPECT_FALSE(form.showing()) << file;
    }
    const auto after = test_support::read_with_configparser(file);
    ASSERT_EQ(after.status, 0) << file;
    // The check is for the keys, as a value the calibrator declares may be written in another
    // form. The keys it does not declare are compared by value below, where the file has them.
    for (const auto &[key, value] : before.values) EXPECT_EQ(after.values.count(key), 1u) << file << ": " << key;
    for (const char *key : {"residue/RUSLE2_name", "grain_stress_period/cold_stress_no_stress_threshold_temp",
                            "nitrogen/biomass_to_start_dilution_max_N_conc", "nitrogen/dilution_curve_slope",
                            "growth/TUE_stress_sensitivity", "my_notes/field"})
      if (before.values.count(key)) {
        EXPECT_EQ(after.values.at(key), before.values.at(key)) << file << ": " << key;
      }
    Crop_calibration::Parameters saved;
    ASSERT_TRUE(saved.read_file(file));
    for (uint32_t i = 0; i < saved.phenology_observed.count(); ++i) {
      auto *season = dynamic_cast<Crop_calibration::Season_phenology *>(saved.phenology_observed.get_at(i));
      EXPECT_EQ(season->peak_LAI_date.get_date32(), 0) << file;
      EXPECT_EQ(season->begin_grain_filling_date.get_date32(), 0) << file;
    }
    // Calibrate acts on the saved file, the weather named beside it.
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(file);
    form.calibrate_phenology_button_onclick();
    EXPECT_TRUE(form.summary_text_tabsheet->tab_visible()) << file;
    EXPECT_EQ(form.calibration->statistics[5].get_count(), 2u) << file;
    EXPECT_NE(form.calibration_notes.caption().find("End of new leaf growth: no observed date in 2001, 2002"),
              std::string::npos)
        << file;
    // Calibrate stored the file first: still every section and key.
    const auto calibrated = test_support::read_with_configparser(file);
    for (const auto &[key, value] : before.values)
      EXPECT_EQ(calibrated.values.count(key), 1u) << file << " after Calibrate: " << key;
  }
}

// The keys the calibrator does not declare (a plot) of an observation or
// production row go with the row, whatever the user corrects in its cells;
// those of a deleted row go with it, also beside a row of the same date.
TEST_F(Tcrop_calibration_form, ARowsUndeclaredKeysGoWithItWhateverItsCellsBecome) {
  // Observations 0 and 1 share a date and differ in their plot. A save that matched rows by date
  // could give one row's plot to the other.
  const std::string rows =
      "[observation:0]\ndate=2001160\nbiomass=1000\nGAI=1.2\nplot=A\n"
      "[observation:1]\ndate=2001160\nbiomass=1100\nGAI=1.3\nplot=B\n"
      "[observation:2]\ndate=2001200\nbiomass=6000\nGAI=3.5\nplot=C\n"
      "[production:0]\nyear=2001\nbiomass_at_maturity=12000\nyield=9000\nplot=P\n"
      "[production:1]\nyear=2002\nbiomass_at_maturity=11000\nyield=8000\nplot=Q\n";
  struct Case {
    const char *name;
    std::function<void(Tollimer::Tcrop_calibration_form &)> edit;
    // The value is compared by its start, so "1100" also matches a number written with decimals.
    std::vector<std::pair<std::string, std::string>> expected;  // key, start of its value
    std::vector<std::string> absent;                            // keys
    // Looked for under all plot keys, because the value of a deleted row could reappear in a row
    // with another number.
    const char *gone = nullptr;                                 // a plot in no row now
  };
  // Grid row r shows the observation with index r - 1, so the edit of row 3 in the first case
  // concerns observation 2, plot C.
  const Case cases[] = {
      {"a corrected day",
       [](Tollimer::Tcrop_calibration_form &form) { form.new_biomass_GAI_grid.set_cell(1, 3, "205"); },
       {{"observation:2/date", "2001205"}, {"observation:2/plot", "C"}, {"observation:1/plot", "B"}},
       {}},
      {"a corrected harvest year",
       [](Tollimer::Tcrop_calibration_form &form) { form.new_production_grid.set_cell(0, 1, "2003"); },
       {{"production:0/year", "2003"}, {"production:0/plot", "P"}, {"production:1/plot", "Q"}},
       {}},
      {"the first of two rows of one date deleted",
       [](Tollimer::Tcrop_calibration_form &form) {
         form.new_biomass_GAI_grid.set_current_cell(0, 1);
         form.delete_biomass_LAI_button_onclick();
       },
       {{"observation:0/biomass", "1100"}, {"observation:0/plot", "B"}, {"observation:1/plot", "C"}},
       {"observation:2/plot"},
       "A"},
      {"a row deleted and saved, then another corrected",
       [](Tollimer::Tcrop_calibration_form &form) {
         form.new_biomass_GAI_grid.set_current_cell(0, 1);
         form.delete_biomass_LAI_button_onclick();
         // After this save the former observation 2 has the number 1, both in the file and in grid
         // row 2. The correction that follows must find plot C by the new number.
         ASSERT_TRUE(form.store_calibration());  // the window stays open: the rows are numbered anew
         form.new_biomass_GAI_grid.set_cell(1, 2, "205");
       },
       {{"observation:0/plot", "B"}, {"observation:1/date", "2001205"}, {"observation:1/plot", "C"}},
       {"observation:2/plot"},
       "A"},
      {"every row deleted, then one typed in",
       [](Tollimer::Tcrop_calibration_form &form) {
         form.delete_biomass_LAI_all_button_onclick();
         for (int column = 0; column < 4; ++column)
           form.new_biomass_GAI_grid.set_cell(column, 1, std::vector<std::string>{"2001", "170", "2000", "2"}[column]);
       },
       {{"observation:0/biomass", "2000"}},
       {"observation:0/plot", "observation:1/plot"}},
      {"a row inserted before another",
       [](Tollimer::Tcrop_calibration_form &form) {
         form.new_biomass_GAI_grid.set_current_cell(0, 2);
         form.insert_biomass_LAI_button_onclick();
         for (int column = 0; column < 4; ++column)
           form.new_biomass_GAI_grid.set_cell(column, 2, std::vector<std::string>{"2001", "170", "2000", "2"}[column]);
       },
       {{"observation:0/plot", "A"},
        {"observation:1/biomass", "2000"},
        {"observation:2/plot", "B"},
        {"observation:3/plot", "C"}},
       {"observation:1/plot"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file =
        folder.write("rows.crp", two_seasons_over("station.zeb", "observation:count=3\nproduction:count=2\n") + rows);
    {
      Tollimer::Tcrop_calibration_form form;
      form.open_calibration_file(file);
      // The edit works on the grids as a user would, and the save afterwards has to work out which
      // stored row each grid row came from.
      c.edit(form);
      ASSERT_TRUE(form.store_calibration());
    }
    const auto after = test_support::read_with_configparser(file);
    ASSERT_EQ(after.status, 0);
    for (const auto &[key, value] : c.expected)
      EXPECT_EQ(after.values.contains(key) ? after.values.at(key).substr(0, value.size()) : "(none)", value) << key;
    for (const std::string &key : c.absent) EXPECT_FALSE(after.values.contains(key)) << key;
    if (c.gone) {
      // No plot key may hold the value of the deleted row, whatever number its row has now.
      for (const auto &[key, value] : after.values) EXPECT_FALSE(key.ends_with("/plot") && value == c.gone) << key;
    }
  }
}

TEST_F(Tcrop_calibration_form, ProductionWithoutAUsableYearIsRefusedAndChangesNothing) {
  write_weather();
  struct Case {
    const char *name;
    std::string extra;     // in [crop]
    std::string sections;  // after the seasons
    const char *reason;
  } cases[] = {
      {"no production rows", "", "", "no production rows"},
      {"every season disabled", "production:count=1\n",
       "[production:0]\nyear=2001\nbiomass_at_maturity=12000\nyield=9000\n", "disabled or not valid"},
  };
  for (const Case &c : cases) {
    std::string text = two_seasons_over(folder / "station.zeb", c.extra) + c.sections +
                       "[growth]\nbiomass_transpiration_coef=6.5\n[harvest_index]\nunstressed=0.48\n";
    if (c.sections.size()) {
      // Both seasons get enabled=false directly below their header. The production year then
      // exists, but no season is left to simulate it with.
      for (const char *section : {"[phenology_observed:0]\n", "[phenology_observed:1]\n"}) {
        const std::size_t at = text.find(section) + std::string(section).size();
        text.insert(at, "enabled=false\n");
      }
    }
    const std::string file = folder.write("noprod.crp", text);
    {
      Tollimer::Tcrop_calibration_form form;
      form.open_calibration_file(file);
      forms::Dialog_script script;
      script.expect_message(forms::Modal_result::ok);
      form.calibrate_production_button_onclick();
      ASSERT_EQ(script.seen.size(), 1u) << c.name;
      EXPECT_EQ(script.seen[0].caption, "Production not calibrated") << c.name;
      EXPECT_NE(script.seen[0].text.find(c.reason), std::string::npos) << c.name << ": " << script.seen[0].text;
      EXPECT_EQ(form.new_production_grid.column_count(), 3) << c.name;
      EXPECT_FALSE(form.graphics_tabsheet.tab_visible()) << c.name;
      // The form is saved after the refusal, to show that the refused run left nothing in the
      // record that would reach the file.
      form.OK_buttonClick();
    }
    Crop_calibration::Parameters saved;
    ASSERT_TRUE(saved.read_file(file));
    // The coefficient and the harvest index are what the production calibration would set. They
    // must read back as the file gave them.
    EXPECT_FLOAT_EQ(saved.biomass_transpiration_coef[0], 6.5f) << c.name;
    EXPECT_FLOAT_EQ(saved.get_unstressed_harvest_index(), 0.48f) << c.name;
  }
}

TEST_F(Tcrop_calibration_form, ACoefficientAtItsBoundShowsAsNotCalibrated) {
  write_weather();
  // A crop that never matures: every run simulates no biomass at maturity.
  const std::string file =
      folder.write("late.crp", two_seasons_over(folder / "station.zeb", "production:count=1\n") +
                                   "[production:0]\nyear=2001\nbiomass_at_maturity=12000\nyield=9000\n"
                                   "[phenology]\nmaturity=9000\n[growth]\nbiomass_transpiration_coef=6.5\n");
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  form.calibrate_production_button_onclick();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].caption, "Coefficient not calibrated");
  EXPECT_NE(script.seen[0].text.find("2001"), std::string::npos);
  EXPECT_NE(script.seen[0].text.find("No year was calibrated, so the crop's coefficient is kept (6.50)."),
            std::string::npos)
      << script.seen[0].text;
  // The bound at which the search ended is no result, so the cell says so in words and shows no
  // number.
  EXPECT_EQ(form.new_production_grid.cell(4, 1), "not calibrated");
  // The coefficient from the file survives in the record and in the edit bar.
  EXPECT_FLOAT_EQ(form.parameters->biomass_transpiration_coef[0], 6.5f);
  EXPECT_EQ(cell_decimal(form.bio_transp_coef_editbar.edit_field.text()), 6.5f);
  // Its results chart under the production year, not "0".
  ASSERT_TRUE(form.season_graphics_pagecontrol);
  ASSERT_EQ(form.season_graphics_pagecontrol->page_count(), 1);
  EXPECT_EQ(form.season_graphics_pagecontrol->page(0).caption(), "2001");
}

// Observed biomass that even the range's lowest coefficient overshoots:
// both years are not calibrated, the crop keeps its coefficient, and every
// coefficient the search stored lies within the range.
TEST_F(Tcrop_calibration_form, ABiomassBelowTheRangesReachShowsAsNotCalibrated) {
  write_weather();
  const std::string file =
      folder.write("low.crp", two_seasons_over("station.zeb", "production:count=2\n") +
                                  "[production:0]\nyear=2001\nbiomass_at_maturity=12000\nyield=6000\n"
                                  "[production:1]\nyear=2002\nbiomass_at_maturity=10000\nyield=5000\n"
                                  "[growth]\nbiomass_transpiration_coef=6.5\n");
  {
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(file);
    // The phenology is calibrated first, so that both seasons mature in the simulation and the
    // biomass is the one thing out of reach.
    form.calibrate_phenology_button_onclick();
    forms::Dialog_script script;
    script.expect_message(forms::Modal_result::ok);
    form.calibrate_production_button_onclick();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_NE(script.seen[0].text.find("The biomass transpiration coefficient of 2001, 2002 ended at a bound"),
              std::string::npos)
        << script.seen[0].text;
    for (int row = 1; row <= 2; ++row) EXPECT_EQ(form.new_production_grid.cell(4, row), "not calibrated") << row;
    // The range searched runs from 1 to 15. The years keep the coefficient at which their search
    // ended, and it must lie inside that range even when it does not count.
    ORVEX::for_each_item(form.parameters->production, [](ORVEX::Item *item) {
      const auto *year = static_cast<Crop_calibration::Season_production *>(item);
      EXPECT_GE(year->biomass_transpiration_coef, 1) << year->year;
      EXPECT_LE(year->biomass_transpiration_coef, 15) << year->year;
    });
    EXPECT_FLOAT_EQ(form.parameters->biomass_transpiration_coef[0], 6.5f);
    const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
    fs::create_directories(shots);
    form.calibrator_page_control.set_active_page_index(4);
    ASSERT_TRUE(form.render_png((shots / "main_production_not_calibrated.png").string()));
    // Saved by OK, to show that the kept coefficient also reaches the file.
    form.OK_buttonClick();
  }
  Crop_calibration::Parameters saved;
  ASSERT_TRUE(saved.read_file(file));
  EXPECT_FLOAT_EQ(saved.biomass_transpiration_coef[0], 6.5f);
}

// A year left out of the production calibration is named; the message says
// the crop's coefficient is the mean of the other years, or kept when no
// year was calibrated.
TEST_F(Tcrop_calibration_form, TheProductionMessageSaysWhetherTheCoefficientIsAMeanOrKept) {
  write_weather();
  // Both calls write the same file name, the second over the first, so a form has to be opened on
  // the file before the next one is written.
  const auto two_years = [&](float biomass_2001, float biomass_2002) {
    return folder.write("years.crp",
                        two_seasons_over("station.zeb", "production:count=2\n") +
                            "[production:0]\nyear=2001\nbiomass_at_maturity=" + std::to_string(biomass_2001) +
                            "\nyield=6000\n[production:1]\nyear=2002\n"
                            "biomass_at_maturity=" +
                            std::to_string(biomass_2002) +
                            "\nyield=5000\n"
                            "[growth]\nbiomass_transpiration_coef=6.5\n");
  };
  // The biomass 2001 reaches with a coefficient of 6.5, which a calibration
  // on it meets; 1000 kg/ha even the range's lowest coefficient overshoots.
  float reached = 0;
  {
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(two_years(12000, 10000));
    form.calibrate_phenology_button_onclick();
    // Simulates with the coefficient of the file, without a search, and leaves the simulated
    // biomass in the production year.
    ASSERT_TRUE(form.calibration->test_production());
    reached = dynamic_cast<Crop_calibration::Season_production &>(*form.parameters->production.get_at(0))
                  .simulated_biomass_at_maturity;
    // 1000 is used below as a biomass out of reach, so the one within reach must be larger.
    ASSERT_GT(reached, 1000);
  }
  const struct Case {
    const char *name;
    float biomass_2001;
    // The texts in said and not_said are both looked for in the message, and both must be found
    // there.
    const char *caption, *said, *not_said;
  } cases[] = {
      {"2002 left out", reached, "Production partly calibrated",
       "The biomass transpiration coefficient of 2002 ended at a bound",
       "The crop's coefficient is the mean of the calibrated years only."},
      {"both left out", 1000, "Coefficient not calibrated",
       "The biomass transpiration coefficient of 2001, 2002 ended at a bound",
       "No year was calibrated, so the crop's coefficient is kept (6.50)."},
  };
  for (const Case &c : cases) {
    Tollimer::Tcrop_calibration_form form;
    form.open_calibration_file(two_years(c.biomass_2001, 1000));
    form.calibrate_phenology_button_onclick();
    forms::Dialog_script script;
    script.expect_message(forms::Modal_result::ok);
    form.calibrate_production_button_onclick();
    ASSERT_EQ(script.seen.size(), 1u) << c.name;
    const std::string &text = script.seen[0].text;
    EXPECT_EQ(script.seen[0].caption, c.caption) << c.name;
    EXPECT_NE(text.find(c.said), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find(c.not_said), std::string::npos) << c.name << ": " << text;
    // True when 2001 could be calibrated. The biomass of 1000 marks the case in which neither year
    // can be.
    const bool some = c.biomass_2001 != 1000;
    // Only what holds is said: no mean without a calibrated year, and no
    // coefficient kept beside one.
    EXPECT_EQ(text.find(some ? "kept" : "mean"), std::string::npos) << c.name << ": " << text;
    // With one calibrated year the list of years must name 2002 alone, so "2001," may not occur.
    // With none, the word "partly" would be wrong.
    EXPECT_EQ(text.find(some ? "2001," : "partly"), std::string::npos) << c.name << ": " << text;
    EXPECT_EQ(form.new_production_grid.cell(4, 1) == "not calibrated", !some) << c.name;
    EXPECT_EQ(form.new_production_grid.cell(4, 2), "not calibrated") << c.name;
    const float K = form.parameters->biomass_transpiration_coef[0];
    if (some) {
      // The mean of the one year calibrated.
      EXPECT_FLOAT_EQ(K, dynamic_cast<Crop_calibration::Season_production &>(*form.parameters->production.get_at(0))
                             .biomass_transpiration_coef)
          << c.name;
      EXPECT_EQ(form.calibration->calibrated_years, 1u) << c.name;
    } else {
      EXPECT_FLOAT_EQ(K, 6.5f) << c.name;
      EXPECT_EQ(form.calibration->calibrated_years, 0u) << c.name;
      const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
      fs::create_directories(shots);
      EXPECT_TRUE(forms::render_message_png(script.seen[0], (shots / "production_no_year_calibrated.png").string()));
    }
  }
}

// An import replaces the database while the form is open (its new file
// renamed over the old): the next Calibrate reads the new one, as a form
// opened on the file then does.
TEST_F(Tcrop_calibration_form, ADatabaseReplacedWhileTheFormIsOpenIsReadAtTheNextCalibrate) {
  write_weather();
  const std::string file = folder.write("two.crp", two_seasons_over("station.zeb"));
  // Emergence and flowering are taken as a sample of the summary. Both depend on the temperatures,
  // which differ between the two databases.
  const auto means = [](Tollimer::Tcrop_calibration_form &form) {
    return std::vector<std::string>{form.summary_rows[0].mean.text(), form.summary_rows[3].mean.text()};
  };
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  form.calibrate_phenology_button_onclick();
  const std::vector<std::string> first = means(form);
  // The maximum rises from 22 to 25, so each day gives more degree days and the means have to
  // change.
  ASSERT_TRUE(calibration_test::write_daily_database(folder / "new.zeb",
                                                     calibration_test::constant_days(2001001, 2002365, 25, 10)));
  fs::rename(folder / "new.zeb", folder / "station.zeb");
  forms::Dialog_script script;
  // No message is announced: a replaced database is a normal event and must be read without
  // comment.
  form.calibrate_phenology_button_onclick();
  EXPECT_TRUE(script.seen.empty());
  Tollimer::Tcrop_calibration_form fresh;
  fresh.open_calibration_file(file);
  fresh.calibrate_phenology_button_onclick();
  // Shows that the new database does lead to other means. Without this, the equality below could
  // also hold for a form that still used the old data.
  EXPECT_NE(means(fresh), first);
  EXPECT_EQ(means(form), means(fresh));
}

TEST_F(Tcrop_calibration_form, ARelativeWeatherNameIsFoundBesideTheFileFromAnotherFolder) {
  write_weather();
  fs::create_directories(folder / "trial");
  fs::rename(folder / "station.zeb", folder / "trial/station.zeb");
  const std::string file = folder.write("trial/rel.crp", two_seasons_over("station.zeb"));
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);  // the working folder is the test folder
  form.calibrate_phenology_button_onclick();
  EXPECT_TRUE(form.summary_text_tabsheet->tab_visible());
  EXPECT_EQ(form.calibration->statistics[5].get_count(), 2u);
  // Rules out that the calibration found a database of that name in the working folder.
  EXPECT_FALSE(fs::exists(folder / "station.zeb"));
}

TEST_F(Tcrop_calibration_form, ADefaultCropChosenWithTheKeyboardIsCopied) {
  Simulation_paths &paths = *simulation_paths();
  fs::create_directories(paths.default_crop_directory);
  std::ofstream(paths.default_crop_directory + "/wheat.crp") << slurp(fixture);
  const std::string target_path = folder / "noname.crp";
  ORVEX::Smart_file_name target(target_path);
  Tdefault_selector_form selector;
  selector.bind_to_target(&target, paths.default_crop_directory);
  EXPECT_EQ(selector.selected_default_crop_edit.text(), "*.crp");
  // Moving the selection must update the edit just as a click does, since OK copies the file named
  // there.
  selector.default_crop_filelistbox.set_item_index(0);  // as the arrow keys move it, without a click
  EXPECT_EQ(selector.selected_default_crop_edit.text(), "wheat.crp");
  selector.OK_button_onclick();
  EXPECT_EQ(selector.modal_result(), forms::Modal_result::ok);
  EXPECT_NE(slurp(target_path).find("Potato"), std::string::npos);
}

TEST_F(Tcrop_calibration_form, AWinterSeasonIsChartedAcrossTheYearEnd) {
  // Planted on day 280 of 2001 and mature on day 180 of 2002.
  Crop_calibration::Season_phenology season;
  season.planting_date.set_date32(2001280);
  season.maturity_date.set_date32(2002180);
  Crop_calibration::Season_results results;
  results.year = 2002;
  // 86 days remain in 2001 from day 280 on, that day included, and 180 follow in 2002, which makes
  // 266.
  const int days = 365 - 280 + 1 + 180;
  for (int day = 0; day < days; ++day) {
    results.GAI.set(uint32_t(day), 0.01f * day);
    results.biomass.set(uint32_t(day), 40.0f * day);
  }
  ORVEX::Enumeration_list observations{false, true};
  observations.append(new Crop_calibration::Biomass_GAI_point(2001, 320, 1500, 0.4f));
  observations.append(new Crop_calibration::Biomass_GAI_point(2002, 100, 7000, 1.8f));
  Tcalibrated_results_form form;
  form.fill_results(results, season, observations);
  EXPECT_EQ(form.calibrated_data_grid.row_count(), days + 1);
  // The date axis spans the season, labelled with the month every 30 days.
  EXPECT_DOUBLE_EQ(form.calibration_chart.bottom_axis_minimum(), 0);
  // The axis counts days from planting as 0, so its last day is 265. Day numbers of the calendar
  // would jump back at the turn of the year.
  EXPECT_DOUBLE_EQ(form.calibration_chart.bottom_axis_maximum(), days - 1);
  const std::vector<std::string> labels = form.calibration_chart.bottom_axis_labels();
  // Labels stand on days 0, 30 and so on up to 240, which makes nine. The first is in October, as
  // day 280 is 7 October.
  ASSERT_EQ(labels.size(), std::size_t((days - 1) / 30 + 1));
  EXPECT_EQ(labels.front(), "Oct");
  EXPECT_EQ(labels[3], "Jan");  // 90 days on: 5 January
  // Both observations lie on it, the 2002 one 185 days after planting.
  ASSERT_EQ(form.calibration_chart.point_count(form.Series2), 2u);
  EXPECT_DOUBLE_EQ(form.calibration_chart.point_x(form.Series2, 0), 40);
  // 365 - 280 = 85 days lead to the end of 2001, and 100 more to day 100 of 2002. The observation
  // of 2001 lies at 320 - 280 = 40.
  EXPECT_DOUBLE_EQ(form.calibration_chart.point_x(form.Series2, 1), 185);
  EXPECT_DOUBLE_EQ(form.calibration_chart.point_x(form.Series1, std::size_t(days - 1)), days - 1);
  form.set_client_size(800, 500);
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
  fs::create_directories(shots);
  ASSERT_TRUE(form.render_png((shots / "calibrated_results_winter.png").string()));
}

TEST_F(Tcrop_calibration_form, EveryFormIsRenderedToAScreenshot) {
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tollimer";
  fs::create_directories(shots);
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(document);
  const char *pages[6] = {"main_instructions.png", "main_location.png",   "main_phenology.png",
                          "main_biomass_LAI.png",  "main_production.png", "main_graphics.png"};
  // The sixth page holds the graphics and has nothing to show before results exist, so it is drawn
  // further down.
  for (int page = 0; page < 5; ++page) {
    form.calibrator_page_control.set_active_page_index(page);
    ASSERT_TRUE(form.render_png((shots / pages[page]).string())) << pages[page];
  }
  form.calibrator_page_control.set_active_page_index(2);
  form.PageControl1.set_active_page_index(1);
  form.phenology_pagecontrol->set_active_page_index(1);
  ASSERT_TRUE(form.render_png((shots / "main_phenology_season.png").string()));
  // A season of "Add season": its stages wait for dates.
  form.add_season_buttonClick();
  ASSERT_TRUE(form.render_png((shots / "main_phenology_new_season.png").string()));
  // The summary as a real Calibrate leaves it, on the form as shown.
  write_weather();
  // The weather was written after the file had been opened, so the calibration gets its source
  // here.
  form.calibration->daily_weather = std::make_unique<calibration_test::Zeb_daily_weather>(folder / "station.zeb");
  form.show();
  form.calibrate_phenology_button_onclick();
  // Lets pending layout and paint work finish, so the picture shows the summary as a user would
  // see it.
  forms::process_messages();
  ASSERT_TRUE(form.render_png((shots / "main_phenology_summary.png").string()));
  form.hide();

  Crop_calibration::Season_results results;
  results.year = 2001;
  for (int day = 0; day < 131; ++day) {
    results.GAI.set(uint32_t(day), 4.0f * day / 131);
    results.biomass.set(uint32_t(day), 90.0f * day);
  }
  // A copy goes into the list, because the local results are used again below for the form with
  // the results.
  form.calibration->season_results.append(new Crop_calibration::Season_results(results));
  form.rebuild_graphics_page();
  form.calibrator_page_control.set_active_page_index(5);
  ASSERT_TRUE(form.render_png((shots / pages[5]).string()));

  Tcalibrated_results_form results_form;
  auto *season = dynamic_cast<Crop_calibration::Season_phenology *>(form.parameters->phenology_observed.get_at(0));
  results_form.fill_results(results, *season, form.parameters->observations);
  results_form.set_client_size(800, 500);
  ASSERT_TRUE(results_form.render_png((shots / "calibrated_results_form.png").string()));
  results_form.results_page_control.set_active_page_index(2);
  ASSERT_TRUE(results_form.render_png((shots / "calibrated_results_data.png").string()));

  Tdegree_days_form days;
  days.bind_to_season(season, crop_labels::tuber, nullptr);
  ASSERT_TRUE(days.render_png((shots / "degree_days_form.png").string()));
  // The day error appears on the form for a season that has been tested and has matured. The flags
  // and one error are set by hand, and the layout is updated so that they show.
  season->matured = season->tested = true;
  season->DOY_error[0] = 2;
  days.update_layout();
  ASSERT_TRUE(days.render_png((shots / "degree_days_form_tested.png").string()));

  Tdefault_selector_form selector;
  ORVEX::Smart_file_name target(folder / "noname.crp");
  selector.bind_to_target(&target, folder.path().string());
  ASSERT_TRUE(selector.render_png((shots / "default_selector_form.png").string()));
}

// The calibration reads its weather database while a Calibrate runs; idle,
// the form holds no lock on it, so an import into the database meanwhile
// never waits for the calibrator.
TEST_F(Tcrop_calibration_form, TheWeatherDatabaseIsNotHeldWhileTheFormIsIdle) {
  ASSERT_TRUE(calibration_test::write_daily_database(folder / "station.zeb",
                                                     calibration_test::constant_days(2001001, 2003365, 22, 10)));
  const std::string file = folder.write("held.crp", two_seasons_over("station.zeb"));
  // Whether a writer could take the database's lock now.
  const auto free_for_a_writer = [&] {
    const int fd = ::open((folder / "station.zeb").c_str(), O_RDWR);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
  };
  Tollimer::Tcrop_calibration_form form;
  form.open_calibration_file(file);
  EXPECT_TRUE(free_for_a_writer());
  form.calibrate_phenology_button_onclick();
  ASSERT_TRUE(form.summary_text_tabsheet->tab_visible()) << "the calibration read the weather";
  // Checked while the form is still open after the run, since a reader that kept the file open
  // with its lock would block an import until the window was closed.
  EXPECT_TRUE(free_for_a_writer());
}

}  // namespace
}  // namespace Tollimer
