/*
 * Answers a drag over the frame and turns a drop into a new document. Enter and over share one
 * test of the offered formats and the held keys, run afresh on each call, so the effect follows a
 * key pressed mid-drag. The drop repeats the format test itself and ignores the effect it is
 * handed.
 */
#include "ui/shell/drop_target.h"

#include "document/commands/clipboard_commands.h"
#include "document/transfer/clip_native.h"
#include "platform/user/clipboard.h"
#include "platform/user/messages.h"
#include "ui/shell/image_app.h"

namespace {

// Whether the data offers one of the formats a new document is made of, tested in this order.
bool OffersAccepted(const IDataObject* data) {
  const UINT formats[] = {CF_DIB,         CF_BITMAP,        CF_TEXT,         CF_METAFILEPICT,
                          CF_ENHMETAFILE, g_clipFormat140, g_clipFormat125};
  for (UINT format : formats)
    if (format && data && data->Offers(format)) return true;
  return false;
}

DROPEFFECT EffectOf(const IDataObject* data, DWORD keyState) {
  if (!OffersAccepted(data)) return DROPEFFECT_NONE;
  // Alt is tested before Ctrl, so with both held the effect is a move.
  if (keyState & MK_ALT) return DROPEFFECT_MOVE;
  return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

}  // namespace

DROPEFFECT CImageDropTarget::OnDragEnter(CWnd*, const IDataObject* data, DWORD keyState, CPoint) {
  return EffectOf(data, keyState);
}

DROPEFFECT CImageDropTarget::OnDragOver(CWnd*, const IDataObject* data, DWORD keyState, CPoint) {
  return EffectOf(data, keyState);
}

void CImageDropTarget::OnDragLeave(CWnd*) {}

BOOL CImageDropTarget::OnDrop(CWnd*, const IDataObject* data, DROPEFFECT, CPoint) {
  if (!OffersAccepted(data)) return FALSE;
  return PasteAsNewDocument(data) != 0;
}
