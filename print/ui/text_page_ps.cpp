#include "print/ui/text_page_ps.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/base/bytes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "print/postscript/ps_output.h"

namespace {

// The bytes one pass-through block carries here.
constexpr size_t kBlockText = 4000;

// A page's procedure that gives a font re-encoded to ISO Latin-1 under a name of its own (made
// once a page): /face /name -> font. The apostrophe and the grave accent keep their ASCII
// glyphs, which the standard vector gives as quotes.
constexpr char kLatin1Procedure[] =
    "/LimnerLatin1 {dup FontDirectory exch known {exch pop findfont} {exch findfont dup length "
    "dict begin {1 index /FID ne {def} {pop pop} ifelse} forall /Encoding ISOLatin1Encoding 256 "
    "array copy dup 39 /quotesingle put dup 96 /grave put def currentdict end definefont} "
    "ifelse} bind def\n";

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

// The logical-to-device scale of an axis (1 for a broken mapping).
double AxisScale(int viewport, int window) { return window ? double(viewport) / window : 1.0; }

}  // namespace

bool PsTextWrite(HDC dc, std::string_view text) {
  for (size_t at = 0; at < text.size(); at += kBlockText) {
    const size_t n = std::min(kBlockText, text.size() - at);
    std::string block(2, '\0');
    LePutU16(reinterpret_cast<uint8_t*>(block.data()), uint32_t(n));
    block.append(text, at, n);
    if (Escape(dc, PASSTHROUGH, int(n), block.data(), nullptr) != int(n)) return false;
  }
  return true;
}

std::string PsTextString(const char* text, int count) {
  const std::string_view view(text, size_t(std::max(count, 0)));
  std::string out = "(";
  for (size_t i = 0; i < view.size();) {
    const uint8_t c = PsLatin1Next(view, &i);
    if (c >= 0x80) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", unsigned(c));
      out += escaped;
      continue;
    }
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c < 32 ? ' ' : char(c);
  }
  return out + ")";
}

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
  // Device pixels to points, then the context's logical units to device pixels.
  SIZE window = {1, 1}, viewport = {1, 1};
  POINT windowOrigin = {0, 0}, viewportOrigin = {0, 0};
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  GetWindowOrgEx(dc, &windowOrigin);
  GetViewportOrgEx(dc, &viewportOrigin);
  const double ax = AxisScale(viewport.cx, window.cx), ay = AxisScale(viewport.cy, window.cy);
  char text[768];
  std::snprintf(text, sizeof text,
                "%%%%Page: %d %d\nsave\n%s%.4f %.4f translate %.6f %.6f scale\n"
                "[%.9g 0 0 %.9g %.9g %.9g] concat\n"
                "newpath %ld %ld moveto %ld %ld lineto %ld %ld lineto %ld %ld lineto closepath "
                "clip newpath\n",
                page, page, kLatin1Procedure, tx, ty, sx, -sy, ax, ay,
                viewportOrigin.x - windowOrigin.x * ax, viewportOrigin.y - windowOrigin.y * ay,
                long(clip.left), long(clip.top), long(clip.right), long(clip.top), long(clip.right),
                long(clip.bottom), long(clip.left), long(clip.bottom));
  return PsTextWrite(dc, text);
}

bool PsTextShow(HDC dc, int x, int baseline, const char* text, int count) {
  TEXTMETRICA metrics;
  if (!GetTextMetricsA(dc, &metrics)) return false;
  // The em in logical units of each axis (the metrics give the vertical one).
  SIZE window = {1, 1}, viewport = {1, 1};
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  const double emY = double(metrics.tmHeight - metrics.tmInternalLeading);
  const double emX = emY * std::abs(AxisScale(viewport.cy, window.cy) / AxisScale(viewport.cx, window.cx));
  const std::string name = FontName(dc, metrics);
  char head[320];
  std::snprintf(head, sizeof head, "/%s /%s-Latin1 LimnerLatin1 [%.6g 0 0 %.6g 0 0] makefont setfont %d %d moveto ",
                name.c_str(), name.c_str(), emX, -emY, x, baseline);
  return PsTextWrite(dc, head + PsTextString(text, count) + " show\n");
}

bool PsTextPageEnd(HDC dc) { return PsTextWrite(dc, "restore showpage\n"); }
