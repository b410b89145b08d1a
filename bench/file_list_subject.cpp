#include "bench/file_list_subject.h"

#include <mutex>
#include <set>
#include <thread>

#include "mainwindow/form/file_list.h"
#include "mainwindow/qt/wait_pump.h"
#include "platform/linux/drive_source.h"
#include "platform/linux/file_system.h"
#include "platform/linux/folder_reader.h"
#include "platform/linux/folder_source.h"
#include "selection/file_pattern.h"

namespace bastrel::bench {

namespace {

// The Linux adapter, with the threads that ask for hidden attributes written down.
class ThreadNotingFileSystem : public FileSystem {
public:
    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override {
        return std::make_unique<NotingCheck>(adapter_.hiddenCheckFor(folder), *this);
    }
    std::unique_ptr<HiddenAttributeCheck> hiddenCheckForOpen(const std::filesystem::path& folder,
                                                             int descriptor) override {
        return std::make_unique<NotingCheck>(adapter_.hiddenCheckForOpen(folder, descriptor),
                                             *this);
    }
    std::unique_ptr<OpenFolder> openFolder(const ChosenFolder& folder,
                                           std::error_code& error) override {
        return adapter_.openFolder(folder, error);
    }

    int threads() const {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(threads_.size());
    }

private:
    class NotingCheck : public HiddenAttributeCheck {
    public:
        NotingCheck(std::unique_ptr<HiddenAttributeCheck> check, ThreadNotingFileSystem& owner)
            : check_(std::move(check)), owner_(owner) {}
        bool isHidden(const std::string& name) const override {
            {
                const std::lock_guard lock(owner_.mutex_);
                owner_.threads_.insert(std::this_thread::get_id());
            }
            return check_->isHidden(name);
        }
        bool concurrent() const override { return check_->concurrent(); }

    private:
        std::unique_ptr<HiddenAttributeCheck> check_;
        ThreadNotingFileSystem& owner_;
    };

    LinuxFileSystem adapter_;
    mutable std::mutex mutex_;
    std::set<std::thread::id> threads_;
};

std::shared_ptr<FolderSource> folderSource(std::shared_ptr<FileSystem> files) {
    return std::make_shared<LinuxFolderSource>(std::make_shared<MountedDrives>(), std::move(files));
}

}  // namespace

// File1 as the program makes it: the Linux folders, read on a worker thread while the
// window's waiter waits.
struct FileListSubject::Parts {
    explicit Parts(const std::filesystem::path& folder)
        : list(folderSource(std::make_shared<LinuxFileSystem>()), windowWaiter(), folder) {}
    form::FileList list;
};

FileListSubject::FileListSubject(const std::filesystem::path& folder)
    : parts_(std::make_unique<Parts>(folder)) {}

FileListSubject::~FileListSubject() = default;

std::int64_t FileListSubject::setPattern(const QString& pattern) {
    parts_->list.setPattern(pattern.toStdString());
    return parts_->list.count();
}

std::int64_t FileListSubject::setFolder(const std::filesystem::path& folder) {
    parts_->list.setPath(folder);
    return parts_->list.count();
}

std::int64_t readMatchingFiles(const std::filesystem::path& folder, const QString& pattern) {
    LinuxFileSystem fileSystem;
    const FilePattern compiled(pattern.toStdString());
    return static_cast<std::int64_t>(listMatchingFiles(folder, compiled, false, fileSystem).size());
}

int attributeReadThreads(const std::filesystem::path& folder, const QString& pattern) {
    auto fileSystem = std::make_shared<ThreadNotingFileSystem>();
    form::FileList list(folderSource(fileSystem), windowWaiter(), folder);
    list.setPattern(pattern.toStdString());
    return fileSystem->threads();
}

}  // namespace bastrel::bench
