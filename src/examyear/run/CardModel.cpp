/*
 * Gives the name of a single card kind, and the empty text for a combined mask.
 */
#include "examyear/run/CardModel.h"

const char* CardTypeName(Enum_CardType type) {
  switch (type) {
    case Enum_CardType::NullCard: return "NullCard";
    case Enum_CardType::ResCard: return "ResCard";
    case Enum_CardType::BuffCard: return "BuffCard";
    case Enum_CardType::EffectCard: return "EffectCard";
  }
  return "";
}
