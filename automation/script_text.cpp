#include "automation/script_text.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/command_recorder.h"
#include "automation/recorded_text.h"
#include "automation/recording_driver.h"
#include "automation/res_message.h"
#include "foundation/res_string.h"
#include "platform/kernel/sysinfo.h"

namespace {

constexpr UINT STR_COMMENT = 16424, STR_RECORDED_ON = 16423, STR_UNNAMED_METHOD = 16410;
constexpr UINT STR_NO_OPENING = 34422, STR_NO_CLOSING = 34423, STR_NO_METHOD = 34424,
               STR_ARGUMENT_COUNT = 34425, STR_ARGUMENT_TYPE = 34426, STR_OPEN_TEXT = 34427,
               STR_LINE_TOO_LONG = 34428, STR_NOT_A_CALL = 34429, STR_ARGUMENT_RANGE = 35391;
constexpr char OPENING[] = "Script ";
constexpr char OFF_MARK[] = "'.";  // a comment holding the call of a switched-off entry
constexpr char CLOSING[] = "End Script Text\n";  // 16 bytes
static_assert(sizeof CLOSING == 17);
// The marks of the separator and of the concatenation, without the blanks they are written with.
constexpr char SEPARATOR[] = ",", JOIN[] = "&";
static_assert(SCRIPT_SEPARATOR[0] == SEPARATOR[0] && SCRIPT_JOIN[1] == JOIN[0]);
constexpr char NAME_CHARS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

// A switched-off entry and the calls of its group are written behind the comment mark.
bool SwitchedOff(const CRecordedCommand* record) {
  const auto* entry = dynamic_cast<const CHistoryEntry*>(record);
  return entry && !entry->IsEnabled();
}

void WriteList(CRecordedCommandList* list, int depth, std::string* out, bool off = false) {
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    const CRecordedCommand* record = list->GetNext(pos);
    const bool recordOff = off || SwitchedOff(record);
    out->append(size_t(depth), '\t');
    *out += recordOff ? OFF_MARK : ".";
    *out += record->FormatText().GetString();
    *out += '\n';
    if (record->SubList()) WriteList(record->SubList(), depth + 1, out, recordOff);
  }
}

struct ParseFault {
  CString what;
};

// A literal of a script line.
struct Literal {
  enum Kind { OMITTED, INTEGER, REAL, TRUTH, TEXT } kind = OMITTED;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

// Reads the arguments of one call line, from the text after the method name's blank.
class LineReader {
 public:
  LineReader(const char* at, const char* end) : m_at(at), m_end(end) {}

  bool AtEnd() const { return m_at == m_end; }
  bool Take(const char* word) {
    const size_t n = std::strlen(word);
    if (size_t(m_end - m_at) < n || std::memcmp(m_at, word, n) != 0) return false;
    m_at += n;
    return true;
  }
  // Passes over the blanks and tabs that a line edited by hand may have around its arguments,
  // separators and concatenations; whether there were any.
  bool SkipBlanks() {
    const char* start = m_at;
    while (m_at < m_end && (*m_at == ' ' || *m_at == '\t')) ++m_at;
    return m_at != start;
  }
  std::string Name() {
    const char* start = m_at;
    while (m_at < m_end && std::strchr(NAME_CHARS, *m_at) && *m_at) ++m_at;
    return std::string(start, m_at);
  }
  // A literal, or an omitted place before a separator or the line's end.
  Literal Value() {
    Literal value;
    SkipBlanks();
    if (AtEnd() || *m_at == SEPARATOR[0]) return value;
    if (*m_at == '"' || Peek(SCRIPT_CHR_PREFIX)) {
      value.kind = Literal::TEXT;
      Text(&value.text);
      return value;
    }
    if (Take(SCRIPT_TRUE) || Take(SCRIPT_FALSE)) {
      value.kind = Literal::TRUTH;
      value.integer = std::memcmp(m_at - std::strlen(SCRIPT_TRUE), SCRIPT_TRUE,
                                  std::strlen(SCRIPT_TRUE)) == 0;
      return value;
    }
    const char* stop = m_at;
    while (stop < m_end && std::strchr("+-.0123456789eE", *stop) && *stop) ++stop;
    if (stop == m_at) Fail(STR_NOT_A_CALL);
    const auto whole = std::from_chars(m_at, stop, value.integer);
    if (whole.ec == std::errc() && whole.ptr == stop) {
      value.kind = Literal::INTEGER;
    } else {
      const auto real = std::from_chars(m_at, stop, value.real);
      if (real.ec != std::errc() || real.ptr != stop) Fail(STR_NOT_A_CALL);
      value.kind = Literal::REAL;
    }
    m_at = stop;
    return value;
  }
  [[noreturn]] static void Fail(UINT id) { throw ParseFault{ResMessage(id)}; }

