#include "mainwindow/win32/message_boxes.h"

#include "platform/windows/wide_text.h"

namespace bastrel::win32 {

MessageAnswer ModalMessageBoxes::messageBox(std::string_view prompt, std::string_view title,
                                            MessageStyle style) {
    const int answer = ::MessageBoxW(owner_, wideFromUtf8(prompt).c_str(),
                                     wideFromUtf8(title).c_str(), static_cast<UINT>(style.value()));
    return answer == IDOK ? MessageAnswer::ok : MessageAnswer::cancel;
}

}  // namespace bastrel::win32
