// Reading TIFF files: the header of a page, and its pixels into an engine image.
#pragma once
#include "io/filter/filter_request.h"

int TiffBegin(FilterRequest* r);
int TiffRead(FilterRequest* r);
