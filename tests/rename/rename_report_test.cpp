#include "rename/rename_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "rename/entry_progress.h"
#include "rename/file_system.h"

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
    std::vector<RenameFailure> unsure = {};
};

const std::string toldLater =
    "; что стало с файлом, программа сообщит, когда файловая система ответит";

RenameFailure givenUp(const char* oldName, const char* newName) {
    RenameFailure failure{oldName, newName, code(std::errc::operation_canceled)};
    failure.pending = true;
    return failure;
}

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
    // Files whose calls were still under way when the wait was given up.
    {"unsureAfterTheOthers",
     {{"b.jpg", "pix1.jpg", FileError::folderReplaced}},
     {},
     "Не удалось переименовать файлов: 1\n"
     "b.jpg -> pix1.jpg: папка заменена\n"
     "\n"
     "Неизвестно, переименованы ли файлы: 1\n"
     "c.jpg -> pix2.jpg: файловая система не ответила, ожидание прервано" +
         toldLater,
     {givenUp("c.jpg", "pix2.jpg")}},
    {"attributesUnderWay",
     {},
     {givenUp("a.jpg", "pix0.jpg")},
     "Не удалось задать атрибуты файлов: 1\n"
     "a.jpg -> pix0.jpg: файловая система не ответила, ожидание прервано" +
         toldLater},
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

TEST_P(ReportTextTest, ListsTheSectionsWithShortNames) {
    EXPECT_EQ(
        failureReportText(GetParam().failures, GetParam().attributeFailures, GetParam().unsure),
        GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportTextTest, ::testing::ValuesIn(reportCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct LateCase {
    const char* label;
    LateOutcome::Name name;
    AttributeWord attributes;  // as the calls left them
    AttributeWord before;
    AttributeWord asked;
    std::string line;
};

class LateOutcomeTextTest : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateOutcomeTextTest, SaysWhatBecameOfTheFile) {
    const LateCase& row = GetParam();
    const LateOutcome late{"a.jpg", "pix0.jpg", row.name, row.attributes, row.before, row.asked};
    EXPECT_EQ(
        lateOutcomeText({late}),
        "Файловая система ответила после прерванного ожидания:\na.jpg -> pix0.jpg: " + row.line);
}

constexpr AttributeWord normal = attribute::normal;
constexpr AttributeWord readOnly = attribute::readOnly;
constexpr AttributeWord hidden = attribute::hidden;

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LateOutcomeTextTest,
    ::testing::Values(LateCase{"renamedWithTheWord", LateOutcome::Name::renamed, readOnly, normal,
                               readOnly, "переименован, атрибуты заданы"},
                      // Reset for the rename, and normal was asked: the file bears what was asked.
                      LateCase{"renamedNormalAsAsked", LateOutcome::Name::renamed, normal, hidden,
                               normal, "переименован, атрибуты заданы"},
                      LateCase{"renamedWithoutTheWord", LateOutcome::Name::renamed, normal, normal,
                               readOnly, "переименован, атрибуты не заданы"},
                      LateCase{"keptAsItWas", LateOutcome::Name::old, hidden, hidden, readOnly,
                               "не переименован, атрибуты прежние"},
                      LateCase{"keptWithAttributesReset", LateOutcome::Name::old, normal,
                               readOnly | hidden, readOnly, "не переименован, атрибуты сброшены"},
                      LateCase{"underNeitherName", LateOutcome::Name::neither, normal, normal,
                               readOnly, "файла нет ни под прежним, ни под новым именем"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LateOutcomeText, OneLineEachWithNamesShownReadably) {
    const std::vector<LateOutcome> outcomes = {
        {"a.jpg", "pix0.jpg", LateOutcome::Name::renamed, normal, normal, normal},
        {std::string(70, '\xff'), "pix1.jpg", LateOutcome::Name::old, normal, normal, normal}};
    EXPECT_EQ(lateOutcomeText(outcomes),
              "Файловая система ответила после прерванного ожидания:\n"
              "a.jpg -> pix0.jpg: переименован, атрибуты заданы\n" +
                  repeated("\uFFFD", 30) + "…" + repeated("\uFFFD", 29) +
                  " -> pix1.jpg: не переименован, атрибуты прежние");
}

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
