#pragma once
// What the files of the crop calibration form share: the form's build and
// start-up (calibration_form.cpp), its pages (calibration_*_page.cpp) and
// the smaller forms (calibrator_forms.cpp). Included by those files only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvex/parameters/item_walk.h"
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

// A grid's rows carry the numbers the record's rows have in its file
// (Item::row_number of the record's reading) as their tags: the elements
// made from rows (rows[k] the row below the header of element k) take them.
inline void number_elements_by_rows(const ORVEX::Enumeration_list &elements, const std::vector<std::size_t> &rows,
                                    const forms::String_grid &grid, uint32_t reading) {
  std::size_t k = 0;
  ORVEX::for_each_item(elements, [&](ORVEX::Item *element) {
    element->set_row_number(reading, k < rows.size() ? grid.row_tag(int(rows[k]) + 1) : -1);
    ++k;
  });
}

// The other way: each row's tag becomes its element's number, a row that
// shows no element has none.
inline void tag_rows_by_elements(forms::String_grid &grid, const ORVEX::Enumeration_list &elements,
                                 const std::vector<std::size_t> &rows, uint32_t reading) {
  for (int row = 0; row < grid.row_count(); ++row) grid.set_row_tag(row, -1);
  std::size_t k = 0;
  ORVEX::for_each_item(elements, [&](ORVEX::Item *element) {
    if (k < rows.size()) grid.set_row_tag(int(rows[k]) + 1, element->row_number(reading));
    ++k;
  });
}

}  // namespace Tollimer::calibration_form_parts
