#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The program's main window as the benchmarks work it: its interfaces are used here and
// nowhere else in them.
namespace bastrel::bench {

// The main window with the program's own services, shown, but with message boxes that
// answer OK at once.
class BenchWindow {
public:
    // Builds the window and shows it, with every pending event handled. It starts on the
    // working folder, as the program does.
    BenchWindow();
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // Opens the folder in Dir1, as a double click does, and handles what follows.
    void openFolder(const std::filesystem::path& folder);
    // Puts the keyboard focus at the start of oldname's text.
    void focusPatternStart();
    // One key pressed in oldname, "*" or Backspace, with what follows handled.
    void typeInPattern(bool backspace);
    QString filePattern() const;
    std::int64_t listedFiles() const;
    // File1 reads its folder again.
    void refreshFileList();
    // Paints the whole window now.
    void paint();

    // Types the prefix into newname1 and clicks Rename; the confirmation answers OK.
    void renameAll(const std::string& prefix);
    int boxesShown() const;
    QString progressText() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace bastrel::bench
