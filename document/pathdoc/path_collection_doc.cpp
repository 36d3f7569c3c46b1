/*
 * Gives the framework the run-time class by which it creates this document.
 */
#include "document/pathdoc/path_collection_doc.h"

IMPLEMENT_DYNCREATE(CPathCollectionDoc, CDocument)
