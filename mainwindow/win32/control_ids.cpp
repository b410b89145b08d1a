#include "mainwindow/win32/control_ids.h"

#include "mainwindow/form/layout.h"

namespace bastrel::win32 {

namespace {
constexpr int firstControlId = 100;
constexpr int firstMenuItemId = 200;
}  // namespace

int controlId(std::string_view name) {
    for (std::size_t row = 0; row < form::controlPlaces.size(); ++row) {
        if (form::controlPlaces[row].name == name) {
            return firstControlId + static_cast<int>(row);
        }
    }
    return 0;
}

int menuItemId(std::string_view name) {
    for (std::size_t row = 0; row < form::menuItems.size(); ++row) {
        if (form::menuItems[row].name == name && form::menuItems[row].caption != "-") {
            return firstMenuItemId + static_cast<int>(row);
        }
    }
    return 0;
}

}  // namespace bastrel::win32
