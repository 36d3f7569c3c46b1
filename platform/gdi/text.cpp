/*
 * Draws and measures UTF-8 text on device contexts. Plain output goes through OutputText, which
 * decodes the bytes, works out device advances and lets DrawRun paint backgrounds, glyphs and
 * lines; measuring sums advances from the same function. Tabbed and formatted text is built on
 * top: it is cut into pieces or lines that are measured first and then drawn at positions of their
 * own. Those upper layers change the context's alignment while they draw and put it back
 * afterwards, and they call the lower ones without holding the font lock.
 */
#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/raster.h"

namespace {

// Advances, glyphs and underline positions are all indexed by these codes, not by bytes.
std::vector<uint32_t> Decode(const char* text, size_t bytes) {
  std::vector<uint32_t> codes;
  const char* p = text;
  const char* end = text + bytes;
  while (p < end) codes.push_back(Utf8Next(p, end));
  return codes;
}

// Device advances of a run: the given logical advances (converted without adding up
// rounding errors), else the font's, with the character extra and the justification.
std::vector<int> Advances(DeviceContext* d, FontInstance* f, const std::vector<uint32_t>& codes,
                          const INT* logical) {
  std::vector<int> out(codes.size());
  if (logical) {
    // Scaling the running sum keeps errors from piling up. At half scale, advances of 3 and 3 end
    // at 3 whichever way the first 1.5 is rounded, as the second takes what is left. `logical` is
    // read once per character, so it needs as many values as there are codes.
    int64_t sum = 0;
    int written = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      sum += logical[i];
      const int device = DcScaleX(d, static_cast<int>(sum));
      out[i] = device - written;
      written = device;
    }
    return out;
  }
  const int extra = DcScaleX(d, d->st.charExtra);
  const int breaks = d->st.breakCount;
  const int breakExtra = DcScaleX(d, d->st.breakExtra);
  int breakIndex = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    out[i] = FontGlyph(f, codes[i]).advance + extra;
    // With 10 pixels over 3 breaks the shares are 10/3 = 3, then 20/3 - 3 = 3, then 30/3 - 6 = 4.
    // Spaces beyond breakCount go on getting shares by the same formula.
    if (breaks > 0 && codes[i] == ' ') {
      // The extra space is spread so that the breaks together get all of it.
      out[i] += breakExtra * (breakIndex + 1) / breaks - breakExtra * breakIndex / breaks;
      ++breakIndex;
    }
  }
  return out;
}

int Sum(const std::vector<int>& v) {
  int total = 0;
  for (int a : v) total += a;
  return total;
}

// The row is written only where the clip has runs within x0 to x1 (x1 excluded), so it is the clip
// that keeps the fill inside the surface.
void FillSpan(Surface& s, const PixelRegion& clip, int y, int x0, int x1, uint32_t value) {
  RgnRowRuns(clip, y, x0, x1, [&](int a, int e) {
    uint32_t* row = SurfaceRow(s, y);
    std::fill(row + a, row + e, value);
  });
}

void FillShape(Surface& s, const PixelRegion& clip, const PixelRegion& shape, uint32_t value) {
  RgnRowSpans(shape, [&](int y, int x0, int x1) { FillSpan(s, clip, y, x0, x1, value); });
}

// A box along the baseline: from t0 to t1 along it and from u0 to u1 across it (downwards),
// starting at the baseline origin (ox, oy).
void AlongBaseline(double ox, double oy, double c, double s, double t0, double t1, double u0,
                   double u1, PixelRegion* out) {
  // Unrotated text needs no polygon, as the box is a plain rectangle once its edges are rounded.
  // DrawRun sets the direction to exactly 1 and 0 for angle 0, which leads here.
  if (s == 0 && c > 0) {
    RgnSetRect(out, {static_cast<int>(std::lround(ox + t0)), static_cast<int>(std::lround(oy + u0)),
                     static_cast<int>(std::lround(ox + t1)), static_cast<int>(std::lround(oy + u1))});
    return;
  }
  // `t` goes along (c, -s) and `u` along its perpendicular (s, c). For text running straight up, c
  // = 0 and s = 1: t = 10 lies 10 pixels above the origin, and u = 3 lies 3 pixels to its right.
  auto at = [&](double t, double u) {
    return POINT{static_cast<int>(std::lround(ox + t * c + u * s)),
                 static_cast<int>(std::lround(oy - t * s + u * c))};
  };
  const POINT corners[4] = {at(t0, u0), at(t1, u0), at(t1, u1), at(t0, u1)};
  const int count = 4;
  RgnBuilder builder;
  ShapePolygons(&builder, corners, &count, 1, false);
  builder.Finish(out);
}

