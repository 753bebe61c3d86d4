// The content check on the shipped tables and on broken copies of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "examyear/data/Settings.h"
#include "examyear/run/ContentCheck.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// A copy of the shipped GameData folder in a temporary resource root, which
// EXAMYEAR_RESOURCES points at while the copy lives.
class BrokenCopy {
 public:
  // The folder name joins the process id and the running test's name, so parallel test processes
  // don't share a folder. Two copies made in one test do get the same path, so one must be
  // destroyed before the next is built, as the loops below do by declaring it inside the body.
  BrokenCopy() {
    m_root = fs::temp_directory_path() / ("examyear_content_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id and test name may have left. A stale
    // table would otherwise survive, because the copy loop skips names that are already present.
    fs::remove_all(m_root);
    fs::create_directories(m_root / "GameData");
    // The resource folder comes first, so a table found in both folders is taken from there. The
    // existence test also matters because copy_file throws when its target already exists.
    for (const fs::path& dir : {fs::path(EXAMYEAR_RESOURCE_DIR) / "GameData", fs::path(EXAMYEAR_GENERATED_DIR) / "GameData"}) {
      // A folder that is absent is skipped, since directory_iterator would throw on it.
      if (!fs::is_directory(dir)) continue;
      for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json" && !fs::exists(m_root / "GameData" / e.path().filename()))
          fs::copy_file(e.path(), m_root / "GameData" / e.path().filename());
    }
    // Set last, so the variable doesn't point at a half-filled folder if a copy above throws; the
    // destructor would not run then to unset it.
    setenv("EXAMYEAR_RESOURCES", m_root.c_str(), 1);
  }
  // Unsets the variable before the folder goes, so checks made after the copy's lifetime don't
  // look for tables in a removed folder.
  ~BrokenCopy() {
    unsetenv("EXAMYEAR_RESOURCES");
    fs::remove_all(m_root);
  }
  fs::path File(const std::string& table) const { return m_root / "GameData" / (table + ".json"); }
  // Parsing to ordered_json keeps the records in file order, which makes `j.begin()` in the cases
  // the first record of the file. Text that isn't valid JSON throws here.
  ordered_json Read(const std::string& table) const {
    std::ifstream in(File(table));
    return ordered_json::parse(in);
  }
  // The stream is a temporary that closes at the end of the statement, so the whole table is on
  // disk before a check reads it. The old content is truncated.
  void Write(const std::string& table, const ordered_json& j) const { std::ofstream(File(table)) << j.dump(1); }
  // Takes the text as it is, so a case can write malformed JSON or a repeated key, which a parsed
  // value passed to Write can't express.
  void WriteText(const std::string& table, const std::string& text) const { std::ofstream(File(table)) << text; }
  // Changes one table through `edit`.
  void Edit(const std::string& table, const std::function<void(ordered_json&)>& edit) const {
    ordered_json j = Read(table);
    edit(j);
    Write(table, j);
  }

 private:
  fs::path m_root;
};

// An omitted field counts as an empty text, so searching for "" finds the first record that lacks
// the field or leaves it empty. Returns "" when no record matches. A field that is present but not
// a string makes `value` throw.
std::string FirstKey(const ordered_json& j, const std::string& field, const std::string& value) {
  for (auto& [k, v] : j.items())
    if (v.value(field, std::string()) == value) return k;
  return "";
}

}  // namespace

// The cases below start from these same tables, so when this test fails, an issue they find may
// come from the shipped content and not from their edit.
TEST(DataContent, ShippedContentPasses) {
  ContentCheck::Report report = ContentCheck::LoadAndCheck();
  EXPECT_TRUE(report.Ok()) << report.ToText();
}

