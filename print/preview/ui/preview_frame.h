// The print preview's frame: the top-level window that holds the preview's menu, bars and
// client window. Every command goes to the preview; the bars take their sides and the client
// window the rest. The frame deletes itself with its window.
#pragma once
#include "framework/doc/frame.h"

class CPrintPreview;

class CPreviewFrameWnd : public CFrameWnd {
 public:
  explicit CPreviewFrameWnd(CPrintPreview* preview) : m_preview(preview) { m_bAutoMenuEnable = FALSE; }

  void RecalcLayout(BOOL notify = TRUE) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
  void OnSetFocus(CWnd* oldWnd);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnClose();
  LRESULT OnOpened(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;

  CPrintPreview* m_preview;
  DECLARE_MESSAGE_MAP()
};
