/*
 * Checks the sixteen game tables for values and cross-references that the game could not play, and
 * gathers what it finds in a report. LoadAndCheck first looks at the table folders, then loads
 * each table, and goes on to Check only when all have loaded, because the rules look across
 * tables. Check runs a Checker, whose methods each cover one table or subject and append to one
 * shared report through Fail. A fault does not stop the run, so one pass lists them together;
 * where a missing record is reported by one method, others skip it. RunContentCheckCommand prints
 * the result and turns it into an exit code.
 */
#include "examyear/run/ContentCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>

#include "engine/assets/Assets.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/AudioKeys.h"
#include "examyear/data/ResourcePaths.h"
#include "examyear/run/BuffScore.h"
#include "examyear/run/EffectRuleCommander.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/GameStatus.h"
#include "examyear/run/TutorialScript.h"

namespace ContentCheck {

// Leaves out the parts that are empty, so a fault of a whole table reads "table t: message" and
// one of a record adds its id and field.
std::string Issue::ToText() const {
  std::string s = "table " + table;
  if (!id.empty()) s += ", id " + id;
  if (!field.empty()) s += ", field " + field;
  return s + ": " + message;
}

std::string Report::ToText() const {
  std::string s;
  for (auto& i : issues) s += i.ToText() + "\n";
  return s;
}

// Matches all three parts exactly: an empty id or field finds issues reported without one, it is
// not a wildcard.
bool Report::Has(const std::string& table, const std::string& id, const std::string& field) const {
  return std::any_of(issues.begin(), issues.end(),
                     [&](const Issue& i) { return i.table == table && i.id == id && i.field == field; });
}

// Stores pointers into the root's tables and copies nothing, so the root must outlive the result
// and every check made with it.
Tables Tables::FromRegistry(const GameManager& root) {
  Tables t;
  t.bgm = &root.FindData<Audio_BGM>();
  t.se = &root.FindData<Audio_SE>();
  t.vocab = &root.FindData<Data_Vocab>();
  t.surname = &root.FindData<Data_Surname>();
  t.profile = &root.FindData<Data_Profile>();
  t.province = &root.FindData<Data_Province>();
  t.request = &root.FindData<Data_Request>();
  t.mode = &root.FindData<Data_Mode>();
  t.res = &root.FindData<Data_Res>();
  t.timenode = &root.FindData<Data_TimeNode>();
  t.timeline = &root.FindData<Data_TimeLine>();
  t.buff = &root.FindData<Data_Buff>();
  t.effect = &root.FindData<Data_Effect>();
  t.task = &root.FindData<Data_Task>();
  t.rank = &root.FindData<Data_Rank>();
  t.univ = &root.FindData<UnivCfg_Univ>();
  return t;
}

namespace {

// The bound on the number of resources that Resources() demands, whatever the ids are.
constexpr int kNamedResources = 9;     // Res_0001 to Res_0009 are named by the awards and the tutorial
// Every grade the exam gives fills at least two pages of the school list
// (five a page), so the placement is a real choice.
constexpr int kMinSchoolsPerGrade = 10;

// What the game can hold and play. The content's own values are far inside
// (a resource's count is 24 to 26, a mode deals 1 to 3 cards, rule values
// run to 40); the bounds keep piles, deals and rule terms of a run small.
constexpr int32_t kMaxResCount = 1000;  // cards of one resource in the pile
constexpr int32_t kMaxCardCount = 20;   // cards one mode deals
constexpr int32_t kMaxAdCount = 100;
constexpr int32_t kMaxRuleValue = 1000;  // buff and effect values, effect costs
constexpr int32_t kMaxTaskCount = 1000;  // resources a task asks for
constexpr int32_t kMaxTaskTime = 1000;   // nodes a task runs
constexpr int32_t kMaxOffset = 1000000;  // province offsets, rank bounds

// One run over one set of tables. The methods share the tables t and the report m_report and can
// be read on their own; their order in Run is the order of the issues in the report.
class Checker {
 public:
  explicit Checker(const Tables& t) : t(t) {}

  // Moves the report out at the end, so a Checker serves for a single Run.
  Report Run() {
    Audio();
    Vocab();
    Surnames();
    Profiles();
    Provinces();
    Requests();
    Modes();
    Resources();
    TimeNodes();
    Timelines();
    Buffs();
    BuffTexts();
    Effects();
    Tasks();
    Ranks();
    Curve();
    Schools();
    Tutorial();
    return std::move(m_report);
  }

 private:
  void Fail(const std::string& table, const std::string& id, const std::string& field, const std::string& message) {
    m_report.issues.push_back({table, id, field, message});
  }
  // True when the resource table has the id; it says nothing about a run's held resources.
  bool Held(std::string_view id) const { return t.res->Dict.contains(id); }
  // A number field within [lo, hi].
  void Bound(const std::string& table, const std::string& id, const char* field, int32_t value, int32_t lo,
             int32_t hi) {
    // Both ends are allowed: 1000 passes a bound of 0 to 1000, 1001 fails.
    if (value >= lo && value <= hi) return;
    std::string message = "is ";
    message += std::to_string(value);
    message += ", outside " + std::to_string(lo) + " to " + std::to_string(hi);
    Fail(table, id, field, message);
  }

