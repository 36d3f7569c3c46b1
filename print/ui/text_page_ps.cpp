#include "print/ui/text_page_ps.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/base/bytes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/font.h"

namespace {

// The bytes one pass-through block carries here.
constexpr size_t kBlockText = 4000;

bool Write(HDC dc, const std::string& text) {
  for (size_t at = 0; at < text.size(); at += kBlockText) {
    const size_t n = std::min(kBlockText, text.size() - at);
    std::string block(2, '\0');
    LePutU16(reinterpret_cast<uint8_t*>(block.data()), uint32_t(n));
    block.append(text, at, n);
    if (Escape(dc, PASSTHROUGH, int(n), block.data(), nullptr) != int(n)) return false;
  }
  return true;
}

// The face name as a PostScript font name: no blanks, "-Bold" for a bold weight.
std::string FontName(HDC dc, const TEXTMETRICA& metrics) {
  char face[LF_FACESIZE] = "";
  GetTextFaceA(dc, sizeof face, face);
  std::string name;
  for (const char* c = face; *c; ++c)
    if (*c > ' ' && *c < 127 && *c != '/' && *c != '(' && *c != ')' && *c != '[' && *c != ']' &&
        *c != '{' && *c != '}' && *c != '<' && *c != '>' && *c != '%')
      name += *c;
  if (name.empty()) name = "Helvetica";
  if (metrics.tmWeight >= FW_SEMIBOLD) name += "-Bold";
  return name;
}

// A PostScript string of the text: the delimiters escaped, each character beyond ASCII (a UTF-8
// sequence) as one question mark, since the fonts are selected in their standard encoding.
std::string PsString(const char* text, int count) {
  std::string out = "(";
  for (int i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (c >= 0xC0 || i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80) out += '?';
      continue;
    }
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    if (c < 32) out += ' ';
    else out += char(c);
  }
  return out + ")";
}

}  // namespace

bool PsTextPrinter(HDC dc) {
  const int32_t query = PASSTHROUGH;
  return Escape(dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr) > 0;
}

bool PsTextPageBegin(HDC dc, int page, const RECT& clip) {
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  if (dpiX <= 0 || dpiY <= 0) return false;
  int paperHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  if (paperHeight <= 0) paperHeight = GetDeviceCaps(dc, VERTRES);
  const double sx = 72.0 / dpiX, sy = 72.0 / dpiY;
  const double tx = GetDeviceCaps(dc, PHYSICALOFFSETX) * sx;
  const double ty = (paperHeight - GetDeviceCaps(dc, PHYSICALOFFSETY)) * sy;
  char text[512];
  std::snprintf(text, sizeof text,
                "%%%%Page: %d %d\nsave\n%.4f %.4f translate %.6f %.6f scale\n"
                "newpath %ld %ld moveto %ld %ld lineto %ld %ld lineto %ld %ld lineto closepath "
                "clip newpath\n",
                page, page, tx, ty, sx, -sy, long(clip.left), long(clip.top), long(clip.right),
                long(clip.top), long(clip.right), long(clip.bottom), long(clip.left),
                long(clip.bottom));
  return Write(dc, text);
}

bool PsTextShow(HDC dc, int x, int baseline, const char* text, int count) {
  TEXTMETRICA metrics;
  if (!GetTextMetricsA(dc, &metrics)) return false;
  const long em = long(metrics.tmHeight - metrics.tmInternalLeading);
  char head[256];
  std::snprintf(head, sizeof head, "/%s findfont [%ld 0 0 %ld 0 0] makefont setfont %d %d moveto ",
                FontName(dc, metrics).c_str(), em, -em, x, baseline);
  return Write(dc, head + PsString(text, count) + " show\n");
}

bool PsTextPageEnd(HDC dc) { return Write(dc, "restore showpage\n"); }
