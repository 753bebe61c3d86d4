#pragma once
// LitUnitRank: a mixed-radix counter of units such as days, hours and
// minutes. Layers L0 ... Lk-1 are given at construction and a final 1 is
// appended: one unit of layer i is L(i) units of layer i + 1, and the last
// layer is the finest unit, the one the counter holds.
//
// Counts per layer are totals (GetCount of hours after one day is 24), not
// remainders. Arithmetic is done in 64 bits and the counter saturates at the
// int range instead of overflowing; a layer of size 0 makes GetCount of the
// layers above it 0.
#include <string>
#include <string_view>
#include <vector>

class LitUnitRank {
 public:
  explicit LitUnitRank(std::vector<int> layers);

  // One name per layer (layers given + 1); otherwise throws
  // std::invalid_argument("UnitRank wrong count of units to layers") and
  // keeps the old names.
  void SetUnits(std::vector<std::string> names);

  int Count() const { return unitCount; }
  void SetCount(int count) { unitCount = count; }
  // The total in units of layer index; 0 outside the layers.
  int GetCount(int index) const;
  int GetCountInName(std::string_view name) const { return GetCount(IndexOf(name)); }
  // Adds num units of layer index; nothing outside the layers.
  void AddCount(int index, int num);
  void AddCountInName(std::string_view name, int num) { AddCount(IndexOf(name), num); }
  // Adds num of the finest unit.
  void AddCount(int num);
  void AddOne() { AddCount(1); }
  // Adds to this counter and returns it.
  LitUnitRank& operator+=(int num) {
    AddCount(num);
    return *this;
  }

  const std::vector<int>& Limits() const { return layersLimits; }
  const std::vector<std::string>& Names() const { return layersNames; }

 private:
  int IndexOf(std::string_view name) const;
  long long UnitsIn(int index) const;  // L(index) x ... x L(k), saturated

  int unitCount = 0;
  std::vector<int> layersLimits;
  std::vector<std::string> layersNames;
};
