#pragma once
// EffectRuleCommander: the effect-rule interpreter. A table from rule key
// (the Enum_RuleEffect name in lower case) to command, filled by Init. Every
// resource change goes through GameMethod::AddRes(..., false); the caller
// refreshes once after the whole effect.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "examyear/data/OrderedMap.h"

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
  using Command = std::function<void(const EffectParam&)>;

  // The fifteen rule keys, in Enum_RuleEffect order.
  static const std::vector<std::string_view>& RuleKeys();

  OrderedMap<std::string, Command> RuleDict;

  void Init();
  // Applies the effect record effect_id.
  void ProcessRule(const std::string& effect_id);
  // Applies rule_name; an unknown rule changes nothing and logs an error.
  void ProcessRule(const std::string& rule_name, const std::string& res_a, const std::string& res_b,
                   const std::string& res_c, int32_t value_x, int32_t value_y, int32_t value_z);

  static void CommandSupply(const EffectParam& p);
  static void CommandPropfit(const EffectParam& p);
  static void CommandRobrich(const EffectParam& p);
  static void CommandHelppoor(const EffectParam& p);
  static void CommandGrowodd(const EffectParam& p);
  static void CommandGroweven(const EffectParam& p);
  static void CommandOneplusbetween(const EffectParam& p);
  static void CommandGrowthree(const EffectParam& p);
  static void CommandGrowall(const EffectParam& p);
  static void CommandPoint(const EffectParam& p);
  static void CommandBalence(const EffectParam& p);
  static void CommandMost(const EffectParam& p);
  static void CommandItem(const EffectParam& p);
  static void CommandCardPoint(const EffectParam& p);
  static void CommandTask(const EffectParam& p);
};
