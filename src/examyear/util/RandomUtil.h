#pragma once
// RandomUtil: uniform picks on the engine's one shared generator. Integer
// ranges are [min, max): the upper bound is excluded.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/random/Random.h"

class RandomUtil {
 public:
  static int RandomOne(int min, int max) { return engine::Random::Range(min, max); }

  // The element at a uniform index. The list must not be empty (throws
  // std::out_of_range).
  template <class T>
  static const T& RandomList(const std::vector<T>& items) {
    if (items.empty()) throw std::out_of_range("[RandomUtil.RandomList] the list is empty");
    return items[static_cast<size_t>(RandomOne(0, static_cast<int>(items.size())))];
  }
  template <class T, size_t N>
  static const T& RandomList(const std::array<T, N>& items) {
    static_assert(N > 0, "RandomList needs a non-empty array");
    return items[static_cast<size_t>(RandomOne(0, static_cast<int>(N)))];
  }

  // count different integers from [min, max), none of them in withouts, in
  // the order drawn. When max - min < count, logs "Random count is out of
  // range." as an error. When fewer eligible values exist than asked for,
  // all of them are returned, in random order (with that error line).
  static std::vector<int> RandomMultiple(int count, int min, int max, const std::vector<int>& withouts);
  static std::vector<int> RandomMultiple(int count, int min, int max) { return RandomMultiple(count, min, max, {}); }
  static std::vector<int> RandomMultiple(int count, int range) { return RandomMultiple(count, 0, range, {}); }
  static std::vector<int> RandomMultiple(int count, int range, const std::vector<int>& without) {
    return RandomMultiple(count, 0, range, without);
  }

  // length characters from 0-9, A-Z, a-z.
  static std::string RandomUserID(int length);
  // The same form from the system's random source (std::random_device),
  // not the shared generator: a seeded or replayed generator would give
  // every install the same player id.
  static std::string SystemUserID(int length);
  static char RandomCharacter();
};
