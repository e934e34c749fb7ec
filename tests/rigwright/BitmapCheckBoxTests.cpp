// The picture check box of the Z-offset lock, under Wine: the picture follows
// the check state on every paint, and the box frees the pictures it loaded
// and nothing else.
#include <gtest/gtest.h>

#include "framework/AfxImages.h"
#include "rigwright/BitmapCheckBox.h"

namespace {

constexpr UINT kDialog = 100;
constexpr int kLock = 1001;

HINSTANCE ExeModule() { return ::GetModuleHandleW(nullptr); }

class BitmapCheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(ExeModule());
        ASSERT_TRUE(dialog.Create(kDialog, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // Repaints the box now and returns the picture it shows.
    HBITMAP PaintedPicture(CButton& box)
    {
        box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return box.GetBitmap();
    }

    CDialog dialog;
};

TEST_F(BitmapCheckBoxTest, IsACheckBoxOfItsOwnClass)
{
    CBitmapCheckBox box;
    EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CBitmapCheckBox");
    EXPECT_EQ(box.GetRuntimeClass()->GetBaseClass(), RUNTIME_CLASS(CButton));
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CButton)));
}

TEST_F(BitmapCheckBoxTest, EachPaintShowsThePictureOfTheCheckState)
{
    CBitmapCheckBox box;
    ASSERT_TRUE(box.SubclassDlgItem(kLock, &dialog));
    box.LoadBitmaps(ExeModule());

    box.SetCheck(BST_UNCHECKED);
    const HBITMAP unchecked = PaintedPicture(box);
    box.SetCheck(BST_CHECKED);
    const HBITMAP checked = PaintedPicture(box);
    ASSERT_NE(unchecked, nullptr);
    ASSERT_NE(checked, nullptr);
    EXPECT_NE(unchecked, checked);

    box.SetCheck(BST_INDETERMINATE);
    ASSERT_EQ(box.GetCheck(), BST_INDETERMINATE);
    EXPECT_EQ(PaintedPicture(box), unchecked) << "indeterminate shows the unchecked picture";
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(PaintedPicture(box), checked);

    // A click changes the state and repaints: the other picture, with no
    // help from the dialog (checked -> indeterminate -> unchecked -> checked).
    box.SetCheck(BST_UNCHECKED);
    PaintedPicture(box);
    box.SendMessage(BM_CLICK);
    ::UpdateWindow(box.m_hWnd);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    EXPECT_EQ(box.GetBitmap(), checked);
}

TEST_F(BitmapCheckBoxTest, PicturesThatCannotBeLoadedLeaveTheBoxWithoutOne)
{
    CBitmapCheckBox box;
    ASSERT_TRUE(box.SubclassDlgItem(kLock, &dialog));
    box.LoadBitmaps(::GetModuleHandleW(L"kernel32.dll")); // a module without the pictures
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(PaintedPicture(box), nullptr);
    box.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(PaintedPicture(box), nullptr);
}

TEST_F(BitmapCheckBoxTest, FreesItsOwnPicturesAndNothingElse)
{
    HBITMAP unchecked = nullptr, checked = nullptr;
    {
        CBitmapCheckBox box;
        ASSERT_TRUE(box.SubclassDlgItem(kLock, &dialog));
        box.LoadBitmaps(ExeModule());
        box.SetCheck(BST_UNCHECKED);
        unchecked = PaintedPicture(box);
        box.SetCheck(BST_CHECKED);
        checked = PaintedPicture(box);
        ASSERT_EQ(::GetObjectType(unchecked), static_cast<DWORD>(OBJ_BITMAP));
        ASSERT_EQ(::GetObjectType(checked), static_cast<DWORD>(OBJ_BITMAP));
    }
    EXPECT_EQ(::GetObjectType(unchecked), 0u) << "the unchecked picture outlived its box";
    EXPECT_EQ(::GetObjectType(checked), 0u) << "the checked picture outlived its box";

    // A box whose pictures were never loaded deletes nothing, not even the
    // picture that someone else put on the button.
    HBITMAP someoneElses = ::CreateBitmap(16, 16, 1, 32, nullptr);
    ASSERT_NE(someoneElses, nullptr);
    {
        CBitmapCheckBox box;
        ASSERT_TRUE(box.SubclassDlgItem(kLock, &dialog));
        box.SetBitmap(someoneElses);
    }
    EXPECT_EQ(::GetObjectType(someoneElses), static_cast<DWORD>(OBJ_BITMAP));
    ::DeleteObject(someoneElses);
}

} // namespace
