#pragma once

#include <memory>
#include <string>

#include "rename_fixture.h"

namespace bastrel::bench {

// Starts what the window runs need (the application object, which the caller keeps);
// nothing in a build without the main window.
std::shared_ptr<void> prepareWindowRuns(int& argc, char** argv);

// Registers a whole rename run through the real main window over the fixture, with the
// confirmation answered OK; nothing in a build without the main window.
void addWindowRun(const std::string& name, RenameFixture* fixture);

}  // namespace bastrel::bench
