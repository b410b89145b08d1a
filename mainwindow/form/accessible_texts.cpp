#include "mainwindow/form/accessible_texts.h"

#include <stdexcept>

#include "rename/number_text.h"

namespace bastrel::form {

const AccessibleText& accessibleTextOf(std::string_view control) {
    for (const AccessibleText& text : accessibleTexts) {
        if (text.control == control) {
            return text;
        }
    }
    throw std::out_of_range("no control of that name");
}

std::string folderRowDescription(int depth, bool open) {
    return "уровень " + wholeNumberText(depth + 1) + (open ? ", открытая папка" : ", папка");
}

}  // namespace bastrel::form
