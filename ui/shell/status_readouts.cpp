/*
 * Builds status bar text for points, drags, boxes and colours. The show functions return early
 * without a status bar; otherwise they format their parts as strings and put them into a resource
 * pattern for SetStatusText. Points go through StatusFormatPoint, which depends on the active
 * image view and its document. Colours go through StatusFormatPixelColor, which picks a colour
 * model from the document's mode and shown channel, then through StatusFormatColorValue, which
 * converts to that model and prints the components. These formatters need no status bar and can be
 * called on their own.
 */
#include "ui/shell/status_readouts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "color/color_rec.h"
#include "color/convert.h"
#include "color/tone_curves.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"
#include "ui/shell/status_bar.h"

namespace {

// Patterns of the read-outs.
constexpr UINT STR_POINT = 453;  // (x text, y text)
constexpr UINT STR_POINT_COLOR = 410;
constexpr UINT STR_POINT_COLOR_ONLY = 409;
constexpr UINT STR_POINT_COLOR_VALUE = 458;
constexpr UINT STR_POINT_FIRST = 404;  // the point before a prompt
constexpr UINT STR_LINE = 406;         // (end, start, size)
constexpr UINT STR_LINE_2 = 408;
constexpr UINT STR_RECT_AREA = 444;  // (end, start, size, percent)
constexpr UINT STR_INTEGER = 417;
constexpr UINT STR_INDEX_ONLY = 457;
constexpr char PROMPT_SEPARATOR[] = " - ";
constexpr char PERCENT_PATTERN[] = "%d%%";

constexpr int TEXT_BYTES = 64;
constexpr int STATUS_BYTES = 256;
constexpr int POINT_DECIMALS = 4;

// The status text from a pattern of the resource module with its arguments.
template <typename... Args>
void ShowPattern(UINT id, Args... args) {
  // The pattern is loaded at run time, so the compiler cannot check it: the arguments must match
  // its placeholders in number, type and order. Text beyond 255 characters is cut.
  char text[STATUS_BYTES];
  std::snprintf(text, sizeof text, ResLoadString(id), args...);
  SetStatusText(text);
}

// The first two components as one 16-bit number, low byte first: 44 and 1 give 44 + 256 = 300.
// Palette indexes and the first value of HSB and HLS are read this way.
int Word(const ColorRec& c) { return c.comp[0] | c.comp[1] << 8; }

// The conversion writes into a copy, so the caller's colour stays as it was.
ColorRec Converted(const ColorRec& color, int model) {
  ColorRec out = color;
  ClrConvert(&out, model, &color);
  return out;
}

// The grey value of the colour in one component of a colour of the model, 0 in the others.
ColorRec ChannelAlone(const ColorRec& color, int model, int channel, bool inverted) {
  // With grey 200 the chosen component gets 200, or 55 when inverted. A channel outside 0 to 3
  // leaves all four components 0.
  const int grey = Converted(color, CLR_GRAY).comp[0];
  ColorRec alone = ClrPlain(model, 0, 0, 0, 0);
  if (channel >= 0 && channel < 4) alone.comp[channel] = uint8_t(inverted ? 255 - grey : grey);
  return alone;
}

// Null without an active view or when it is of another class; the run-time class check is what
// makes the static cast valid.
CImageView* ActiveImageView() {
  CView* view = GetActiveView();
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                          : nullptr;
}

// The buffer must start empty: StatusFormatPoint leaves it untouched when it finds no image
// document, and the result is then an empty string rather than leftover stack bytes.
std::string PointText(POINT point, int mode) {
  char text[TEXT_BYTES] = "";
  StatusFormatPoint(text, sizeof text, point, mode);
  return text;
}

// A null colour gives an empty string, so the patterns can still be filled.
std::string ColorText(const DocRecord* record, const ColorRec* color) {
  char text[TEXT_BYTES] = "";
  if (color) StatusFormatPixelColor(text, sizeof text, record, color);
  return text;
}

}  // namespace

