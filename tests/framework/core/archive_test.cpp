/*
 * Checks the archive's stored format byte for byte and its behaviour on damaged input. Most tests
 * run a lambda through StoreBytes, compare the bytes with a table written by hand, and load that
 * table back through LoadBytes, so a matching error in both directions cannot hide. LoadCause
 * turns a failed load into a number that can be compared. The small serializable classes below
 * supply the objects, and their names and schema numbers are part of the expected bytes, so
 * renaming one or changing its schema breaks the tables.
 */
#include "framework/core/archive.h"

#include <gtest/gtest.h>

#include "framework/core/array.h"
#include "framework/core/list.h"
#include "tests/framework/core/archive_fixture.h"

namespace {

class CTestPoint : public CFwObject {
  DECLARE_SERIAL(CTestPoint)
 public:
  int32_t x = 0, y = 0;
  // Stores exactly 8 bytes, two 32-bit numbers with x first. No field tags are written, so both
  // branches must keep the same order.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << x << y;
    else
      ar >> x >> y;
  }
};
// The 2 is the schema, stored as 02 00 in the class record ahead of the name. A record of this
// class with another number is refused, as the "other schema" case shows with 3.
IMPLEMENT_SERIAL(CTestPoint, CFwObject, 2)

class CTestLabel : public CFwObject {
  DECLARE_SERIAL(CTestLabel)
 public:
  CString text;
  uint16_t flags = 0;
  // The text brings its own length and the flags take two bytes: "ab" with flags 7 is stored as 02
  // 'a' 'b' 07 00.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << text << flags;
    else
      ar >> text >> flags;
  }
};
IMPLEMENT_SERIAL(CTestLabel, CFwObject, 1)

// Owns what it loads, as the program's containers do.
class CTestGroup : public CFwObject {
  DECLARE_SERIAL(CTestGroup)
 public:
  CTypedPtrArray<CObArray, CTestPoint*> points;
  CTestLabel* label = nullptr;
  // Either pointer kind may be null, after a load as well as before one, and deleting null does
  // nothing.
  ~CTestGroup() override {
    for (INT_PTR i = 0; i < points.GetSize(); ++i) delete points[i];
    delete label;
  }
  // The array is a member and serializes itself in place, as a count and its elements with no
  // class record. The label goes through the pointer operators, which write a class record before
  // the object, or 00 00 for null.
  void Serialize(CArchive& ar) override {
    points.Serialize(ar);
    if (ar.IsStoring())
      ar << label;
    else
      ar >> label;
  }
};
IMPLEMENT_SERIAL(CTestGroup, CFwObject, 1)

struct COwningObArray : CObArray {
  // Frees the elements, which CObArray does not do. It runs before the base destructor, while the
  // elements can still be reached, and also when a load throws part way, so the objects already in
  // the array are freed. Elements must come from new; null ones are allowed.
  ~COwningObArray() override {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
  }
};

// Each row sits on one side of a change of form. 0xFFFE is a reserved marker in the 16-bit field,
// so 65533 is the last length stored there and 65534 already takes 32 bits. The last row is 70000,
// or 0x11170, stored as 70 11 01 00.
TEST(Archive, StringLengthFormsAtTheirBoundaries) {
  struct Case {
    int length;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},                                        // last one-byte length
      {255, {0xFF, 0xFF, 0x00}},                            // first 0xFF + 16 bits
      {65533, {0xFF, 0xFD, 0xFF}},                          // last 16-bit length
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},  // first 0xFF 0xFFFF + 32 bits
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    CString text;
    // Changing letters, unlike one repeated character, let a shifted or lost piece of a long
    // string show up.
    for (int i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
    const Bytes stored = StoreBytes([&](CArchive& ar) { ar << text; });
    Bytes expected = c.prefix;
    expected.insert(expected.end(), text.GetString(), text.GetString() + c.length);
    EXPECT_EQ(stored, expected) << c.length;

    // The old text makes the row of length 0 meaningful: loading an empty string must clear what
    // was there.
    CString loaded("old");
    LoadBytes(stored, [&](CArchive& ar) {
      ar >> loaded;
      EXPECT_EQ(ar.GetBytesLeft(), 0u);
    });
    EXPECT_TRUE(loaded == text) << c.length;
  }
}

