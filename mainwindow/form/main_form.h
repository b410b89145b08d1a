#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "mainwindow/form/call_waiter.h"
#include "mainwindow/form/calls_in_flight.h"
#include "mainwindow/form/drive_list.h"
#include "mainwindow/form/error_treatment.h"
#include "mainwindow/form/file_list.h"
#include "mainwindow/form/folder_list.h"
#include "mainwindow/form/folder_reads.h"
#include "mainwindow/form/late_outcome_mail.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/link_opener.h"
#include "mainwindow/form/progress_announcements.h"
#include "mainwindow/form/shell.h"
#include "mainwindow/form/simple_controls.h"
#include "rename/file_system.h"
#include "rename/message_box.h"
#include "selection/folder_source.h"

namespace bastrel::form {

// What the main window works with; tests put fakes in. A front end's systemServices() gives
// the program's own for the first five; the front end's window fills in the waiter and the
// shell. The form starts in the program's working folder when none is given.
struct FormServices {
    std::shared_ptr<MessageBoxes> messages;  // modal, owned by the main window
    std::shared_ptr<FolderSource> folders;
    std::shared_ptr<FileSystem> fileSystem;
    std::shared_ptr<LinkOpener> linkOpener;  // for the About window's link
    std::string decimalSeparator = ".";      // the regional one
    CallWaiter* waiter = nullptr;
    Shell* shell = nullptr;
    std::filesystem::path workingFolder;
    // The time that the progress announcements go by; tests set their own.
    std::function<Clock::time_point()> clock = [] { return Clock::now(); };
};

// The form's control of a row of the layout table; Frame1 has none of its own.
using FormControl = std::variant<std::monostate, DriveList*, FolderList*, FileList*, ComboBox*,
                                 TextBox*, Caption*, CheckBox*, CommandButton*>;

// Form1 without a toolkit: its controls with their starting values, and the handlers that
// couple them. A front end loops over the layout table, builds the view of each row's kind for
// the control of the row, passes the user's input on to the controls and the menu's commands
// to the handlers below, then runs load().
class MainForm {
public:
    explicit MainForm(FormServices services);
    ~MainForm();
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // The load step: the version into the caption, the pattern box's text as the file
    // list's pattern, the Rename button after the list.
    void load();

    // The control that the row places, of the row's kind (see FormControl).
    FormControl controlAt(const ControlPlace& place);
    template <typename Control>
    Control& controlAt(const ControlPlace& place) {
        return *std::get<Control*>(controlAt(place));
    }

    // The control that has the focus when the window is first shown: the first of the tab
    // cycle that can take it.
    std::string_view firstFocus() const;

    // The user chose the menu item: during a wait for a call, About and Help come after it
    // in their place among the held input; Exit ends the program at once.
    void menuChosen(std::string_view item);

    // The menu's commands.
    void about_Click();
    void hlp_Click();
    void ext_Click();
    // The main window's close box: ends the program as Exit does.
    void closeBox_Click();

    // The window that draws the form is going: from now on no handler runs, whatever its views
    // still pass on while they are taken down, no late outcome wakes the window and nothing is
    // announced.
    void windowGone();

    // True from the moment the program is ending; a rename run stops before its next file.
    bool stopRequested() const { return stopRequested_; }

    // The process is about to end during a wait: a file whose calls are under way is left
    // wholly handled or untouched. Calls that have changed nothing yet are stopped; the others
    // go on while the file system answers each of them within endingCallLimit. Blocks.
    void finishCallsInFlight();
    std::chrono::milliseconds endingCallLimit{5000};

    // Where the workers leave what became of files whose calls answered after the user gave
    // up waiting for them; the front end wakes the window's thread and calls
    // lateOutcomesCame() there. They are told in a box after any wait, as input is, and once
    // no box of a run is open.
    LateOutcomeMail& lateMail() { return *lateMail_; }
    void lateOutcomesCame();

    bool renameRunning() const { return activeRuns_ > 0; }
    ErrorTreatment& errors() { return errors_; }

    // The folder reads of the chain of handlers under way; tests open chains of their own.
    FolderReads& folderReads() { return reads_; }

private:
    FormServices services_;
    ErrorTreatment errors_;
    FolderReads reads_;
    // The load step's chain, which Dir1's first read of the working folder is part of.
    std::optional<FolderReads::Chain> loading_{std::in_place, reads_};

public:
    // The controls, by their names.
    Caption Form1{std::string(windowCaption)};
    DriveList Drive1;
    FolderList Dir1;
    ComboBox oldname;
    TextBox newname1{textAsBuilt("newname1")};
    TextBox newname2{textAsBuilt("newname2")};
    ComboBox newname3;
    Caption Label1{textAsBuilt("Label1")};
    Caption Label2{textAsBuilt("Label2")};
    CheckBox Check1;
    CheckBox Check2;
    CheckBox Check3;
    CommandButton Command1;
    CheckBox Check4;
    FileList File1;

    // Where a rename run's progress is announced to screen readers.
    Announcer announcements;

private:
    void connectHandlers();

    // Handlers, one per control event.
    void Drive1_Change();
    void Dir1_Change();
    void File1_PathChange();
    void File1_PatternChange();
    void oldname_Change();
    void oldname_Click();
    void Check4_Click();
    void newname2_Change();
    void newname2_LostFocus();
    void Command1_Click();

    void updateCommand1();
    void rewriteStartNumber();
    // Once only: the information windows close, a wait under way ends the process once the
    // calls of the file under way have finished, and the event loop ends.
    void endProgram();
    void tellLateOutcomes();
    // Runs the handler after any wait, while this form still exists.
    void afterAnyWait(void (MainForm::*handler)());

    template <typename Handler>
    std::function<void()> guarded(Handler handler) {
        return [this, handler] {
            if (!windowGone_) {
                errors_.guard([&] { (this->*handler)(); });
            }
        };
    }

    CallsInFlight callsInFlight_;
    std::shared_ptr<LateOutcomeMail> lateMail_ = std::make_shared<LateOutcomeMail>();
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    int activeRuns_ = 0;
    int runBoxesOpen_ = 0;
    bool stopRequested_ = false;
    bool windowGone_ = false;

    friend class RunWindow;
};

}  // namespace bastrel::form
