// Documents: the data behind one or more views, its title and path, its modified flag, and
// its life: made new (OnNewDocument) or from a file (OnOpenDocument), saved (OnSaveDocument)
// and closed with its frames (OnCloseDocument). Files are read and written through the
// archive with Serialize; a save writes a new file beside the old one and renames it over it,
// so a save that fails leaves the old file as it was. A document whose last view goes closes
// itself (m_bAutoDelete).
#pragma once
#include "framework/core/archive.h"
#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "framework/wnd/cmd_target.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument() = default;
  ~CDocument() override;  // leaves its template; views still attached let go of it

  const CString& GetTitle() const { return m_strTitle; }
  // Sets the title and shows it in the document's frames.
  virtual void SetTitle(const char* title);
  const CString& GetPathName() const { return m_strPathName; }
  // The full path; the title becomes its file name, and with `addToRecent` it heads the
  // recent-file list.
  virtual void SetPathName(const char* path, BOOL addToRecent = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  CView* GetNextView(POSITION& pos) const;
  void AddView(CView* view);
  void RemoveView(CView* view);
  // OnUpdate of every view but `sender`.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CFwObject* hintObject = nullptr);
  // After a view came or went: the last one going closes the document.
  virtual void OnChangedViewList();
  // Each frame shows the document's title.
  void UpdateFrameCounts();

  virtual void DeleteContents();
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const char* path);
  virtual BOOL OnSaveDocument(const char* path);
  // Destroys the document's frames, then its contents, then itself when it owns itself.
  virtual void OnCloseDocument();
  // Whether a frame may close: always while another frame shows the document, else when
  // SaveModified lets it.
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  // A modified document asks Yes/No/Cancel, in front of its window: Yes saves (FALSE when that
  // fails), No leaves the changes, Cancel answers FALSE.
  virtual BOOL SaveModified();
  // One of the document's shown windows becomes the active one, restored when it or the main
  // window is minimised (a window that is not minimised is taken first), so that the user sees
  // what a question about the document is about. A document without a shown window is left
  // alone.
  void ShowInFront();
  // Saves to `path`, or to a name the application asks for; with `replace` the document
  // takes the new path.
  virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
  // Saves to the document's path, which need not exist yet (asking for one when it has none
  // or its file is read-only).
  virtual BOOL DoFileSave();
  virtual void PreCloseFrame(CFrameWnd* frame);
  // The box of a file that could not be read or written.
  virtual void ReportSaveLoadException(const char* path, CException* e, BOOL saving);

  // Routes commands to the document, then to its template.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) override;

  BOOL m_bAutoDelete = TRUE;
  BOOL m_bEmbedded = FALSE;

 protected:
  // Serialises the document through `file` (storing when `saving`) and closes it; false, with
  // the failure reported for `path`, when that fails.
  bool SerializeThrough(CFile& file, BOOL saving, const char* path);
  // Reports the kernel's last error of a save to `path`.
  void ReportLastError(const char* path);

  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  CPtrList m_viewList;
  BOOL m_bModified = FALSE;

  friend class CDocTemplate;
  DECLARE_MESSAGE_MAP()
};
