// Settings-file text: line reading, lookup, listings and edits.
#include "platform/profile/ini_text.h"

#include <cstdint>
#include <vector>

#include "platform/base/codepage.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

IniLine ParseLine(std::string_view text) {
  IniLine line{text, INI_OTHER, {}, {}, {}};
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    t.remove_prefix(1);
    line.kind = INI_SECTION;
    line.name = Trim(t.substr(0, t.find(']')));
    return line;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = INI_ENTRY;
  line.name = Trim(t.substr(0, eq));
  std::string_view v = Trim(t.substr(eq + 1));
  line.raw = v;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  line.value = v;
  return line;
}

bool IsHeaderOf(const IniLine& line, std::string_view section) {
  return line.kind == INI_SECTION && IniNameEqual(line.name, section);
}

// Moves `rest` behind the first header of the section; false when there is none.
bool SkipToSection(std::string_view& rest, std::string_view section) {
  IniLine line;
  while (IniNextLine(rest, line))
    if (IsHeaderOf(line, section)) return true;
  return false;
}

// The next entry of the section that `rest` is in; false at the next header or the end.
bool NextEntry(std::string_view& rest, IniLine& line) {
  while (IniNextLine(rest, line)) {
    if (line.kind == INI_SECTION) return false;
    if (line.kind == INI_ENTRY) return true;
  }
  return false;
}

// Names seen, without regard to case: open addressing over the names' folded hashes, so that a
// name is found or added in constant time and without an allocation of its own.
class NameSet {
 public:
  // The name's hash, its slot asked into the cache ahead of Insert.
  uint64_t Prefetch(std::string_view name) const {
    uint64_t hash = Hash(name);
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & Mask()]);
    return hash;
  }
  // Adds the name of that hash; false when it was there already.
  bool Insert(std::string_view name, uint64_t hash) {
    if ((names_.size() + 1) * 8 > slots_.size() * 7) Grow();
    uint32_t tag = Tag(hash);
    for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      Slot& slot = slots_[i];
      if (slot.tag == 0) {
        slot = {tag, uint32_t(names_.size())};
        names_.push_back({name, hash});
        return true;
      }
      if (slot.tag == tag && IniNameEqual(names_[slot.index].name, name)) return false;
    }
  }

 private:
  struct Slot {
    uint32_t tag;  // high bits of the hash, never 0 in a used slot
    uint32_t index;
  };
  struct Name {
    std::string_view name;
    uint64_t hash;
  };
  static constexpr uint32_t AHEAD = 8;  // slots asked for ahead while the table is rebuilt

  // FNV-1a over the folded bytes, then mixed so that names differing in their last bytes
  // spread over the whole table.
  static uint64_t Hash(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ uint8_t(CharFoldCase(c))) * 1099511628211ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
  }
  static uint32_t Tag(uint64_t hash) { return uint32_t(hash >> 32) | 1; }
  size_t Mask() const { return slots_.size() - 1; }

  void Grow() {
    slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, Slot{0, 0});
    const uint32_t count = uint32_t(names_.size());
    for (uint32_t k = 0; k < count; ++k) {
      if (k + AHEAD < count) __builtin_prefetch(&slots_[names_[k + AHEAD].hash & Mask()]);
      uint64_t hash = names_[k].hash;
      size_t i = hash & Mask();
      while (slots_[i].tag != 0) i = (i + 1) & Mask();
      slots_[i] = {Tag(hash), k};
    }
  }

  std::vector<Slot> slots_;
  std::vector<Name> names_;
};

// Hands each name to `take` once, in order of first occurrence. The names are hashed a batch
// ahead, so that the table's memory is waited on once a batch rather than once a name.
class DistinctNames {
 public:
  explicit DistinctNames(const IniNameFn& take) : take_(take) {}
  // False once `take` has had enough.
  bool Add(std::string_view name) {
    pending_[count_++] = {name, seen_.Prefetch(name)};
    return count_ < BATCH || Flush();
  }
  bool Flush() {
    int count = count_;
    count_ = 0;
    for (int i = 0; i < count; ++i)
      if (seen_.Insert(pending_[i].name, pending_[i].hash) && !take_(pending_[i].name))
        return false;
    return true;
  }

 private:
  static constexpr int BATCH = 16;
  struct Pending {
    std::string_view name;
    uint64_t hash;
  };
  const IniNameFn& take_;
  NameSet seen_;
  Pending pending_[BATCH];
  int count_ = 0;
};

void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// The lines of `text` each ended by CR-LF.
void AppendLines(std::string& out, std::string_view text) {
  IniLine line;
  while (IniNextLine(text, line)) AppendLine(out, line.text);
}

