#pragma once

#include <QString>
#include <QWidget>

// What screen readers learn of the About and Help windows beyond what Qt tells of itself: the
// windows are dialogs; the About window's web link is a link named by its address, which a
// screen reader can press, though it never takes the focus.
namespace bastrel::info {

// Has Qt's accessibility report the About and Help windows and the web link in those roles;
// call before the first of them is built.
void useInfoWindowRoles();

}  // namespace bastrel::info
