// Hive files as text, and the key tree they build.
#include "platform/registry/hive_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/codepage.h"
#include "platform/registry/registry.h"

namespace {

// Orders names without regard to case.
bool NameLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return CharFoldCase(x) < CharFoldCase(y); });
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string JoinPath(const std::vector<std::string>& names) {
  std::string path;
  for (const auto& n : names) path += (path.empty() ? "" : "\\") + n;
  return path;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = CharFoldCase(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A quoted text at the start of `s` (past its opening quote); `s` moves behind the closing
// quote. False when the text does not end.
bool ReadQuoted(std::string_view& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    }
    if (c != '\\' || i + 1 == s.size()) {
      out += c;
      continue;
    }
    char e = s[++i];
    if (e == 'n') out += '\n';
    else if (e == 'r') out += '\r';
    else if (e == 't') out += '\t';
    else if (e == 'x' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += char(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += e;
    }
  }
  return false;
}

void WriteQuoted(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  out += '"';
}

std::string DwordBytes(DWORD v) {
  std::string b(4, '\0');
  for (int k = 0; k < 4; ++k) b[k] = char(BYTE(v >> (8 * k)));
  return b;
}

DWORD DwordOf(const std::string& b) {
  DWORD v = 0;
  for (int k = 0; k < 4 && k < int(b.size()); ++k) v |= DWORD(BYTE(b[k])) << (8 * k);
  return v;
}

// A value line: the name, '=', then the data. False for a line that cannot be read.
bool ParseValue(std::string_view s, const std::string& folder, RegOp& op) {
  if (s.front() == '@') {
    op.value.name.clear();
    s.remove_prefix(1);
  } else {
    s.remove_prefix(1);
    if (!ReadQuoted(s, op.value.name)) return false;
  }
  s = TrimLeft(s);
  if (s.empty() || s.front() != '=') return false;
  s = TrimLeft(s.substr(1));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  op.kind = REGOP_VALUE;
  op.value.type = REG_SZ;
  if (s == "-") {
    op.kind = REGOP_DELETE_VALUE;
    return true;
  }
  if (s == "folder:") {
    op.value.data = folder;
    return true;
  }
  if (!s.empty() && s.front() == '"') {
    s.remove_prefix(1);
    return ReadQuoted(s, op.value.data) && s.empty();
  }
  if (s.substr(0, 6) != "dword:" || s.size() < 7 || s.size() > 14) return false;
  DWORD v = 0;
  for (char c : s.substr(6)) {
    if (HexDigit(c) < 0) return false;
    v = v << 4 | DWORD(HexDigit(c));
  }
  op.value.type = REG_DWORD;
  op.value.data = DwordBytes(v);
  return true;
}

}  // namespace

bool HiveNameEqual(std::string_view a, std::string_view b) { return CharEqualNoCase(a, b); }

bool HivePathWithin(std::string_view path, std::string_view root) {
  if (root.empty()) return true;
  if (path.size() < root.size() || !HiveNameEqual(path.substr(0, root.size()), root))
    return false;
  return path.size() == root.size() || path[root.size()] == '\\';
}

bool HiveSplitPath(std::string_view path, std::vector<std::string>& names) {
  names.clear();
  while (!path.empty()) {
    size_t sep = path.find('\\');
    std::string_view name = path.substr(0, sep);
    if (name.empty() || name.size() > 255) return false;
    names.emplace_back(name);
    if (sep == std::string_view::npos) break;
    path.remove_prefix(sep + 1);
    if (path.empty()) return false;
  }
  return true;
}

std::vector<RegOp> HiveParse(std::string_view text, const std::string& folder) {
  std::vector<RegOp> ops;
  bool inKey = false;
  std::string current;
  std::vector<std::string> names;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimLeft(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.rfind(']');
      inKey = false;
      if (close == std::string_view::npos) continue;
      std::string_view inner = line.substr(1, close - 1);
      bool remove = !inner.empty() && inner.front() == '-';
      if (remove) inner.remove_prefix(1);
      if (!HiveSplitPath(inner, names)) continue;
      RegOp op{remove ? REGOP_DELETE_KEY : REGOP_KEY, JoinPath(names), {}};
      ops.push_back(op);
      inKey = !remove;
      current = op.path;
      continue;
    }
    RegOp op{REGOP_VALUE, current, {}};
    if (inKey && (line.front() == '@' || line.front() == '"') && ParseValue(line, folder, op))
      ops.push_back(std::move(op));
  }
  return ops;
}

