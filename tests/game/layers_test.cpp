// The include check: docs/ARCHITECTURE.md's layer table against every
// #include line under src/. A folder includes itself and lower layers only;
// the engine never includes game code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <cctype>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// rank is filled even when the page is faulty, so check that error is empty before relying on it.
// Each problem adds its own line to error.
struct Layers {
  std::map<std::string, int> rank;  // folder -> layer
  std::string error;
};

// "| <n> | `<folder>` | ..." -> n and folder; false for other lines.
bool ParseRow(const std::string& line, int& n, std::string& folder) {
  // On an empty line the search from position 1 yields npos rather than throwing, so the tests
  // below can follow in one condition.
  size_t i = line.find_first_not_of(" ", 1);
  if (line.empty() || line[0] != '|' || i == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[i])))
    return false;
  size_t j = i;
  while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
  n = std::stoi(line.substr(i, j - i));
  // A missing first backtick carries npos over into close, so the one test of close covers both.
  size_t open = line.find('`', j), close = open == std::string::npos ? open : line.find('`', open + 1);
  // A column bar must stand between the number and the name, so "| 1 `data` |" is refused.
  if (close == std::string::npos || line.find('|', j) > open) return false;
  // For "| 1 | `data` | d |", open is 6 and close is 11, which takes the 4 characters from 7.
  folder = line.substr(open + 1, close - open - 1);
  return !folder.empty();
}

// `#include "engine/x/..."` or `#include "examyear/x/..."` -> lib and folder;
// false for other lines (comments, system headers, other paths).
bool ParseInclude(const std::string& line, std::string& lib, std::string& folder) {
  size_t i = line.find_first_not_of(" \t");
  // The first non-blank character must be #, which drops lines that begin with //.
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return false;
  size_t slash = line.find('/', i + 1);
  size_t slash2 = slash == std::string::npos ? slash : line.find('/', slash + 1);
  // Two slashes are needed, so a plain "screens_world.h" or a file directly under engine/ is not
  // reported as an include.
  if (slash2 == std::string::npos) return false;
  // For #include "examyear/run/Rule.h" the quote is at 9 and the slashes at 18 and 22, giving
  // examyear and run. Both outputs are written before the final test, so use them only when the
  // result is true.
  lib = line.substr(i + 1, slash - i - 1);
  folder = line.substr(slash + 1, slash2 - slash - 1);
  return (lib == "engine" || lib == "examyear") && !folder.empty();
}

// The rows "| <n> | `<folder>` | ... |" of the table after the marker line.
Layers ReadLayers(const std::string& page) {
  Layers layers;
  std::istringstream in(page);
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.find("<!-- layers") != std::string::npos) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    // Blank lines do not end the table. They fall through to ParseRow, which refuses them, so a
    // gap between the marker and the first row does no harm.
    if (!line.empty() && line[0] != '|') break;  // the table's end
    int n = 0;
    std::string name;
    if (!ParseRow(line, n, name)) continue;  // header and rule rows
    // Layer numbers must be unique: CheckIncludes objects only to a higher number, so two folders
    // sharing one could include each other unnoticed.
    for (const auto& [folder, r] : layers.rank)
      if (r == n) layers.error += "layer " + std::to_string(n) + " is given twice (" + folder + ", " + name + ")\n";
    layers.rank[name] = n;
  }
  if (!inTable) layers.error += "the page has no layer table (marker \"<!-- layers\")\n";
  if (!layers.rank.count("engine")) layers.error += "the layer table has no row for engine\n";
  return layers;
}

// A file that cannot be opened reads as an empty string. For the architecture page that surfaces
// as ReadLayers' missing-table error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every include under `src` that goes against the layers, as
// "file:line: text (why)". Files are given relative to `src`.
std::vector<std::string> CheckIncludes(const fs::path& src, const Layers& layers) {
  std::vector<std::string> faults;
  // -1 can mark an unknown folder because ParseRow accepts only digits, so no real layer is
  // negative.
  auto layerOf = [&](const std::string& folder) {
    auto it = layers.rank.find(folder);
    return it == layers.rank.end() ? -1 : it->second;
  };
  std::error_code ec;
  // Passing ec keeps the walk itself from throwing: if src is missing or a step fails, the loop
  // ends and the faults found so far are returned.
  for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path rel = it->path().lexically_relative(src);
    auto part = rel.begin();
    if (part == rel.end()) continue;
    const std::string top = part->string();
    std::string folder;  // "engine", or a game folder
    if (top == "engine") {
      folder = "engine";
    } else if (top == "examyear") {
      // The increment moves part on to the folder name, which is read below. The file must lie at
      // least one level deeper, so examyear/X.h is a fault. The first test must come before
      // std::next, which may not step past the end.
      if (++part == rel.end() || std::next(part) == rel.end()) {
        faults.push_back(rel.string() + ": a file outside the game's folders");
        continue;
      }
      folder = part->string();
      // An unlisted folder gives one fault per file, and the file's includes are not examined
      // since there is no layer to compare from.
      if (layerOf(folder) < 0) {
        faults.push_back(rel.string() + ": the folder " + folder + " is not in docs/ARCHITECTURE.md's layer table");
        continue;
      }
    } else {
      continue;  // main.cpp stands above every layer
    }
    std::istringstream lines(ReadFile(it->path()));
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
      std::string lib, target;
      if (!ParseInclude(line, lib, target)) continue;
      std::string why;
      // The engine is judged by name, not by its number in the table. A game file's engine
      // includes match neither branch and so pass.
      if (folder == "engine") {
        if (lib == "examyear") why = "the engine never includes game code";
      } else if (lib == "examyear" && target != folder) {
        // from is already known to be listed. An unknown target has to be caught first, because -1
        // is never greater than from and would pass as a lower layer.
        int from = layerOf(folder), to = layerOf(target);
        if (to < 0)
          why = target + " is not in the layer table";
        else if (to > from)
          why = folder + " (layer " + std::to_string(from) + ") may not include " + target + " (layer " +
                std::to_string(to) + ")";
      }
      if (!why.empty()) faults.push_back(rel.string() + ":" + std::to_string(n) + ": " + line + "  (" + why + ")");
    }
  }
  return faults;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += x + "\n";
  return s;
}