TEST(Archive, NumbersAndCountsAreLittleEndian) {
  const Bytes stored = StoreBytes([](CArchive& ar) {
    // The type of each operand picks the operator and with it the number of bytes, hence the
    // explicit fixed-width types. 1.0f takes four bytes and -2.0 takes eight.
    ar << uint8_t(0xAB) << int16_t(-2) << uint32_t(0x12345678) << int32_t(-1)
       << uint64_t(0x0102030405060708) << 1.0f << -2.0;
    // Counts have no reserved marker, so 0xFFFE still fits in two bytes, one value further than
    // for string lengths. From 0xFFFF on, FF FF is followed by the count in 32 bits.
    ar.WriteCount(0);
    ar.WriteCount(0xFFFE);
    ar.WriteCount(0xFFFF);
    ar.WriteCount(0x12345678);
  });
  const Bytes expected = {
      0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x08,
      0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0xFE, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
  };
  EXPECT_EQ(stored, expected);

  LoadBytes(stored, [](CArchive& ar) {
    uint8_t b;
    int16_t s;
    uint32_t u;
    int32_t i;
    uint64_t q;
    float f;
    double d;
    // Nothing in the bytes tells the types apart, so the values must be read in the order and
    // widths in which they were stored.
    ar >> b >> s >> u >> i >> q >> f >> d;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(u, 0x12345678u);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(q, 0x0102030405060708u);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(ar.ReadCount(), 0u);
    EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
    EXPECT_EQ(ar.ReadCount(), 0x12345678u);
  });
}

// Four elements: a point of a new class, a point of the class seen, no object, a label.
const Bytes kPointsAndLabel = Concat({
    {0x04, 0x00},
    {0xFF, 0xFF, 0x02, 0x00, 0x0A},
    Text("CTestPoint"),
    {0x01, 0, 0, 0, 0x02, 0, 0, 0},
    {0x01, 0x80},
    {0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0, 0, 0},
    {0x00, 0x00},
    {0xFF, 0xFF, 0x01, 0x00, 0x0A},
    Text("CTestLabel"),
    {0x02, 'a', 'b', 0x07, 0x00},
});

// The first object of a class is preceded by FF FF, the schema, the name's length and the name.
// Later ones carry only the class number with the high bit set, so the second point starts with 01
// 80, which is 0x8001 for class 1.
TEST(Archive, ObjectArraysCarryClassRecords) {
  CTestPoint first, second;
  first.x = 1, first.y = 2, second.x = -1, second.y = 3;
  CTestLabel label;
  label.text = "ab", label.flags = 7;
  // A plain CObArray, because the objects live on the stack and must not be deleted with the
  // array. The array loaded below holds objects from new and therefore uses COwningObArray.
  CObArray array;
  array.Add(&first);
  array.Add(&second);
  array.Add(nullptr);
  array.Add(&label);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { array.Serialize(ar); }), kPointsAndLabel);

  COwningObArray loaded;
  LoadBytes(kPointsAndLabel, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetSize(), 4);
  // The class checks are fatal because the static_casts below rely on them.
  ASSERT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CTestPoint)));
  ASSERT_TRUE(loaded[1]->IsKindOf(RUNTIME_CLASS(CTestPoint)));
  EXPECT_EQ(loaded[2], nullptr);
  ASSERT_TRUE(loaded[3]->IsKindOf(RUNTIME_CLASS(CTestLabel)));
  EXPECT_EQ(static_cast<CTestPoint*>(loaded[1])->x, -1);
  EXPECT_EQ(static_cast<CTestPoint*>(loaded[1])->y, 3);
  EXPECT_STREQ(static_cast<CTestLabel*>(loaded[3])->text, "ab");
  EXPECT_EQ(static_cast<CTestLabel*>(loaded[3])->flags, 7);
}

// The archive numbers classes in one sequence in the order they are first met, not afresh for each
// object. The point inside the first group takes number 2, yet the second group still refers to
// its own class as 1.
TEST(Archive, ClassesAreNumberedAcrossNestedObjects) {
  const Bytes expected = Concat({
      {0x02, 0x00},
      {0xFF, 0xFF, 0x01, 0x00, 0x0A},
      Text("CTestGroup"),  // class 1
      {0x01, 0x00},
      {0xFF, 0xFF, 0x02, 0x00, 0x0A},
      Text("CTestPoint"),  // class 2
      {0x05, 0, 0, 0, 0x06, 0, 0, 0},
      {0x00, 0x00},
      {0x01, 0x80},  // class 1 again
      {0x00, 0x00},
      {0xFF, 0xFF, 0x01, 0x00, 0x0A},
      Text("CTestLabel"),
      {0x01, 'x', 0x01, 0x00},  // class 3
  });
  CTestGroup* first = new CTestGroup;
  CTestPoint* point = new CTestPoint;
  point->x = 5, point->y = 6;
  first->points.Add(point);
  CTestGroup* second = new CTestGroup;
  second->label = new CTestLabel;
  second->label->text = "x", second->label->flags = 1;
  // Deleting runs down the tree: the array deletes the groups, and each group deletes its points
  // and its label.
  COwningObArray groups;
  groups.Add(first);
  groups.Add(second);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { groups.Serialize(ar); }), expected);

  COwningObArray loaded;
  LoadBytes(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetSize(), 2);
  auto* one = static_cast<CTestGroup*>(loaded[0]);
  auto* two = static_cast<CTestGroup*>(loaded[1]);
  ASSERT_EQ(one->points.GetSize(), 1);
  EXPECT_EQ(one->points[0]->y, 6);
  EXPECT_EQ(one->label, nullptr);
  EXPECT_EQ(two->points.GetSize(), 0);
  ASSERT_NE(two->label, nullptr);
  EXPECT_STREQ(two->label->text, "x");
}

