#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"
#include "folder_source.h"
#include "main_form.h"
#include "message_box.h"

class QAction;
class QMenu;

namespace bastrel {

class InfoWindows;
class LinkOpener;
class ScreenReaderAnnouncer;

// What the main window works with, so that tests can put fakes in.
struct MainWindowServices {
    std::shared_ptr<MessageBoxes> messages;  // the program's real modal boxes when empty
    std::shared_ptr<FolderSource> folders;
    std::shared_ptr<FileSystem> fileSystem;
    std::shared_ptr<LinkOpener> linkOpener;
    std::string decimalSeparator = ".";  // the regional one
};

// The real services of the program.
MainWindowServices systemServices();

// Form1 on Qt: a widget for each control of the form, placed as the form's layout table
// says, drawing what the form's controls hold and passing the user's input on to them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    form::MainForm& form() { return *form_; }
    InfoWindows& infoWindows() { return *infoWindows_; }
    // The control's widget, by its name; nullptr for another name.
    QWidget* control(std::string_view name) const;
    QMenu* menu() const { return menu_; }
    QAction* menuItem(std::string_view name) const;

    // Ends the program: the information windows close, the window closes and the event loop
    // ends; during a wait for a call that may never return, the windows go at once and the
    // process ends once a file whose calls are under way is wholly handled or untouched.
    void endProgram();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Shell;

    void buildControls(QWidget* client);
    void buildMenu();
    void setTabOrder();
    void focusFirstControl();

    MainWindowServices services_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<form::MainForm> form_;
    std::unique_ptr<form::CaptionView> title_;
    std::unique_ptr<InfoWindows> infoWindows_;
    std::unique_ptr<ScreenReaderAnnouncer> announcer_;
    QMenu* menu_ = nullptr;
    bool ending_ = false;
};

}  // namespace bastrel
