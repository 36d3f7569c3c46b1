/*
 * Opens the clipboard on construction, answers queries only if that succeeded, and closes it on
 * destruction only then, leaving another holder's session alone.
 */
#include "document/transfer/clip_reader.h"

#include "document/transfer/clip_owner.h"
#include "platform/user/clipboard.h"

CClipReader::CClipReader() : m_open(OpenClipboard(ClipOwnerWindow()) != FALSE) {}

CClipReader::~CClipReader() {
  if (m_open) CloseClipboard();
}

bool CClipReader::Offers(UINT format) const { return m_open && IsClipboardFormatAvailable(format); }

HANDLE CClipReader::Get(UINT format) const { return m_open ? GetClipboardData(format) : 0; }
