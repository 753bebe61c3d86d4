#pragma once
// The record types of the data tables. Records are plain, read-only values:
// a text the file omits is empty, an integer 0, a flag false. Fields are
// spelled as the tables spell them, in declaration order; `TypeName` is the
// record type's name, whose lower-case form names the table file.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "examyear/data/JsonFields.h"

// The empty base of every record type.
struct DataObject {};

// Music: id = the music key that the audio service plays.
struct Audio_BGM : DataObject {
  static constexpr std::string_view TypeName = "Audio_BGM";
  std::string file;
  std::string name;
  std::string description;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("file", &Audio_BGM::file),
                           JsonField("name", &Audio_BGM::name),
                           JsonField("description", &Audio_BGM::description));
  }
};

// Sound effects: id = the sound key that the audio service plays.
struct Audio_SE : DataObject {
  static constexpr std::string_view TypeName = "Audio_SE";
  std::string file;
  std::string name;
  std::string description;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("file", &Audio_SE::file),
                           JsonField("name", &Audio_SE::name),
                           JsonField("description", &Audio_SE::description));
  }
};

// Display vocabulary: id = a vocabulary key (mode captions, buff rule templates).
struct Data_Vocab : DataObject {
  static constexpr std::string_view TypeName = "Data_Vocab";
  std::string text;
  std::string attached;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("text", &Data_Vocab::text),
                           JsonField("attached", &Data_Vocab::attached));
  }
};

// Lists of text: id = a list key ("Sur_0001" surnames, "Sur_0002" timelines, "Sur_0003" given names).
struct Data_Surname : DataObject {
  static constexpr std::string_view TypeName = "Data_Surname";
  std::string file;
  std::vector<std::string> content;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("file", &Data_Surname::file),
                           JsonField("content", &Data_Surname::content));
  }
};

// Avatars: id = avatar id.
struct Data_Profile : DataObject {
  static constexpr std::string_view TypeName = "Data_Profile";
  std::string name;
  std::string file;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("name", &Data_Profile::name),
                           JsonField("file", &Data_Profile::file));
  }
};

// Exam provinces: id = province id (the run's region).
struct Data_Province : DataObject {
  static constexpr std::string_view TypeName = "Data_Province";
  std::string name;
  std::string full_name;
  int32_t renshu_offset = 0;
  int32_t fenshu_offset = 0;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("name", &Data_Province::name),
                           JsonField("full_name", &Data_Province::full_name),
                           JsonField("renshu_offset", &Data_Province::renshu_offset),
                           JsonField("fenshu_offset", &Data_Province::fenshu_offset));
  }
};

// Web request configuration: id = request id ("Req_0002" region, "Req_0003" time).
struct Data_Request : DataObject {
  static constexpr std::string_view TypeName = "Data_Request";
  std::string key;
  std::string lookup1;
  std::string lookup2;
  std::string lookup3;
  std::string lookup4;
  std::string lookup5;
  std::string url1;
  std::string url2;
  std::string url3;
  std::string url4;
  std::string url5;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("key", &Data_Request::key),
                           JsonField("lookup1", &Data_Request::lookup1),
                           JsonField("lookup2", &Data_Request::lookup2),
                           JsonField("lookup3", &Data_Request::lookup3),
                           JsonField("lookup4", &Data_Request::lookup4),
                           JsonField("lookup5", &Data_Request::lookup5),
                           JsonField("url1", &Data_Request::url1),
                           JsonField("url2", &Data_Request::url2),
                           JsonField("url3", &Data_Request::url3),
                           JsonField("url4", &Data_Request::url4),
                           JsonField("url5", &Data_Request::url5));
  }
};

// Deal modes: id = the deal mode's name ("normal", "tutorial", ...).
struct Data_Mode : DataObject {
  static constexpr std::string_view TypeName = "Data_Mode";
  int32_t cardCount = 0;
  int32_t adCount = 0;
  std::string name;
  std::string caption;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("cardCount", &Data_Mode::cardCount),
                           JsonField("adCount", &Data_Mode::adCount),
                           JsonField("name", &Data_Mode::name),
                           JsonField("caption", &Data_Mode::caption));
  }
};

