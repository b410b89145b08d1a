#pragma once

#include <QMainWindow>
#include <memory>

#include "error_treatment.h"
#include "file_system.h"
#include "message_boxes.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace bastrel {

class CheckBox;
class DriveList;
class DriveSource;
class FileList;
class FolderList;
class InfoWindows;
class LinkOpener;
class ProgressLabel;
class StartNumberField;

// What the main window works with, so that tests can put fakes in.
struct MainWindowServices {
    std::shared_ptr<MessageBoxes> messages;
    std::shared_ptr<DriveSource> drives;
    std::shared_ptr<FileSystem> fileSystem;
    std::shared_ptr<LinkOpener> linkOpener;
    QString decimalSeparator;  // the regional one
};

// The real services of the program.
MainWindowServices systemServices();

// The controls of the main window, by their names.
struct MainWindowControls {
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QComboBox* oldname = nullptr;
    QLineEdit* newname1 = nullptr;
    StartNumberField* newname2 = nullptr;
    QComboBox* newname3 = nullptr;
    QLabel* Label1 = nullptr;
    ProgressLabel* Label2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    CheckBox* Check1 = nullptr;
    CheckBox* Check2 = nullptr;
    CheckBox* Check3 = nullptr;
    QPushButton* Command1 = nullptr;
    CheckBox* Check4 = nullptr;
    FileList* File1 = nullptr;
    QMenu* menu = nullptr;
    QAction* about = nullptr;
    QAction* hlp = nullptr;
    QAction* q = nullptr;
    QAction* ext = nullptr;
};

// Form1: choose drive, folder and pattern, type the new-name scheme, press Rename.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    const MainWindowControls& controls() const { return c_; }
    InfoWindows& infoWindows() { return *infoWindows_; }
    // True from the moment the program is ending; a rename run stops before its next file.
    bool stopRequested() const { return stopRequested_; }
    bool renameRunning() const { return activeRuns_ > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildControls(QWidget* client);
    void buildMenu();
    void setTabOrder();
    void connectHandlers();
    void load();
    void focusFirstControl();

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
    void about_Click();
    void hlp_Click();
    void ext_Click();

    void updateCommand1();
    void rewriteStartNumber();
    void endProgram();

    template <typename Handler>
    auto guarded(Handler handler) {
        return [this, handler] { errors_.guard([&] { (this->*handler)(); }); };
    }

    MainWindowServices services_;
    ErrorTreatment errors_;
    MainWindowControls c_;
    std::unique_ptr<InfoWindows> infoWindows_;
    int activeRuns_ = 0;
    bool stopRequested_ = false;

    friend class WindowRenameSide;
};

}  // namespace bastrel
