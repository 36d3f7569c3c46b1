// Fuzzes the readers of resource modules: the module file and its directory, then every
// resource through the reader of its type; the template, table and picture readers also take
// the raw input, so that they are reached without a valid directory around them.
#include <cstdint>
#include <vector>

#include "platform/resource/dialog_template.h"
#include "platform/resource/images.h"
#include "platform/resource/menu_template.h"
#include "platform/resource/module_file.h"
#include "platform/resource/resource.h"

namespace {

// Being volatile makes each store an effect the compiler must keep, so the reads that lead to it
// cannot be dropped as unused.
volatile uint32_t g_sink;

// Reads every byte of the range, so that a size reaching beyond the real data shows up as a bad
// read. A size of 0 reads nothing, whatever the pointer.
void Touch(const void* data, DWORD size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t sum = 0;
  for (DWORD i = 0; i < size; ++i) sum += p[i];
  g_sink = sum;
}

// Strings and pictures go by id through the reader of their own type and return from the switch;
// dialogs, menus, accelerators and unknown types go on to the raw bytes found by id and type.
void ReadResource(HMODULE module, const ResEntry& entry) {
  char text[256];
  DlgTemplate dialog;
  ResImage image;
  switch (entry.type) {
    case RT_STRING:
      LoadStringA(module, entry.id, text, sizeof text);
      // Room for 3 bytes forces the cut: at most two characters and the terminator fit.
      LoadStringA(module, entry.id, text, 3);
      return;
    case RT_BITMAP:
      if (ResGetBitmap(module, entry.id, &image)) Touch(image.dib, image.dibBytes);
      return;
    case RT_ICON:
      if (ResGetIcon(module, entry.id, &image)) Touch(image.dib, image.dibBytes);
      return;
    case RT_CURSOR:
      if (ResGetCursor(module, entry.id, &image)) Touch(image.dib, image.dibBytes);
      return;
    default: break;
  }
  const HRSRC found = FindResourceA(module, entry.id, entry.type);
  const void* bytes = LockResource(LoadResource(module, found));
  // Taken from the same handle as the bytes, since this size is the only bound the parsers and
  // Touch are given.
  const DWORD size = SizeofResource(module, found);
  std::vector<MenuTemplateItem> menu;
  std::vector<AccelTemplateEntry> accel;
  if (entry.type == RT_DIALOG) {
    if (DlgTemplateParse(bytes, size, &dialog)) {
      for (const DlgTemplateItem& item : dialog.items) Touch(item.creationData, item.creationBytes);
    }
  } else if (entry.type == RT_MENU) {
    if (MenuTemplateParse(bytes, size, &menu)) g_sink = (uint32_t)menu.size();
  } else if (entry.type == RT_ACCELERATOR) {
    if (AccelTemplateParse(bytes, size, &accel)) g_sink = (uint32_t)accel.size();
  } else {
    Touch(bytes, size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DlgTemplate dialog;
  DlgTemplateParse(data, static_cast<DWORD>(size), &dialog);
  std::vector<MenuTemplateItem> menu;
  MenuTemplateParse(data, static_cast<DWORD>(size), &menu);
  std::vector<AccelTemplateEntry> accel;
  AccelTemplateParse(data, static_cast<DWORD>(size), &accel);
  ResDibLayout layout;
  for (bool iconForm : {false, true}) {
    // Touch goes by the layout's total, so a layout accepted with more bytes than the input has is
    // caught here.
    if (ResDibCheck(data, size, iconForm, &layout)) Touch(data, layout.totalBytes);
  }

  ResModuleFile file;
  if (!ResModuleFileParse(std::vector<uint8_t>(data, data + size), &file)) return 0;
  const HMODULE module = ResModuleOpenMemory(data, size);
  // The entries come from a separate parse of the same bytes, which only supplies the types and
  // ids; the resources themselves are read through the module.
  for (const ResEntry& entry : file.entries) ReadResource(module, entry);
  ResModuleClose(module);
  return 0;
}
