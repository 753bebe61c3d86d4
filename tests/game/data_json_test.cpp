// Reading tables and JSON text: order, defaults, strictness, bounded
// nesting, and agreement with a reference JSON library on random documents
// and on broken copies of them.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <nlohmann/json.hpp>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/data/JsonMapper.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/data/ResourceManager.h"

TEST(DataJson, TableKeepsFileOrderAndDefaults) {
  Datafile<Data_Res> t("data_res");
  t.LoadFromText(R"({"b": {"count": 2, "type_id": "math", "extra": [1, {"x": null}]}, "a": {"name": "语文"}})");
  ASSERT_EQ(t.Dict.size(), 2u);
  EXPECT_EQ(t.Dict.begin()->first, "b");
  EXPECT_EQ((t.Dict.begin() + 1)->first, "a");
  EXPECT_EQ(t.Get("b").count, 2);
  EXPECT_EQ(t.Get("a").count, 0);  // omitted integer
  EXPECT_EQ(t.Get("a").name, "语文");
  EXPECT_TRUE(t.HasField("b", "count"));
  EXPECT_FALSE(t.HasField("a", "count"));
  EXPECT_THROW(t.Get("c"), DataError);
}

// A table's texts live in the table's own block: valid after the file text
// is gone, decoded, NUL-terminated; copies own their characters and outlive
// the table; a reload replaces every text.
TEST(DataJson, TableTextsLiveInTheTableAndCopiesOwnTheirs) {
  Data_TimeLine copied;
  Data_Res longCopy;
  {
    Datafile<Data_Res> res("data_res");
    Datafile<Data_TimeLine> lines("data_timeline");
    res.LoadFromText(std::string(R"({"a": {"name": "高等数学与线性代数", "icon": "x\u00e9\"y", "type_id": ""}})"));
    lines.LoadFromText(std::string(R"({"l": {"nodes": ["Tnode_0001", "\u5f20", ""]}})"));
    const Data_Res& a = res.Get("a");
    EXPECT_EQ(a.name, "高等数学与线性代数");
    EXPECT_EQ(a.icon, "x\xC3\xA9\"y");
    EXPECT_TRUE(a.type_id.empty());
    for (const DataText* t : {&a.name, &a.icon, &a.type_id}) EXPECT_EQ(std::strlen(t->c_str()), t->size());
    ASSERT_EQ(lines.Get("l").nodes.size(), 3u);
    EXPECT_EQ(lines.Get("l").nodes[1], "张");
    copied = lines.Get("l");
    longCopy = a;

    // Reloading drops the old texts; the new ones read right.
    res.LoadFromText(std::string(R"({"b": {"name": "英语"}})"));
    EXPECT_EQ(res.Get("b").name, "英语");
    EXPECT_FALSE(res.Dict.contains("a"));
  }
  EXPECT_EQ(copied.nodes[0], "Tnode_0001");
  EXPECT_EQ(copied.nodes[1], "张");
  EXPECT_EQ(longCopy.name, "高等数学与线性代数");
  EXPECT_EQ(longCopy.icon.c_str()[longCopy.icon.size()], '\0');
}