char* StatusFormatPoint(char* out, int size, POINT point, int mode) {
  CImageView* view = ActiveImageView();
  CDocument* document = view ? view->GetDocument() : nullptr;
  if (!out || size <= 0 || !document || !document->IsKindOf(RUNTIME_CLASS(CImageDocument))) {
    return out;
  }
  auto* doc = static_cast<CImageDocument*>(document);
  const DocRecord* record = doc->record;
  if (!record) return out;
  // Without a pane window no ruler offset is applied.
  const POINT offset = view->GetPaneWnd() ? view->m_rulerOrigin : POINT{0, 0};
  // Image rows count upwards from the bottom one.
  const int64_t x = mode == 0 ? int64_t(point.x) - offset.x : point.x;
  const int64_t y = mode == 0 ? int64_t(record->height) - point.y - offset.y - 1 : point.y;
  // The axes have separate resolutions and units, so equal pixel distances can read differently
  // across and down.
  const double rx = record->xResolution, ry = record->yResolution;
  // The formatter's buffer is shared: the x text is kept before y is formatted.
  const std::string xText =
      UnitFormat(UnitToInternal(UNIT_PIXEL, rx, double(x)), doc->GetUnitX(), rx, POINT_DECIMALS);
  const std::string yText =
      UnitFormat(UnitToInternal(UNIT_PIXEL, ry, double(y)), doc->GetUnitY(), ry, POINT_DECIMALS);
  std::snprintf(out, size_t(size), ResLoadString(STR_POINT), xText.c_str(), yText.c_str());
  return out;
}

// Chooses the model and leaves conversion and printing to StatusFormatColorValue. The buffer is
// emptied first, so a missing record or colour, or a colour mode without a case, gives an empty
// text.
char* StatusFormatPixelColor(char* out, int size, const DocRecord* record, const ColorRec* color) {
  if (!out || size <= 0) return nullptr;
  out[0] = 0;
  if (!record) record = GetActiveDocRecord();
  if (!record || !color) return out;
  const ColorRec c = *color;
  // Outside edit mode 2 the colour is read as grey, whatever the document's colour mode.
  if (DocGetEditMode(record) != 2) return StatusFormatColorValue(out, size, &c, 0, 0, CLR_GRAY);
  const int channel = DocGetShownChannel(record);
  // A negative channel means that no single channel is singled out and the whole colour is
  // printed.
  const bool alone = channel >= 0;
  switch (record->colorMode) {
    case DOC_MODE_RGB: {
      if (!alone) return StatusFormatColorValue(out, size, &c, 0, 0, CLR_RGB);
      const ColorRec shown = ChannelAlone(c, CLR_RGB, channel, false);
      return StatusFormatColorValue(out, size, &shown, 0, 0, CLR_RGB);
    }
    case DOC_MODE_GRAY:
      return StatusFormatColorValue(out, size, &c, 0, 0, CLR_GRAY);
    case DOC_MODE_BITS:
      return StatusFormatColorValue(out, size, &c, 0, 0, CLR_BW);
    case DOC_MODE_PALETTED: {
      int index, red = 0, green = 0, blue = 0;
      // An index colour is looked up in the palette. Any other colour is converted to RGB and
      // matched to its nearest entry; the values printed beside that index are then the colour's
      // own, not the entry's.
      if (c.model == CLR_PALETTE_INDEX) {
        index = Word(c);
        PalGetEntry(record->palette, &red, &green, &blue, index);
      } else {
        const ColorRec rgb = Converted(c, CLR_RGB);
        red = rgb.comp[2], green = rgb.comp[1], blue = rgb.comp[0];
        index = PalNearestIndex(record->palette, red, green, blue);
      }
      // RGB components are stored as blue, green, red; type 0 prints them back as red, green,
      // blue.
      const ColorRec entry = ClrPlain(CLR_PALETTE_INDEX, blue, green, red, 0);
      return StatusFormatColorValue(out, size, &entry, index, 0, CLR_PALETTE_INDEX);
    }
    case DOC_MODE_CMYK: {
      if (!alone) return StatusFormatColorValue(out, size, &c, 0, 0, CLR_CMYK_PERCENT);
      // Ink runs against lightness, so the grey is inverted: grey 255 becomes 0 ink and grey 0
      // becomes 255.
      const ColorRec shown = ChannelAlone(c, CLR_CMYK, channel, true);
      return StatusFormatColorValue(out, size, &shown, 0, 0, CLR_CMYK_PERCENT);
    }
    case DOC_MODE_LAB: {
      if (!alone) return StatusFormatColorValue(out, size, &c, 0, 0, CLR_LAB_OFFSET);
      const ColorRec shown = ChannelAlone(c, CLR_RGB, channel, false);
      return StatusFormatColorValue(out, size, &shown, 0, 0, CLR_LAB_OFFSET);
    }
    case DOC_MODE_INKS: {
      // The grey level is the index; the inks' coverages of that level are its components.
      const ToneCurveSet* inks = record->toneCurves;
      if (!inks) return out;
      const int level = Converted(c, CLR_GRAY).comp[0];
      ColorRec values = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
      // Every ink slot is copied, and the ink count passed on as the type decides how many are
      // printed: with 2 inks, pattern 450 shows the level and two coverages.
      for (int i = 0; i < TONE_MAX_INKS; i++) values.comp[i] = uint8_t(inks->channels[i].table[level]);
      return StatusFormatColorValue(out, size, &values, level, inks->inkCount, CLR_PALETTE_INDEX);
    }
    default:
      return out;
  }
}

