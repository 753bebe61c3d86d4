// Reading tables and JSON text: order, defaults, strictness, and agreement
// with a reference JSON library on random documents.
#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/data/JsonReader.h"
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
      {"\xEF\xBB\xBF{\"s\": \"x\"}", "x"},
      {R"({"s": "\u5f20\u4e09"})", "张三"},
      {R"({"s": "张三"})", "张三"},
      {R"({"s": "a\"b\\c\/d\n\t"})", "a\"b\\c/d\n\t"},
      {R"({"s": "\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
      {R"({"s": null})", ""},
  };
  for (auto& c : cases) {
    JsonReader r(c.text);
    auto obj = r.BeginObject();
    std::string key;
    ASSERT_TRUE(obj.Next(key));
    std::string value;
    json_detail::ReadValue(r, value);
    EXPECT_EQ(value, c.expected) << c.text;
    EXPECT_FALSE(obj.Next(key));
    r.ExpectEnd();
  }
  for (const char* bad : {R"({"s": "\ud83d"})", R"({"s": "\x"})", "{\"s\": \"a\nb\"}", R"({"s": "\u12"})"}) {
    JsonReader r(bad);
    auto obj = r.BeginObject();
    std::string key, value;
    obj.Next(key);
    EXPECT_THROW(r.ReadString(value), JsonSyntaxError) << bad;
  }
}

namespace {
// A random JSON value of strings (with escapes and non-ASCII), integers,
// flags, nulls, arrays and objects.
nlohmann::ordered_json RandomValue(std::mt19937& rng, int depth) {
  std::uniform_int_distribution<int> kind(0, depth > 3 ? 4 : 6);
  switch (kind(rng)) {
    case 0: {
      static const char* pieces[] = {"a", "张", "\"", "\\", "\n", "\x01", "/", "😀", "é", " ", "{", "]"};
      std::string s;
      int n = std::uniform_int_distribution<int>(0, 8)(rng);
      for (int i = 0; i < n; ++i) s += pieces[std::uniform_int_distribution<int>(0, 11)(rng)];
      return s;
    }
    case 1: return std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(rng);
    case 2: return std::uniform_int_distribution<int>(0, 1)(rng) == 1;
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

// Rebuilds a value with the pull reader, to compare with the original.
nlohmann::ordered_json Rebuild(JsonReader& r) {
  switch (r.Peek()) {
    case JsonReader::Kind::Object: {
      auto o = nlohmann::ordered_json::object();
      std::string key;
      auto obj = r.BeginObject();
      while (obj.Next(key)) o[key] = Rebuild(r);
      return o;
    }
    case JsonReader::Kind::Array: {
      auto a = nlohmann::ordered_json::array();
      auto arr = r.BeginArray();
      while (arr.Next()) a.push_back(Rebuild(r));
      return a;
    }
    case JsonReader::Kind::String: {
      std::string s;
      r.ReadString(s);
      return s;
    }
    case JsonReader::Kind::Number: {
      int32_t v = 0;
      EXPECT_TRUE(r.ReadInt32(v));
      return v;
    }
    case JsonReader::Kind::Bool: return r.ReadBool();
    case JsonReader::Kind::Null: r.ReadNull(); return nullptr;
    case JsonReader::Kind::End: break;
  }
  ADD_FAILURE() << "unexpected end";
  return nullptr;
}
}  // namespace

TEST(DataJson, ReaderAgreesWithReferenceOnRandomDocuments) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 300; ++i) {
    nlohmann::ordered_json doc = RandomValue(rng, 0);
    for (bool ascii : {false, true}) {
      std::string text = doc.dump(i % 2 ? 2 : -1, ' ', ascii);
      JsonReader r(text);
      nlohmann::ordered_json back = Rebuild(r);
      r.ExpectEnd();
      ASSERT_EQ(back, doc) << text;
    }
  }
}