TEST(DataContent, BrokenFieldsAreNamed) {
  struct Case {
    const char* what;
    // An empty part has a meaning: "data_res|Res_0004|" is about a whole record, "data_task||"
    // about the table as a whole, and "univcfg_univ||star" about a field across the table with no
    // single record to name.
    std::function<std::string(BrokenCopy&)> breakIt;  // returns the expected "table|id|field"
  };
  std::vector<Case> cases = {
      // Counts and values beyond what a run can hold and play (a count of
      // 2147483647 made the pile allocate without bound).
      {"resource count at the 32-bit limit",
       [](BrokenCopy& c) {
         // The largest 32-bit integer still loads as a count, so it is the content check's range
         // rule, not the reader, that has to catch it. One more, 2147483648, would already be
         // refused while reading.
         c.Edit("data_res", [](ordered_json& j) { j["Res_0002"]["count"] = 2147483647; });
         return std::string("data_res|Res_0002|count");
       }},
      {"negative resource count",
       [](BrokenCopy& c) {
         c.Edit("data_res", [](ordered_json& j) { j["Res_0003"]["count"] = -1; });
         return std::string("data_res|Res_0003|count");
       }},
      {"mode deals 2147483647 cards",
       [](BrokenCopy& c) {
         c.Edit("data_mode", [](ordered_json& j) { j["normal"]["cardCount"] = 2147483647; });
         return std::string("data_mode|normal|cardCount");
       }},
      {"task award beyond the score",
       [](BrokenCopy& c) {
         // Declared outside the edit because the callback returns nothing: it stores the chosen id
         // here by reference, and the expected text is built once Edit has run.
         std::string id;
         c.Edit("data_task", [&](ordered_json& j) {
           id = j.begin().key();
           j[id]["award_score"] = 2000000000;
         });
         return "data_task|" + id + "|award_score";
       }},
      {"task time negative",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_task", [&](ordered_json& j) {
           id = j.begin().key();
           j[id]["cond_time"] = -5;
         });
         return "data_task|" + id + "|cond_time";
       }},
      {"effect value huge",
       [](BrokenCopy& c) {
         c.Edit("data_effect", [](ordered_json& j) { j["Effect_0001"]["value_y"] = 2147483647; });
         return std::string("data_effect|Effect_0001|value_y");
       }},
      {"buff value at the negative limit",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_buff", [&](ordered_json& j) {
           id = j.begin().key();
           // Gives -2147483648, the smallest 32-bit value. It is written as a subtraction because
           // 2147483648 itself doesn't fit in an int.
           j[id]["value_x"] = -2147483647 - 1;
         });
         return "data_buff|" + id + "|value_x";
       }},
      {"gap in resource ids",
       [](BrokenCopy& c) {
         c.Edit("data_res", [](ordered_json& j) { j.erase("Res_0004"); });
         return std::string("data_res|Res_0004|");
       }},
      {"buff rule misspelt",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_buff", [&](ordered_json& j) {
           // Prefers the first buff with no condition and falls back to the first record, so `id`
           // names an existing record in a table that has one. Without the fallback, an empty id
           // would make `j[id]` add a new record.
           id = FirstKey(j, "condition", "");
           if (id.empty()) id = j.begin().key();
           j[id]["rule"] = "point1";
         });
         return "data_buff|" + id + "|rule";
       }},
      {"buff resource not held",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_buff", [&](ordered_json& j) {
           id = j.begin().key();
           j[id]["res_a"] = "Res_0999";
         });
         return "data_buff|" + id + "|res_a";
       }},
      {"buff resource field omitted",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_buff", [&](ordered_json& j) {
           id = j.begin().key();
           // Removes the key itself instead of blanking its value. An omitted text reads as the
           // default empty one, so the check has to look at whether the file gave the field, not
           // only at its value.
           j[id].erase("res_c");
         });
         return "data_buff|" + id + "|res_c";
       }},
      {"effect rule with capitals",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_effect", [&](ordered_json& j) {
           id = FirstKey(j, "rule", "supply");
           // Differs from the valid "supply" only in its first letter, so the case holds the check
           // to an exact match of rule names.
           j[id]["rule"] = "Supply";
         });
         return "data_effect|" + id + "|rule";
       }},
      {"growthree without its third resource",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_effect", [&](ordered_json& j) {
           id = FirstKey(j, "rule", "growthree");
           j[id]["res_c"] = "";
         });
         return "data_effect|" + id + "|res_c";
       }},
      {"effect caption with a bad placeholder",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_effect", [&](ordered_json& j) {
           id = j.begin().key();
           j[id]["caption"] = "得到{7}分";
         });
         return "data_effect|" + id + "|caption";
       }},
      {"time node names an unknown mode",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) { j["Tnode_0002"]["mode"] = "nosuchmode"; });
         return std::string("data_timenode|Tnode_0002|mode");
       }},
      {"timelines too short",
       [](BrokenCopy& c) {
         c.Edit("data_surname", [](ordered_json& j) {
           auto& list = j["Sur_0002"]["content"];
           // Only this surname's list gets shorter. The list must have at least one entry, since
           // `size() - 1` on an empty one wraps round to a huge index.
           list.erase(list.size() - 1);
         });
         return std::string("data_surname|Sur_0002|content");
       }},
      {"a single task",
       [](BrokenCopy& c) {
         c.Edit("data_task", [](ordered_json& j) {
           // The single record is copied into a separate object first, because `j` is still being
           // read; assigning it back then drops the other tasks.
           ordered_json one = ordered_json::object();
           one[j.begin().key()] = j.begin().value();
           j = one;
         });
         return std::string("data_task||");
       }},
      {"task asks for an unknown resource",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("data_task", [&](ordered_json& j) {
           id = j.begin().key();
           j[id]["cond_resID"] = "Res_0042";
         });
         return "data_task|" + id + "|cond_resID";
       }},
      {"missing rank tier",
       [](BrokenCopy& c) {
         c.Edit("data_rank", [](ordered_json& j) { j.erase("Rank_0007"); });
         return std::string("data_rank|Rank_0007|");
       }},
      {"rank range that cannot be drawn from",
       [](BrokenCopy& c) {
         // Equal ends leave nothing to draw, so a valid range needs max above min, and the issue
         // is reported on max.
         c.Edit("data_rank", [](ordered_json& j) { j["Rank_0003"]["max"] = j["Rank_0003"]["min"]; });
         return std::string("data_rank|Rank_0003|max");
       }},
      {"a grade without a star picture",
       [](BrokenCopy& c) {
         c.Edit("data_rank", [](ordered_json& j) { j["Rank_0001"]["star"] = 11; });
         return std::string("data_rank|Rank_0001|star");
       }},
      {"a grade whose name is empty",
       [](BrokenCopy& c) {
         c.Edit("data_rank", [](ordered_json& j) { j["Rank_0002"]["name"] = ""; });
         return std::string("data_rank|Rank_0002|name");
       }},
      {"a grade named only by a line record",
       [](BrokenCopy& c) {
         c.Edit("data_rank", [](ordered_json& j) {
           j.erase("Rank_0011");  // grade 0's own record
           // Grade 0 still has a record with its star after this, so looking for the star alone
           // would find nothing wrong. The issue is expected on the record that took the grade
           // over.
           j["Rank_0012"]["star"] = 0;
         });
         return std::string("data_rank|Rank_0012|star");
       }},
      {"two provinces of one name",
       [](BrokenCopy& c) {
         c.Edit("data_province", [](ordered_json& j) { j["Pro_0002"]["name"] = j["Pro_0001"]["name"]; });
         return std::string("data_province|Pro_0002|name");
       }},
      {"a star grade without schools",
       [](BrokenCopy& c) {
         c.Edit("univcfg_univ", [](ordered_json& j) {
           // `v` refers to the record inside the table, so the assignment changes it in place. The
           // number of schools stays the same and grade 0 ends up empty, which is why no record id
           // is expected.
           for (auto& [k, v] : j.items())
             if (v["star"] == 0) v["star"] = 1;
         });
         return std::string("univcfg_univ||star");
       }},
      {"a star grade with fewer than ten schools",
       [](BrokenCopy& c) {
         c.Edit("univcfg_univ", [](ordered_json& j) {
           // Counts only schools of grade 10, because the star is compared before `kept` is
           // raised. The first nine stay and the rest move to grade 9: of 12 schools, numbers 10,
           // 11 and 12 move. Grade 9 only gains, so grade 10 is the one left short.
           int kept = 0;
           for (auto& [k, v] : j.items())
             if (v["star"] == 10 && ++kept > 9) v["star"] = 9;
         });
         return std::string("univcfg_univ||star");
       }},
      {"school in an unknown province",
       [](BrokenCopy& c) {
         std::string id;
         c.Edit("univcfg_univ", [&](ordered_json& j) {
           id = j.begin().key();
           j[id]["province"] = "火星";
         });
         return "univcfg_univ|" + id + "|province";
       }},
      {"tutorial buff missing",
       [](BrokenCopy& c) {
         c.Edit("data_buff", [](ordered_json& j) { j.erase("BT_4_03"); });
         return std::string("data_buff|BT_4_03|");
       }},
      {"tutorial mode picks more than its first list",
       [](BrokenCopy& c) {
         c.Edit("data_mode", [](ordered_json& j) { j["tutorial"]["cardCount"] = 4; });
         return std::string("data_mode|tutorial|cardCount");
       }},
      {"tutorial's first node on another view",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) { j["Tnode_0049"]["mode"] = "tutorial_buff"; });
         return std::string("data_timenode|Tnode_0049|mode");
       }},
      {"tutorial node on a view with more slots than its list",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) { j["Tnode_0052"]["mode"] = "tutorial_buff"; });
         return std::string("data_timenode|Tnode_0052|mode");
       }},
      {"tutorial node on a mode the tutorial screen lacks",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) { j["Tnode_0051"]["mode"] = "normal"; });
         return std::string("data_timenode|Tnode_0051|mode");
       }},
      {"tutorial view picks more than it deals",
       [](BrokenCopy& c) {
         c.Edit("data_mode", [](ordered_json& j) { j["tutorial_set"]["cardCount"] = 4; });
         return std::string("data_mode|tutorial_set|cardCount");
       }},
      {"tutorial node without its lesson",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) { j["Tnode_0050"]["content"] = ""; });
         return std::string("data_timenode|Tnode_0050|content");
       }},
      {"closing mode before the tutorial's last node",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) {
           // The closing mode moves one node forward and the last node loses it. The last node
           // alone is the next case, so here the expected issue is the one on the earlier node.
           j["Tnode_0053"]["mode"] = "endtuto";
           j["Tnode_0054"]["mode"] = "tutorial";
         });
         return std::string("data_timenode|Tnode_0053|mode");
       }},
      {"tutorial's last node is not the closing mode",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) { j["Tnode_0054"]["mode"] = "tutorial"; });
         return std::string("data_timenode|Tnode_0054|mode");
       }},
      {"run node on a tutorial view",
       [](BrokenCopy& c) {
         c.Edit("data_timenode", [](ordered_json& j) { j["Tnode_0007"]["mode"] = "tutorial_res"; });
         return std::string("data_timenode|Tnode_0007|mode");
       }},
      {"tutorial buff that names a fourth subject",
       [](BrokenCopy& c) {
         c.Edit("data_buff", [](ordered_json& j) { j["BT_2_01"]["res_a"] = "Res_0004"; });
         return std::string("data_buff|BT_2_01|res_a");
       }},
      {"tutorial buff that never shows on the score",
       [](BrokenCopy& c) {
         c.Edit("data_buff", [](ordered_json& j) { j["BT_4_01"]["value_x"] = 5; });
         return std::string("data_buff|BT_4_01|value_x");
       }},
      {"buff text showing a field the buff leaves empty",
       [](BrokenCopy& c) {
         // For an integer field, 0 is the same as leaving it out, so a text that shows value_y has
         // nothing to show.
         c.Edit("data_buff", [](ordered_json& j) { j["BT_2_04"]["value_y"] = 0; });
         return std::string("data_buff|BT_2_04|value_y");
       }},
      {"sound key missing",
       [](BrokenCopy& c) {
         c.Edit("audio_se", [](ordered_json& j) { j.erase("ChangeScore"); });
         return std::string("audio_se|ChangeScore|");
       }},
      {"vocabulary template of a rule missing",
       [](BrokenCopy& c) {
         c.Edit("data_vocab", [](ordered_json& j) { j.erase("MoreThan"); });
         return std::string("data_vocab|MoreThan|");
       }},
  };
  for (auto& tc : cases) {
    // Built anew in each round, so one case's edit can't reach the next. It has to outlive the
    // check below, which finds the tables through the environment variable.
    BrokenCopy copy;
    std::string expected = tc.breakIt(copy);
    ContentCheck::Report report = ContentCheck::LoadAndCheck();
    std::stringstream parts(expected);
    std::string table, id, field;
    // Splits at the bars. For "data_res|Res_0004|" the third read finds the end of the text and
    // leaves `field` empty, which is the value to look for.
    std::getline(parts, table, '|');
    std::getline(parts, id, '|');
    std::getline(parts, field, '|');
    // Asks only that the expected issue is among those reported, since one edit can break several
    // rules. `what` tells the cases apart in the output.
    EXPECT_TRUE(report.Has(table, id, field)) << tc.what << ": expected " << expected << ", got:\n" << report.ToText();
  }
}

