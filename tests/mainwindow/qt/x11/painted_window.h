#pragma once

// The main window on the real display, in a temporary working folder of its own, for the
// tests that measure what the screen shows of it.
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "tests/mainwindow/qt/window_fixture.h"

namespace bastrel::testing {

// The screen's pixels of the widget's area, all of it where `area` is null; x and y in the
// image are x and y in the widget less the area's corner.
inline QImage screenOf(const QWidget& widget, QRect area = {}) {
    if (area.isNull()) {
        area = widget.rect();
    }
    const QPoint origin = widget.mapToGlobal(area.topLeft());
    return widget.screen()
        ->grabWindow(0, origin.x(), origin.y(), area.width(), area.height())
        .toImage();
}

struct PaintedWindow {
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<WorkingFolderScope> working;
    QtWindowFixture fixture;

    // A new empty working folder (each test's init).
    void enterNewFolder() {
        folder = std::make_unique<TempFolder>();
        working = std::make_unique<WorkingFolderScope>(folder->root());
    }
    // The window closed and the folder removed (each test's cleanup).
    void leave() {
        fixture.window.reset();
        working.reset();
        folder.reset();
    }
    // Builds the window over these drives and shows it; true once it is painted.
    bool show(std::vector<std::filesystem::path> drives = {"/"}) {
        fixture.create(std::move(drives));
        fixture.window->show();
        if (!QTest::qWaitForWindowExposed(fixture.window.get())) {
            return false;
        }
        QTest::qWait(200);
        return true;
    }
};

}  // namespace bastrel::testing
