// Document templates: what makes a document of one kind, its frame and its view (run-time
// classes), and the resources of the kind under one id: the document string, whose fields
// are separated by '\n' (window title, document name, new-file name, filter name, filter
// extension, type id, type name), and for a multi-document template the menu and the
// accelerators its frames share (loaded once per template, and destroyed with it). The menus
// and accelerators of the OLE roles (embedding, in-place server, in-place container) have ids
// of their own, 0 for a role the template does not play. A template loads them as it is made,
// unless its class loads them in a way of its own after construction. A template lists its
// open documents; the application owns the templates.
#pragma once
#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "framework/wnd/cmd_target.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
  };
  enum Confidence {
    noAttempt,
    maybeAttemptForeign,
    maybeAttemptNative,
    yesAttemptForeign,
    yesAttemptNative,
    yesAlreadyOpen,
  };

  ~CDocTemplate() override;  // the documents still open go first

  // Loads what is not loaded yet: the document string, the roles' menus and accelerators, and
  // the shared menu and accelerators of a multi-document template. Called by the constructor
  // and again by AddDocTemplate; a role whose menu is loaded is left alone.
  virtual void LoadTemplate();
  void SetServerInfo(UINT embeddingId, UINT inPlaceServerId);
  void SetContainerInfo(UINT inPlaceContainerId);
  // One field of the document string; FALSE (and empty) when it has none.
  virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
  // The same field of any text laid out as the document string.
  static BOOL DocStringField(const CString& strings, CString& text, DocStringIndex index);

  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& pos) const = 0;
  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);

  // Whether this template takes the file: an open document of its own on the path (given
  // back in `match`), the filter extension, or any file.
  virtual Confidence MatchDocType(const char* path, CDocument*& match);
  // A new document of the document class, added to this template; null when the class
  // makes none.
  virtual CDocument* CreateNewDocument();
  // A frame of the frame class for `doc`, made through LoadFrame with a creation context
  // that names the view class, so that it makes its view. Null, with nothing left behind,
  // when the resources or a window cannot be had.
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  // The frame's first update: its views get OnInitialUpdate, and with `makeVisible` the frame
  // shows and becomes active.
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  // Opens the file in a new document (a new empty one for a null path) with its frame and
  // view; a document that fails to load leaves no frame open. Null on failure.
  virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* doc) = 0;
  // Asks each modified document but `askedFirst` whether to save it; FALSE as soon as one is
  // kept open.
  virtual BOOL SaveAllModified(CDocument* askedFirst = nullptr);
  virtual void CloseAllDocuments(BOOL endSession);

  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;
  UINT m_nIDEmbeddingResource = 0;
  UINT m_nIDServerResource = 0;
  UINT m_nIDContainerResource = 0;
  HMENU m_hMenuEmbedding = 0;
  HACCEL m_hAccelEmbedding = 0;
  HMENU m_hMenuInPlaceServer = 0;
  HACCEL m_hAccelInPlaceServer = 0;
  HMENU m_hMenuInPlace = 0;
  HACCEL m_hAccelInPlace = 0;

 protected:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  // What a class that loads its resources itself after construction passes: nothing is
  // loaded while the template is made.
  struct LoadLater {};
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass, LoadLater);
  // Loads the menu and accelerators of `id` into a role that has no menu yet.
  static void LoadRole(UINT id, HMENU& menu, HACCEL& accel);
  // Whether the resource module gives what frames of this template need; what is missing is
  // reported.
  virtual bool CheckFrameResources();
  // The part of CreateNewFrame after the resources were checked.
  CFrameWnd* MakeFrame(CDocument* doc, CFrameWnd* other);
};

// One document at a time: opening another closes the one before.
class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
  ~CSingleDocTemplate() override;

  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& pos) const override;
  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* doc) override;

 protected:
  CDocument* m_pOnlyDoc = nullptr;
};

// Many documents, each in a child frame of the MDI frame, all sharing the template's menu and
// accelerators; new documents are named after the document name and a count.
class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                    const CRuntimeClass* viewClass);
  ~CMultiDocTemplate() override;

  POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
  CDocument* GetNextDoc(POSITION& pos) const override;
  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* doc) override;
  void LoadTemplate() override;

  HMENU m_hMenuShared = 0;  // every child frame of the template shows it
  HACCEL m_hAccelTable = 0;

 protected:
  CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                    const CRuntimeClass* frameClass, const CRuntimeClass* viewClass, LoadLater);
  bool CheckFrameResources() override;

  CPtrList m_docList;
  UINT m_nUntitledCount = 0;
};
