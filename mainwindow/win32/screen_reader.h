#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "mainwindow/form/control_views.h"
#include "toolkit/win32/accessible_object.h"

namespace bastrel::win32 {

// Gives every control of the main window the role, name and description that screen readers
// read of it, from the form's table; the lists' rows come from their views, Label2 is a
// polite live region named with the words in front of it ("Обработано: 3 из 10").
void nameControlsForScreenReaders(
    const std::function<HWND(std::string_view)>& control,
    const std::function<const AccessibleRows*(std::string_view)>& rows);

// Announces the form's texts through the progress label, a polite live region: screen readers
// read its name anew, which is the announced text.
class LiveRegionAnnouncer : public form::AnnouncementView {
public:
    explicit LiveRegionAnnouncer(HWND label) : label_(label) {}
    void announce(const std::string&) override { liveRegionChanged(label_); }

private:
    HWND label_;
};

}  // namespace bastrel::win32
