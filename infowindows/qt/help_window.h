#pragma once

#include <QWidget>

namespace bastrel {

// The Help window "Form3": the usage text in a read-only text box. Owned by `owner`; deletes
// itself when closed.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);
};

}  // namespace bastrel
