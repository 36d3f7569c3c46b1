// Text a paste finds on the clipboard, laid out by the text tool into one text object that the
// text tool can open again: on a new record of the text's measured size, or for a target
// record (where the caller places it). The settings are the text tool's in a tool state (null:
// the program's). What the functions return is the caller's; none adds anything to a target.
#pragma once
#include <cstdint>
#include <vector>

class IDataObject;
struct DocRecord;
struct ObjectNode;
struct TextEditBuffer;
struct ToolState;

// The clipboard's CF_TEXT as character codes, read no further than its block and its first 0;
// longer than 1000 bytes it is cut there on a character boundary, with warning 1327 when
// `warn` is set. Empty when there is no text.
std::vector<uint16_t> ReadClipboardText(const IDataObject& clip, int warn);

// The codes as a text takes them: every line feed dropped (a carriage return and line feed
// pair breaks the line once), at most 1000 of them.
std::vector<uint16_t> PasteTextCodes(const std::vector<uint16_t>& codes);

// Fills an empty block with the codes as a text takes them, aligned as the settings say,
// without extra spacing. 0 when no code is left or out of memory (reported).
int TextBlockFromCodes(const std::vector<uint16_t>& codes, const ToolState* state,
                       TextEditBuffer* block);

// A record of the new-image settings, of the size the text measures at the vertical
// resolution of those settings, holding the text as its one object in the paint colour. Null
// when the text measures nothing or the record cannot be made.
DocRecord* PasteTextAsDocument(const std::vector<uint16_t>& codes, const ToolState* state);
// The text as a text object for the target, laid out at the target's vertical resolution in
// the paint colour, with its lower-left corner at (0, 0). Null without target or text.
ObjectNode* PasteTextAsObject(const std::vector<uint16_t>& codes, DocRecord* target,
                              const ToolState* state);

// The clipboard's text, with the length warning, as the two above make it.
DocRecord* PasteReadTextAsDocument(const IDataObject& clip, const ToolState* state,
                                   std::vector<uint16_t>* read);
ObjectNode* PasteReadTextAsObject(const IDataObject& clip, DocRecord* target,
                                  const ToolState* state, std::vector<uint16_t>* read);
