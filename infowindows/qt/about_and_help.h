#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "infowindows/qt/desktop_link_opener.h"

namespace bastrel {

// The About and Help windows of one owner window, at most one of each. Showing a window
// builds it if it is not open, shows it modeless in front of the owner and activates it;
// a window that the user closes is deleted, and the next showing builds it anew.
class InfoWindows : public QObject {
    Q_OBJECT
public:
    // Links open in the user's browser (DesktopLinkOpener).
    explicit InfoWindows(QWidget* owner);
    // Links go to `opener`, which must outlive this object.
    InfoWindows(QWidget* owner, LinkOpener& opener);
    ~InfoWindows() override;

    // The open About window ("Form2") or Help window ("Form3"); nullptr when it is not open.
    QWidget* about() const;
    QWidget* help() const;

public slots:
    void showAbout();
    void showHelp();
    // Closes whichever of the two windows is open.
    void closeAll();

private:
    QWidget* owner_;
    std::unique_ptr<LinkOpener> ownOpener_;
    LinkOpener& opener_;
    QPointer<QWidget> about_;
    QPointer<QWidget> help_;
};

}  // namespace bastrel
