#include "examyear/data/JsonMapper.h"

#include <simdjson.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "examyear/data/DataError.h"
#include "examyear/data/DataText.h"
#include "examyear/data/TextEquals.h"

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

// The parser and a padded copy of the text, kept per thread from one read
// to the next: each table would otherwise allocate both afresh.
struct Workspace {
  od::parser parser;
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;

  // The text followed by the zero bytes simdjson reads past the end.
  std::string_view Pad(std::string_view text) {
    size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (need > capacity) {
      buffer = std::make_unique_for_overwrite<char[]>(need);
      capacity = need;
    }
    if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
    std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return {buffer.get(), text.size()};
  }
};

const char* KindName(od::json_type t) {
  switch (t) {
    case od::json_type::object: return "an object";
    case od::json_type::array: return "an array";
    case od::json_type::string: return "a string";
    case od::json_type::number: return "a number";
    case od::json_type::boolean: return "true/false";
    case od::json_type::null: return "null";
  }
  return "?";
}

const char* SyntaxText(error_code e) {
  switch (e) {
    case simdjson::TAPE_ERROR: return "a comma, colon, brace or bracket is missing or out of place";
    case simdjson::NUMBER_ERROR: return "bad number";
    case simdjson::STRING_ERROR: return "bad string escape";
    case simdjson::UTF8_ERROR: return "invalid UTF-8";
    case simdjson::UNESCAPED_CHARS: return "control character inside a string";
    case simdjson::UNCLOSED_STRING: return "the text ends inside a string";
    case simdjson::EMPTY: return "no value: the text is empty";
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT: return "the text ends inside an object or array";
    case simdjson::TRAILING_CONTENT: return "unexpected text after the value";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
    case simdjson::INCORRECT_TYPE: return "bad literal";
    default: return simdjson::error_message(e);
  }
}

// Why the root object or array does not close at the end of the text
// (simdjson reports both cases alike): more text follows it, at `at`, or
// the text ends inside it. Only called on that error.
const char* RootEndProblem(std::string_view s, size_t& at) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      size_t j = s.find_first_not_of(" \t\r\n", i + 1);
      if (j == std::string_view::npos) break;
      at = j;
      return "unexpected text after the value";
    }
  }
  at = std::string_view::npos;
  return "the text ends inside an object or array";
}

