// Image maps of a saved image: every object above the base that carries a link becomes an area
// of a client-side map (an HTML file that shows the image) and of a server-side map (an NCSA map
// file), written beside the image under a base name. Texts are escaped for HTML; a text with a
// line break cannot go into the map file. A polygon object's area is the first outline traced
// around its mask.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct DocRecord;
struct FilterRequest;

inline constexpr char IMAGE_MAP_CLIENT_SUFFIX[] = ".html";
inline constexpr char IMAGE_MAP_SERVER_SUFFIX[] = ".map";
// Begins every information line of the server file in its second form (28 characters).
inline constexpr char IMAGE_MAP_SERVER_PREFIX[] = "#$ Limner image map, note:  ";

// The choices of the image-map dialog.
struct ImageMapOptions {
  std::string baseName;  // path and name of the files without suffix
  std::string mapName;
  std::string defaultLink;  // empty: no default area
  std::string info[3];      // the third also names the server folder of the map file
  int withInfo = 0;
  int withDate = 0;
  int withImageType = 0;
  int clientMapKind = 0;
  int serverMapKind = 0;
  int style = 0;  // 0 client; 1, 2 both (2 the second form); 3 server; 4 server, second form
};

// Writes the files of the style for the image the request saved (its file name and format).
// 1 when every file was written; a file that fails is removed.
int WriteImageMaps(const DocRecord* record, const FilterRequest* request,
                   const ImageMapOptions& options);
// The client-side HTML file; `partner`: the server file is written too; `secondForm`: the
// second wording of the map-kind line. 1 when written.
int WriteClientImageMap(const DocRecord* record, const FilterRequest* request,
                        const ImageMapOptions& options, int partner, int secondForm);
// The server-side map file, with the same flags. 1 when written.
int WriteServerImageMap(const DocRecord* record, const FilterRequest* request,
                        const ImageMapOptions& options, int partner, int secondForm);
// "<!-- label: text -->" with the texts escaped; 1.
int ImageMapCommentLine(const char* label, const char* text, std::FILE* stream);
// The type text of formats 773 ("gif"), 774 ("jpg") and 802 ("png") into the buffer; 0 for
// other formats or a buffer too small.
int ImageMapFormatType(int32_t formatId, char* buffer, int size);
// The local time as "Wed Dec 30 14:05:09 2026".
std::string ImageMapDateText();
