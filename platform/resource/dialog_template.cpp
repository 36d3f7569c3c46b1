#include "platform/resource/dialog_template.h"

#include "platform/base/bytes.h"
#include "platform/resource/format.h"
#include "platform/resource/template_reader.h"

namespace {

// 0 for none, 0xFFFF and an ordinal, or a text.
DlgField Field(TemplateReader& r) {
  DlgField field;
  if (!r.Has(2)) return r.ok = false, field;
  const uint16_t first = LeGetU16(r.data + r.pos);
  if (first == RES_DLG_ORDINAL_MARK) {
    r.pos += 2;
    field.kind = DlgField::ORDINAL;
    field.ordinal = r.U16();
  } else if (first == 0) {
    r.pos += 2;
  } else {
    field.kind = DlgField::NAME;
    field.name = r.Text();
  }
  return field;
}

}  // namespace

BOOL DlgTemplateParse(const void* data, DWORD bytes, DlgTemplate* out) {
  TemplateReader r(data, bytes);
  DlgTemplate t;
  t.style = r.U32();
  t.exStyle = r.U32();
  const uint16_t count = r.U16();
  t.x = r.I16(), t.y = r.I16(), t.cx = r.I16(), t.cy = r.I16();
  t.menu = Field(r);
  t.className = Field(r);
  t.caption = r.Text();
  if (t.style & RES_DS_SETFONT) {
    t.pointSize = r.U16();
    t.faceName = r.Text();
  }

  // Controls; a count past what the bytes can hold fails on the first short read.
  for (uint16_t i = 0; i < count && r.ok; ++i) {
    DlgTemplateItem item;
    r.AlignTo4();
    item.style = r.U32();
    item.exStyle = r.U32();
    item.x = r.I16(), item.y = r.I16(), item.cx = r.I16(), item.cy = r.I16();
    item.id = r.U16();
    item.className = Field(r);
    item.text = Field(r);
    item.creationBytes = r.U16();
    if (r.ok && item.creationBytes > 0) {
      if (!r.Has(item.creationBytes)) {
        r.ok = false;
        break;
      }
      item.creationData = r.data + r.pos;
      r.pos += item.creationBytes;
    }
    t.items.push_back(std::move(item));
  }
  if (!r.ok) return FALSE;
  *out = std::move(t);
  return TRUE;
}