  // Goes from the keys the game plays to the table, so extra records in the table are not looked
  // at. Only the file name's presence is tested, not the file itself.
  void Audio() {
    for (auto key : AudioKeys::Music) {
      const Audio_BGM* r = t.bgm->Dict.find(std::string(key));
      if (!r) Fail(t.bgm->Name(), std::string(key), "", "the music key that the game plays is missing");
      else if (r->file.empty()) Fail(t.bgm->Name(), std::string(key), "file", "names no audio file");
    }
    for (auto key : AudioKeys::Sounds) {
      const Audio_SE* r = t.se->Dict.find(std::string(key));
      if (!r) Fail(t.se->Name(), std::string(key), "", "the sound key that the game plays is missing");
      else if (r->file.empty()) Fail(t.se->Name(), std::string(key), "file", "names no audio file");
    }
  }

  void Template(const std::string& table, const std::string& id, const std::string& field, std::string_view text) {
    // The checker of GameMethod answers with the fault as text, and the empty text means the
    // template is good.
    std::string fault = GameMethod::CheckCardTextTemplate(text);
    if (!fault.empty()) Fail(table, id, field, "card-text template: " + fault);
  }

  void Vocab() {
    // Counts through the enum's numbers, which works while the rules are numbered from 0 without
    // gaps and OneMinus is the last. A rule added after it would go unchecked.
    for (int r = 0; r <= static_cast<int>(Enum_RuleBuff::OneMinus); ++r) {
      std::string key = BuffScore::RuleName(static_cast<Enum_RuleBuff>(r));
      const Data_Vocab* v = t.vocab->Dict.find(key);
      if (!v) Fail(t.vocab->Name(), key, "", "the card-text template of the buff rule is missing");
      else Template(t.vocab->Name(), key, "text", v->text);
    }
  }

  void Surnames() {
    for (const char* id : {"Sur_0001", "Sur_0002", "Sur_0003"}) {
      const Data_Surname* s = t.surname->Dict.find(id);
      if (!s) Fail(t.surname->Name(), id, "", "the list that the game names is missing");
      else if (s->content.empty()) Fail(t.surname->Name(), id, "content", "the list is empty");
    }
  }

  void Profiles() {
    if (t.profile->Dict.empty()) Fail(t.profile->Name(), "", "", "there is no avatar");
    for (auto& [id, p] : t.profile->Dict)
      if (p.file.empty()) Fail(t.profile->Name(), id, "file", "names no picture");
  }

  void Provinces() {
    if (t.province->Dict.empty()) Fail(t.province->Name(), "", "", "there is no province");
    // Views into the records' names, which stay put because the tables are not changed during a
    // check.
    std::set<std::string_view> names;
    for (auto& [id, p] : t.province->Dict) {
      Bound(t.province->Name(), id, "renshu_offset", p.renshu_offset, -kMaxOffset, kMaxOffset);
      Bound(t.province->Name(), id, "fenshu_offset", p.fenshu_offset, -kMaxOffset, kMaxOffset);
      if (p.name.empty()) Fail(t.province->Name(), id, "name", "is empty");
      else if (!names.insert(p.name).second)
        Fail(t.province->Name(), id, "name", "\"" + p.name.str() + "\" names another province too: the filter could not tell them apart");
    }
  }

  void Requests() {
    for (const char* id : {"Req_0002", "Req_0003"}) {
      const Data_Request* r = t.request->Dict.find(id);
      if (!r) {
        Fail(t.request->Name(), id, "", "the request that the game names is missing");
        continue;
      }
      // One endpoint of the five is enough, since a request asks all that are given and takes the
      // first usable answer. The fault is put on url1 as the place to fill in.
      bool any = !r->url1.empty() || !r->url2.empty() || !r->url3.empty() || !r->url4.empty() || !r->url5.empty();
      if (!any) Fail(t.request->Name(), id, "url1", "no endpoint is given");
    }
  }

  void Modes() {
    // The modes named in code: the normal one, the tutorial's closing mode and the mode of each
    // tutorial view. Their ids are gathered first so that one loop tests them.
    std::vector<std::string> named = {"normal", std::string(TutorialScript::CLOSING_MODE)};
    for (const TutorialScript::View& v : TutorialScript::Views) named.emplace_back(v.modeID);
    for (const std::string& id : named)
      if (!t.mode->Dict.contains(id)) Fail(t.mode->Name(), id, "", "the deal mode that the game names is missing");
    for (auto& [id, m] : t.mode->Dict) {
      // A count of 0 is accepted for a mode in general; Tutorial() asks for at least 1 where a
      // tutorial node uses the mode.
      Bound(t.mode->Name(), id, "cardCount", m.cardCount, 0, kMaxCardCount);
      Bound(t.mode->Name(), id, "adCount", m.adCount, 0, kMaxAdCount);
    }
  }

  // Ids prefix + four digits, running from 0001 without gaps.
  template <class T>
  void Consecutive(const Datafile<T>& table, const std::string& prefix) {
    // seen[n]: the id prefix + n is there (only 1 to the record count matter).
    std::vector<char> seen(table.Dict.size() + 1, 0);
    for (auto& [id, r] : table.Dict) {
      // For prefix "Res_" an id must have 4 + 4 characters and start with the prefix; the loop
      // below then reads the digits, so "Res_0012" gives n = 12.
      bool ok = id.size() == prefix.size() + 4 && id.compare(0, prefix.size(), prefix) == 0;
      int n = 0;
      for (size_t i = prefix.size(); ok && i < id.size(); ++i) {
        ok = id[i] >= '0' && id[i] <= '9';
        n = n * 10 + (id[i] - '0');
      }
      if (!ok) {
        Fail(table.Name(), id, "", "the id is not " + prefix + " followed by four digits");
        continue;
      }
      // A number beyond the record count needs no mark, because it leaves a gap lower down. With
      // the records 0001, 0002 and 0005, the 5 is passed over and the loop below reports 0003 as
      // missing.
      if (static_cast<size_t>(n) < seen.size()) seen[static_cast<size_t>(n)] = 1;
    }
    for (int n = 1; n <= static_cast<int>(table.Dict.size()); ++n)
      if (!seen[static_cast<size_t>(n)])
        Fail(table.Name(), GameMethod::Pad4(prefix, n), "",
             "missing: the ids must run from " + prefix + "0001 without gaps");
  }

