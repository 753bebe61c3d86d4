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
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class JsonSyntaxError : public std::runtime_error {
 public:
  JsonSyntaxError(const std::string& what, int line, int column)
      : std::runtime_error(what), line(line), column(column) {}
  int line;
  int column;
};

class JsonReader {
 public:
  enum class Kind { Object, Array, String, Number, Bool, Null, End };

  explicit JsonReader(std::string_view text);

  // The kind of the next value (whitespace skipped); End at the end of text.
  Kind Peek() {
    SkipSpace();
    if (m_p >= m_end) return Kind::End;
    switch (*m_p) {
      case '{': return Kind::Object;
      case '[': return Kind::Array;
      case '"': return Kind::String;
      case 't':
      case 'f': return Kind::Bool;
      case 'n': return Kind::Null;
      default:
        if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9')) return Kind::Number;
        Fail(std::string("unexpected character '") + *m_p + "'");
    }
  }
  static const char* KindName(Kind kind);

  class ObjectScope {
   public:
    // Reads the next member name; false (and the closing brace consumed)
    // when the object ends. The value must be read or skipped next.
    bool Next(std::string& key);
    // The same, with the name as a view: into the text when it has no
    // escapes, else into `scratch`. Valid until the next read.
    bool Next(std::string_view& key, std::string& scratch);

   private:
    friend class JsonReader;
    explicit ObjectScope(JsonReader& r) : m_reader(r) {}
    JsonReader& m_reader;
    bool m_first = true;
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
  std::string_view ReadStringView(std::string& scratch);
  // A JSON integer (no fraction, no exponent) within 32-bit signed range.
  // Returns false when the number is not such an integer (it is consumed).
  bool ReadInt32(int32_t& out);
  bool ReadBool();
  void ReadNull();
  void Skip();
  // Only whitespace may follow.
  void ExpectEnd();

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  void SkipSpace() {
    // Locals, so the loop keeps the pointers in registers.
    const char* p = m_p;
    const char* e = m_end;
    while (p < e && static_cast<unsigned char>(*p) <= ' ' &&
           (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
      ++p;
    m_p = p;
  }
  void Expect(char c) {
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
};