// (ox, oy) is the top left corner of the glyph image, not the baseline point; the caller has
// already applied the glyph's left and top offsets. `value` is what gets stored in a pixel, `rgb`
// the colour it shows, which blending needs.
void DrawGlyph(Surface& s, const PixelRegion& clip, const GlyphImage& g, int ox, int oy,
               uint32_t value, uint32_t rgb) {
  const bool blend = s.bits == 32;
  for (int row = 0; row < g.height; ++row) {
    const int y = oy + row;
    // The band is looked up once per row and its runs are then cut to the glyph's width. Rows
    // outside the clip are skipped before their address is worked out.
    const int band = RgnBandAt(clip, y);
    if (band < 0) continue;
    const uint8_t* coverage = g.coverage.data() + static_cast<size_t>(row) * g.width;
    uint32_t* line = SurfaceRow(s, y);
    RgnBandRuns(clip, band, ox, ox + g.width, [&](int a, int e) {
      for (int x = a; x < e; ++x) {
        const uint32_t k = coverage[x - ox];
        if (k == 0) continue;
        // An indexed pixel cannot hold a mixture of two colours, so there a coverage of 128 or
        // more gives full ink and less leaves the pixel alone. Full coverage needs no mixing on
        // any surface.
        if (k == 255 || !blend) {
          if (k >= 128) line[x] = value;
          continue;
        }
        // Grey edges: the text colour over the destination by the coverage.
        const uint32_t dst = line[x];
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          // Adding 127 rounds the division to the nearest value. Ink 0 over 200 at coverage 100
          // gives (200 x 155 + 127) / 255 = 122, where plain truncation would give 121.
          const uint32_t dc = (dst >> shift) & 0xFF, tc = (rgb >> shift) & 0xFF;
          out |= ((dc * (255 - k) + tc * k + 127) / 255) << shift;
        }
        line[x] = out;
      }
    });
  }
}

// DrawRun returns this so that OutputText can move the current position by `total` along the
// baseline direction.
struct RunLayout {
  double ox = 0, oy = 0;  // baseline origin on the surface
  double c = 1, s = 0;    // baseline direction (y down: along = (c, -s))
  int total = 0;
};

