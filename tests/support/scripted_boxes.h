#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rename/message_box.h"

namespace bastrel::testing {

// A message box as the program showed it.
struct ShownBox {
    std::string prompt;
    std::string title;
    int style = 0;

    bool operator==(const ShownBox&) const = default;
};

// Message boxes that a test answers from a script, in turn (OK once it runs out), and that
// keep what they showed; whileShown runs while each box is open.
class ScriptedBoxes : public MessageBoxes {
public:
    std::deque<MessageAnswer> answers;
    std::vector<ShownBox> shown;
    std::function<void()> whileShown;

    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override {
        shown.push_back({std::string(prompt), std::string(title), style.value()});
        if (whileShown) {
            whileShown();
        }
        if (answers.empty()) {
            return MessageAnswer::ok;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> prompts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : shown) {
            texts.push_back(box.prompt);
        }
        return texts;
    }
    // The texts of a rename run's reports.
    std::vector<std::string> reports() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : shown) {
            if (box.title == "Обшибочка вышла") {
                texts.push_back(box.prompt);
            }
        }
        return texts;
    }
};

}  // namespace bastrel::testing