  // Code that draws or names resources builds their ids from numbers, hence the gapless ids and
  // the least count.
  void Resources() {
    Consecutive(*t.res, "Res_");
    if (t.res->Dict.size() < static_cast<size_t>(kNamedResources))
      Fail(t.res->Name(), GameMethod::Pad4("Res_", kNamedResources), "",
           "missing: resources Res_0001 to Res_0009 are named by the game");
    for (auto& [id, r] : t.res->Dict) {
      if (r.type_id.empty()) Fail(t.res->Name(), id, "type_id", "names no icon");
      Bound(t.res->Name(), id, "count", r.count, 0, kMaxResCount);
    }
  }

  void TimeNodes() {
    Consecutive(*t.timenode, "Tnode_");
    // The records hold the run's nodes first and the tutorial's after them, so a table of exactly
    // RUN_NODE_COUNT records has no tutorial and fails.
    if (t.timenode->Dict.size() <= static_cast<size_t>(GameMethod::RUN_NODE_COUNT))
      Fail(t.timenode->Name(), GameMethod::Pad4("Tnode_", GameMethod::RUN_NODE_COUNT + 1), "",
           "missing: the tutorial's nodes follow the run's " + std::to_string(GameMethod::RUN_NODE_COUNT));
    for (auto& [id, n] : t.timenode->Dict)
      if (!t.mode->Dict.contains(n.mode)) Fail(t.timenode->Name(), id, "mode", "\"" + n.mode + "\" is not a deal mode");
  }

  void Timelines() {
    const Data_Surname* order = t.surname->Dict.find("Sur_0002");
    if (!order) return;  // reported by Surnames
    // Adds up the nodes of the timelines in the order that Sur_0002 lists them. A timeline listed
    // twice counts twice; one that is missing is reported and adds nothing.
    long covered = 0;
    for (auto& key : order->content) {
      const Data_TimeLine* line = t.timeline->Dict.find(key);
      if (!line) {
        Fail(t.surname->Name(), "Sur_0002", "content", "\"" + key + "\" is not a timeline");
        continue;
      }
      if (line->nodes.empty()) Fail(t.timeline->Name(), key.str(), "nodes", "the timeline has no node");
      covered += static_cast<long>(line->nodes.size());
    }
    long nodes = static_cast<long>(t.timenode->Dict.size());
    // The run and the tutorial are counted separately and the longer one decides. If
    // RUN_NODE_COUNT were 20, a table of 32 records would give 20 and 12, so the timelines would
    // have to cover 20 nodes.
    long runNodes = std::min<long>(nodes, GameMethod::RUN_NODE_COUNT);
    long tutorialNodes = std::max<long>(0, nodes - GameMethod::RUN_NODE_COUNT);
    long needed = std::max(runNodes, tutorialNodes);
    if (covered < needed)
      Fail(t.surname->Name(), "Sur_0002", "content",
           "the timelines cover " + std::to_string(covered) + " nodes, but the run and the tutorial reach node " +
               std::to_string(needed));
  }

  // A resource field: must be given (empty text when unused), and when it
  // is not empty it must be a held resource. `needed` fields must not be empty.
  // `position` is the record's place in its table.
  template <class T, int Field>
  void ResField(const Datafile<T>& table, size_t position, const std::string& id, std::string_view value,
                bool needed, bool tutorial) {
    static_assert(Field >= 0);
    // The field's name comes from the same index as the presence test below, so the report cannot
    // name another field than the one tested.
    static constexpr const char* field = json_detail::kFieldNames<T>[Field].data();
    // Asked of the table by position, because the value alone does not tell an omitted field from
    // one given as empty text.
    if (!table.HasFieldAt(position, Field)) {
      Fail(table.Name(), id, field, "is omitted; give the empty text when the rule needs no resource");
      return;
    }
    if (value.empty()) {
      if (needed) Fail(table.Name(), id, field, "is empty, but the rule reads it");
      return;
    }
    // The index serves two tests: a negative one means the id is unknown, and its size tells below
    // whether the tutorial has the resource.
    long held = t.res->Dict.index_of(value);
    if (held < 0) {
      Fail(table.Name(), id, field, "\"" + std::string(value) + "\" is not a resource id");
      return;
    }
    // Compares the place in the table, so this rests on the tutorial's resources being the first
    // RESOURCE_COUNT records.
    if (tutorial && held >= TutorialScript::RESOURCE_COUNT)
      Fail(table.Name(), id, field, "\"" + std::string(value) + "\" is not held in the tutorial (only Res_0001 to Res_0003)");
  }

