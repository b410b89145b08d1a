#pragma once

#include <memory>
#include <optional>

#include "mainwindow/form/progress_announcements.h"
#include "rename/file_system.h"
#include "rename/rename_window.h"

namespace bastrel::form {

class MainForm;

// A rename run's view of the form: it reads the fields and lists and writes the progress
// label. Each file's calls are made on a worker thread while the window stays alive.
class RunWindow : public RenameWindow {
public:
    explicit RunWindow(MainForm& form);

    void run(FileSystem& fileSystem);

    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override;
    std::string prefixText() override;
    std::string startNumberText() override;
    std::string extensionText() override;
    CheckValue checkValue(AttributeBox box) override;
    const ChosenFolder& chosenFolder() override;
    std::int64_t entryCount() override;
    std::string entryAt(std::int64_t position) override;
    void showProgress(const std::string& text) override;
    bool yield() override;
    bool stopRequested() override;
    void refreshFileList() override;
    bool runFileCalls(std::function<void()> calls, EntryProgress& progress) override;
    std::shared_ptr<LateOutcomes> lateOutcomes() override;

private:
    MainForm& form_;
    ProgressAnnouncements announcements_;
};

}  // namespace bastrel::form