// DataText reads like a const std::string, and looks up keys without a copy.
TEST(DataJson, DataTextBehavesLikeAText) {
  DataText t = std::string("Res_0002");
  DataText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_EQ(t, "Res_0002");
  EXPECT_EQ(std::string("Res_0002"), t);
  EXPECT_NE(t, DataText("Res_0001"));
  EXPECT_LT(DataText("Res_0001"), t);
  EXPECT_EQ("<" + t + ">", "<Res_0002>");
  EXPECT_EQ(t + std::string("!") + 'x', "Res_0002!x");
  EXPECT_EQ(t.substr(4), "0002");
  EXPECT_THROW((void)t.substr(9), std::out_of_range);
  EXPECT_EQ(t.find('_'), 3u);
  EXPECT_TRUE(t.starts_with("Res_"));
  EXPECT_EQ(std::hash<DataText>{}(t), std::hash<std::string>{}("Res_0002"));

  DataText moved = std::move(t);
  EXPECT_EQ(moved, "Res_0002");
  EXPECT_TRUE(t.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
  moved = moved;           // self-assignment keeps the text
  EXPECT_EQ(moved, "Res_0002");

  OrderedMap<std::string, int> held{{"Res_0001", 1}, {"Res_0002", 2}};
  EXPECT_EQ(*held.find(moved), 2);
  EXPECT_EQ(held.index_of(std::string_view("Res_0001")), 0);
  EXPECT_THROW(held.at(DataText("Res_0009")), std::out_of_range);
}

TEST(DataJson, TableFaultsNameTableRecordAndField) {
  struct Case {
    const char* text;
    const char* words;
  };
  const Case cases[] = {
      {R"({"Res_0001": {"count": "3"}})", "table data_res: record \"Res_0001\", field \"count\": expected an integer, got a string"},
      {R"({"Res_0001": {"count": 1.5}})", "field \"count\": expected a 32-bit integer"},
      {R"({"Res_0001": {"count": 2147483648}})", "field \"count\": expected a 32-bit integer"},
      {R"({"Res_0001": {"name": 7}})", "field \"name\": expected a string, got a number"},
      {R"({"Res_0001": 5})", "record \"Res_0001\": expected an object, got a number"},
      {R"({"Res_0001": {}, "Res_0001": {}})", "record \"Res_0001\" appears twice"},
      {R"([])", "expected an object of records, got an array"},
      {R"({"Res_0001": {"count": 1})", "JSON syntax error"},
      {"{\"Res_0001\": {\"name\": \"a\xff\"}}", "invalid UTF-8"},
      {R"({"Res_0001": {}} x)", "unexpected text after the value"},
  };
  for (auto& c : cases) {
    Datafile<Data_Res> t("data_res");
    try {
      t.LoadFromText(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
  }
}

TEST(DataJson, LoadReadsTheGameDataResource) {
  Datafile<Data_Res> t("data_res");
  t.Load();
  EXPECT_TRUE(t.Dict.contains("Res_0001"));
  Datafile<Data_Res> missing("no_such_table");
  try {
    missing.Load();
    ADD_FAILURE();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("GameData/no_such_table.json\" is missing"), std::string::npos) << e.what();
  }
}

TEST(DataJson, StringsEscapesAndByteOrderMark) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF{\"record_name\": \"x\"}", "x"},
      {R"({"record_name": "\u5f20\u4e09"})", "张三"},
      {R"({"record_name": "张三"})", "张三"},
      {R"({"record_name": "a\"b\\c\/d\n\t"})", "a\"b\\c/d\n\t"},
      {R"({"record_name": "\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
      {R"({"record_name": null})", ""},
  };
  for (auto& c : cases) {
    auto save = ResourceManager::FromJsonText<Save_Status>(c.text, "save");
    EXPECT_EQ(save.record_name, c.expected) << c.text;
  }
  for (const char* bad : {R"({"record_name": "\ud83d"})", R"({"record_name": "\ude00"})", R"({"record_name": "\x"})",
                          "{\"record_name\": \"a\nb\"}", R"({"record_name": "\u12"})"}) {
    try {
      ResourceManager::FromJsonText<Save_Status>(bad, "save");
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("save: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("JSON syntax error"), std::string::npos) << e.what();
    }
  }
}

