/*
 * Holds one total in the finest unit and converts it through the product of the sizes from a layer
 * down. Layers {24, 60} are stored as {24, 60, 1}, so one unit of layer 0 is 1440, and a total of
 * 1500 reads as 1, 25 and 1500. An unknown name becomes index -1, which the range checks turn into
 * 0 or no change.
 */
#include "examyear/util/LitUnitRank.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
// These are long long because std::clamp needs its three arguments to share one type.
constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr long long kIntMin = std::numeric_limits<int>::min();
// Products and sums are kept within this bound so that nothing overflows
// 64 bits; anything beyond the int range saturates anyway.
constexpr long long kBound = 1LL << 40;
// a x b, held within the bound (128-bit intermediate, so it cannot overflow).
long long MulClamp(long long a, long long b, long long bound) {
  __int128 p = static_cast<__int128>(a) * b;
  if (p > bound) return bound;
  if (p < -bound) return -bound;
  return static_cast<long long>(p);
}
}  // namespace

LitUnitRank::LitUnitRank(std::vector<int> layers) : layersLimits(std::move(layers)) { layersLimits.push_back(1); }

void LitUnitRank::SetUnits(std::vector<std::string> names) {
  if (names.size() != layersLimits.size()) throw std::invalid_argument("UnitRank wrong count of units to layers");
  layersNames = std::move(names);
}

int LitUnitRank::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < layersNames.size(); ++i)
    if (layersNames[i] == name) return static_cast<int>(i);
  return -1;
}

long long LitUnitRank::UnitsIn(int index) const {
  long long product = 1;
  for (size_t i = static_cast<size_t>(index); i < layersLimits.size(); ++i)
    product = MulClamp(product, layersLimits[i], kBound);
  return product;
}

int LitUnitRank::GetCount(int index) const {
  if (index < 0 || index >= static_cast<int>(layersLimits.size())) return 0;
  long long units = UnitsIn(index);
  // A size of 0 at this layer or below makes the product 0, which must not reach the division.
  if (units == 0) return 0;
  // The division truncates towards zero: at 60 per unit, -90 gives -1.
  return static_cast<int>(std::clamp(unitCount / units, kIntMin, kIntMax));
}

void LitUnitRank::AddCount(int index, int num) {
  if (index < 0 || index >= static_cast<int>(layersLimits.size())) return;
  long long sum = unitCount + MulClamp(num, UnitsIn(index), kBound);
  unitCount = static_cast<int>(std::clamp(sum, kIntMin, kIntMax));
}

void LitUnitRank::AddCount(int num) {
  unitCount = static_cast<int>(std::clamp(static_cast<long long>(unitCount) + num, kIntMin, kIntMax));
}
