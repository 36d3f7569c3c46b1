#include <cstring>

#include "color/convert.h"
#include "color/ini_color.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/user/position.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"

ColorRec g_paperColor = ClrPlain(CLR_RGB, 255, 255, 255, 0);
ColorRec g_paintColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);
int g_colorPanelSkipOnce = 0;
int g_colorPanelChanged = 0;
int g_coloredChannels = 0;

namespace {

constexpr UINT STR_COLOR_SECTION = 6156;
constexpr UINT STR_PAPER_KEY = 6159;
constexpr UINT STR_PAINT_KEY = 6160;
constexpr UINT MSG_PANEL_COLOR_CHANGED = 2024;

const ColorRec WHITE = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec BLACK = ClrPlain(CLR_RGB, 0, 0, 0, 0);

// The colours as loaded: the save writes a colour only when this run changed it.
ColorRec g_loadedPaper = WHITE;
ColorRec g_loadedPaint = BLACK;

bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.kind == b.kind && std::memcmp(a.comp, b.comp, 4) == 0;
}

ColorRec* ColorOf(int which) {
  if (which == CURRENT_PAPER) return &g_paperColor;
  if (which == CURRENT_PAINT) return &g_paintColor;
  return nullptr;
}

}  // namespace

int LoadCurrentColors() {
  char section[64];
  lstrcpynA(section, ResLoadString(STR_COLOR_SECTION), sizeof section);
  IniGetColor(section, ResLoadString(STR_PAPER_KEY), &g_paperColor, &WHITE);
  IniGetColor(section, ResLoadString(STR_PAINT_KEY), &g_paintColor, &BLACK);
  g_loadedPaper = g_paperColor;
  g_loadedPaint = g_paintColor;
  return 1;
}

int SaveCurrentColors() {
  char section[64];
  lstrcpynA(section, ResLoadString(STR_COLOR_SECTION), sizeof section);
  if (!Same(g_paperColor, g_loadedPaper))
    IniSetColor(section, ResLoadString(STR_PAPER_KEY), &g_paperColor);
  if (!Same(g_paintColor, g_loadedPaint))
    IniSetColor(section, ResLoadString(STR_PAINT_KEY), &g_paintColor);
  g_loadedPaper = g_paperColor;
  g_loadedPaint = g_paintColor;
  return 1;
}

void GetCurrentColor(int which, ColorRec* out) {
  if (const ColorRec* c = ColorOf(which)) *out = *c;
}

void StoreCurrentColor(int which, const ColorRec* colour) {
  if (ColorRec* c = ColorOf(which)) *c = *colour;
}

// The status bar's swatches of that colour are marked for their next update; the active view's
// drawing context takes the colour at once (its tool paints with it); the panels are told.
void SetCurrentColor(int which, const ColorRec* colour) {
  if (ColorRec* c = ColorOf(which)) {
    *c = *colour;
    StatusBarInvalidate(which == CURRENT_PAPER ? 2 : 1);
  }
  ActiveViewColorChanged(which);
  if (g_rollupHost == nullptr) return;
  RollupPostMessage(g_rollupHost, PANEL_TOOL_SETTINGS, MSG_PANEL_COLOR_CHANGED, 0, 0);
  if (g_colorPanelSkipOnce)
    g_colorPanelSkipOnce = 0;
  else
    g_colorPanelChanged = 1;
}

int SelectCurrentColor(int which, const ColorRec* colour) {
  SetCurrentColor(which, colour);
  if (RollupIsShown(g_rollupHost, PANEL_COLOUR) && RollupGetWindow(g_rollupHost, PANEL_COLOUR))
    RollupPostMessage(g_rollupHost, PANEL_COLOUR, MSG_PANEL_COLOR_CHANGED, 0, 0);
  return 1;
}

void ClrToImageModel(ColorRec* out, int imageType, const ColorRec* in) {
  struct TypeModel {
    int type;
    int model;
  };
  static constexpr TypeModel MODELS[] = {
      {1, CLR_RGB}, {10, CLR_RGB}, {2, CLR_CMY},  {3, CLR_CMYK},  {4, CLR_HSB},        {5, CLR_GRAY},
      {99, CLR_GRAY}, {6, CLR_BW}, {7, CLR_HLS}, {11, CLR_LAB_OFFSET},
  };
  for (const TypeModel& m : MODELS)
    if (m.type == imageType) {
      ClrConvert(out, m.model, in);
      return;
    }
}

void ChannelDisplayColor(const ColorPanelView* panel, ColorRec* out, const ColorRec* in) {
  if (panel->model != CLR_BW) {
    ClrConvert(out, panel->displayModel, in);
    return;
  }
  ColorRec grey;
  ClrConvert(&grey, CLR_GRAY, in);
  const int g = grey.comp[0];
  if (!g_coloredChannels) {
    *out = ClrPlain(CLR_RGB, g, g, g, 0);
    return;
  }
  // (red, green, blue) of channels 166 to 172.
  static constexpr bool CHANNELS[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1},
                                          {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
  const int index = panel->channel - 166;
  if (index < 0 || index >= 7) return;
  const bool* c = CHANNELS[index];
  *out = ClrPlain(CLR_RGB, c[2] ? g : 0, c[1] ? g : 0, c[0] ? g : 0, 0);
}

int ColorSliderValues(int model, ColorRec* colour, int sliders[4]) {
  ColorRec c;
  ClrConvert(&c, model == CLR_LAB ? CLR_LAB : model, colour);
  const uint8_t* b = c.comp;
  switch (model) {
    case CLR_CMYK_PERCENT:
    case CLR_CMYK:
      for (int i = 0; i < 4; ++i) sliders[i] = b[i];
      if (model == CLR_CMYK_PERCENT) {
        ClrConvert(&c, CLR_CMYK, colour);
        c.model = CLR_CMYK_ALT;
        c.kind = CLR_KIND_PLAIN;
        c.name = nullptr;
        *colour = c;
      }
      return 1;
    case CLR_CMY:
    case CLR_YIQ:
      sliders[0] = b[0], sliders[1] = b[1], sliders[2] = b[2], sliders[3] = 0;
      return 1;
    case CLR_RGB:
      sliders[0] = b[2], sliders[1] = b[1], sliders[2] = b[0], sliders[3] = 0;
      return 1;
    case CLR_HSB:
    case CLR_HLS:
      sliders[0] = b[0] | b[1] << 8, sliders[1] = b[2], sliders[2] = b[3], sliders[3] = 0;
      return 1;
    case CLR_GRAY:
      sliders[0] = sliders[1] = sliders[2] = 0, sliders[3] = b[0];
      return 1;
    case CLR_LAB:
      sliders[0] = b[0], sliders[1] = (int8_t)b[1], sliders[2] = (int8_t)b[2], sliders[3] = 0;
      ClrConvert(colour, CLR_LAB_OFFSET, &c);
      return 1;
    default:
      return 0;
  }
}

void RectClientToScreen(RECT* rect, HWND window) {
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  for (POINT& p : corners) ClientToScreen(window, &p);
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
