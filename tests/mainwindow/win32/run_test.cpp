// A rename run started with the real button of the Win32 window: its real boxes, the
// progress label and the files on disk; and Exit in the middle of a run.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>
#include <algorithm>

#include "tests/mainwindow/win32/window_fixture.h"
#include "tests/support/files.h"

namespace bastrel {
namespace {

namespace fs = std::filesystem;
using namespace bastrel::testing;

// Every text that the window sets on the control.
class SetTexts {
public:
    explicit SetTexts(HWND control) : control_(control) {
        ::SetWindowSubclass(control_, record, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~SetTexts() { ::RemoveWindowSubclass(control_, record, 1); }
    SetTexts(const SetTexts&) = delete;
    SetTexts& operator=(const SetTexts&) = delete;

    std::vector<std::string> texts;

private:
    static LRESULT CALLBACK record(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data) {
        if (message == WM_SETTEXT) {
            reinterpret_cast<SetTexts*>(data)->texts.push_back(
                utf8FromWide(reinterpret_cast<const wchar_t*>(lParam)));
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    }

    HWND control_;
};

class Win32RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.root();
        for (const char* name : {"img10.jpg", "img2.jpg", "img1.jpg", "keep.png"}) {
            writeFile(path_ / name, name);
        }
    }
    DWORD attributesOf(const std::string& name) const {
        return ::GetFileAttributesW((path_ / name).c_str()) &
               (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    }

    TempFolder folder_;
    fs::path path_;
};

TEST_F(Win32RunTest, OkRenamesTheListedFilesWithTheTickedAttributesAndCountsThem) {
    // Each look at the clock finds it a frame later: the label is set for every file.
    int ticks = 0;
    WindowFixture fixture(path_, nullptr, nullptr, [&ticks] {
        return form::Clock::time_point{} + std::chrono::milliseconds(16) * ticks++;
    });
    BoxAnswerer boxes;
    fixture.click("Check1");
    fixture.click("Check2");
    SetTexts progress(fixture.control("Label2"));

    fixture.click("Command1");
    pumpFor(std::chrono::milliseconds(50));

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Вы действительно хотите этого?");
    EXPECT_EQ(boxes.seen[0].title, "Ответь!");
    EXPECT_TRUE(boxes.seen[0].ok);
    EXPECT_TRUE(boxes.seen[0].cancel);
    EXPECT_EQ(boxes.seen[0].icon, ::LoadIconW(nullptr, IDI_QUESTION));
    EXPECT_EQ(boxes.seen[0].owner, fixture.window().window());
    EXPECT_EQ(readFile(path_ / "pix0.jpg"), "img1.jpg");
    EXPECT_EQ(readFile(path_ / "pix1.jpg"), "img2.jpg");
    EXPECT_EQ(readFile(path_ / "pix2.jpg"), "img10.jpg");
    EXPECT_EQ(namesIn(path_),
              (std::vector<std::string>{"keep.png", "pix0.jpg", "pix1.jpg", "pix2.jpg"}));
    for (const char* name : {"pix0.jpg", "pix1.jpg", "pix2.jpg"}) {
        EXPECT_EQ(attributesOf(name),
                  static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN))
            << name;
    }
    EXPECT_EQ(attributesOf("keep.png"), 0u);
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"1 из 3", "2 из 3", "3 из 3", "3 из 3"}));
    EXPECT_EQ(textOf(fixture.control("Label2")), "3 из 3");
    // The hidden files left the list when it read the folder again; the button stays.
    EXPECT_EQ(fixture.rowCount("File1"), 0);
    EXPECT_TRUE(::IsWindowEnabled(fixture.control("Command1")));
    EXPECT_EQ(textOf(fixture.control("newname2")), "0");
}

// Files renamed faster than a frame each: the label is set at most once a frame, and ends on
// the last count. (A file whose calls outlast a frame lets the window paint, and sets the
// label first: under load that can add the middle count.)
TEST_F(Win32RunTest, TheLabelIsSetAtMostOnceAFrameAndEndsOnTheLastCount) {
    WindowFixture fixture(path_, nullptr, nullptr, [] { return form::Clock::time_point{}; });
    BoxAnswerer boxes;
    SetTexts progress(fixture.control("Label2"));

    fixture.click("Command1");
    pumpFor(std::chrono::milliseconds(50));

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(namesIn(path_),
              (std::vector<std::string>{"keep.png", "pix0.jpg", "pix1.jpg", "pix2.jpg"}));
    ASSERT_FALSE(progress.texts.empty());
    EXPECT_EQ(progress.texts.front(), "1 из 3");
    EXPECT_EQ(progress.texts.back(), "3 из 3");
    EXPECT_LT(progress.texts.size(), 4u);
    EXPECT_EQ(std::count(progress.texts.begin(), progress.texts.end(), "3 из 3"), 1);
    EXPECT_EQ(textOf(fixture.control("Label2")), "3 из 3");
}

TEST_F(Win32RunTest, CancelTouchesNothing) {
    WindowFixture fixture(path_);
    BoxAnswerer boxes;
    boxes.answers = {IDCANCEL};
    fixture.click("Command1");
    pumpFor(std::chrono::milliseconds(50));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(namesIn(path_),
              (std::vector<std::string>{"img1.jpg", "img10.jpg", "img2.jpg", "keep.png"}));
    EXPECT_EQ(textOf(fixture.control("Label2")), "0 из 0");
}

