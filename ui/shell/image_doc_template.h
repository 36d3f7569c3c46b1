// The template of the image documents and the path collections: a document it opens takes the
// application's pending record. Document shells open a window at once around a grey
// placeholder for a record whose pixels are still to come; a hidden document serves the
// automation server.
#pragma once
#include <cstdint>

#include "ui/frame/shared_doc_template.h"

class CImageDocument;
class CView;
struct RectL;
struct DocRecord;

class CImageDocTemplate : public CSharedDocTemplate {
  DECLARE_DYNAMIC(CImageDocTemplate)
 public:
  // Also installs the document hooks that the shell answers.
  CImageDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                    const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);

  // With a pending record the new document takes it; the pending record and the
  // new-document flag are cleared afterwards either way.
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
};

// The shell's answers to the document class: a view's rect invalidated, the pending record a
// new document takes (noted as taken), whether a New command prepares one.
int TemplateInvalidateView(CView* view, const RectL* rect, int erase);
DocRecord* TemplateTakePendingRecord();
int TemplateNewDocumentRunning();

// Whether a document of the last open took the record as its own (it then frees it).
bool PendingRecordTaken(const DocRecord* record);

// A window for a record of the given size and resolutions around a 2 x 2 grey 191 image;
// a null name gives an untitled one. The new document, or null (reported).
CImageDocument* NewDocumentShell(const char* name, int32_t width, int32_t height,
                                 int32_t xResolution, int32_t yResolution, int frameSequence);
// A document around a 2 x 2 RGB (191, 191, 191) image with a hidden view; null (reported).
CImageDocument* NewHiddenDocument();
