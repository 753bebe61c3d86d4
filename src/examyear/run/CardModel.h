#pragma once
// Enum_CardType and CardModel: the kind of a card and the small value that
// names one. A card model is copied, never shared; two are equal when both
// id and type are equal. The null card is the empty id with NullCard.
#include <cstdint>
#include <string>

// Bit flags, so that a mask can select several kinds of pile at once.
enum class Enum_CardType : int32_t {
  NullCard = 0,
  ResCard = 1,
  BuffCard = 2,
  EffectCard = 4,
};

constexpr Enum_CardType operator|(Enum_CardType a, Enum_CardType b) {
  return static_cast<Enum_CardType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// True when the mask selects the kind.
constexpr bool HasFlag(Enum_CardType mask, Enum_CardType kind) {
  return (static_cast<int32_t>(mask) & static_cast<int32_t>(kind)) != 0;
}
const char* CardTypeName(Enum_CardType type);

class CardModel {
 public:
  CardModel() = default;
  CardModel(std::string cardID, Enum_CardType cardType) : m_cardID(std::move(cardID)), m_cardType(cardType) {}

  const std::string& cardID() const { return m_cardID; }
  Enum_CardType cardType() const { return m_cardType; }

  void Clear() {
    m_cardID.clear();
    m_cardType = Enum_CardType::NullCard;
  }
  static CardModel Null() { return {}; }
  // The empty id and the NullCard type are alike null.
  bool IsNull() const { return m_cardID.empty() || m_cardType == Enum_CardType::NullCard; }

  bool operator==(const CardModel& o) const = default;

 private:
  std::string m_cardID;
  Enum_CardType m_cardType = Enum_CardType::NullCard;
};
