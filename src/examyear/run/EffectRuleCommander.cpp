#include "examyear/run/EffectRuleCommander.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/IntMath.h"

namespace {

GameStatus& Status() { return GameData::Status(); }

// The held count of a resource; a resource that is not held counts 0 (and is
// logged: the content check keeps this from happening).
int32_t Held(const std::string& id) {
  if (const int32_t* v = Status().currentReses.find(id)) return *v;
  engine::Log::Error("[EffectRuleCommander] \"" + id + "\" is not a held resource.");
  return 0;
}

// Walks the held resources in order; each is tested on its count when the
// walk reaches it and changed at most once.
template <class Pred>
void AddWhere(int32_t amount, Pred pred) {
  auto& reses = Status().currentReses;
  for (size_t i = 0; i < reses.size(); ++i) {
    auto it = reses.begin() + static_cast<long>(i);
    if (pred(it->second)) GameMethod::AddRes(it->first, amount, false);
  }
}

}  // namespace

const std::vector<std::string_view>& EffectRuleCommander::RuleKeys() {
  static const std::vector<std::string_view> keys = {
      "supply", "profit", "robrich", "helppoor", "growodd", "groweven", "oneplusbetween", "growthree",
      "growall", "point", "balence", "most", "item", "cardpoint", "task"};
  return keys;
}

void EffectRuleCommander::Init() {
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
  (*command)(EffectParam{res_a, res_b, res_c, value_x, value_y, value_z});
}

void EffectRuleCommander::CommandSupply(const EffectParam& p) {
  AddWhere(p.y, [](int32_t v) { return v <= 0; });
}

void EffectRuleCommander::CommandPropfit(const EffectParam& p) {
  int32_t n = 0;
  for (auto& [id, v] : Status().currentReses)
    if (v > p.x) ++n;
  AddWhere(n, [](int32_t) { return true; });
}

void EffectRuleCommander::CommandRobrich(const EffectParam& p) {
  const std::string* choice = nullptr;
  int32_t least = 100;
  for (auto& [id, v] : Status().currentReses)
    if (v < least) least = v, choice = &id;
  if (choice) GameMethod::AddRes(std::string(*choice), p.y, false);
}

void EffectRuleCommander::CommandHelppoor(const EffectParam& p) {
  const std::string* choice = nullptr;
  int32_t most = 0;
  for (auto& [id, v] : Status().currentReses)
    if (v > most) most = v, choice = &id;
  if (choice) GameMethod::AddRes(std::string(*choice), p.y, false);
}

void EffectRuleCommander::CommandGrowodd(const EffectParam& p) {
  AddWhere(p.y, [](int32_t v) { return v % 2 == 1; });
}

void EffectRuleCommander::CommandGroweven(const EffectParam& p) {
  AddWhere(p.y, [](int32_t v) { return (v & 1) == 0; });
}

void EffectRuleCommander::CommandOneplusbetween(const EffectParam& p) {
  GameMethod::AddRes(p.a, p.x, false);
  GameMethod::AddRes(engine::Random::Range(0, 2) == 0 ? p.b : p.c, p.y, false);
}

void EffectRuleCommander::CommandGrowthree(const EffectParam& p) {
  GameMethod::AddRes(p.a, p.x, false);
  GameMethod::AddRes(p.b, p.x, false);
  GameMethod::AddRes(p.c, p.x, false);
}

void EffectRuleCommander::CommandGrowall(const EffectParam& p) {
  for (auto& [id, res] : GameData::GetData<Data_Res>().Dict) GameMethod::AddRes(id, p.x, false);
}

void EffectRuleCommander::CommandPoint(const EffectParam& p) { GameMethod::AddScore(p.y, false); }

void EffectRuleCommander::CommandBalence(const EffectParam& p) {
  if (Status().attachedScore < 0) GameMethod::AddScore(p.x, false);
  if (Status().attachedScore > 0) GameMethod::AddScore(p.y, false);
}

void EffectRuleCommander::CommandMost(const EffectParam& p) {
  int32_t a = Held(p.a);
  bool most = true;
  for (auto& [id, v] : Status().currentReses)
    if (v > a) most = false;
  GameMethod::AddScore(most ? p.x : p.y, false);
}

void EffectRuleCommander::CommandItem(const EffectParam& p) {
  int32_t& count = Status().items[p.a];
  count = IntMath::Add(count, p.y);
}

void EffectRuleCommander::CommandCardPoint(const EffectParam& p) {
  GameMethod::AddScore(IntMath::Mul(Held(p.a), p.x), false);
}

void EffectRuleCommander::CommandTask(const EffectParam& p) {
  GameMethod::AddScore(IntMath::Mul(Status().finishTaskCount, p.x), false);
}
