#include "selection/path_text.h"

#include "rename/readable_text.h"

namespace bastrel {

#ifdef _WIN32

namespace {

std::u8string_view asUtf8(std::string_view text) {
    return {reinterpret_cast<const char8_t*>(text.data()), text.size()};
}

std::string fromUtf8(const std::u8string& text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

std::string nameBytes(const std::filesystem::path& path) {
    return fromUtf8(path.u8string());
}

std::filesystem::path pathFromName(std::string_view name) {
    return std::filesystem::path(asUtf8(name));
}

std::string shownPath(const std::filesystem::path& path) {
    return nameBytes(path);
}

std::string shownName(std::string_view name) {
    return std::string(name);
}

std::string shownDrive(const std::filesystem::path& drive) {
    const std::wstring& text = drive.native();
    const bool driveRoot =
        (text.size() == 2 || (text.size() == 3 && (text[2] == L'\\' || text[2] == L'/'))) &&
        text[1] == L':' &&
        ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z'));
    if (!driveRoot) {
        return shownPath(drive);
    }
    const char letter = static_cast<char>(text[0] >= L'a' ? text[0] : text[0] - L'A' + L'a');
    return {letter, ':'};
}

#else

std::string nameBytes(const std::filesystem::path& path) {
    return path.native();
}

std::filesystem::path pathFromName(std::string_view name) {
    return std::filesystem::path(std::string(name));
}

std::string shownPath(const std::filesystem::path& path) {
    return readableText(path.native());
}

std::string shownName(std::string_view name) {
    return readableText(name);
}

std::string shownDrive(const std::filesystem::path& drive) {
    return shownPath(drive);
}

#endif

}  // namespace bastrel
