/*
 * Describes the rows of the data tables as plain structs, each with a list that ties JSON keys to
 * its members. TypeName leads to the table, and Fields() returns a tuple of key and member-pointer
 * pairs through which generic code can fill a record without knowing its type. A new column
 * therefore needs both a member and a pair in Fields(). The id that the comments mention is not a
 * member, so a record alone does not tell its id. DataObject has no virtual destructor, so a
 * record must not be deleted through a pointer to it.
 */
#pragma once
// The record types of the data tables. Records are plain, read-only values:
// a text the file omits is empty, an integer 0, a flag false. Fields are
// spelled as the tables spell them, in declaration order; `TypeName` is the
// record type's name, whose lower-case form names the table file. Texts are
// DataText: a loaded table keeps them in one block of its own.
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
  // GameManager keys its registry by the lower-case form, here "audio_bgm". Two types whose names
  // differ only in case would share a key, and the second registration would throw DataError.
  static constexpr std::string_view TypeName = "Audio_BGM";
  DataText file;
  DataText name;
  DataText description;
  // Each pair holds a pointer to member, not a value, so one list serves all records of the type.
  // The function is static and adds nothing to a record's size.
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("file", &Audio_BGM::file),
                           JsonField("name", &Audio_BGM::name),
                           JsonField("description", &Audio_BGM::description));
  }
};

// Sound effects: id = the sound key that the audio service plays.
struct Audio_SE : DataObject {
  // A type of its own although its fields equal those of Audio_BGM: the registry keeps one table
  // per type name, so the key "End" can stand in both, once as music and once as a sound.
  static constexpr std::string_view TypeName = "Audio_SE";
  DataText file;
  DataText name;
  DataText description;
  // The pointers must name Audio_SE: a pointer to an Audio_BGM member cannot be applied to an
  // Audio_SE object.
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("file", &Audio_SE::file),
                           JsonField("name", &Audio_SE::name),
                           JsonField("description", &Audio_SE::description));
  }
};

// Display vocabulary: id = a vocabulary key (mode captions, buff rule templates).
struct Data_Vocab : DataObject {
  // Buff cards refer to this table through Data_Buff::rule, so renaming the id of a rule template
  // means changing the buff rows as well.
  static constexpr std::string_view TypeName = "Data_Vocab";
  DataText text;
  DataText attached;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("text", &Data_Vocab::text),
                           JsonField("attached", &Data_Vocab::attached));
  }
};

// Lists of text: id = a list key ("Sur_0001" surnames, "Sur_0002" timelines, "Sur_0003" given names).
struct Data_Surname : DataObject {
  static constexpr std::string_view TypeName = "Data_Surname";
  DataText file;
  // One record carries the whole list of its id. A row without this key leaves the vector empty,
  // so check the size before picking an entry.
  std::vector<DataText> content;
  // The pairs differ in type, one for a text and one for a vector of texts. A tuple can hold both,
  // and `auto` spares spelling its type out.
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("file", &Data_Surname::file),
                           JsonField("content", &Data_Surname::content));
  }
};

// Avatars: id = avatar id.
struct Data_Profile : DataObject {
  static constexpr std::string_view TypeName = "Data_Profile";
  DataText name;
  DataText file;
  // Both members are DataText, so exchanged pointers would still compile and would put each text
  // in the other's place.
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("name", &Data_Profile::name),
                           JsonField("file", &Data_Profile::file));
  }
};

// Exam provinces: id = province id (the run's region).
struct Data_Province : DataObject {
  static constexpr std::string_view TypeName = "Data_Province";
  DataText name;
  DataText full_name;
  // The initialiser matters: without it, a default-initialised record would hold an indeterminate
  // integer when the row omits the key. The same goes for the other integers and flags below.
  int32_t renshu_offset = 0;
  // Signed, so a row can shift down as well as up, for example with -5.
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
  DataText key;
  // The numbered members are separate keys in the table, not a list. A row that uses fewer than
  // five leaves the rest empty, so test a slot before using it.
  DataText lookup1;
  DataText lookup2;
  DataText lookup3;
  DataText lookup4;
  DataText lookup5;
  DataText url1;
  DataText url2;
  DataText url3;
  DataText url4;
  DataText url5;
  // Eleven pairs: the key, five lookups and five urls. A sixth of either kind needs a new member
  // and a new pair.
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
  // Camel case, unlike most multi-word fields here, because the member follows the spelling of the
  // table's key.
  int32_t cardCount = 0;
  int32_t adCount = 0;
  DataText name;
  DataText caption;
  // The key strings are what must match the table; renaming a member alone changes only the
  // pointer beside its key.
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("cardCount", &Data_Mode::cardCount),
                           JsonField("adCount", &Data_Mode::adCount),
                           JsonField("name", &Data_Mode::name),
                           JsonField("caption", &Data_Mode::caption));
  }
};

