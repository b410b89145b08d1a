#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The Windows program's rename core and main window as the Windows benchmarks work them:
// their interfaces are used here and nowhere else in them.
namespace bastrel::bench {

// One rename run through the core with the Windows adapter, every box answered OK, the
// files becoming prefix + 0, 1, ... + ".jpg". Gives what went wrong, or an empty text.
std::string renameThroughWindowsCore(const std::filesystem::path& folder,
                                     const std::vector<std::string>& names,
                                     const std::string& prefix);

// How many of the folder's files the Windows reader lists for "*.jpg".
std::int64_t readerListing(const std::filesystem::path& folder);

// The Win32 main window with the program's own services, shown, but with message boxes that
// answer OK at once.
class WindowSubject {
public:
    WindowSubject();
    ~WindowSubject();
    WindowSubject(const WindowSubject&) = delete;
    WindowSubject& operator=(const WindowSubject&) = delete;

    // Opens the folder in Dir1, as a double click does, and handles what follows.
    void openFolder(const std::filesystem::path& folder);
    // Puts the keyboard focus at the start of oldname's text.
    void focusPatternStart();
    // One key typed in oldname, "*" or Backspace, with what follows handled.
    void typeInPattern(bool backspace);
    std::string filePattern();
    std::int64_t listedFiles();

    // Types the prefix into newname1 and clicks Rename; the confirmation answers OK. Gives
    // what went wrong, or an empty text.
    std::string renameAll(const std::string& prefix);
    int boxesShown() const;
    std::string progressText();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace bastrel::bench
