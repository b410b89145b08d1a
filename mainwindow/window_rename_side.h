#pragma once

#include "rename_window.h"

namespace bastrel {

class MainWindow;

// A rename run's view of the main window: it reads the fields and lists and writes
// the progress label.
class WindowRenameSide : public RenameWindow {
public:
    explicit WindowRenameSide(MainWindow& window) : window_(window) {}

    int messageBox(std::string_view prompt, std::string_view title, int style) override;
    std::string prefixText() override;
    std::string startNumberText() override;
    std::string extensionText() override;
    CheckValue checkValue(int box) override;
    ChosenFolder chosenFolder() override;
    std::int64_t entryCount() override;
    std::string entryAt(std::int64_t position) override;
    void showProgress(const std::string& text) override;
    void yield() override;
    bool stopRequested() override;
    void refreshFileList() override;

private:
    MainWindow& window_;
};

}  // namespace bastrel
