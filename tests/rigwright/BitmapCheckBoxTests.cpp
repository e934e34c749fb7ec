// The picture check box of the Z-offset lock, under Wine: the picture follows
// the check state on every paint, and the box frees the pictures it loaded
// and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "framework/AfxImages.h"
#include "rigwright/BitmapCheckBox.h"
#include "rigwright/ButtonImage.h"
#include "rigwright/res/RigwrightIds.h"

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

// A top-down 32-bit DIB section with the pixels (0xAARRGGBB) in one row.
HBITMAP MakeRow(std::initializer_list<std::uint32_t> pixels, std::uint32_t*& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(pixels.size());
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<std::uint32_t*>(memory);
    std::copy(pixels.begin(), pixels.end(), bits);
    return bitmap;
}

TEST(ButtonImage, TransparencyIsLaidOntoTheBackground)
{
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = MakeRow({0x00FF0000u, 0xFF00FF00u, 0x800000FFu}, bits);
    ASSERT_NE(bitmap, nullptr);
    FlattenOnto(bitmap, RGB(200, 100, 50));
    EXPECT_EQ(bits[0], 0xFFC86432u) << "a transparent pixel shows the background";
    EXPECT_EQ(bits[1], 0xFF00FF00u) << "an opaque pixel stays";
    EXPECT_EQ(bits[2], 0xFF643299u) << "a half-transparent pixel is blended";
    ::DeleteObject(bitmap);
}

TEST(ButtonImage, LoadedPicturesAreOpaqueOnTheButtonFace)
{
    HBITMAP picture = LoadButtonImage(IDP_UNLOCKED, ExeModule());
    ASSERT_NE(picture, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(::GetObjectW(picture, sizeof section, &section), static_cast<int>(sizeof section));
    // The lock pictures' top-left pixel is transparent.
    const std::uint32_t corner = *static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(corner, 0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face));
    ::DeleteObject(picture);
    EXPECT_EQ(LoadButtonImage(IDP_UNLOCKED, ::GetModuleHandleW(L"kernel32.dll")), nullptr);
}

} // namespace