// One read of one text: the document, and what is being read for the
// errors (the record, the member).
class Reader {
 public:
  Reader(std::string_view text, std::string_view where) : m_where(where), m_text(text) {
    thread_local Workspace workspace;
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) m_skipped = 3;
    m_padded = workspace.Pad(text.substr(m_skipped));
    error_code e = workspace.parser.iterate(m_padded.data(), m_padded.size(), m_padded.size() + simdjson::SIMDJSON_PADDING)
                       .get(m_doc);
    if (e) Syntax(e, std::string_view::npos);
  }

  // [SECTION] The document
  od::json_type RootType() {
    od::json_type t;
    if (error_code e = m_doc.type().get(t)) Syntax(e);
    return t;
  }
  od::object RootObject() {
    od::object o;
    if (error_code e = m_doc.get_object().get(o)) RootFailed(e);
    return o;
  }
  od::array RootArray() {
    od::array a;
    if (error_code e = m_doc.get_array().get(a)) RootFailed(e);
    return a;
  }
  // After the root object or array: only whitespace may follow.
  void End() {
    const char* p = nullptr;
    if (m_doc.current_location().get(p) == simdjson::SUCCESS)
      Syntax(simdjson::TRAILING_CONTENT, static_cast<size_t>(p - m_padded.data()));
  }
  // A root that is a string, number, flag or null (read through the
  // document: simdjson gives such a root no value of its own), and the end
  // of the text after it.
  void RootScalar(nlohmann::ordered_json& out) {
    switch (RootType()) {
      case od::json_type::string: {
        std::string_view s;
        if (error_code e = m_doc.get_string().get(s)) Syntax(e);
        out = std::string(s);
        End();
        break;
      }
      case od::json_type::number: {
        od::number n;
        if (error_code e = m_doc.get_number().get(n)) {
          double d = 0;
          if (m_doc.get_double().get(d) != simdjson::SUCCESS) Syntax(e);
          out = d;
        } else {
          out = FromNumber(n);
        }
        End();
        break;
      }
      case od::json_type::boolean:
      case od::json_type::null: {
        // simdjson 3.0 misreads a root literal followed by whitespace or by
        // more letters: the literal must be the whole text but for
        // whitespace around it.
        const char* space = " \t\r\n";
        size_t first = m_padded.find_first_not_of(space);
        std::string_view word = m_padded.substr(first, m_padded.find_last_not_of(space) + 1 - first);
        if (word == "null")
          out = nullptr;
        else if (word == "true" || word == "false")
          out = word == "true";
        else
          Syntax(simdjson::T_ATOM_ERROR, first);
        break;
      }
      default: break;
    }
  }

  // [SECTION] Records
  uint64_t Record(od::value& v, std::span<const JsonFieldSlot> fields, void* record, DataTextBlock* texts, int depth) {
    od::json_type t = Type(v);
    if (t != od::json_type::object) Fail(std::string("expected an object, got ") + KindName(t));
    return Record(Object(v), fields, record, texts, depth);
  }
  uint64_t Record(od::object o, std::span<const JsonFieldSlot> fields, void* record, DataTextBlock* texts, int depth,
                  std::vector<std::string>* repeated = nullptr) {
    uint64_t present = 0;
    size_t hint = 0;
    for (auto item : o) {
      od::field& f = Take(item);
      std::string_view key;
      int i = FieldIndex(fields, f, hint, key);
      od::value& value = f.value();
      if (i < 0) {
        m_member = key;
        Walk(value, depth + 1, nullptr);
      } else {
        m_member = fields[static_cast<size_t>(i)].name;
        m_known = true;
        if ((present & (uint64_t{1} << i)) != 0 && repeated) repeated->emplace_back(m_member);
        ReadField(fields[static_cast<size_t>(i)], value, record, texts);
        present |= uint64_t{1} << i;
        hint = static_cast<size_t>(i) + 1;
      }
      m_member = {};
      m_known = false;
    }
    return present;
  }
  // The field a member names, or -1; `hint` (the field after the last one
  // read) is tried first. Names are compared as the text spells them (field
  // names need no escapes), then, for a name spelt with escapes, unescaped;
  // `key` is then the unescaped name (a key unescapes only once).
  int FieldIndex(std::span<const JsonFieldSlot> fields, od::field& f, size_t hint, std::string_view& key) {
    od::raw_json_string raw = f.key();
    if (hint < fields.size() && raw.unsafe_is_equal(fields[hint].name)) return static_cast<int>(hint);
    for (size_t i = 0; i < fields.size(); ++i)
      if (raw.unsafe_is_equal(fields[i].name)) return static_cast<int>(i);
    key = Key(f);
    for (size_t i = 0; i < fields.size(); ++i)
      if (TextEquals(fields[i].name, key)) return static_cast<int>(i);
    return -1;
  }
  void EnterRecord(std::string_view id) {
    m_record = id;
    m_inRecord = true;
  }
  void LeaveRecord() { m_inRecord = false; }

  // [SECTION] Any value: read through (out == nullptr) or built as a tree.
  void Walk(od::value& v, int depth, nlohmann::ordered_json* out) {
    if (depth > JsonMapper::kMaxDepth) TooDeep();
    switch (Type(v)) {
      case od::json_type::object: WalkObject(Object(v), depth, out); break;
      case od::json_type::array: {
        od::array a;
        if (error_code e = v.get_array().get(a)) Syntax(e);
        WalkArray(a, depth, out);
        break;
      }
      case od::json_type::string: {
        std::string_view s = String(v);
        if (out) *out = std::string(s);
        break;
      }
      case od::json_type::number: Number(v, out); break;
      case od::json_type::boolean: {
        bool b = Bool(v);
        if (out) *out = b;
        break;
      }
      case od::json_type::null:
        Null(v);
        if (out) *out = nullptr;
        break;
    }
  }
  void WalkObject(od::object o, int depth, nlohmann::ordered_json* out) {
    if (out) *out = nlohmann::ordered_json::object();
    for (auto item : o) {
      od::field& f = Take(item);
      std::string_view key = Key(f);
      od::value& child = f.value();
      Walk(child, depth + 1, out ? &(*out)[std::string(key)] : nullptr);
    }
  }
  void WalkArray(od::array a, int depth, nlohmann::ordered_json* out) {
    if (out) *out = nlohmann::ordered_json::array();
    for (auto item : a) {
      od::value& child = Take(item);
      if (out) out->push_back(nullptr);
      Walk(child, depth + 1, out ? &out->back() : nullptr);
    }
  }

  // The field or value of an iteration step, in place (a copy of these
  // small iterators costs more than the rest of a member's reading).
  template <class T>
  T& Take(simdjson::simdjson_result<T>& result) {
    if (error_code e = result.error()) Syntax(e);
    return result.value_unsafe();
  }
  std::string_view Key(od::field& f) {
    std::string_view s;
    if (error_code e = f.unescaped_key().get(s)) Syntax(e);
    return s;
  }

  // [SECTION] Errors
  [[noreturn]] void Fail(const std::string& what) const {
    std::string m(m_where);
    if (m_inRecord) m += (m.empty() ? "record \"" : ": record \"") + std::string(m_record) + "\"";
    if (!m_member.empty() || m_known) {
      m += m_inRecord ? ", " : (m.empty() ? "" : ": ");
      m += (m_known ? "field \"" : "member \"") + std::string(m_member) + "\"";
    }
    if (!m.empty()) m += ": ";
    m += what;
    throw DataError(m);
  }
  // A record id given twice.
  [[noreturn]] void Twice(std::string_view id) const {
    throw DataError(std::string(m_where) + (m_where.empty() ? "" : ": ") + "record \"" + std::string(id) +
                    "\" appears twice");
  }

 private:
  // [SECTION] Values of the field kinds
  void ReadField(const JsonFieldSlot& slot, od::value& v, void* record, DataTextBlock* texts) {
    void* at = slot.at(record);
    switch (slot.kind) {
      case JsonFieldKind::Text: {
        DataText& out = *static_cast<DataText*>(at);
        std::string_view s;
        if (TryString(v, s))
          Keep(s, out, texts);
        else
          out = DataText();  // null
        break;
      }
      case JsonFieldKind::TextList: {
        auto& out = *static_cast<std::vector<DataText>*>(at);
        out.clear();
        for (auto item : Array(v, "an array of strings")) {
          od::value& e = Take(item);
          od::json_type t = Type(e);
          if (t != od::json_type::string) WrongType(t, "an array of strings");
          Keep(String(e), out.emplace_back(), texts);
        }
        break;
      }
      case JsonFieldKind::String: {
        auto& out = *static_cast<std::string*>(at);
        std::string_view s;
        if (TryString(v, s))
          out = s;
        else
          out.clear();  // null
        break;
      }
      case JsonFieldKind::OptionalString: {
        auto& out = *static_cast<std::optional<std::string>*>(at);
        std::string_view s;
        if (TryString(v, s))
          out = std::string(s);
        else
          out.reset();  // null
        break;
      }
      case JsonFieldKind::StringList: {
        auto& out = *static_cast<std::vector<std::string>*>(at);
        out.clear();
        for (auto item : Array(v, "an array of strings")) {
          od::value& e = Take(item);
          od::json_type t = Type(e);
          if (t != od::json_type::string) WrongType(t, "an array of strings");
          out.emplace_back(String(e));
        }
        break;
      }
      case JsonFieldKind::Int32: *static_cast<int32_t*>(at) = Int32(v); break;
      case JsonFieldKind::Bool: *static_cast<bool*>(at) = Bool(v); break;
      case JsonFieldKind::FlagMap: {
        auto& out = *static_cast<std::map<std::string, bool>*>(at);
        od::json_type t = Type(v);
        if (t != od::json_type::object) WrongType(t, "an object of true/false values");
        out.clear();
        for (auto item : Object(v)) {
          od::field& f = Take(item);
          std::string key(Key(f));
          od::value& e = f.value();
          out[key] = Bool(e);
        }
        break;
      }
    }
  }

  static void Keep(std::string_view s, DataText& out, DataTextBlock* texts) {
    if (texts)
      texts->Keep(s, out);
    else
      out = s;
  }

  // A string, or false for null; anything else is an error.
  bool TryString(od::value& v, std::string_view& s) {
    error_code e = v.get_string().get(s);
    if (e == simdjson::SUCCESS) return true;
    if (e != simdjson::INCORRECT_TYPE) Syntax(e);
    od::json_type t = Type(v);
    if (t != od::json_type::null) WrongType(t, "a string");
    Null(v);
    return false;
  }
  int32_t Int32(od::value& v) {
    int64_t n = 0;
    error_code e = v.get_int64().get(n);
    if (e == simdjson::INCORRECT_TYPE || e == simdjson::NUMBER_OUT_OF_RANGE) {
      od::json_type t = Type(v);
      if (t != od::json_type::number) WrongType(t, "an integer");
      // A fraction, an exponent or too many digits: a number, but no
      // integer of the field's range (unless it is no number at all).
      double d = 0;
      if (v.get_double().get(d) != simdjson::SUCCESS) Syntax(simdjson::NUMBER_ERROR);
      Fail("expected a 32-bit integer");
    }
    if (e) Syntax(e);
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      Fail("expected a 32-bit integer");
    return static_cast<int32_t>(n);
  }
  void Number(od::value& v, nlohmann::ordered_json* out) {
    od::number n;
    error_code e = v.get_number().get(n);
    if (e) {
      // An integer beyond 64 bits reads as a double, as nlohmann reads it.
      double d = 0;
      if (v.get_double().get(d) != simdjson::SUCCESS) Syntax(e);
      if (out) *out = d;
      return;
    }
    if (out) *out = FromNumber(n);
  }
  // As nlohmann reads numbers: integers from 0 up unsigned, below 0 signed.
  static nlohmann::ordered_json FromNumber(od::number n) {
    switch (n.get_number_type()) {
      case od::number_type::signed_integer: {
        int64_t i = n.get_int64();
        if (i >= 0) return static_cast<uint64_t>(i);
        return i;
      }
      case od::number_type::unsigned_integer: return n.get_uint64();
      case od::number_type::floating_point_number: return n.get_double();
    }
    return nullptr;
  }
  bool Bool(od::value& v) {
    bool b = false;
    error_code e = v.get_bool().get(b);
    if (e == simdjson::SUCCESS) return b;
    od::json_type t = Type(v);
    if (t != od::json_type::boolean) WrongType(t, "true or false");
    Syntax(simdjson::T_ATOM_ERROR);
  }
  void Null(od::value& v) {
    bool isNull = false;
    if (v.is_null().get(isNull) != simdjson::SUCCESS || !isNull) Syntax(simdjson::N_ATOM_ERROR);
  }
  std::string_view String(od::value& v) {
    std::string_view s;
    if (error_code e = v.get_string().get(s)) Syntax(e);
    return s;
  }
  od::json_type Type(od::value& v) {
    od::json_type t;
    if (error_code e = v.type().get(t)) Syntax(e);
    return t;
  }
  od::object Object(od::value& v) {
    od::object o;
    if (error_code e = v.get_object().get(o)) Syntax(e);
    return o;
  }
  od::array Array(od::value& v, const char* wanted) {
    od::json_type t = Type(v);
    if (t != od::json_type::array) WrongType(t, wanted);
    od::array a;
    if (error_code e = v.get_array().get(a)) Syntax(e);
    return a;
  }
  [[noreturn]] void WrongType(od::json_type got, const char* wanted) const {
    Fail(std::string("expected ") + wanted + ", got " + KindName(got));
  }
  [[noreturn]] void RootFailed(error_code e) {
    if (e != simdjson::INCOMPLETE_ARRAY_OR_OBJECT) Syntax(e);
    size_t at = 0;
    const char* what = RootEndProblem(m_padded, at);
    Fail(std::string("JSON syntax error: ") + what + At(at));
  }
  // Where the reader stands in the padded text, or npos.
  size_t Here() {
    const char* p = nullptr;
    if (m_doc.current_location().get(p) != simdjson::SUCCESS) return std::string_view::npos;
    return static_cast<size_t>(p - m_padded.data());
  }
  [[noreturn]] void TooDeep() {
    Fail("JSON syntax error: nesting deeper than " + std::to_string(JsonMapper::kMaxDepth) + " levels" + At(Here()));
  }
  [[noreturn]] void Syntax(error_code e) { Syntax(e, Here()); }
  [[noreturn]] void Syntax(error_code e, size_t at) const { Fail(std::string("JSON syntax error: ") + SyntaxText(e) + At(at)); }
  // " at line L, column C" for an offset into the padded text; columns
  // count characters.
  std::string At(size_t at) const {
    if (at == std::string_view::npos || at > m_padded.size()) return "";
    at += m_skipped;
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < at; ++i) {
      char c = m_text[i];
      if (c == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++column;
      }
    }
    return " at line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  std::string_view m_where;
  std::string_view m_text;    // as given
  size_t m_skipped = 0;       // the byte-order mark's bytes
  std::string_view m_padded;  // the text after the mark, padded
  od::document m_doc;
  std::string_view m_record;
  bool m_inRecord = false;
  std::string_view m_member;
  bool m_known = false;  // m_member names a field
};

}  // namespace

