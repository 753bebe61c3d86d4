/*
 * Turns an effect record, or a rule name with its parameters, into changes of one run state. Init
 * pairs each rule key with a static command and stores the state; it has to run before
 * ProcessRule, which looks the key up and hands the command the state and the packed parameters.
 * The commands hold no state of their own: they pick resources by their counts or by the ids in a,
 * b and c, and take amounts and thresholds from x and y. No command reads z.
 */
#include "examyear/run/EffectRuleCommander.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/IntMath.h"

namespace {

// The held count of a resource; a resource that is not held counts 0 (and is
// logged: the content check keeps this from happening).
int32_t Held(const GameStatus& status, const std::string& id) {
  if (const int32_t* v = status.currentReses.find(id)) return *v;
  engine::Log::Error("[EffectRuleCommander] \"" + id + "\" is not a held resource.");
  return 0;
}

// Walks the held resources in order; each is tested on its count when the
// walk reaches it and changed at most once.
template <class Pred>
void AddWhere(GameStatus& status, int32_t amount, Pred pred) {
  // The iterator is rebuilt from the index on each pass, so none is kept across AddRes, which is
  // given the same status that owns this container.
  auto& reses = status.currentReses;
  for (size_t i = 0; i < reses.size(); ++i) {
    auto it = reses.begin() + static_cast<long>(i);
    if (pred(it->second)) GameMethod::AddRes(status, it->first, amount, false);
  }
}

}  // namespace

// The order is a contract with the commands array in Init, which is matched by position. The
// spelling matters too, "balence" included, because ProcessRule looks up the rule text exactly as
// given.
const std::vector<std::string_view>& EffectRuleCommander::RuleKeys() {
  static const std::vector<std::string_view> keys = {
      "supply", "profit", "robrich", "helppoor", "growodd", "groweven", "oneplusbetween", "growthree",
      "growall", "point", "balence", "most", "item", "cardpoint", "task"};
  return keys;
}

void EffectRuleCommander::Init(GameStatus& game_status) {
  m_status = &game_status;
  // Entry i belongs to key i, so index 12 joins "item" to CommandItem. A new rule needs its key
  // and its command at the same index in both lists. Since insert_or_assign overwrites, calling
  // Init again simply binds another state.
  const Command commands[] = {CommandSupply,   CommandPropfit,        CommandRobrich,    CommandHelppoor,
                              CommandGrowodd,  CommandGroweven,       CommandOneplusbetween, CommandGrowthree,
                              CommandGrowall,  CommandPoint,          CommandBalence,    CommandMost,
                              CommandItem,     CommandCardPoint,      CommandTask};
  const auto& keys = RuleKeys();
  for (size_t i = 0; i < keys.size(); ++i) RuleDict.insert_or_assign(std::string(keys[i]), commands[i]);
}

void EffectRuleCommander::ProcessRule(const std::string& effect_id) {
  const Data_Effect* e = GameData::GetData<Data_Effect>().Dict.find(effect_id);
  if (!e) {
    engine::Log::Error("[EffectRuleCommander.ProcessRule] no effect \"" + effect_id + "\".");
    return;
  }
  ProcessRule(e->rule.str(), e->res_a.str(), e->res_b.str(), e->res_c.str(), e->value_x, e->value_y, e->value_z);
}

void EffectRuleCommander::ProcessRule(const std::string& rule_name, const std::string& res_a,
                                      const std::string& res_b, const std::string& res_c, int32_t value_x,
                                      int32_t value_y, int32_t value_z) {
  const Command* command = RuleDict.find(rule_name);
  if (!command) {
    engine::Log::Error("[EffectRuleCommander.ProcessRule] unknown rule \"" + rule_name + "\".");
    return;
  }
  if (!m_status) {
    engine::Log::Error("[EffectRuleCommander.ProcessRule] no run state is bound (Init); \"" + rule_name +
                       "\" changes nothing.");
    return;
  }
  (*command)(*m_status, EffectParam{res_a, res_b, res_c, value_x, value_y, value_z});
}

void EffectRuleCommander::CommandSupply(GameStatus& status, const EffectParam& p) {
  AddWhere(status, p.y, [](int32_t v) { return v <= 0; });
}

// Counting finishes before anything is added, so the additions can't alter n. With x = 3 and
// counts 5, 2 and 4, n is 2 and AddRes is called with 2 for every held resource, including the one
// at 2.
void EffectRuleCommander::CommandPropfit(GameStatus& status, const EffectParam& p) {
  int32_t n = 0;
  for (auto& [id, v] : status.currentReses)
    if (v > p.x) ++n;
  AddWhere(status, n, [](int32_t) { return true; });
}

