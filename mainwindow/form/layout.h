#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/form/twips.h"

// Form1 as it is built: every control's kind, text, place and size in twips, tab index, how
// it shows its text and list entries, and the menu. Every front end builds the window by
// looping over this table; what a row says is drawn the same way by each.
namespace bastrel::form {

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

enum class TextAlign { left, right };

// How a control's size follows its text.
enum class Sizing {
    asPlaced,     // the size in the table
    growsToText,  // wider to the right where the font needs more room for its text (Label1)
    progress,     // the size of its text, placed by progressLabelLeft() (Label2)
};

struct ControlPlace {
    std::string_view name;
    ControlKind kind;
    std::string_view text;  // the text or caption as built; empty for none
    // Relative to the client area, or to Frame1's top-left corner for the boxes in it.
    int left, top, width, height;
    int tabIndex;
    std::string_view parent = {};  // empty: the client area
    TextAlign align = TextAlign::left;
    Sizing sizing = Sizing::asPlaced;

    constexpr TwipsRect rect() const { return {left, top, width, height}; }
    // Labels and the frame never take the focus.
    constexpr bool takesFocus() const {
        return kind != ControlKind::label && kind != ControlKind::frame;
    }
};

inline constexpr std::string_view windowCaption = "Bastrel v ";
inline constexpr int clientWidth = 5175;
inline constexpr int clientHeight = 4815;

inline constexpr std::array<ControlPlace, 15> controlPlaces{{
    {"Drive1", ControlKind::driveList, "", 120, 120, 2415, 315, 1},
    {"Dir1", ControlKind::folderList, "", 120, 480, 2415, 1440, 2},
    {"oldname", ControlKind::comboBox, "*.jpg", 120, 2040, 2415, 315, 11},
    {"newname1", ControlKind::textBox, "pix", 120, 2400, 615, 285, 3},
    {"newname2", ControlKind::textBox, "0", 840, 2400, 735, 285, 5, "", TextAlign::right},
    {"newname3", ControlKind::comboBox, ".jpg", 1680, 2400, 870, 315, 10},
    {"Label1", ControlKind::label, "Обработано:", 120, 2880, 960, 255, 12, "", TextAlign::left,
     Sizing::growsToText},
    {"Label2", ControlKind::label, "0 из 0", 2085, 2880, 450, 195, 13, "", TextAlign::right,
     Sizing::progress},
    {"Frame1", ControlKind::frame, "Атрибуты", 120, 3120, 2415, 1095, 6},
    {"Check1", ControlKind::checkBox, "Только чтение", 120, 240, 2175, 255, 7, "Frame1"},
    {"Check2", ControlKind::checkBox, "Скрытый", 120, 480, 2175, 255, 8, "Frame1"},
    {"Check3", ControlKind::checkBox, "Архивный", 120, 720, 2175, 255, 9, "Frame1"},
    {"Command1", ControlKind::button, "Rename", 120, 4320, 2415, 375, 0},
    {"Check4", ControlKind::checkBox, "Отображать скрытые", 2640, 120, 2415, 255, 14},
    {"File1", ControlKind::fileList, "", 2640, 480, 2415, 4185, 4},
}};

// The place of the named control; throws std::out_of_range for another name.
const ControlPlace& placeOf(std::string_view name);

// The text of the named control as built (see placeOf()).
inline std::string textAsBuilt(std::string_view name) {
    return std::string(placeOf(name).text);
}

// The place in the pixels of the client area, for a front end whose boxes in Frame1 are
// children of the window: the box's own place moved by the frame's, each in pixels.
PixelRect clientPixelsOf(const ControlPlace& place, int dpi = referenceDpi);

// The controls that take the focus, in the order of their tab indices: the cycle that Tab
// moves through.
std::vector<std::string_view> tabCycle();

// Every row: those of the tab cycle in its order, then the others in the table's order.
std::vector<const ControlPlace*> placesInTabOrder();

// The room that Label2's text has, in the pixels of a screen of the dots per inch: its right
// edge as placed, the right edge of Label1 in front of it as Label1 is shown (it may have
// grown to its text), and the left edge of File1, which the gap between the columns ends at.
struct ProgressRoom {
    int rightEdge;
    int leftLimit;
    int rightLimit;
};
ProgressRoom progressRoom(int label1Right, int dpi = referenceDpi);

// Where Label2's left edge stands for a text of the width: the label takes the width of its
// text and keeps its right edge, so that a longer text grows to the left; a text that would
// then start inside Label1 moves right, as far as the room allows, so that it is shown whole
// wherever it fits.
int progressLabelLeft(int textWidth, const ProgressRoom& room);

// The lists of the two editable combo boxes, in their order, repeats included.
const std::vector<std::string>& patternEntries();    // oldname
const std::vector<std::string>& extensionEntries();  // newname3

// The menu: its title and items, "-" for the separator line.
struct MenuItem {
    std::string_view name;
    std::string_view caption;

    constexpr bool separator() const { return caption == "-"; }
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