  // Checks the rule's name first, since which resource fields must be filled depends on it. A
  // record with an unknown rule gets that one fault and no others from here.
  void Buffs() {
    static constexpr int a = JsonFieldIndexOf<Data_Buff>("res_a");
    static constexpr int b_ = JsonFieldIndexOf<Data_Buff>("res_b");
    static constexpr int c = JsonFieldIndexOf<Data_Buff>("res_c");
    std::string_view knownRule;  // the last rule name found to be one (records mostly repeat it)
    size_t position = 0;
    for (auto& [id, b] : t.buff->Dict) {
      // Advanced before any `continue`, so that the position stays in step with the record when
      // one is skipped.
      size_t at = position++;
      // The test for an empty rule is needed because knownRule starts empty too: without it an
      // empty rule at the head of the table would pass as known.
      if (b.rule.empty() || b.rule != knownRule) {
        if (!BuffScore::IsRuleName(b.rule)) {
          Fail(t.buff->Name(), id, "rule", "\"" + b.rule + "\" is not a buff rule");
          continue;
        }
        knownRule = b.rule;
      }
      Bound(t.buff->Name(), id, "value_x", b.value_x, -kMaxRuleValue, kMaxRuleValue);
      Bound(t.buff->Name(), id, "value_y", b.value_y, -kMaxRuleValue, kMaxRuleValue);
      Bound(t.buff->Name(), id, "value_z", b.value_z, -kMaxRuleValue, kMaxRuleValue);
      bool combine = b.rule == "Combine2" || b.rule == "Combine3";
      bool moreThan = b.rule == "MoreThan";
      bool tutorial = b.condition == "tutorial";
      // res_a is read by all the rules. res_b is needed by the combine rules, which compare it as
      // part of a set, and by MoreThan, which pays for it. An empty res_c is fine even for
      // Combine3, which then counts sets of two.
      ResField<Data_Buff, a>(*t.buff, at, id, b.res_a, true, tutorial);
      ResField<Data_Buff, b_>(*t.buff, at, id, b.res_b, combine || moreThan, tutorial);
      ResField<Data_Buff, c>(*t.buff, at, id, b.res_c, false, tutorial);
    }
  }

  // Tests the card text and the number bounds before the rule, so a record with an unknown rule
  // still has those faults reported.
  void Effects() {
    static constexpr int a = JsonFieldIndexOf<Data_Effect>("res_a");
    static constexpr int b = JsonFieldIndexOf<Data_Effect>("res_b");
    static constexpr int c = JsonFieldIndexOf<Data_Effect>("res_c");
    const auto& keys = EffectRuleCommander::RuleKeys();
    size_t position = 0;
    for (auto& [id, e] : t.effect->Dict) {
      size_t at = position++;
      Template(t.effect->Name(), id, "caption", e.caption);
      Bound(t.effect->Name(), id, "cost", e.cost, -kMaxRuleValue, kMaxRuleValue);
      Bound(t.effect->Name(), id, "value_x", e.value_x, -kMaxRuleValue, kMaxRuleValue);
      Bound(t.effect->Name(), id, "value_y", e.value_y, -kMaxRuleValue, kMaxRuleValue);
      Bound(t.effect->Name(), id, "value_z", e.value_z, -kMaxRuleValue, kMaxRuleValue);
      if (std::find(keys.begin(), keys.end(), e.rule) == keys.end()) {
        Fail(t.effect->Name(), id, "rule", "\"" + e.rule + "\" is not an effect rule");
        continue;
      }
      // Which resource fields a rule needs: two rules read all three, two read res_a alone, and
      // for the rest an empty field is accepted. A rule that reads more fields has to be added
      // here.
      bool abc = e.rule == "oneplusbetween" || e.rule == "growthree";
      bool aOnly = e.rule == "most" || e.rule == "cardpoint";
      // For this rule res_a holds an item's name, so the tests for a resource id would refuse good
      // records; hence the `continue` before them.
      if (e.rule == "item") {
        if (e.res_a.empty()) Fail(t.effect->Name(), id, "res_a", "is empty, but the item rule names its item here");
        continue;
      }
      ResField<Data_Effect, a>(*t.effect, at, id, e.res_a, abc || aOnly, false);
      ResField<Data_Effect, b>(*t.effect, at, id, e.res_b, abc, false);
      ResField<Data_Effect, c>(*t.effect, at, id, e.res_c, abc, false);
    }
  }

  void Tasks() {
    if (t.task->Dict.size() < 2)
      Fail(t.task->Name(), "", "", "at least two tasks are needed: the task window offers two different ones");
    for (auto& [id, k] : t.task->Dict) {
      if (!Held(k.cond_resID)) Fail(t.task->Name(), id, "cond_resID", "\"" + k.cond_resID + "\" is not a resource id");
      // Too small a count gets its own message, and the `else` keeps the same value from being
      // reported a second time by Bound.
      if (k.cond_resCount < 1) Fail(t.task->Name(), id, "cond_resCount", "must be at least 1");
      else Bound(t.task->Name(), id, "cond_resCount", k.cond_resCount, 1, kMaxTaskCount);
      Bound(t.task->Name(), id, "cond_time", k.cond_time, 0, kMaxTaskTime);
      // A task may take points away, but its award stays within one full score either way.
      Bound(t.task->Name(), id, "award_score", k.award_score, -BuffScore::MAX_SCORE, BuffScore::MAX_SCORE);
    }
  }

