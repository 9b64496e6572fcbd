#pragma once
// Helpers of the map page tests: a temporary folder, the Python fixture
// writer, and the outside checkers (node, headless chromium with the map
// library of the libjs-leaflet package, no network).

#include <gtest/gtest.h>
#include "platform/os/process.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Quessick/engine/map_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quessick_test {

namespace fs = std::filesystem;

inline const char *python = "/usr/bin/python3";

// The map library's files as Debian installs them.
inline const std::string leaflet_folder = "/usr/share/javascript/leaflet";

// Lines of a page without stations; each station adds three.
inline constexpr std::size_t fixed_page_lines = 61;

// What the page shows in the browser after a click on a side-bar link.
struct Probe {
  std::string errors;      // script errors caught, as a JSON list
  int markers = -1;        // circle markers drawn
  int links = -1;          // side-bar links
  std::string popup_text;  // the open info window's text
  std::string popup_bold;  // its bold part (the name)
  std::string log;         // what chromium logged of the page's console and its own failure
};

// The lines of chromium's log that tell of the page: its console and script errors.
inline std::string page_messages(const std::string &log) {
  std::istringstream lines(log);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.find("CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos) kept += line + "\n";
  return kept;
}

// Text of a dumped DOM element as the browser holds it (entities undone).
inline std::string element_text(const std::string &dom, const std::string &id) {
  const std::size_t start = dom.find("<pre id=\"" + id + "\"");
  if (start == std::string::npos) return "<missing>";
  const std::size_t content = dom.find('>', start) + 1;
  const std::string raw = dom.substr(content, dom.find("</pre>", content) - content);
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::pair<const char *, char> entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    bool replaced = false;
    for (const auto &[entity, c] : entities) {
      if (raw.compare(i, std::strlen(entity), entity) == 0) {
        text += c;
        i += std::strlen(entity) - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) text += raw[i];
  }
  return text;
}

inline std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> page_lines(const std::string &page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < page.size()) {
    const std::size_t end = page.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(page.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(page.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

using Command_result = test_support::Program_output;
using test_support::run_program;

inline bool have_program(const char *name) { return platform::os::find_executable(name).has_value(); }

// The page's own script: the text between the second "<script" line and its end.
inline std::string page_script(const std::string &page) {
  const std::string open = "    <script type=\"text/javascript\">\r\n";
  const std::size_t start = page.find(open);
  const std::size_t end = page.find("    </script>", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  return page.substr(start + open.size(), end - start - open.size());
}

class Temp_folder : public ::testing::Test {
protected:
  // The mixed folder of make_map_fixtures.py.
  void write_fixtures(const fs::path &folder) const {
    ASSERT_TRUE(fs::exists(python)) << "these tests need " << python << " (package python3)";
    const Command_result made =
        run_program({python, "-B", std::string(TESTDATA_DIR) + "/make_map_fixtures.py", folder.string()});
    ASSERT_EQ(made.status, 0) << "make_map_fixtures.py " << folder;
  }

  // The page's settings for a machine without network: the map library from
  // the Debian package, tiles from one local file.
  Quessick::Map_page_settings local_settings() const {
    const fs::path tile = root / "tile.png";
    if (!fs::exists(tile))
      run_program({python, "-B", std::string(TESTDATA_DIR) + "/make_map_fixtures.py", "--tile", tile.string()});
    Quessick::Map_page_settings settings;
    settings.script_address = "file://" + leaflet_folder + "/leaflet.js";
    settings.style_address = "file://" + leaflet_folder + "/leaflet.css";
    settings.tile_address = "file://" + tile.string() + "?{z}/{x}/{y}";
    return settings;
  }

  // Runs headless chromium (fresh profile) on a page with the arguments
  // given; its stderr log (console messages included) comes back in `log`.
  Command_result chromium(const fs::path &page, const std::vector<std::string> &arguments, std::string &log) const {
    const fs::path profile = root / "chromium-profile";
    fs::remove_all(profile);
    fs::create_directories(profile);
    const fs::path log_file = root / "chromium.log";
    std::vector<std::string> argv{"timeout",
                                  "120",
                                  "chromium",
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--enable-logging=stderr",
                                  "--v=0",
                                  "--virtual-time-budget=5000",
                                  "--user-data-dir=" + profile.string()};
    if (test_support::running_as_superuser()) argv.push_back("--no-sandbox");
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back("file://" + page.string());
    Command_result result = run_program(argv, {false, log_file.string()});
    log = read_file(log_file);
    return result;
  }

  // A copy of the page that catches script errors from its first line on and,
  // once loaded, clicks side-bar link `link` and records what the map shows.
  fs::path write_probe(const fs::path &page, int link) const {
    std::string text = read_file(page);
    const std::string head = "  <head>\r\n";
    text.insert(text.find(head) + head.size(),
                "<script>window.probe_errors = []; window.onerror = function (m) { "
                "window.probe_errors.push(String(m)); };</script>\r\n");
    const std::string record =
        "<pre id=\"probe_errors\" style=\"display:none\"></pre><pre id=\"probe_markers\" style=\"display:none\"></pre>"
        "<pre id=\"probe_links\" style=\"display:none\"></pre><pre id=\"probe_text\" style=\"display:none\"></pre>"
        "<pre id=\"probe_bold\" style=\"display:none\"></pre>\r\n<script>\r\n"
        "var probe_side_bar = document.querySelectorAll('#side_bar a');\r\n"
        "if (probe_side_bar.length > " +
        std::to_string(link) + ") probe_side_bar[" + std::to_string(link) +
        "].click();\r\n"
        "setTimeout(function () {\r\n"
        "  function put(id, value) { document.getElementById(id).textContent = value; }\r\n"
        "  var popup = document.querySelector('.leaflet-popup-content');\r\n"
        "  var bold = popup ? popup.querySelector('b') : null;\r\n"
        "  put('probe_markers', document.querySelectorAll('path.leaflet-interactive').length);\r\n"
        "  put('probe_links', probe_side_bar.length);\r\n"
        "  put('probe_text', popup ? popup.textContent : '<no info window>');\r\n"
        "  put('probe_bold', bold ? bold.textContent : '<no bold name>');\r\n"
        "  put('probe_errors', JSON.stringify(window.probe_errors));\r\n"
        "}, 1000);\r\n</script>\r\n";
    text.insert(text.rfind("  </body>"), record);
    const fs::path probe = page.parent_path() / ("probe_" + page.filename().string());
    std::ofstream(probe, std::ios::binary) << text;
    return probe;
  }

  Probe probe_page(const fs::path &page, int link) const {
    Probe probe;
    std::string log;
    const Command_result result = chromium(write_probe(page, link), {"--dump-dom"}, log);
    probe.log = page_messages(log);
    if (result.status != 0) probe.log += "chromium ended with " + std::to_string(result.status) + "\n" + log;
    probe.errors = element_text(result.output, "probe_errors");
    probe.markers = std::atoi(element_text(result.output, "probe_markers").c_str());
    probe.links = std::atoi(element_text(result.output, "probe_links").c_str());
    probe.popup_text = element_text(result.output, "probe_text");
    probe.popup_bold = element_text(result.output, "probe_bold");
    return probe;
  }

  // A picture of the page, its first side-bar link's info window open, in
  // screenshots/Quessick/ of the build folder.
  bool save_screenshot(const fs::path &page, const std::string &name) const {
    fs::create_directories(SCREENSHOT_DIR);
    const fs::path file = fs::path(SCREENSHOT_DIR) / name;
    fs::remove(file);
    std::string log;
    chromium(write_probe(page, 0), {"--hide-scrollbars", "--window-size=1200,860", "--screenshot=" + file.string()},
             log);
    return fs::exists(file) && fs::file_size(file) > 0;
  }

  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
};

}  // namespace quessick_test
