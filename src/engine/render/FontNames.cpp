/*
 * Parses the font container by hand: the file header gives the offset of each face, the face's
 * table directory gives its name table, and the records there compete for the family and style
 * fields. Every read goes through Reader, which checks it against the file size, and offsets
 * inside a table are checked against the bytes read.
 */
#include "engine/render/FontNames.h"

#include <cstdint>
#include <fstream>

namespace engine {
namespace {

class Reader {
 public:
  explicit Reader(const std::string& path) : m_in(path, std::ios::binary) {
    if (m_in) {
      m_in.seekg(0, std::ios::end);
      m_size = uint64_t(m_in.tellg());
    }
  }
  bool Ok() const { return bool(m_in) && m_size > 0; }
  // Reads n bytes at off; false when any of them lies outside the file.
  bool Read(uint64_t off, size_t n, std::string& out) {
    // Subtracting avoids a sum that could wrap: with 100 bytes, off 90 and n 20, 20 > 10 is
    // refused.
    if (off > m_size || n > m_size - off) return false;
    out.resize(n);
    m_in.seekg(std::streamoff(off));
    return bool(m_in.read(out.data(), std::streamsize(n)));
  }

 private:
  std::ifstream m_in;
  uint64_t m_size = 0;
};

uint32_t U32(const std::string& b, size_t at) {
  // Font files are big-endian. The uint8_t casts stop a signed char from spreading its sign bit
  // over the higher bytes.
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1])); }

// UTF-16BE to UTF-8 (names of interest are plain; surrogates become '?').
std::string FromUtf16(const std::string& s) {
  std::string out;
  // A last odd byte is dropped.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    uint16_t c = U16(s, i);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c < 0xE000) {
      out += '?';
    } else {
      // Three-byte form: 0x601D becomes E6 80 9D.
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

FaceNames ReadFace(Reader& r, uint64_t fontOffset, long index) {
  FaceNames f;
  // Set before any read, so a damaged face still keeps its place in the collection.
  f.index = index;
  std::string head, dir, table;
  if (!r.Read(fontOffset, 12, head)) return f;
  uint16_t numTables = U16(head, 4);
  if (!r.Read(fontOffset + 12, size_t(numTables) * 16, dir)) return f;
  for (uint16_t t = 0; t < numTables; ++t) {
    if (dir.compare(t * 16, 4, "name") != 0) continue;
    // Table offsets count from the start of the file, also inside a collection, so fontOffset is
    // not added.
    uint32_t off = U32(dir, t * 16 + 8), len = U32(dir, t * 16 + 12);
    if (len < 6 || len > (1u << 20) || !r.Read(off, len, table)) return f;
    uint16_t count = U16(table, 2), strings = U16(table, 4);
    // Best candidate per field: a Windows English name beats a Mac one.
    std::string best[18];
    int rank[18] = {};
    // The record count comes from the file, so the table's real size bounds the loop as well.
    for (uint16_t i = 0; i < count && 6 + size_t(i + 1) * 12 <= table.size(); ++i) {
      size_t rec = 6 + size_t(i) * 12;
      uint16_t platform = U16(table, rec), encoding = U16(table, rec + 2), language = U16(table, rec + 4);
      uint16_t id = U16(table, rec + 6), length = U16(table, rec + 8), at = U16(table, rec + 10);
      if (id != 1 && id != 2 && id != 16 && id != 17) continue;
      if (size_t(strings) + at + length > table.size()) continue;
      std::string raw = table.substr(size_t(strings) + at, length);
      int score = 0;
      if (platform == 3 && (encoding == 1 || encoding == 10)) score = language == 0x409 ? 3 : 2;
      else if (platform == 1 && encoding == 0 && language == 0) score = 1;
      // Windows names in other languages score 2, still above Mac's 1. A record of any other kind
      // scores 0 and never wins, and on a tie the first one stays.
      if (score <= rank[id]) continue;
      rank[id] = score;
      best[id] = platform == 3 ? FromUtf16(raw) : raw;
    }
    // Ids 16 and 17 hold the typographic names; family and style fall back to 1 and 2 separately.
    f.family = !best[16].empty() ? best[16] : best[1];
    f.style = !best[17].empty() ? best[17] : best[2];
    return f;
  }
  return f;
}

}  // namespace

std::vector<FaceNames> ReadFaceNames(const std::string& path) {
  Reader r(path);
  std::string head;
  if (!r.Ok() || !r.Read(0, 12, head)) return {};
  std::vector<FaceNames> out;
  if (head.compare(0, 4, "ttcf") == 0) {
    uint32_t n = U32(head, 8);
    std::string offs;
    if (n == 0 || n > 1024 || !r.Read(12, size_t(n) * 4, offs)) return {};
    for (uint32_t i = 0; i < n; ++i) out.push_back(ReadFace(r, U32(offs, i * 4), long(i)));
    return out;
  }
  uint32_t tag = U32(head, 0);
  if (tag == 0x00010000u || head.compare(0, 4, "OTTO") == 0 || head.compare(0, 4, "true") == 0)
    out.push_back(ReadFace(r, 0, 0));
  return out;
}

}  // namespace engine
