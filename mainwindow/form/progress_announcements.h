#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "mainwindow/form/control_views.h"

// How a rename run's progress reaches a screen reader: politely, never at every file (a run
// writes the label after each one), but at most once a period during a long run and once at
// its end, with the words the window shows ("Обработано: 120 из 40000").
namespace bastrel::form {

using Clock = std::chrono::steady_clock;

class ProgressAnnouncements {
public:
    static constexpr std::chrono::seconds period{5};

    // A run that started at the time, under the label that the window shows before its count.
    ProgressAnnouncements(std::string label, Clock::time_point start)
        : label_(std::move(label)), lastTime_(start) {}

    // The run wrote its progress: what to announce now, if anything.
    std::optional<std::string> written(std::string_view progress, Clock::time_point now);
    // The run ended: its last progress, unless it was just announced or none was written.
    std::optional<std::string> ended();

private:
    std::string label_;
    Clock::time_point lastTime_;
    std::string lastProgress_;
    std::string lastAnnounced_;
};

// Where the form's announcements go: the front end's view, or nowhere.
class Announcer {
public:
    void attach(AnnouncementView* view) { view_ = view; }
    void announce(const std::string& text) {
        if (view_ != nullptr) {
            view_->announce(text);
        }
    }

private:
    AnnouncementView* view_ = nullptr;
};

}  // namespace bastrel::form
