#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>

// The program's file list and folder reader as the listing benchmarks use them: their
// interfaces are used here and nowhere else in them.
namespace bastrel::bench {

// A file list (File1's control, with the Linux adapter) that shows the folder.
class FileListSubject {
public:
    explicit FileListSubject(const std::filesystem::path& folder);
    ~FileListSubject();
    FileListSubject(const FileListSubject&) = delete;
    FileListSubject& operator=(const FileListSubject&) = delete;

    // Writes the pattern, which reads the folder again; gives the number of files listed.
    std::int64_t setPattern(const QString& pattern);
    // Writes the folder, which reads it with the pattern that the list has; gives the
    // number of files listed.
    std::int64_t setFolder(const std::filesystem::path& folder);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The folder reader alone: how many names the file list would get for the pattern.
std::int64_t readMatchingFiles(const std::filesystem::path& folder, const QString& pattern);

// The number of threads on which the file list reads the hidden attributes of the
// folder's files for the pattern, seen in one re-read.
int attributeReadThreads(const std::filesystem::path& folder, const QString& pattern);

}  // namespace bastrel::bench
