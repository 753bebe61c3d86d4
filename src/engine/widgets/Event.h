#pragma once
// A list of callbacks, the widgets' events (click, down, up, ...).
// - Add returns an id that Remove takes; Clear removes all.
// - Invoke calls the handlers present when it starts, in order; handlers
//   added during the call run from the next Invoke, and handlers removed
//   during it are skipped, so a handler may change the list safely.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    m_entries.push_back(std::make_shared<Entry>(Entry{++m_lastId, std::move(handler), true}));
    return m_lastId;
  }
  void Remove(int id) {
    for (auto& e : m_entries)
      if (e->id == id) e->live = false;
    Compact();
  }
  void Clear() {
    for (auto& e : m_entries) e->live = false;
    m_entries.clear();
  }
  size_t Count() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }

  void Invoke(Args... args) {
    auto snapshot = m_entries;  // shared entries: removal marks them dead
    for (auto& e : snapshot)
      if (e->live) e->handler(args...);
  }

 private:
  struct Entry {
    int id;
    Handler handler;
    bool live;
  };
  void Compact() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](auto& e) { return !e->live; }),
                    m_entries.end());
  }
  std::vector<std::shared_ptr<Entry>> m_entries;
  int m_lastId = 0;
};

}  // namespace engine
