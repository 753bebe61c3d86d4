/*
 * Reads JSON text forward with a single pointer, handing values to the caller one at a time and
 * building no tree. Peek tells the kind of the next value, a scope's Next steps through members or
 * elements, and each value must be read or skipped before Next is called again. The fast paths
 * inline in the header either finish a value or leave the pointer where it was, and the general
 * functions here then read it or report the error. Failures end in Fail, which takes the position
 * from the shared pointer, so that pointer must stand at the offending place before Fail is
 * called.
 */
#include "examyear/data/JsonReader.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp) {
  // The caller passes no surrogates and nothing above 0x10FFFF, so the last branch needs at most
  // four bytes.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Three bytes carry 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Only pointers are kept, so the text must outlive the reader. m_begin stays at the true start
// even when the mark is skipped, since Fail counts from there.
JsonReader::JsonReader(std::string_view text)
    : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {
  if (text.size() >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
}

// Returns the first byte that is not JSON whitespace, or e. Blocks are loaded only while 16 bytes
// remain, so nothing past the end is read.
const char* JsonReader::SkipSpaceFrom(const char* p, const char* e) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i tab = _mm_set1_epi8('\t');
  while (e - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, lf)),
                              _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, tab)));
    // A set bit marks a byte that is not whitespace; four spaces and then a quote give 4 as the
    // lowest one. The inversion also sets the upper 16 bits, and without the mask an
    // all-whitespace block would look like a hit at offset 16.
    unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(ws)) & 0xFFFFu;
    if (other != 0) return p + __builtin_ctz(other);
    p += 16;
  }
#endif
  while (p < e && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  return p;
}

size_t JsonReader::CountByte(std::string_view text, char c) {
  const char* p = text.data();
  const char* e = p + text.size();
  size_t n = 0;
#if defined(__SSE2__)
  // Byte counters per lane (a match is -1, subtracted), summed into two
  // 64-bit totals before a lane can pass 255: 64 bytes a round, 63 rounds
  // at most between sums.
  const __m128i needle = _mm_set1_epi8(c);
  const __m128i zero = _mm_setzero_si128();
  __m128i lanes = zero;
  __m128i totals = zero;
  while (e - p >= 64) {
    // Each round adds at most 4 to a lane, so 63 rounds reach 252 and still fit a byte.
    const char* stop = p + std::min<size_t>(static_cast<size_t>(e - p) / 64, 63) * 64;
    for (; p < stop; p += 64) {
      __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), needle);
      __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), needle);
      __m128i c2 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)), needle);
      __m128i d = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)), needle);
      lanes = _mm_sub_epi8(lanes, _mm_add_epi8(_mm_add_epi8(a, b), _mm_add_epi8(c2, d)));
    }
    // The sum of absolute differences against zero adds the eight byte lanes of each half into
    // that half's 64-bit total.
    totals = _mm_add_epi64(totals, _mm_sad_epu8(lanes, zero));
    lanes = zero;
  }
  int round = 0;
  while (e - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, needle));
    p += 16;
    if (++round == 255) {
      totals = _mm_add_epi64(totals, _mm_sad_epu8(lanes, zero));
      lanes = zero;
      round = 0;
    }
  }
  totals = _mm_add_epi64(totals, _mm_sad_epu8(lanes, zero));
  n = static_cast<size_t>(_mm_cvtsi128_si64(totals)) + static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(totals, totals)));
#endif
  for (; p < e; ++p) n += *p == c;
  return n;
}

void JsonReader::Fail(const std::string& message) const {
  int line = 1;
  int column = 1;
  for (const char* q = m_begin; q < m_p && q < m_end; ++q) {
    if (*q == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80) {
      ++column;
    }
  }
  throw JsonSyntaxError(message + " at line " + std::to_string(line) + ", column " + std::to_string(column), line,
                        column);
}

const char* JsonReader::KindName(Kind kind) {
  switch (kind) {
    case Kind::Object: return "an object";
    case Kind::Array: return "an array";
    case Kind::String: return "a string";
    case Kind::Number: return "a number";
    case Kind::Bool: return "true/false";
    case Kind::Null: return "null";
    case Kind::End: return "the end of the text";
  }
  return "?";
}

