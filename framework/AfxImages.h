#pragma once
// Bitmaps and images: the framework's GDI object wrappers, CPngImage (PNG
// resources and files to bitmaps) and ATL::CImage (bitmaps to PNG files), on
// GDI+.
#include "framework/AfxWin.h"

#include <objidl.h>
#include <gdiplus.h>

class FRAMEWORK_API CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override; // deletes the object it still holds

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class FRAMEWORK_API CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
    // Hands the bitmap over: the caller (or the control it is given to) owns it.
    HBITMAP Detach() { return static_cast<HBITMAP>(CGdiObject::Detach()); }
    int GetBitmap(BITMAP* pBitMap) const { return ::GetObjectW(m_hObject, sizeof(BITMAP), pBitMap); }
};

// A PNG made into a 32-bit bitmap (alpha kept, not premultiplied).
class FRAMEWORK_API CPngImage : public CBitmap {
public:
    // From a resource of type "PNG"; hinstRes null: the current resource handle.
    BOOL Load(UINT uiResID, HINSTANCE hinstRes = nullptr);
    BOOL Load(LPCWSTR lpszResourceName, HINSTANCE hinstRes = nullptr);
    BOOL LoadFromFile(LPCWSTR lpszPath);
    BOOL LoadFromBuffer(const BYTE* lpBuffer, UINT uiSize);
};

// Starts GDI+ once for the process (it stays up until the process ends).
FRAMEWORK_API bool AfxEnsureGdiplus();

namespace ATL {

class FRAMEWORK_API CImage {
public:
    enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };

    CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage(); // destroys the bitmap it still holds

    void Attach(HBITMAP hBitmap, DIBOrientation eOrientation = DIBOR_DEFAULT);
    HBITMAP Detach();
    void Destroy();
    bool IsNull() const { return m_hBitmap == nullptr; }
    operator HBITMAP() const { return m_hBitmap; }
    int GetWidth() const;
    int GetHeight() const;
    BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
    HDC GetDC() const;
    void ReleaseDC() const;

    HRESULT Load(LPCWSTR pszFileName);
    // guidFileType: Gdiplus::ImageFormatPNG, ImageFormatBMP, ...; GUID_NULL
    // chooses by the file's extension.
    HRESULT Save(LPCWSTR pszFileName, REFGUID guidFileType = GUID_NULL) const;

private:
    HBITMAP m_hBitmap = nullptr;
    mutable HDC m_hDC = nullptr;
    mutable HGDIOBJ m_hOldBitmap = nullptr;
    mutable int m_nDCRefCount = 0;
};

} // namespace ATL
using ATL::CImage;
