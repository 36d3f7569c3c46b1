#include "tools/tool_state.h"

#include <cstring>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "platform/gdi/font.h"
#include "raster/image.h"

ToolState g_toolState;
int g_currentToolId = 0;

namespace {

constexpr UINT STR_FONT_SECTION = 7021;
constexpr UINT STR_FONT_WEIGHT = 7144;
constexpr UINT STR_FONT_ITALIC = 7145;
constexpr UINT STR_FONT_UNDERLINE = 7146;
constexpr UINT STR_FONT_ALIGN = 7147;
constexpr UINT STR_FONT_SIZE = 7148;
constexpr UINT STR_FONT_FACE = 7150;
constexpr int FONT_FACE_CHARS = 60;
constexpr int FONT_DEFAULT_SIZE = 24;
constexpr char FONT_DEFAULT_FACE[] = "DejaVu Sans";

constexpr UINT STR_TOOLBOX_SECTION = 35;
constexpr UINT STR_TOOLBOX_FLAGS = 25;
constexpr UINT STR_TOOLBOX_FIRST_AMOUNT = 26;
constexpr UINT STR_TOOLBOX_HOOK_TOOL = 54;

// Keys are strings of their own; the section is loaded once per call, since the string ring
// reuses its slots.
struct Section {
  explicit Section(UINT id) { lstrcpynA(name, ResLoadString(id), sizeof name); }
  int Get(UINT key, int def) const { return IniGetInt(name, ResLoadString(key), def); }
  void SetChanged(UINT key, int value, int* loaded) const {
    IniSetIntChanged(name, ResLoadString(key), value, loaded);
  }
  char name[64];
};

// The font as loaded, in the form it is saved in, so that the save writes only what this run
// changed.
struct SavedFont {
  int size, align, italic, weight, underline;
  char face[FONT_FACE_CHARS + 1];
};
SavedFont g_loadedFont;

}  // namespace

ToolState* GetToolState() {
  g_toolState.toolId = g_currentToolId;
  return &g_toolState;
}

int IsTemporaryTool(int toolId) {
  return toolId == TOOL_ZOOM || toolId == TOOL_HAND || toolId == TOOL_EYEDROPPER;
}

// No tool keeps settings of its own before the tool classes come.
void ToolStateLoad(ToolState*, int) {}
void ToolStateSave(ToolState*) {}

int ToolStateLoadFont() {
  ToolState* s = &g_toolState;
  const Section section(STR_FONT_SECTION);
  char face[FONT_FACE_CHARS + 1];
  IniGetString(section.name, ResLoadString(STR_FONT_FACE), FONT_DEFAULT_FACE, face, sizeof face);
  std::memset(&s->textFont, 0, sizeof s->textFont);
  lstrcpynA(s->textFont.lfFaceName, face, sizeof s->textFont.lfFaceName);
  s->textSize = section.Get(STR_FONT_SIZE, FONT_DEFAULT_SIZE);
  s->textFont.lfHeight = s->textSize;
  const int align = section.Get(STR_FONT_ALIGN, TEXT_ALIGN_LEFT);
  s->textAlign = align == TEXT_ALIGN_CENTRE || align == TEXT_ALIGN_RIGHT ? align : TEXT_ALIGN_LEFT;
  s->textFont.lfWeight = section.Get(STR_FONT_WEIGHT, FW_NORMAL) == FW_BOLD ? FW_BOLD : FW_NORMAL;
  s->textFont.lfItalic = (BYTE)(section.Get(STR_FONT_ITALIC, 0) != 0);
  s->textFont.lfUnderline = (BYTE)(section.Get(STR_FONT_UNDERLINE, 0) != 0);
  g_loadedFont = {s->textSize,          s->textAlign,          s->textFont.lfItalic,
                  s->textFont.lfWeight, s->textFont.lfUnderline, {}};
  lstrcpynA(g_loadedFont.face, s->textFont.lfFaceName, sizeof g_loadedFont.face);
  return 1;
}

int ToolStateSaveFont() {
  const ToolState* s = &g_toolState;
  const Section section(STR_FONT_SECTION);
  SavedFont& f = g_loadedFont;
  section.SetChanged(STR_FONT_SIZE, s->textSize, &f.size);
  section.SetChanged(STR_FONT_ALIGN, s->textAlign, &f.align);
  section.SetChanged(STR_FONT_ITALIC, s->textFont.lfItalic, &f.italic);
  section.SetChanged(STR_FONT_WEIGHT, s->textFont.lfWeight, &f.weight);
  section.SetChanged(STR_FONT_UNDERLINE, s->textFont.lfUnderline, &f.underline);
  IniSetStringChanged(section.name, ResLoadString(STR_FONT_FACE), s->textFont.lfFaceName, f.face,
                      sizeof f.face);
  return 1;
}

void ToolStateFreeImages(ToolState* state) {
  for (ImageHeader** image : {&state->nibImage, &state->textureImage, &state->image34531}) {
    ImgFree(*image);
    *image = nullptr;
  }
}

void ToolboxSettingsLoad(ToolState* state) {
  const Section section(STR_TOOLBOX_SECTION);
  state->pressureFlags = section.Get(STR_TOOLBOX_FLAGS, 0);
  for (int i = 0; i < PRESSURE_AMOUNTS; ++i)
    state->pressureAmounts[i] = section.Get(STR_TOOLBOX_FIRST_AMOUNT + (UINT)i, 0);
  const int hook = section.Get(STR_TOOLBOX_HOOK_TOOL, TOOL_HOOK_DEFAULT);
  state->hookTool = hook >= TOOL_FIRST && hook <= TOOL_LAST ? hook : TOOL_HOOK_DEFAULT;
}