TEST(DataContent, UnloadableTablesAreNamedAndTheCommandFails) {
  struct Case {
    const char* table;
    // No value and an empty text are different cases: the first removes the file, while the second
    // would write an empty one.
    std::optional<std::string> text;  // none: the file is removed
    const char* words;
  };
  const Case cases[] = {
      {"data_mode", std::nullopt, "is missing"},
      {"data_res", "{\"Res_0001\": {\"count\": 2,}}", "JSON syntax error"},
      {"data_task", "[1, 2]", "expected an object of records"},
      {"data_rank", "{\"Rank_0001\": {\"star\": \"five\"}}", "record \"Rank_0001\", field \"star\": expected an integer"},
      {"data_province", "{\"P1\": {\"name\": \"北京\"}, \"P1\": {\"name\": \"上海\"}}", "appears twice"},
      // nested far deeper than the reader goes, in a member it does not know
      {"data_res", "{\"Res_0001\": {\"junk\": " + std::string(70000, '[') + std::string(70000, ']') + "}}",
       "record \"Res_0001\", member \"junk\": JSON syntax error: nesting deeper than"},
  };
  for (auto& tc : cases) {
    BrokenCopy copy;
    if (tc.text)
      copy.WriteText(tc.table, *tc.text);
    else
      fs::remove(copy.File(tc.table));
    ContentCheck::Report report = ContentCheck::LoadAndCheck();
    // Exactly one issue means that a table which can't be loaded doesn't also bring complaints
    // from the tables that refer to it. It is an ASSERT because the next lines index the first
    // issue.
    ASSERT_EQ(report.issues.size(), 1u) << tc.table << "\n" << report.ToText();
    EXPECT_EQ(report.issues[0].table, tc.table);
    EXPECT_NE(report.issues[0].message.find(tc.words), std::string::npos) << report.ToText();
    // The command loads the tables again by itself, so the copy must still be alive here. Its
    // report goes to stderr, which is captured from this line until GetCapturedStderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunContentCheckCommand(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(tc.table), std::string::npos) << err;
    EXPECT_NE(err.find("(1 problem):"), std::string::npos) << err;
    // A loading error's text can already begin with "table" and the table's name, so this looks
    // for the prefix printed twice, as in "table data_res: table data_res".
    const std::string twice = "table " + std::string(tc.table) + ": table " + tc.table;
    EXPECT_EQ(err.find(twice), std::string::npos) << err;
  }
}

