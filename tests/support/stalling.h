#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "rename/file_system.h"
#include "selection/folder_source.h"
#ifdef _WIN32
#include "platform/windows/file_system.h"
#include "platform/windows/folder_source.h"
#else
#include "platform/linux/file_system.h"
#include "platform/linux/folder_source.h"
#endif
#include "tests/support/fixed_drives.h"
#include "tests/support/gate.h"

namespace bastrel::testing {

// The real file system, of which the next call of a kind waits at a gate, as a file system
// that stops answering would. What a call that waits uses is shared with it, so that it may
// go on after the test has let go of the file system.
class StallingFileSystem : public FileSystem {
public:
    enum class Call { none, hiddenCheck, readAttributes, setAttributes, move };

    // The next call of the kind waits, after `letThrough` calls of it have gone on.
    void stallNext(Call call, int letThrough = 0) {
        const std::lock_guard lock(state_->mutex);
        state_->stalled = call;
        state_->letThrough = letThrough;
    }
    // Lets every call that waits go on; the gate also opens when the last holder lets go.
    void release() { state_->gate->open(); }
    // Whether a call began to wait within the time.
    bool stalled(std::chrono::milliseconds within) { return state_->gate->reached(within); }

    std::unique_ptr<HiddenAttributeCheck> hiddenCheckFor(
        const std::filesystem::path& folder) override {
        state_->stallIf(Call::hiddenCheck);
        return real_.hiddenCheckFor(folder);
    }
    std::unique_ptr<OpenFolder> openFolder(const ChosenFolder& folder,
                                           std::error_code& error) override {
        std::unique_ptr<OpenFolder> open = real_.openFolder(folder, error);
        if (!open) {
            return nullptr;
        }
        return std::make_unique<Folder>(std::move(open), state_);
    }

private:
    struct State {
        std::mutex mutex;
        Call stalled = Call::none;
        int letThrough = 0;
        SharedGate gate;

        void stallIf(Call call) {
            {
                const std::lock_guard lock(mutex);
                if (stalled != call) {
                    return;
                }
                if (letThrough > 0) {
                    --letThrough;
                    return;
                }
                stalled = Call::none;
            }
            gate->pass();
        }
    };

    class Folder : public OpenFolder {
    public:
        Folder(std::unique_ptr<OpenFolder> real, std::shared_ptr<State> state)
            : real_(std::move(real)), state_(std::move(state)) {}
        const ChosenFolder& chosen() const override { return real_->chosen(); }
        std::error_code check() override { return real_->check(); }
        std::unique_ptr<EntryAttributes> readAttributes(const std::string& name,
                                                        AttributeWord planned) override {
            state_->stallIf(Call::readAttributes);
            return real_->readAttributes(name, planned);
        }
        std::error_code setAttributes(const std::string& name, AttributeWord word,
                                      EntryAttributes* known) override {
            state_->stallIf(Call::setAttributes);
            return real_->setAttributes(name, word, known);
        }
        std::error_code moveNoReplace(const std::string& from, const std::string& to) override {
            state_->stallIf(Call::move);
            return real_->moveNoReplace(from, to);
        }

    private:
        std::unique_ptr<OpenFolder> real_;
        std::shared_ptr<State> state_;
    };

#ifdef _WIN32
    WindowsFileSystem real_;
#else
    LinuxFileSystem real_;
#endif
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The real folders of the drives, of which a test may slow or hold the calls: `before` runs
// on the calling thread (a worker of the form) ahead of each call but drives().
class StallingFolderSource : public FolderSource {
public:
    enum class Call { answers, readFolder, readMatchingFiles };
    using Hook = std::function<void(Call, const std::filesystem::path&)>;

    StallingFolderSource(std::vector<std::filesystem::path> drives,
                         std::shared_ptr<FileSystem> files)
#ifdef _WIN32
        : real_(std::make_shared<FixedDrives>(std::move(drives))) {
        (void)files;
    }
#else
        : real_(std::make_shared<FixedDrives>(std::move(drives)), std::move(files)) {
    }
#endif

    // Calls that have already begun keep the hook they began with.
    void setBefore(Hook hook) {
        const std::lock_guard lock(mutex_);
        before_ = std::make_shared<const Hook>(std::move(hook));
    }

    std::vector<std::filesystem::path> drives() override {
        return real_.drives();
    }
    bool answers(const std::filesystem::path& folder) override {
        runBefore(Call::answers, folder);
        return real_.answers(folder);
    }
    std::optional<FolderListing> readFolder(const std::filesystem::path& folder) override {
        runBefore(Call::readFolder, folder);
        return real_.readFolder(folder);
    }
    NameList readMatchingFiles(const std::filesystem::path& folder, const FilePattern& pattern,
                               bool showHidden) override {
        runBefore(Call::readMatchingFiles, folder);
        return real_.readMatchingFiles(folder, pattern, showHidden);
    }

private:
    void runBefore(Call call, const std::filesystem::path& folder) {
        std::shared_ptr<const Hook> hook;
        {
            const std::lock_guard lock(mutex_);
            hook = before_;
        }
        if (hook && *hook) {
            (*hook)(call, folder);
        }
    }

#ifdef _WIN32
    WindowsFolderSource real_;
#else
    LinuxFolderSource real_;
#endif
    std::mutex mutex_;
    std::shared_ptr<const Hook> before_;
};

}  // namespace bastrel::testing
