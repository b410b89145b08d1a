#pragma once

#include <QStringList>
#include <deque>
#include <memory>

#include "mainwindow/qt/main_window.h"
#include "platform/linux/file_system.h"
#include "platform/linux/folder_source.h"
#include "tests/support/files.h"
#include "tests/support/fixed_drives.h"
#include "tests/support/recording_link_opener.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temporary_folder.h"

namespace bastrel::testing {

// The Qt main window over the real file system of the working folder (or the file system
// and folders that the test gives), with scripted boxes.
struct QtWindowFixture {
    std::shared_ptr<ScriptedBoxes> messages;
    std::shared_ptr<RecordingLinkOpener> opener;
    std::shared_ptr<FileSystem> fileSystem;  // the real one when empty
    std::shared_ptr<FolderSource> folders;   // the real folders of the drives when empty
    std::unique_ptr<MainWindow> window;

    void create(std::vector<std::filesystem::path> drives = {"/"}, std::string separator = ".") {
        window.reset();
        messages = std::make_shared<ScriptedBoxes>();
        opener = std::make_shared<RecordingLinkOpener>();
        std::shared_ptr<FileSystem> files =
            fileSystem ? fileSystem : std::make_shared<LinuxFileSystem>();
        form::FormServices services;
        services.messages = messages;
        services.folders = folders ? folders
                                   : std::make_shared<LinuxFolderSource>(
                                         std::make_shared<FixedDrives>(std::move(drives)), files);
        services.fileSystem = files;
        services.linkOpener = opener;
        services.decimalSeparator = std::move(separator);
        window = std::make_unique<MainWindow>(std::move(services));
    }
    form::MainForm& form() { return window->form(); }
    // What the scripted boxes showed, box by box.
    QStringList prompts() const {
        QStringList texts;
        for (const ShownBox& box : messages->shown) {
            texts << QString::fromStdString(box.prompt);
        }
        return texts;
    }
    QStringList titles() const {
        QStringList texts;
        for (const ShownBox& box : messages->shown) {
            texts << QString::fromStdString(box.title);
        }
        return texts;
    }
    QList<int> styles() const {
        QList<int> values;
        for (const ShownBox& box : messages->shown) {
            values << box.style;
        }
        return values;
    }
    template <typename Widget>
    Widget* widget(std::string_view name) {
        return qobject_cast<Widget*>(window->control(name));
    }
};

}  // namespace bastrel::testing
