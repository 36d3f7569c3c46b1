// The clipboard commands: Copy and the clipboard half of Cut put a record of the selection on
// the clipboard (the selected objects with the object pick tool, else the floating object, the
// masked area, or, for Copy only, the whole image); Paste brings what the clipboard holds in as
// new selected objects, Paste as Object as one floating object, Paste Into as one object shown
// inside the floating selection. Copy and Cut change nothing and keep no undo record; the
// pastes are undone by taking what they brought out again; text from other programs comes in
// as a text object. They record themselves (dispatch ids 34, 33, 35, 36, 187 and 188; a paste
// of text with its text). Made with new on a document; see CCommand for who owns them.
// GUI thread only.
#pragma once
#include <cstdint>
#include <string>

#include "document/commands/command.h"
#include "document/commands/undo_record.h"
#include "platform/base/types.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

class IDataObject;
struct DocRecord;
struct ObjectNode;
struct PendingPaste;
struct ToolState;

// The Edit menu's items of the clipboard.
inline constexpr UINT CMD_ID_EDIT_COPY = 0xE122;
inline constexpr UINT CMD_ID_EDIT_CUT = 0xE123;
inline constexpr UINT CMD_ID_EDIT_PASTE = 0xE125;
inline constexpr UINT CMD_ID_EDIT_PASTE_OBJECT = 34801;
inline constexpr UINT CMD_ID_EDIT_PASTE_INTO = 34802;

inline constexpr DISPID AUTO_ID_CUT = 33;
inline constexpr DISPID AUTO_ID_COPY = 34;
inline constexpr DISPID AUTO_ID_PASTE = 35;
inline constexpr DISPID AUTO_ID_PASTE_AS_NEW = 36;
inline constexpr DISPID AUTO_ID_PASTE_OBJECT = 187;
inline constexpr DISPID AUTO_ID_PASTE_INTO = 188;

// A paste of text: the text (UTF-8, carriage returns break lines) that a script gives, or that
// the paste read from the clipboard, and the text tool's settings it is laid out with (null:
// the program's). Recorded as the paint colour, those settings and the text.
struct PastedText {
  std::string text;
  const ToolState* state = nullptr;
};

// The holder's objects, placed and selected, put on top of the document's objects in place of
// their selection, with an undo record of the text that takes them out again; in the mode of one
// editable object the top object becomes it, and `area` grows by what that changed. The
// document is then modified; the holder is the undo record's, or freed.
void InsertPlacedObjects(CCommand* command, DocRecord* holder, UINT undoText, RectL* area);

class CCopyCommand : public CDocCommand {
  DECLARE_DYNAMIC(CCopyCommand)
 public:
  explicit CCopyCommand(CImageDocument* document);
  void Commit() override;
  // The record goes to the clipboard and this document becomes the copy's source, at the
  // copied area's lower-left corner; 0 when there is nothing to copy or the clipboard refuses.
  int Do() override;

 protected:
  int32_t cut = 0;  // a cut: the whole image is never taken
};

class CCutCommand : public CCopyCommand {
  DECLARE_DYNAMIC(CCutCommand)
 public:
  explicit CCutCommand(CImageDocument* document);
  // Editable, and objects are selected with the object pick tool, or the record has a mask.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
};

class CPasteCommand : public CDocCommand {
  DECLARE_DYNAMIC(CPasteCommand)
 public:
  using CDocCommand::CDocCommand;
  ~CPasteCommand() override;
  // Editable, and the clipboard holds something to paste.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool NeedsFloatingMerged() override { return true; }
  // The floating object merged, then the clipboard read and converted to the document's type;
  // the place of the paste is the source origin when given, else the one that centres it on
  // `centre`.
  bool Prepare() override;
  // Given arguments are the place, its y counted from the image's top, as it is recorded.
  void ApplyArguments() override;
  void Commit() override;
  // The pasted objects go on top, selected, their bounds' lower-left corner at the place.
  int Do() override;
  void Done(int result) override;

  POINT centre = {0, 0};
  POINT sourceOrigin = {0, 0};
  int32_t originGiven = 0;
  RectL pastedArea = {0, 0, -1, 0};
  PastedText pastedText;

 private:
  DocRecord* m_holder = nullptr;  // what was read, until it is pasted
};

// A new document window of what the clipboard holds, or of the data `dropped` from another
// program, untitled and modified: the objects of the program's own copy over a base of its size
// (the copy's small base left out), or those another copy of the program offers in its own
// format over a base of their bounds, else the picture as its image, else the text as a text
// object on an image of its size. 1; 0 when nothing could be read or no window opened (nothing
// left behind).
int PasteAsNewDocument(const IDataObject* dropped = nullptr);

// Paste as a new document, for scripts.
class CPasteAsNewCommand : public CDocCommand {
  DECLARE_DYNAMIC(CPasteAsNewCommand)
 public:
  explicit CPasteAsNewCommand(CImageDocument* document);
  void Commit() override;
  int Do() override { return PasteAsNewDocument(); }
};

// What the clipboard holds as one object (several pasted objects combined into one), converted
// to the document's type, becomes the floating object: where it was copied from when this
// document is the copy's source, else centred on `centre`.
class CPasteObjectCommand : public CDocCommand {
  DECLARE_DYNAMIC(CPasteObjectCommand)
 public:
  using CDocCommand::CDocCommand;
  ~CPasteObjectCommand() override;
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool NeedsFloatingMerged() override { return true; }
  // The floating object merged, then the clipboard read into `pastedNode`; with the source
  // origin given, `centre` becomes the centre that puts the node there.
  bool Prepare() override;
  // Recorded with the centre, its y counted from the image's top.
  void ApplyArguments() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  ObjectNode* pastedNode = nullptr;  // owned until it is placed
  POINT centre = {0, 0};
  POINT sourceOrigin = {0, 0};
  int32_t originGiven = 0;
  RectL pastedArea = {0, 0, -1, 0};
  PastedText pastedText;

 protected:
  bool ReadNode();
};

// The object shows inside the floating selection (the masked area floated first when it is
// not), centred on it, until the floating object is merged.
class CPasteIntoCommand : public CPasteObjectCommand {
  DECLARE_DYNAMIC(CPasteIntoCommand)
 public:
  using CPasteObjectCommand::CPasteObjectCommand;
  // As Paste as Object, and the record has a mask.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  // The clipboard read first, then the floating object merged.
  bool Prepare() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;
};

// The undo of a paste into the selection: the floating object as it was before (a copy) and
// the pending paste, exchanged with the document's at each toggle.
class CPendingPasteUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CPendingPasteUndo)
 public:
  using CUndoRecord::CUndoRecord;
  ~CPendingPasteUndo() override;
  // False without floating object, or when the copy cannot be made.
  bool Save() override;
  bool Restore(int fromState) override;

  ObjectNode* floatingCopy = nullptr;
  PendingPaste* pendingPaste = nullptr;
};
