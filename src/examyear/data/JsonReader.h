#pragma once
// JsonReader: a strict pull parser over UTF-8 JSON text (RFC 8259), used to
// map tables and the save file straight onto records without building a
// document tree. Object members come in document order.
//
// - A leading UTF-8 byte-order mark is skipped.
// - Strings are validated as UTF-8; escapes (\uXXXX with surrogate pairs
//   included) are decoded to UTF-8.
// - Any syntax error throws JsonSyntaxError with the line and column.
//
// Usage:
//   JsonReader r(text);
//   auto obj = r.BeginObject();
//   while (obj.Next(key)) { ...read or Skip() the value... }
//   r.ExpectEnd();
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class DataTextBlock;

#define EXAMYEAR_JSON_INLINE inline __attribute__((always_inline))

class JsonSyntaxError : public std::runtime_error {
 public:
  JsonSyntaxError(const std::string& what, int line, int column)
      : std::runtime_error(what), line(line), column(column) {}
  int line;
  int column;
};

// A member name as the text spells it when it needs no escapes: the quote,
// the name, the quote and the ':' right after, as up to three little-endian
// words with the masks of the bytes that count. Compared with the text in
// three loads instead of a scan of the name and a comparison.
struct JsonNamePattern {
  // As constructed, the pattern matches nothing: it asks for a zero byte
  // where the name's opening quote is.
  uint64_t word[3] = {};
  uint64_t mask[3] = {0xFF, 0, 0};
  uint32_t size = 0;  // bytes compared; 0 (and no match) when the name is too long or needs escapes
};
constexpr JsonNamePattern MakeJsonNamePattern(std::string_view name) {
  JsonNamePattern none;
  JsonNamePattern p;
  p.mask[0] = 0;
  size_t n = name.size() + 3;
  if (n > 24) return none;
  for (char c : name)
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return none;
  for (size_t i = 0; i < n; ++i) {
    char c = i == 0 ? '"' : i <= name.size() ? name[i - 1] : i == name.size() + 1 ? '"' : ':';
    p.word[i / 8] |= uint64_t{static_cast<unsigned char>(c)} << (8 * (i % 8));
    p.mask[i / 8] |= uint64_t{0xFF} << (8 * (i % 8));
  }
  p.size = static_cast<uint32_t>(n);
  return p;
}