// Draws a run at surface point `ref` with the context's alignment; `underlineFrom` and
// `underlineTo` (character indices) add an underline under part of the run.
RunLayout DrawRun(DeviceContext* d, FontInstance* f, POINT ref, UINT options,
                  const RECT* surfaceRect, const std::vector<uint32_t>& codes,
                  const std::vector<int>& advances, int underlineFrom = -1,
                  int underlineTo = -1) {
  RunLayout run;
  const TEXTMETRICA& tm = f->metrics;
  run.total = Sum(advances);
  run.c = std::cos(f->angle);
  run.s = std::sin(f->angle);
  if (f->angle == 0) run.c = 1, run.s = 0;
  const UINT align = d->st.textAlign;
  // Offsets from the reference point to the baseline origin, `along` in the text direction and
  // `across` downwards. With ascent 12 and descent 4, a reference at the top puts the baseline 12
  // below it, and one at the bottom puts it 4 above.
  double along = 0, across = 0;
  // The bits of TA_CENTER include TA_RIGHT, and those of TA_BASELINE include TA_BOTTOM. The fuller
  // pattern has to be compared first, or centred text would be taken for right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) {
    along = -run.total / 2;
  } else if (align & TA_RIGHT) {
    along = -run.total;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    across = 0;
  } else if (align & TA_BOTTOM) {
    across = -tm.tmDescent;
  } else {
    across = tm.tmAscent;
  }
  run.ox = ref.x + along * run.c + across * run.s;
  run.oy = ref.y - along * run.s + across * run.c;

  Surface& surface = *d->surface;
  PixelRegion clipped;
  // Points at the context's own clip or at `clipped`, which is declared out here so that it
  // outlives the block that fills it.
  const PixelRegion* clip = &DcClip(d);
  if ((options & ETO_CLIPPED) && surfaceRect) {
    PixelRegion rect;
    RgnSetRect(&rect, *surfaceRect);
    RgnCombine(&clipped, *clip, rect, RGN_AND);
    clip = &clipped;
  }
  const uint32_t paper = DcColorValue(d, d->st.bkColor);
  if ((options & ETO_OPAQUE) && surfaceRect) {
    PixelRegion rect;
    RgnSetRect(&rect, *surfaceRect);
    // The context's clip is enough here even with ETO_CLIPPED, since the shape being filled is the
    // clipping rectangle itself.
    FillShape(surface, DcClip(d), rect, paper);
  }
  // The run's own cell is painted apart from the ETO_OPAQUE rectangle, so text that passes the
  // rectangle's edge still gets its background as far as `clip` allows. It is painted whole before
  // the first glyph; cell by cell, it would wipe out parts of glyphs that overhang their
  // neighbours.
  if (d->st.bkMode == OPAQUE) {
    PixelRegion cell;
    AlongBaseline(run.ox, run.oy, run.c, run.s, 0, run.total, -tm.tmAscent, tm.tmDescent, &cell);
    FillShape(surface, *clip, cell, paper);
  }
  const uint32_t ink = DcColorValue(d, d->st.textColor);
  const uint32_t inkRgb = SurfaceValueToRgb(surface, ink);
  double t = 0;
  // One element more than there are characters, so that an underline under the last one finds its
  // end.
  std::vector<double> starts(codes.size() + 1);
  for (size_t i = 0; i < codes.size(); ++i) {
    starts[i] = t;
    const GlyphImage& g = FontGlyph(f, codes[i]);
    // Each position is rounded from the run's origin, not from the previous glyph, so slanted text
    // does not drift off its baseline.
    const int gx = static_cast<int>(std::lround(run.ox + t * run.c));
    const int gy = static_cast<int>(std::lround(run.oy - t * run.s));
    DrawGlyph(surface, *clip, g, gx + g.left, gy - g.top, ink, inkRgb);
    t += advances[i];
  }
  starts[codes.size()] = t;
  // Underline and strike-out lines along the baseline.
  auto line = [&](double t0, double t1, double position, int thickness) {
    PixelRegion shape;
    // The halving is in integers: a thickness of 3 at position 5 covers 4 to 7.
    const double u0 = position - thickness / 2;
    AlongBaseline(run.ox, run.oy, run.c, run.s, t0, t1, u0, u0 + thickness, &shape);
    FillShape(surface, *clip, shape, ink);
  };
  if (f->metrics.tmUnderlined) line(0, run.total, f->underlinePosition, f->underlineThickness);
  // The strike position counts upwards from the baseline while the box coordinate counts
  // downwards, hence the sign.
  if (f->metrics.tmStruckOut) line(0, run.total, -f->strikePosition, f->strikeThickness);
  // Callers pass -1 and -1 for no underline; a range that is empty or runs past the text draws
  // none either.
  if (underlineFrom >= 0 && underlineTo > underlineFrom &&
      static_cast<size_t>(underlineTo) <= codes.size())
    line(starts[underlineFrom], starts[underlineTo], f->underlinePosition, f->underlineThickness);
  return run;
}

// `count` is in bytes, while `dx` and the underline indices go by character.
BOOL OutputText(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
             const INT* dx, int underlineFrom, int underlineTo) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || (text == nullptr && count > 0)) return FALSE;
  // Held from the font lookup until drawing is done, because `f` and its glyphs are used all the
  // way. The mutex is not recursive, so nothing called below may enter a text function that locks
  // it again, such as GetTextExtentPoint32A.
  std::lock_guard<std::mutex> guard(FontLock());
  FontInstance* f = FontFor(d);
  if (f == nullptr) return FALSE;
  SurfaceUse use(d, true);
  const std::vector<uint32_t> codes = Decode(text ? text : "", count);
  const std::vector<int> advances = Advances(d, f, codes, dx);
  // With TA_UPDATECP the run starts at the current position, and x and y are ignored.
  const bool updateCp = d->st.textAlign & TA_UPDATECP;
  const POINT logical = updateCp ? d->st.position : POINT{x, y};
  RECT surfaceRect = {};
  if (rect) surfaceRect = DcRectToSurface(d, *rect);
  const RunLayout run = DrawRun(d, f, DcToSurface(d, logical.x, logical.y), options,
                                rect ? &surfaceRect : nullptr, codes, advances, underlineFrom,
                                underlineTo);
  if (updateCp) {
    // The position follows the baseline direction (c, -s), so y is subtracted and slanted text can
    // be continued by the next call.
    d->st.position.x += DcUnscaleX(d, static_cast<int>(std::lround(run.total * run.c)));
    d->st.position.y -= DcUnscaleY(d, static_cast<int>(std::lround(run.total * run.s)));
  }
  return TRUE;
}

