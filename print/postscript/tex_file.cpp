#include "print/postscript/tex_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "platform/base/atoms.h"
#include "platform/base/bytes.h"

namespace {

constexpr int kLineBytes = 150;
constexpr int kPathBytes = 152;
constexpr uint32_t kMaxBlockText = 0xFFFF;

struct TexEntry {
  ATOM atom;
  int16_t count;
  int16_t values[TEX_MAX_PARAMS];
  char name[TEX_NAME_BYTES];
  char labels[TEX_MAX_PARAMS][TEX_NAME_BYTES];
};

struct TexTable {
  int count;
  TexEntry entries[TEX_MAX_DEFINITIONS];
};

TexTable* g_table = nullptr;
int g_users = 0;

FILE* OpenFile() {
  char folder[MAX_PATH], path[MAX_PATH];
  if (!InstGetDataDir(folder, sizeof folder) ||
      !InstMakePath(folder, ResLoadString(TEX_STR_FILE), path, kPathBytes))
    return nullptr;
  return fopen(path, "rb");
}

int KindOf(char letter) { return letter == 'S' || letter == 's' ? TEX_KIND_SPOT : TEX_KIND_FILL; }

// Copies up to `stop` (or the end) into out, at most TEX_NAME_BYTES - 1 characters; answers
// where the scan stopped.
const char* Word(const char* at, char stop, char* out) {
  int n = 0;
  while (*at && *at != stop) {
    if (n < TEX_NAME_BYTES - 1) out[n++] = *at;
    ++at;
  }
  out[n] = 0;
  return at;
}

// The name line with blanks and line ends removed: %name,count[,label=value]...
bool ParseNameLine(const char* line, char kind, TexEntry* e) {
  std::string text;
  for (const char* c = line; *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') text += *c;
  const char* at = std::strchr(text.c_str(), '%');
  if (!at) return false;
  at = Word(at + 1, ',', e->name);
  if (*at != ',') return false;
  const long count = std::strtol(at + 1, nullptr, 10);
  if (count == 65535 || count < 0) return false;
  e->count = int16_t(count < TEX_MAX_PARAMS ? count : TEX_MAX_PARAMS);
  for (int p = 0; p < e->count; ++p) {
    at = std::strchr(at + 1, ',');
    if (!at) {
      e->count = int16_t(p);
      break;
    }
    at = Word(at + 1, '=', e->labels[p]);
    e->values[p] = *at == '=' ? int16_t(std::strtol(at + 1, nullptr, 10)) : 0;
  }
  // The atom: the kind letter and the whole first word, however long the name.
  const char* start = std::strchr(text.c_str(), '%') + 1;
  const std::string word(start, size_t(std::strcspn(start, ",")));
  e->atom = GlobalAddAtomA(((kind == TEX_KIND_SPOT ? "S" : "F") + word).c_str());
  return e->atom != 0;
}

int UpperCompare(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int x = std::toupper(static_cast<unsigned char>(*a));
    const int y = std::toupper(static_cast<unsigned char>(*b));
    if (x != y || !x) return x - y;
  }
}

const TexEntry* Find(ATOM atom) {
  if (!atom || !TexFileLoad()) return nullptr;
  for (int i = 0; i < g_table->count; ++i)
    if (g_table->entries[i].atom == atom) return &g_table->entries[i];
  return nullptr;
}

}  // namespace

int TexTableAcquire() {
  ++g_users;
  return 1;
}

int TexTableRelease() {
  if (g_users > 0 && --g_users == 0) {
    MemFree(g_table);
    g_table = nullptr;
  }
  return 1;
}

int TexFileLoad() {
  if (g_table) return 1;
  g_table = static_cast<TexTable*>(MemCalloc(1, sizeof(TexTable)));
  if (!g_table) return 0;
  FILE* file = OpenFile();
  if (!file) return 1;
  char line[kLineBytes + 2];
  while (g_table->count < TEX_MAX_DEFINITIONS && fgets(line, sizeof line, file)) {
    if (line[0] != '%' || line[1] != '@') continue;
    const int kind = KindOf(line[2]);
    if (!fgets(line, sizeof line, file)) break;
    TexEntry e{};
    if (ParseNameLine(line, kind == TEX_KIND_SPOT ? TEX_KIND_SPOT : TEX_KIND_FILL, &e))
      g_table->entries[g_table->count++] = e;
  }
  fclose(file);
  // Sorted by name, in any case.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < g_table->count; ++i)
      if (UpperCompare(g_table->entries[i].name, g_table->entries[i + 1].name) > 0) {
        std::swap(g_table->entries[i], g_table->entries[i + 1]);
        swapped = true;
      }
  }
  return 1;
}

