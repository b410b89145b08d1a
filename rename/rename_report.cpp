#include "rename_report.h"

#include <algorithm>

#include "number_text.h"
#include "readable_text.h"

namespace bastrel {

namespace {
constexpr std::size_t listedFailures = 10;
}

std::string failureReason(const std::error_code& error) {
    if (error == invalidNameError()) {
        return "недопустимое имя";
    }
    if (error == FileError::folderReplaced) {
        return "папка заменена";
    }
    if (error == std::errc::file_exists) {
        return "файл с таким именем уже есть";
    }
    if (error == std::errc::no_such_file_or_directory) {
        return "файл не найден";
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "нет доступа";
    }
    return error.message();
}

std::string failureReportText(const std::vector<RenameFailure>& failures) {
    std::string text = "Не удалось переименовать файлов: " +
                       wholeNumberText(static_cast<std::int64_t>(failures.size()));
    const std::size_t listed = std::min(failures.size(), listedFailures);
    for (std::size_t i = 0; i < listed; ++i) {
        const RenameFailure& failure = failures[i];
        text += "\n" + readableText(failure.oldName) + " -> " + readableText(failure.newName) +
                ": " + failureReason(failure.error);
        if (!failure.attributesRestored) {
            text += ", прежние атрибуты вернуть не удалось";
        }
    }
    if (failures.size() > listed) {
        text += "\nи ещё " + wholeNumberText(static_cast<std::int64_t>(failures.size() - listed));
    }
    return text;
}

}  // namespace bastrel
