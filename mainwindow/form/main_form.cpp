#include "mainwindow/form/main_form.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "bastrel_version.h"
#include "mainwindow/form/run_window.h"
#include "rename/number_text.h"
#include "rename/rename_report.h"
#include "rename/rename_run.h"
#include "rename/runtime_error.h"
#include "selection/path_text.h"

namespace bastrel::form {

namespace {

FormServices inTheWorkingFolder(FormServices services) {
    if (services.workingFolder.empty()) {
        services.workingFolder = std::filesystem::current_path();
    }
    return services;
}

}  // namespace

MainForm::MainForm(FormServices services)
    : services_(inTheWorkingFolder(std::move(services))),
      errors_(*services_.messages),
      Drive1(services_.folders, services_.workingFolder),
      // The working folder's files for the pattern that the load step writes come with Dir1's
      // first read of it.
      Dir1(services_.folders, *services_.waiter, services_.workingFolder, &reads_,
           FilesWanted{textAsBuilt("oldname"), false}),
      oldname(patternEntries(), textAsBuilt("oldname")),
      newname3(extensionEntries(), textAsBuilt("newname3")),
      File1(services_.folders, *services_.waiter, services_.workingFolder, &reads_) {
    connectHandlers();
    // The progress label that a run draws at most once a frame is drawn as it stands before
    // a wait for a file lets the window paint.
    services_.waiter->setBeforeEvents([this] { Label2.showHeldBack(); });
}

MainForm::~MainForm() {
    services_.waiter->setBeforeEvents({});
}

void MainForm::connectHandlers() {
    Drive1.changed.connect(guarded(&MainForm::Drive1_Change));
    Dir1.changed.connect(guarded(&MainForm::Dir1_Change));
    Dir1.openFailed = [this](std::exception_ptr error) { errors_.report(error); };
    Dir1.filesWanted = [this] { return File1.wanted(); };
    File1.pathChanged.connect(guarded(&MainForm::File1_PathChange));
    File1.patternChanged.connect(guarded(&MainForm::File1_PatternChange));
    oldname.changed.connect(guarded(&MainForm::oldname_Change));
    oldname.clicked.connect(guarded(&MainForm::oldname_Click));
    Check4.clicked.connect(guarded(&MainForm::Check4_Click));
    newname2.changed.connect(guarded(&MainForm::newname2_Change));
    newname2.lostFocus.connect(guarded(&MainForm::newname2_LostFocus));
    Command1.clicked.connect(guarded(&MainForm::Command1_Click));
}

void MainForm::load() {
    errors_.guard([this] {
        Form1.setText(Form1.text() + wholeNumberText(BASTREL_VERSION_MAJOR) + "." +
                      wholeNumberText(BASTREL_VERSION_MINOR));
        File1.setPattern(oldname.text());
        updateCommand1();
    });
    loading_.reset();
}

FormControl MainForm::controlAt(const ControlPlace& place) {
    const std::pair<std::string_view, FormControl> controls[] = {
        {"Drive1", &Drive1},     {"Dir1", &Dir1},         {"oldname", &oldname},
        {"newname1", &newname1}, {"newname2", &newname2}, {"newname3", &newname3},
        {"Label1", &Label1},     {"Label2", &Label2},     {"Frame1", std::monostate{}},
        {"Check1", &Check1},     {"Check2", &Check2},     {"Check3", &Check3},
        {"Command1", &Command1}, {"Check4", &Check4},     {"File1", &File1},
    };
    for (const auto& [name, control] : controls) {
        if (name == place.name) {
            return control;
        }
    }
    throw std::out_of_range("no control of that name");
}

// Command1 is the one control that can be disabled.
std::string_view MainForm::firstFocus() const {
    for (const std::string_view name : tabCycle()) {
        if (name != "Command1" || Command1.enabled()) {
            return name;
        }
    }
    return {};
}

// Runs in continue-on-error mode: a failing step is passed over and its error is kept for
// the one test at the end.
void MainForm::Drive1_Change() {
    std::optional<RuntimeError> pending;
    try {
        Dir1.openDrive(Drive1.drive());
    } catch (const RuntimeError& error) {
        pending = error;
    }
    if (!pending) {
        return;
    }
    try {
        services_.messages->messageBox("Ошибочка! Диск [" + shownDrive(Drive1.drive()) + "]",
                                       "Что-то с дисками", errorStyle);
    } catch (...) {
    }
    try {
        Drive1.setDrive(Dir1.path());
    } catch (...) {
    }
}

// The path, then the pattern. Both writes are of the chain of Dir1's read of the new folder,
// which read the files too: that read stands for both, and each notification is raised as
// after a read of its own.
void MainForm::Dir1_Change() {
    File1.setPath(Dir1.path());
    File1.setPattern(oldname.text());
}

void MainForm::File1_PathChange() {
    updateCommand1();
}

void MainForm::File1_PatternChange() {
    updateCommand1();
}

void MainForm::oldname_Change() {
    File1.setPattern(oldname.text());
}

void MainForm::oldname_Click() {
    File1.setPattern(oldname.text());
}

void MainForm::Check4_Click() {
    File1.setShowHidden(Check4.value() != CheckValue::clear);
}

void MainForm::newname2_Change() {
    rewriteStartNumber();
}

void MainForm::newname2_LostFocus() {
    rewriteStartNumber();
}

// An equal text is not written, so the caret stays where the user typed.
void MainForm::rewriteStartNumber() {
    const double value = leadingNumber(newname2.text());
    newname2.setText(displayText(value, services_.decimalSeparator));
}

void MainForm::updateCommand1() {
    Command1.setEnabled(File1.count() >= 1);
}

void MainForm::Command1_Click() {
    ++activeRuns_;
    struct RunEnd {
        int& runs;
        ~RunEnd() { --runs; }
    } runEnd{activeRuns_};
    RunWindow side(*this);
    side.run(*services_.fileSystem);
}

void MainForm::menuChosen(std::string_view item) {
    if (item == "about") {
        afterAnyWait(&MainForm::about_Click);
    } else if (item == "hlp") {
        afterAnyWait(&MainForm::hlp_Click);
    } else if (item == "ext") {
        ext_Click();
    }
}

void MainForm::afterAnyWait(void (MainForm::*handler)()) {
    services_.waiter->runOrHold([this, alive = std::weak_ptr<const int>(lifetime_), handler] {
        if (!alive.expired()) {
            (this->*handler)();
        }
    });
}

void MainForm::about_Click() {
    errors_.guard([this] { services_.shell->showAbout(); });
}

void MainForm::hlp_Click() {
    errors_.guard([this] { services_.shell->showHelp(); });
}

void MainForm::ext_Click() {
    endProgram();
}

void MainForm::closeBox_Click() {
    endProgram();
}

void MainForm::finishCallsInFlight() {
    callsInFlight_.finishBeforeTheEnd(endingCallLimit);
}

void MainForm::windowGone() {
    lateMail_->setWakeUp({});
    windowGone_ = true;
    announcements.attach(nullptr);
}

void MainForm::lateOutcomesCame() {
    afterAnyWait(&MainForm::tellLateOutcomes);
}

// Told in a box of its own, as the run's report is, once no box of a run is open (a run's
// box looks again when it closes).
void MainForm::tellLateOutcomes() {
    if (runBoxesOpen_ > 0) {
        return;
    }
    const std::vector<LateOutcome> outcomes = lateMail_->take();
    if (outcomes.empty() || windowGone_ || stopRequested_) {
        return;
    }
    errors_.guard([&] {
        services_.messages->messageBox(lateOutcomeText(outcomes), errorBoxTitle, errorStyle);
    });
}

void MainForm::endProgram() {
    if (stopRequested_) {
        return;
    }
    stopRequested_ = true;
    services_.shell->closeInfoWindows();
    if (services_.waiter->waiting()) {
        services_.waiter->endProgramDuringWait([this] { finishCallsInFlight(); });
    }
    services_.shell->endEventLoop();
}

}  // namespace bastrel::form