// Four bytes as one little-endian word.
constexpr uint32_t json_word4(const char (&w)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(w[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(w[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(w[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(w[3])) << 24;
}

class JsonReader {
  // The scans read eight bytes as one little-endian word.
  static_assert(std::endian::native == std::endian::little);

 public:
  enum class Kind { Object, Array, String, Number, Bool, Null, End };

  explicit JsonReader(std::string_view text);
  // The reader keeps a view of the text: a temporary string would be gone
  // before the first read.
  explicit JsonReader(std::string&&) = delete;
  explicit JsonReader(const char* text) : JsonReader(std::string_view(text)) {}

  // The kind of the next value (whitespace skipped); End at the end of text.
  EXAMYEAR_JSON_INLINE Kind Peek() {
    SkipSpace();
    if (m_p >= m_end) return Kind::End;
    uint8_t k = kKindOf[static_cast<unsigned char>(*m_p)];
    if (k == kNoValue) UnexpectedCharacter();
    return static_cast<Kind>(k);
  }
  static const char* KindName(Kind kind);
  // How often the byte c occurs in the text (sixteen bytes at a time).
  static size_t CountByte(std::string_view text, char c);

  class ObjectScope {
   public:
    // Reads the next member name; false (and the closing brace consumed)
    // when the object ends. The value must be read or skipped next.
    bool Next(std::string& key);
    // The same, with the name as a view: into the text when it has no
    // escapes, else into `scratch`. Valid until the next read.
    // Members after the first are tried in the object's own layout first
    // (see the next function).
    bool Next(std::string_view& key, std::string& scratch) {
      JsonReader& r = m_reader;
      if (HasLayout() && r.TrySeparatorAndKey(m_sep, m_sepMask, m_sepSize, key)) return true;
      if (!BeginMember()) return false;
      key = r.ReadStringView(scratch);
      r.Expect(':');
      r.SkipSpace();
      return true;
    }
    // The same, trying the likely name first: when the text has exactly
    // `expected` there, `matched` is set and `key` is left as it was.
    //
    // Members after the first are tried first in the object's own layout:
    // the ',' and the same whitespace that came between '{' and the first
    // member (a line break and an indent), then `expected`, then one space.
    // Anything else takes the general way, so any layout reads the same.
    EXAMYEAR_JSON_INLINE bool Next(std::string_view& key, std::string& scratch, const JsonNamePattern& expected,
                                   bool& matched) {
      JsonReader& r = m_reader;
      if (TryNextInLayout(expected)) {
        matched = true;
        return true;
      }
      if (!BeginMember()) return false;
      matched = r.TryName(expected);
      if (!matched) {
        key = r.ReadStringView(scratch);
        r.Expect(':');
      }
      r.SkipSpace();
      return true;
    }

    // Only the layout's way: true when the next member is `expected` after
    // the separator learnt from the first member, and one space; the
    // reader is then at its value. False (nothing read) otherwise.
    EXAMYEAR_JSON_INLINE bool TryNextInLayout(const JsonNamePattern& expected) {
      return HasLayout() && m_reader.TrySeparatorAndName(m_sep, m_sepMask, m_sepSize, expected);
    }

   private:
    friend class JsonReader;
    explicit ObjectScope(JsonReader& r) : m_reader(r) {}
    EXAMYEAR_JSON_INLINE bool HasLayout() const { return !m_first && m_sepSize != 0; }
    // The general way to the next member's name (false at the object's
    // end); the first member teaches the object's separator.
    EXAMYEAR_JSON_INLINE bool BeginMember() {
      JsonReader& r = m_reader;
      if (!m_first) return r.BeforeMember(m_first);
      const char* open = r.m_p;
      if (!r.BeforeMember(m_first)) return false;
      LearnSeparator(open, r.m_p);
      return true;
    }
    // The separator of this object's members: ',' and the whitespace from
    // `open` (right after '{') to `quote` (the first member's name), when
    // that fits in 16 bytes; none otherwise. Only whitespace lies between
    // the two: the reader skipped it to find the name.
    void LearnSeparator(const char* open, const char* quote) {
      size_t n = static_cast<size_t>(quote - open) + 1;
      m_sepSize = 0;
      if (n > 16 || m_reader.m_end - open < 15) return;
      std::memcpy(m_sep, open - 1, 16);  // '{' and what follows it
      m_sep[0] = (m_sep[0] & ~uint64_t{0xFF}) | static_cast<unsigned char>(',');
      m_sepMask[0] = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
      m_sepMask[1] = n <= 8 ? 0 : n >= 16 ? ~uint64_t{0} : (uint64_t{1} << (8 * (n - 8))) - 1;
      m_sep[0] &= m_sepMask[0];
      m_sep[1] &= m_sepMask[1];
      m_sepSize = static_cast<uint32_t>(n);
    }
    JsonReader& m_reader;
    bool m_first = true;
    uint32_t m_sepSize = 0;
    uint64_t m_sep[2] = {};
    uint64_t m_sepMask[2] = {};
  };
  class ArrayScope {
   public:
    // False (and the closing bracket consumed) when the array ends.
    bool Next();

   private:
    friend class JsonReader;
    explicit ArrayScope(JsonReader& r) : m_reader(r) {}
    JsonReader& m_reader;
    bool m_first = true;
  };

  ObjectScope BeginObject();
  ArrayScope BeginArray();
  void ReadString(std::string& out);
  // A string as a view into the text when it has no escapes, else decoded
  // into `scratch`.
  std::string_view ReadStringView(std::string& scratch) {
    SkipSpace();
    if (m_p < m_end && *m_p == '"') {
      const char* start = m_p + 1;
      const char* q = ScanPlain(start);
      if (q < m_end && *q == '"') {
        m_p = q + 1;
        return std::string_view(start, static_cast<size_t>(q - start));
      }
      scratch.assign(start, static_cast<size_t>(q - start));
      m_p = q;
      ReadStringRest(scratch);
      return scratch;
    }
    ExpectFailed('"');
  }
  // Fast paths for a value right at the reader (no whitespace before it, as
  // after a member name): a string without escapes, true or false, or a
  // plain integer. False (nothing read) otherwise, so that the general
  // functions read the value (and report what is wrong with it).
  EXAMYEAR_JSON_INLINE bool TryReadPlainStringView(std::string_view& out) {
    const char* p = m_p;
    if (p >= m_end || *p != '"') return false;
    const char* q = ScanPlain(p + 1);
    if (q >= m_end || *q != '"') return false;
    out = std::string_view(p + 1, static_cast<size_t>(q - p - 1));
    m_p = q + 1;
    return true;
  }
  EXAMYEAR_JSON_INLINE bool TryReadPlainString(std::string& out) {
    std::string_view s;
    if (!TryReadPlainStringView(s)) return false;
    // Appended to the cleared string: cheaper than assign's general path
    // (which must allow for the source overlapping the target), and short
    // texts stay in the string's own buffer.
    out.clear();
    out.append(s);
    return true;
  }
  EXAMYEAR_JSON_INLINE bool TryReadBool(bool& out) {
    const char* p = m_p;
    // The literal and the byte after it, which must end the value.
    if (m_end - p >= 6) {
      uint32_t w;
      std::memcpy(&w, p, 4);
      if (w == kWordTrue && !kWordByte[static_cast<unsigned char>(p[4])]) {
        m_p = p + 4;
        out = true;
        return true;
      }
      if (w == kWordFals && p[4] == 'e' && !kWordByte[static_cast<unsigned char>(p[5])]) {
        m_p = p + 5;
        out = false;
        return true;
      }
    }
    return false;
  }
  EXAMYEAR_JSON_INLINE bool TryReadInt32(int32_t& out) {
    // Up to nine digits (no sign, no leading zero, no fraction or exponent)
    // always fit.
    const char* p = m_p;
    if (m_end - p < 11 || *p < '1' || *p > '9') return false;
    int32_t v = 0;
    const char* q = p;
    while (q - p < 9 && *q >= '0' && *q <= '9') v = v * 10 + (*q++ - '0');
    if (kWordByte[static_cast<unsigned char>(*q)] || *q == '.') return false;
    m_p = q;
    out = v;
    return true;
  }
  // A JSON integer (no fraction, no exponent) within 32-bit signed range.
  // Returns false when the number is not such an integer (it is consumed).
  bool ReadInt32(int32_t& out);
  bool ReadBool() {
    SkipSpace();
    if (m_end - m_p >= 4 && std::memcmp(m_p, "true", 4) == 0) {
      m_p += 4;
      return true;
    }
    if (m_end - m_p >= 5 && std::memcmp(m_p, "false", 5) == 0) {
      m_p += 5;
      return false;
    }
    Fail("bad literal");
  }
  void ReadNull();
  void Skip();
  // Only whitespace may follow.
  void ExpectEnd();

  [[noreturn]] void Fail(const std::string& message) const;

  // Where the texts read into DataText fields are kept: a table's block, or
  // none (each text then owns a copy).
  void SetTextBlock(DataTextBlock* block) { m_textBlock = block; }
  DataTextBlock* TextBlock() const { return m_textBlock; }

 private:
  // The literals' first four bytes as little-endian words (constants: a
  // call in a condition was not always folded).
  static constexpr uint32_t kWordTrue = json_word4("true");
  static constexpr uint32_t kWordFals = json_word4("fals");
  // Bytes that would continue a literal or a number (letters, digits, '+',
  // '-', '.', and anything beyond ASCII): a value read by a fast path must be
  // followed by none of them.
  static constexpr auto kWordByte = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
      t[static_cast<size_t>(c)] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  c == '+' || c == '-' || c == '.' || c == '_' || c >= 0x80;
    return t;
  }();
  // The kind of value each first byte starts (kNoValue: none).
  static constexpr uint8_t kNoValue = 0xFF;
  static constexpr auto kKindOf = [] {
    std::array<uint8_t, 256> t{};
    for (auto& k : t) k = kNoValue;
    t['{'] = static_cast<uint8_t>(Kind::Object);
    t['['] = static_cast<uint8_t>(Kind::Array);
    t['"'] = static_cast<uint8_t>(Kind::String);
    t['t'] = t['f'] = static_cast<uint8_t>(Kind::Bool);
    t['n'] = static_cast<uint8_t>(Kind::Null);
    t['-'] = static_cast<uint8_t>(Kind::Number);
    for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = static_cast<uint8_t>(Kind::Number);
    return t;
  }();

  // Most values follow their ':' after one space, or their ',' after a line
  // break and an indent; the first case is decided here, the rest is
  // skipped sixteen bytes at a time.
  EXAMYEAR_JSON_INLINE void SkipSpace() {
    const char* p = m_p;
    if (p < m_end && static_cast<unsigned char>(*p) > ' ') return;
    if (m_end - p >= 2 && *p == ' ' && static_cast<unsigned char>(p[1]) > ' ') {
      m_p = p + 1;
      return;
    }
    // A line break and an indent of fewer than eight spaces.
    if (m_end - p >= 9 && *p == '\n') {
      uint64_t w;
      std::memcpy(&w, p + 1, 8);
      uint64_t x = w ^ 0x2020202020202020ull;
      if (x != 0) {
        const char* q = p + 1 + static_cast<unsigned>(__builtin_ctzll(x)) / 8;
        if (static_cast<unsigned char>(*q) > ' ') {
          m_p = q;
          return;
        }
      }
    }
    m_p = SkipSpaceFrom(p, m_end);
  }
  static const char* SkipSpaceFrom(const char* p, const char* e);
  // The first byte at or after p that ends a plain run inside a string: the
  // quote, a backslash, a control character or the end of the text. UTF-8
  // is validated on the way (Fail names a broken sequence).
  const char* ScanPlain(const char* p) {
    const char* e = m_end;
    for (;;) {
#if defined(__SSE2__)
      // Sixteen ASCII bytes at a time while none of them stops the run: a
      // signed compare with 0x20 finds the control characters and every byte
      // from 0x80 up (negative) at once.
      {
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i space = _mm_set1_epi8(0x20);
        while (e - p >= 16) {
          __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
          __m128i stop = _mm_or_si128(_mm_cmplt_epi8(v, space),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
          unsigned m = static_cast<unsigned>(_mm_movemask_epi8(stop));
          if (m != 0) {
            p += __builtin_ctz(m);
            goto bytes;
          }
          p += 16;
        }
      }
#endif
      // Eight ASCII bytes at a time while none of them stops the run (the
      // tail of the text, or all of it without SSE2).
      while (e - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        constexpr uint64_t ones = 0x0101010101010101ull;
        constexpr uint64_t highs = 0x8080808080808080ull;
        uint64_t q = w ^ (ones * '"');
        uint64_t b = w ^ (ones * '\\');
        uint64_t stop = ((q - ones) & ~q) | ((b - ones) & ~b) | (w - ones * 0x20) | w;
        stop &= highs;
        if (stop) {
          p += static_cast<unsigned>(__builtin_ctzll(stop)) / 8;
          break;
        }
        p += 8;
      }
#if defined(__SSE2__)
    bytes:
#endif
      // Bytes one by one: ASCII, or a whole UTF-8 sequence.
      for (;;) {
        if (p >= e) return p;
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
          if (c < 0x20 || c == '"' || c == '\\') return p;
          ++p;
          break;
        }
        // Two three-byte sequences with lead bytes E1 to EC (most of the
        // CJK range, which needs no further check) in one load.
        if (e - p >= 8) {
          uint64_t w;
          std::memcpy(&w, p, 8);
          unsigned lead0 = static_cast<unsigned>(w & 0xFF) - 0xE1u;
          unsigned lead1 = static_cast<unsigned>((w >> 24) & 0xFF) - 0xE1u;
          if ((w & 0xC0C0F0C0C0F0ull) == 0x8080E08080E0ull && lead0 < 12u && lead1 < 12u) {
            p += 6;
            continue;
          }
        }
        p = SkipUtf8(p);
      }
    }
  }
  // Past the valid UTF-8 sequence at p (lead byte >= 0x80); Fail when broken.
  const char* SkipUtf8(const char* p) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    ptrdiff_t left = m_end - p;
    unsigned char c = u[0];
    if (c >= 0xE1 && c <= 0xEC && left >= 3 && (u[1] & 0xC0) == 0x80 && (u[2] & 0xC0) == 0x80) return p + 3;
    if (c >= 0xC2 && c <= 0xDF && left >= 2 && (u[1] & 0xC0) == 0x80) return p + 2;
    return SkipUtf8Other(p);
  }
  const char* SkipUtf8Other(const char* p);
  EXAMYEAR_JSON_INLINE bool TryName(const JsonNamePattern& n) {
    if (m_end - m_p < 24) return false;  // (an unusable pattern never matches: see MakeJsonNamePattern)
    uint64_t w[3];
    std::memcpy(w, m_p, 24);
    uint64_t diff = ((w[0] ^ n.word[0]) & n.mask[0]) | ((w[1] ^ n.word[1]) & n.mask[1]) | ((w[2] ^ n.word[2]) & n.mask[2]);
    if (diff != 0) return false;
    m_p += n.size;
    return true;
  }
  // Whether the separator (as learnt by ObjectScope) is at m_p; 16 bytes
  // must be there to read.
  EXAMYEAR_JSON_INLINE bool AtSeparator(const uint64_t (&sep)[2], const uint64_t (&mask)[2]) const {
    uint64_t w[2];
    std::memcpy(w, m_p, 16);
    return (((w[0] ^ sep[0]) & mask[0]) | ((w[1] ^ sep[1]) & mask[1])) == 0;
  }
  // The separator (as learnt by ObjectScope), the name and one space, all
  // as given: m_p is then at the value. False (nothing read) otherwise.
  EXAMYEAR_JSON_INLINE bool TrySeparatorAndName(const uint64_t (&sep)[2], const uint64_t (&mask)[2], uint32_t sepSize,
                                                const JsonNamePattern& n) {
    if (m_end - m_p < 16 + 24 + 2 || !AtSeparator(sep, mask)) return false;
    const char* q = m_p + sepSize;
    uint64_t x[3];
    std::memcpy(x, q, 24);
    if ((((x[0] ^ n.word[0]) & n.mask[0]) | ((x[1] ^ n.word[1]) & n.mask[1]) | ((x[2] ^ n.word[2]) & n.mask[2])) != 0)
      return false;
    q += n.size;
    if (*q != ' ' || static_cast<unsigned char>(q[1]) <= ' ') return false;
    m_p = q + 1;
    return true;
  }
  // The separator, a name without escapes, ':' and one space: `key` is the
  // name (a view into the text) and m_p is at the value. False (nothing
  // read) otherwise.
  EXAMYEAR_JSON_INLINE bool TrySeparatorAndKey(const uint64_t (&sep)[2], const uint64_t (&mask)[2], uint32_t sepSize,
                                               std::string_view& key) {
    if (m_end - m_p < 16 + 4 || !AtSeparator(sep, mask)) return false;
    const char* q = m_p + sepSize;
    if (*q != '"') return false;
    const char* e = ScanPlain(q + 1);
    if (m_end - e < 4 || e[0] != '"' || e[1] != ':' || e[2] != ' ' || static_cast<unsigned char>(e[3]) <= ' ')
      return false;
    key = std::string_view(q + 1, static_cast<size_t>(e - q - 1));
    m_p = e + 3;
    return true;
  }
  // Skips the separator before an object member ('}' ends the object and
  // gives false) and checks that a member name follows.
  EXAMYEAR_JSON_INLINE bool BeforeMember(bool& first) {
    SkipSpace();
    if (m_p < m_end && *m_p == '}') {
      ++m_p;
      return false;
    }
    if (!first) {
      if (m_p >= m_end || *m_p != ',') ExpectFailed(',');
      ++m_p;
      SkipSpace();
    }
    first = false;
    if (m_p >= m_end || *m_p != '"') Fail("expected a member name");
    return true;
  }
  // The rest of a string from m_p (after the plain run): escapes and more
  // runs up to the closing quote, appended to `out`.
  void ReadStringRest(std::string& out);
  [[noreturn]] void UnexpectedCharacter() const;
  EXAMYEAR_JSON_INLINE void Expect(char c) {
    SkipSpace();
    if (m_p < m_end && *m_p == c) {
      ++m_p;
      return;
    }
    ExpectFailed(c);
  }
  [[noreturn]] void ExpectFailed(char c) const;
  void ReadLiteral(std::string_view word);
  void ReadNumberToken(std::string_view& token);
  unsigned ReadHex4();

  const char* m_begin;
  const char* m_p;
  const char* m_end;
  DataTextBlock* m_textBlock = nullptr;
};
