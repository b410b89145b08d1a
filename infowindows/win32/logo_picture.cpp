#include "infowindows/win32/logo_picture.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cstring>

#include "resources/art/picture_scale.h"
#include "resources/win32/resource_ids.h"
#include "toolkit/win32/window_class.h"

namespace bastrel::win32 {

namespace {

// GDI+ for the life of the program, started at the first picture.
bool startGdiplus() {
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

IStream* streamOfResource(int id) {
    const HRSRC found = ::FindResourceW(programInstance(), MAKEINTRESOURCEW(id), RT_RCDATA);
    if (found == nullptr) {
        return nullptr;
    }
    const DWORD size = ::SizeofResource(programInstance(), found);
    const void* bytes = ::LockResource(::LoadResource(programInstance(), found));
    const HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (bytes == nullptr || copy == nullptr) {
        return nullptr;
    }
    std::memcpy(::GlobalLock(copy), bytes, size);
    ::GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        ::GlobalFree(copy);
        return nullptr;
    }
    return stream;
}

}  // namespace

HBITMAP loadLogo() {
    return loadLogo(96);
}

HBITMAP loadLogo(int dpi) {
    if (!startGdiplus()) {
        return nullptr;
    }
    int resource = BASTREL_LOGO;
    switch (art::pictureScaleFor(dpi / 96.0)) {
        case art::PictureScale::oneAndHalf:
            resource = BASTREL_LOGO_150;
            break;
        case art::PictureScale::two:
            resource = BASTREL_LOGO_200;
            break;
        case art::PictureScale::one:
            break;
    }
    IStream* stream = streamOfResource(resource);
    if (stream == nullptr) {
        return nullptr;
    }
    Gdiplus::GpBitmap* picture = nullptr;
    HBITMAP bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &picture) == Gdiplus::Ok) {
        Gdiplus::DllExports::GdipCreateHBITMAPFromBitmap(picture, &bitmap, 0xFFFFFFFF);
        Gdiplus::DllExports::GdipDisposeImage(picture);
    }
    stream->Release();
    return bitmap;
}

}  // namespace bastrel::win32
