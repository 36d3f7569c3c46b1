#include "color/cms_context_settings.h"

#include "color/cms_context.h"
#include "foundation/file_path.h"
#include "foundation/install.h"

namespace {

// A text with a folder and a name stands as read; anything else keeps its name (and
// extension) in the data folder, so an empty text becomes the data folder itself.
void AsPath(const ColorContext* context, char* buffer, int size) {
  if (FileHasDirAndName(buffer)) return;
  char name[MAX_PATH];
  FileSplitPath(buffer, nullptr, name);
  if (InstMakePath(context->dataFolder, name, buffer, size) == 0) buffer[0] = 0;
}

}  // namespace

void CmsGetSettingPathA(const ColorContext* context, char* buffer, int size) {
  ProfGetTextA(buffer, size, context->settingsFile);
  AsPath(context, buffer, size);
}

void CmsGetSettingPathB(const ColorContext* context, char* buffer, int size) {
  ProfGetTextB(buffer, size, context->settingsFile);
  AsPath(context, buffer, size);
}

int CmsSetSettingTextA(const ColorContext* context, const char* text) {
  return ProfSetTextA(text, context->settingsFile) != 0;
}

int CmsSetSettingTextB(const ColorContext* context, const char* text) {
  return ProfSetTextB(text, context->settingsFile) != 0;
}

int CmsSaveCustomPalettePath(const ColorContext* context) {
  return InstSetPath(context->customList.path, context->settingsFile) != 0;
}
