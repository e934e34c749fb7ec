// GDI object wrappers, CPngImage and ATL::CImage on GDI+.
#include "framework/AfxImages.h"

#include <shlwapi.h>

#include <cwctype>
#include <memory>
#include <vector>

// --- GDI objects ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // Refuses when a handle is already held, so the loaders delete the old one first.
    if (!hObject || m_hObject) return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Detached first, so the wrapper is empty even when the deletion fails.
    return ::DeleteObject(Detach());
}

// --- GDI+ ------------------------------------------------------------------------------

bool AfxEnsureGdiplus()
{
    // GDI+ is started at most once and the result is cached, so a failed start is not retried.
    static bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

namespace {

// A 32-bit top-down DIB section holding the image's pixels as ARGB.
HBITMAP BitmapFromGdiplus(Gdiplus::Bitmap& image)
{
    if (image.GetLastStatus() != Gdiplus::Ok) return nullptr;
    UINT width = image.GetWidth(), height = image.GetHeight();
    if (width == 0 || height == 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the section top-down, matching GDI+'s row order from Scan0.
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!hBitmap) return nullptr;
    Gdiplus::BitmapData data{};
    data.Width = width;
    data.Height = height;
    // Rows of 32-bit pixels need no padding, so the stride is the width times 4.
    data.Stride = static_cast<INT>(width * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = bits;
    Gdiplus::Rect rect(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    // With ImageLockModeUserInputBuf, GDI+ writes the converted pixels straight into the section's
    // memory; UnlockBits then releases the lock.
    if (image.LockBits(&rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                       &data) != Gdiplus::Ok) {
        ::DeleteObject(hBitmap);
        return nullptr;
    }
    image.UnlockBits(&data);
    return hBitmap;
}

HBITMAP BitmapFromBytes(const BYTE* bytes, UINT size)
{
    if (!bytes || size == 0 || !AfxEnsureGdiplus()) return nullptr;
    IStream* stream = ::SHCreateMemStream(bytes, size);
    if (!stream) return nullptr;
    HBITMAP hBitmap = nullptr;
    {
        // The bitmap is scoped so that it is destroyed before the stream it reads from is
        // released.
        Gdiplus::Bitmap image(stream);
        hBitmap = BitmapFromGdiplus(image);
    }
    stream->Release();
    return hBitmap;
}

bool FindEncoder(REFGUID format, CLSID& clsid)
{
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<BYTE> buffer(size);
    // The buffer holds the ImageCodecInfo array followed by the strings it points into, hence the
    // byte count from GetImageEncodersSize.
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (IsEqualGUID(codecs[i].FormatID, format)) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

GUID FormatFromExtension(LPCWSTR fileName)
{
    // PathFindExtensionW returns the terminator when there is no extension, which gives an empty
    // string and so PNG.
    LPCWSTR dot = ::PathFindExtensionW(fileName);
    std::wstring ext(dot ? dot : L"");
    // Example: Photo.JPEG gives .jpeg and JPEG; any unknown extension falls back to PNG.
    for (auto& ch : ext) ch = static_cast<wchar_t>(std::towlower(ch));
    if (ext == L".bmp") return Gdiplus::ImageFormatBMP;
    if (ext == L".jpg" || ext == L".jpeg") return Gdiplus::ImageFormatJPEG;
    if (ext == L".gif") return Gdiplus::ImageFormatGIF;
    return Gdiplus::ImageFormatPNG;
}

} // namespace

// --- CPngImage ---------------------------------------------------------------------------

BOOL CPngImage::Load(UINT uiResID, HINSTANCE hinstRes) { return Load(MAKEINTRESOURCEW(uiResID), hinstRes); }

BOOL CPngImage::Load(LPCWSTR lpszResourceName, HINSTANCE hinstRes)
{
    // Without a module, the one holding the PNG resource is looked up.
    if (!hinstRes) hinstRes = AfxFindResourceHandle(lpszResourceName, L"PNG");
    HRSRC resource = ::FindResourceW(hinstRes, lpszResourceName, L"PNG");
    if (!resource) return FALSE;
    HGLOBAL loaded = ::LoadResource(hinstRes, resource);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    // A resource that fails to load gives null bytes, which LoadFromBuffer rejects.
    return LoadFromBuffer(static_cast<const BYTE*>(bytes), ::SizeofResource(hinstRes, resource));
}

BOOL CPngImage::LoadFromFile(LPCWSTR lpszPath)
{
    if (!lpszPath || !AfxEnsureGdiplus()) return FALSE;
    HBITMAP hBitmap = nullptr;
    {
        Gdiplus::Bitmap image(lpszPath);
        hBitmap = BitmapFromGdiplus(image);
    }
    if (!hBitmap) return FALSE;
    // The old bitmap goes only after the new one is made, so a failed load keeps the current
    // image.
    DeleteObject();
    return Attach(hBitmap);
}

BOOL CPngImage::LoadFromBuffer(const BYTE* lpBuffer, UINT uiSize)
{
    HBITMAP hBitmap = BitmapFromBytes(lpBuffer, uiSize);
    if (!hBitmap) return FALSE;
    DeleteObject();
    return Attach(hBitmap);
}

// --- ATL::CImage ------------------------------------------------------------------------

namespace ATL {

CImage::~CImage() { Destroy(); }

void CImage::Attach(HBITMAP hBitmap, DIBOrientation)
{
    // Attach takes ownership and frees any bitmap held before.
    Destroy();
    m_hBitmap = hBitmap;
}

HBITMAP CImage::Detach()
{
    while (m_nDCRefCount > 0) ReleaseDC();
    HBITMAP hBitmap = m_hBitmap;
    m_hBitmap = nullptr;
    return hBitmap;
}

void CImage::Destroy()
{
    if (HBITMAP hBitmap = Detach()) ::DeleteObject(hBitmap);
}

int CImage::GetWidth() const
{
    BITMAP bm{};
    // 0 when no bitmap is held or GetObjectW fails.
    return m_hBitmap && ::GetObjectW(m_hBitmap, sizeof bm, &bm) ? bm.bmWidth : 0;
}

int CImage::GetHeight() const
{
    BITMAP bm{};
    return m_hBitmap && ::GetObjectW(m_hBitmap, sizeof bm, &bm) ? bm.bmHeight : 0;
}

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD)
{
    Destroy();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = nHeight; // bottom-up, as the framework makes them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(nBPP);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    return m_hBitmap != nullptr;
}

HDC CImage::GetDC() const
{
    if (!m_hBitmap) return nullptr;
    // The first caller creates a memory DC with the bitmap selected and saves the old bitmap;
    // later callers share that DC.
    if (m_nDCRefCount++ == 0) {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    }
    return m_hDC;
}

void CImage::ReleaseDC() const
{
    // Extra releases are ignored.
    if (m_nDCRefCount <= 0) return;
    // The last release puts the old bitmap back and deletes the DC.
    if (--m_nDCRefCount == 0) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_hOldBitmap = nullptr;
    }
}

HRESULT CImage::Load(LPCWSTR pszFileName)
{
    CPngImage image;
    if (!image.LoadFromFile(pszFileName)) return E_FAIL;
    // Detach hands over the bitmap so that CPngImage's destructor does not delete it.
    Attach(image.Detach());
    return S_OK;
}

HRESULT CImage::Save(LPCWSTR pszFileName, REFGUID guidFileType) const
{
    if (!m_hBitmap || !pszFileName) return E_FAIL;
    if (!AfxEnsureGdiplus()) return E_FAIL;
    // GUID_NULL means the format comes from the file name's extension.
    GUID format = IsEqualGUID(guidFileType, GUID_NULL) ? FormatFromExtension(pszFileName) : guidFileType;
    CLSID encoder;
    if (!FindEncoder(format, encoder)) return E_FAIL;
    // FromHBITMAP makes a GDI+ bitmap from the handle, and unique_ptr deletes it on every return.
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromHBITMAP(m_hBitmap, nullptr));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return E_FAIL;
    return bitmap->Save(pszFileName, &encoder, nullptr) == Gdiplus::Ok ? S_OK : E_FAIL;
}

} // namespace ATL
