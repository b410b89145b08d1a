#include "mainwindow/form/run_window.h"

#include "mainwindow/form/blocking_call.h"
#include "mainwindow/form/main_form.h"
#include "rename/rename_run.h"

namespace bastrel::form {

RunWindow::RunWindow(MainForm& form)
    : form_(form), announcements_(form.Label1.text(), form.services_.clock()) {}

// The progress label is drawn at most once a frame; what it held back is drawn once the
// run ends, before each of its boxes, and (MainForm) before a wait for a file's calls
// handles events. The end of the run is announced after its boxes, so that it is the last
// thing said.
void RunWindow::run(FileSystem& fileSystem) {
    runRename(*this, fileSystem);
    form_.Label2.showHeldBack();
    if (const auto announcement = announcements_.ended()) {
        form_.announcements.announce(*announcement);
    }
}

// What became of a file given up on waits until no box of a run is open, so that it comes
// after the run's report rather than over it.
MessageAnswer RunWindow::messageBox(std::string_view prompt, std::string_view title,
                                    MessageStyle style) {
    form_.Label2.showHeldBack();
    MessageAnswer answer = MessageAnswer::cancel;
    {
        struct Open {
            int& boxes;
            explicit Open(int& count) : boxes(++count) {}
            ~Open() { --boxes; }
        } open(form_.runBoxesOpen_);
        answer = form_.services_.messages->messageBox(prompt, title, style);
    }
    if (form_.runBoxesOpen_ == 0) {
        form_.tellLateOutcomes();
    }
    return answer;
}

std::string RunWindow::prefixText() {
    return form_.newname1.text();
}

std::string RunWindow::startNumberText() {
    return form_.newname2.text();
}

std::string RunWindow::extensionText() {
    return form_.newname3.text();
}

CheckValue RunWindow::checkValue(AttributeBox box) {
    switch (box) {
        case AttributeBox::readOnly:
            return form_.Check1.value();
        case AttributeBox::hidden:
            return form_.Check2.value();
        case AttributeBox::archive:
            return form_.Check3.value();
    }
    return CheckValue::clear;
}

const ChosenFolder& RunWindow::chosenFolder() {
    return form_.Dir1.chosen();
}

std::int64_t RunWindow::entryCount() {
    return form_.File1.count();
}

std::string RunWindow::entryAt(std::int64_t position) {
    return form_.File1.entry(position);
}

void RunWindow::showProgress(const std::string& text) {
    const Clock::time_point now = form_.services_.clock();
    form_.Label2.setTextByFrame(text, now);
    if (const auto announcement = announcements_.written(text, now)) {
        form_.announcements.announce(*announcement);
    }
}

bool RunWindow::yield() {
    return form_.services_.shell->yield();
}

bool RunWindow::stopRequested() {
    return form_.stopRequested_;
}

void RunWindow::refreshFileList() {
    form_.File1.refresh();
}

std::shared_ptr<LateOutcomes> RunWindow::lateOutcomes() {
    return form_.lateMail_;
}

}  // namespace bastrel::form

namespace bastrel::form {

// While the window waits, the end of the program finds the calls among those in flight.
bool RunWindow::runFileCalls(std::function<void()> calls, EntryProgress& progress) {
    const CallsInFlight::Scope inFlight(form_.callsInFlight_, progress);
    auto waited = callAndWait(*form_.services_.waiter, [calls = std::move(calls)] {
        calls();
        return true;
    });
    return waited.end == WaitEnd::done;
}

}  // namespace bastrel::form