  // Covers the draw ranges of the ranks the exam names, then the stars: each grade that can be
  // given needs a picture and a proper name, and the two line records must stay clear of the
  // school grades.
  void Ranks() {
    for (auto& [id, r] : t.rank->Dict) {
      Bound(t.rank->Name(), id, "min", r.min, -kMaxOffset, kMaxOffset);
      Bound(t.rank->Name(), id, "max", r.max, -kMaxOffset, kMaxOffset);
    }
    // The ten tiers and the two line records. Other ranks in the table are held to the number
    // bounds above, but not to min < max.
    std::vector<std::string> ids;
    for (int i = 1; i <= 10; ++i) ids.push_back(GameMethod::Pad4("Rank_", i));
    ids.push_back("Rank_0012");
    ids.push_back("Rank_0014");
    for (auto& id : ids) {
      const Data_Rank* r = t.rank->Dict.find(id);
      // An equal min and max fails as well: from [5, 5) there is nothing to draw.
      if (!r) Fail(t.rank->Name(), id, "", "the rank that the exam names is missing");
      else if (r->min >= r->max) Fail(t.rank->Name(), id, "max", "must be above min: the draw is from [min, max)");
    }
    // Every grade the exam can give (the tiers' stars, and 0) has its star
    // picture and a name, found (first in table order) before the lines.
    std::set<int32_t> grades = {0};
    for (int i = 1; i <= 10; ++i)
      if (const Data_Rank* r = t.rank->Dict.find(GameMethod::Pad4("Rank_", i))) grades.insert(r->star);
    for (int32_t g : grades) {
      std::string picture = "Textures/ui_school_rankStar/ui_school_rankStar_" + std::to_string(g);
      if (!engine::Assets::Resolve(picture, {".svg", ".png"})) {
        // Finds the first tier with this star, to name a record in the report. The id stays empty
        // for grade 0 when no tier has that star.
        std::string id;
        for (int i = 1; i <= 10 && id.empty(); ++i)
          if (const Data_Rank* r = t.rank->Dict.find(GameMethod::Pad4("Rank_", i)); r && r->star == g)
            id = GameMethod::Pad4("Rank_", i);
        Fail(t.rank->Name(), id, "star", "grade " + std::to_string(g) + " has no star picture " + picture);
      }
      // Takes the first record with this star in table order and stops there. So moving records
      // can change the outcome: a line record placed before the tier with the same star would give
      // the grade its name.
      const Data_Rank* named = nullptr;
      std::string namedId;
      for (auto& [id, r] : t.rank->Dict)
        if (r.star == g) {
          named = &r;
          namedId = id;
          break;
        }
      if (!named)
        Fail(t.rank->Name(), "", "star", "no rank names grade " + std::to_string(g) + " for the school list");
      else if (namedId == "Rank_0012" || namedId == "Rank_0014")
        Fail(t.rank->Name(), namedId, "star", "a line record would name grade " + std::to_string(g));
      else if (named->name.empty())
        Fail(t.rank->Name(), namedId, "name", "grade " + std::to_string(g) + " is shown with this name, which is empty");
    }
    // Compares with the stars of the schools themselves, not with the exam's grades, and reports a
    // line once, at the first school that shares its star.
    for (const char* line : {"Rank_0012", "Rank_0014"})
      if (const Data_Rank* r = t.rank->Dict.find(line))
        for (auto& [id, u] : t.univ->Dict)
          if (u.star == r->star) {
            Fail(t.rank->Name(), line, "star", "a line's star is a school grade (" + std::to_string(r->star) + ")");
            break;
          }
  }

  void Curve() {
    // A curve given with the tables is used in place of the one from the settings, so that a
    // caller can check other values.
    ScoreCurve curve = t.curve ? *t.curve : ScoreCurve::FromSettings();
    std::string fault = curve.Check();
    if (!fault.empty()) Fail("settings", "", "exam_curve_peak", "the exam's score distribution: " + fault);
  }

  // Walks the schools once, testing name and province and counting schools per star, and then
  // compares the counts with the grades the exam can give.
  void Schools() {
    // Province names in a small hashed set; star grades in a short list
    // (there are a handful).
    std::vector<std::string_view> provinceSlots;
    size_t mask = 0;
    bool emptyName = false;  // an empty province name matches schools that give none
    {
      // The size is a power of two, so that `& mask` can stand for the remainder, and at least
      // twice the number of provinces. For 34 provinces it grows 16, 32, 64, 128. At least half of
      // the slots stay free, which is what ends the probe loops.
      size_t n = 16;
      while (n < t.province->Dict.size() * 2) n *= 2;
      provinceSlots.assign(n, std::string_view());
      mask = n - 1;
      for (auto& [id, p] : t.province->Dict) {
        if (p.name.empty()) {  // reported by Provinces; in the slots an empty name marks a free one
          emptyName = true;
          continue;
        }
        // Linear probing: from the hashed slot on, wrapping at the end, until a free slot or the
        // same name. A name that occurs twice lands in its own slot again.
        size_t s = NameHash(p.name) & mask;
        while (!provinceSlots[s].empty() && !TextEquals(provinceSlots[s], p.name)) s = (s + 1) & mask;
        provinceSlots[s] = p.name;
      }
    }
    auto isProvince = [&](std::string_view name) {
      // Must come before the probe, where an empty name stands for a free slot. A school without a
      // province passes only if some province has no name either.
      if (name.empty()) return emptyName;
      // Has no end condition of its own: it stops at the name or at the first free slot, and a
      // free one exists because the set is at most half full.
      for (size_t s = NameHash(name) & mask;; s = (s + 1) & mask) {
        if (provinceSlots[s].empty()) return false;
        if (TextEquals(provinceSlots[s], name)) return true;
      }
    };
    // Schools per star grade; the last grade found is kept (records of one
    // grade mostly follow each other).
    std::vector<std::pair<int32_t, int>> stars;
    size_t lastStar = 0;
    for (auto& [id, u] : t.univ->Dict) {
      // The list is searched only when the star differs from the last school's. The empty test
      // comes first because stars[lastStar] does not exist before the first school.
      if (stars.empty() || stars[lastStar].first != u.star) {
        const int32_t star = u.star;  // a structured binding is not captured (clang 14)
        auto it = std::find_if(stars.begin(), stars.end(), [&](const auto& e) { return e.first == star; });
        // The insertion may move the vector's storage, so `it` is taken anew from its result, and
        // the place is kept as an index rather than as an iterator.
        if (it == stars.end()) it = stars.insert(stars.end(), {star, 0});
        lastStar = static_cast<size_t>(it - stars.begin());
      }
      ++stars[lastStar].second;
      if (u.name.empty()) Fail(t.univ->Name(), id, "name", "is empty");
      if (!isProvince(u.province))
        Fail(t.univ->Name(), id, "province", "\"" + u.province + "\" is not the name of a province");
    }
    // Grades the exam can give: the stars of the ten tiers, and 0 when none matches.
    std::set<int32_t> grades = {0};
    for (int i = 1; i <= 10; ++i)
      if (const Data_Rank* r = t.rank->Dict.find(GameMethod::Pad4("Rank_", i))) grades.insert(r->star);
    // A grade that no school has counts 0 and is reported like any other shortage; stars the exam
    // cannot give are not held to the least number.
    for (int32_t g : grades) {
      auto it = std::find_if(stars.begin(), stars.end(), [&](const auto& e) { return e.first == g; });
      int n = it == stars.end() ? 0 : it->second;
      if (n < kMinSchoolsPerGrade)
        Fail(t.univ->Name(), "", "star",
             std::to_string(n) + " schools have star " + std::to_string(g) + ", a grade the exam can give; at least " +
                 std::to_string(kMinSchoolsPerGrade) + " are needed");
    }
  }

