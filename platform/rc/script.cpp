/*
 * Compiles a resource script into a list of typed, numbered byte blocks. Lexer cuts the text into
 * tokens, Parser reads them with one token of lookahead and turns each statement into bytes
 * through the encoders and picture converters, and Add() collects the result. An include runs a
 * nested Parser over the same Context, so names, menus and strings defined earlier are visible
 * across scripts, while later ones are not. Errors travel as ScriptError up to Run(), which hands
 * the script out only when the whole parse succeeded.
 */
#include "platform/rc/script.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "platform/rc/encode.h"
#include "platform/rc/images.h"
#include "platform/rc/utf.h"
#include "platform/resource/format.h"

namespace fs = std::filesystem;

namespace {

constexpr int MAX_INCLUDE_DEPTH = 16;

// Thrown by the lexer and the parser with the place already in the message; Run() catches it and
// turns it into the false result.
struct ScriptError {
  std::string message;
};

enum class Tok { END, WORD, NUMBER, STRING, PUNCT };

struct Token {
  Tok kind = Tok::END;
  std::string text;  // the word, the decoded string or the punctuation
  // From 0 to 0xFFFFFFFF as read; a sign is a separate token that Parser applies, which is why the
  // field is wider than 32 bits.
  int64_t number = 0;
  int line = 0;
};

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Splits one script into tokens; a malformed token is an error at its line.
class Lexer {
 public:
  Lexer(const std::string& text, const std::string& name) : text_(text), name_(name) {}

  // At the end of the text this gives an END token, and does so again on each further call. The
  // line is taken after blanks and comments are skipped, so it is the line where the token itself
  // starts.
  Token Next() {
    SkipSpaceAndComments();
    Token t;
    t.line = line_;
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_];
    if (IsWordStart(c)) {
      t.kind = Tok::WORD;
      while (pos_ < text_.size() && IsWordChar(text_[pos_])) t.text.push_back(text_[pos_++]);
    } else if (c >= '0' && c <= '9') {
      t.kind = Tok::NUMBER;
      t.number = ReadNumber();
    } else if (c == '"') {
      t.kind = Tok::STRING;
      t.text = ReadString();
    } else if (c == '{' || c == '}' || c == '|' || c == '+' || c == '-' || c == '(' ||
               c == ')') {
      t.kind = Tok::PUNCT;
      t.text = std::string(1, c);
      ++pos_;
    } else {
      Fail(std::string("unexpected character '") + c + "'");
    }
    return t;
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw ScriptError{name_ + ":" + std::to_string(line_) + ": " + message};
  }

