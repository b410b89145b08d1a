#pragma once

#include <QWidget>

#include "mainwindow/form/link_opener.h"

namespace bastrel {

// The About window "Form2": logo, the web link that opens the maker's address, and the about
// text. Owned by `owner`; deletes itself when closed. `opener` must outlive the window.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow(QWidget* owner, LinkOpener& opener);
};

}  // namespace bastrel