 private:
  bool Peek(const char* word) const {
    const size_t n = std::strlen(word);
    return size_t(m_end - m_at) >= n && std::memcmp(m_at, word, n) == 0;
  }
  // Quoted runs and character codes joined by the concatenation text.
  void Text(std::string* out) {
    for (;;) {
      if (Take("\"")) {
        const char* close = static_cast<const char*>(std::memchr(m_at, '"', size_t(m_end - m_at)));
        if (close == nullptr) Fail(STR_OPEN_TEXT);
        out->append(m_at, close);
        m_at = close + 1;
      } else if (Take(SCRIPT_CHR_PREFIX)) {
        int code = -1;
        const auto got = std::from_chars(m_at, m_end, code);
        if (got.ec != std::errc() || code < 1 || code > 255) Fail(STR_NOT_A_CALL);
        m_at = got.ptr;
        if (!Take(SCRIPT_CHR_SUFFIX)) Fail(STR_NOT_A_CALL);
        *out += char(code);
      } else {
        Fail(STR_NOT_A_CALL);
      }
      if (out->size() > RECORD_MAX_STRING) Fail(STR_NOT_A_CALL);
      const char* piece = m_at;
      SkipBlanks();
      if (!Take(JOIN)) {
        m_at = piece;
        return;
      }
      SkipBlanks();
    }
  }