std::string HiveFormat(const std::vector<RegOp>& ops) {
  std::string out;
  bool inKey = false;
  std::string current;
  for (const auto& op : ops) {
    if (op.kind == REGOP_DELETE_KEY) {
      out += "[-" + op.path + "]\n";
      inKey = false;
      continue;
    }
    if (op.kind == REGOP_KEY || !inKey || current != op.path) {
      out += "[" + op.path + "]\n";
      inKey = true;
      current = op.path;
    }
    if (op.kind == REGOP_KEY) continue;
    if (op.value.name.empty()) out += "@";
    else WriteQuoted(out, op.value.name);
    out += "=";
    if (op.kind == REGOP_DELETE_VALUE) {
      out += "-";
    } else if (op.value.type == REG_DWORD) {
      char hex[9];
      snprintf(hex, sizeof hex, "%08x", unsigned(DwordOf(op.value.data)));
      out += "dword:";
      out += hex;
    } else {
      WriteQuoted(out, op.value.data);
    }
    out += "\n";
  }
  return out;
}

RegNode* HiveFind(RegNode* root, const std::vector<std::string>& names) {
  RegNode* node = root;
  for (const auto& name : names) {
    RegNode* next = nullptr;
    for (auto& sub : node->subkeys)
      if (HiveNameEqual(sub->name, name)) next = sub.get();
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

RegNode* HiveMake(RegNode* root, const std::vector<std::string>& names, bool* made) {
  if (made) *made = false;
  RegNode* node = root;
  for (const auto& name : names) {
    auto& subs = node->subkeys;
    auto at = std::lower_bound(subs.begin(), subs.end(), name,
                               [](const auto& sub, const std::string& n) {
                                 return NameLess(sub->name, n);
                               });
    if (at == subs.end() || !HiveNameEqual((*at)->name, name)) {
      auto fresh = std::make_unique<RegNode>();
      fresh->name = name;
      at = subs.insert(at, std::move(fresh));
      if (made) *made = true;
    }
    node = at->get();
  }
  return node;
}

RegValue* HiveFindValue(RegNode* node, std::string_view name) {
  for (auto& v : node->values)
    if (HiveNameEqual(v.name, name)) return &v;
  return nullptr;
}

void HiveApply(RegNode* root, const RegOp& op) {
  std::vector<std::string> names;
  if (!HiveSplitPath(op.path, names)) return;
  switch (op.kind) {
    case REGOP_KEY:
      HiveMake(root, names);
      break;
    case REGOP_DELETE_KEY: {
      if (names.empty()) {
        root->values.clear();
        root->subkeys.clear();
        break;
      }
      std::string last = names.back();
      names.pop_back();
      if (RegNode* parent = HiveFind(root, names)) {
        auto& subs = parent->subkeys;
        subs.erase(std::remove_if(subs.begin(), subs.end(),
                                  [&](const auto& s) { return HiveNameEqual(s->name, last); }),
                   subs.end());
      }
      break;
    }
    case REGOP_VALUE: {
      RegNode* node = HiveMake(root, names);
      if (RegValue* v = HiveFindValue(node, op.value.name)) {
        v->type = op.value.type;
        v->data = op.value.data;
      } else {
        node->values.push_back(op.value);
      }
      break;
    }
    case REGOP_DELETE_VALUE:
      if (RegNode* node = HiveFind(root, names)) {
        auto& vals = node->values;
        vals.erase(std::remove_if(vals.begin(), vals.end(),
                                  [&](const RegValue& v) {
                                    return HiveNameEqual(v.name, op.value.name);
                                  }),
                   vals.end());
      }
      break;
  }
}

namespace {

void DumpNode(const RegNode& node, const std::string& path, std::vector<RegOp>& ops) {
  if (!path.empty() || !node.values.empty()) ops.push_back({REGOP_KEY, path, {}});
  for (const auto& v : node.values) ops.push_back({REGOP_VALUE, path, v});
  for (const auto& sub : node.subkeys)
    DumpNode(*sub, path.empty() ? sub->name : path + "\\" + sub->name, ops);
}

}  // namespace

std::vector<RegOp> HiveDump(const RegNode& root) {
  std::vector<RegOp> ops;
  DumpNode(root, "", ops);
  return ops;
}
