#pragma once

#include "mainwindow/form/drive_list.h"
#include "mainwindow/form/file_list.h"
#include "mainwindow/form/folder_list.h"
#include "mainwindow/win32/views/control_view.h"
#include "toolkit/win32/accessible_object.h"

namespace bastrel::win32 {

// Drive1: a drop-down list that shows the drives there are when it opens; the rows are the
// form's, filled in by the view.
class DriveListView : public ControlView, public form::ListView {
public:
    DriveListView(form::DriveList& list, ViewHost& host, HWND parent, int id, RECT place);
    ~DriveListView() override { list_.attach(nullptr); }

    void showRows(const form::RowSource& rows) override;
    void showCurrent(std::size_t row) override;
    void command(WORD code) override;
    void picked(std::size_t row) override { list_.userPicked(row); }

private:
    form::DriveList& list_;
    ViewHost& host_;
    int id_;
};

// A list box that holds no rows of its own: it draws the rows of the form's list control
// that it shows, and asks for only those (a file list may hold a million rows); it reads
// them to screen readers the same way, one asked-for row at a time.
class RowsView : public ControlView, public form::ListView, public AccessibleRows {
public:
    void showRows(const form::RowSource& rows) override;
    long rowCount() const override;
    std::wstring rowName(long row) const override;
    void showCurrent(std::size_t row) override;
    void measureItem(MEASUREITEMSTRUCT& item) override;
    void drawItem(const DRAWITEMSTRUCT& item) override;

protected:
    void createList(HWND parent, int id, RECT place, int rowHeight);

private:
    virtual void drawRow(HDC dc, RECT area, std::size_t row) const;

protected:
    const form::RowSource* rows_ = nullptr;
    int rowHeight_ = 0;
};

// Dir1: the folder chain, indented, then the subfolders; a double click or Enter opens one.
class FolderListView : public RowsView {
public:
    FolderListView(form::FolderList& list, HWND parent, int id, RECT place);
    ~FolderListView() override;

    void command(WORD code) override;
    std::wstring rowDescription(long row) const override;
    long rowOpenState(long row) const override;

private:
    void drawRow(HDC dc, RECT area, std::size_t row) const override;
    void openCurrent();
    static LRESULT CALLBACK subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    form::FolderList& list_;
    HICON openIcon_ = nullptr;
    HICON closedIcon_ = nullptr;
    int iconSize_ = 0;
};

// File1: one file name a line, one selectable at a time.
class FileListView : public RowsView {
public:
    FileListView(form::FileList& list, HWND parent, int id, RECT place);
    ~FileListView() override { list_.attach(nullptr); }

private:
    form::FileList& list_;
};

}  // namespace bastrel::win32
