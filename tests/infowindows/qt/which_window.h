#pragma once

#include <QMetaType>
#include <QWidget>

#include "infowindows/qt/about_and_help.h"

// The two information windows, for data-driven tests that run on each.
enum class Which { About, Help };

Q_DECLARE_METATYPE(Which)

// Shows the window as its menu item does and gives it.
inline QWidget* showWindow(bastrel::InfoWindows& windows, Which which) {
    if (which == Which::About) {
        windows.showAbout();
        return windows.about();
    }
    windows.showHelp();
    return windows.help();
}
