/*
 * Draws distinct integers and builds random ids. RandomMultiple counts the values left after
 * exclusions, then either draws until it has enough or, when too few exist, lists and shuffles
 * them all.
 */
#include "examyear/util/RandomUtil.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <unordered_set>

#include "engine/log/Log.h"

std::vector<int> RandomUtil::RandomMultiple(int count, int min, int max, const std::vector<int>& withouts) {
  // The width can exceed int, so it is taken in 64 bits: -2000000000 to 2000000000 spans
  // 4000000000.
  const long long span = static_cast<long long>(max) - min;
  bool reported = false;
  if (span < count) {
    engine::Log::Error("Random count is out of range.");
    reported = true;
  }
  std::vector<int> result;
  if (count <= 0) return result;

  std::unordered_set<int> excluded;
  // Values outside the range and duplicates must not lower the eligible count: for [0, 5) without
  // {2, 2, 9} it is 4.
  for (int w : withouts)
    if (w >= min && w < max) excluded.insert(w);
  const long long eligible = std::max(span, 0LL) - static_cast<long long>(excluded.size());

  if (eligible < count) {
    // Drawing until count values are found would never end: hand out every
    // eligible value instead, in a random order.
    if (!reported) engine::Log::Error("Random count is out of range.");
    for (long long v = min; v < max; ++v)
      if (!excluded.count(static_cast<int>(v))) result.push_back(static_cast<int>(v));
    // Each slot swaps with a random one from itself to the end, so the last slot needs no draw.
    for (size_t i = 0; i + 1 < result.size(); ++i)
      std::swap(result[i], result[static_cast<size_t>(RandomOne(static_cast<int>(i), static_cast<int>(result.size())))]);
    return result;
  }

  // Draw, discarding repeats and exclusions.
  std::unordered_set<int> taken;
  result.reserve(static_cast<size_t>(count));
  // This ends because at least count eligible values exist; the closer count is to that number,
  // the more draws are discarded.
  while (static_cast<int>(result.size()) < count) {
    int v = RandomOne(min, max);
    if (excluded.count(v) || !taken.insert(v).second) continue;
    result.push_back(v);
  }
  return result;
}

char RandomUtil::RandomCharacter() {
  // 0 to 9 give digits, 10 to 35 capitals and 36 to 61 small letters, so 10 is 'A' and 61 is 'z'.
  int i = RandomOne(0, 62);
  if (i < 10) return static_cast<char>('0' + i);
  if (i < 36) return static_cast<char>('A' + i - 10);
  return static_cast<char>('a' + i - 36);
}

std::string RandomUtil::SystemUserID(int length) {
  static constexpr std::string_view kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  // Both ends of this distribution are included, hence the - 1.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kChars.size()) - 1);
  std::string id;
  for (int i = 0; i < length; ++i) id += kChars[static_cast<size_t>(pick(device))];
  return id;
}

std::string RandomUtil::RandomUserID(int length) {
  std::string id;
  for (int i = 0; i < length; ++i) id += RandomCharacter();
  return id;
}
