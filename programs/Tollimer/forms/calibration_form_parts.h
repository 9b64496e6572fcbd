#pragma once
// What the files of the crop calibration form share: the form's build and
// start-up (calibration_form.cpp), its pages (calibration_*_page.cpp) and
// the smaller forms (calibrator_forms.cpp). Included by those files only.

#include <cstdint>
#include <memory>
#include <vector>

#include "programs/Tollimer/forms/calibrator_forms.h"

namespace Tollimer::calibration_form_parts {

constexpr forms::Color rgb(int r, int g, int b) { return forms::Color(r | (g << 8) | (b << 16)); }
constexpr forms::Color lime = rgb(0, 255, 0);
constexpr forms::Color yellow = rgb(255, 255, 0);
constexpr forms::Color white = rgb(255, 255, 255);
constexpr forms::Color blue = rgb(0, 0, 255);
constexpr forms::Color fuchsia = rgb(255, 0, 255);

template <class T>
T *item_at(const ORVEX::Enumeration_list &list, uint32_t index) {
  return dynamic_cast<T *>(list.get_at(index));
}

// Removes a rebuilt page control: its tabs go first, while it raises no
// page-change events (it would name the tabs being destroyed), then it.
inline void destroy_pages(std::unique_ptr<forms::Page_control> &pages,
                          std::vector<std::unique_ptr<forms::Tab_sheet>> &tabs) {
  if (pages) {
    forms::Event_guard guard(*pages);
    tabs.clear();
  }
  tabs.clear();
  pages.reset();
}

inline Cell_rows rows_of(const forms::String_grid &grid, int columns) {
  Cell_rows rows;
  for (int row = 1; row < grid.row_count(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < columns; ++column) rows.back().push_back(grid.cell(column, row));
  }
  return rows;
}

}  // namespace Tollimer::calibration_form_parts
