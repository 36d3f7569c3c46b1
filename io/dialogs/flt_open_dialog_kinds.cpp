// The open dialog's ways of opening a part of the file or the file at a smaller size.
#include <cstring>
#include <string>

#include "io/dialogs/flt_open_dialog.h"
#include "io/dialogs/import_crop_dialog.h"
#include "io/dialogs/import_resample_dialog.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "io/import/open_dialog.h"
#include "platform/base/msgbox_codes.h"

bool CFltOpenDialog::RunOpenKind() {
  FilterRequest part = {};
  part.size = sizeof part;
  std::string path = m_request->fileName;
  part.fileName = path.data();
  part.formatId = m_request->formatId;
  part.page = m_request->page;
  part.pageCount = m_request->pageCount;
  const HWND owner = m_ofn.hwndOwner;
  bool accepted = false;
  if (m_resultKind == 1) {
    part.flags = (m_request->flags & (FRQ_NO_DIALOG | FRQ_OPTIONS)) | FRQ_OPTIONS;
    CImportCropDlg crop(&part, owner);
    accepted = crop.DoModal() == IDOK;
    // The open command reads an area of the file when the request says so.
    if (accepted) {
      std::memcpy(m_request->area, part.area, sizeof part.area);
      m_request->flags |= FRQ_NO_DIALOG | FRQ_AREA;
    }
  } else {
    part.flags = m_request->flags & FRQ_NO_DIALOG;
    part.flags2 = FRQ2_QUERY_ONLY;
    if ((part.formatId ? FltBeginWithFormat(&part) : FltBegin(&part)) != 0) {
      part.flags |= FRQ_NO_DIALOG;
      CImportResampleDlg resample(&part, owner);
      accepted = resample.DoModal() == IDOK;
      if (accepted) {
        std::memcpy(m_request->area, part.area, sizeof part.area);
        m_request->xResolution = part.xResolution;
        m_request->yResolution = part.yResolution;
        m_request->flags |= FRQ_AREA_AS_GIVEN;
      }
    }
    FltEnd(&part);
  }
  m_setup->resultKind = m_resultKind;
  // A dialog cancelled, or a file it could not read: the caller takes the open as cancelled,
  // or reports the reader's error.
  if (!accepted) m_request->errorCode = part.errorCode ? part.errorCode : FLT_ERR_CANCEL;
  part.fileName = nullptr;
  FreeRequestBlocks(&part);
  return accepted;
}
