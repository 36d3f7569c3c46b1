/*
 * Turns the linked objects of a document into the clickable areas of an HTML page, a server map
 * file or both, as the style number picks. WriteImageMaps hands two flags to the two writers:
 * whether the other file is written too, and whether the second form applies. Each writer takes
 * the first object as the base image, whose rectangle gives the height for flipping y, and walks
 * the list from the second object on, skipping those without a link. Both get their coordinates
 * from AreaOf and PolygonOf. Output goes through a MapFile, which deletes its file unless the
 * writer ends with Finish(true).
 */
#include "io/export/image_maps.h"

#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/outline_trace.h"
#include "foundation/memory/mem_helpers.h"
#include "io/filter/filter_request.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_region_utils.h"

namespace {

// Values 0 and 2 have no constant: the writers accept them and treat them as polygons.
constexpr int SHAPE_RECT = 1;
constexpr int SHAPE_CIRCLE = 3;
constexpr int SHAPE_LAST = 3;

// The file part of a path (after its last '/' or '\').
std::string FilePart(const std::string& path) {
  const size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Each source character is looked at once, so the ampersand of an inserted entity is not escaped
// again. Double quotes are replaced because the results are also placed inside double-quoted
// attributes.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The folder text with a separator at its end.
std::string Folder(const std::string& folder) {
  // An empty folder stays empty, so the link remains a bare file name; adding a slash would point
  // it at the server root.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  return folder + '/';
}

// The area geometry of an object in map coordinates: x from the left, y from the top row (0).
struct Area {
  int32_t left, top, right, bottom;  // top the smaller y
  // Centre and half extents of the object's rectangle, in whole pixels.
  int32_t cx, cy, rx, ry;
};
// Object rectangles count y upwards, so top is the larger value, and height - 1 - y flips them.
// With height 100 and a rectangle x 10 to 30, bottom 20, top 60, the area is left 10, top 39,
// right 30, bottom 79, with centre 20,59 and half extents 10 and 20.
Area AreaOf(const ObjectNode* node, int32_t height) {
  const RectL& r = node->rect;
  Area a;
  a.left = r.x0;
  a.right = r.x1;
  a.top = height - 1 - r.top;
  a.bottom = height - 1 - r.bottom;
  a.cx = (r.x0 + r.x1) / 2;
  a.cy = height - 1 - (r.top + r.bottom) / 2;
  a.rx = (r.x1 - r.x0) / 2;
  a.ry = (r.top - r.bottom) / 2;
  return a;
}

// The points of a polygon object: its mask, thresholded at half level, traced into outlines
// (tolerance 4), the first of them in map coordinates. Empty for an object without mask or one
// whose mask gives no outline (or when memory ran out, reported).
constexpr int POLYGON_TOLERANCE = 4;
std::vector<std::pair<int32_t, int32_t>> PolygonOf(const ObjectNode* node, int32_t height) {
  std::vector<std::pair<int32_t, int32_t>> points;
  if (node->nodeMask == nullptr) return points;
  // The threshold is applied to a duplicate, so the object's own mask keeps its soft levels.
  ImageHeader* copy = ImgDuplicate(node->nodeMask);
  if (copy == nullptr) {
    DocNoMemory();
    return points;
  }
  DrawContext* ctx = DocNewContext();
  // Without a context this is false, no trace is made and the result is empty, which the callers
  // treat like a mask without outline.
  const bool thresholded = ctx && ImgMaskThresholdRect(ctx, copy, 0, 0, copy->width, copy->height, 128);
  CtxFree(ctx);
  PolyList* outline = thresholded ? OutlineTrace(nullptr, copy, nullptr, nullptr, POLYGON_TOLERANCE) : nullptr;
  ImgFree(copy);
  if (outline && outline->count > 0) {
    // Traced points are relative to the mask, so the loop adds the rectangle's left and bottom
    // before flipping y. With height 100 and bottom 20, a point at y 5 lands on row 74.
    const Polyline& first = outline->entries[0];
    for (uint32_t i = 0; i < first.count; ++i)
      points.emplace_back(first.points[i].x + node->rect.x0, height - 1 - (first.points[i].y + node->rect.bottom));
  }
  PolyListFree(&outline);
  return points;
}

// Points as "x,y" joined by the separator.
std::string PointsText(const std::vector<std::pair<int32_t, int32_t>>& points, const char* separator) {
  std::string text;
  // The separator goes before every pair but the first. The points 10,39 and 30,79 become
  // "10,39,30,79" with a comma, as HTML wants, and "10,39 30,79" with a space for the map file.
  for (const auto& [x, y] : points) text += (text.empty() ? "" : separator) + std::to_string(x) + "," + std::to_string(y);
  return text;
}

bool Linked(const ObjectNode* node) { return node->linkUrl && node->linkUrl[0]; }
// A std::string must not be built from a null pointer, so optional texts pass through here first.
std::string Text(const char* text) { return text ? text : ""; }

// A file being written: removed unless it is kept at the end.
struct MapFile {
  // Must stay declared before the stream: members are initialised in this order, and the stream is
  // opened from the path.
  std::string path;
  std::FILE* stream = nullptr;
  explicit MapFile(std::string name) : path(std::move(name)), stream(std::fopen(path.c_str(), "wb")) {}
  void Put(const std::string& text) { std::fputs(text.c_str(), stream); }
  // Closing flushes what is still buffered, so a failed close counts as a failed write even when
  // ok is true. Clearing the stream keeps the destructor from closing it a second time.
  int Finish(bool ok) {
    const bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    if (ok && closed) return 1;
    std::remove(path.c_str());
    return 0;
  }
  ~MapFile() {
    // Reached with an open stream only when Finish was not called, for example when an exception
    // unwinds the writer. A file that could not be opened is not removed.
    if (stream) Finish(false);
  }
};

// Both edges belong to the rectangle, hence the + 1: top 99 and bottom 0 give 100 rows. The record
// must have a first object; the writers check that before calling.
int32_t BaseHeight(const DocRecord* record) {
  return record->objects->rect.top - record->objects->rect.bottom + 1;
}

// Fixed English names, indexed by tm_wday with Sunday as 0, so the date does not change with the
// locale.
const char* const WEEKDAYS[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

int ImageMapFormatType(int32_t formatId, char* buffer, int size) {
  const char* type = formatId == 773 ? "gif" : formatId == 774 ? "jpg" : formatId == 802 ? "png" : nullptr;
  // The size must also cover the terminating zero: "gif" needs a buffer of at least 4.
  if (type == nullptr || buffer == nullptr || size <= int(std::strlen(type))) return 0;
  std::strcpy(buffer, type);
  return 1;
}

std::string ImageMapDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", WEEKDAYS[local.tm_wday % 7],
                MONTHS[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                local.tm_year + 1900);
  return text;
}

int ImageMapCommentLine(const char* label, const char* text, std::FILE* stream) {
  std::fprintf(stream, "<!-- %s: %s -->\n", Escaped(Text(label)).c_str(), Escaped(Text(text)).c_str());
  return 1;
}

int WriteClientImageMap(const DocRecord* record, const FilterRequest* request,
                        const ImageMapOptions& o, int partner, int secondForm) {
  // A base image alone has nothing that could be an area, so no file is created.
  if (record->objects == nullptr || record->objects->next == nullptr) return 0;
  const std::string name = o.baseName + IMAGE_MAP_CLIENT_SUFFIX;
  const std::string mapFile = FilePart(o.baseName) + IMAGE_MAP_SERVER_SUFFIX;
  const std::string image = FilePart(Text(request->fileName));
  // Escaped once and used for both usemap and the map's name, which have to match for the browser
  // to connect them.
  const std::string map = Escaped(o.mapName);
  MapFile f(name);
  if (f.stream == nullptr) return 0;

  // The page and the image, linked to the server map when there is one.
  f.Put("<!DOCTYPE html>\n<html>\n<head>\n<title>" + Escaped(FilePart(name)) +
        "</title>\n</head>\n<body>\n");
  // The third information text doubles as the server folder, but only while information is
  // switched on. With "maps" and the base name "out/menu" the link is "maps/menu.map"; otherwise
  // it is "menu.map".
  const std::string folder = o.withInfo ? Folder(o.info[2]) : "";
  if (partner) f.Put("<a href=\"" + Escaped(folder + mapFile) + "\">");
  // With ismap inside a link, a browser that does not use the client map sends the click position
  // to the server map.
  f.Put("<img src=\"" + Escaped(image) + "\"" + (partner ? " ismap" : "") + " usemap=\"#" + map +
        "\" alt=\"\">" + (partner ? "</a>" : "") + "\n<map name=\"" + map + "\">\n");

  // The information lines.
  if (o.withInfo) {
    const char* labels[3] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i)
      if (!o.info[i].empty()) ImageMapCommentLine(labels[i], o.info[i].c_str(), f.stream);
    if (o.withImageType) {
      char type[8];
      // A format without a type text fails the whole page, not just this line.
      if (!ImageMapFormatType(request->formatId, type, sizeof type)) return f.Finish(false);
      ImageMapCommentLine("Image", (std::string(type) + " " + image).c_str(), f.stream);
    }
    if (o.withDate) ImageMapCommentLine("Date", ImageMapDateText().c_str(), f.stream);
    if (o.clientMapKind) {
      const std::string kind = !partner ? "client-side"
                               : secondForm ? "client-side, server-side in " + mapFile + " with notes"
                                            : "client-side, server-side in " + mapFile;
      ImageMapCommentLine("Map", kind.c_str(), f.stream);
    }
  }

  // One area per linked object; a polygon object whose mask gives no outline has none.
  const int32_t height = BaseHeight(record);
  for (const ObjectNode* node = record->objects->next; node; node = node->next) {
    if (!Linked(node)) continue;
    // An unknown shape on a linked object gives up the whole file; on an object without a link it
    // is never looked at.
    if (node->hotSpotShape < 0 || node->hotSpotShape > SHAPE_LAST) return f.Finish(false);
    const Area a = AreaOf(node, height);
    std::string coords;
    if (node->hotSpotShape == SHAPE_RECT) {
      coords = "shape=\"rect\" coords=\"" + PointsText({{a.left, a.top}, {a.right, a.bottom}}, ",") + "\"";
    } else if (node->hotSpotShape == SHAPE_CIRCLE) {
      // An HTML circle has a single radius, so the larger half extent is taken: 10 and 20 give 20.
      coords = "shape=\"circle\" coords=\"" + std::to_string(a.cx) + "," + std::to_string(a.cy) + "," +
               std::to_string(a.rx > a.ry ? a.rx : a.ry) + "\"";
    } else {
      const auto points = PolygonOf(node, height);
      if (points.empty()) continue;
      coords = "shape=\"poly\" coords=\"" + PointsText(points, ",") + "\"";
    }
    f.Put("<area " + coords + " href=\"" + Escaped(node->linkUrl) + "\" alt=\"" +
          Escaped(Text(node->linkAltText)) + "\">\n");
  }
  // The default area covers the whole image and comes last, because the first matching area wins.
  if (!o.defaultLink.empty()) f.Put("<area shape=\"default\" href=\"" + Escaped(o.defaultLink) + "\" alt=\"\">\n");
  f.Put("</map>\n</body>\n</html>\n");
  return f.Finish(true);
}

int WriteServerImageMap(const DocRecord* record, const FilterRequest* request,
                        const ImageMapOptions& o, int partner, int secondForm) {
  if (record->objects == nullptr || record->objects->next == nullptr) return 0;
  const std::string name = o.baseName + IMAGE_MAP_SERVER_SUFFIX;
  const std::string image = FilePart(Text(request->fileName));
  MapFile f(name);
  if (f.stream == nullptr) return 0;
  // Information lines are comments: the plain marker, or the prefix of the second form.
  const std::string note = secondForm ? IMAGE_MAP_SERVER_PREFIX : "# ";
  bool ok = true;
  // The map file is read line by line, so a break inside a text would start a stray entry. Once ok
  // is false it stays false; later lines may still be written, but Finish then removes the file.
  auto line = [&](const std::string& text) {
    ok = ok && !HasLineBreak(text);
    f.Put(text + "\n");
  };

  line(note + "NCSA server-side image map");
  if (partner) line(note + "File: " + FilePart(name));
  if (o.withInfo) {
    const char* labels[3] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i)
      if (!o.info[i].empty()) line(note + labels[i] + ": " + o.info[i]);
    if (o.withImageType) {
      char type[8];
      if (!ImageMapFormatType(request->formatId, type, sizeof type)) return f.Finish(false);
      line(note + "Image: " + type + " " + image);
    }
    if (o.withDate) line(note + "Date: " + ImageMapDateText());
    if (o.serverMapKind) {
      const std::string kind = note + "Map: server-side" + (secondForm ? " with notes" : "");
      line(partner ? kind + ", client-side in " + Folder(o.info[2]) + FilePart(o.baseName) +
                         IMAGE_MAP_CLIENT_SUFFIX
                   : kind);
    }
  }
  if (!o.defaultLink.empty()) line("default " + o.defaultLink);

