#include "rename/rename_report.h"

#include <algorithm>
#include <cerrno>

#include "rename/number_text.h"
#include "rename/readable_text.h"

namespace bastrel {

namespace {

constexpr std::size_t listedFailures = 10;

std::string shownName(const std::string& name) {
    return shortenedInTheMiddle(readableText(name), shownNameLength);
}

bool sameAttributes(AttributeWord a, AttributeWord b) {
    return reportedAttributes(a) == reportedAttributes(b);
}

std::string reasonOfFileError(FileError error) {
    switch (error) {
        case FileError::folderReplaced:
            return "папка заменена";
        case FileError::linkKeepsNoAttributes:
            return "ссылка, атрибуты не хранятся";
        case FileError::notRegularFile:
            return "не обычный файл, атрибуты не задаются";
        case FileError::attributesNotStored:
            return "файловая система не хранит атрибуты";
        case FileError::noReplaceUnsupported:
            return "файловая система не умеет переименовывать без замены";
        case FileError::entryChanged:
            return "файл подменён во время работы";
        case FileError::folderEntry:
            return "это папка, а не файл";
        case FileError::specialEntry:
            return "это не файл, а канал, сокет или устройство";
        case FileError::mountPoint:
            return "на это имя смонтирована другая файловая система";
        case FileError::oldNameRetaken:
            return "другая программа сохранила файл под прежним именем, прежний файл теперь "
                   "под новым именем";
        case FileError::leftUnderTemporaryName:
            return "файл остался под временным именем .bastrel-….tmp";
        case FileError::temporaryNameLeft:
            return "файл переименован, но у него осталось и временное имя .bastrel-….tmp";
        case FileError::fileNotFound:
            return "файла нет ни под прежним, ни под новым именем";
        case FileError::attributeRecordUnknown:
            return "запись атрибутов Samba незнакомой версии";
        case FileError::oldNameUnusable:
            return "система не принимает прежнее имя";
        case FileError::nameNotUnique:
            return "под этим именем в папке видно несколько файлов, ни один не тронут";
        case FileError::movedOutOfFolder:
            return "папку подменили во время переименования: файл оказался в другой папке";
        case FileError::otherFolderRenamed:
            return "папку подменили во время переименования: переименован файл другой папки";
    }
    return "ошибка файловой системы";
}

struct SystemReason {
    std::errc condition;
    const char* reason;
};

constexpr SystemReason systemReasons[] = {
    {std::errc::file_exists, "файл с таким именем уже есть"},
    {std::errc::no_such_file_or_directory, "файл не найден"},
    {std::errc::permission_denied, "нет доступа"},
    {std::errc::operation_not_permitted, "нет доступа"},
    {std::errc::read_only_file_system, "файловая система только для чтения"},
    {std::errc::filename_too_long, "слишком длинное имя"},
    {std::errc::no_space_on_device, "нет места на диске"},
    {std::errc::device_or_resource_busy, "файл занят"},
    {std::errc::text_file_busy, "файл занят"},
    {std::errc::io_error, "ошибка ввода-вывода"},
    {std::errc::operation_canceled, "файловая система не ответила, ожидание прервано"},
};

// The count, then up to ten lines, then how many more.
std::string section(const char* heading, const std::vector<RenameFailure>& failures) {
    std::string text = heading + wholeNumberText(static_cast<std::int64_t>(failures.size()));
    const std::size_t listed = std::min(failures.size(), listedFailures);
    for (std::size_t i = 0; i < listed; ++i) {
        const RenameFailure& failure = failures[i];
        text += "\n" + shownName(failure.oldName) + " -> " + shownName(failure.newName) + ": " +
                failureReason(failure.error);
        if (!failure.attributesRestored) {
            text += ", прежние атрибуты вернуть не удалось";
        }
        if (failure.pending) {
            text += "; что стало с файлом, программа сообщит, когда файловая система ответит";
        }
    }
    if (failures.size() > listed) {
        text += "\nи ещё " + wholeNumberText(static_cast<std::int64_t>(failures.size() - listed));
    }
    return text;
}

}  // namespace

std::string failureReason(const std::error_code& error) {
    if (error == invalidNameError()) {
        return "недопустимое имя";
    }
    if (error.category() == fileErrorCategory()) {
        return reasonOfFileError(static_cast<FileError>(error.value()));
    }
    for (const SystemReason& known : systemReasons) {
        if (error == known.condition) {
            return known.reason;
        }
    }
#ifdef EDQUOT
    if (error.category() == std::generic_category() && error.value() == EDQUOT) {
        return "превышена квота диска";
    }
#endif
    return "ошибка " + std::to_string(error.value()) + " (" + error.message() + ")";
}

std::string failureReportText(const std::vector<RenameFailure>& failures,
                              const std::vector<RenameFailure>& attributeFailures,
                              const std::vector<RenameFailure>& unsure) {
    std::string text;
    const auto add = [&text](const char* heading, const std::vector<RenameFailure>& files) {
        if (files.empty()) {
            return;
        }
        if (!text.empty()) {
            text += "\n\n";
        }
        text += section(heading, files);
    };
    add("Не удалось переименовать файлов: ", failures);
    add("Не удалось задать атрибуты файлов: ", attributeFailures);
    add("Неизвестно, переименованы ли файлы: ", unsure);
    return text;
}

std::string lateOutcomeText(const std::vector<LateOutcome>& outcomes) {
    std::string text = "Файловая система ответила после прерванного ожидания:";
    for (const LateOutcome& late : outcomes) {
        text.append("\n").append(shownName(late.oldName)).append(" -> ");
        text.append(shownName(late.newName)).append(": ");
        switch (late.name) {
            case LateOutcome::Name::renamed:
                text += sameAttributes(late.attributes, late.asked)
                            ? "переименован, атрибуты заданы"
                            : "переименован, атрибуты не заданы";
                break;
            case LateOutcome::Name::old:
                text += sameAttributes(late.attributes, late.before)
                            ? "не переименован, атрибуты прежние"
                            : "не переименован, атрибуты сброшены";
                break;
            case LateOutcome::Name::neither:
                text += "файла нет ни под прежним, ни под новым именем";
                break;
        }
    }
    return text;
}

}  // namespace bastrel
