// The picture check box of the Z-offset lock (see BitmapCheckBox.h).
#include "rigwright/BitmapCheckBox.h"

#include "framework/AfxImages.h"
#include "rigwright/res/RigwrightIds.h"

IMPLEMENT_DYNAMIC(CBitmapCheckBox, CButton)

BEGIN_MESSAGE_MAP(CBitmapCheckBox, CButton)
ON_WM_PAINT()
ON_MESSAGE(BM_SETCHECK, &CBitmapCheckBox::OnSetCheck)
END_MESSAGE_MAP()

CBitmapCheckBox::~CBitmapCheckBox()
{
    if (m_hBitmapUnchecked) ::DeleteObject(m_hBitmapUnchecked);
    if (m_hBitmapChecked) ::DeleteObject(m_hBitmapChecked);
}

void CBitmapCheckBox::LoadBitmaps(HINSTANCE module)
{
    CPngImage image;
    // Detach hands each bitmap to this box, which deletes it in the destructor, and frees the
    // CPngImage to load the second picture.
    if (image.Load(IDP_UNLOCKED, module)) m_hBitmapUnchecked = image.Detach();
    if (image.Load(IDP_LOCKED, module)) m_hBitmapChecked = image.Detach();
}

void CBitmapCheckBox::OnPaint()
{
    CPaintDC dc(this);
    const bool checked = GetCheck() == BST_CHECKED;
    // The image is set on every paint, just before the button draws, so it follows the current
    // state; indeterminate gets the unchecked picture.
    SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(checked ? m_hBitmapChecked : m_hBitmapUnchecked));
    CWnd::OnPaint();
}

LRESULT CBitmapCheckBox::OnSetCheck(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    // FALSE asks for a paint without erasing the background, and OnPaint then swaps in the picture
    // for the new state.
    Invalidate(FALSE);
    return result;
}
