#include "document/record.h"

#include "framework/core/list.h"
#include "framework/doc/document.h"
#include "io/import/import_run.h"
