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
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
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
    m_index.clear();
  }
  void reserve(size_t n) {
    m_items.reserve(n);
    m_index.reserve(n);
  }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

  bool contains(const K& key) const { return m_index.find(key) != m_index.end(); }
  size_t count(const K& key) const { return contains(key) ? 1 : 0; }

  const V* find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_items[it->second].second;
  }
  V* find(const K& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_items[it->second].second;
  }
  // Position of the key in insertion order, or -1.
  long index_of(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? -1 : static_cast<long>(it->second);
  }

  const V& at(const K& key) const {
    if (const V* v = find(key)) return *v;
    throw std::out_of_range(MissingKey(key));
  }
  V& at(const K& key) {
    if (V* v = find(key)) return *v;
    throw std::out_of_range(MissingKey(key));
  }
  // Inserts a default value at the end when the key is missing.
  V& operator[](const K& key) {
    if (V* v = find(key)) return *v;
    return emplace_back(key, V{});
  }

  // Returns false (and changes nothing) when the key is present already.
  bool insert(const K& key, V value) {
    auto [it, added] = m_index.try_emplace(key, m_items.size());
    if (!added) return false;
    m_items.emplace_back(key, std::move(value));
    return true;
  }
  void insert_or_assign(const K& key, V value) {
    if (V* v = find(key))
      *v = std::move(value);
    else
      emplace_back(key, std::move(value));
  }
  bool erase(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    size_t pos = it->second;
    m_index.erase(it);
    m_items.erase(m_items.begin() + static_cast<long>(pos));
    for (size_t i = pos; i < m_items.size(); ++i) m_index[m_items[i].first] = i;
    return true;
  }

  bool operator==(const OrderedMap& o) const { return m_items == o.m_items; }

 private:
  V& emplace_back(const K& key, V value) {
    m_index.emplace(key, m_items.size());
    m_items.emplace_back(key, std::move(value));
    return m_items.back().second;
  }
  static std::string MissingKey(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string>)
      return "no entry \"" + std::string(key) + "\"";
    else
      return "no such entry";
  }

  std::vector<value_type> m_items;
  std::unordered_map<K, size_t> m_index;
};