TEST(Archive, TruncatedDataRaisesEndOfFileAtEveryCut) {
  // Runs from no bytes at all, where even the count is missing, to one byte short of the whole.
  // The full length is left out because it loads without error.
  for (size_t cut = 0; cut < kPointsAndLabel.size(); ++cut) {
    const Bytes part(kPointsAndLabel.begin(), kPointsAndLabel.begin() + cut);
    // The array is a temporary, so when the load throws, its destructor frees the elements loaded
    // before the cut.
    EXPECT_EQ(LoadCause(part, [](CArchive& ar) { COwningObArray().Serialize(ar); }),
              CArchiveException::endOfFile)
        << "cut at " << cut;
  }
}

TEST(Archive, DamagedDataRaisesItsCause) {
  const auto loadArray = [](CArchive& ar) { COwningObArray().Serialize(ar); };
  // Loads through a typed pointer, so the record must name CTestGroup or a class derived from it.
  // When the load throws, the delete is skipped and there is no group to free here.
  const auto loadGroup = [](CArchive& ar) {
    CTestGroup* group = nullptr;
    ar >> group;
    delete group;
  };
  const auto loadString = [](CArchive& ar) {
    CString text;
    ar >> text;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(CArchive&)> load;
    int cause;
  };
  const Bytes pointRecord = {0x01, 0, 0, 0, 0x02, 0, 0, 0};
  // Each row is well formed up to its one fault, so the cause reported belongs to that fault. In
  // "unexpected class" a CTestLabel, known and valid in itself, stands where the group's typed
  // array takes only points. In "length beyond the data" the string claims 0x7FFFFFFF characters
  // and one follows; the count case claims 0xFFFFFFFF elements and has bytes for a single null.
  const Case cases[] = {
      {"unknown class",
       Concat({{0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0A}, Text("CTestPoinX"), pointRecord}),
       loadArray, CArchiveException::badClass},
      {"class the archive does not store",
       Concat({{0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E}, Text("CFileException")}), loadArray,
       CArchiveException::badClass},
      {"other schema",
       Concat({{0x01, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x0A}, Text("CTestPoint"), pointRecord}),
       loadArray, CArchiveException::badSchema},
      {"class not seen yet", {0x01, 0x00, 0x01, 0x80}, loadArray, CArchiveException::badIndex},
      {"class number 0", {0x01, 0x00, 0x00, 0x80}, loadArray, CArchiveException::badIndex},
      {"object tag", {0x01, 0x00, 0x01, 0x00}, loadArray, CArchiveException::badIndex},
      {"unexpected class",
       Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A},
               Text("CTestGroup"),
               {0x01, 0x00},
               {0xFF, 0xFF, 0x01, 0x00, 0x0A},
               Text("CTestLabel"),
               {0x00, 0x00, 0x00}}),
       loadGroup, CArchiveException::badClass},
      {"reserved length marker",
       {0xFF, 0xFE, 0xFF, 0x00},
       loadString,
       CArchiveException::genericException},
      {"length beyond the data",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
       loadString,
       CArchiveException::endOfFile},
      {"count beyond the data",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
       loadArray,
       CArchiveException::endOfFile},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadCause(c.bytes, c.load), c.cause) << c.what;
}

