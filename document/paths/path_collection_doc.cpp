/*
 * Lets the framework create CPathCollectionDoc objects dynamically from their runtime class.
 */
#include "document/paths/path_collection_doc.h"

IMPLEMENT_DYNCREATE(CPathCollectionDoc, CDocument)