  // FNV-1a: province names are a few bytes long.
  // Province names are two to four characters (6 to 12 bytes): their first
  // eight bytes and their length, mixed, tell them apart; the probe
  // compares the whole name.
  static size_t NameHash(std::string_view s) {
    // Starts at 0 so that names shorter than eight bytes leave the rest of the word defined. The
    // callers sort out the empty name before hashing.
    uint64_t w = 0;
    std::memcpy(&w, s.data(), std::min<size_t>(s.size(), 8));
    // The length goes into the top byte, so two names that agree in their first eight bytes still
    // differ when their lengths do.
    uint64_t h = (w ^ (static_cast<uint64_t>(s.size()) << 56)) * 0x9E3779B97F4A7C15ull;
    // The multiplication mixes best into the high bits, while the callers keep the low ones
    // through the mask, so the high bits are folded down.
    return static_cast<size_t>(h ^ (h >> 29));
  }

  // The tutorial's nodes (records from RUN_NODE_COUNT + 1 on): nodes 1 to 5
  // deal their scripted lists on a tutorial view that the list fills, node
  // 1 on the first view; later nodes deal generated cards on a tutorial
  // view, up to the closing node, which is the last record and the only one
  // naming the closing mode. Each carries its lesson. The run's nodes name
  // no tutorial mode (the game screen has no such view).
  void Tutorial() {
    // Looks only at ids that begin with "BT_", the tutorial's buffs, for which rfind at position 0
    // is a prefix test. Other entries of the lists are not tested here.
    for (int n = 1; n <= TutorialScript::LIST_COUNT; ++n)
      for (const std::string& id : TutorialScript::ListIds(n))
        if (id.rfind("BT_", 0) == 0 && !t.buff->Dict.contains(id))
          Fail(t.buff->Name(), id, "", "the tutorial buff is missing");
    const int records = static_cast<int>(t.timenode->Dict.size());
    // Zero or negative when the table has no tutorial records; the loop then does not run, and
    // TimeNodes has reported the lack.
    const int nodes = records - GameMethod::RUN_NODE_COUNT;
    for (int n = 1; n <= nodes; ++n) {
      const std::string id = TutorialScript::NodeRecordId(n);
      const Data_TimeNode* node = t.timenode->Dict.find(id);
      if (!node) continue;  // reported by TimeNodes
      if (node->label.empty() || node->content.empty())
        Fail(t.timenode->Name(), id, node->label.empty() ? "label" : "content",
             "is empty: every tutorial node carries its lesson");
      const bool last = n == nodes;
      // The closing mode is settled before the view is looked up, and the last node is settled
      // here or just below, so the tests after these two blocks see ordinary tutorial nodes only.
      if (node->mode == TutorialScript::CLOSING_MODE) {
        if (!last) Fail(t.timenode->Name(), id, "mode", "the closing mode comes before the tutorial's last node");
        continue;
      }
      if (last) {
        Fail(t.timenode->Name(), id, "mode",
             "the tutorial's last node must be its closing mode \"" + std::string(TutorialScript::CLOSING_MODE) + "\"");
        continue;
      }
      const TutorialScript::View* view = TutorialScript::FindView(node->mode);
      if (!view) {
        Fail(t.timenode->Name(), id, "mode", "\"" + node->mode + "\" is not a view of the tutorial screen");
        continue;
      }
      if (n == 1 && node->mode != TutorialScript::FIRST_MODE)
        Fail(t.timenode->Name(), id, "mode",
             "the tutorial's first node is the view \"" + std::string(TutorialScript::FIRST_MODE) + "\"");
      const Data_Mode* mode = t.mode->Dict.find(node->mode);
      if (!mode) continue;  // reported by TimeNodes
      // Only the first LIST_COUNT nodes deal from a list, so only they can run short of cards for
      // the view.
      if (n <= TutorialScript::LIST_COUNT) {
        // The last list is topped up with generated cards, which count as part of its size. A view
        // of 5 slots would fail on a list of 4 cards and pass once one generated card is added.
        int size = static_cast<int>(TutorialScript::ListIds(n).size()) +
                   (n == TutorialScript::LIST_COUNT ? TutorialScript::GENERATED_IN_LAST_LIST : 0);
        if (view->slots > size)
          Fail(t.timenode->Name(), id, "mode",
               "the view \"" + node->mode + "\" has " + std::to_string(view->slots) +
                   " slots, but the tutorial's node " + std::to_string(n) + " deals from a list of " +
                   std::to_string(size) + " cards");
      }
      // Stricter than the bound in Modes(): the deal must bring at least one card and must fit the
      // slots of the view.
      if (mode->cardCount < 1 || mode->cardCount > view->slots)
        Fail(t.mode->Name(), node->mode.str(), "cardCount",
             "must be 1 to the view's " + std::to_string(view->slots) + " slots (the tutorial's node " +
                 std::to_string(n) + ")");
    }
    // The other direction: the run's own nodes must not name a mode that belongs to the tutorial.
    // The min keeps the loop inside a table that is too short.
    for (int n = 1; n <= std::min(records, static_cast<int>(GameMethod::RUN_NODE_COUNT)); ++n) {
      const Data_TimeNode* node = t.timenode->Dict.find(GameMethod::Pad4("Tnode_", n));
      if (node && (TutorialScript::FindView(node->mode) || node->mode == TutorialScript::CLOSING_MODE))
        Fail(t.timenode->Name(), GameMethod::Pad4("Tnode_", n), "mode",
             "\"" + node->mode + "\" is a tutorial mode; the game screen has no view for it");
    }
    TutorialBuffScores();
  }