TEST(Archive, NestingTooDeepIsRefused) {
  // Builds the bytes of `depth` arrays, one inside the other. The outermost has the full class
  // record and a count of 1, each further level adds 01 80 for the same class and 01 00 for its
  // count, and the innermost holds one null. nested(1) is thus a single array with a null element.
  const auto nested = [](int depth) {
    Bytes bytes = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08}, Text("CObArray"), {0x01, 0x00}});
    for (int i = 1; i < depth; ++i) bytes.insert(bytes.end(), {0x01, 0x80, 0x01, 0x00});
    bytes.insert(bytes.end(), {0x00, 0x00});
    return bytes;
  };
  // Arrays that hold only arrays: delete the whole tree.
  struct Tree {
    // Needed because CObArray leaves its elements alone. The cast is right only for trees in which
    // each object is an array; a null element ends the recursion.
    static void Delete(CFwObject* object) {
      if (!object) return;
      auto* array = static_cast<CObArray*>(object);
      for (INT_PTR i = 0; i < array->GetSize(); ++i) Delete(array->GetAt(i));
      delete array;
    }
  };
  const auto load = [](CArchive& ar) { Tree::Delete(ar.ReadObject(RUNTIME_CLASS(CObArray))); };
  // 256 levels are the most that load, and one more is refused with an exception instead of a
  // deeper recursion.
  EXPECT_EQ(LoadCause(nested(256), load), -1);
  EXPECT_EQ(LoadCause(nested(257), load), CArchiveException::genericException);

  // Storing stops at the same depth, so that nothing is written that cannot be read back.
  CObArray* root = new CObArray;
  CObArray* leaf = root;
  // Adds 256 arrays below the root, 257 in all. The root's first element therefore heads a tree of
  // 256, which is stored and must equal nested(256), while storing the root itself goes one level
  // too deep.
  for (int i = 1; i < 257; ++i) {
    leaf->Add(new CObArray);
    leaf = static_cast<CObArray*>(leaf->GetAt(0));
  }
  leaf->Add(nullptr);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << root->GetAt(0); }), nested(256));
  try {
    StoreBytes([&](CArchive& ar) { ar << root; });
    FAIL() << "a tree too deep to load was stored";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::genericException);
  }
  Tree::Delete(root);
}

TEST(Archive, RefusesTheWrongDirectionAndUseAfterClose) {
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  uint32_t value;
  try {
    storing >> value;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
  }
  storing.Close();
  // Close detaches the archive from the file, and the archive cannot be used in either direction
  // afterwards. The file itself stays with the test.
  EXPECT_EQ(storing.GetFile(), nullptr);
  EXPECT_THROW(storing << value, CArchiveException);

  // The reverse case: a store into a loading archive is refused even though the data has a byte
  // left.
  EXPECT_EQ(LoadCause({0x00}, [](CArchive& ar) { ar << uint8_t(1); }), CArchiveException::readOnly);
}

TEST(Archive, LoadingGivesBackWhatItReadAhead) {
  // Closing a loading archive leaves the file right behind the bytes consumed, so the next
  // reader of the file starts there.
  Bytes bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  {
    CArchive ar(&file, CArchive::load);
    uint16_t first;
    ar >> first;
    // The first two bytes are 00 and 01, low byte first.
    EXPECT_EQ(first, 0x0100);
    ar.Close();
  }
  // The archive fills its buffer with more than it was asked for, so Close has to move the file
  // back to just after the 2 bytes used.
  EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(Archive, LargeBlocksPassAroundTheBuffer) {
  Bytes block(10000);
  // Multiplying by 7 runs through all 256 byte values before repeating, so a block that is shifted
  // or written out of order does not compare equal.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  const Bytes stored = StoreBytes([&](CArchive& ar) {
    // This byte is still waiting when the large block arrives and must reach the file ahead of it.
    // The byte after the block checks that small writes carry on at the right place.
    ar << uint8_t(1);
    ar.Write(block.data(), static_cast<UINT>(block.size()));
    ar << uint8_t(2);
  });
  ASSERT_EQ(stored.size(), block.size() + 2);
  LoadBytes(stored, [&](CArchive& ar) {
    uint8_t head, tail;
    Bytes read(block.size());
    ar >> head;
    ar.ReadExact(read.data(), static_cast<UINT>(read.size()));
    ar >> tail;
    EXPECT_EQ(head, 1);
    EXPECT_EQ(read, block);
    EXPECT_EQ(tail, 2);
    // At the end of the data Read reports 0 bytes, whereas the extraction operators raise
    // endOfFile.
    EXPECT_EQ(ar.Read(read.data(), 1), 0u);
  });
}

TEST(Archive, StringListsAndArraysRoundTrip) {
  CStringList list;
  list.AddTail("one");
  list.AddTail(CString('z', 300));
  CStringArray array;
  array.Add("");
  array.Add("two");
  // The list and the array follow each other with nothing between them, so each must read back
  // exactly the bytes it wrote.
  const Bytes stored = StoreBytes([&](CArchive& ar) {
    list.Serialize(ar);
    array.Serialize(ar);
  });
  // In order: the list's count 2, "one" 1 + 3, the long string 3 + 300, the array's count 2, the
  // empty string 1, and "two" 1 + 3, which makes 316.
  EXPECT_EQ(stored.size(), 2 + 4 + 303 + 2 + 1 + 4u);
  CStringList listBack;
  CStringArray arrayBack;
  LoadBytes(stored, [&](CArchive& ar) {
    listBack.Serialize(ar);
    arrayBack.Serialize(ar);
  });
  ASSERT_EQ(listBack.GetCount(), 2);
  EXPECT_EQ(listBack.GetTail().GetLength(), 300);
  ASSERT_EQ(arrayBack.GetSize(), 2);
  EXPECT_STREQ(arrayBack[1], "two");
}

}  // namespace