// Width in device pixels of UTF-8 text.
int DeviceWidth(DeviceContext* d, FontInstance* f, const char* text, size_t bytes) {
  return Sum(Advances(d, f, Decode(text, bytes), nullptr));
}

}  // namespace

UINT SetTextAlign(HDC dc, UINT align) {
  return DcSwapState(dc, &DcState::textAlign, align, GDI_ERROR);
}
UINT GetTextAlign(HDC dc) { return DcStateOf(dc, &DcState::textAlign, GDI_ERROR); }
int SetTextCharacterExtra(HDC dc, int extra) {
  return DcSwapState(dc, &DcState::charExtra, extra, static_cast<int>(0x80000000));
}
int GetTextCharacterExtra(HDC dc) {
  return DcStateOf(dc, &DcState::charExtra, static_cast<int>(0x80000000));
}

BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || breakCount < 0) return FALSE;
  // No remainder is carried from one output call to the next: Advances numbers the breaks from 0
  // in every run.
  d->st.breakExtra = breakCount ? breakExtra : 0;
  d->st.breakCount = breakCount;
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  // Tested before the cast, which would turn -1 into a huge unsigned count.
  if (count < 0) return FALSE;
  return OutputText(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr, -1, -1);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* advances) {
  return OutputText(dc, x, y, options, rect, text, count, advances, -1, -1);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  std::lock_guard<std::mutex> guard(FontLock());
  FontInstance* f = FontFor(d);
  if (f == nullptr) return FALSE;
  // A mapping that reverses an axis gives negative logical lengths, but an extent is reported as a
  // size.
  size->cx = std::abs(DcUnscaleX(d, DeviceWidth(d, f, text ? text : "", static_cast<size_t>(count))));
  size->cy = std::abs(DcUnscaleY(d, f->metrics.tmHeight));
  return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}

namespace {

struct TabStops {
  int count;
  const INT* positions;
  int origin;
  int defaultStep;
  int Next(int x) const {
    // The first listed stop beyond x wins, so the positions have to be in ascending order. Past
    // the last one the default step takes over.
    if (count > 1) {
      for (int i = 0; i < count; ++i)
        if (origin + positions[i] > x) return origin + positions[i];
    }
    // A single position is a repeating step. With origin 10 and step 64, x = 74 gives 10 + (64 /
    // 64 + 1) x 64 = 138: a point already on a stop moves on to the next.
    const int step = count == 1 && positions[0] > 0 ? positions[0] : defaultStep;
    // Avoids a division by zero; the tab then takes no room.
    if (step <= 0) return x;
    return origin + ((x - origin) / step + 1) * step;
  }
};

// Measures (and, when `draw`, draws) text with tabs at (x, y); returns the width.
int TabbedRun(HDC dc, int x, int y, LPCSTR text, int count, const TabStops& stops, bool draw) {
  int at = x;
  int start = 0;
  // Runs one step past the end, so that i == count closes the last piece as a tab closes the
  // others. The test of i comes first, so text[count] is not read.
  for (int i = 0; i <= count; ++i) {
    if (i < count && text[i] != '\t') continue;
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text + start, i - start, &size);
    if (draw) TextOutA(dc, at, y, text + start, i - start);
    at += size.cx;
    // Only a real tab moves on to a stop; the last piece ends where its text ends.
    if (i < count) at = stops.Next(at);
    start = i + 1;
  }
  return at - x;
}

TabStops MakeStops(HDC dc, int stops, const INT* positions, int origin) {
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  // Without an array the count becomes 0, so Next does not touch the null pointer and uses steps
  // of 8 average character widths.
  return {positions ? stops : 0, positions, origin, 8 * tm.tmAveCharWidth};
}

}  // namespace

