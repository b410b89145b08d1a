#include "bench/windows/window_subject.h"

#include <windows.h>

#include "bench/listed_run.h"
#include "mainwindow/win32/main_window.h"
#include "platform/windows/drive_source.h"
#include "platform/windows/file_system.h"
#include "platform/windows/folder_source.h"
#include "platform/windows/wide_text.h"
#include "toolkit/win32/message_loop.h"

namespace bastrel::bench {

namespace {

// The folder as the folder list would have opened it: its path and which folder it is.
ChosenFolder chosenFolderAt(const std::filesystem::path& folder) {
    WindowsFolderSource source(std::make_shared<LogicalDrives>());
    const std::optional<FolderListing> listing = source.readFolder(folder);
    return {folder, listing ? listing->identity : FolderIdentity{}};
}

void handlePending() {
    win32::handlePendingMessages();
}

}  // namespace

std::string renameThroughWindowsCore(const std::filesystem::path& folder,
                                     const std::vector<std::string>& names,
                                     const std::string& prefix) {
    WindowsFileSystem fileSystem;
    ListedRunWindow window(chosenFolderAt(folder), names, prefix, false);
    return runToTheEnd(window, fileSystem);
}

std::int64_t readerListing(const std::filesystem::path& folder) {
    WindowsFolderSource source(std::make_shared<LogicalDrives>());
    return static_cast<std::int64_t>(
        source.readMatchingFiles(folder, FilePattern("*.jpg"), false).size());
}

struct WindowSubject::Parts {
    std::shared_ptr<AnsweringMessages> messages = std::make_shared<AnsweringMessages>();
    std::unique_ptr<win32::MainWindow> window;
    form::MainForm& form() const { return window->form(); }
    // The edit field of oldname, a combo box.
    HWND patternEdit() const {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(window->control("oldname"), &info);
        return info.hwndItem;
    }
};

WindowSubject::WindowSubject() : parts_(std::make_unique<Parts>()) {
    form::FormServices services = win32::systemServices();
    services.messages = parts_->messages;
    parts_->window = std::make_unique<win32::MainWindow>(std::move(services));
    parts_->window->show();
    handlePending();
}

WindowSubject::~WindowSubject() {
    parts_->window.reset();
    MSG quit{};
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void WindowSubject::openFolder(const std::filesystem::path& folder) {
    parts_->form().Dir1.setPath(folder);
    handlePending();
}

void WindowSubject::focusPatternStart() {
    const HWND edit = parts_->patternEdit();
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
    handlePending();
}

void WindowSubject::typeInPattern(bool backspace) {
    ::SendMessageW(parts_->patternEdit(), WM_CHAR, backspace ? VK_BACK : L'*', 1);
    handlePending();
}

std::string WindowSubject::filePattern() {
    return parts_->form().File1.pattern();
}

std::int64_t WindowSubject::listedFiles() {
    return parts_->form().File1.count();
}

std::string WindowSubject::renameAll(const std::string& prefix) {
    const HWND newname1 = parts_->window->control("newname1");
    ::SetWindowTextW(newname1, wideFromUtf8(prefix).c_str());
    if (parts_->form().newname1.text() != prefix) {
        return "newname1 did not take the prefix";
    }
    ::SendMessageW(parts_->window->control("Command1"), BM_CLICK, 0, 0);
    handlePending();
    return {};
}

int WindowSubject::boxesShown() const {
    return parts_->messages->shown;
}

std::string WindowSubject::progressText() {
    return parts_->form().Label2.text();
}

}  // namespace bastrel::bench