namespace {
// A random text with characters that need escapes and non-ASCII ones.
std::string RandomText(std::mt19937& rng) {
  static const char* pieces[] = {"a", "张", "\"", "\\", "\n", "\x01", "/", "😀", "é", " ", "{", "]"};
  std::string s;
  int n = std::uniform_int_distribution<int>(0, 8)(rng);
  for (int i = 0; i < n; ++i) s += pieces[std::uniform_int_distribution<int>(0, 11)(rng)];
  return s;
}
int32_t RandomInt32(std::mt19937& rng) { return std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(rng); }
bool RandomFlag(std::mt19937& rng) { return std::uniform_int_distribution<int>(0, 1)(rng) == 1; }

// A random JSON value of strings, integers, flags, nulls, arrays and
// objects.
nlohmann::ordered_json RandomValue(std::mt19937& rng, int depth) {
  std::uniform_int_distribution<int> kind(0, depth > 3 ? 4 : 6);
  switch (kind(rng)) {
    case 0: return RandomText(rng);
    case 1: return RandomInt32(rng);
    case 2: return RandomFlag(rng);
    case 3: return nullptr;
    case 4: return std::uniform_int_distribution<int>(-5, 5)(rng);
    case 5: {
      auto a = nlohmann::ordered_json::array();
      int n = std::uniform_int_distribution<int>(0, 4)(rng);
      for (int i = 0; i < n; ++i) a.push_back(RandomValue(rng, depth + 1));
      return a;
    }
    default: {
      auto o = nlohmann::ordered_json::object();
      int n = std::uniform_int_distribution<int>(0, 4)(rng);
      for (int i = 0; i < n; ++i) o["k" + std::to_string(i) + "张"] = RandomValue(rng, depth + 1);
      return o;
    }
  }
}

// Random records of every field kind: a save record, and a table of text
// lists, as their writer spells them.
nlohmann::ordered_json RandomSave(std::mt19937& rng) {
  Save_Status s;
  s.user_id = RandomText(rng);
  if (RandomFlag(rng)) s.fileTime = RandomText(rng);
  s.version = RandomInt32(rng);
  s.record_tutorial = RandomFlag(rng);
  s.record_time = RandomInt32(rng);
  s.record_score = RandomInt32(rng);
  s.record_name = RandomText(rng);
  for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i) s.achievements[RandomText(rng)] = RandomFlag(rng);
  return WriteJsonRecord(s);
}
nlohmann::ordered_json RandomSurnames(std::mt19937& rng) {
  nlohmann::ordered_json table = nlohmann::ordered_json::object();
  for (int r = std::uniform_int_distribution<int>(0, 3)(rng); r > 0; --r) {
    Data_Surname s;
    s.file = RandomText(rng);
    for (int i = std::uniform_int_distribution<int>(0, 4)(rng); i > 0; --i) s.content.emplace_back(RandomText(rng));
    // Appended, not "S" + a temporary: GCC 12 warns falsely there (-Wrestrict).
    std::string id = "S";
    id += std::to_string(r);
    id += RandomText(rng);
    table[id] = WriteJsonRecord(s);
  }
  return table;
}

// Whether the reader takes the text, as a whole document and as an unknown
// member of a table's record (where it is read through, not kept).
bool ReaderTakes(const std::string& text) {
  bool whole = true;
  bool member = true;
  try {
    ResourceManager::FromJsonText<nlohmann::ordered_json>(text, "random");
  } catch (const DataError&) {
    whole = false;
  }
  try {
    Datafile<Data_Res>("data_res").LoadFromText("{\"R\": {\"name\": \"n\", \"extra\": " + text + ", \"count\": 1}}");
  } catch (const DataError&) {
    member = false;
  }
  EXPECT_EQ(whole, member) << text;
  return whole;
}

// A copy of the text with one byte taken out, changed or put in, each of
// them likely to break JSON.
std::string Broken(const std::string& text, std::mt19937& rng) {
  static const char* bytes[] = {",", ":", "[", "]", "{", "}", "\"", "\\", "x", "\x01", "\xff", "\xe5", "0", "-", ".", "e", " "};
  std::string s = text;
  size_t at = std::uniform_int_distribution<size_t>(0, s.size())(rng);
  std::string b = bytes[std::uniform_int_distribution<size_t>(0, std::size(bytes) - 1)(rng)];
  switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
    case 0:
      if (at < s.size()) s.erase(at, 1);
      break;
    case 1:
      if (at < s.size()) s.replace(at, 1, b);
      break;
    default: s.insert(at, b); break;
  }
  return s;
}
}  // namespace

