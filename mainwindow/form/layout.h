#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Form1 as it is built: every control's kind, place and size in twips (1/1440 inch; 15 twips
// make one pixel at 96 dots per inch), tab index and list entries. Every front end builds
// the window from this table.
namespace bastrel::form {

inline constexpr int twipsPerPixel = 15;

constexpr int pixelsOf(int twips) {
    return twips / twipsPerPixel;
}

enum class ControlKind {
    driveList,
    folderList,
    fileList,
    comboBox,
    textBox,
    label,
    frame,
    checkBox,
    button,
};

struct ControlPlace {
    std::string_view name;
    ControlKind kind;
    // Relative to the client area, or to Frame1's top-left corner for the boxes in it.
    int left, top, width, height;
    int tabIndex;
    std::string_view parent;  // empty: the client area
};

inline constexpr int clientWidth = 5175;
inline constexpr int clientHeight = 4815;

inline constexpr std::array<ControlPlace, 15> controlPlaces{{
    {"Drive1", ControlKind::driveList, 120, 120, 2415, 315, 1, ""},
    {"Dir1", ControlKind::folderList, 120, 480, 2415, 1440, 2, ""},
    {"oldname", ControlKind::comboBox, 120, 2040, 2415, 315, 11, ""},
    {"newname1", ControlKind::textBox, 120, 2400, 615, 285, 3, ""},
    {"newname2", ControlKind::textBox, 840, 2400, 735, 285, 5, ""},
    {"newname3", ControlKind::comboBox, 1680, 2400, 870, 315, 10, ""},
    {"Label1", ControlKind::label, 120, 2880, 960, 255, 12, ""},
    {"Label2", ControlKind::label, 2085, 2880, 450, 195, 13, ""},
    {"Frame1", ControlKind::frame, 120, 3120, 2415, 1095, 6, ""},
    {"Check1", ControlKind::checkBox, 120, 240, 2175, 255, 7, "Frame1"},
    {"Check2", ControlKind::checkBox, 120, 480, 2175, 255, 8, "Frame1"},
    {"Check3", ControlKind::checkBox, 120, 720, 2175, 255, 9, "Frame1"},
    {"Command1", ControlKind::button, 120, 4320, 2415, 375, 0, ""},
    {"Check4", ControlKind::checkBox, 2640, 120, 2415, 255, 14, ""},
    {"File1", ControlKind::fileList, 2640, 480, 2415, 4185, 4, ""},
}};

// The place of the named control; throws std::out_of_range for another name.
const ControlPlace& placeOf(std::string_view name);

// The controls that take the focus (labels and the frame never do), in the order of their
// tab indices.
std::vector<std::string_view> tabCycle();

// The captions as built.
inline constexpr std::string_view captionOf(std::string_view name) {
    if (name == "Label1")
        return "Обработано:";
    if (name == "Label2")
        return "0 из 0";
    if (name == "Frame1")
        return "Атрибуты";
    if (name == "Check1")
        return "Только чтение";
    if (name == "Check2")
        return "Скрытый";
    if (name == "Check3")
        return "Архивный";
    if (name == "Command1")
        return "Rename";
    if (name == "Check4")
        return "Отображать скрытые";
    return "";
}

// The lists of the two editable combo boxes, in their order, repeats included.
const std::vector<std::string>& patternEntries();    // oldname
const std::vector<std::string>& extensionEntries();  // newname3

// The menu: its title and items, "-" for the separator line.
struct MenuItem {
    std::string_view name;
    std::string_view caption;
};
inline constexpr std::string_view menuName = "menu";
inline constexpr std::string_view menuCaption = "Меню";
inline constexpr std::array<MenuItem, 4> menuItems{{
    {"about", "О программе"},
    {"hlp", "Помощь"},
    {"q", "-"},
    {"ext", "Выход"},
}};

}  // namespace bastrel::form
