#include "framework/doc/doc_template.h"

#include <cstring>

#include "foundation/report.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/document.h"
#include "framework/doc/frame.h"
#include "framework/doc/resources.h"
#include "framework/doc/view.h"
#include "platform/base/paths.h"
#include "platform/user/accel.h"
#include "platform/user/menu.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass, LoadLater{}) {
  CDocTemplate::LoadTemplate();
}

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass,
                           LoadLater)
    : m_nIDResource(resourceId),
      m_pDocClass(docClass),
      m_pFrameClass(frameClass),
      m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
  for (HMENU menu : {m_hMenuEmbedding, m_hMenuInPlaceServer, m_hMenuInPlace})
    if (menu) DestroyMenu(menu);
  for (HACCEL accel : {m_hAccelEmbedding, m_hAccelInPlaceServer, m_hAccelInPlace})
    if (accel) DestroyAcceleratorTable(accel);
}

void CDocTemplate::LoadRole(UINT id, HMENU& menu, HACCEL& accel) {
  if (id == 0 || menu) return;
  menu = FwLoadMenu(id);
  if (accel == 0) accel = FwLoadAccelerators(id);
}

void CDocTemplate::LoadTemplate() {
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
  LoadRole(m_nIDEmbeddingResource, m_hMenuEmbedding, m_hAccelEmbedding);
  LoadRole(m_nIDServerResource, m_hMenuInPlaceServer, m_hAccelInPlaceServer);
  LoadRole(m_nIDContainerResource, m_hMenuInPlace, m_hAccelInPlace);
}

void CDocTemplate::SetServerInfo(UINT embeddingId, UINT inPlaceServerId) {
  m_nIDEmbeddingResource = embeddingId;
  m_nIDServerResource = inPlaceServerId;
}

void CDocTemplate::SetContainerInfo(UINT inPlaceContainerId) {
  m_nIDContainerResource = inPlaceContainerId;
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  return DocStringField(m_strDocStrings, text, index);
}

BOOL CDocTemplate::DocStringField(const CString& strings, CString& text, DocStringIndex index) {
  text.Empty();
  int start = 0;
  for (int i = 0; i < (int)index; ++i) {
    const int next = strings.Find('\n', start);
    if (next < 0) return FALSE;
    start = next + 1;
  }
  const int end = strings.Find('\n', start);
  text = end < 0 ? strings.Mid(start) : strings.Mid(start, end - start);
  return !text.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* doc) { doc->m_pDocTemplate = nullptr; }

CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* path, CDocument*& match) {
  match = nullptr;
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* doc = GetNextDoc(pos);
    if (doc->GetPathName() == path) {
      match = doc;
      return yesAlreadyOpen;
    }
  }
  // The extension the filter names, "*.ext" or ".ext", compared without regard to ASCII case.
  CString ext;
  if (GetDocString(ext, filterExt)) {
    if (ext.GetAt(0) == '*') ext = ext.Mid(1);
    const char* dot = std::strrchr(PathFileName(path), '.');
    if (dot && ext.CompareNoCase(dot) == 0) return yesAttemptNative;
  }
  return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
  CFwObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CDocument))) {
    delete object;
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, "The document class makes no document.",
                1);
    return nullptr;
  }
  auto* doc = static_cast<CDocument*>(object);
  AddDocument(doc);
  return doc;
}

bool CDocTemplate::CheckFrameResources() {
  LoadTemplate();
  if (m_strDocStrings.IsEmpty()) {
    FwReportMissing(FW_STRING, m_nIDResource);
    return false;
  }
  return true;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  if (!CheckFrameResources()) return nullptr;
  return MakeFrame(doc, other);
}

CFrameWnd* CDocTemplate::MakeFrame(CDocument* doc, CFrameWnd* other) {
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = doc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CFwObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    delete object;
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, "The frame class makes no frame.", 1);
    return nullptr;
  }
  auto* frame = static_cast<CFrameWnd*>(object);
  // A frame that fails deletes itself.
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  frame->InitialUpdateFrame(doc, makeVisible);
}

BOOL CDocTemplate::SaveAllModified(CDocument* askedFirst) {
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* doc = GetNextDoc(pos);
    if (doc != askedFirst && !doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* doc = GetNextDoc(pos);
    doc->OnCloseDocument();
  }
}

namespace {

// The part of OpenDocumentFile both templates share once a document exists: its frame, then
// the new or loaded content, then the frame's first update. The document goes on failure.
CDocument* OpenInNewFrame(CDocTemplate* tmpl, CDocument* doc, const char* path, BOOL makeVisible,
                          bool* untitled) {
  const BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // the document outlives a frame that fails half made
  CFrameWnd* frame = tmpl->CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (frame == nullptr) {
    delete doc;
    return nullptr;
  }
  // From here the frame's going takes the document along (its last view goes).
  if (path == nullptr) {
    tmpl->SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
    *untitled = true;
  } else {
    if (!doc->OnOpenDocument(path)) {
      frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(path);
  }
  tmpl->InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

}  // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() { delete m_pOnlyDoc; }

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  return m_pOnlyDoc ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const {
  CDocument* doc = pos ? m_pOnlyDoc : nullptr;
  pos = nullptr;
  return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc) {
  CDocTemplate::AddDocument(doc);
  m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
  CDocTemplate::RemoveDocument(doc);
  if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  // The document open before goes, when the user lets it.
  if (m_pOnlyDoc) {
    if (!m_pOnlyDoc->SaveModified()) return nullptr;
    m_pOnlyDoc->OnCloseDocument();
  }
  CDocument* doc = CreateNewDocument();
  if (doc == nullptr) return nullptr;
  bool untitled = false;
  return OpenInNewFrame(this, doc, path, makeVisible, &untitled);
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc) {
  CString name;
  if (!GetDocString(name, docName)) name = "Untitled";
  doc->SetTitle(name);
}

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                     const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {
  CMultiDocTemplate::LoadTemplate();
}

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                     const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass, LoadLater later)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass, later) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  while (!m_docList.IsEmpty()) delete static_cast<CDocument*>(m_docList.GetHead());
  if (m_hMenuShared) DestroyMenu(m_hMenuShared);
  if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  LoadRole(m_nIDResource, m_hMenuShared, m_hAccelTable);
}

bool CMultiDocTemplate::CheckFrameResources() {
  if (!CDocTemplate::CheckFrameResources()) return false;
  if (m_hMenuShared == 0)
    FwReportMissing(FW_MENU, m_nIDResource);
  else if (m_hAccelTable == 0)
    FwReportMissing(FW_ACCELERATORS, m_nIDResource);
  return m_hMenuShared && m_hAccelTable;
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& pos) const {
  return static_cast<CDocument*>(m_docList.GetNext(pos));
}

void CMultiDocTemplate::AddDocument(CDocument* doc) {
  CDocTemplate::AddDocument(doc);
  m_docList.AddTail(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc) {
  CDocTemplate::RemoveDocument(doc);
  if (POSITION pos = m_docList.Find(doc)) m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  CDocument* doc = CreateNewDocument();
  if (doc == nullptr) return nullptr;
  bool untitled = false;
  doc = OpenInNewFrame(this, doc, path, makeVisible, &untitled);
  if (untitled) ++m_nUntitledCount;
  return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
  CString name;
  if (!GetDocString(name, docName)) name = "Untitled";
  CString title;
  title.Format("%s%u", name.GetString(), m_nUntitledCount + 1);
  doc->SetTitle(title);
}
