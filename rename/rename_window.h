#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "file_system.h"

namespace bastrel {

// Values of a check box.
enum class CheckValue : int { clear = 0, ticked = 1, greyed = 2 };

// Message box styles and answers.
namespace messagebox {
inline constexpr int okOnly = 0;
inline constexpr int okCancel = 1;
inline constexpr int critical = 16;
inline constexpr int question = 32;
inline constexpr int answerOk = 1;
inline constexpr int answerCancel = 2;
}  // namespace messagebox

// What a rename run reads from and writes to the main window. All texts are UTF-8.
class RenameWindow {
public:
    virtual ~RenameWindow() = default;

    // A modal message box; gives the answer (messagebox::answerOk for OK).
    virtual int messageBox(std::string_view prompt, std::string_view title, int style) = 0;

    virtual std::string prefixText() = 0;        // newname1
    virtual std::string startNumberText() = 0;   // newname2
    virtual std::string extensionText() = 0;     // newname3
    virtual CheckValue checkValue(int box) = 0;  // Check1 .. Check3, box 1 to 3

    // The folder that the folder list has open, with the identity it had when opened.
    virtual ChosenFolder chosenFolder() = 0;

    virtual std::int64_t entryCount() = 0;
    // The name of the file list's entry at the position (exact bytes on Linux, UTF-8 on
    // Windows); empty when the list holds no such entry (it may have shrunk while the run
    // yielded).
    virtual std::string entryAt(std::int64_t position) = 0;

    virtual void showProgress(const std::string& text) = 0;  // Label2
    // Lets the event loop handle every pending event, then comes back.
    virtual void yield() = 0;
    // True once the program is ending: the run stops before its next file.
    virtual bool stopRequested() = 0;
    // The file list re-reads its folder.
    virtual void refreshFileList() = 0;
};

}  // namespace bastrel