// A table folder that may not be searched is one issue naming it, not a
// missing table each.
TEST(DataContent, AnUnsearchableTableFolderIsOneIssue) {
  // Permission bits don't stop root from searching a folder, so the check would find the tables
  // and report no issue.
  if (::geteuid() == 0) GTEST_SKIP() << "root searches every folder";
  BrokenCopy copy;
  fs::path folder = copy.File("data_res").parent_path();
  // Takes the owner's read, write and search rights from the folder, so the files inside stay in
  // place but can't be reached.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::remove);
  ContentCheck::Report report = ContentCheck::LoadAndCheck();
  // Given back straight after the check and before the ASSERT, which may leave the test early. The
  // copy's destructor needs these rights to delete the files.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  ASSERT_EQ(report.issues.size(), 1u) << report.ToText();
  EXPECT_EQ(report.issues[0].table, "GameData");
  EXPECT_NE(report.issues[0].message.find(folder.string()), std::string::npos) << report.ToText();
  EXPECT_NE(report.issues[0].message.find("cannot be searched"), std::string::npos) << report.ToText();
}

TEST(DataContent, TheExamsScoreDistributionIsChecked) {
  for (double peak : {0.01, -0.001}) {  // 751 samples over 1; a negative share
    // Changes the setting in memory only. The second value replaces the first, so no reload is
    // needed between the rounds.
    Settings::Set("exam_curve_peak", peak);
    EXPECT_TRUE(ContentCheck::LoadAndCheck().Has("settings", "", "exam_curve_peak")) << peak;
  }
  // Settings are shared by the whole process, so the changed peak would otherwise stay for later
  // tests. The check after it shows that the reload brought back a valid value.
  Settings::Reload();
  EXPECT_TRUE(ContentCheck::LoadAndCheck().Ok());
}