int TexEnumDefinitions(int kindMask, TexEnumProc callback, void* user) {
  if (!TexFileLoad()) return 0;
  for (int i = 0; i < g_table->count; ++i) {
    const TexEntry& e = g_table->entries[i];
    char atomName[TEX_NAME_BYTES + 2];
    GlobalGetAtomNameA(e.atom, atomName, sizeof atomName);
    if (!(KindOf(atomName[0]) & kindMask)) continue;
    if (!callback(e.atom, e.atom, e.name, user)) return 0;
  }
  return 1;
}

ATOM TexNthDefinition(int kindMask, int n) {
  if (!TexFileLoad()) return 0;
  for (int i = 0; i < g_table->count; ++i) {
    char atomName[TEX_NAME_BYTES + 2];
    GlobalGetAtomNameA(g_table->entries[i].atom, atomName, sizeof atomName);
    if ((KindOf(atomName[0]) & kindMask) && n-- == 0) return g_table->entries[i].atom;
  }
  return 0;
}

ATOM TexFindDefinition(const char* atomName) {
  if (!atomName || !TexFileLoad()) return 0;
  const ATOM atom = GlobalFindAtomA(atomName);
  return Find(atom) ? atom : 0;
}

int TexDefinitionName(ATOM atom, char* buffer, int size) {
  if (size > 0) buffer[0] = 0;
  if (!atom) return 0;
  return int(GlobalGetAtomNameA(atom, buffer, size < kLineBytes + 1 ? size : kLineBytes + 1));
}

int TexDefinitionParams(ATOM atom, int16_t* values, char (*labels)[TEX_NAME_BYTES]) {
  const TexEntry* e = Find(atom);
  for (int p = 0; p < TEX_MAX_PARAMS; ++p) {
    values[p] = e && p < e->count ? e->values[p] : 0;
    std::strcpy(labels[p], e && p < e->count ? e->labels[p] : "");
  }
  return e ? e->count : 0;
}

uint8_t* TexReadDefinition(ATOM atom) {
  if (!atom) return nullptr;
  FILE* file = OpenFile();
  if (!file) return nullptr;
  std::string text;
  bool found = false;
  int c;
  // Find the header of the definition: "%@" and a kind letter S, s, F or f, then its name.
  while (!found && (c = fgetc(file)) != EOF) {
    if (c != '%') continue;
    if ((c = fgetc(file)) != '@') {
      if (c == EOF) break;
      ungetc(c, file);
      continue;
    }
    const int kind = fgetc(file);
    if (kind != 'S' && kind != 's' && kind != 'F' && kind != 'f') continue;
    std::string name(1, char(std::toupper(kind)));
    while ((c = fgetc(file)) != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n' &&
           c != ',' && c != '%')
      name += char(c);
    found = TexFindDefinition(name.c_str()) == atom;
    if (c == '\n' && found) text = "\r\n";
  }
  if (!found) {
    fclose(file);
    return nullptr;
  }
  // Its text up to the next header, each line end as CR LF.
  while ((c = fgetc(file)) != EOF && c != 255) {
    if (c == '\r') continue;
    if (c == '\n') text += '\r';
    text += char(c);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "%@") == 0) break;
    if (text.size() > kMaxBlockText + 2) break;
  }
  fclose(file);
  // The two closing characters: the next header's "%@", or the last line's end.
  if (text.size() >= 2) text.resize(text.size() - 2);
  if (text.size() > kMaxBlockText) return nullptr;
  auto* block = static_cast<uint8_t*>(MemAlloc(text.size() + 3));
  if (!block) return nullptr;
  LePutU16(block, uint32_t(text.size()));
  std::memcpy(block + 2, text.data(), text.size());
  block[2 + text.size()] = 0;
  return block;
}
