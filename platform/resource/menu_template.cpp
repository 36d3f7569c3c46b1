/*
 * Both parsers make one forward pass with a bounded reader and fill a local vector, which moves to
 * the caller's only once the record marked as last has been read. Menus recurse, one call for each
 * level; accelerator tables are a flat loop.
 */
#include "platform/resource/menu_template.h"

#include "platform/resource/format.h"
#include "platform/resource/template_reader.h"

namespace {

// The items of one level, up to the one marked RES_MF_END, each pop-up's level after it.
bool ReadLevel(TemplateReader& r, int depth, std::vector<MenuTemplateItem>* out) {
  if (depth > MENU_TEMPLATE_MAX_DEPTH) return false;
  for (;;) {
    MenuTemplateItem item;
    const uint16_t flags = r.U16();
    item.flags = flags & ~RES_MF_END;
    if (!(flags & RES_MF_POPUP)) item.id = r.U16();
    item.text = r.Text();
    // One test covers the reads above, because the reader stays failed once a read fails. It also
    // ends the loop when the data runs out before an end mark.
    if (!r.ok) return false;
    if ((flags & RES_MF_POPUP) && !ReadLevel(r, depth + 1, &item.items)) return false;
    out->push_back(std::move(item));
    if (flags & RES_MF_END) return true;
  }
}

}  // namespace

BOOL MenuTemplateParse(const void* data, DWORD bytes, std::vector<MenuTemplateItem>* out) {
  TemplateReader r(data, bytes);
  const uint16_t version = r.U16();
  const uint16_t headerBytes = r.U16();
  // Has also keeps the skip below within `size`, which the reader's `size - pos` relies on.
  if (!r.ok || version != 0 || !r.Has(headerBytes)) return FALSE;
  r.pos += headerBytes;
  std::vector<MenuTemplateItem> items;
  if (!ReadLevel(r, 1, &items)) return FALSE;
  *out = std::move(items);
  return TRUE;
}

BOOL AccelTemplateParse(const void* data, DWORD bytes, std::vector<AccelTemplateEntry>* out) {
  TemplateReader r(data, bytes);
  std::vector<AccelTemplateEntry> entries;
  while (r.Has(RES_ACCEL_ENTRY_BYTES)) {
    AccelTemplateEntry e;
    const uint16_t flags = r.U16();
    e.flags = flags & ~RES_ACCEL_LAST;
    e.key = r.U16();
    e.command = r.U16();
    r.U16();  // padding
    entries.push_back(e);
    if (flags & RES_ACCEL_LAST) {
      *out = std::move(entries);
      return TRUE;
    }
  }
  return FALSE;
}
