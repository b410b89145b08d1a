#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "rename/entry_progress.h"
#include "rename/file_system.h"
#include "rename/message_box.h"

namespace bastrel {

// Values of a check box.
enum class CheckValue : int { clear = 0, ticked = 1, greyed = 2 };

// The three attribute boxes that a run reads.
enum class AttributeBox { readOnly, hidden, archive };  // Check1, Check2, Check3

// What a rename run reads from and writes to the main window, and its modal boxes. All
// texts are UTF-8.
class RenameWindow : public MessageBoxes {
public:
    virtual std::string prefixText() = 0;       // newname1
    virtual std::string startNumberText() = 0;  // newname2
    virtual std::string extensionText() = 0;    // newname3
    virtual CheckValue checkValue(AttributeBox box) = 0;

    // The folder that the folder list has open, with the identity it had when opened; it
    // stays valid until the run yields.
    virtual const ChosenFolder& chosenFolder() = 0;

    virtual std::int64_t entryCount() = 0;
    // The name of the file list's entry at the position (exact bytes on Linux, UTF-8 on
    // Windows); empty when the list holds no such entry (it may have shrunk while the run
    // yielded).
    virtual std::string entryAt(std::int64_t position) = 0;

    virtual void showProgress(const std::string& text) = 0;  // Label2
    // Lets the event loop handle every pending event, then comes back. True when it handled
    // any: a handler or another program's message may have run.
    virtual bool yield() = 0;
    // True once the program is ending: the run stops before its next file.
    virtual bool stopRequested() = 0;
    // The file list re-reads its folder.
    virtual void refreshFileList() = 0;

    // Makes one file's calls, which may block on a file system that stops answering. The
    // calls own all that they use and tell their progress. A window runs them where they
    // cannot hold it up and gives false when the user gave the wait up: the run then stops
    // them, and a call already under way may still end later.
    virtual bool runFileCalls(std::function<void()> calls, EntryProgress& progress) {
        (void)progress;
        calls();
        return true;
    }
    // Where the run tells what became of a file once the calls that it stopped waiting for
    // have returned; nothing where nobody is told.
    virtual std::shared_ptr<LateOutcomes> lateOutcomes() { return nullptr; }
};

}  // namespace bastrel