  const int32_t height = BaseHeight(record);
  // Stops at the first object whose lines were refused, since the file is lost by then.
  for (const ObjectNode* node = record->objects->next; ok && node; node = node->next) {
    if (!Linked(node)) continue;
    if (node->hotSpotShape < 0 || node->hotSpotShape > SHAPE_LAST) return f.Finish(false);
    line(note + "Alt: " + (node->linkAltText && node->linkAltText[0] ? node->linkAltText : "(none)"));
    const Area a = AreaOf(node, height);
    if (node->hotSpotShape == SHAPE_RECT) {
      // Links go in without HTML escaping, as this file is plain text.
      line(std::string("rect ") + node->linkUrl + " " + PointsText({{a.left, a.top}, {a.right, a.bottom}}, " "));
    } else if (node->hotSpotShape == SHAPE_CIRCLE) {
      line(std::string("circle ") + node->linkUrl + " " + PointsText({{a.cx, a.cy}, {a.rx, a.ry}}, " "));
    } else {
      const auto points = PolygonOf(node, height);
      // An object without outline keeps its Alt line but gets no area.
      if (!points.empty()) line(std::string("poly ") + node->linkUrl + " " + PointsText(points, " "));
    }
  }
  return f.Finish(ok);
}

int WriteImageMaps(const DocRecord* record, const FilterRequest* request, const ImageMapOptions& o) {
  switch (o.style) {
    case 0: return WriteClientImageMap(record, request, o, 0, 0);
    case 1:
    case 2: {
      const int second = o.style == 2;
      // The page is written first and the server map only if that worked. If the map then fails,
      // the result is 0 but the finished page stays on disk.
      return WriteClientImageMap(record, request, o, 1, second) &&
             WriteServerImageMap(record, request, o, 1, second);
    }
    case 3: return WriteServerImageMap(record, request, o, 0, 0);
    case 4: return WriteServerImageMap(record, request, o, 0, 1);
    default: return 0;
  }
}
