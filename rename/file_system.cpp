#include "rename/file_system.h"

namespace bastrel {

namespace {

class FileErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "bastrel.file"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
            case FileError::folderReplaced:
                return "the folder was replaced";
            case FileError::linkKeepsNoAttributes:
                return "a link keeps no attributes";
            case FileError::notRegularFile:
                return "not a regular file";
            case FileError::attributesNotStored:
                return "the file system keeps no such attributes";
            case FileError::noReplaceUnsupported:
                return "the file system cannot rename without replacing";
            case FileError::entryChanged:
                return "another file took the name";
            case FileError::folderEntry:
                return "a folder, not a file";
            case FileError::specialEntry:
                return "a pipe, socket or device, not a file";
            case FileError::mountPoint:
                return "something is mounted on the name";
            case FileError::oldNameRetaken:
                return "renamed; another file has taken the old name since";
            case FileError::leftUnderTemporaryName:
                return "left under a temporary name";
            case FileError::temporaryNameLeft:
                return "renamed; a temporary name of it is left";
            case FileError::fileNotFound:
                return "under neither name";
            case FileError::attributeRecordUnknown:
                return "an attribute record of an unknown kind";
            case FileError::oldNameUnusable:
                return "the system cannot reach the file by its name";
            case FileError::nameNotUnique:
                return "several files answer to the name";
            case FileError::movedOutOfFolder:
                return "the file was moved into another folder";
            case FileError::otherFolderRenamed:
                return "a file of another folder was renamed";
        }
        return "file error";
    }
};

}  // namespace

const std::error_category& fileErrorCategory() {
    static const FileErrorCategory category;
    return category;
}

}  // namespace bastrel
