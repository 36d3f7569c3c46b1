// What an export keeps of a record: from the write capabilities the format's module declared
// (the request's flags2 after FltWriteBegin), whether objects, the mask and the mask channels
// go out as images of their own, how many images the export hands over, and whether objects
// carry image-map links.
#pragma once

struct DocRecord;
struct FilterRequest;

// The preview threshold: above this span per image the preview takes 10 percent and the
// other images share the remaining 90.
inline constexpr double EXPORT_PREVIEW_THRESHOLD = 10;
inline constexpr double EXPORT_PREVIEW_SHARE = 10;

// Whether the mask and the mask channels go out: a linked record keeps neither; otherwise the
// format must store the record's colour mode, and the mask goes with capability 0x200 or 0x20,
// the channels with 0x20. EPS keeps the mask and never the channels.
void ExportCheckLayers(const DocRecord* record, const FilterRequest* request, int* keepMask,
                       int* keepChannels);
// Objects go out one by one: the format keeps objects, the record is not linked, and it is
// not a CMYK record for format 788.
int ExportCanKeepObjects(const DocRecord* record, const FilterRequest* request);
// The images the export of the record hands over, and whether one of them is the preview.
int ExportCountImages(const DocRecord* record, const FilterRequest* request, int* preview);
// An object above the base node has a link text.
int HasObjectLinks(const DocRecord* record);
