#include "color/color_text.h"

#include <cstdio>
#include <cstring>

#include "color/presets.h"
#include "color/validate.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"

namespace {

constexpr int MAX_TOKENS = 7;

// String ids of the model keywords, and the model each names.
struct ModelKeyword {
  int16_t model;
  unsigned id;
};
constexpr ModelKeyword MODEL_KEYWORDS[] = {
    {CLR_CATALOG, 14464},  {CLR_SPOT_LAB, 14464},   {CLR_CMYK_PERCENT, 14619}, {CLR_CMYK, 14466},
    {CLR_CMYK_ALT, 14465}, {CLR_CMY, 14467},        {CLR_RGB, 14468},          {CLR_HSB, 14469},
    {CLR_HLS, 14470},      {CLR_BW, 14471},         {CLR_GRAY, 14472},         {CLR_YIQ, 14473},
    {CLR_LAB, 14474},      {CLR_LAB_OFFSET, 14614},
};

// String ids of the kind keywords of palette kinds 1 to 16.
constexpr unsigned KIND_KEYWORDS[16] = {14453, 14454, 14455, 14456, 14457, 14458, 14459, 14460,
                                        14461, 14462, 14463, 14495, 14668, 14498, 14499, 14740};

// The fields of a model's text after its keyword, in order.
enum Field { BYTE0, BYTE1, BYTE2, BYTE3, SIGNED_BYTE1, SIGNED_BYTE2, WORD0, WORD2, LONG0 };
struct Layout {
  int16_t model;
  int count;
  Field fields[4];
  int16_t kind;  // the kind keyword written; 0 for the record's own kind and sub-kind
};
constexpr Layout LAYOUTS[] = {
    {CLR_CATALOG, 2, {WORD0, WORD2}, CLR_KIND_CATALOG},
    {CLR_SPOT_LAB, 2, {WORD0, WORD2}, CLR_KIND_SPOT_LAB},
    {CLR_CMYK_PERCENT, 4, {BYTE0, BYTE1, BYTE2, BYTE3}, 0},
    {CLR_CMYK, 4, {BYTE0, BYTE1, BYTE2, BYTE3}, CLR_KIND_PLAIN},
    {CLR_CMYK_ALT, 4, {BYTE0, BYTE1, BYTE2, BYTE3}, CLR_KIND_PLAIN},
    {CLR_CMY, 3, {BYTE0, BYTE1, BYTE2}, CLR_KIND_PLAIN},
    {CLR_RGB, 3, {BYTE2, BYTE1, BYTE0}, 0},
    {CLR_HSB, 3, {WORD0, BYTE2, BYTE3}, CLR_KIND_PLAIN},
    {CLR_HLS, 3, {WORD0, BYTE2, BYTE3}, CLR_KIND_PLAIN},
    {CLR_BW, 1, {LONG0}, CLR_KIND_PLAIN},
    {CLR_GRAY, 1, {BYTE0}, CLR_KIND_PLAIN},
    {CLR_YIQ, 3, {BYTE0, BYTE1, BYTE2}, CLR_KIND_PLAIN},
    {CLR_LAB, 3, {BYTE0, SIGNED_BYTE1, SIGNED_BYTE2}, CLR_KIND_PLAIN},
    {CLR_LAB_OFFSET, 3, {BYTE0, BYTE1, BYTE2}, CLR_KIND_PLAIN},
};

const Layout* FindLayout(int model) {
  for (const Layout& layout : LAYOUTS) {
    if (layout.model == model) return &layout;
  }
  return nullptr;
}

// A keyword as the resources hold it, cut to CLR_KEYWORD_MAX characters.
struct Keyword {
  char text[CLR_KEYWORD_MAX + 1];
};

Keyword LoadKeyword(unsigned id) {
  Keyword keyword = {};
  std::strncpy(keyword.text, ResLoadString(id), CLR_KEYWORD_MAX);
  return keyword;
}

Keyword KindKeyword(int kind) { return LoadKeyword(KIND_KEYWORDS[kind - 1]); }

// The palette kind 1..16 a token names, 0 for none.
int KindOfToken(const char* token) {
  for (int kind = 1; kind <= 16; ++kind) {
    if (std::strcmp(token, KindKeyword(kind).text) == 0) return kind;
  }
  return 0;
}

int FieldValue(const ColorRec& c, Field field) {
  switch (field) {
    case BYTE0: return c.comp[0];
    case BYTE1: return c.comp[1];
    case BYTE2: return c.comp[2];
    case BYTE3: return c.comp[3];
    case SIGNED_BYTE1: return static_cast<int8_t>(c.comp[1]);
    case SIGNED_BYTE2: return static_cast<int8_t>(c.comp[2]);
    case WORD0: return static_cast<int16_t>(ClrGetWord(c, 0));
    case WORD2: return ClrGetWord(c, 2);
    case LONG0: return static_cast<int32_t>(LeGetU32(c.comp));
  }
  return 0;
}

// Stores a number in the field's width, keeping its low bits.
void SetField(ColorRec* c, Field field, int32_t value) {
  switch (field) {
    case BYTE0: c->comp[0] = static_cast<uint8_t>(value); break;
    case BYTE1:
    case SIGNED_BYTE1: c->comp[1] = static_cast<uint8_t>(value); break;
    case BYTE2:
    case SIGNED_BYTE2: c->comp[2] = static_cast<uint8_t>(value); break;
    case BYTE3: c->comp[3] = static_cast<uint8_t>(value); break;
    case WORD0: ClrSetWord(c, 0, value); break;
    case WORD2: ClrSetWord(c, 2, value); break;
    case LONG0: LePutU32(c->comp, static_cast<uint32_t>(value)); break;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A component token: what precedes the digits is skipped (a '-' is kept for signed Lab bytes).
int32_t ReadComponent(const char* token, Field field) {
  const bool signedField = field == SIGNED_BYTE1 || field == SIGNED_BYTE2;
  while (*token && !IsDigit(*token) && !(signedField && *token == '-')) ++token;
  return ClrReadNumber(&token);
}

// Cuts text in place at the separator into at most MAX_TOKENS non-empty tokens.
int Tokenize(char* text, char* tokens[MAX_TOKENS]) {
  int count = 0;
  char* p = text;
  while (count < MAX_TOKENS) {
    while (*p == CLR_TEXT_SEPARATOR) ++p;
    if (!*p) break;
    tokens[count++] = p;
    while (*p && *p != CLR_TEXT_SEPARATOR) ++p;
    if (!*p) break;
    *p++ = '\0';
  }
  return count;
}

int White(ColorRec* color) {
  ClrSetWhite(color);
  return 0;
}

// The model a model keyword names, or -1.
int ModelOfKeyword(const char* token, char* const* tokens, int count) {
  for (const ModelKeyword& keyword : MODEL_KEYWORDS) {
    if (std::strcmp(token, LoadKeyword(keyword.id).text) != 0) continue;
    if (keyword.model == CLR_CATALOG) {
      const bool spot = count >= 4 && KindOfToken(tokens[3]) == CLR_KIND_SPOT_LAB;
      return spot ? CLR_SPOT_LAB : CLR_CATALOG;
    }
    return keyword.model;
  }
  return -1;
}

}  // namespace

int32_t ClrReadNumber(const char** position) {
  const char* p = *position;
  const bool negative = *p == '-';
  if (negative) ++p;
  uint32_t value = 0;
  while (IsDigit(*p)) value = value * 10 + static_cast<uint32_t>(*p++ - '0');
  *position = p;
  return static_cast<int32_t>(negative ? 0u - value : value);
}

void ClrFormatText(ColorRec* color, char* out) {
  out[0] = '\0';
  if (color->model == CLR_NONE) color->model = CLR_CMYK_PERCENT;
  const Layout* layout = FindLayout(color->model);
  if (!layout) return;

  // The words after the components: the fixed kind of the model, or the record's kind and, for
  // the plain kind, its sub-kind.
  const Keyword plain = KindKeyword(CLR_KIND_PLAIN);
  Keyword kind = plain;
  Keyword subKind = plain;
  bool withSubKind = false;
  if (layout->kind != 0) {
    kind = KindKeyword(layout->kind);
  } else {
    const int low = color->kind & 0xFF;
    const int high = (color->kind >> 8) & 0xFF;
    if (low >= 1 && low <= 16) kind = KindKeyword(low);
    withSubKind = low == CLR_KIND_PLAIN;
    if (withSubKind && high >= 1 && high <= 16) subKind = KindKeyword(high);
  }

  unsigned modelId = 0;
  for (const ModelKeyword& keyword : MODEL_KEYWORDS) {
    if (keyword.model == color->model) modelId = keyword.id;
  }
  const Keyword model = LoadKeyword(modelId);
  int n = std::snprintf(out, CLR_TEXT_BYTES, "%s", model.text);
  for (int i = 0; i < layout->count; ++i) {
    n += std::snprintf(out + n, CLR_TEXT_BYTES - n, "%c%d", CLR_TEXT_SEPARATOR,
                       FieldValue(*color, layout->fields[i]));
  }
  n += std::snprintf(out + n, CLR_TEXT_BYTES - n, "%c%s", CLR_TEXT_SEPARATOR, kind.text);
  if (withSubKind) {
    std::snprintf(out + n, CLR_TEXT_BYTES - n, "%c%s", CLR_TEXT_SEPARATOR, subKind.text);
  }
}

int ClrParseText(ColorRec* color, char* text) {
  char* tokens[MAX_TOKENS];
  const int count = Tokenize(text, tokens);
  if (count == 0) return ClrValidate(color) ? 1 : White(color);
  if (count == 1) return White(color);

  // The model: a keyword, or a number after an 'x'; any other first token keeps the default.
  int model;
  bool readKind = true;
  const char* first = tokens[0];
  if (first[0] >= 'A' && first[0] <= 'Z') {
    model = ModelOfKeyword(first, tokens, count);
    if (model < 0) return White(color);
  } else if (const char* x = std::strchr(first, 'x')) {
    ++x;
    model = ClrReadNumber(&x);
    readKind = false;
  } else {
    return ClrValidate(color) ? 1 : White(color);
  }
  const Layout* layout = FindLayout(model);
  if (!layout) return White(color);

  ColorRec c = {layout->model, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  for (int i = 0; i < layout->count; ++i) {
    const int t = 1 + i;
    SetField(&c, layout->fields[i], t < count ? ReadComponent(tokens[t], layout->fields[i]) : 0);
  }

  // The kind, and for the plain kind of CMYK percent and RGB a sub-kind after it.
  const int k = 1 + layout->count;
  if (readKind && k < count) {
    const int kind = KindOfToken(tokens[k]);
    if (kind != 0) c.kind = static_cast<int16_t>(kind);
    if (kind == CLR_KIND_PLAIN && layout->kind == 0 && k + 1 < count) {
      const int sub = KindOfToken(tokens[k + 1]);
      if (sub != 0 && sub != CLR_KIND_PLAIN) c.kind = static_cast<int16_t>(sub * 256 + kind);
    }
  }

  // The text holds its numbers unchecked: they are brought into range before use.
  if (!ClrValidate(&c)) return White(color);
  *color = c;
  return 1;
}
