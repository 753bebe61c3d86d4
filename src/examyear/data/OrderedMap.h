#pragma once
// OrderedMap: a map that keeps insertion order (the order of the table file)
// with hashed look-up. Walks follow insertion order; several rules break ties
// by it, so this is the map behind every table and every map filled from one.
//
// - Insert keeps the first position of a key; assigning an existing key keeps
//   its place.
// - at() on a missing key throws std::out_of_range naming the key.
// - Erase is O(n) (it closes the gap); tables are never erased from, only the
//   tutorial's resource counts are, once.
// - The hash index is open addressing over positions in the item list, so
//   keys are stored once and inserting allocates nothing per key.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "examyear/data/TextEquals.h"

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  // Look-ups of a text key take any text (a string, a view, a table's
  // DataText, a literal) without making a std::string of it; a text hashes
  // the same as its std::string.
  using LookupKey = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, const K&>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> init) {
    for (auto& kv : init) insert_or_assign(kv.first, kv.second);
  }

  size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  void clear() {
    m_items.clear();
    m_slots.clear();
  }
  void reserve(size_t n) {
    m_items.reserve(n);
    if (SlotCountFor(n) > m_slots.size()) Rehash(SlotCountFor(n));
  }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

  bool contains(LookupKey key) const { return Position(key) >= 0; }
  size_t count(LookupKey key) const { return contains(key) ? 1 : 0; }

  const V* find(LookupKey key) const {
    long i = Position(key);
    return i < 0 ? nullptr : &m_items[static_cast<size_t>(i)].second;
  }
  V* find(LookupKey key) {
    long i = Position(key);
    return i < 0 ? nullptr : &m_items[static_cast<size_t>(i)].second;
  }
  // Position of the key in insertion order, or -1.
  long index_of(LookupKey key) const { return Position(key); }

  const V& at(LookupKey key) const {
    if (const V* v = find(key)) return *v;
    throw std::out_of_range(MissingKey(key));
  }
  V& at(LookupKey key) {
    if (V* v = find(key)) return *v;
    throw std::out_of_range(MissingKey(key));
  }
  // Inserts a default value at the end when the key is missing.
  V& operator[](const K& key) {
    size_t h = Hash(key);
    long i = Position(key, h);
    if (i >= 0) return m_items[static_cast<size_t>(i)].second;
    return Append(h, key, V{});
  }

  // Returns false (and changes nothing) when the key is present already.
  bool insert(const K& key, V value) {
    size_t h = Hash(key);
    if (Position(key, h) >= 0) return false;
    Append(h, key, std::move(value));
    return true;
  }
  // Appends a default value under `key` and returns it, to be filled in
  // place; nullptr (and nothing changed) when the key is present already.
  // `key` may be any type that hashes and compares like K (a string_view
  // for string keys).
  template <class KeyLike>
  V* try_append(const KeyLike& key) {
    size_t h = std::hash<KeyLike>{}(key);
    if (Position(key, h) >= 0) return nullptr;
    if ((m_items.size() + 1) * 2 > m_slots.size()) Rehash(m_slots.empty() ? 8 : m_slots.size() * 2);
    m_items.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
    Place(h, m_items.size() - 1);
    return &m_items.back().second;
  }
  void insert_or_assign(const K& key, V value) {
    size_t h = Hash(key);
    long i = Position(key, h);
    if (i >= 0)
      m_items[static_cast<size_t>(i)].second = std::move(value);
    else
      Append(h, key, std::move(value));
  }
  bool erase(LookupKey key) {
    long i = Position(key);
    if (i < 0) return false;
    m_items.erase(m_items.begin() + i);
    Rehash(m_slots.size());
    return true;
  }

  bool operator==(const OrderedMap& o) const { return m_items == o.m_items; }

 private:
  // A slot holds position + 1 (0 = empty) in its low half and the high bits
  // of the key's hash in its high half, so most probes compare no keys.
  static constexpr uint64_t kEmpty = 0;
  static size_t Hash(const K& key) { return std::hash<K>{}(key); }
  // Text keys (ids of a few bytes) are compared in words inline; other keys
  // with ==.
  template <class KeyLike>
  static bool KeyEquals(const K& a, const KeyLike& b) {
    if constexpr (std::is_same_v<K, std::string>)
      return TextEquals(a, b);
    else
      return a == b;
  }
  static size_t LookupHash(LookupKey key) { return std::hash<std::remove_cvref_t<LookupKey>>{}(key); }
  static uint32_t Tag(size_t h) { return static_cast<uint32_t>(static_cast<uint64_t>(h) >> 32) | 1u; }
  static size_t SlotCountFor(size_t n) {
    size_t c = 8;
    while (c < n * 2) c *= 2;  // at most half full
    return c;
  }

  template <class KeyLike>
  long Position(const KeyLike& key, size_t h) const {
    if (m_slots.empty()) return -1;
    size_t mask = m_slots.size() - 1;
    uint32_t tag = Tag(h);
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      uint64_t slot = m_slots[s];
      if (slot == kEmpty) return -1;
      if (static_cast<uint32_t>(slot >> 32) == tag) {
        size_t i = static_cast<size_t>(static_cast<uint32_t>(slot)) - 1;
        if (KeyEquals(m_items[i].first, key)) return static_cast<long>(i);
      }
    }
  }
  long Position(LookupKey key) const { return m_slots.empty() ? -1 : Position(key, LookupHash(key)); }

  void Place(size_t h, size_t position) {
    size_t mask = m_slots.size() - 1;
    size_t s = h & mask;
    while (m_slots[s] != kEmpty) s = (s + 1) & mask;
    m_slots[s] = (static_cast<uint64_t>(Tag(h)) << 32) | static_cast<uint64_t>(position + 1);
  }
  void Rehash(size_t slotCount) {
    m_slots.assign(slotCount, kEmpty);
    for (size_t i = 0; i < m_items.size(); ++i) Place(Hash(m_items[i].first), i);
  }
  template <class KeyArg>
  V& Append(size_t h, KeyArg&& key, V value) {
    if ((m_items.size() + 1) * 2 > m_slots.size()) Rehash(m_slots.empty() ? 8 : m_slots.size() * 2);
    m_items.emplace_back(std::forward<KeyArg>(key), std::move(value));
    Place(h, m_items.size() - 1);
    return m_items.back().second;
  }
  static std::string MissingKey(LookupKey key) {
    if constexpr (std::is_same_v<K, std::string>)
      return "no entry \"" + std::string(key) + "\"";
    else
      return "no such entry";
  }

  std::vector<value_type> m_items;
  std::vector<uint64_t> m_slots;  // empty, or a power of two in size
};