  // A tutorial buff shows its lesson on the score: it gives points once the
  // player holds three of each of the tutorial's subjects.
  void TutorialBuffScores() {
    // A run state made for this test alone, so the score comes from the same code as in the game
    // and no real run is touched.
    GameStatus holding;
    for (const std::string& id : TutorialScript::ResourceIds()) holding.currentReses.insert_or_assign(id, 3);
    for (auto& [id, b] : t.buff->Dict) {
      // Buffs with an unknown rule are left out, since they would score 0 and earn a second
      // report.
      if (b.condition != "tutorial" || !BuffScore::IsRuleName(b.rule)) continue;
      // A Combine2 buff with value_x 5 passes, giving 3 sets * 5 = 15. A Minus buff with value_x 3
      // fails, since 3 - 3 leaves nothing to multiply.
      if (BuffScore::GetProcessingResult(holding, *t.buff, id) <= 0)
        Fail(t.buff->Name(), id, "value_x",
             "gives no points on three of each tutorial subject: its lesson would not show");
    }
  }

  // The template of a buff's rule reads only fields the buff fills, so the
  // card reads naturally: {0} to {2} a resource, {3} to {5} a number other
  // than 0.
  void BuffTexts() {
    static constexpr const char* resFields[] = {"res_a", "res_b", "res_c"};
    static constexpr const char* valueFields[] = {"value_x", "value_y", "value_z"};
    for (auto& [id, b] : t.buff->Dict) {
      const Data_Vocab* v = BuffScore::IsRuleName(b.rule) ? t.vocab->Dict.find(b.rule) : nullptr;
      if (!v) continue;  // reported by Buffs or Vocab
      const std::string_view res[] = {b.res_a, b.res_b, b.res_c};
      const int32_t values[] = {b.value_x, b.value_y, b.value_z};
      for (int k = 0; k < 6; ++k) {
        // Builds the mark for k, such as "{4}". The array has no terminating zero, so its length
        // of 3 must be passed along below.
        const char mark[] = {'{', static_cast<char>('0' + k), '}'};
        if (std::string_view(v->text).find(std::string_view(mark, 3)) == std::string_view::npos) continue;
        if (k < 3 && res[k].empty())
          Fail(t.buff->Name(), id, resFields[k], "is empty, but the card text of " + b.rule + " shows it");
        // Marks 3 to 5 stand for the three values, so {4} reads values[1], which is value_y.
        if (k >= 3 && values[k - 3] == 0)
          Fail(t.buff->Name(), id, valueFields[k - 3], "is 0, but the card text of " + b.rule + " shows it");
      }
    }
  }

