#include "mainwindow/form/simple_controls.h"

#include <algorithm>

namespace bastrel::form {

void TextBox::setText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (view_ != nullptr) {
        view_->showText(text_);
    }
    changed.raise();
}

void TextBox::userEdited(std::string text) {
    text_ = std::move(text);
    changed.raise();
}

void TextBox::attach(TextView* view) {
    view_ = view;
    if (view_ != nullptr) {
        view_->showText(text_);
    }
}

void ComboBox::userEdited(std::string text) {
    text_ = std::move(text);
    changed.raise();
}

void ComboBox::userPicked(std::size_t entry) {
    if (entry >= entries_.size()) {
        return;
    }
    text_ = entries_[entry];
    if (view_ != nullptr) {
        view_->showText(text_);
    }
    clicked.raise();
}

std::optional<std::size_t> ComboBox::entryOfText() const {
    const auto found = std::find(entries_.begin(), entries_.end(), text_);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - entries_.begin());
}

void ComboBox::attach(TextView* view) {
    view_ = view;
    if (view_ != nullptr) {
        view_->showText(text_);
    }
}

void CheckBox::setValue(CheckValue value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    if (view_ != nullptr) {
        view_->showValue(value_);
    }
    clicked.raise();
}

void CheckBox::userClicked() {
    setValue(value_ == CheckValue::ticked ? CheckValue::clear : CheckValue::ticked);
}

void CheckBox::attach(CheckView* view) {
    view_ = view;
    if (view_ != nullptr) {
        view_->showValue(value_);
    }
}

void CommandButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (view_ != nullptr) {
        view_->showEnabled(enabled_);
    }
}

void CommandButton::userClicked() {
    if (enabled_) {
        clicked.raise();
    }
}

void CommandButton::attach(ButtonView* view) {
    view_ = view;
    if (view_ != nullptr) {
        view_->showEnabled(enabled_);
    }
}

void Caption::setText(std::string text) {
    text_ = std::move(text);
    show();
}

void Caption::setTextByFrame(std::string text, Clock::time_point now) {
    text_ = std::move(text);
    if (shownByFrameAt_ && now - *shownByFrameAt_ < frame) {
        heldBack_ = true;
        return;
    }
    shownByFrameAt_ = now;
    show();
}

void Caption::showHeldBack() {
    if (heldBack_) {
        show();
    }
}

void Caption::show() {
    heldBack_ = false;
    if (view_ != nullptr) {
        view_->showCaption(text_);
    }
}

void Caption::attach(CaptionView* view) {
    view_ = view;
    show();
}

}  // namespace bastrel::form
