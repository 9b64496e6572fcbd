/*
 * Holds the constant tables that name units, by single 16-bit component or by whole 32-bit code. A
 * metric component is spelled from two of them: bits 8 to 14 pick the measure and the low bits a
 * power of ten, so 0x2003 is kilo and meter. Customary units carry bit 0x8000 and are listed
 * whole, with bits 8 to 14 still giving the measure. Standard rows name what the parts would spell
 * badly, as gauss for 0x7A44, which is 10^-4 tesla. Texts are single-byte Windows-1252 but for one
 * UTF-8 label.
 */
#include "orvex/units/units_tables.h"

// Byte escapes are closed with "" where a hexadecimal letter follows them.

const std::array<Units_standard_definition, 54> U_standard_definition_table{{
    {0x0000, "unitless", "-"},
    {0x0001, "1", "1"},
    {0x0002, "count", "cnt"},
    {0x0003, "percent", "%"},
    {0x0004, "unit", "unit"},
    {0x0014, "decimal percent", "decprcnt"},
    {0x0015, "index", "ndx"},
    {0x0018, "fraction", "fract"},
    {0x0019, "probability", "prob"},
    {0x0020, "potential hydrogen", "pH"},
    {0x4000, "radian", "rad"},
    {0x4001, "degrees", "\xB0"},
    {0x4005, "degrees from east",
     "\xB0"
     "E"},
    {0x4006, "degrees from north", "\xB0N"},
    {0x4003, "\xB0longitude", "\xB0"},
    {0x4004, "\xB0latitude", "\xB0"},
    {0x1001, "date", "YYYYDDD"},
    {0x1000, "time", "time"},
    {0x1900, "day", "d"},
    {0x1040, "day of year", "DOY"},
    {0x1011, "Sunday", "Sun"},
    {0x1012, "Monday", "Mon"},
    {0x1013, "Tuesday", "Tue"},
    {0x1014, "Wednesday", "Wed"},
    {0x1015, "Thursday", "Thu"},
    {0x1016, "Friday", "Fri"},
    {0x1017, "Saturday", "Sat"},
    {0x1020, "day of month", "DOM"},
    {0x1100, "week", "wk"},
    {0x1140, "fortnight", "fn"},
    {0x1200, "month", "mnth"},
    {0x1201, "January", "Jan"},
    {0x1202, "February", "Feb"},
    {0x1203, "March", "Mar"},
    {0x1204, "April", "Apr"},
    {0x1205, "May", "May"},
    {0x1206, "June", "Jun"},
    {0x1207, "July", "Jly"},
    {0x1208, "August", "Aug"},
    {0x1209, "September", "Spt"},
    {0x120A, "October", "Oct"},
    {0x120B, "November", "Nov"},
    {0x120C, "December", "Dec"},
    {0x1210, "quarter", "qrtr"},
    {0x1215, "trimester", "trmstr"},
    {0x1219, "biannum", "biannum"},
    {0x1A00, "year", "yr"},
    {0x1A01, "decade", "dcad"},
    {0x1A02, "century", "cntry"},
    {0x1A03, "millenium", "mllnm"},
    {0x204A, "angstrom", "\xC5"},
    {0x7A44, "gauss", "G"},
    {0x19000100, "Celcius degree days",
     "\xB0"
     "C-days"},
    // The units of the parameters' ratios (carbon/nitrogen): a whole unit,
    // not the metric exponent 10^23 of unitless that its code would read as.
    {0x0017, "ratio", "ratio"},
}};