TEST(DataJson, ReaderAgreesWithReferenceOnRandomDocuments) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 300; ++i) {
    nlohmann::ordered_json doc = RandomValue(rng, 0);
    nlohmann::ordered_json save = RandomSave(rng);
    nlohmann::ordered_json surnames = RandomSurnames(rng);
    for (bool ascii : {false, true}) {
      int indent = i % 2 ? 2 : -1;
      // Records read back as they were written.
      std::string saveText = save.dump(indent, ' ', ascii);
      ASSERT_EQ(WriteJsonRecord(ResourceManager::FromJsonText<Save_Status>(saveText, "random")), save) << saveText;
      std::string surnamesText = surnames.dump(indent, ' ', ascii);
      Datafile<Data_Surname> table("data_surname");
      table.LoadFromText(surnamesText);
      nlohmann::ordered_json back = nlohmann::ordered_json::object();
      for (auto& [id, record] : table.Dict) back[id] = WriteJsonRecord(record);
      ASSERT_EQ(back, surnames) << surnamesText;

      std::string text = doc.dump(indent, ' ', ascii);
      ASSERT_EQ(ResourceManager::FromJsonText<nlohmann::ordered_json>(text, "random"), doc) << text;
      ASSERT_TRUE(ReaderTakes(text)) << text;
      // Broken copies: the reader refuses exactly what the reference
      // refuses, and reads the rest the same.
      for (int k = 0; k < 8; ++k) {
        std::string broken = Broken(text, rng);
        bool reference = nlohmann::ordered_json::accept(broken);
        ASSERT_EQ(ReaderTakes(broken), reference) << broken;
        if (reference) {
          EXPECT_EQ(ResourceManager::FromJsonText<nlohmann::ordered_json>(broken, "random"),
                    nlohmann::ordered_json::parse(broken))
              << broken;
        }
      }
    }
  }
}

namespace {
// The table's records as JSON again, with the fields the file gave.
template <class T>
nlohmann::ordered_json Mapped(const Datafile<T>& t) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  for (auto& [id, r] : t.Dict) {
    o[id] = WriteJsonRecord(r);
    for (auto name : JsonFieldNames<T>()) o[id]["given " + std::string(name)] = t.HasField(id, name);
  }
  return o;
}
template <class T>
void ExpectSameInEveryLayout(const char* table) {
  Datafile<T> shipped(table);
  shipped.Load();
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(ResourceManager::ReadTextResource(std::string("GameData/") + table));
  // Compact, widely indented, and with spaces around every ':' and ','.
  std::string spaced = doc.dump(1, '\t');
  for (size_t i = 0; (i = spaced.find("\": ", i)) != std::string::npos; i += 4) spaced.replace(i, 3, "\" : ");
  for (const std::string& text : {doc.dump(), doc.dump(9), spaced}) {
    Datafile<T> t(table);
    t.LoadFromText(text);
    EXPECT_EQ(Mapped(t), Mapped(shipped)) << table << "\n" << text.substr(0, 200);
  }
}
}  // namespace

TEST(DataJson, RecordsDoNotDependOnTheTextLayout) {
  ExpectSameInEveryLayout<Data_Surname>("data_surname");
  ExpectSameInEveryLayout<Data_Province>("data_province");
  ExpectSameInEveryLayout<Data_Buff>("data_buff");
  ExpectSameInEveryLayout<Data_TimeNode>("data_timenode");
  ExpectSameInEveryLayout<UnivCfg_Univ>("univcfg_univ");
}