// Picks the lowest count. The strict comparison keeps the first resource on a tie, and the
// starting value of 100 means nothing happens when every count is 100 or more.
void EffectRuleCommander::CommandRobrich(GameStatus& status, const EffectParam& p) {
  const std::string* choice = nullptr;
  int32_t least = 100;
  for (auto& [id, v] : status.currentReses)
    if (v < least) least = v, choice = &id;
  // choice points at a key inside currentReses, so AddRes is given a copy of the id.
  if (choice) GameMethod::AddRes(status, std::string(*choice), p.y, false);
}

// Picks the highest count, the first one on a tie. As the search starts from 0, nothing changes
// unless some count is positive.
void EffectRuleCommander::CommandHelppoor(GameStatus& status, const EffectParam& p) {
  const std::string* choice = nullptr;
  int32_t most = 0;
  for (auto& [id, v] : status.currentReses)
    if (v > most) most = v, choice = &id;
  if (choice) GameMethod::AddRes(status, std::string(*choice), p.y, false);
}

// Matches positive odd counts only, since -3 % 2 is -1 in C++.
void EffectRuleCommander::CommandGrowodd(GameStatus& status, const EffectParam& p) {
  AddWhere(status, p.y, [](int32_t v) { return v % 2 == 1; });
}

// Zero counts as even and so gets the amount as well.
void EffectRuleCommander::CommandGroweven(GameStatus& status, const EffectParam& p) {
  AddWhere(status, p.y, [](int32_t v) { return (v & 1) == 0; });
}

// Resource a gets x; a single draw then gives y to either b or c, not to both.
void EffectRuleCommander::CommandOneplusbetween(GameStatus& status, const EffectParam& p) {
  GameMethod::AddRes(status, p.a, p.x, false);
  GameMethod::AddRes(status, engine::Random::Range(0, 2) == 0 ? p.b : p.c, p.y, false);
}

void EffectRuleCommander::CommandGrowthree(GameStatus& status, const EffectParam& p) {
  GameMethod::AddRes(status, p.a, p.x, false);
  GameMethod::AddRes(status, p.b, p.x, false);
  GameMethod::AddRes(status, p.c, p.x, false);
}

// Walks the resource data table, not the held counts, so the loop doesn't iterate over the
// container being changed.
void EffectRuleCommander::CommandGrowall(GameStatus& status, const EffectParam& p) {
  for (auto& [id, res] : GameData::GetData<Data_Res>().Dict) GameMethod::AddRes(status, id, p.x, false);
}

void EffectRuleCommander::CommandPoint(GameStatus& status, const EffectParam& p) {
  GameMethod::AddScore(status, p.y, false);
}

// A score of exactly 0 matches neither test. The second test reads attachedScore afresh, after any
// change made by the first.
void EffectRuleCommander::CommandBalence(GameStatus& status, const EffectParam& p) {
  if (status.attachedScore < 0) GameMethod::AddScore(status, p.x, false);
  if (status.attachedScore > 0) GameMethod::AddScore(status, p.y, false);
}

// A tie still counts as most: with a at 4 and the others at 4 and 2 the score gets x, while
// another at 5 gives y.
void EffectRuleCommander::CommandMost(GameStatus& status, const EffectParam& p) {
  int32_t a = Held(status, p.a);
  bool most = true;
  for (auto& [id, v] : status.currentReses)
    if (v > a) most = false;
  GameMethod::AddScore(status, most ? p.x : p.y, false);
}

// count is a reference, so the sum is written straight into status.items without going through
// GameMethod.
void EffectRuleCommander::CommandItem(GameStatus& status, const EffectParam& p) {
  int32_t& count = status.items[p.a];
  count = IntMath::Add(count, p.y);
}

// Scores x for each unit held: 4 units with x = 3 add 12. A resource that isn't held adds 0.
void EffectRuleCommander::CommandCardPoint(GameStatus& status, const EffectParam& p) {
  GameMethod::AddScore(status, IntMath::Mul(Held(status, p.a), p.x), false);
}

void EffectRuleCommander::CommandTask(GameStatus& status, const EffectParam& p) {
  GameMethod::AddScore(status, IntMath::Mul(status.finishTaskCount, p.x), false);
}