// The position in the table is the measure index itself, and 128 rows cover the whole 7-bit range
// 0x00 to 0x7F. 0x5802 has index 0x58, the pascal, and power 2, so it is the hectopascal. Moving a
// row to another index changes the meaning of every code that uses it. The lambda runs once, on
// the spot, so that rows can be assigned by index and gaps left between them.
const std::array<Units_measure_definition, 128> U_generalized_measure_def_table = [] {
  std::array<Units_measure_definition, 128> table{};
  // This fill must come before the assignments, which it would otherwise wipe. It gives an index
  // without a row, such as 0x03, empty texts instead of null pointers, which strlen cannot take.
  for (auto &row : table) row = {"", "", ""};
  table[0x00] = {"unitless", "-", "-"};
  table[0x01] = {"temperature", "celcius",
                 "\xB0"
                 "C"};
  table[0x02] = {"thermaldynamic temperature", "kelvin", "K"};
  table[0x04] = {"chemical weight", "equivalent", "Eq"};
  table[0x05] = {"amount of substance", "mole", "mol"};
  table[0x06] = {"mass", "gram", "g"};
  table[0x07] = {"liquid weight", "", ""};
  table[0x08] = {"dry weight", "", ""};
  table[0x0C] = {"luminous intensity", "candela", "cd"};
  table[0x0D] = {"luminous flux", "lumen", "lm"};
  table[0x0E] = {"illuminance", "lux", "lx"};
  table[0x10] = {"temporal", "date/time", "date/time"};
  table[0x11] = {"week", "week", "wk"};
  table[0x12] = {"month", "month", "mth"};
  // Under the ordinal indexes 0x13 to 0x15 the package's time steps keep a count in the low bits,
  // not a power of ten: 0x140F is 15 minutes. Rates use the separate indexes from 0x16 on, as
  // 0x1680 for per second.
  table[0x13] = {"ordinal second", "ordinal second", "os"};
  table[0x14] = {"ordinal minute", "ordinal minute", "om"};
  table[0x15] = {"ordinal hour", "ordinal hour", "oh"};
  table[0x16] = {"second", "second", "sec"};
  table[0x17] = {"minute", "minute", "min"};
  table[0x18] = {"hour", "hour", "hr"};
  table[0x19] = {"day", "day", "day"};
  table[0x1A] = {"year", "year", "yr"};
  // The package puts its own names in place of these and measures the part to cut from these same
  // texts, so the cut follows a change of wording here.
  table[0x20] = {"linear", "meter", "m"};
  table[0x28] = {"rectangular area", "square meter", "m\xB2"};
  // Land area is counted in ares, apart from the square meter at 0x28. The hectare is therefore
  // 0x2A02, a hundred ares, and equals 10000 of 0x2800; the customary acre, 0xAA00, shares this
  // index.
  table[0x2A] = {"land area", "are", "a"};
  table[0x30] = {"volume", "cubic meter", "m\xB3"};
  table[0x34] = {"liquid volume", "liter", "l"};
  table[0x35] = {"dry measure", "dry", ""};
  table[0x40] = {"plane angle", "radian", "-"};
  table[0x41] = {"solid angle", "steradian", "sr"};
  table[0x42] = {"frequency", "hertz", "Hz"};
  table[0x48] = {"specific heat", "", ""};
  table[0x4C] = {"energy", "joule", "J"};
  // The watt hour is 3600 joules, which no power of ten can express, so it needs an index of its
  // own beside the joule.
  table[0x4D] = {"energy", "watt hour", "Whr"};
  table[0x4E] = {"energy", "watt day", "Wday"};
  table[0x4F] = {"heat", "heat", ""};
  table[0x50] = {"force", "newton", "N"};
  table[0x55] = {"radiant flux", "watt", "W"};
  table[0x58] = {"pressure", "pascal", "P"};
  table[0x5B] = {"osmotic potential", "osmol", "osmol"};
  table[0x5E] = {"dynamic viscosity", "pascal-second", "\xB5"};
  table[0x5F] = {"kinematic viscosity", "kinematic viscosity", "v"};
  table[0x70] = {"electrical current", "ampere", "A"};
  table[0x71] = {"electric charge", "coulomb", "C"};
  table[0x72] = {"", "coulomb", "C"};
  table[0x73] = {"electromotive force", "volt", "V"};
  table[0x75] = {"electric capacitance", "farad", "F"};
  table[0x76] = {"electric resistance", "ohm", "O"};
  table[0x77] = {"electric conductance", "siemens", "S"};
  table[0x78] = {"electric inductance", "henry", "H"};
  table[0x79] = {"magnetic flux", "maxwell", "Mx"};
  table[0x7A] = {"magnetic flux density", "tesla", "T"};
  table[0x7D] = {"radionuclide activity", "becquerel", "Bq"};
  table[0x7E] = {"absorbed dose", "gray", "Gy"};
  table[0x7F] = {"dose equivalent", "sievert", "Sv"};
  return table;
}();