char* StatusFormatColorValue(char* out, int size, const ColorRec* color, int index, int type,
                             int model) {
  if (!out || size <= 0) return out;
  out[0] = 0;
  const auto put = [&](UINT id, auto... args) {
    std::snprintf(out, size_t(size), ResLoadString(id), args...);
  };
  // Without a colour only a palette index can still be shown; other models give an empty text.
  if (!color) {
    if (model == CLR_PALETTE_INDEX) put(STR_INDEX_ONLY, index);
    return out;
  }
  // An index record already holds components whose meaning depends on the type, so it must not be
  // converted.
  const ColorRec c = model == CLR_PALETTE_INDEX ? *color : Converted(*color, model);
  const int b0 = c.comp[0], b1 = c.comp[1], b2 = c.comp[2], b3 = c.comp[3];
  switch (model) {
    case CLR_CMYK_PERCENT:
      put(447, b0, b1, b2, b3);
      break;
    case CLR_CMYK:
      put(431, b0, b1, b2, b3);
      break;
    case CLR_CMY:
      put(432, b0, b1, b2);
      break;
    case CLR_RGB:
      put(429, b2, b1, b0);
      break;
    case CLR_HSB:
      put(430, Word(c), b2, b3);
      break;
    case CLR_HLS:
      put(435, Word(c), b3, b2);
      break;
    case CLR_BW:
      // The four bytes are joined into one 32-bit number. b3 is made unsigned before its shift
      // because 255 shifted by 24 does not fit a signed int.
      put(434, unsigned(b0 | b1 << 8 | b2 << 16) | unsigned(b3) << 24);
      break;
    case CLR_GRAY:
      // The level and its percentage, rounded down: 128 gives 12800 / 255 = 50.
      put(433, b0, b0 * 100 / 255);
      break;
    case CLR_YIQ:
      put(436, b0, b1, b2);
      break;
    case CLR_LAB:
      // Components 1 and 2 are signed bytes here: a stored 200 prints as -56.
      put(437, b0, int(int8_t(b1)), int(int8_t(b2)));
      break;
    case CLR_LAB_OFFSET:
      // Components 1 and 2 have their zero at 128 and are scaled by 60 / 128: 0 gives -60, 192
      // gives 30 and 255 gives 59.
      put(437, b0 * 100 / 255, (b1 - 128) * 60 / 128, (b2 - 128) * 60 / 128);
      break;
    case CLR_PALETTE_INDEX:
      // Type 0 prints a palette entry as red, green, blue; types 1 to 4 print that many ink
      // coverages. Another type leaves the text empty.
      if (type == 0) put(448, index, b2, b1, b0);
      if (type == 1) put(449, index, b0);
      if (type == 2) put(450, index, b0, b1);
      if (type == 3) put(451, index, b0, b1, b2);
      if (type == 4) put(452, index, b0, b1, b2, b3);
      break;
    default:
      break;
  }
  return out;
}

