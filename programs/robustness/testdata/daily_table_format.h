#pragma once
// The format description of the table convertor's daily tables that the
// robustness tests import and export: year, day of year, Tmax.

namespace robustness {

inline constexpr const char *daily_TDF =
    "[format]\ndescription=daily weather\ncolumn:count=3\n"
    "[column_headers]\nrows=1\n"
    "[detail_lines]\ntime_step_units=d\n"
    "[column:1]\nname=year\ncaption=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:2]\nname=doy\ncaption=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:3]\nname=tmax\ncaption=Tmax\ndata_type=float32\nunits=\xB0"
    "C\nprecision=1\nvariable_code=2870001\n";

}  // namespace robustness
