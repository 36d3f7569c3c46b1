// The filter list file as lines, for rewriting its main section: loaded whole, the section's
// list lines replaced, and saved by writing a new file beside the old one and renaming it over
// it, so that a failed save leaves the old file as it was.
#pragma once
#include <list>
#include <string>

struct ListFileEditor {
  std::list<std::string> lines;  // each without its line end
  std::list<std::string>::iterator current = lines.end();

  // Reads the whole file into lines (a missing file gives none); lines end at CR LF, CR or LF.
  void Load(const char* filePath);
  // Makes "[name]" (found without regard to case) the current line and removes the lines after
  // it up to the first that is empty, begins with a blank, ';' or '[', or up to the end: 1.
  // When there is no such header it is appended after the last line (behind an empty line when
  // the file has lines) and made current: 0.
  int OpenSection(const char* name);
  // A line after the current one, which becomes current.
  void InsertLine(const std::string& text);
  // Replaces the file `filePath` with the lines, each followed by CR LF; its folder is made
  // when missing. 1 when the new file took the old one's place.
  int Save(const std::string& filePath) const;
  void Free();
};
