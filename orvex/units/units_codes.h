#pragma once
// Units codes that the suite writes by name (units_clad.h gives the layout:
// primary component in the low 16 bits, secondary in the high 16 bits, whose
// bit 7 set makes it divide).

#include <cstdint>

namespace ORVEX::units_code {

// Whole units of the standard table.
constexpr std::uint32_t percent = 0x0003;
constexpr std::uint32_t decimal_percent = 0x0014;
constexpr std::uint32_t index = 0x0015;
constexpr std::uint32_t ratio = 0x0017;
constexpr std::uint32_t fraction = 0x0018;
constexpr std::uint32_t date = 0x1001;  // YYYYDDD
constexpr std::uint32_t day = 0x1900;
constexpr std::uint32_t year = 0x1A00;
constexpr std::uint32_t degrees_from_north = 0x4006;

// One hour of the counted-hours family 0x1501-0x1518, where the time-step
// and duration rules read n = code - 0x1500 hours.
constexpr std::uint32_t hours = 0x1501;

// Measures with a metric exponent.
constexpr std::uint32_t celsius = 0x0100;
constexpr std::uint32_t minute = 0x1700;
constexpr std::uint32_t m = 0x2000;
constexpr std::uint32_t mm = 0x2043;
constexpr std::uint32_t kPa = 0x5803;

// Quotients.
constexpr std::uint32_t per_day = 0x19800001;
constexpr std::uint32_t m_per_s = 0x16802000;
constexpr std::uint32_t dS_per_m = 0x20807741;
constexpr std::uint32_t m2_per_m2 = 0x28802800;
constexpr std::uint32_t kg_per_m2 = 0x28800603;
constexpr std::uint32_t MJ_per_m2 = 0x28804C06;
constexpr std::uint32_t kg_per_ha = 0x2A820603;
constexpr std::uint32_t Mg_per_ha = 0x2A820606;
constexpr std::uint32_t kg_per_m3 = 0x30800603;
constexpr std::uint32_t kg_per_kg = 0x06830603;
constexpr std::uint32_t mg_per_kg = 0x06830643;  // ppm

}  // namespace ORVEX::units_code
