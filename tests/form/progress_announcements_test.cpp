// What a screen reader is told of a rename run: its progress at most once a period and at
// its end, never at every file; through the form, with a clock of the test's own.
#include <gtest/gtest.h>

#include "mainwindow/form/progress_announcements.h"
#include "tests/form/form_fixture.h"
#include "tests/support/files.h"

using namespace bastrel;
using namespace bastrel::testing;
using namespace std::chrono_literals;

namespace {

struct Write {
    std::chrono::milliseconds at;
    std::string progress;
};

struct AnnouncementCase {
    const char* name;
    std::vector<Write> writes;
    std::vector<std::string> expected;  // during the run, then at its end
};

void PrintTo(const AnnouncementCase& run, std::ostream* out) {
    *out << run.name;
}

class ProgressAnnouncementsTest : public ::testing::TestWithParam<AnnouncementCase> {};

TEST_P(ProgressAnnouncementsTest, AnnouncesAtMostOnceAPeriodAndAtTheEnd) {
    const form::Clock::time_point start{};
    form::ProgressAnnouncements announcements("Обработано:", start);
    std::vector<std::string> said;
    for (const Write& write : GetParam().writes) {
        if (auto text = announcements.written(write.progress, start + write.at)) {
            said.push_back(*text);
        }
    }
    if (auto text = announcements.ended()) {
        said.push_back(*text);
    }
    EXPECT_EQ(said, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgressAnnouncementsTest,
    ::testing::Values(
        AnnouncementCase{
            "ShortRunOnlyAtItsEnd",
            {{100ms, "1 из 3"}, {200ms, "2 из 3"}, {300ms, "3 из 3"}, {300ms, "3 из 3"}},
            {"Обработано: 3 из 3"}},
        AnnouncementCase{"LongRunEveryPeriodThenTheEnd",
                         {{1s, "1 из 7"},
                          {4999ms, "2 из 7"},
                          {5s, "3 из 7"},
                          {6s, "4 из 7"},
                          {9999ms, "5 из 7"},
                          {10s, "6 из 7"},
                          {11s, "7 из 7"},
                          {11s, "7 из 7"}},
                         {"Обработано: 3 из 7", "Обработано: 6 из 7", "Обработано: 7 из 7"}},
        AnnouncementCase{"LastCountAnnouncedIsNotSaidAgain",
                         {{1s, "1 из 2"}, {6s, "2 из 2"}, {6s, "2 из 2"}},
                         {"Обработано: 2 из 2"}},
        AnnouncementCase{"NothingWrittenNothingSaid", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class RecordingAnnouncements : public form::AnnouncementView {
public:
    std::vector<std::string> said;
    void announce(const std::string& text) override { said.push_back(text); }
};

class AnnouncedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 12; ++i) {
            writeFile(folder_.root() / ("img" + std::to_string(i) + ".jpg"));
        }
        // Each look at the clock finds it a second later.
        fixture_.clock = [this] { return form::Clock::time_point{} + 1s * ticks_++; };
        fixture_.create(folder_.root());
        fixture_.f().announcements.attach(&announcements_);
    }
    void TearDown() override { fixture_.f().announcements.attach(nullptr); }

    TempFolder folder_;
    FormFixture fixture_;
    RecordingAnnouncements announcements_;
    int ticks_ = 0;
};

TEST_F(AnnouncedRunTest, ALongRunIsAnnouncedEveryPeriodAndAtItsEnd) {
    fixture_.f().Command1.userClicked();
    ASSERT_TRUE(std::filesystem::exists(folder_.root() / "pix11.jpg"));
    EXPECT_EQ(announcements_.said,
              (std::vector<std::string>{"Обработано: 5 из 12", "Обработано: 10 из 12",
                                        "Обработано: 12 из 12"}));
}

TEST_F(AnnouncedRunTest, ACancelledRunAnnouncesNothing) {
    fixture_.boxes->answers.push_back(MessageAnswer::cancel);
    fixture_.f().Command1.userClicked();
    EXPECT_TRUE(announcements_.said.empty());
    EXPECT_EQ(fixture_.f().Label2.text(), "0 из 0");
}

}  // namespace
