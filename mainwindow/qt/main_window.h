#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/form/main_form.h"

class QAction;
class QMenu;

namespace bastrel {

class InfoWindows;
class ScreenReaderAnnouncer;

// The program's own services on Linux: its file system, folders, link opener and the regional
// decimal separator; the real boxes come with the window.
form::FormServices systemServices();

// Form1 on Qt: a widget for each control of the form, placed as the form's layout table
// says, drawing what the form's controls hold and passing the user's input on to them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(form::FormServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    form::MainForm& form() { return *form_; }
    InfoWindows& infoWindows() { return *infoWindows_; }
    // The control's widget, by its name; nullptr for another name.
    QWidget* control(std::string_view name) const;
    QMenu* menu() const { return menu_; }
    QAction* menuItem(std::string_view name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Shell;

    void buildControls(QWidget* client);
    void buildMenu();
    void setTabOrder();
    void focusFirstControl();

    std::unique_ptr<Shell> shell_;
    std::shared_ptr<LinkOpener> linkOpener_;
    std::unique_ptr<form::MainForm> form_;
    std::unique_ptr<form::CaptionView> title_;
    std::unique_ptr<InfoWindows> infoWindows_;
    std::unique_ptr<ScreenReaderAnnouncer> announcer_;
    QMenu* menu_ = nullptr;
};

}  // namespace bastrel
