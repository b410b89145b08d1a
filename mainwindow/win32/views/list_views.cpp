#include "mainwindow/win32/views/list_views.h"

#include <commctrl.h>

#include <algorithm>

#include "mainwindow/form/accessible_texts.h"
#include "mainwindow/win32/views/enter_key.h"
#include "mainwindow/win32/views/text_views.h"
#include "platform/windows/wide_text.h"
#include "resources/art/folder_art.h"
#include "toolkit/win32/dialog_units.h"

namespace bastrel::win32 {

namespace {

constexpr int indentPerLevel = 8;
constexpr int iconGap = 2;

// The scale of the program's pictures for the screen's dots per inch.
art::PictureScale pictureScale() {
    return art::pictureScaleFor(screenDpi() / 96.0);
}

// The program's own picture of a folder, open or closed, drawn for the screen's scale, as
// an icon of that size: drawn at it, each of its pixels is one of the screen's.
HICON folderIcon(bool open) {
    const art::Pixels pixels = art::folderPicture(open, pictureScale());
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = pixels.width;
    header.bV5Height = -pixels.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = ::GetDC(nullptr);
    const HBITMAP colour = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                              DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (colour == nullptr) {
        return nullptr;
    }
    // Transparent pixels are black with no alpha, so the colour bitmap is premultiplied too.
    std::copy(pixels.argb.begin(), pixels.argb.end(), static_cast<std::uint32_t*>(bits));
    const HBITMAP mask = ::CreateBitmap(pixels.width, pixels.height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    const HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return icon;
}

int iconSizeOf(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

}  // namespace

DriveListView::DriveListView(form::DriveList& list, ViewHost& host, HWND parent, int id, RECT place)
    : list_(list), host_(host), id_(id) {
    const int closedHeight = place.bottom - place.top;
    RECT dropped = place;
    dropped.bottom = place.top + closedHeight * 12;
    create(parent, id, L"COMBOBOX", WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
           dropped);
    setClosedComboHeight(control_, closedHeight);
    list_.attach(this);
}

void DriveListView::showRows(const form::RowSource& rows) {
    ::SendMessageW(control_, CB_RESETCONTENT, 0, 0);
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        ::SendMessageW(control_, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(wideFromUtf8(rows.rowText(row)).c_str()));
    }
}

void DriveListView::showCurrent(std::size_t row) {
    ::SendMessageW(control_, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// A drive is chosen when the user picks it from the open list, or steps to it with the arrow
// keys while the list is closed; moving through the open list chooses nothing yet.
void DriveListView::command(WORD code) {
    if (code == CBN_DROPDOWN) {
        list_.userOpensList();
        return;
    }
    const bool dropped = ::SendMessageW(control_, CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
        const LRESULT row = ::SendMessageW(control_, CB_GETCURSEL, 0, 0);
        if (row >= 0) {
            host_.postPick(id_, static_cast<std::size_t>(row));
        }
    }
}

void RowsView::createList(HWND parent, int id, RECT place, int rowHeight) {
    rowHeight_ = rowHeight;
    create(parent, id, L"LISTBOX",
           WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY | LBS_NODATA | LBS_OWNERDRAWFIXED |
               LBS_NOINTEGRALHEIGHT,
           WS_EX_CLIENTEDGE, place);
    // The height that the window's WM_MEASUREITEM could not yet give during the creation.
    ::SendMessageW(control_, LB_SETITEMHEIGHT, 0, rowHeight_);
}

void RowsView::showRows(const form::RowSource& rows) {
    rows_ = &rows;
    ::SendMessageW(control_, LB_SETCOUNT, rows.rowCount(), 0);
    ::InvalidateRect(control_, nullptr, TRUE);
}

long RowsView::rowCount() const {
    return rows_ == nullptr ? 0 : static_cast<long>(rows_->rowCount());
}

std::wstring RowsView::rowName(long row) const {
    return wideFromUtf8(rows_->rowText(static_cast<std::size_t>(row)));
}

void RowsView::showCurrent(std::size_t row) {
    ::SendMessageW(control_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void RowsView::measureItem(MEASUREITEMSTRUCT& item) {
    item.itemHeight = static_cast<UINT>(rowHeight_);
}

void RowsView::drawItem(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(item.hDC, &item.rcItem,
               ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (rows_ != nullptr && item.itemID != static_cast<UINT>(-1) &&
        item.itemID < rows_->rowCount()) {
        ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ::SetBkMode(item.hDC, TRANSPARENT);
        const HGDIOBJ previous = ::SelectObject(item.hDC, dialogFont());
        drawRow(item.hDC, item.rcItem, item.itemID);
        ::SelectObject(item.hDC, previous);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        ::DrawFocusRect(item.hDC, &item.rcItem);
    }
}

void RowsView::drawRow(HDC dc, RECT area, std::size_t row) const {
    area.left += 2;
    const std::wstring text = wideFromUtf8(rows_->rowText(row));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

FolderListView::FolderListView(form::FolderList& list, HWND parent, int id, RECT place)
    : list_(list),
      openIcon_(folderIcon(true)),
      closedIcon_(folderIcon(false)),
      iconSize_(iconSizeOf(openIcon_)) {
    // The rows are as high as the text or the picture, whichever is higher.
    createList(parent, id, place, std::max(lineHeight(dialogFont()), iconSize_));
    ::SetWindowSubclass(control_, subclass, 1, reinterpret_cast<DWORD_PTR>(this));
    list_.attach(this);
}

FolderListView::~FolderListView() {
    list_.attach(nullptr);
    if (::IsWindow(control_)) {
        ::RemoveWindowSubclass(control_, subclass, 1);
    }
    for (const HICON icon : {openIcon_, closedIcon_}) {
        if (icon != nullptr) {
            ::DestroyIcon(icon);
        }
    }
}

void FolderListView::command(WORD code) {
    if (code == LBN_DBLCLK) {
        openCurrent();
    }
}

std::wstring FolderListView::rowDescription(long row) const {
    const auto at = static_cast<std::size_t>(row);
    return wideFromUtf8(form::folderRowDescription(rows_->rowDepth(at), rows_->rowOpen(at)));
}

long FolderListView::rowOpenState(long row) const {
    return rows_->rowOpen(static_cast<std::size_t>(row)) ? STATE_SYSTEM_EXPANDED
                                                         : STATE_SYSTEM_COLLAPSED;
}

void FolderListView::openCurrent() {
    const LRESULT row = ::SendMessageW(control_, LB_GETCURSEL, 0, 0);
    if (row >= 0) {
        list_.userOpened(static_cast<std::size_t>(row));
    }
}

void FolderListView::drawRow(HDC dc, RECT area, std::size_t row) const {
    area.left += 2 + rows_->rowDepth(row) * ::MulDiv(indentPerLevel, screenDpi(), 96);
    const HICON icon = rows_->rowOpen(row) ? openIcon_ : closedIcon_;
    if (icon != nullptr) {
        const int top = area.top + (area.bottom - area.top - iconSize_) / 2;
        ::DrawIconEx(dc, area.left, top, icon, iconSize_, iconSize_, 0, nullptr, DI_NORMAL);
        area.left += iconSize_ + iconGap;
    }
    const std::wstring text = wideFromUtf8(rows_->rowText(row));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LRESULT CALLBACK FolderListView::subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
    if (const auto answer = answerEnterKey(window, message, wParam, lParam, [data] {
            reinterpret_cast<FolderListView*>(data)->openCurrent();
        })) {
        return *answer;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

FileListView::FileListView(form::FileList& list, HWND parent, int id, RECT place) : list_(list) {
    createList(parent, id, place, lineHeight(dialogFont()));
    list_.attach(this);
}

}  // namespace bastrel::win32