  // A reference, not a copy: the Tables passed in must live until Run has returned.
  const Tables& t;
  Report m_report;
};

// The sixteen tables loaded on their own (without the root).
struct LoadedTables {
  // The tables are built in place from their type names but not loaded; Load is called on each
  // later. The order of the types is the order in which they load and in which View ties them.
  std::tuple<Datafile<Audio_BGM>, Datafile<Audio_SE>, Datafile<Data_Vocab>, Datafile<Data_Surname>,
             Datafile<Data_Profile>, Datafile<Data_Province>, Datafile<Data_Request>, Datafile<Data_Mode>,
             Datafile<Data_Res>, Datafile<Data_TimeNode>, Datafile<Data_TimeLine>, Datafile<Data_Buff>,
             Datafile<Data_Effect>, Datafile<Data_Task>, Datafile<Data_Rank>, Datafile<UnivCfg_Univ>>
      files{Datafile<Audio_BGM>(LowerTypeName<Audio_BGM>()),       Datafile<Audio_SE>(LowerTypeName<Audio_SE>()),
            Datafile<Data_Vocab>(LowerTypeName<Data_Vocab>()),     Datafile<Data_Surname>(LowerTypeName<Data_Surname>()),
            Datafile<Data_Profile>(LowerTypeName<Data_Profile>()), Datafile<Data_Province>(LowerTypeName<Data_Province>()),
            Datafile<Data_Request>(LowerTypeName<Data_Request>()), Datafile<Data_Mode>(LowerTypeName<Data_Mode>()),
            Datafile<Data_Res>(LowerTypeName<Data_Res>()),         Datafile<Data_TimeNode>(LowerTypeName<Data_TimeNode>()),
            Datafile<Data_TimeLine>(LowerTypeName<Data_TimeLine>()), Datafile<Data_Buff>(LowerTypeName<Data_Buff>()),
            Datafile<Data_Effect>(LowerTypeName<Data_Effect>()),   Datafile<Data_Task>(LowerTypeName<Data_Task>()),
            Datafile<Data_Rank>(LowerTypeName<Data_Rank>()),       Datafile<UnivCfg_Univ>(LowerTypeName<UnivCfg_Univ>())};

  // The pointers lead into this object, so it must stay alive and in place while the result is
  // used.
  Tables View() const {
    Tables t;
    // Pairs the fields with the tuple by position. As the sixteen record types all differ, a wrong
    // order does not compile.
    std::tie(t.bgm, t.se, t.vocab, t.surname, t.profile, t.province, t.request, t.mode, t.res, t.timenode, t.timeline,
             t.buff, t.effect, t.task, t.rank, t.univ) =
        std::apply([](auto&... f) { return std::make_tuple(&f...); }, files);
    return t;
  }
};

// A load error without its leading "table <name>" (the issue names the
// table): "table t: what" gives "what", "table t (file): what" gives
// "file: what".
std::string WithoutTableName(std::string_view message, const std::string& table) {
  std::string prefix = "table " + table;
  // A message with another opening is handed back whole, so no text is lost when an error is
  // worded differently.
  if (message.substr(0, prefix.size()) != prefix) return std::string(message);
  std::string_view rest = message.substr(prefix.size());
  if (rest.substr(0, 2) == ": ") return std::string(rest.substr(2));
  // For " (a.json): bad" close is 8: the six characters from 2 on give "a.json", and the rest from
  // close + 1 on gives ": bad".
  if (size_t close = rest.find("): "); rest.substr(0, 2) == " (" && close != std::string_view::npos) {
    std::string out(rest.substr(2, close - 2));
    out += rest.substr(close + 1);
    return out;
  }
  return std::string(message);
}

}  // namespace

// Checks tables that are already loaded, whether they belong to the root or to a LoadedTables.
Report Check(const Tables& tables) { return Checker(tables).Run(); }

// Works in three stages, and a fault in one ends the work with its report: the folders, the
// loading, the content. Loading faults come back as issues rather than as exceptions when they are
// DataErrors.
Report LoadAndCheck() {
  Report loadReport;
  // A table folder that may not be searched is one fault, not sixteen
  // missing tables.
  for (std::string_view root : {ResourcePaths::AuthoredRootText(), ResourcePaths::GeneratedRootText()}) {
    std::string folder(root);
    // An empty root gets no slash, so the folder stays the relative "GameData" and does not become
    // "/GameData".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder += "GameData";
    struct stat st {};
    bool there = stat(folder.c_str(), &st) == 0;
    // errno is taken at once, before another call can change it.
    int code = there ? 0 : errno;
    // Listing needs read and search permission on the folder. A folder that is absent, or a path
    // that is no folder, is passed over: a table that cannot be found then shows up when it is
    // loaded. Other stat errors, such as a parent that may not be entered, are reported.
    if (there && S_ISDIR(st.st_mode) && access(folder.c_str(), R_OK | X_OK) != 0) code = errno;
    else if (there || code == ENOENT || code == ENOTDIR) continue;
    loadReport.issues.push_back({"GameData", "", "", "the folder " + folder + " cannot be searched: " + std::strerror(code)});
  }
  if (!loadReport.Ok()) return loadReport;
  auto loaded = std::make_unique<LoadedTables>();
  // Visits the tables in tuple order through a fold over the comma operator. Each has its own try
  // block, so a table that fails does not keep the later ones from loading and reporting.
  std::apply(
      [&](auto&... f) {
        (([&] {
           try {
             f.Load();
           } catch (const DataError& e) {
             loadReport.issues.push_back({f.Name(), "", "", WithoutTableName(e.what(), f.Name())});
           }
         }()),
         ...);
      },
      loaded->files);
  // Without this return the cross-table rules would run against tables that did not load and bury
  // the real fault under others that follow from it.
  if (!loadReport.Ok()) return loadReport;
  // The checks run to their end within this call, while `loaded` still owns the tables.
  return Check(loaded->View());
}

}  // namespace ContentCheck

// Returns 0 when the content is good and 1 otherwise. The good result goes to standard output and
// the problems to standard error, so a calling script can keep them apart.
int RunContentCheckCommand() {
  ContentCheck::Report report = ContentCheck::LoadAndCheck();
  if (report.Ok()) {
    std::printf("Content check passed: 16 tables.\n");
    return 0;
  }
  std::fprintf(stderr, "Content check failed (%zu %s):\n%s", report.issues.size(),
               report.issues.size() == 1 ? "problem" : "problems", report.ToText().c_str());
  return 1;
}