TEST_F(Win32RunTest, EnterOnTheFocusedButtonPressesIt) {
    WindowFixture fixture(path_);
    BoxAnswerer boxes;
    boxes.answers = {IDCANCEL};
    ASSERT_EQ(::GetFocus(), fixture.control("Command1"));
    fixture.press(fixture.control("Command1"), VK_RETURN);
    pumpFor(std::chrono::milliseconds(50));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Ответь!");
}

TEST_F(Win32RunTest, AnExistingNameIsReportedInTheErrorBox) {
    writeFile(path_ / "pix1.png", "bystander");
    WindowFixture fixture(path_);
    BoxAnswerer boxes;
    ::SendMessageW(fixture.editOf("newname3"), EM_SETSEL, 0, -1);
    fixture.type(fixture.editOf("newname3"), L".png");
    ASSERT_EQ(fixture.form().newname3.text(), ".png");

    fixture.click("Command1");
    pumpFor(std::chrono::milliseconds(50));

    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].title, "Обшибочка вышла");
    EXPECT_EQ(boxes.seen[1].text,
              "Не удалось переименовать файлов: 1\n"
              "img2.jpg -> pix1.png: файл с таким именем уже есть");
    EXPECT_TRUE(boxes.seen[1].ok);
    EXPECT_FALSE(boxes.seen[1].cancel);
    EXPECT_EQ(boxes.seen[1].icon, ::LoadIconW(nullptr, IDI_HAND));
    EXPECT_EQ(readFile(path_ / "pix1.png"), "bystander");
    EXPECT_EQ(readFile(path_ / "img2.jpg"), "img2.jpg");
    EXPECT_EQ(readFile(path_ / "pix2.png"), "img10.jpg");
}

// Exit, chosen while the run yields after its first file, ends the program between two files.
TEST_F(Win32RunTest, ExitDuringARunEndsItBetweenTwoFiles) {
    WindowFixture fixture(path_);
    BoxAnswerer boxes;
    boxes.afterAnswer = [&] { fixture.choose("ext"); };

    fixture.click("Command1");
    pumpFor(std::chrono::milliseconds(50));

    EXPECT_TRUE(fixture.form().stopRequested());
    EXPECT_FALSE(fixture.form().renameRunning());
    EXPECT_EQ(namesIn(path_),
              (std::vector<std::string>{"img10.jpg", "img2.jpg", "keep.png", "pix0.jpg"}));
    EXPECT_EQ(readFile(path_ / "pix0.jpg"), "img1.jpg");
    EXPECT_EQ(textOf(fixture.control("Label2")), "1 из 3");
    EXPECT_FALSE(::IsWindowVisible(fixture.window().window()));
    MSG quit{};
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Win32RunTest, TheCloseBoxEndsTheProgramAsExitDoes) {
    WindowFixture fixture(path_);
    fixture.choose("about");
    ASSERT_NE(fixture.window().infoWindows().about(), nullptr);
    ::SendMessageW(fixture.window().window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
    EXPECT_TRUE(fixture.form().stopRequested());
    EXPECT_EQ(fixture.window().infoWindows().about(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(fixture.window().window()));
}

// The yield after each file tells the run whether a message that may have run a handler came:
// then the next file checks the folder at its path. A paint only draws; a timer's message may
// run anything.
struct PendingMessageCase {
    const char* label;
    UINT message;  // WM_NULL: nothing; WM_PAINT: a paint of the window; WM_TIMER: a timer due
    bool handlerMayHaveRun;
};

class PendingMessagesTest : public ::testing::TestWithParam<PendingMessageCase> {};

TEST_P(PendingMessagesTest, TellWhetherAHandlerMayHaveRun) {
    const PendingMessageCase& c = GetParam();
    TempFolder folder;
    WindowFixture fixture(folder.root());
    const HWND window = fixture.window().window();
    pumpFor(std::chrono::milliseconds(50));
    // What came meanwhile (a caret's blink) is handled first.
    win32::handlePendingMessages();
    switch (c.message) {
        case WM_NULL:
            break;
        case WM_PAINT:
            ::InvalidateRect(window, nullptr, TRUE);
            break;
        case WM_TIMER:
            ::SetTimer(window, 77, 1, nullptr);
            ::Sleep(20);
            break;
        default:
            ::PostMessageW(window, c.message, 0, 0);
    }
    bool handlerMayHaveRun = !c.handlerMayHaveRun;
    win32::handlePendingMessages(&handlerMayHaveRun);
    ::KillTimer(window, 77);
    EXPECT_EQ(handlerMayHaveRun, c.handlerMayHaveRun);
}

INSTANTIATE_TEST_SUITE_P(Table, PendingMessagesTest,
                         ::testing::Values(PendingMessageCase{"nothing", WM_NULL, false},
                                           PendingMessageCase{"paint", WM_PAINT, false},
                                           PendingMessageCase{"timer", WM_TIMER, true},
                                           PendingMessageCase{"key", WM_KEYDOWN, true},
                                           PendingMessageCase{"other", WM_USER + 5, true}),
                         [](const ::testing::TestParamInfo<PendingMessageCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace bastrel
