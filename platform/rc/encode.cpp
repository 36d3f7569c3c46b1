/*
 * Serialises parsed dialogs, menus and accelerator tables into little-endian byte streams. Each
 * public function appends to an Out of its own, field by field, so the order of the calls is the
 * format and cannot be changed freely. Out turns UTF-8 into zero-terminated UTF-16, and the items
 * of a pop-up are written by recursion right after its text.
 */
#include "platform/rc/encode.h"

#include "platform/rc/utf.h"
#include "platform/resource/format.h"

namespace {

struct Out {
  std::vector<uint8_t> bytes;

  void U16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Text(const std::string& utf8) {
    std::u16string wide;
    RcUtf8ToUtf16(utf8, &wide);
    for (char16_t c : wide) U16(c);
    U16(0);
  }
  // An absent field is one zero unit, an ordinal is the mark and its number, a name is a
  // terminated text. An empty name would come out the same as an absent field.
  void NameOrOrdinal(const RcNameOrOrdinal& field) {
    switch (field.kind) {
      case RcNameOrOrdinal::NONE: U16(0); break;
      case RcNameOrOrdinal::ORDINAL: U16(RES_DLG_ORDINAL_MARK), U16(field.ordinal); break;
      case RcNameOrOrdinal::NAME: Text(field.name); break;
    }
  }
  void Align4() {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
  }
};

// The last item of each level carries RES_MF_END, as no count is written. A pop-up has no id: its
// own items follow its text instead.
void EncodeMenuLevel(Out& out, const std::vector<RcMenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const RcMenuItem& item = items[i];
    uint16_t flags = item.flags;
    if (item.popup) flags |= RES_MF_POPUP;
    if (i + 1 == items.size()) flags |= RES_MF_END;
    out.U16(flags);
    if (!item.popup) out.U16(item.id);
    out.Text(item.text);
    if (item.popup) EncodeMenuLevel(out, item.items);
  }
}

}  // namespace

std::vector<uint8_t> RcEncodeDialog(const RcDialog& dialog) {
  Out out;
  out.U32(dialog.style | (dialog.hasFont ? RES_DS_SETFONT : 0));
  out.U32(dialog.exStyle);
  out.U16(static_cast<uint32_t>(dialog.controls.size()));
  for (int16_t v : {dialog.x, dialog.y, dialog.cx, dialog.cy}) out.U16(static_cast<uint16_t>(v));
  out.NameOrOrdinal(dialog.menu);
  out.NameOrOrdinal(dialog.className);
  out.Text(dialog.caption);
  if (dialog.hasFont) {
    out.U16(dialog.pointSize);
    out.Text(dialog.faceName);
  }
  for (const RcControl& control : dialog.controls) {
    // Padding counts from the start of the dialog: if the bytes so far end at 30, two zero bytes
    // make this control start at 32.
    out.Align4();
    out.U32(control.style);
    out.U32(control.exStyle);
    for (int16_t v : {control.x, control.y, control.cx, control.cy}) {
      out.U16(static_cast<uint16_t>(v));
    }
    out.U16(control.id);
    out.NameOrOrdinal(control.className);
    out.NameOrOrdinal(control.text);
    out.U16(0);  // no creation data
  }
  return out.bytes;
}

std::vector<uint8_t> RcEncodeMenu(const std::vector<RcMenuItem>& items) {
  Out out;
  out.U16(0);  // version
  out.U16(0);  // header bytes
  EncodeMenuLevel(out, items);
  return out.bytes;
}

std::vector<uint8_t> RcEncodeAccelerators(const std::vector<RcAccel>& entries) {
  Out out;
  for (size_t i = 0; i < entries.size(); ++i) {
    out.U16(entries[i].flags | (i + 1 == entries.size() ? RES_ACCEL_LAST : 0));
    out.U16(entries[i].key);
    out.U16(entries[i].command);
    out.U16(0);
  }
  return out.bytes;
}
