#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "rename_run.h"

namespace bastrel {

// The user's words for why a rename failed.
std::string failureReason(const std::error_code& error);

// The text of the box that lists the files that kept their old names: the count, up
// to ten of them as "old -> new: reason", then how many more.
std::string failureReportText(const std::vector<RenameFailure>& failures);

}  // namespace bastrel