// Resources: id = "Res_" + four digits, consecutive from 0001.
struct Data_Res : DataObject {
  static constexpr std::string_view TypeName = "Data_Res";
  std::string mode1;
  std::string mode2;
  std::string name;
  std::string type_id;
  int32_t count = 0;
  std::string icon;
  std::string picture;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("mode1", &Data_Res::mode1),
                           JsonField("mode2", &Data_Res::mode2),
                           JsonField("name", &Data_Res::name),
                           JsonField("type_id", &Data_Res::type_id),
                           JsonField("count", &Data_Res::count),
                           JsonField("icon", &Data_Res::icon),
                           JsonField("picture", &Data_Res::picture));
  }
};

// Time nodes: id = "Tnode_" + four digits, consecutive from 0001; the tutorial's follow from 0049.
struct Data_TimeNode : DataObject {
  static constexpr std::string_view TypeName = "Data_TimeNode";
  std::string icon;
  std::string mode;
  std::string label;
  std::string content;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("icon", &Data_TimeNode::icon),
                           JsonField("mode", &Data_TimeNode::mode),
                           JsonField("label", &Data_TimeNode::label),
                           JsonField("content", &Data_TimeNode::content));
  }
};

// Timeline segments: only the length of `nodes` is read.
struct Data_TimeLine : DataObject {
  static constexpr std::string_view TypeName = "Data_TimeLine";
  std::vector<std::string> nodes;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("nodes", &Data_TimeLine::nodes));
  }
};

// Buff cards: `rule` names an Enum_RuleBuff value and the vocabulary key of the card text.
struct Data_Buff : DataObject {
  static constexpr std::string_view TypeName = "Data_Buff";
  std::string rule;
  std::string condition;
  std::string res_a;
  std::string res_b;
  std::string res_c;
  int32_t value_x = 0;
  int32_t value_y = 0;
  int32_t value_z = 0;
  std::string caption;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("rule", &Data_Buff::rule),
                           JsonField("condition", &Data_Buff::condition),
                           JsonField("res_a", &Data_Buff::res_a),
                           JsonField("res_b", &Data_Buff::res_b),
                           JsonField("res_c", &Data_Buff::res_c),
                           JsonField("value_x", &Data_Buff::value_x),
                           JsonField("value_y", &Data_Buff::value_y),
                           JsonField("value_z", &Data_Buff::value_z),
                           JsonField("caption", &Data_Buff::caption));
  }
};

// Effect cards: `rule` is an effect rule key in lower case.
struct Data_Effect : DataObject {
  static constexpr std::string_view TypeName = "Data_Effect";
  int32_t cost = 0;
  std::string rule;
  std::string res_a;
  std::string res_b;
  std::string res_c;
  int32_t value_x = 0;
  int32_t value_y = 0;
  int32_t value_z = 0;
  std::string caption;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("cost", &Data_Effect::cost),
                           JsonField("rule", &Data_Effect::rule),
                           JsonField("res_a", &Data_Effect::res_a),
                           JsonField("res_b", &Data_Effect::res_b),
                           JsonField("res_c", &Data_Effect::res_c),
                           JsonField("value_x", &Data_Effect::value_x),
                           JsonField("value_y", &Data_Effect::value_y),
                           JsonField("value_z", &Data_Effect::value_z),
                           JsonField("caption", &Data_Effect::caption));
  }
};