// Expect has already skipped whitespace, so the reported position is that of the byte found
// instead of c.
void JsonReader::ExpectFailed(char c) const {
  if (m_p >= m_end) Fail(std::string("expected '") + c + "' but the text ends");
  Fail(std::string("expected '") + c + "'");
}

// The scope holds a reference to this reader and must not outlive it.
JsonReader::ObjectScope JsonReader::BeginObject() {
  Expect('{');
  return ObjectScope(*this);
}

JsonReader::ArrayScope JsonReader::BeginArray() {
  Expect('[');
  return ArrayScope(*this);
}

// This form does not learn the member separator, so m_sepSize stays 0 and the layout shortcuts
// remain off for the object. Whitespace after the ':' is left for the value's own read.
bool JsonReader::ObjectScope::Next(std::string& key) {
  JsonReader& r = m_reader;
  if (!r.BeforeMember(m_first)) return false;
  r.ReadString(key);
  r.Expect(':');
  return true;
}

bool JsonReader::ArrayScope::Next() {
  JsonReader& r = m_reader;
  r.SkipSpace();
  if (r.m_p < r.m_end && *r.m_p == ']') {
    ++r.m_p;
    return false;
  }
  // "[1,]" is rejected although ']' is tested first: the comma is consumed here, and Peek then
  // finds a ']' that starts no value.
  if (!m_first) r.Expect(',');
  m_first = false;
  if (r.Peek() == Kind::End) r.Fail("the text ends inside an array");
  return true;
}

unsigned JsonReader::ReadHex4() {
  // One length check up front covers all four reads of the loop.
  if (m_end - m_p < 4) Fail("truncated \\u escape");
  unsigned v = 0;
  for (int i = 0; i < 4; ++i) {
    char c = *m_p++;
    v <<= 4;
    if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
    else Fail("bad \\u escape");
  }
  return v;
}

// Takes what SkipUtf8's quick tests let through: lead bytes E0 and ED to F4, and every broken
// sequence. The value is decoded in full so that its range can be checked.
const char* JsonReader::SkipUtf8Other(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  unsigned char c = u[0];
  size_t n;
  uint32_t min;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, min = 0x80, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, min = 0x800, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    n = 0, min = 0, cp = 0;
  }
  // A sequence cut off by the end of the text clears ok here, which keeps the loop from reading
  // past m_end.
  bool ok = n != 0 && static_cast<size_t>(m_end - p) >= n;
  for (size_t i = 1; ok && i < n; ++i) {
    if ((u[i] & 0xC0) != 0x80) ok = false;
    cp = (cp << 6) | (u[i] & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800. ED A0 80 decodes to
  // 0xD800 and fails as a surrogate.
  if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    // During a scan m_p still stands at the start of the run, so it is moved to make the error
    // point at the broken sequence.
    m_p = p;
    Fail("invalid UTF-8 inside a string");
  }
  return p + n;
}

void JsonReader::UnexpectedCharacter() const { Fail(std::string("unexpected character '") + *m_p + "'"); }

// A string without escapes is done after one scan and one copy; anything else that stops the scan
// goes to ReadStringRest with the first run already in out.
void JsonReader::ReadString(std::string& out) {
  Expect('"');
  const char* start = m_p;
  const char* q = ScanPlain(start);
  out.assign(start, static_cast<size_t>(q - start));
  m_p = q;
  if (q < m_end && *q == '"') {
    ++m_p;
    return;
  }
  ReadStringRest(out);
}

void JsonReader::ReadStringRest(std::string& out) {
  for (;;) {
    if (m_p >= m_end) Fail("the text ends inside a string");
    unsigned char c = static_cast<unsigned char>(*m_p);
    if (c == '"') {
      ++m_p;
      return;
    }
    // ScanPlain stops only at a quote, a backslash, a control character or the end, so past this
    // check the byte is a backslash.
    if (c < 0x20) Fail("control character inside a string");
    // Escape.
    ++m_p;
    if (m_p >= m_end) Fail("the text ends inside an escape");
    char e = *m_p++;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t cp = ReadHex4();
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') Fail("lone surrogate in \\u escape");
          m_p += 2;
          uint32_t lo = ReadHex4();
          if (lo < 0xDC00 || lo > 0xDFFF) Fail("lone surrogate in \\u escape");
          // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          Fail("lone surrogate in \\u escape");
        }
        AppendUtf8(out, cp);
        break;
      }
      default: Fail(std::string("bad escape '\\") + e + "'");
    }
    // The next plain run in one append.
    const char* run = m_p;
    const char* q = ScanPlain(run);
    out.append(run, static_cast<size_t>(q - run));
    m_p = q;
  }
}

