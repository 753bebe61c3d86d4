#pragma once
// EffectRuleCommander: the effect-rule interpreter, bound to one run state.
// A table from rule key (the Enum_RuleEffect name in lower case) to command,
// filled by Init(status), which also binds the state every command acts on
// (the game screen's, or the tutorial's). Every resource change goes through
// GameMethod::AddRes(status, ..., false) and every score change through
// GameMethod::AddScore(status, ..., false); the caller refreshes once after
// the whole effect.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "examyear/data/OrderedMap.h"

class GameStatus;

enum class Enum_RuleEffect : int32_t {
  Supply,
  Profit,
  Robrich,
  HelpPoor,
  GrowOdd,
  GrowEven,
  OnePlusBetween,
  GrowThree,
  GrowAll,
  Point,
  Balence,
  Most,
  Item,
  CardPoint,
  Task,
};

class EffectRuleCommander {
 public:
  struct EffectParam {
    std::string a, b, c;
    int32_t x = 0, y = 0, z = 0;
  };
  using Command = std::function<void(GameStatus&, const EffectParam&)>;

  // The fifteen rule keys, in Enum_RuleEffect order.
  static const std::vector<std::string_view>& RuleKeys();

  OrderedMap<std::string, Command> RuleDict;

  // Fills the rule table and binds the commands to game_status, which must
  // outlive this commander's use.
  void Init(GameStatus& game_status);
  // The state the commands act on; null before Init.
  GameStatus* Status() const { return m_status; }
  // Applies the effect record effect_id.
  void ProcessRule(const std::string& effect_id);
  // Applies rule_name; an unknown rule changes nothing and logs an error, as
  // does a commander that was never bound (Init).
  void ProcessRule(const std::string& rule_name, const std::string& res_a, const std::string& res_b,
                   const std::string& res_c, int32_t value_x, int32_t value_y, int32_t value_z);

  static void CommandSupply(GameStatus& status, const EffectParam& p);
  static void CommandPropfit(GameStatus& status, const EffectParam& p);
  static void CommandRobrich(GameStatus& status, const EffectParam& p);
  static void CommandHelppoor(GameStatus& status, const EffectParam& p);
  static void CommandGrowodd(GameStatus& status, const EffectParam& p);
  static void CommandGroweven(GameStatus& status, const EffectParam& p);
  static void CommandOneplusbetween(GameStatus& status, const EffectParam& p);
  static void CommandGrowthree(GameStatus& status, const EffectParam& p);
  static void CommandGrowall(GameStatus& status, const EffectParam& p);
  static void CommandPoint(GameStatus& status, const EffectParam& p);
  static void CommandBalence(GameStatus& status, const EffectParam& p);
  static void CommandMost(GameStatus& status, const EffectParam& p);
  static void CommandItem(GameStatus& status, const EffectParam& p);
  static void CommandCardPoint(GameStatus& status, const EffectParam& p);
  static void CommandTask(GameStatus& status, const EffectParam& p);

 private:
  GameStatus* m_status = nullptr;
};