void JsonMapper::ReadTable(std::string_view text, std::span<const JsonFieldSlot> fields, TableSink& sink,
                           std::string_view where) {
  Reader r(text, where);
  od::json_type t = r.RootType();
  if (t != od::json_type::object) r.Fail(std::string("expected an object of records, got ") + KindName(t));
  DataTextBlock* texts = sink.Texts();
  for (auto item : r.RootObject()) {
    od::field& f = r.Take(item);
    std::string_view id = r.Key(f);
    od::value& value = f.value();
    void* record = sink.Add(id);
    if (!record) r.Twice(id);
    r.EnterRecord(id);
    uint64_t present = 0;
    try {
      present = r.Record(value, fields, record, texts, 2);
    } catch (...) {
      sink.Drop(id);
      throw;
    }
    r.LeaveRecord();
    sink.Read(present);
  }
  r.End();
}

uint64_t JsonMapper::ReadRecord(std::string_view text, std::span<const JsonFieldSlot> fields, void* record,
                                std::string_view where, std::vector<std::string>* repeated) {
  Reader r(text, where);
  od::json_type t = r.RootType();
  if (t != od::json_type::object) r.Fail(std::string("expected an object, got ") + KindName(t));
  uint64_t present = r.Record(r.RootObject(), fields, record, nullptr, 1, repeated);
  r.End();
  return present;
}

nlohmann::ordered_json JsonMapper::ReadTree(std::string_view text, std::string_view where) {
  Reader r(text, where);
  nlohmann::ordered_json out;
  switch (r.RootType()) {
    case od::json_type::object:
      r.WalkObject(r.RootObject(), 1, &out);
      r.End();
      break;
    case od::json_type::array:
      r.WalkArray(r.RootArray(), 1, &out);
      r.End();
      break;
    default: r.RootScalar(out); break;
  }
  return out;
}
