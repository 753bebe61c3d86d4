#pragma once
// DataText: a text field of a data table record, read-only like the tables.
//
// A loaded table keeps all its texts in one block of its own
// (DataTextBlock), and its records' fields point into that block: loading a
// table makes no allocation per text and dropping it frees one block. A text
// made any other way (a copy, a record built by code, a test) owns its
// characters. Either way the text is NUL-terminated and reads like a
// const std::string: size, find, substr, comparisons and +. It converts to
// std::string_view on its own; a std::string is made with str() (or
// explicitly), so that no copy is made unseen.
//
// Copying a text always makes an owning copy, so a record copied out of a
// table stays valid after the table is gone, as with std::string.
#include <compare>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class DataText {
 public:
  using value_type = char;
  using size_type = size_t;
  using const_iterator = const char*;
  using iterator = const char*;
  static constexpr size_t npos = std::string_view::npos;

  DataText() noexcept = default;
  DataText(std::string_view s) { Assign(s); }
  DataText(const char* s) { Assign(std::string_view(s)); }
  DataText(const std::string& s) { Assign(std::string_view(s)); }
  DataText(const DataText& o) { Assign(o.view()); }
  DataText(DataText&& o) noexcept : m_p(o.m_p), m_n(o.m_n), m_own(o.m_own) { o.Forget(); }
  ~DataText() { Release(); }

  DataText& operator=(const DataText& o) {
    if (this != &o) {
      DataText copy(o);
      Swap(copy);
    }
    return *this;
  }
  DataText& operator=(DataText&& o) noexcept {
    if (this != &o) {
      Release();
      m_p = o.m_p;
      m_n = o.m_n;
      m_own = o.m_own;
      o.Forget();
    }
    return *this;
  }
  DataText& operator=(std::string_view s) {
    DataText t(s);
    Swap(t);
    return *this;
  }
  DataText& operator=(const char* s) { return *this = std::string_view(s); }
  DataText& operator=(const std::string& s) { return *this = std::string_view(s); }

  // Becomes a text inside a block that outlives it (the table loader's
  // use): p[n] must be the NUL that ends it.
  void SetInBlock(const char* p, size_t n) noexcept {
    Release();
    m_p = p;
    m_n = n;
    m_own = nullptr;
  }

  const char* data() const noexcept { return m_p; }
  const char* c_str() const noexcept { return m_p; }
  size_t size() const noexcept { return m_n; }
  size_t length() const noexcept { return m_n; }
  bool empty() const noexcept { return m_n == 0; }
  const char* begin() const noexcept { return m_p; }
  const char* end() const noexcept { return m_p + m_n; }
  const char* cbegin() const noexcept { return m_p; }
  const char* cend() const noexcept { return m_p + m_n; }
  char operator[](size_t i) const noexcept { return m_p[i]; }
  char front() const noexcept { return m_p[0]; }
  char back() const noexcept { return m_p[m_n - 1]; }

  std::string_view view() const noexcept { return {m_p, m_n}; }
  std::string str() const { return std::string(m_p, m_n); }
  operator std::string_view() const noexcept { return view(); }
  explicit operator std::string() const { return str(); }

  size_t find(std::string_view s, size_t pos = 0) const noexcept { return view().find(s, pos); }
  size_t find(char c, size_t pos = 0) const noexcept { return view().find(c, pos); }
  size_t rfind(std::string_view s, size_t pos = npos) const noexcept { return view().rfind(s, pos); }
  size_t rfind(char c, size_t pos = npos) const noexcept { return view().rfind(c, pos); }
  size_t find_first_of(std::string_view s, size_t pos = 0) const noexcept { return view().find_first_of(s, pos); }
  size_t find_last_of(std::string_view s, size_t pos = npos) const noexcept { return view().find_last_of(s, pos); }
  bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
  bool starts_with(char c) const noexcept { return view().starts_with(c); }
  bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
  bool ends_with(char c) const noexcept { return view().ends_with(c); }
  // As std::string::substr: a new string; throws std::out_of_range past the end.
  std::string substr(size_t pos = 0, size_t count = npos) const { return std::string(view().substr(pos, count)); }
  int compare(std::string_view s) const noexcept { return view().compare(s); }

  friend bool operator==(const DataText& a, std::string_view b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const DataText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }

  friend std::string operator+(const DataText& a, const DataText& b) { return Join(a.view(), b.view()); }
  friend std::string operator+(const DataText& a, const std::string& b) { return Join(a.view(), b); }
  friend std::string operator+(const DataText& a, std::string_view b) { return Join(a.view(), b); }
  friend std::string operator+(const DataText& a, const char* b) { return Join(a.view(), b); }
  friend std::string operator+(const DataText& a, char b) { return Join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(const std::string& a, const DataText& b) { return Join(a, b.view()); }
  friend std::string operator+(std::string&& a, const DataText& b) { return std::move(a.append(b.view())); }
  friend std::string operator+(std::string_view a, const DataText& b) { return Join(a, b.view()); }
  friend std::string operator+(const char* a, const DataText& b) { return Join(a, b.view()); }
  friend std::string operator+(char a, const DataText& b) { return Join(std::string_view(&a, 1), b.view()); }

  friend std::ostream& operator<<(std::ostream& os, const DataText& t) { return os << t.view(); }

 private:
  static std::string Join(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
  }
  void Assign(std::string_view s) {
    if (s.empty()) return;  // the shared empty text
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    m_p = p;
    m_n = s.size();
    m_own = p;
  }
  void Release() noexcept { delete[] m_own; }
  void Forget() noexcept {
    m_p = "";
    m_n = 0;
    m_own = nullptr;
  }
  void Swap(DataText& o) noexcept {
    std::swap(m_p, o.m_p);
    std::swap(m_n, o.m_n);
    std::swap(m_own, o.m_own);
  }

  const char* m_p = "";
  size_t m_n = 0;
  char* m_own = nullptr;  // the characters when this text owns them (then m_p == m_own)
};

template <>
struct std::hash<DataText> {
  size_t operator()(const DataText& t) const noexcept { return std::hash<std::string_view>{}(t.view()); }
};

// The block a table keeps its texts in: one allocation, sized when the table
// is loaded to hold every text its file can spell (a text never takes more
// bytes than its quoted, escaped form in the file, NUL included).
class DataTextBlock {
 public:
  // Drops every text of the block (the texts pointing into it must be gone)
  // and makes room for `capacity` bytes.
  void Reset(size_t capacity) {
    if (capacity > m_capacity) {
      m_data = std::make_unique_for_overwrite<char[]>(capacity);
      m_capacity = capacity;
    }
    m_used = 0;
  }
  // `out` becomes the text kept in the block; an owning copy when the block
  // is full (a block sized as above never is).
  void Keep(std::string_view s, DataText& out) {
    if (s.empty() || m_capacity - m_used < s.size() + 1) {
      out = s;
      return;
    }
    char* p = m_data.get() + m_used;
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    m_used += s.size() + 1;
    out.SetInBlock(p, s.size());
  }

 private:
  std::unique_ptr<char[]> m_data;
  size_t m_capacity = 0;
  size_t m_used = 0;
};