  const char* m_at;
  const char* m_end;
};

// One argument of a call: its parameter position and its literal.
struct Argument {
  int position;
  Literal value;
};

bool IsTextCode(char code) { return code == VTS_BSTR[0] || code == VTS_PSTR[0]; }

// The literal as the VARIANT the parameter of `code` takes: 0, or why it cannot take it (a
// literal of another type, or a number beyond the parameter's range).
UINT MakeVariant(const Literal& value, char code, VARIANT* out) {
  VariantInit(out);
  const bool known = std::strchr(VTS_I2 VTS_I4 VTS_R4 VTS_R8 VTS_BSTR VTS_SCODE VTS_BOOL VTS_PSTR,
                                 code) && code;
  if (value.kind == Literal::OMITTED) return 0;  // an empty argument
  if (value.kind == Literal::TEXT) {
    if (known && !IsTextCode(code)) return STR_ARGUMENT_TYPE;
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocStringUtf8(value.text.c_str());
    return 0;
  }
  if (known && IsTextCode(code)) return STR_ARGUMENT_TYPE;
  switch (value.kind) {
    case Literal::TRUTH:
      out->vt = VT_BOOL;
      out->boolVal = value.integer ? VARIANT_TRUE : VARIANT_FALSE;
      return 0;
    case Literal::REAL:
      if (code == VTS_I2[0] && !(value.real >= -32768 && value.real <= 32767))
        return STR_ARGUMENT_RANGE;
      if (code == VTS_I4[0] && !(value.real >= INT32_MIN && value.real <= INT32_MAX))
        return STR_ARGUMENT_RANGE;
      out->vt = VT_R8;
      out->dblVal = value.real;
      return 0;
    default:
      if (code == VTS_I2[0]) {
        if (value.integer < -32768 || value.integer > 32767) return STR_ARGUMENT_RANGE;
        out->vt = VT_I2;
        out->iVal = SHORT(value.integer);
        return 0;
      }
      if (value.integer >= INT32_MIN && value.integer <= INT32_MAX) {
        out->vt = VT_I4;
        out->lVal = LONG(value.integer);
        return 0;
      }
      // A whole number too big for an integer, as a real writes it.
      if (code == VTS_I4[0] || code == VTS_BOOL[0] || code == VTS_SCODE[0])
        return STR_ARGUMENT_RANGE;
      out->vt = VT_R8;
      out->dblVal = double(value.integer);
      return 0;
  }
}

// The id in a method name written without type information (string 16410 with the id), or
// DISPID_UNKNOWN.
DISPID UnnamedId(const std::string& name) {
  const std::string format = ResLoadString(STR_UNNAMED_METHOD);
  const size_t mark = format.find("%d");
  if (mark == std::string::npos || format.compare(mark + 2, std::string::npos, "") != 0 ||
      name.compare(0, mark, format, 0, mark) != 0 || name.size() <= mark)
    return DISPID_UNKNOWN;
  int id = 0;
  const auto got = std::from_chars(name.data() + mark, name.data() + name.size(), id);
  return got.ec == std::errc() && got.ptr == name.data() + name.size() ? id : DISPID_UNKNOWN;
}

// The record of one call line (the text after its period).
CRecordedCommand* ReadCall(CCommandRecorder* recorder, ITypeInfo* typeInfo, const char* at,
                           const char* end) {
  LineReader line(at, end);
  const std::string name = line.Name();
  if (name.empty() || !(line.AtEnd() || line.SkipBlanks())) LineReader::Fail(STR_NOT_A_CALL);
  DISPID id = DISPID_UNKNOWN;
  BSTR wide = SysAllocStringUtf8(name.c_str());
  OLECHAR* names[] = {wide};
  const HRESULT found = typeInfo ? typeInfo->GetIDsOfNames(names, 1, &id) : DISP_E_UNKNOWNNAME;
  SysFreeString(wide);
  if (FAILED(found)) id = UnnamedId(name);
  const AutoMethodRow* row = id != DISPID_UNKNOWN ? AutoFindMethod(id) : nullptr;
  if (row == nullptr) throw ParseFault{ResMessage(STR_NO_METHOD, name.c_str())};
  std::vector<std::string> parameterNames;
  CRecordedCommand::GetNames(typeInfo, id, &parameterNames);

  // Each place up to the line's end; a separator at the end leaves an empty place after it.
  std::vector<Argument> positional, named;
  while (!line.AtEnd() || !positional.empty() || !named.empty()) {
    line.SkipBlanks();
    if (line.Take(".")) {
      const std::string parameter = line.Name();
      line.SkipBlanks();
      if (!line.Take(SCRIPT_ASSIGN)) LineReader::Fail(STR_NOT_A_CALL);
      int position = -1;
      for (size_t i = 1; i < parameterNames.size(); ++i)
        if (parameterNames[i] == parameter) position = int(i) - 1;
      if (position < 0) throw ParseFault{ResMessage(STR_NO_METHOD, (name + "." + parameter).c_str())};
      named.push_back({position, line.Value()});
    } else {
      if (!named.empty()) LineReader::Fail(STR_NOT_A_CALL);
      positional.push_back({int(positional.size()), line.Value()});
    }
    if (positional.size() + named.size() > RECORD_MAX_ARGUMENTS) LineReader::Fail(STR_NOT_A_CALL);
    line.SkipBlanks();
    if (line.AtEnd()) break;
    if (!line.Take(SEPARATOR)) LineReader::Fail(STR_NOT_A_CALL);
  }

  const int parameters = int(std::strlen(row->paramTypes));
  for (const std::vector<Argument>* group : {&positional, &named})
    for (const Argument& argument : *group)
      if (argument.position >= parameters)
        throw ParseFault{ResMessage(STR_ARGUMENT_COUNT, name.c_str(), parameters,
                                 int(positional.size() + named.size()))};
  // Named arguments first, then the positional ones from the last parameter.
  std::vector<VARIANT> values(positional.size() + named.size());
  std::vector<DISPID> namedIds;
  size_t slot = 0;
  int bad = 0;     // the first parameter (from 1) given a value it does not take
  UINT why = 0;    // and why
  auto add = [&](const Argument& argument) {
    const UINT refused = MakeVariant(argument.value, row->paramTypes[argument.position],
                                     &values[slot++]);
    if (refused && (bad == 0 || argument.position + 1 < bad)) {
      bad = argument.position + 1;
      why = refused;
    }
  };
  for (const Argument& argument : named) {
    namedIds.push_back(argument.position);
    add(argument);
  }
  for (size_t i = positional.size(); i-- > 0;) add(positional[i]);
  const bool made = bad == 0;
  std::unique_ptr<CRecordedCommand> record(made ? recorder->CreateRecord() : nullptr);
  if (record) {
    DISPPARAMS params = {values.data(), namedIds.data(), UINT(values.size()),
                         UINT(namedIds.size())};
    record->SetFromCall(id, 0, DISPATCH_METHOD, &params);
  }
  for (VARIANT& value : values) VariantClear(&value);
  if (!made) throw ParseFault{ResMessage(why, bad, name.c_str())};
  return record.release();
}

bool IsComment(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return true;
  if (line[start] == '\'') return true;
  return line.size() - start >= 3 && std::toupper((unsigned char)line[start]) == 'R' &&
         std::toupper((unsigned char)line[start + 1]) == 'E' &&
         std::toupper((unsigned char)line[start + 2]) == 'M' &&
         (line.size() - start == 3 || line[start + 3] == ' ' || line[start + 3] == '\t');
}

// The entry of a comment line '.Method ... at `depth` tabs, switched off; null when the line
// does not stand where a call can, holds no call the recorder reads, or the recorder keeps no
// switch.
CRecordedCommand* SwitchedOffCall(CCommandRecorder* recorder, ITypeInfo* typeInfo,
                                  const std::string& line, size_t depth, size_t open) {
  if (depth == 0 || depth > open + 1) return nullptr;
  std::unique_ptr<CRecordedCommand> record;
  try {
    record.reset(ReadCall(recorder, typeInfo, line.data() + depth + 2, line.data() + line.size()));
  } catch (ParseFault&) {
    return nullptr;
  }
  auto* entry = dynamic_cast<CHistoryEntry*>(record.get());
  if (!entry) return nullptr;
  entry->SetEnabled(0);
  return record.release();
}

}  // namespace

