#pragma once

#include <array>
#include <string_view>

// Form1 as it must look when it is built, at 96 dots per inch: what the toolkit-free test of
// the layout table checks the table against, and what the tests of both front ends check
// their real controls against.
namespace bastrel::testing {

struct BuiltControl {
    std::string_view name;
    int left, top, width, height;  // pixels in the client area, in Frame1 for its boxes
    std::string_view text;         // empty for none
};

inline constexpr std::array<BuiltControl, 15> builtControls{{
    {"Drive1", 8, 8, 161, 21, ""},
    {"Dir1", 8, 32, 161, 96, ""},
    {"oldname", 8, 136, 161, 21, "*.jpg"},
    {"newname1", 8, 160, 41, 19, "pix"},
    {"newname2", 56, 160, 49, 19, "0"},
    {"newname3", 112, 160, 58, 21, ".jpg"},
    {"Label1", 8, 192, 64, 17, "Обработано:"},
    {"Label2", 139, 192, 30, 13, "0 из 0"},
    {"Frame1", 8, 208, 161, 73, "Атрибуты"},
    {"Check1", 8, 16, 145, 17, "Только чтение"},
    {"Check2", 8, 32, 145, 17, "Скрытый"},
    {"Check3", 8, 48, 145, 17, "Архивный"},
    {"Command1", 8, 288, 161, 25, "Rename"},
    {"Check4", 176, 8, 161, 17, "Отображать скрытые"},
    {"File1", 176, 32, 161, 279, ""},
}};

// The cycle that Tab moves the focus through, back to its start.
inline constexpr std::array<std::string_view, 13> tabCycleAround = {
    "Command1", "Drive1", "Dir1",     "newname1", "File1",  "newname2", "Check1",
    "Check2",   "Check3", "newname3", "oldname",  "Check4", "Command1"};

}  // namespace bastrel::testing
