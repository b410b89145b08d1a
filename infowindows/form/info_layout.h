#pragma once

#include <string_view>

#include "mainwindow/form/twips.h"

// The About window Form2 and the Help window Form3 as they are built: their captions and
// client sizes, their controls' places in twips, and the look of the About window's web link.
// Every front end builds the two windows from these.
namespace bastrel::info {

struct InfoFrame {
    std::string_view name;
    std::string_view caption;
    int clientWidth, clientHeight;
};

struct InfoControl {
    std::string_view name;
    form::TwipsRect place;
};

inline constexpr InfoFrame aboutFrame{"Form2", "О программе", 4695, 3015};
inline constexpr InfoControl aboutTextBox{"Text1", {120, 840, 4455, 2055}};
inline constexpr InfoControl webLink{"Label1", {1680, 240, 2895, 375}};
inline constexpr InfoControl logo{"Image1", {120, 120, 1530, 645}};

inline constexpr InfoFrame helpFrame{"Form3", "Помощь", 4575, 4575};
inline constexpr InfoControl helpTextBox{"Text1", {120, 120, 4335, 4335}};

// The web link's text: centred, blue, Tahoma of 12 points, normal weight, underlined, in the
// Cyrillic character set where a toolkit has character sets.
struct LinkLook {
    std::string_view face;
    int points;
    bool underline;
    int charset;
    int red, green, blue;
};
inline constexpr LinkLook linkLook{"Tahoma", 12, true, 204, 0, 0, 255};

}  // namespace bastrel::info