int ScriptWriteText(CCommandRecorder* recorder, std::string* out, const char* description) {
  if (description && *description) {
    std::string oneLine;
    for (const char* c = description; *c; ++c)
      if (*c != '\n') oneLine += *c == '\r' ? ' ' : *c;
    *out += ResLoadString(STR_COMMENT);
    *out += ' ' + oneLine + '\n';
    char user[20] = {};
    DWORD size = sizeof user;
    if (!GetUserNameA(user, &size)) user[0] = 0;
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    if (localtime_r(&now, &local)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    *out += ResMessage(STR_RECORDED_ON, date, user).GetString();
    *out += '\n';
  }
  std::string name;
  VARIANT scriptName;
  VariantInit(&scriptName);
  scriptName.vt = VT_BSTR;
  scriptName.bstrVal = SysAllocStringUtf8(g_scriptName.GetString());
  ScriptWriteArgument(&name, scriptName);
  VariantClear(&scriptName);
  *out += OPENING + name + '\n';
  WriteList(&recorder->GetList(), 1, out);
  *out += CLOSING;
  return 1;
}

bool ScriptReadText(CCommandRecorder* recorder, ITypeInfo* typeInfo, const std::string& text,
                    CRecordedCommandList* list, ScriptTextError* error) {
  RecordListDelete(list);
  // The record that the lines one level deeper go under, for each level.
  std::vector<CRecordedCommand*> parents;
  bool opened = false;
  int number = 0;
  try {
    size_t at = 0;
    while (at < text.size()) {
      ++number;
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      if (end - at > SCRIPT_TEXT_MAX_LINE)
        throw ParseFault{ResMessage(STR_LINE_TOO_LONG, int(SCRIPT_TEXT_MAX_LINE))};
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line + '\n' == CLOSING) {
        if (!opened) break;
        return true;
      }
      if (!opened) {
        if (IsComment(line)) continue;
        LineReader reader(line.data(), line.data() + line.size());
        if (!reader.Take(OPENING) || reader.Value().kind != Literal::TEXT || !reader.AtEnd())
          LineReader::Fail(STR_NO_OPENING);
        opened = true;
        continue;
      }
      const size_t depth = line.find_first_not_of('\t');
      CRecordedCommand* record = nullptr;
      if (depth != std::string::npos && line.compare(depth, 2, OFF_MARK) == 0) {
        // A switched-off entry where it can stand, else the plain comment it also is.
        record = SwitchedOffCall(recorder, typeInfo, line, depth, parents.size());
        if (!record) continue;
      } else {
        if (IsComment(line)) continue;
        if (depth == 0 || depth == std::string::npos || line[depth] != '.' ||
            depth > parents.size() + 1)
          LineReader::Fail(STR_NOT_A_CALL);
        record = ReadCall(recorder, typeInfo, line.data() + depth + 1, line.data() + line.size());
      }
      record->SetSourceLine(number);
      parents.resize(depth - 1);
      (parents.empty() ? list : parents.back()->MakeSubList())->AddTail(record);
      parents.push_back(record);
    }
    ++number;
    LineReader::Fail(opened ? STR_NO_CLOSING : STR_NO_OPENING);
  } catch (ParseFault& fault) {
    RecordListDelete(list);
    if (error) *error = ScriptTextError{number, fault.what};
  }
  return false;
}