// The position is the exponent, so powers without an SI prefix keep a filler row with "?" to hold
// the later ones in place: kilo must stay at 3 and mega at 6. The rows end at 24.
const std::array<Units_metric_prefix, 25> U_metric_system_label_table_pos{{
    {"", ""},       {"deca", "D"},  {"hecto", "h"}, {"kilo", "k"},  {"10^4", "?"},  {"10^5", "?"},  {"mega", "M"},
    {"10^7", "?"},  {"10^8", "?"},  {"giga", "G"},  {"10^10", "?"}, {"10^11", "?"}, {"tera", "T"},  {"10^13", "?"},
    {"10^14", "?"}, {"peta", "P"},  {"10^16", "?"}, {"10^17", "?"}, {"exa", "E"},   {"10^19", "?"}, {"10^20", "?"},
    {"zetta", "Z"}, {"10^22", "?"}, {"10^23", "?"}, {"yotta", "Y"},
}};

// The same layout for negative powers, chosen by bit 0x40 of the component: 0x0643 is 0x40 + 3,
// milli, and so the milligram. 0x204A would come out as 10^-10 meter with a "?" for its prefix,
// which is why the angstrom has a standard row.
const std::array<Units_metric_prefix, 25> U_metric_system_label_table_neg{{
    {"base", ""},    {"deci", "d"},     {"centi", "c"},  {"milli", "m"},  {"10^-4", "?"},
    {"10^-5", "?"},  {"micro", "\xB5"}, {"10^-7", "?"},  {"10^-8", "?"},  {"nano", "n"},
    {"10^-10", "?"}, {"10^-11", "?"},   {"pico", "p"},   {"10^-13", "?"}, {"10^-14", "?"},
    {"femto", "f"},  {"10^-16", "?"},   {"10^-17", "?"}, {"atto", "a"},   {"10^-19", "?"},
    {"10^-20", "?"}, {"zepto", "z"},    {"10^-22", "?"}, {"10^-23", "?"}, {"yocto", "y"},
}};

