#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "selection/name_list.h"

namespace bastrel::form {

// The pattern (UTF-8) and the show-hidden switch for which File1's files are read.
struct FilesWanted {
    std::string pattern;
    bool showHidden = false;

    bool operator==(const FilesWanted&) const = default;
};

// A folder, with the files wanted of it.
struct FilesOf {
    std::filesystem::path folder;
    FilesWanted wanted;

    bool operator==(const FilesOf&) const = default;
};

// The files of a folder that Dir1 read along with its own read of that folder.
struct FilesRead {
    FilesOf of;
    NameList names;
};

// The folder reads of one chain of handlers: the load step, or a change of Dir1's folder with
// the notifications that it raises. Within the chain one read of a folder for the file list's
// files stands for every later read of the same folder for the same files, so that a new
// folder is read once for both lists, and once for the file list's path and then its pattern.
// Outside a chain it keeps nothing: every other write of the file list reads the folder anew.
class FolderReads {
public:
    // A chain is open while such an object lives; chains opened inside it belong to it, and
    // the outermost forgets the reads when it ends.
    class Chain {
    public:
        explicit Chain(FolderReads& reads) : reads_(reads) { ++reads_.chains_; }
        ~Chain();
        Chain(const Chain&) = delete;
        Chain& operator=(const Chain&) = delete;

    private:
        FolderReads& reads_;
    };

    bool open() const { return chains_ > 0; }

    // Dir1 read the folder with the files that the file list would read: the file list takes
    // them instead of reading.
    void offer(FilesRead read);
    // The names that a read of this chain found of exactly those files, unless the file list
    // took them already; nothing when there is no such read.
    std::optional<NameList> take(const FilesOf& files);
    // The file list shows the files it read (or took) in this chain, or nothing read (its read
    // was given up): what it shows stands for the chain's later reads of the same files.
    void fileListShows(std::optional<FilesOf> files);
    bool fileListShowsRead(const FilesOf& files) const;

private:
    int chains_ = 0;
    std::vector<FilesRead> offered_;
    std::optional<FilesOf> shown_;
};

}  // namespace bastrel::form
