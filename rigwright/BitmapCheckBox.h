#pragma once
// A check box that shows one of two pictures in place of its box and caption:
// one for checked, one for unchecked (and indeterminate). To the rest of the
// dialog it is an ordinary check box (BM_GETCHECK, BM_SETCHECK, BN_CLICKED).
#include "framework/AfxWin.h"

class CBitmapCheckBox : public CButton {
    DECLARE_DYNAMIC(CBitmapCheckBox)
public:
    CBitmapCheckBox() = default;
    // Frees the pictures it loaded.
    ~CBitmapCheckBox() override;

    // Loads the two pictures (PNG resources) from module. A picture that
    // cannot be loaded stays null: that state then shows no picture.
    void LoadBitmaps(HINSTANCE module);

protected:
    // Brings the picture in line with the check state, then lets the button
    // paint, so that a click shows the other picture with no help from the dialog.
    afx_msg void OnPaint();
    // The button draws a new check state at once, without a paint message
    // (a click sets the state this way too): the box asks for a paint, so
    // that the picture follows.
    afx_msg LRESULT OnSetCheck(WPARAM state, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    HBITMAP m_hBitmapUnchecked = nullptr;
    HBITMAP m_hBitmapChecked = nullptr;
};