// Checks the number grammar and returns the spelling as a view into the text, without computing a
// value.
void JsonReader::ReadNumberToken(std::string_view& token) {
  SkipSpace();
  const char* start = m_p;
  if (m_p < m_end && *m_p == '-') ++m_p;
  if (m_p >= m_end) Fail("bad number");
  // A leading zero stands alone: of "012" only the 0 is taken, and the 1 is left where a separator
  // or the end must come.
  if (*m_p == '0') {
    ++m_p;
  } else if (*m_p >= '1' && *m_p <= '9') {
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
  } else {
    Fail("bad number");
  }
  if (m_p < m_end && *m_p == '.') {
    ++m_p;
    if (m_p >= m_end || *m_p < '0' || *m_p > '9') Fail("bad number");
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
  }
  if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
    ++m_p;
    if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
    if (m_p >= m_end || *m_p < '0' || *m_p > '9') Fail("bad number");
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
  }
  token = std::string_view(start, static_cast<size_t>(m_p - start));
}

// Two outcomes differ: text that is no number throws, while a valid number that is no 32-bit
// integer is consumed and gives false with out unchanged.
bool JsonReader::ReadInt32(int32_t& out) {
  SkipSpace();
  // Digits straight into the value; a fraction or an exponent goes back to
  // the full number grammar and is no integer.
  const char* start = m_p;
  const char* p = m_p;
  const char* e = m_end;
  bool negative = p < e && *p == '-';
  if (negative) ++p;
  if (p >= e) Fail("bad number");
  uint64_t v = 0;
  if (*p == '0') {
    ++p;
  } else if (*p >= '1' && *p <= '9') {
    const char* digits = p;
    while (p < e && *p >= '0' && *p <= '9') {
      // At most 11 digits are accumulated, so v cannot overflow; longer numbers are only stepped
      // over.
      if (p - digits < 11) v = v * 10 + static_cast<uint64_t>(*p - '0');
      ++p;
    }
    if (p - digits > 10) v = UINT64_MAX;
  } else {
    Fail("bad number");
  }
  // The reread from the start makes "1.5" return false but "1." throw.
  if (p < e && (*p == '.' || *p == 'e' || *p == 'E')) {
    m_p = start;
    std::string_view token;
    ReadNumberToken(token);
    return false;
  }
  m_p = p;
  // The negative limit is one larger, so -2147483648 is accepted and 2147483648 is not. The
  // negation is done in 64 bits because that magnitude does not fit int32_t.
  if (v > (negative ? uint64_t{0x80000000} : uint64_t{0x7FFFFFFF})) return false;
  out = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  return true;
}

void JsonReader::ReadLiteral(std::string_view word) {
  SkipSpace();
  if (static_cast<size_t>(m_end - m_p) < word.size()) Fail("bad literal");
  for (char c : word)
    if (*m_p++ != c) Fail("bad literal");
}

void JsonReader::ReadNull() { ReadLiteral("null"); }

// Goes through the same readers as a wanted value, so skipped content must be valid JSON too.
void JsonReader::Skip() {
  std::string scratch;
  switch (Peek()) {
    case Kind::Object: {
      auto obj = BeginObject();
      while (obj.Next(scratch)) Skip();
      break;
    }
    case Kind::Array: {
      auto arr = BeginArray();
      while (arr.Next()) Skip();
      break;
    }
    case Kind::String: ReadString(scratch); break;
    case Kind::Number: {
      std::string_view token;
      ReadNumberToken(token);
      break;
    }
    case Kind::Bool: ReadBool(); break;
    case Kind::Null: ReadNull(); break;
    case Kind::End: Fail("expected a value but the text ends");
  }
}

// The end is set by length, so a zero byte after the value counts as text and fails.
void JsonReader::ExpectEnd() {
  SkipSpace();
  if (m_p != m_end) Fail("unexpected text after the value");
}