// The text without the lines `keep` refuses; true (and `out` set) when it refused one.
bool Filter(std::string_view text, const std::function<bool(const IniLine&)>& keep,
            std::string* out) {
  std::string kept;
  kept.reserve(text.size());
  bool dropped = false;
  IniLine line;
  while (IniNextLine(text, line)) {
    if (keep(line))
      AppendLine(kept, line.text);
    else
      dropped = true;
  }
  if (dropped) *out = std::move(kept);
  return dropped;
}

}  // namespace

bool IniNameEqual(std::string_view a, std::string_view b) { return CharEqualNoCase(a, b); }

bool IniNextLine(std::string_view& rest, IniLine& line) {
  if (rest.empty()) return false;
  size_t nl = rest.find('\n');
  std::string_view text = rest.substr(0, nl);
  rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line = ParseLine(text);
  return true;
}

bool IniFindValue(std::string_view text, std::string_view section, std::string_view key,
                  std::string_view* value) {
  if (!SkipToSection(text, section)) return false;
  IniLine line;
  while (NextEntry(text, line)) {
    if (IniNameEqual(line.name, key)) {
      *value = line.value;
      return true;
    }
  }
  return false;
}

void IniSectionNames(std::string_view text, const IniNameFn& take) {
  DistinctNames names(take);
  IniLine line;
  while (IniNextLine(text, line)) {
    if (line.kind == INI_SECTION && !names.Add(line.name)) return;
  }
  names.Flush();
}

void IniKeyNames(std::string_view text, std::string_view section, const IniNameFn& take) {
  if (!SkipToSection(text, section)) return;
  DistinctNames names(take);
  IniLine line;
  while (NextEntry(text, line)) {
    if (!names.Add(line.name)) return;
  }
  names.Flush();
}

void IniSectionEntries(std::string_view text, std::string_view section,
                       const std::function<bool(const IniLine&)>& take) {
  if (!SkipToSection(text, section)) return;
  IniLine line;
  while (NextEntry(text, line) && take(line)) {
  }
}

bool IniSetValue(std::string_view text, std::string_view section, std::string_view key,
                 std::string_view value, std::string* out) {
  // Find the section, the key in it, and the end of its last non-blank line: offsets into
  // the text, each at the start of a line.
  std::string_view rest = text;
  auto offset = [&] { return text.size() - rest.size(); };
  if (!SkipToSection(rest, section)) {
    std::string edited;
    edited.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    AppendLines(edited, text);
    AppendLine(edited, "[" + std::string(section) + "]");
    AppendLine(edited, std::string(key) + "=" + std::string(value));
    *out = std::move(edited);
    return true;
  }
  size_t cut = offset(), resume = cut;  // the new line goes between these two offsets
  std::string replacement;
  IniLine line;
  for (size_t start = offset(); IniNextLine(rest, line); start = offset()) {
    if (line.kind == INI_SECTION) break;
    if (line.kind == INI_ENTRY && IniNameEqual(line.name, key)) {
      if (line.raw == value) return false;
      replacement = std::string(line.name) + "=" + std::string(value);
      cut = start;
      resume = offset();
      break;
    }
    // A new key goes behind the last non-blank line, so that the blank lines that part the
    // section from the next one stay where they are.
    if (!Trim(line.text).empty()) cut = resume = offset();
  }
  if (replacement.empty()) replacement = std::string(key) + "=" + std::string(value);
  std::string edited;
  edited.reserve(text.size() + replacement.size() + 2);
  AppendLines(edited, text.substr(0, cut));
  AppendLine(edited, replacement);
  AppendLines(edited, text.substr(resume));
  *out = std::move(edited);
  return true;
}

bool IniDeleteKey(std::string_view text, std::string_view section, std::string_view key,
                  std::string* out) {
  enum { BEFORE, INSIDE, AFTER } where = BEFORE;
  return Filter(
      text,
      [&](const IniLine& line) {
        if (line.kind == INI_SECTION) {
          if (where == INSIDE)
            where = AFTER;
          else if (where == BEFORE && IniNameEqual(line.name, section))
            where = INSIDE;
          return true;
        }
        return !(where == INSIDE && line.kind == INI_ENTRY && IniNameEqual(line.name, key));
      },
      out);
}

bool IniDeleteSection(std::string_view text, std::string_view section, std::string* out) {
  bool inside = false;
  return Filter(
      text,
      [&](const IniLine& line) {
        if (line.kind == INI_SECTION) inside = IniNameEqual(line.name, section);
        return !inside;
      },
      out);
}