// A record in the shipped layout breaks out of it in one place, in each
// way, and reads the same (or names the field).
TEST(DataJson, RecordsBreakingTheirOwnLayoutReadTheSame) {
  const std::string head = "{\n  \"U\": {\n    \"name\": \"北京大学\",\n    \"province\": \"北京\",\n    \"city\": \"北京\"";
  const std::string tail = "\"star\": 10,\n    \"is_priv\": false,\n    \"is_c9\": true,\n    \"is_985\": true\n  }\n}\n";
  struct Case {
    std::string between;  // from after "city"'s value to "star"
    const char* error;    // words of the expected error, or nullptr
  };
  const Case cases[] = {
      {",\n    ", nullptr},  // the layout itself
      {",\n      ", nullptr},
      {",\t", nullptr},
      {", ", nullptr},
      {",\n    \"extra\": [1, {\"star\": 2}],\n    ", nullptr},
      {",\n    \"is_c9\": true,\n    ", nullptr},  // a later field first
      {",\n    \"city\": \"\\u5317\\u4eac\",\n    ", nullptr},  // given twice: the last wins
  };
  for (const Case& c : cases) {
    Datafile<UnivCfg_Univ> t("univcfg_univ");
    t.LoadFromText(head + c.between + tail);
    const UnivCfg_Univ& u = t.Get("U");
    EXPECT_EQ(u.name, "北京大学") << c.between;
    EXPECT_EQ(u.city, "北京") << c.between;
    EXPECT_EQ(u.star, 10) << c.between;
    EXPECT_FALSE(u.is_priv) << c.between;
    EXPECT_TRUE(u.is_c9 && u.is_985) << c.between;
    EXPECT_FALSE(t.HasField("U", "is_211")) << c.between;
  }
  const Case faults[] = {
      {",\n    \"star\": \"ten\",\n    ", "field \"star\": expected an integer"},
      {",\n    \"is_priv\": 1,\n    ", "field \"is_priv\": expected true or false"},
  };
  for (const Case& c : faults) {
    Datafile<UnivCfg_Univ> t("univcfg_univ");
    try {
      t.LoadFromText(head + c.between + tail);
      ADD_FAILURE() << "no error for " << c.between;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(DataJson, ValuesAndNamesAtTheirEdges) {
  // Each member stands first, then a second member follows, so a value
  // read with too much or too little of the text shows.
  struct Case {
    std::string member;  // the first member of a Data_Province record
    int32_t renshu;      // expected renshu_offset (when no error)
    std::string name;    // expected name
    const char* error;   // words of the expected error, or nullptr
  };
  const Case cases[] = {
      {R"("renshu_offset": 123456789)", 123456789, "n", nullptr},
      {R"("renshu_offset": 1234567890)", 1234567890, "n", nullptr},
      {R"("renshu_offset": 2147483647)", 2147483647, "n", nullptr},
      {R"("renshu_offset": 0)", 0, "n", nullptr},
      {R"("renshu_offset": -12)", -12, "n", nullptr},
      {R"("renshu_offset": 2147483648)", 0, "", "field \"renshu_offset\": expected a 32-bit integer"},
      {R"("renshu_offset": 12.5)", 0, "", "field \"renshu_offset\": expected a 32-bit integer"},
      {R"("renshu_offset": 12e1)", 0, "", "field \"renshu_offset\": expected a 32-bit integer"},
      {R"("renshu_offset": 12x)", 0, "", "JSON syntax error"},
      {R"("renshu_offset": true)", 0, "", "field \"renshu_offset\": expected an integer, got true/false"},
      {R"("\u006eame": "x")", 0, "n", nullptr},  // the second "name" wins
      {R"("nam": "x")", 0, "n", nullptr},
      {R"("names": "x")", 0, "n", nullptr},
      {R"("name" : "a\"b", "full_name": "c")", 0, "n", nullptr},
      {R"("full_name": "a\u0041")", 0, "n", nullptr},
      {R"("full_name": "a)" "\x01" R"(")", 0, "", "control character inside a string"},
      {R"("full_name": truex)", 0, "", "field \"full_name\": expected a string, got true/false"},
  };
  for (auto& c : cases) {
    std::string text = "{\"P\": {" + c.member + ",\n    \"name\": \"n\", \"fenshu_offset\": 5}}";
    Datafile<Data_Province> t("data_province");
    try {
      t.LoadFromText(text);
      EXPECT_EQ(c.error, nullptr) << text;
      if (c.error) continue;
      EXPECT_EQ(t.Get("P").renshu_offset, c.renshu) << text;
      EXPECT_EQ(t.Get("P").name, c.name) << text;
      EXPECT_EQ(t.Get("P").fenshu_offset, 5) << text;
    } catch (const DataError& e) {
      ASSERT_NE(c.error, nullptr) << text << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << text << ": " << e.what();
    }
  }
  Datafile<Data_Province> escaped("data_province");
  escaped.LoadFromText(R"({"P": {"full_name": "a\"b\u5f20", "name": "x"}})");
  EXPECT_EQ(escaped.Get("P").full_name, "a\"b张");
  // Flags right before the end of the text.
  Datafile<UnivCfg_Univ> flags("univcfg_univ");
  flags.LoadFromText(R"({"U": {"is_c9": true, "is_985": false}})");
  EXPECT_TRUE(flags.Get("U").is_c9);
  EXPECT_FALSE(flags.Get("U").is_985);
  EXPECT_TRUE(flags.HasField("U", "is_985"));
}

TEST(DataJson, StringScanAtEveryPlaceInItsBlocks) {
  // The parser checks and copies strings in blocks of 16 to 64 bytes: put
  // what stops a plain run at every place in the first blocks, a UTF-8
  // sequence across a block edge included, and check the value or the error.
  struct Piece {
    std::string text;      // as written inside the string
    std::string value;     // as read; empty when it is an error
    const char* error;
  };
  const Piece pieces[] = {
      {"\xE5\xBC\xA0", "\xE5\xBC\xA0", nullptr},          // 张
      {"\xC3\xA9", "\xC3\xA9", nullptr},                  // é
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", nullptr},  // 😀
      {"\\n", "\n", nullptr},
      {"\\u5f20", "\xE5\xBC\xA0", nullptr},
      {"\x01", "", "control character inside a string"},
      {"\xFF", "", "invalid UTF-8"},
      {"\xE5\xBC" "a", "", "invalid UTF-8"},
      {"\xED\xA0\x80", "", "invalid UTF-8"},  // a surrogate
      // Pairs of three-byte sequences (most of the CJK range), the second of
      // a pair broken in each way.
      {"\xE5\xBC\xA0\xE4\xB8\x89", "\xE5\xBC\xA0\xE4\xB8\x89", nullptr},  // 张三
      {"\xE5\xBC\xA0\xE4\xB8" "a", "", "invalid UTF-8"},
      {"\xE5\xBC\xA0\xED\xA0\x80", "", "invalid UTF-8"},
      {"\xE5\xBC\xA0\xE0\x80\x80", "", "invalid UTF-8"},  // overlong
      {"\xE5\xBC\xA0\xEF\xBC\x81", "\xE5\xBC\xA0\xEF\xBC\x81", nullptr},  // 张！
  };
  for (size_t before = 0; before <= 70; ++before) {
    for (auto& piece : pieces) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{20}}) {
        std::string body = std::string(before, 'a') + piece.text + std::string(after, 'b');
        std::string text = "{\"P\": {\"name\": \"" + body + "\"}}";
        Datafile<Data_Province> t("data_province");
        try {
          t.LoadFromText(text);
          EXPECT_EQ(piece.error, nullptr) << before << " " << after << " " << piece.text;
          if (!piece.error) {
            EXPECT_EQ(t.Get("P").name, std::string(before, 'a') + piece.value + std::string(after, 'b'))
                << before << " " << after;
          }
        } catch (const DataError& e) {
          ASSERT_NE(piece.error, nullptr) << before << " " << after << ": " << e.what();
          EXPECT_NE(std::string(e.what()).find(piece.error), std::string::npos) << e.what();
        }
      }
    }
  }
  // A text that ends inside a string, at every length.
  for (size_t n = 0; n <= 70; ++n) {
    Datafile<Data_Province> t("data_province");
    try {
      t.LoadFromText("{\"P\": {\"name\": \"" + std::string(n, 'a'));
      ADD_FAILURE() << "accepted " << n;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("JSON syntax error: the text ends inside a string"), std::string::npos)
          << e.what();
    }
  }
}

// Nesting is bounded: an unknown member nested to the limit reads, one level
// more is an error naming the record and the member, and 70,000 levels are
// the same error, not a deep recursion.
TEST(DataJson, NestingIsBounded) {
  auto nested = [](int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); };
  // The table's object and the record take two levels.
  const int inRecord = JsonMapper::kMaxDepth - 2;
  Datafile<Data_Res> fits("data_res");
  fits.LoadFromText("{\"R\": {\"extra\": " + nested(inRecord) + ", \"count\": 3}}");
  EXPECT_EQ(fits.Get("R").count, 3);
  for (int levels : {inRecord + 1, 70000}) {
    Datafile<Data_Res> deep("data_res");
    try {
      deep.LoadFromText("{\"R\": {\"extra\": " + nested(levels) + ", \"count\": 3}}");
      ADD_FAILURE() << "accepted " << levels;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("table data_res: record \"R\", member \"extra\": JSON syntax error: nesting "
                                           "deeper than 256 levels"),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(ResourceManager::FromJsonText<nlohmann::ordered_json>(nested(JsonMapper::kMaxDepth), "deep").size(), 1u);
  EXPECT_THROW(ResourceManager::FromJsonText<nlohmann::ordered_json>(nested(70000), "deep"), DataError);
}