// Clearing bit 0x8000 leaves the measure index in the high byte: 0xA005, the foot, gives 0x20,
// length, and 0x8606, the pound, gives 0x06, mass. The low byte is a plain number within the
// measure, not a power of ten. Codes may repeat, as 0xA007 does for rod, pole, perch and lugg, so
// several labels can lead to one code, while a search by code from the top meets rod first.
const std::array<Units_customary_definition, 59> U_customary_units_def_table{{
    {0x8100, "Farenheit",
     "\xB0"
     "F"},
    {0x8200, "Rankine", "\xB0R"},
    {0x8600, "grain", "gr"},
    {0x8603, "dram", "dr"},
    {0x8604, "ounce", "oz"},
    {0x8606, "pound", "lb"},
    {0x8607, "clove", "clv"},
    {0x8608, "butchers stone", "bstn"},
    {0x8609, "stone", "st"},
    {0x860A, "tod", "tod"},
    {0x860B, "quarter", "qtwt"},
    {0x860C, "hundredweight(US)", "cwt(US)"},
    {0x860D, "sack", "sack"},
    {0x860E, "kip", "kip"},
    {0x860F, "ton(US)", "tn(US)"},
    {0x8662, "penny(tower)", "pny(twr)"},
    {0x8665, "pound(tower)", "lb(twr)"},
    {0x8655, "pound(trade)", "lb(trd)"},
    {0x8659, "stone(trade)", "stn(trd)"},
    {0x8611, "scruple(troy)", "scr(ty)"},
    {0x8612, "pennweight(troy)", "pwt(try)"},
    {0x8613, "dram(troy)", "dr(try)"},
    {0x8614, "ounce(troy)", "oz(try)"},
    {0x8615, "pound(troy)", "lb(try)"},
    {0x8625, "pound(wool)", "lb(wool)"},
    {0x8627, "clove(wool)", "clv(wool)"},
    {0x8629, "stone(wool)", "stn(wool)"},
    {0x862A, "tod(wool)", "tod(wool)"},
    {0xA001, "inch", "in"},
    {0xA002, "nail", "nl"},
    {0xA003, "hand", "hnd"},
    {0xA004, "link", "lnk"},
    {0xA005, "foot", "ft"},
    {0xA006, "yard", "yd"},
    {0xA007, "rod", "rod"},
    {0xA007, "pole", "pl"},
    {0xA007, "perch", "pch"},
    {0xA007, "lugg", "lg"},
    {0xA008, "fathom", "fthm"},
    {0xA009, "chain", "chn"},
    {0xA00A, "furlong", "flng"},
    {0xA00B, "statute mile", "mile"},
    {0xA00C, "nautical mile", "nt.mile"},
    {0xAA00, "acre", "acre"},
    {0xAA01, "rood", "rood"},
    {0xAA02, "arpent", "arpent"},
    {0xAA04, "virgante", "virgante"},
    {0xAA05, "hide", "hide"},
    {0xAA06, "morgen(Scandinavian)", "morgen(S)"},
    {0xAA07, "morgen(Prussian)", "morgen(P)"},
    {0xAA08, "morgen(Dutch)", "morgen(D)"},
    {0xAA09, "morgen(South African)", "morgen(SA)"},
    {0xCC00, "calorie", "cal"},
    {0xD000, "poundal", "lbl"},
    {0xB408, "gallon(US CU)", "gallon(CU)"},
    {0xB448, "gallon(Imperial)", "gallon(Imp)"},
    {0xB508, "dry gallon(US CU)", "gallon(dry CU)"},
    {0xB548, "dry gallon(Imperial)", "gallon(dry Imp)"},
    {0xB50A, "dry bushel(US CU)", "bushel(CU)"},
}};

// These labels stand for whole codes. 0x06830643 is 0x0643, the milligram, over 0x0683, per
// kilogram, which is one part in a million. 0x19008100 has no 0x0080 bit in its high half, so
// degree and day are multiplied, where 0x1880 in kph divides by the hour. Some rows hold a single
// component, as 0x0606, the megagram, for "t". The package looks up its compound labels here by
// exact text, so a renamed row is no longer found and the label falls through to the ordinary
// reading.
const std::array<Units_other_definition, 20> U_other_units_def_table{{
    {0x18802003, "kph"},
    {0x1880A00B, "mph"},
    {0x06830641, "pph"},
    {0x06830600, "ppt"},
    {0x06830643, "ppm"},
    {0x06830646, "ppb"},
    {0x28C2CC00, "Ly"},
    {0x28C2CC00, "langley"},
    {0x28C2CC00, "Langley"},
    {0x19008100,
     "\xB0"
     "F-days"},
    {0x28804C00, "Wsec/m\xB2"},
    {0x28804D00, "Whr/m\xB2"},
    {0x28804E00, "Wday/m\xB2"},
    {0x28804E00, "W m-2"},
    {0x5802, "mbar"},  // hectopascal
    {0x1880A00C, "knot"},
    {0x19000100,
     "\xB0"
     "Cd"},
    {0x0606, "t"},
    {0x1680B005, "cfs"},
    {0x2800, "m\xC2\xB2"},
}};
