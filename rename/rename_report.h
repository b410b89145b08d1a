#pragma once

#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

#include "rename/entry_progress.h"
#include "rename/rename_run.h"

namespace bastrel {

// At most this many code points of each name are shown.
inline constexpr std::size_t shownNameLength = 60;

// The user's words for why a file operation failed.
std::string failureReason(const std::error_code& error);

// The text of the box that lists the files that kept their old names, the renamed files
// whose attributes could not be set and the files of which it is not known yet whether they
// were renamed: for each the count, up to ten of them as "old -> new: reason", then how many
// more. A section without files is left out.
std::string failureReportText(const std::vector<RenameFailure>& failures,
                              const std::vector<RenameFailure>& attributeFailures,
                              const std::vector<RenameFailure>& unsure = {});

// The text of the box that tells what became of files whose calls answered after their wait
// was given up: one line "old -> new: what became of it" each.
std::string lateOutcomeText(const std::vector<LateOutcome>& outcomes);

}  // namespace bastrel
