// The document of a collection of paths, opened through the program's second template. It
// keeps no paths yet: it opens and closes empty.
#pragma once
#include "framework/doc/document.h"

class CPathCollectionDoc : public CDocument {
  DECLARE_DYNCREATE(CPathCollectionDoc)
};
