/*
 * Checks the runtime class records and the exception classes that use them. The three sample
 * classes form one chain in which each uses a stronger macro pair: type information only, then
 * creation by default constructor, then serialization with a schema number. The tests walk that
 * chain with IsKindOf, create objects from a record or a name, and catch thrown exceptions through
 * their bases.
 */
#include "framework/core/object.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/exceptions.h"

namespace {

class CShapeItem : public CFwObject {
  DECLARE_DYNAMIC(CShapeItem)
};
IMPLEMENT_DYNAMIC(CShapeItem, CFwObject)

class CBoxItem : public CShapeItem {
  DECLARE_DYNCREATE(CBoxItem)
 public:
  // The initial value lets a test see that CreateObject really ran the constructor.
  int side = 7;
};
IMPLEMENT_DYNCREATE(CBoxItem, CShapeItem)

class CStoredBox : public CBoxItem {
  DECLARE_SERIAL(CStoredBox)
};
// The last argument is the schema number that the test reads back from m_wSchema.
IMPLEMENT_SERIAL(CStoredBox, CBoxItem, 3)

TEST(RuntimeClass, KindFollowsTheBaseChain) {
  CStoredBox box;
  CShapeItem shape;
  EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CStoredBox)));
  EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CBoxItem)));
  EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CShapeItem)));
  EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CFwObject)));
  // The walk goes from a class up to its bases, so a base object is not of a derived kind.
  EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CBoxItem)));
  EXPECT_FALSE(box.IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CStoredBox");
  EXPECT_TRUE(box.IsSerializable());
  // Being creatable is not enough: the class inherits from the same base but lacks the serial
  // macros.
  EXPECT_FALSE(CBoxItem().IsSerializable());
  EXPECT_EQ(RUNTIME_CLASS(CStoredBox)->m_wSchema, 3);
}

TEST(RuntimeClass, CreatesByClassAndByName) {
  // The caller owns the created object, hence the unique_ptr.
  std::unique_ptr<CFwObject> made(RUNTIME_CLASS(CBoxItem)->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CBoxItem)));
  EXPECT_EQ(static_cast<CBoxItem*>(made.get())->side, 7);

  std::unique_ptr<CFwObject> byName(CRuntimeClass::CreateObject("CStoredBox"));
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->GetRuntimeClass(), RUNTIME_CLASS(CStoredBox));

  // A class without a creation function and an unknown name give null.
  EXPECT_EQ(RUNTIME_CLASS(CShapeItem)->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchItem"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CShapeItem"), RUNTIME_CLASS(CShapeItem));
  EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
}

TEST(Exceptions, AreCaughtAsFrameworkExceptionsWithTheirCauses) {
  try {
    FwThrowFileException(CFileException::diskFull, 39, "/tmp/x.lay");
  } catch (const CException& e) {
    ASSERT_TRUE(e.IsKindOf(RUNTIME_CLASS(CFileException)));
    const auto& fe = static_cast<const CFileException&>(e);
    // Written as a plain number so that renumbering the causes makes the test fail.
    EXPECT_EQ(fe.m_cause, 13);
    EXPECT_EQ(fe.m_lOsError, 39);
    EXPECT_STREQ(fe.m_strFileName, "/tmp/x.lay");
  }
  try {
    FwThrowArchiveException(CArchiveException::badSchema);
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, 7);
  }
  // The memory exception is what a failing operator new may throw.
  EXPECT_THROW(FwThrowMemoryException(), std::bad_alloc);
  // The same throw must match both handlers, so the exception needs std::bad_alloc and CException
  // as bases.
  EXPECT_THROW(FwThrowMemoryException(), CException);
  EXPECT_THROW(FwThrowResourceException(), CResourceException);
  EXPECT_THROW(FwThrowUserException(), CUserException);
}

}  // namespace