// The header, the rule row, the blank line and the closing text are there to exercise the rows
// ReadLayers skips and the line it stops at.
const char* kPage =
    "text\n<!-- layers -->\n| layer | folder | holds |\n|---|---|---|\n"
    "| 0 | `engine` | e |\n| 1 | `data` | d |\n| 2 | `run` | r |\n| 3 | `shell` | s |\n\nafter\n";

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // CheckIncludes reads it.
  std::ofstream(p) << text;
}

}  // namespace

TEST(Layers, PageTableIsRead) {
  Layers l = ReadLayers(kPage);
  EXPECT_EQ(l.error, "");
  EXPECT_EQ(l.rank, (std::map<std::string, int>{{"engine", 0}, {"data", 1}, {"run", 2}, {"shell", 3}}));
  EXPECT_NE(ReadLayers("no table here\n").error, "");
  // This page also lacks an engine row, so error holds two lines and the test searches for one
  // instead of comparing the whole.
  EXPECT_NE(ReadLayers("<!-- layers -->\n| 1 | `data` | d |\n| 1 | `run` | r |\n").error.find("twice"),
            std::string::npos);
}

TEST(Layers, EachWrongIncludeIsNamedWithFileAndLine) {
  // The process id keeps test processes running side by side out of each other's tree. The removal
  // that follows clears leftovers from an earlier process with the same id.
  const fs::path src = fs::temp_directory_path() / ("examyear-layers-" + std::to_string(::getpid()));
  fs::remove_all(src);
  Write(src / "engine/scene/View.h", "#pragma once\n#include \"engine/log/Log.h\"\n#include \"examyear/run/X.h\"\n");
  Write(src / "examyear/run/Rule.cpp",
        "#include \"examyear/run/Rule.h\"\n#include \"examyear/data/Table.h\"\n"
        "// #include \"examyear/shell/Window.h\" in a comment is no include\n"
        "  #  include \"examyear/shell/Window.h\"\n");
  Write(src / "examyear/data/Table.cpp", "#include <string>\n#include \"examyear/run/Rule.h\"\n");
  Write(src / "examyear/shell/Window.cpp", "#include \"examyear/run/Rule.h\"\n#include \"engine/scene/View.h\"\n");
  Write(src / "examyear/extra/Thing.cpp", "\n");
  Write(src / "main.cpp", "#include \"examyear/shell/Window.h\"\n");

  std::vector<std::string> faults = CheckIncludes(src, ReadLayers(kPage));
  // Directory order is unspecified, so the checks search the joined text rather than index into
  // faults.
  std::string all = Join(faults);
  // One fault each comes from View.h, Rule.cpp, Table.cpp and Thing.cpp. Window.cpp includes only
  // downwards, and main.cpp is skipped.
  EXPECT_EQ(faults.size(), 4u) << all;
  EXPECT_NE(all.find("engine/scene/View.h:3: "), std::string::npos) << all;
  EXPECT_NE(all.find("the engine never includes game code"), std::string::npos) << all;
  EXPECT_NE(all.find("examyear/run/Rule.cpp:4: "), std::string::npos) << all;
  EXPECT_NE(all.find("run (layer 2) may not include shell (layer 3)"), std::string::npos) << all;
  EXPECT_NE(all.find("examyear/data/Table.cpp:2: "), std::string::npos) << all;
  EXPECT_NE(all.find("examyear/extra/Thing.cpp: the folder extra is not in"), std::string::npos) << all;
  fs::remove_all(src);
}

TEST(Layers, IncludesFollowThePage) {
  const fs::path root = EXAMYEAR_SOURCE_DIR;
  Layers layers = ReadLayers(ReadFile(root / "docs/ARCHITECTURE.md"));
  // Stop here on a bad table, since faults worked out from wrong layers would only mislead.
  ASSERT_EQ(layers.error, "");
  // Every game folder that exists is on the page.
  for (const auto& entry : fs::directory_iterator(root / "src/examyear")) {
    if (entry.is_directory()) {
      // CheckIncludes looks at files only, so a folder without any would go unnoticed there.
      EXPECT_TRUE(layers.rank.count(entry.path().filename().string()))
          << entry.path().filename() << " is not in docs/ARCHITECTURE.md's layer table";
    }
  }
  std::vector<std::string> faults = CheckIncludes(root / "src", layers);
  EXPECT_TRUE(faults.empty()) << "includes against docs/ARCHITECTURE.md:\n" << Join(faults);
}
