#pragma once

#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "controls/drive_source.h"
#include "link_opener.h"
#include "linux_file_system.h"
#include "main_window.h"
#include "progress_label.h"
#include "start_number_field.h"

namespace bastrel::testing {

struct ShownMessage {
    QString prompt;
    QString title;
    int style;
};

// Message boxes that a test answers: OK unless told otherwise.
class ScriptedMessages : public MessageBoxes {
public:
    std::deque<int> answers;
    std::vector<ShownMessage> shown;
    std::function<void()> whileShown;

    int show(const QString& prompt, const QString& title, int style) override {
        shown.push_back({prompt, title, style});
        if (whileShown) {
            whileShown();
        }
        if (answers.empty()) {
            return 1;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A fixed list of drives.
class FixedDrives : public DriveSource {
public:
    explicit FixedDrives(std::vector<std::filesystem::path> drives) : drives_(std::move(drives)) {}
    std::vector<std::filesystem::path> drives() override { return drives_; }

private:
    std::vector<std::filesystem::path> drives_;
};

class RecordingOpener : public LinkOpener {
public:
    std::vector<QUrl> opened;
    void open(const QUrl& url) override { opened.push_back(url); }
};

inline void writeFile(const std::filesystem::path& path, const std::string& content = {}) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh temporary folder that is also the working folder, where the window starts.
class WorkingFolder {
public:
    WorkingFolder() : path_(folder_.path().toStdString()) {
        if (folder_.isValid()) {
            std::filesystem::current_path(path_);
        }
    }
    bool isValid() const { return folder_.isValid(); }
    const std::filesystem::path& path() const { return path_; }

private:
    QTemporaryDir folder_;
    std::filesystem::path path_;
};

// A main window over the real file system with scripted message boxes.
struct WindowFixture {
    std::shared_ptr<ScriptedMessages> messages = std::make_shared<ScriptedMessages>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::unique_ptr<MainWindow> window;

    void create(std::vector<std::filesystem::path> drives = {"/"}, QString separator = ".") {
        window.reset();
        messages = std::make_shared<ScriptedMessages>();
        opener = std::make_shared<RecordingOpener>();
        MainWindowServices services;
        services.messages = messages;
        services.drives = std::make_shared<FixedDrives>(std::move(drives));
        services.fileSystem = std::make_shared<LinuxFileSystem>();
        services.linkOpener = opener;
        services.decimalSeparator = separator;
        window = std::make_unique<MainWindow>(std::move(services));
    }
    const MainWindowControls& c() const { return window->controls(); }
};

}  // namespace bastrel::testing