LONG TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int stops,
                    const INT* stopPositions, int origin) {
  if (DcGet(dc) == nullptr || text == nullptr || count < 0) return 0;
  const TabStops tabs = MakeStops(dc, stops, stopPositions, origin);
  const UINT align = GetTextAlign(dc);
  // With TA_UPDATECP set, TextOutA would ignore the x worked out for each piece and draw at the
  // current position.
  SetTextAlign(dc, align & ~TA_UPDATECP);
  const int width = TabbedRun(dc, x, y, text, count, tabs, true);
  SetTextAlign(dc, align);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  // The width goes into the low 16 bits and the height into the high 16.
  return MAKELONG(width, tm.tmHeight);
}

DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int count, int stops, const INT* stopPositions) {
  if (DcGet(dc) == nullptr || text == nullptr || count < 0) return 0;
  const int width = TabbedRun(dc, 0, 0, text, count, MakeStops(dc, stops, stopPositions, 0), false);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  return static_cast<DWORD>(MAKELONG(width, tm.tmHeight));
}

namespace {

struct TextLine {
  std::string text;
  int prefix = -1;  // character index of the underlined character
};

// Splits the text into lines at line breaks (not for a single line) and takes out the
// prefix marks.
std::vector<TextLine> SplitLines(const char* text, int count, UINT format) {
  // Starting with one line means that empty text still takes the height of a line, and a break at
  // the very end adds an empty one.
  std::vector<TextLine> lines(1);
  const bool prefix = !(format & DT_NOPREFIX);
  const bool single = format & DT_SINGLELINE;
  int characters = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair is one break, and either character alone is one too. For a single line they
      // are dropped with nothing put in their place.
      if (c == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
      if (!single) {
        lines.emplace_back();
        characters = 0;
      }
      continue;
    }
    // "&&" leaves one plain '&', and a '&' that ends the text is kept as it is. When a line has
    // several marks, the last one wins.
    if (prefix && c == '&' && i + 1 < count) {
      ++i;
      if (text[i] != '&') lines.back().prefix = characters;
    }
    lines.back().text += text[i];
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, which keeps the
    // prefix index in step with the decoded codes that OutputText works on.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  }
  return lines;
}

int LineWidth(HDC dc, const std::string& text, UINT format, const TabStops& tabs) {
  if (format & DT_EXPANDTABS)
    return TabbedRun(dc, 0, 0, text.data(), static_cast<int>(text.size()), tabs, false);
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Moves the heads of `line` that fit `width` into `out` while it is wider, a character at least
// each, as an edit control breaks a word wider than itself; returns the characters moved.
int BreakWideWord(HDC dc, TextLine* line, std::vector<TextLine>* out, int width, UINT format,
                  const TabStops& tabs) {
  int moved = 0;
  while (LineWidth(dc, line->text, format, tabs) > width) {
    // The longest head of whole characters that fits, or the first character.
    const std::string& t = line->text;
    size_t cut = 0;
    int characters = 0;
    while (cut < t.size()) {
      size_t end = cut + 1;
      while (end < t.size() && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) ++end;
      // The first character is accepted without measuring, so every head shortens the line and the
      // loop ends even for a width of 0. The head is measured whole each time, since the width of
      // a tab depends on what stands before it.
      if (characters > 0 && LineWidth(dc, t.substr(0, end), format, tabs) > width) break;
      cut = end;
      ++characters;
    }
    if (cut >= t.size()) break;  // one character wider than the width
    TextLine head;
    head.text = line->text.substr(0, cut);
    if (line->prefix >= 0 && line->prefix < characters) head.prefix = line->prefix;
    out->push_back(std::move(head));
    line->text.erase(0, cut);
    // The mark either went with the head or is renumbered for the rest: index 7 after a head of 5
    // characters becomes 2.
    line->prefix = line->prefix >= characters ? line->prefix - characters : -1;
    moved += characters;
  }
  return moved;
}

// Breaks a line at spaces so that each part fits `width`; a word wider than it stays whole
// unless DT_EDITCONTROL breaks it between characters.
std::vector<TextLine> WrapLine(HDC dc, const TextLine& line, int width, UINT format,
                               const TabStops& tabs) {
  std::vector<TextLine> out;
  TextLine current;
  size_t i = 0;
  // `characters` is the index in the whole line of the word at hand, `lineStart` that of the first
  // character of `current`. Their difference turns the prefix index of the line into one of its
  // part.
  int characters = 0, lineStart = 0;
  const std::string& t = line.text;
  while (i < t.size()) {
    // A word takes the spaces in front of it along, so "a  b" is split into "a" and "  b" and the
    // spacing survives where no break falls.
    size_t j = i;
    while (j < t.size() && t[j] == ' ') ++j;
    while (j < t.size() && t[j] != ' ') ++j;
    const std::string word = t.substr(i, j - i);
    int wordCharacters = 0;
    for (char ch : word)
      if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++wordCharacters;
    const std::string joined = current.text + word;
    // An empty `current` takes the word whatever its width, so a wide first word does not leave an
    // empty line above it.
    if (!current.text.empty() && LineWidth(dc, joined, format, tabs) > width) {
      out.push_back(current);
      current = TextLine();
      // The spaces at the break go.
      size_t k = 0;
      while (k < word.size() && word[k] == ' ') ++k;
      // Dropped spaces still count in the original line. Breaking "one two" after "one" moves
      // `characters` from 3 to 4, so a mark on index 4, the 't', becomes index 0 of the new part.
      characters += static_cast<int>(k);
      wordCharacters -= static_cast<int>(k);
      current.text = word.substr(k);
      lineStart = characters;
    } else {
      current.text = joined;
    }
    if (line.prefix >= characters && line.prefix < characters + wordCharacters)
      current.prefix = line.prefix - lineStart;
    characters += wordCharacters;
    i = j;
    // Comes after the prefix is placed, because breaking may hand it to an earlier part. The
    // characters moved out shift `lineStart`, so that marks in later words are still numbered from
    // the start of `current`.
    if (format & DT_EDITCONTROL) lineStart += BreakWideWord(dc, &current, &out, width, format, tabs);
  }
  // Added even when empty, so a blank line in the text keeps its height.
  out.push_back(current);
  return out;
}

}  // namespace

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || rect == nullptr || text == nullptr) return 0;
  // A negative count means that the text ends at its terminating zero.
  if (count < 0) count = static_cast<int>(std::strlen(text));
  TEXTMETRICA tm = {};
  if (!GetTextMetricsA(dc, &tm)) return 0;
  const TabStops tabs = MakeStops(dc, 0, nullptr, rect->left);
  const int lineHeight = tm.tmHeight + (format & DT_EXTERNALLEADING ? tm.tmExternalLeading : 0);
  std::vector<TextLine> lines;
  for (const TextLine& line : SplitLines(text, count, format)) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      for (TextLine& part : WrapLine(dc, line, rect->right - rect->left, format, tabs))
        lines.push_back(std::move(part));
    } else {
      lines.push_back(line);
    }
  }
  const int height = lineHeight * static_cast<int>(lines.size());
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      top = rect->bottom - lineHeight;
    }
  }
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, LineWidth(dc, line.text, format, tabs));
    // Nothing is drawn in this mode: left and top stay, and the other two edges are moved to fit
    // the widest line and the height of all lines.
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  const UINT align = GetTextAlign(dc);
  // The positions below are top left corners, so the context's own alignment is put aside until
  // the last line is drawn.
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const UINT options = format & DT_NOCLIP ? 0 : ETO_CLIPPED;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    const int width = LineWidth(dc, line.text, format, tabs);
    int x = rect->left;
    if (format & DT_CENTER) {
      // A line wider than the rectangle overhangs equally on both sides: width 140 between 0 and
      // 100 starts at -20.
      x = rect->left + (rect->right - rect->left - width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - width;
    }
    const int y = top + static_cast<int>(i) * lineHeight;
    if ((format & DT_EXPANDTABS) && line.text.find('\t') != std::string::npos) {
      TabbedRun(dc, x, y, line.text.data(), static_cast<int>(line.text.size()), tabs, true);
    } else {
      // The underline covers the one character from prefix to prefix + 1.
      OutputText(dc, x, y, options, rect, line.text.data(), static_cast<UINT>(line.text.size()),
              nullptr, line.prefix, line.prefix >= 0 ? line.prefix + 1 : -1);
    }
  }
  SetTextAlign(dc, align);
  // For these formats the result is the distance from the top of the rectangle to the bottom of
  // the line. A 20 high line centred in a height of 100 starts at 40 and gives 60.
  if (format & (DT_VCENTER | DT_BOTTOM) && (format & DT_SINGLELINE))
    return top - rect->top + lineHeight;
  return height;
}