void StatusShowPointColor(const DocRecord* record, POINT point, const ColorRec* color) {
  if (!GetAppStatusBar()) return;
  // The temporary strings live until the whole call ends, so their character pointers stay valid
  // inside ShowPattern.
  ShowPattern(STR_POINT_COLOR, PointText(point, 0).c_str(), ColorText(record, color).c_str());
}

void StatusShowPointColorValue(const DocRecord* record, POINT point, const ColorRec* color,
                               int value) {
  if (!GetAppStatusBar()) return;
  const std::string where = PointText(point, 0), what = ColorText(record, color);
  if (value == -1) {
    ShowPattern(STR_POINT_COLOR_ONLY, where.c_str(), what.c_str());
  } else {
    ShowPattern(STR_POINT_COLOR_VALUE, where.c_str(), what.c_str(), value);
  }
}

void StatusShowPointPrompt(POINT point, UINT id) {
  if (!GetAppStatusBar()) return;
  // The caller's pattern must take exactly one string, the point.
  ShowPattern(id, PointText(point, 0).c_str());
}

void StatusShowPointPrompt2(POINT point, UINT id) {
  if (!GetAppStatusBar()) return;
  const std::string where = PointText(point, 0);
  char first[STATUS_BYTES], second[STATUS_BYTES];
  std::snprintf(first, sizeof first, ResLoadString(STR_POINT_FIRST), where.c_str());
  std::snprintf(second, sizeof second, ResLoadString(id), where.c_str());
  // The joined text can reach 255 + 3 + 255 characters, more than ShowPattern's buffer holds, so
  // it goes to the bar directly.
  SetStatusText((std::string(first) + PROMPT_SEPARATOR + second).c_str());
}

namespace {

void ShowLine(UINT id, POINT start, POINT end) {
  if (!GetAppStatusBar()) return;
  // The distance between the ends: 10 to 14 gives 4, while StatusShowRectArea counts both end
  // pixels and gives 5. Mode 1 then formats it as a length.
  const POINT size{std::abs(end.x - start.x), std::abs(end.y - start.y)};
  ShowPattern(id, PointText(end, 0).c_str(), PointText(start, 0).c_str(),
              PointText(size, 1).c_str());
}

}  // namespace

void StatusShowLine(POINT start, POINT end) { ShowLine(STR_LINE, start, end); }
void StatusShowLine2(POINT start, POINT end) { ShowLine(STR_LINE_2, start, end); }

void StatusShowRectArea(const RectL* reference, const RectL* box, POINT start, POINT end) {
  if (!GetAppStatusBar() || !reference || !box) return;
  const POINT size{std::abs(end.x - start.x) + 1, std::abs(end.y - start.y) + 1};
  const int64_t referenceArea = int64_t(RectWidth(*reference)) * RectHeight(*reference);
  const int64_t area = int64_t(RectWidth(*box)) * RectHeight(*box);
  char percent[TEXT_BYTES] = "";
  // This test prevents a division by zero. The percentage is cut to a whole number: a 50 by 100
  // box in a 200 by 100 reference gives 500000 / 20000 = 25.
  if (referenceArea != 0) {
    std::snprintf(percent, sizeof percent, PERCENT_PATTERN, int(area * 100 / referenceArea));
  }
  ShowPattern(STR_RECT_AREA, PointText(end, 0).c_str(), PointText(start, 0).c_str(),
              PointText(size, 1).c_str(), percent);
}

void StatusShowInteger(int value) {
  if (!GetAppStatusBar()) return;
  ShowPattern(STR_INTEGER, value);
}
