#include "mainwindow/form/progress_announcements.h"

namespace bastrel::form {

std::optional<std::string> ProgressAnnouncements::written(std::string_view progress,
                                                          Clock::time_point now) {
    lastProgress_ = progress;
    if (now - lastTime_ < period) {
        return std::nullopt;
    }
    lastTime_ = now;
    lastAnnounced_ = lastProgress_;
    return label_ + " " + lastProgress_;
}

std::optional<std::string> ProgressAnnouncements::ended() {
    if (lastProgress_.empty() || lastProgress_ == lastAnnounced_) {
        return std::nullopt;
    }
    lastAnnounced_ = lastProgress_;
    return label_ + " " + lastProgress_;
}

}  // namespace bastrel::form
