// Settings-file text: parsing, lookup and edits.
#include "platform/profile/ini_text.h"

#include "platform/base/codepage.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

IniLine ParseLine(std::string_view text) {
  IniLine line{std::string(text), INI_OTHER, {}, {}, {}};
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    t.remove_prefix(1);
    size_t close = t.find(']');
    line.kind = INI_SECTION;
    line.name = std::string(Trim(t.substr(0, close)));
    return line;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = INI_ENTRY;
  line.name = std::string(Trim(t.substr(0, eq)));
  std::string_view v = Trim(t.substr(eq + 1));
  line.raw = std::string(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  line.value = std::string(v);
  return line;
}

// One past the last line of the section that starts at header `sec`.
int SectionEnd(const IniDoc& doc, int sec) {
  int i = sec + 1;
  while (i < int(doc.lines.size()) && doc.lines[i].kind != INI_SECTION) ++i;
  return i;
}

void AddName(std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names)
    if (IniNameEqual(n, name)) return;
  names.push_back(name);
}

}  // namespace

bool IniNameEqual(std::string_view a, std::string_view b) { return CharEqualNoCase(a, b); }

IniDoc IniParse(std::string_view bytes) {
  IniDoc doc;
  while (!bytes.empty()) {
    size_t nl = bytes.find('\n');
    std::string_view text = bytes.substr(0, nl);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    doc.lines.push_back(ParseLine(text));
    if (nl == std::string_view::npos) break;
    bytes.remove_prefix(nl + 1);
  }
  return doc;
}

std::string IniFormat(const IniDoc& doc) {
  std::string out;
  for (const auto& line : doc.lines) {
    out += line.text;
    out += "\r\n";
  }
  return out;
}

int IniFindSection(const IniDoc& doc, std::string_view section) {
  for (int i = 0; i < int(doc.lines.size()); ++i)
    if (doc.lines[i].kind == INI_SECTION && IniNameEqual(doc.lines[i].name, section)) return i;
  return -1;
}

int IniFindKey(const IniDoc& doc, int sec, std::string_view key) {
  int end = SectionEnd(doc, sec);
  for (int i = sec + 1; i < end; ++i)
    if (doc.lines[i].kind == INI_ENTRY && IniNameEqual(doc.lines[i].name, key)) return i;
  return -1;
}

std::vector<std::string> IniSectionNames(const IniDoc& doc) {
  std::vector<std::string> names;
  for (const auto& line : doc.lines)
    if (line.kind == INI_SECTION) AddName(names, line.name);
  return names;
}

std::vector<std::string> IniKeyNames(const IniDoc& doc, int sec) {
  std::vector<std::string> names;
  int end = SectionEnd(doc, sec);
  for (int i = sec + 1; i < end; ++i)
    if (doc.lines[i].kind == INI_ENTRY) AddName(names, doc.lines[i].name);
  return names;
}

std::vector<std::string> IniSectionLines(const IniDoc& doc, int sec) {
  std::vector<std::string> out;
  int end = SectionEnd(doc, sec);
  for (int i = sec + 1; i < end; ++i)
    if (doc.lines[i].kind == INI_ENTRY) out.push_back(doc.lines[i].name + "=" + doc.lines[i].raw);
  return out;
}

bool IniSetValue(IniDoc& doc, std::string_view section, std::string_view key,
                 std::string_view value) {
  int sec = IniFindSection(doc, section);
  if (sec < 0) {
    doc.lines.push_back(ParseLine("[" + std::string(section) + "]"));
    doc.lines.push_back(ParseLine(std::string(key) + "=" + std::string(value)));
    return true;
  }
  int at = IniFindKey(doc, sec, key);
  if (at >= 0) {
    IniLine& line = doc.lines[at];
    if (line.raw == value) return false;
    line = ParseLine(line.name + "=" + std::string(value));
    return true;
  }
  // A new key goes behind the last non-blank line of the section, so that the blank lines
  // that part it from the next section stay where they are.
  int end = SectionEnd(doc, sec);
  int pos = end;
  while (pos > sec + 1 && Trim(doc.lines[pos - 1].text).empty()) --pos;
  doc.lines.insert(doc.lines.begin() + pos,
                   ParseLine(std::string(key) + "=" + std::string(value)));
  return true;
}

bool IniDeleteKey(IniDoc& doc, std::string_view section, std::string_view key) {
  int sec = IniFindSection(doc, section);
  if (sec < 0) return false;
  bool changed = false;
  int end = SectionEnd(doc, sec);
  for (int i = end - 1; i > sec; --i) {
    if (doc.lines[i].kind == INI_ENTRY && IniNameEqual(doc.lines[i].name, key)) {
      doc.lines.erase(doc.lines.begin() + i);
      changed = true;
    }
  }
  return changed;
}

bool IniDeleteSection(IniDoc& doc, std::string_view section) {
  bool changed = false;
  for (int sec; (sec = IniFindSection(doc, section)) >= 0;) {
    doc.lines.erase(doc.lines.begin() + sec, doc.lines.begin() + SectionEnd(doc, sec));
    changed = true;
  }
  return changed;
}
