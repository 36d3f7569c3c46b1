// Mask by Colour List: the list in the settings file, and in files of the same form that the
// user loads and saves. Values read are held to their ranges, since a chosen file may hold
// anything.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "color/convert.h"
#include "color/ini_color.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/dialogs/color_list_dlg.h"
#include "effects/dialogs/effect_dlg.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"

namespace {

constexpr UINT STR_SECTION = 18, STR_COLOUR_KEY = 19, STR_ENTRY_KEY = 20;
constexpr UINT STR_KEY_MODEL = 7130, STR_KEY_RANGE = 7103, STR_KEY_SELECT = 2610;
constexpr UINT STR_FILE_FILTER = 1050, STR_FILE_EXTENSION = 1051;

// The folder of the last file chosen during this run.
std::string g_lastFolder;

// A null result becomes empty text, since a std::string must not be built from a null pointer.
std::string Text(UINT id) {
  const char* text = ResLoadString(id);
  return text ? text : "";
}

std::string Key(UINT id, int index) { return Text(id) + std::to_string(index); }

}  // namespace

// Writes the command's fields only: no control is updated and no timer started, so the caller has
// to refresh the dialog afterwards.
void CColorListDlg::ColorListLoadSettings() {
  const std::string section = Text(STR_SECTION);
  // Five models give the indices 0 to 4: a stored 9 becomes 4 and -3 becomes 0.
  command->modelChoice = std::clamp(IniGetInt(section.c_str(), Text(STR_KEY_MODEL).c_str(), 0), 0, 4);
  command->rangeParam = std::clamp(IniGetInt(section.c_str(), Text(STR_KEY_RANGE).c_str(), 0), 0, 100);
  // A first use selects the listed colours, as Clear All leaves it.
  command->gamutParam = IniGetInt(section.c_str(), Text(STR_KEY_SELECT).c_str(), 1) ? 1 : 0;
  // Colours come in the model of white in the document's colour mode.
  const DocRecord* record = command->document ? command->document->record : nullptr;
  ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  if (record && record->colorMode == DOC_MODE_GRAY) white = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  else if (record && record->colorMode == DOC_MODE_CMYK) white = ClrPlain(CLR_CMYK, 0, 0, 0, 0);
  for (int i = 0; i < COLOR_LIST_SLOTS; ++i) {
    ColorListEntry& slot = command->slots[i];
    ColorRec read;
    // White is both the fallback given to the read and, by its model, the target of the
    // conversion, so a list saved from an RGB document comes into a CMYK one as CMYK.
    IniGetColor(section.c_str(), Key(STR_COLOUR_KEY, i).c_str(), &read, &white);
    ClrConvert(&slot.color, white.model, &read);
    char text[96] = "";
    IniGetString(section.c_str(), Key(STR_ENTRY_KEY, i).c_str(), "0,10,10,10,10", text,
                 sizeof text);
    // sscanf leaves the values it does not reach as they are, so these defaults fill a short line:
    // "1,20" gives 1,20,10,10,10.
    int values[5] = {0, 10, 10, 10, 10};
    std::sscanf(text, "%d,%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3],
                &values[4]);
    slot.enabled = values[0] ? 1 : 0;
    // A tolerance of 250 becomes 100 and one of -5 becomes 0.
    for (int t = 0; t < 4; ++t) slot.tolerance[t] = std::clamp(values[t + 1], 0, 100);
  }
}

void CColorListDlg::ColorListSaveSettings() {
  const std::string section = Text(STR_SECTION);
  IniSetInt(section.c_str(), Text(STR_KEY_MODEL).c_str(), command->modelChoice);
  IniSetInt(section.c_str(), Text(STR_KEY_RANGE).c_str(), command->rangeParam);
  IniSetInt(section.c_str(), Text(STR_KEY_SELECT).c_str(), command->gamutParam);
  // Disabled entries are written too, so their colours and tolerances come back on loading.
  for (int i = 0; i < COLOR_LIST_SLOTS; ++i) {
    const ColorListEntry& slot = command->slots[i];
    IniSetColor(section.c_str(), Key(STR_COLOUR_KEY, i).c_str(), &slot.color);
    // Five 32-bit numbers of at most 11 characters, four commas and the terminator make 60, so the
    // text is never cut.
    char text[96];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", int(slot.enabled), int(slot.tolerance[0]),
                  int(slot.tolerance[1]), int(slot.tolerance[2]), int(slot.tolerance[3]));
    IniSetString(section.c_str(), Key(STR_ENTRY_KEY, i).c_str(), text);
  }
}

bool CColorListDlg::FileSettings(bool save) {
  char folder[260] = "";
  if (!g_lastFolder.empty()) std::snprintf(folder, sizeof folder, "%s", g_lastFolder.c_str());
  else InstGetConfigDir(folder, sizeof folder);
  char path[260] = "";
  if (!EffectAskFileName(m_hWnd, save ? 2 : 1, 0, STR_FILE_FILTER, STR_FILE_EXTENSION, folder,
                         path, nullptr))
    return false;
  // The path a/b/list.ini leaves a/b for the next call; a path with no slash keeps the folder as
  // it was.
  if (const char* slash = std::strrchr(path, '/')) g_lastFolder.assign(path, size_t(slash - path));
  // While the override is on, the settings calls go to the chosen file. It has to come off again
  // before returning, or later settings would go there too.
  IniSetPathOverride(path, 1);
  if (save) ColorListSaveSettings();
  else ColorListLoadSettings();
  IniSetPathOverride(path, 0);
  return true;
}