// Resources: id = "Res_" + four digits, consecutive from 0001.
struct Data_Res : DataObject {
  // The number in the id is padded with zeros to four digits: resource 12 is "Res_0012".
  // Data_Task::cond_resID refers to these ids.
  static constexpr std::string_view TypeName = "Data_Res";
  DataText mode1;
  DataText mode2;
  DataText name;
  DataText type_id;
  // A row that omits the key and a row that says 0 give the same record; the two cannot be told
  // apart after loading.
  int32_t count = 0;
  DataText icon;
  DataText picture;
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
  // With the tutorial starting at 0049, the other nodes take 0001 to 0048, which is 48 records.
  // Adding one to them would move the tutorial's first id.
  static constexpr std::string_view TypeName = "Data_TimeNode";
  DataText icon;
  DataText mode;
  DataText label;
  DataText content;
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
  // Since the length is what counts, a segment with three entries has length 3 whatever the texts
  // say. Removing an entry that looks unused shortens the segment; omitting the key gives length
  // 0.
  std::vector<DataText> nodes;
  // Even a single field is wrapped in a tuple, so code that walks Fields() meets the same shape
  // for each record type.
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("nodes", &Data_TimeLine::nodes));
  }
};

// Buff cards: `rule` names an Enum_RuleBuff value and the vocabulary key of the card text.
struct Data_Buff : DataObject {
  static constexpr std::string_view TypeName = "Data_Buff";
  // The same text serves two look-ups, the enum value and the vocabulary entry, so a new rule
  // needs both.
  DataText rule;
  DataText condition;
  // Unused slots among res_a to res_c stay empty and unused numbers stay 0, which lets rules with
  // different needs share one record layout.
  DataText res_a;
  DataText res_b;
  DataText res_c;
  int32_t value_x = 0;
  int32_t value_y = 0;
  int32_t value_z = 0;
  DataText caption;
  // The three value pairs have the same type, so the compiler will not notice if value_x and
  // value_y trade pointers.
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
  // Shares eight fields with Data_Buff, but has `cost` where that has `condition`. The rule texts
  // are not interchangeable: these are lower-case effect keys, not Enum_RuleBuff names.
  static constexpr std::string_view TypeName = "Data_Effect";
  // A card whose row omits the cost loads with 0, the same as one that states 0.
  int32_t cost = 0;
  DataText rule;
  DataText res_a;
  DataText res_b;
  DataText res_c;
  int32_t value_x = 0;
  int32_t value_y = 0;
  int32_t value_z = 0;
  DataText caption;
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
  DataText title;
  DataText cond_caption;
  // Kept as plain text, for example "Res_0003". The type does not tie it to Data_Res, so a
  // mistyped id still loads.
  DataText cond_resID;
  // With cond_resID "Res_0003", a count of 2 and an award_score of 50, two cards of that resource
  // earn 50. An omitted count loads as 0.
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
  DataText name;
  int32_t star = 0;
  // Nothing in the record enforces min <= max; a row that gives only `min` as 600 loads with `max`
  // at 0.
  int32_t min = 0;
  int32_t max = 0;
  DataText bg_type;
  // `star`, `min` and `max` are all int32_t, so a pair with the wrong pointer compiles and loads a
  // wrong band.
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
  DataText name;
  DataText province;
  DataText city;
  // The match is by equality, not a minimum: a school with star 3 is not offered to a run of grade
  // 4. A row without the key holds 0.
  int32_t star = 0;
  // Seven independent flags rather than one category, so a school can carry several at once. A row
  // needs to spell out only the true ones.
  bool is_priv = false;
  bool is_c9 = false;
  bool is_985 = false;
  bool is_211 = false;
  bool is_dfc = false;
  bool is_opos = false;
  bool is_univ = false;
  // Eleven pairs: three texts, `star` and the seven flags. The flags share the type bool, so check
  // each key against its pointer when adding one.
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
  // With no table registered under this name, GameManager::HasData gives false for the type and
  // FindData throws DataError.
  static constexpr std::string_view TypeName = "Data_Achievement";
  DataText title;
  DataText picture;
  DataText caption;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("title", &Data_Achievement::title),
                           JsonField("picture", &Data_Achievement::picture),
                           JsonField("caption", &Data_Achievement::caption));
  }
};

// Declares texts and two integers for a record without a table. The second number is spelled
// `ref_value`, although it follows `res_id`; the key in Fields() uses the same spelling.
struct Data_Happen : DataObject {
  static constexpr std::string_view TypeName = "Data_Happen";
  DataText buff_id;
  int32_t buff_value = 0;
  DataText res_id;
  int32_t ref_value = 0;
  DataText title;
  DataText caption;
  // `yes` and `no` are texts, not flags, so they cannot be tested as booleans.
  DataText yes;
  DataText no;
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

// Like the other table-less formats, it still lists its fields, so it has the same form as the
// loaded record types.
struct Data_Item : DataObject {
  static constexpr std::string_view TypeName = "Data_Item";
  DataText name;
  DataText caption;
  int32_t ad = 0;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("name", &Data_Item::name),
                           JsonField("caption", &Data_Item::caption),
                           JsonField("ad", &Data_Item::ad));
  }
};

// Separate from UnivCfg_Univ, the school record that the game offers from. `rank` is text here, so
// ordering by it would be alphabetical, with "10" before "9".
struct Data_School : DataObject {
  static constexpr std::string_view TypeName = "Data_School";
  DataText icon;
  DataText name;
  DataText rank;
  static constexpr auto Fields() {
    return std::make_tuple(JsonField("icon", &Data_School::icon),
                           JsonField("name", &Data_School::name),
                           JsonField("rank", &Data_School::rank));
  }
};
