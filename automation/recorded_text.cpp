/*
 * Turns recorded calls into lines of script text. FormatText looks up the method and parameter
 * names, writes the positional arguments in parameter order, adds the named ones and joins the
 * parts, while ScriptWriteArgument renders each value. With parameter names known, named arguments
 * appear as assignments; for a method without a name they fill their numbered places.
 */
#include "automation/recorded_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "automation/command_recorder.h"
#include "automation/recorded_command.h"
#include "foundation/res_string.h"

namespace {

constexpr UINT STR_UNNAMED_METHOD = 16410;
// The method's own name takes one of these, leaving 31 for parameters.
constexpr UINT MAX_NAMES = 32;

// Splits the text into quoted runs and character codes: the three characters a"b become a quoted
// a, the code 34 and a quoted b, joined by SCRIPT_JOIN.
void WriteText(std::string* out, const std::string& text) {
  if (text.empty()) {
    *out += "\"\"";
    return;
  }
  bool open = false;  // a quoted run is open
  bool first = true;
  for (const char c : text) {
    // Unsigned, so that the bytes of a multi-byte UTF-8 character count as 128 and up and stay
    // inside the quotes.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code != '"') {
      if (!open) {
        if (!first) *out += SCRIPT_JOIN;
        *out += '"';
        open = true;
      }
      *out += c;
    } else {
      if (open) *out += '"';
      open = false;
      if (!first) *out += SCRIPT_JOIN;
      *out += SCRIPT_CHR_PREFIX + std::to_string(code) + SCRIPT_CHR_SUFFIX;
    }
    first = false;
  }
  if (open) *out += '"';
}

}  // namespace

void ScriptWriteArgument(std::string* out, const VARIANT& value) {
  switch (value.vt) {
    case VT_I2: *out += std::to_string(value.iVal); break;
    case VT_I4: *out += std::to_string(value.lVal); break;
    case VT_R4:
    case VT_R8: {
      char digits[32];
      // A float is widened first, so it gets the digits of the double: 0.1f is written as
      // 0.10000000149011612.
      double real = value.vt == VT_R4 ? value.fltVal : value.dblVal;
      if (real == 0) real = 0;  // no minus sign on a zero
      const auto end = std::to_chars(digits, digits + sizeof digits, real).ptr;
      out->append(digits, end);
      break;
    }
    case VT_BOOL: *out += value.boolVal ? SCRIPT_TRUE : SCRIPT_FALSE; break;
    case VT_BSTR: WriteText(out, BstrToUtf8(value.bstrVal)); break;
    // An empty or error value writes nothing, which shows as an empty place.
    default: break;
  }
}

bool CRecordedCommand::GetNames(ITypeInfo* info, DISPID id, std::vector<std::string>* names) {
  names->clear();
  if (info == nullptr) return false;
  BSTR got[MAX_NAMES] = {};
  UINT count = 0;
  if (FAILED(info->GetNames(id, got, MAX_NAMES, &count))) return false;
  for (UINT i = 0; i < count; ++i) {
    names->push_back(BstrToUtf8(got[i]));
    SysFreeString(got[i]);
  }
  return !names->empty();
}

bool CRecordedCommand::GetDefaultNames(std::vector<std::string>* names) const {
  return GetNames(g_recorderTypeInfo, m_dispid, names);
}

CString CRecordedCommand::FormatText() const {
  std::vector<std::string> names;
  const bool named = GetDefaultNames(&names);
  std::string text;
  UINT shown = 0;  // parameter places to show
  if (named) {
    text = names[0];
    shown = UINT(names.size()) - 1;
  } else {
    char fallback[RES_STRING_MAX];
    std::snprintf(fallback, sizeof fallback, ResLoadString(STR_UNNAMED_METHOD), int(m_dispid));
    text = fallback;
    shown = m_argCount;
    for (UINT k = 0; k < m_namedCount; ++k) {
      const DISPID at = m_namedIds[k];
      // An id beyond the limit adds no places. With 2 arguments, one of them named with id 3,
      // shown becomes 4: the positional one, two empty places and the named one.
      if (at >= 0 && UINT(at) < RECORD_MAX_ARGUMENTS) shown = std::max(shown, UINT(at) + 1);
    }
  }
  text += ' ';
  const UINT positional = m_argCount - m_namedCount;
  std::vector<std::string> parts;
  for (UINT i = 0; i < positional; ++i) {
    std::string part;
    ScriptWriteArgument(&part, m_args[m_argCount - 1 - i]);
    parts.push_back(part);
  }
  if (names.size() < 2) {
    // Without parameter names each further place shows its argument, or stays empty.
    for (UINT at = positional; at < shown; ++at) {
      std::string part;
      VARIANT v;
      // VariantCopy clears its destination first, so that must already be a valid VARIANT.
      VariantInit(&v);
      if (GetArgument(at, &v)) ScriptWriteArgument(&part, v);
      VariantClear(&v);
      parts.push_back(part);
    }
  } else {
    for (UINT k = 0; k < m_namedCount; ++k) {
      const DISPID at = m_namedIds[k];
      // names[0] is the method, so id 1 is names[2]; a negative or too large id gets an empty
      // name.
      const size_t name = at >= 0 ? size_t(at) + 1 : names.size();
      std::string part = "." + (name < names.size() ? names[name] : std::string()) + SCRIPT_ASSIGN;
      ScriptWriteArgument(&part, m_args[k]);
      parts.push_back(part);
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += SCRIPT_SEPARATOR;
    text += parts[i];
  }
  return CString(text.c_str());
}
