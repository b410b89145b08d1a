#include "rename_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "file_system.h"

namespace bastrel {
namespace {

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::error_code code(std::errc error) {
    return std::make_error_code(error);
}

struct ReportCase {
    const char* label;
    std::vector<RenameFailure> failures;
    std::vector<RenameFailure> attributeFailures;
    std::string expected;
};

std::vector<RenameFailure> attributeFailuresOf(int count) {
    std::vector<RenameFailure> failures;
    for (int i = 0; i < count; ++i) {
        failures.push_back({"f" + std::to_string(i), "pix" + std::to_string(i) + ".jpg",
                            FileError::attributesNotStored});
    }
    return failures;
}

std::string attributeLinesOf(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "\nf" + std::to_string(i) + " -> pix" + std::to_string(i) +
                ".jpg: файловая система не хранит атрибуты";
    }
    return text;
}

const ReportCase reportCases[] = {
    {"renamesOnly",
     {{"a.jpg", "pix0.jpg", code(std::errc::file_exists), false}},
     {},
     "Не удалось переименовать файлов: 1\n"
     "a.jpg -> pix0.jpg: файл с таким именем уже есть, прежние атрибуты вернуть не удалось"},
    {"attributesOnly",
     {},
     {{"link.jpg", "pix1.jpg", FileError::linkKeepsNoAttributes}},
     "Не удалось задать атрибуты файлов: 1\n"
     "link.jpg -> pix1.jpg: ссылка, атрибуты не хранятся"},
    {"bothSections",
     {{"b.jpg", "pix1.jpg", FileError::folderReplaced}},
     {{"a.jpg", "pix0.jpg", code(std::errc::no_space_on_device)}},
     "Не удалось переименовать файлов: 1\n"
     "b.jpg -> pix1.jpg: папка заменена\n"
     "\n"
     "Не удалось задать атрибуты файлов: 1\n"
     "a.jpg -> pix0.jpg: нет места на диске"},
    {"tenAttributeLinesThenTheRest",
     {},
     attributeFailuresOf(12),
     "Не удалось задать атрибуты файлов: 12" + attributeLinesOf(10) + "\nи ещё 2"},
    {"exactlyTenAttributeLines",
     {},
     attributeFailuresOf(10),
     "Не удалось задать атрибуты файлов: 10" + attributeLinesOf(10)},
    // Sixty code points are kept, counted as letters and not as bytes; a longer name keeps
    // its beginning and its end.
    {"longNamesShortenedInTheMiddle",
     {{repeated("я", 70), std::string(60, 'n'), code(std::errc::filename_too_long)},
      {std::string(61, 'a'), std::string(30000, 'p') + "0.jpg",
       code(std::errc::filename_too_long)}},
     {},
     "Не удалось переименовать файлов: 2\n" + repeated("я", 30) + "…" + repeated("я", 29) + " -> " +
         std::string(60, 'n') + ": слишком длинное имя\n" + std::string(30, 'a') + "…" +
         std::string(29, 'a') + " -> " + std::string(30, 'p') + "…" + std::string(24, 'p') +
         "0.jpg: слишком длинное имя"},
    {"longNameThatIsNotUtf8",
     {},
     {{std::string(70, '\xff'), "pix0.jpg", FileError::entryChanged}},
     "Не удалось задать атрибуты файлов: 1\n" + repeated("\uFFFD", 30) + "…" +
         repeated("\uFFFD", 29) + " -> pix0.jpg: файл подменён во время работы"},
};

class ReportTextTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportTextTest, ListsBothSectionsWithShortNames) {
    EXPECT_EQ(failureReportText(GetParam().failures, GetParam().attributeFailures),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportTextTest, ::testing::ValuesIn(reportCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct ReasonCase {
    std::error_code error;
    std::string reason;
};

class ReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonTest, IsInRussian) {
    EXPECT_EQ(failureReason(GetParam().error), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ReasonTest,
    ::testing::Values(
        ReasonCase{FileError::folderReplaced, "папка заменена"},
        ReasonCase{FileError::linkKeepsNoAttributes, "ссылка, атрибуты не хранятся"},
        ReasonCase{FileError::notRegularFile, "не обычный файл, атрибуты не задаются"},
        ReasonCase{FileError::attributesNotStored, "файловая система не хранит атрибуты"},
        ReasonCase{FileError::noReplaceUnsupported,
                   "файловая система не умеет переименовывать без замены"},
        ReasonCase{FileError::entryChanged, "файл подменён во время работы"},
        ReasonCase{code(std::errc::permission_denied), "нет доступа"},
        ReasonCase{code(std::errc::read_only_file_system), "файловая система только для чтения"},
        ReasonCase{std::error_code(EXDEV, std::generic_category()),
                   "ошибка " + std::to_string(EXDEV) + " (" +
                       code(std::errc::cross_device_link).message() + ")"}));

}  // namespace
#ifndef _WIN32
// What the Linux adapter gives for a file that even root may not rename.
TEST(FailureReason, SystemPermissionError) {
    EXPECT_EQ(failureReason(std::error_code(EPERM, std::system_category())), "нет доступа");
}
#endif

#ifdef EDQUOT
TEST(FailureReason, DiskQuota) {
    EXPECT_EQ(failureReason(std::error_code(EDQUOT, std::generic_category())),
              "превышена квота диска");
}
#endif

}  // namespace bastrel
