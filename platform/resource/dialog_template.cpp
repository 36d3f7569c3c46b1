#include "platform/resource/dialog_template.h"

#include "platform/base/bytes.h"
#include "platform/resource/format.h"

namespace {

// A bounded cursor over the template.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool ok = true;

  bool Has(size_t n) const { return ok && n <= size - pos; }
  uint16_t U16() {
    if (!Has(2)) return ok = false, 0;
    const uint16_t v = LeGetU16(data + pos);
    pos += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return ok = false, 0;
    const uint32_t v = LeGetU32(data + pos);
    pos += 4;
    return v;
  }
  SHORT I16() { return static_cast<SHORT>(U16()); }
  void AlignTo4() {
    const size_t aligned = (pos + 3) & ~size_t{3};
    if (aligned > size) ok = false;
    else pos = aligned;
  }

  // A zero-terminated UTF-16 text, converted to UTF-8.
  std::string Text() {
    std::string out;
    while (ok) {
      uint32_t c = U16();
      if (!ok || c == 0) break;
      if (c >= 0xD800 && c <= 0xDBFF) {
        const uint32_t low = U16();
        if (low < 0xDC00 || low > 0xDFFF) ok = false;
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      } else if (c >= 0xDC00 && c <= 0xDFFF) {
        ok = false;
      }
      if (!ok) break;
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }

  // 0 for none, 0xFFFF and an ordinal, or a text.
  DlgField Field() {
    DlgField field;
    if (!Has(2)) return ok = false, field;
    const uint16_t first = LeGetU16(data + pos);
    if (first == RES_DLG_ORDINAL_MARK) {
      pos += 2;
      field.kind = DlgField::ORDINAL;
      field.ordinal = U16();
    } else if (first == 0) {
      pos += 2;
    } else {
      field.kind = DlgField::NAME;
      field.name = Text();
    }
    return field;
  }
};

}  // namespace

BOOL DlgTemplateParse(const void* data, DWORD bytes, DlgTemplate* out) {
  Reader r{static_cast<const uint8_t*>(data), bytes};
  DlgTemplate t;
  t.style = r.U32();
  t.exStyle = r.U32();
  const uint16_t count = r.U16();
  t.x = r.I16(), t.y = r.I16(), t.cx = r.I16(), t.cy = r.I16();
  t.menu = r.Field();
  t.className = r.Field();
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
    item.className = r.Field();
    item.text = r.Field();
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
