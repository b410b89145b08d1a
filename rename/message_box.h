#pragma once

#include <string_view>

namespace bastrel {

// A message box's buttons and icon, with the values that their sum gives as its style.
enum class MessageButtons : int { ok = 0, okCancel = 1 };
enum class MessageIcon : int { none = 0, critical = 16, question = 32 };

struct MessageStyle {
    MessageButtons buttons = MessageButtons::ok;
    MessageIcon icon = MessageIcon::none;

    constexpr int value() const { return static_cast<int>(buttons) + static_cast<int>(icon); }
};

inline constexpr MessageStyle confirmationStyle{MessageButtons::okCancel, MessageIcon::question};
inline constexpr MessageStyle errorStyle{MessageButtons::ok, MessageIcon::critical};

// The button the user left the box with; closing the box counts as Cancel where it has one.
enum class MessageAnswer : int { ok = 1, cancel = 2 };

// Where the program shows its modal message boxes; the texts are UTF-8.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                                     MessageStyle style) = 0;
};

}  // namespace bastrel