 private:
  static bool IsWordStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  }
  static bool IsWordChar(char c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void SkipSpaceAndComments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_, ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Reads decimal or 0x numbers: "0x1F" gives 1 * 16 + 15 = 31, while "010" is plain ten, as a
  // leading zero does not mean octal.
  int64_t ReadNumber() {
    const size_t start = pos_;
    int base = 10;
    if (text_[pos_] == '0' && pos_ + 1 < text_.size() &&
        (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
      base = 16;
      pos_ += 2;
    }
    uint64_t value = 0;
    size_t digits = 0;
    while (pos_ < text_.size()) {
      const int d = HexValue(text_[pos_]);
      if (d < 0 || d >= base) break;
      value = value * base + d;
      // Tested after each digit, so `value` stays far below the 64-bit limit however many digits
      // follow.
      if (value > 0xFFFFFFFFull) Fail("number too large");
      ++pos_, ++digits;
    }
    // Refuses "0x" without digits and a number that runs into a word: in "12ab" the loop stops at
    // 'a', which is no decimal digit but a word character.
    if (digits == 0 || (pos_ < text_.size() && IsWordChar(text_[pos_]))) {
      pos_ = start;
      Fail("malformed number");
    }
    return static_cast<int64_t>(value);
  }

  // Decodes the escapes as it goes. The result is raw bytes: "\xC3\xA9" gives the two bytes of one
  // UTF-8 character, so only the finished text can be checked for UTF-8, which Parser's Text()
  // does.
  std::string ReadString() {
    ++pos_;  // opening quote
    std::string out;
    while (true) {
      // A text ends on the line where it starts; a line break inside it has to be written as \n.
      if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated text");
      const char c = text_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) Fail("unterminated text");
      const char e = text_[pos_++];
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case '\\': out.push_back('\\'); break;
        case '"': out.push_back('"'); break;
        // Exactly two digits are taken: \x41 gives 4 * 16 + 1 = 65, and a third digit would be
        // ordinary text. Zero is refused because the stored texts end at a zero byte.
        case 'x': {
          const int hi = pos_ < text_.size() ? HexValue(text_[pos_]) : -1;
          const int lo = pos_ + 1 < text_.size() ? HexValue(text_[pos_ + 1]) : -1;
          if (hi < 0 || lo < 0) Fail("\\x needs two hexadecimal digits");
          if (hi == 0 && lo == 0) Fail("a text cannot hold a zero byte");
          out.push_back(static_cast<char>(hi * 16 + lo));
          pos_ += 2;
          break;
        }
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
    return out;
  }

  // A reference, not a copy: the caller's text must outlive the lexer and the Parser that holds
  // it.
  const std::string& text_;
  const std::string name_;
  size_t pos_ = 0;
  int line_ = 1;
};

// The state shared by a script and the scripts it includes.
struct Context {
  RcScript* script;
  // Filled in reading order and shared with included scripts, so a name is known from its
  // definition on, in whichever script that stands.
  std::map<std::string, int64_t> defines;
  std::set<std::pair<uint32_t, uint32_t>> seen;  // (type, id) already defined
  std::vector<std::string> includeStack;         // canonical paths being parsed
};

// The layout stream's encoding: the archive's little-endian numbers and length-prefixed
// texts; an item is tag 11, its text up to the tab and its id, a pop-up's items follow it with
// tag 13, a pop-up without items holds one record of the empty marker.
struct RcLayoutWriter {
  std::vector<uint8_t> bytes;
  std::string separator;
  std::string empty;

  void U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  // Writes the length in the shortest of three forms, then the bytes without a terminator. Up to
  // 254 it is one byte; 300 becomes FF 2C 01; from 0xFFFE on, FF FF FF comes before a 32-bit
  // length. The values 0xFF and 0xFFFF announce a longer form, so they cannot stand for lengths
  // themselves.
  void Text(const std::string& text) {
    if (text.size() < 0xFF) {
      bytes.push_back(static_cast<uint8_t>(text.size()));
    } else if (text.size() < 0xFFFE) {
      bytes.push_back(0xFF);
      U16(static_cast<uint16_t>(text.size()));
    } else {
      bytes.push_back(0xFF);
      U16(0xFFFF);
      U32(static_cast<uint32_t>(text.size()));
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  void Record(const std::string& text, uint32_t id) {
    U16(11);
    Text(text);
    U32(id);
  }
  void Items(const std::vector<RcMenuItem>& items) {
    if (items.empty()) Record(empty, 0);
    for (const RcMenuItem& item : items) {
      // Without a tab, find() gives npos and substr() keeps the whole text; "Open\tCtrl+O" is
      // stored as "Open".
      const std::string text = item.text.substr(0, item.text.find('\t'));
      if (item.popup) {
        Record(text, 0);
        // The nested items come between the pop-up's record and its tag 13, so the nesting of the
        // tree can be read back from the order alone.
        Items(item.items);
        U16(13);
      } else if (item.id == 0) {
        Record(separator, 0);
      } else {
        Record(text, item.id);
      }
    }
  }
};

class Parser {
 public:
  // Reads the first token at once, so the constructor can already throw ScriptError. `text` must
  // stay alive as long as the parser does.
  Parser(Context& context, const std::string& text, const std::string& name,
         const std::string& baseDir)
      : ctx_(context), lexer_(text, name), name_(name), baseDir_(baseDir) {
    Advance();
  }

  void ParseAll() {
    while (tok_.kind != Tok::END) ParseStatement();
  }

 private:
  // Tokens.
  void Advance() { tok_ = lexer_.Next(); }
  // Reports the line of the current token. Once a statement has been read past, that token belongs
  // to whatever follows it, so later errors are thrown with the `where` saved at its start.
  [[noreturn]] void Fail(const std::string& message) const {
    throw ScriptError{name_ + ":" + std::to_string(tok_.line) + ": " + message};
  }
  bool IsWord(const char* word) const { return tok_.kind == Tok::WORD && tok_.text == word; }
  bool IsPunct(char c) const { return tok_.kind == Tok::PUNCT && tok_.text[0] == c; }
  // Moves on only when the word matches, so callers can try one word after another on the same
  // token.
  bool AcceptWord(const char* word) {
    if (!IsWord(word)) return false;
    Advance();
    return true;
  }
  void ExpectPunct(char c) {
    if (!IsPunct(c)) Fail(std::string("expected '") + c + "'");
    Advance();
  }
  void ExpectWord(const char* word) {
    if (!AcceptWord(word)) Fail(std::string("expected '") + word + "'");
  }
  std::string Where() const { return name_ + ":" + std::to_string(tok_.line); }

  // A quoted text, which must be UTF-8.
  std::string Text() {
    if (tok_.kind != Tok::STRING) Fail("expected a quoted text");
    // Checked on the decoded text, so that bytes put together from \x escapes are covered too. The
    // encoders rely on this.
    if (!RcUtf8Valid(tok_.text)) Fail("text is not valid UTF-8");
    std::string out = tok_.text;
    Advance();
    return out;
  }

  // Expressions: atoms joined by | or +, an atom optionally negated.
  int64_t Atom() {
    // A minus sign only negates and never subtracts. So "rect 0 -5 10 10" holds four values, and
    // "5 - 3" would be read as two, 5 and -3.
    if (IsPunct('-')) {
      Advance();
      return -Atom();
    }
    if (IsPunct('(')) {
      Advance();
      const int64_t v = Expr();
      ExpectPunct(')');
      return v;
    }
    if (tok_.kind == Tok::NUMBER) {
      const int64_t v = tok_.number;
      Advance();
      return v;
    }
    if (tok_.kind == Tok::WORD) {
      const auto it = ctx_.defines.find(tok_.text);
      // Names are looked up at the moment of use, so a definition has to come before the
      // expression that needs it.
      if (it == ctx_.defines.end()) Fail("unknown name '" + tok_.text + "'");
      Advance();
      return it->second;
    }
    Fail("expected a number");
  }
  // Works strictly from left to right, with no precedence between | and +: "1 | 1 + 1" is (1 | 1)
  // + 1 = 2, not 3. Parentheses give another order.
  int64_t Expr() {
    int64_t v = Atom();
    while (IsPunct('|') || IsPunct('+')) {
      const bool orOp = IsPunct('|');
      Advance();
      const int64_t w = Atom();
      v = orOp ? (v | w) : (v + w);
      // Each step is held to what 32 bits can express, signed or unsigned, so long chains cannot
      // overflow the 64-bit sum. A lone atom does not pass here; Ranged() checks it where a field
      // is read.
      if (v < std::numeric_limits<int32_t>::min() || v > 0xFFFFFFFFll) Fail("value too large");
    }
    return v;
  }
  // Reads a whole expression and tests only its final value, so "300 + -100" is accepted for a
  // limit of 255.
  int64_t Ranged(int64_t lo, int64_t hi, const char* what) {
    const int64_t v = Expr();
    if (v < lo || v > hi) Fail(std::string(what) + " out of range");
    return v;
  }
  uint16_t U16(const char* what) {
    // -1 stands for 0xFFFF, the id of controls that need none.
    const int64_t v = Ranged(-1, 0xFFFF, what);
    return static_cast<uint16_t>(v);
  }
  int16_t I16(const char* what) { return static_cast<int16_t>(Ranged(-32768, 32767, what)); }
  // Takes signed and unsigned spellings of the same 32 bits: -1 and 0xFFFFFFFF are stored alike.
  uint32_t U32(const char* what) {
    return static_cast<uint32_t>(Ranged(std::numeric_limits<int32_t>::min(), 0xFFFFFFFFll, what));
  }
  uint32_t ResourceId() { return static_cast<uint32_t>(Ranged(0, 0xFFFF, "resource id")); }

  RcNameOrOrdinal NameOrOrdinal() {
    RcNameOrOrdinal field;
    if (tok_.kind == Tok::STRING) {
      // An empty name is stored as an absent field.
      field.name = Text();
      field.kind = field.name.empty() ? RcNameOrOrdinal::NONE : RcNameOrOrdinal::NAME;
    } else {
      // Any number counts as an ordinal, 0 included; only an empty text makes the field absent.
      field.kind = RcNameOrOrdinal::ORDINAL;
      field.ordinal = static_cast<uint16_t>(Ranged(0, 0xFFFF, "ordinal"));
    }
    return field;
  }

  // Resources.
  void Add(uint32_t type, uint32_t id, std::vector<uint8_t> bytes, const std::string& where) {
    // The set is shared with included scripts, so a pair of type and id is unique over the whole
    // parse. The same id under another type is accepted.
    if (!ctx_.seen.insert({type, id}).second) {
      throw ScriptError{where + ": resource " + std::to_string(id) + " of type " +
                        std::to_string(type) + " is defined twice"};
    }
    ctx_.script->resources.push_back({type, id, std::move(bytes), where});
  }

  // Relative paths start from the folder of the script that names them, not from the working
  // folder, so an included script finds the files beside it.
  std::string ResolvePath(const std::string& file) const {
    const fs::path p(file);
    return p.is_absolute() ? p.string() : (fs::path(baseDir_) / p).string();
  }

  // Lists the path in the script's `files` only after it was read. Included scripts and picture
  // files both come through here, and a file named twice is listed twice.
  std::vector<uint8_t> ReadReferencedFile(const std::string& file, const std::string& where) {
    const std::string path = ResolvePath(file);
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, &bytes)) throw ScriptError{where + ": cannot read " + path};
    ctx_.script->files.push_back(path);
    return bytes;
  }

  void ParseStatement() {
    if (tok_.kind != Tok::WORD) Fail("expected a statement");
    const std::string word = tok_.text;
    // Taken before Advance(), as the next token may already stand on another line.
    const std::string where = Where();
    Advance();
    if (word == "include") {
      Include(Text(), where);
    } else if (word == "define") {
      Define();
    } else if (word == "strings") {
      Strings();
    } else if (word == "dialog") {
      Dialog(where);
    } else if (word == "menu") {
      Menu(where);
    } else if (word == "accelerators") {
      Accelerators(where);
    } else if (word == "bitmap" || word == "icon" || word == "cursor") {
      Picture(word, where);
    } else if (word == "data") {
      Data(where);
    } else if (word == "menulayout") {
      MenuLayout(where);
    } else {
      throw ScriptError{where + ": unknown statement '" + word + "'"};
    }
  }

  void Include(const std::string& file, const std::string& where) {
    const auto fail = [&](const std::string& message) { throw ScriptError{where + ": " + message}; };
    const std::string path = ResolvePath(file);
    std::error_code ec;
    // Comparing canonical paths lets the cycle test recognise one file under two spellings, such
    // as "a.rc" and "sub/../a.rc".
    const std::string canonical = fs::weakly_canonical(path, ec).string();
    for (const std::string& open : ctx_.includeStack) {
      if (open == canonical) fail("include cycle through " + path);
    }
    // A script file parsed by RcParseFile is itself the first entry, which leaves 15 levels of
    // includes below it; RcParseText starts with an empty stack and allows 16.
    if (ctx_.includeStack.size() >= MAX_INCLUDE_DEPTH) fail("includes nested too deep");
    const std::vector<uint8_t> bytes = ReadReferencedFile(file, where);
    const std::string text(bytes.begin(), bytes.end());
    ctx_.includeStack.push_back(canonical);
    // The nested parser has its own lexer, name and folder but the same Context. This parser has
    // already read the token after the include statement; names in it are looked up later, so
    // definitions from the included script still apply.
    Parser(ctx_, text, path, fs::path(path).parent_path().string()).ParseAll();
    // Removed once the script is done, so the same file may be included again later, just not from
    // within itself.
    ctx_.includeStack.pop_back();
  }

  void Define() {
    if (tok_.kind != Tok::WORD) Fail("expected a name");
    const std::string name = tok_.text;
    Advance();
    const int64_t value = Expr();
    // emplace() leaves an existing entry alone. Defining a name again with the same value is
    // accepted, so a script of shared definitions can be included from several places.
    const auto [it, added] = ctx_.defines.emplace(name, value);
    if (!added && it->second != value) Fail("'" + name + "' is defined with another value");
  }

  void Strings() {
    ExpectPunct('{');
    while (!IsPunct('}')) {
      // Taken for each string, so a duplicate id is reported at its own line rather than at the
      // start of the block.
      const std::string where = Where();
      const uint32_t id = ResourceId();
      const std::string text = Text();
      // Strings are stored as UTF-8 bytes with a closing zero, unlike dialog and menu texts, which
      // the encoders turn into UTF-16.
      std::vector<uint8_t> bytes(text.begin(), text.end());
      bytes.push_back(0);
      Add(RT_STRING, id, std::move(bytes), where);
    }
    Advance();
  }

  void Rect(int16_t* x, int16_t* y, int16_t* cx, int16_t* cy) {
    *x = I16("x");
    *y = I16("y");
    *cx = I16("width");
    *cy = I16("height");
  }

  void Dialog(const std::string& where) {
    const uint32_t id = ResourceId();
    RcDialog dialog;
    ExpectPunct('{');
    // The fields may come in any order and a repeated one replaces the earlier value, while each
    // 'control' adds to the list in script order.
    while (!IsPunct('}')) {
      if (AcceptWord("rect")) {
        Rect(&dialog.x, &dialog.y, &dialog.cx, &dialog.cy);
      } else if (AcceptWord("style")) {
        dialog.style = U32("style");
      } else if (AcceptWord("exstyle")) {
        dialog.exStyle = U32("extended style");
      } else if (AcceptWord("caption")) {
        dialog.caption = Text();
      } else if (AcceptWord("font")) {
        dialog.hasFont = true;
        dialog.pointSize = static_cast<uint16_t>(Ranged(1, 0xFFFF, "point size"));
        dialog.faceName = Text();
      } else if (AcceptWord("menu")) {
        dialog.menu = NameOrOrdinal();
      } else if (AcceptWord("class")) {
        dialog.className = NameOrOrdinal();
      } else if (AcceptWord("control")) {
        dialog.controls.push_back(Control());
      } else {
        Fail("expected a dialog field or 'control'");
      }
    }
    Advance();
    // The encoded dialog has a 16-bit count, which a longer list would wrap.
    if (dialog.controls.size() > 0xFFFF) Fail("too many controls");
    // The font flag follows the font field.
    dialog.style = (dialog.style & ~RES_DS_SETFONT) | (dialog.hasFont ? RES_DS_SETFONT : 0);
    // Encoding comes before the move on the next line, which empties `dialog`. Add() throws on a
    // duplicate id, so the map never has an entry replaced.
    Add(RT_DIALOG, id, RcEncodeDialog(dialog), where);
    ctx_.script->dialogs[id] = std::move(dialog);
  }

  // Id, class, text and rectangle are required in this order; only the styles after them are
  // optional and may come either way round. The first word that is neither ends the control.
  RcControl Control() {
    RcControl control;
    control.id = U16("control id");
    control.className = NameOrOrdinal();
    control.text = NameOrOrdinal();
    ExpectWord("rect");
    Rect(&control.x, &control.y, &control.cx, &control.cy);
    while (true) {
      if (AcceptWord("style")) {
        control.style = U32("style");
      } else if (AcceptWord("exstyle")) {
        control.exStyle = U32("extended style");
      } else {
        break;
      }
    }
    return control;
  }

  // The flags of the words of `names` that follow, in any order.
  template <size_t N>
  uint16_t FlagWords(const std::pair<const char*, uint16_t> (&names)[N]) {
    uint16_t flags = 0;
    // Goes over the table until a pass matches nothing. For "checked grayed" the first pass takes
    // "checked", as "grayed" was tried before it; the second takes "grayed"; the third finds
    // nothing and ends the loop.
    for (bool more = true; more;) {
      more = false;
      for (const auto& [name, flag] : names) {
        if (AcceptWord(name)) {
          flags |= flag;
          more = true;
        }
      }
    }
    return flags;
  }

  uint16_t MenuFlags() {
    static const std::pair<const char*, uint16_t> NAMES[] = {
        {"grayed", RES_MF_GRAYED},       {"disabled", RES_MF_DISABLED},
        {"checked", RES_MF_CHECKED},     {"break", RES_MF_MENUBREAK},
        {"barbreak", RES_MF_MENUBARBREAK}, {"help", RES_MF_HELP},
    };
    return FlagWords(NAMES);
  }

  // Calls itself for each pop-up, so the nested braces give the tree of items. `top` changes only
  // the wording of the error.
  std::vector<RcMenuItem> MenuBlock(bool top) {
    std::vector<RcMenuItem> items;
    ExpectPunct('{');
    while (!IsPunct('}')) {
      RcMenuItem item;
      if (AcceptWord("popup")) {
        item.popup = true;
        item.text = Text();
        item.flags = MenuFlags();
        // The flag words belong between the pop-up's text and its opening brace.
        item.items = MenuBlock(false);
      } else if (AcceptWord("item")) {
        item.id = U16("command id");
        item.text = Text();
        item.flags = MenuFlags();
      } else if (!AcceptWord("separator")) {
        Fail("expected 'popup', 'item' or 'separator'");
      }
      items.push_back(std::move(item));
    }
    // An empty level is refused because the encoded form marks the end of a level on its last
    // item, and here there would be none. The check stands before Advance() so that the error
    // names the line of the closing brace.
    if (items.empty()) Fail(top ? "a menu needs an item" : "a pop-up needs an item");
    Advance();
    return items;
  }

  // A menu of its own items, or `like` another menu defined before it: the same tree with every
  // text cut at its tab (what follows the tab is for the code that reads the source menu).
  void Menu(const std::string& where) {
    const uint32_t id = ResourceId();
    std::vector<RcMenuItem> items;
    if (AcceptWord("like")) {
      const uint32_t source = ResourceId();
      const auto it = ctx_.script->menus.find(source);
      if (it == ctx_.script->menus.end()) {
        Fail("menu " + std::to_string(source) + " is not defined before");
      }
      // A copy, so that cutting the texts leaves the source menu as it was.
      items = it->second;
      CutAtTabs(&items);
    } else {
      items = MenuBlock(true);
    }
    Add(RT_MENU, id, RcEncodeMenu(items), where);
    // Kept as a tree besides the encoded bytes, because `like` and MenuLayout() work on items.
    ctx_.script->menus[id] = std::move(items);
  }

  // A built-in menu layout: the stream the menus write themselves as, over two menus defined
  // before it (the document menu and the context-menu bar), with the header's application
  // text and the two markers from strings 10100, 21791 and 21792 of the script.
  void MenuLayout(const std::string& where) {
    const uint32_t id = ResourceId();
    ExpectWord("menus");
    // References into the script's menus, not copies. Nothing is added to that map before the last
    // use below.
    const std::vector<RcMenuItem>& menus = DefinedMenu(ResourceId(), where);
    ExpectWord("context");
    const std::vector<RcMenuItem>& context = DefinedMenu(ResourceId(), where);
    const std::string application = DefinedString(RC_LAYOUT_APPLICATION_STRING, where);
    const std::string separator = DefinedString(RC_LAYOUT_SEPARATOR_STRING, where);
    const std::string empty = DefinedString(RC_LAYOUT_EMPTY_STRING, where);
    // The braces fill the members in their declared order: no bytes yet, the separator text, the
    // empty marker.
    RcLayoutWriter writer{{}, separator, empty};
    // The header is three length-prefixed texts, then key and version. The order is part of the
    // stream.
    for (const std::string& text : {application, std::string(RC_LAYOUT_PRODUCT), std::string(RC_LAYOUT_MENU_STREAM)})
      writer.Text(text);
    writer.U32(RC_LAYOUT_MENU_KEY);
    writer.U16(RC_LAYOUT_MENU_VERSION);
    writer.Items(menus);
    // Tag 15 stands between the items of the two menus, and a last 13 follows the second.
    writer.U16(15);
    writer.Items(context);
    writer.U16(13);
    Add(RC_LAYOUT_TYPE, id, std::move(writer.bytes), where);
  }

  const std::vector<RcMenuItem>& DefinedMenu(uint32_t menu, const std::string& where) const {
    const auto it = ctx_.script->menus.find(menu);
    if (it == ctx_.script->menus.end())
      throw ScriptError{where + ": menu " + std::to_string(menu) + " is not defined before"};
    return it->second;
  }

  // Searches the resources added so far, included scripts among them, so the strings must come
  // before the layout that uses them.
  std::string DefinedString(uint32_t string, const std::string& where) const {
    for (const RcResource& r : ctx_.script->resources)
      if (r.type == RT_STRING && r.id == string) return std::string(r.bytes.begin(), r.bytes.end() - 1);
    throw ScriptError{where + ": string " + std::to_string(string) + " is not defined before"};
  }

  // Goes down into pop-ups as well, so no level keeps its tab part.
  static void CutAtTabs(std::vector<RcMenuItem>* items) {
    for (RcMenuItem& item : *items) {
      item.text = item.text.substr(0, item.text.find('\t'));
      CutAtTabs(&item.items);
    }
  }

  uint16_t AccelMods() {
    static const std::pair<const char*, uint16_t> NAMES[] = {
        {"control", RES_FCONTROL}, {"shift", RES_FSHIFT},
        {"alt", RES_FALT},         {"noinvert", RES_FNOINVERT},
    };
    return FlagWords(NAMES);
  }

  void Accelerators(const std::string& where) {
    const uint32_t id = ResourceId();
    std::vector<RcAccel> entries;
    ExpectPunct('{');
    while (!IsPunct('}')) {
      RcAccel entry;
      if (AcceptWord("key")) {
        // 'key' takes a virtual key code and sets the flag that says so; 'char' leaves the flag
        // out and takes an ASCII code, given as a number or as a one-character text: "A" is stored
        // as 65.
        entry.flags = RES_FVIRTKEY;
        entry.key = static_cast<uint16_t>(Ranged(1, 0xFF, "virtual key"));
      } else if (AcceptWord("char")) {
        if (tok_.kind == Tok::STRING) {
          const std::string c = Text();
          // Counts bytes, so a single accented letter, two bytes or more in UTF-8, is refused as
          // well.
          if (c.size() != 1 || static_cast<uint8_t>(c[0]) >= 0x80) {
            Fail("a character key is one ASCII character");
          }
          entry.key = static_cast<uint8_t>(c[0]);
        } else {
          entry.key = static_cast<uint16_t>(Ranged(1, 0x7F, "character code"));
        }
      } else {
        Fail("expected 'key' or 'char'");
      }
      entry.command = U16("command id");
      // Adds to the flags set above; a plain assignment would lose RES_FVIRTKEY.
      entry.flags |= AccelMods();
      entries.push_back(entry);
    }
    // The encoder marks the end of the table on its last entry, so a table without entries would
    // have no end.
    if (entries.empty()) Fail("an accelerator table needs an entry");
    Advance();
    Add(RT_ACCELERATOR, id, RcEncodeAccelerators(entries), where);
  }

  void Picture(const std::string& kind, const std::string& where) {
    const uint32_t id = ResourceId();
    const std::string file = Text();
    const std::vector<uint8_t> bytes = ReadReferencedFile(file, where);
    std::vector<uint8_t> stored;
    std::string error;
    const bool ok = kind == "bitmap" ? RcBitmapFromBmp(bytes, &stored, &error)
                                     : RcIconFromFile(bytes, kind == "cursor", &stored, &error);
    // Names both the statement and the picture file, as the converters' messages know neither.
    if (!ok) throw ScriptError{where + ": " + file + ": " + error};
    const uint32_t type = kind == "bitmap" ? RT_BITMAP : kind == "icon" ? RT_ICON : RT_CURSOR;
    Add(type, id, std::move(stored), where);
  }

  // Stores bytes under any type number from 1 to 0xFFFF. A text right after the id names a file to
  // take whole; to begin with literal text, the braces are needed.
  void Data(const std::string& where) {
    const uint32_t type = static_cast<uint32_t>(Ranged(1, 0xFFFF, "resource type"));
    const uint32_t id = ResourceId();
    std::vector<uint8_t> bytes;
    if (tok_.kind == Tok::STRING) {
      bytes = ReadReferencedFile(Text(), where);
    } else {
      ExpectPunct('{');
      // The width stays in force until another width word. "{ u16 1 "A" -1 }" gives 01 00 41 FF
      // FF: the text adds its bytes without a terminator and leaves the width at 2.
      int width = 4;
      while (!IsPunct('}')) {
        if (AcceptWord("u8")) {
          width = 1;
        } else if (AcceptWord("u16")) {
          width = 2;
        } else if (AcceptWord("u32")) {
          width = 4;
        } else if (tok_.kind == Tok::STRING) {
          const std::string text = Text();
          bytes.insert(bytes.end(), text.begin(), text.end());
        } else {
          // The limits admit signed and unsigned spellings: one byte takes -128 to 255, two bytes
          // -32768 to 65535.
          const int64_t lo = width == 4 ? std::numeric_limits<int32_t>::min() : -(1ll << (8 * width - 1));
          const int64_t hi = width == 4 ? 0xFFFFFFFFll : (1ll << (8 * width)) - 1;
          const uint64_t v = static_cast<uint64_t>(Ranged(lo, hi, "value"));
          // Lowest byte first: 0x1234 at width 2 becomes 34 12. Negative values come out in two's
          // complement.
          for (int k = 0; k < width; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
        }
      }
      Advance();
    }
    // Only the bytes are recorded: a menu or dialog written this way does not enter the script's
    // maps, so `like` cannot refer to it.
    Add(type, id, std::move(bytes), where);
  }

  Context& ctx_;
  Lexer lexer_;
  std::string name_;
  std::string baseDir_;
  // The next token not yet used. Each parsing method leaves it on the first token after what it
  // has read.
  Token tok_;
};

// Parses into a local script and moves it out at the end, so on an error the caller's script is
// left untouched. An empty `canonical` means that the text has no file of its own: it is then
// neither listed in `files` nor part of the cycle test.
bool Run(const std::string& text, const std::string& name, const std::string& baseDir,
         const std::string& canonical, RcScript* script, std::string* error) {
  RcScript result;
  Context context{&result, {}, {}, {}};
  if (!canonical.empty()) {
    result.files.push_back(name);
    context.includeStack.push_back(canonical);
  }
  try {
    // The parser is built inside the try block because its constructor already reads a token and
    // may throw.
    Parser(context, text, name, baseDir).ParseAll();
  } catch (const ScriptError& e) {
    *error = e.message;
    return false;
  }
  *script = std::move(result);
  return true;
}

}  // namespace

bool RcParseFile(const std::string& path, RcScript* script, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, &bytes)) {
    *error = path + ": cannot read";
    return false;
  }
  std::error_code ec;
  const std::string canonical = fs::weakly_canonical(path, ec).string();
  // Falls back to the path as given when no canonical form is found, since Run() would take an
  // empty one for a text without a file.
  return Run(std::string(bytes.begin(), bytes.end()), path,
             fs::path(path).parent_path().string(), canonical.empty() ? path : canonical, script,
             error);
}

// Here `name` serves only for messages, while `baseDir` is where relative paths in the text start.
bool RcParseText(const std::string& text, const std::string& name, const std::string& baseDir,
                 RcScript* script, std::string* error) {
  return Run(text, name, baseDir, std::string(), script, error);
}