// Tasks: collect `cond_resCount` cards of `cond_resID` for `award_score`.
struct Data_Task : DataObject {
  static constexpr std::string_view TypeName = "Data_Task";
  std::string title;
  std::string cond_caption;
  std::string cond_resID;
  int32_t cond_resCount = 0;
  int32_t cond_time = 0;
  int32_t award_score = 0;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("title", &Data_Task::title),
                           JsonField("cond_caption", &Data_Task::cond_caption),
                           JsonField("cond_resID", &Data_Task::cond_resID),
                           JsonField("cond_resCount", &Data_Task::cond_resCount),
                           JsonField("cond_time", &Data_Task::cond_time),
                           JsonField("award_score", &Data_Task::award_score));
  }
};

// Score bands and admission lines: id = "Rank_" + four digits.
struct Data_Rank : DataObject {
  static constexpr std::string_view TypeName = "Data_Rank";
  std::string name;
  int32_t star = 0;
  int32_t min = 0;
  int32_t max = 0;
  std::string bg_type;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("name", &Data_Rank::name),
                           JsonField("star", &Data_Rank::star),
                           JsonField("min", &Data_Rank::min),
                           JsonField("max", &Data_Rank::max),
                           JsonField("bg_type", &Data_Rank::bg_type));
  }
};

// Schools: offered when `star` equals the run's grade.
struct UnivCfg_Univ : DataObject {
  static constexpr std::string_view TypeName = "UnivCfg_Univ";
  std::string name;
  std::string province;
  std::string city;
  int32_t star = 0;
  bool is_priv = false;
  bool is_c9 = false;
  bool is_985 = false;
  bool is_211 = false;
  bool is_dfc = false;
  bool is_opos = false;
  bool is_univ = false;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("name", &UnivCfg_Univ::name),
                           JsonField("province", &UnivCfg_Univ::province),
                           JsonField("city", &UnivCfg_Univ::city),
                           JsonField("star", &UnivCfg_Univ::star),
                           JsonField("is_priv", &UnivCfg_Univ::is_priv),
                           JsonField("is_c9", &UnivCfg_Univ::is_c9),
                           JsonField("is_985", &UnivCfg_Univ::is_985),
                           JsonField("is_211", &UnivCfg_Univ::is_211),
                           JsonField("is_dfc", &UnivCfg_Univ::is_dfc),
                           JsonField("is_opos", &UnivCfg_Univ::is_opos),
                           JsonField("is_univ", &UnivCfg_Univ::is_univ));
  }
};

// Declared record formats that have no table and are never loaded.
struct Data_Achievement : DataObject {
  static constexpr std::string_view TypeName = "Data_Achievement";
  std::string title;
  std::string picture;
  std::string caption;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("title", &Data_Achievement::title),
                           JsonField("picture", &Data_Achievement::picture),
                           JsonField("caption", &Data_Achievement::caption));
  }
};

struct Data_Happen : DataObject {
  static constexpr std::string_view TypeName = "Data_Happen";
  std::string buff_id;
  int32_t buff_value = 0;
  std::string res_id;
  int32_t ref_value = 0;
  std::string title;
  std::string caption;
  std::string yes;
  std::string no;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("buff_id", &Data_Happen::buff_id),
                           JsonField("buff_value", &Data_Happen::buff_value),
                           JsonField("res_id", &Data_Happen::res_id),
                           JsonField("ref_value", &Data_Happen::ref_value),
                           JsonField("title", &Data_Happen::title),
                           JsonField("caption", &Data_Happen::caption),
                           JsonField("yes", &Data_Happen::yes),
                           JsonField("no", &Data_Happen::no));
  }
};

struct Data_Item : DataObject {
  static constexpr std::string_view TypeName = "Data_Item";
  std::string name;
  std::string caption;
  int32_t ad = 0;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("name", &Data_Item::name),
                           JsonField("caption", &Data_Item::caption),
                           JsonField("ad", &Data_Item::ad));
  }
};

struct Data_School : DataObject {
  static constexpr std::string_view TypeName = "Data_School";
  std::string icon;
  std::string name;
  std::string rank;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("icon", &Data_School::icon),
                           JsonField("name", &Data_School::name),
                           JsonField("rank", &Data_School::rank));
  }
};
