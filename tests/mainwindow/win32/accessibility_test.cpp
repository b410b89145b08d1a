// What a screen reader reads of the Win32 windows through MSAA, as it asks for it: the object
// of each control's client area (AccessibleObjectFromWindow, which sends WM_GETOBJECT), its
// role, name, description and state, the lists' rows, and the live region that announces a
// run's progress.
#include <gtest/gtest.h>

#include <oleacc.h>

#include "resources/texts/info_texts.h"
#include "tests/mainwindow/win32/window_fixture.h"
#include "tests/support/files.h"

namespace bastrel {
namespace {

using namespace bastrel::testing;

// {618736E0-3C3D-11CF-810C-00AA00389B71}
constexpr GUID accessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// An MSAA object and one of its children (CHILDID_SELF for itself), as a screen reader holds
// them.
class Accessible {
public:
    Accessible(IAccessible* object, long child) : object_(object), child_(child) {}
    explicit Accessible(HWND window) {
        IAccessible* object = nullptr;
        if (SUCCEEDED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                   accessibleInterface,
                                                   reinterpret_cast<void**>(&object)))) {
            object_ = object;
        }
    }
    ~Accessible() {
        if (object_ != nullptr && child_ == CHILDID_SELF) {
            object_->Release();
        }
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    bool found() const { return object_ != nullptr; }
    std::string name() const { return text(&IAccessible::get_accName); }
    std::string description() const { return text(&IAccessible::get_accDescription); }
    long role() const { return number(&IAccessible::get_accRole); }
    long state() const { return number(&IAccessible::get_accState); }
    long childCount() const {
        long count = -1;
        object_->get_accChildCount(&count);
        return count;
    }
    // The row child of a list, 0 for the first.
    Accessible row(long row) const { return Accessible(object_, row + 1); }
    long selection() const {
        VARIANT selected{};
        object_->get_accSelection(&selected);
        return selected.vt == VT_I4 ? selected.lVal - 1 : -1;
    }
    HRESULT doDefaultAction() const { return object_->accDoDefaultAction(self()); }

private:
    VARIANT self() const {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = child_;
        return child;
    }
    std::string text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR value = nullptr;
        if (object_ == nullptr || FAILED((object_->*get)(self(), &value)) || value == nullptr) {
            return {};
        }
        std::string utf8 = utf8FromWide(std::wstring(value, ::SysStringLen(value)));
        ::SysFreeString(value);
        return utf8;
    }
    long number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT value{};
        if (object_ == nullptr || FAILED((object_->*get)(self(), &value)) || value.vt != VT_I4) {
            return -1;
        }
        return value.lVal;
    }

    IAccessible* object_ = nullptr;
    long child_ = CHILDID_SELF;
};

struct ControlFacts {
    const char* control;
    long role;
    const char* name;
    const char* description;
};

class Win32AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        std::filesystem::create_directory(folder_.root() / "sub");
        writeFile(folder_.root() / "a.jpg");
        writeFile(folder_.root() / "b.jpg");
        fixture_ = std::make_unique<WindowFixture>(folder_.root());
    }
    void TearDown() override { fixture_.reset(); }

    TempFolder folder_;
    std::unique_ptr<WindowFixture> fixture_;
};

TEST_F(Win32AccessibilityTest, EveryControlTellsItsRoleNameAndDescription) {
    const ControlFacts expected[] = {
        {"Drive1", ROLE_SYSTEM_COMBOBOX, "Диск", "Диск, на котором выбирается папка"},
        {"Dir1", ROLE_SYSTEM_LIST, "Папка", "Двойной щелчок или Enter открывает папку"},
        {"oldname", ROLE_SYSTEM_COMBOBOX, "Шаблон", "Какие файлы будем менять, например *.jpg"},
        {"newname1", ROLE_SYSTEM_TEXT, "Слово перед цифрами", "Начало нового имени каждого файла"},
        {"newname2", ROLE_SYSTEM_TEXT, "С какой цифры начать", "Номер первого файла"},
        {"newname3", ROLE_SYSTEM_COMBOBOX, "Расширение файла",
         "Окончание нового имени каждого файла"},
        {"Label1", ROLE_SYSTEM_STATICTEXT, "Обработано:", ""},
        {"Label2", ROLE_SYSTEM_STATICTEXT, "Обработано: 0 из 0",
         "Сколько файлов обработано из скольких"},
        {"Frame1", ROLE_SYSTEM_GROUPING, "Атрибуты", "Атрибуты, которые получат файлы"},
        {"Check1", ROLE_SYSTEM_CHECKBUTTON, "Только чтение",
         "Файлы станут доступны только для чтения"},
        {"Check2", ROLE_SYSTEM_CHECKBUTTON, "Скрытый", "Файлы станут скрытыми"},
        {"Check3", ROLE_SYSTEM_CHECKBUTTON, "Архивный", "Файлы получат атрибут архивный"},
        {"Command1", ROLE_SYSTEM_PUSHBUTTON, "Rename", "Переименовать все файлы списка по порядку"},
        {"Check4", ROLE_SYSTEM_CHECKBUTTON, "Отображать скрытые",
         "Показывать в списке скрытые файлы"},
        {"File1", ROLE_SYSTEM_LIST, "Файлы", "Файлы, которые будут переименованы, в этом порядке"},
    };
    for (const ControlFacts& facts : expected) {
        SCOPED_TRACE(facts.control);
        const Accessible control(fixture_->control(facts.control));
        ASSERT_TRUE(control.found());
        EXPECT_EQ(control.role(), facts.role);
        EXPECT_EQ(control.name(), facts.name);
        EXPECT_EQ(control.description(), facts.description);
    }
    // The focus stays in a combo box's edit field, which says the same.
    for (const char* combo : {"oldname", "newname3"}) {
        const Accessible edit(fixture_->editOf(combo));
        EXPECT_EQ(edit.role(), ROLE_SYSTEM_TEXT);
        EXPECT_EQ(edit.name(), Accessible(fixture_->control(combo)).name());
    }
}

TEST_F(Win32AccessibilityTest, StatesFollowTheControls) {
    const Accessible check1(fixture_->control("Check1"));
    EXPECT_EQ(check1.state() & STATE_SYSTEM_CHECKED, 0);
    fixture_->click("Check1");
    EXPECT_NE(check1.state() & STATE_SYSTEM_CHECKED, 0);

    ::SetFocus(fixture_->control("newname1"));
    EXPECT_NE(Accessible(fixture_->control("newname1")).state() & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(Accessible(fixture_->control("Command1")).state() & STATE_SYSTEM_FOCUSED, 0);
}

TEST_F(Win32AccessibilityTest, TheListsRowsAreReadOneByOne) {
    const Accessible files(fixture_->control("File1"));
    ASSERT_EQ(files.childCount(), 2);
    EXPECT_EQ(files.row(0).name(), "a.jpg");
    EXPECT_EQ(files.row(1).name(), "b.jpg");
    EXPECT_EQ(files.row(1).role(), ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(files.selection(), -1);
    ::SendMessageW(fixture_->control("File1"), LB_SETCURSEL, 1, 0);
    EXPECT_EQ(files.selection(), 1);
    EXPECT_NE(files.row(1).state() & STATE_SYSTEM_SELECTED, 0);
    EXPECT_EQ(files.row(0).state() & STATE_SYSTEM_SELECTED, 0);

    // The chain from the drive's root down to the open folder, then its subfolder.
    const form::FolderList& rows = fixture_->form().Dir1;
    const Accessible folders(fixture_->control("Dir1"));
    ASSERT_EQ(folders.childCount(), static_cast<long>(rows.rowCount()));
    const long last = folders.childCount() - 1;
    EXPECT_EQ(folders.row(last).name(), "sub");
    EXPECT_EQ(folders.row(last).description(), "уровень " + std::to_string(last + 1) + ", папка");
    EXPECT_NE(folders.row(last).state() & STATE_SYSTEM_COLLAPSED, 0);
    EXPECT_EQ(folders.row(last - 1).name(), utf8FromWide(folder_.root().filename().wstring()));
    EXPECT_EQ(folders.row(last - 1).description(),
              "уровень " + std::to_string(last) + ", открытая папка");
    EXPECT_NE(folders.row(last - 1).state() & STATE_SYSTEM_EXPANDED, 0);
    EXPECT_EQ(folders.row(0).description(), "уровень 1, открытая папка");
}

// What a screen reader hears of a live region: each change, with the region's name then.
std::vector<std::string>& heardChanges() {
    static std::vector<std::string> heard;
    return heard;
}

void CALLBACK liveRegionChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                                DWORD) {
    IAccessible* source = nullptr;
    VARIANT id{};
    if (SUCCEEDED(::AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                              static_cast<DWORD>(child), &source, &id))) {
        heardChanges().push_back(Accessible(source, CHILDID_SELF).name());
    }
}

TEST_F(Win32AccessibilityTest, TheEndOfARunIsAnnouncedByThePoliteLiveRegion) {
    heardChanges().clear();
    const HWINEVENTHOOK hook =
        ::SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                          liveRegionChanged, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    BoxAnswerer answers;
    fixture_->click("Command1");
    pumpFor(std::chrono::milliseconds(200));
    ::UnhookWinEvent(hook);
    ASSERT_TRUE(std::filesystem::exists(folder_.root() / "pix1.jpg"));
    EXPECT_EQ(heardChanges(), (std::vector<std::string>{"Обработано: 2 из 2"}));
}

TEST_F(Win32AccessibilityTest, TheAboutAndHelpWindowsAreDialogsWithANamedLinkAndLogo) {
    fixture_->choose("about");
    fixture_->choose("hlp");
    win32::AboutWindow* about = fixture_->window().infoWindows().about();
    win32::HelpWindow* help = fixture_->window().infoWindows().help();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(help, nullptr);

    const Accessible aboutWindow(about->window());
    EXPECT_EQ(aboutWindow.role(), ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(aboutWindow.name(), "О программе");
    const Accessible helpWindow(help->window());
    EXPECT_EQ(helpWindow.role(), ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(helpWindow.name(), "Помощь");
    EXPECT_EQ(Accessible(about->textBox()).name(), info::aboutTextName);
    EXPECT_EQ(Accessible(about->textBox()).role(), ROLE_SYSTEM_TEXT);
    EXPECT_EQ(Accessible(help->textBox()).name(), info::helpTextName);

    const Accessible logo(about->logo());
    EXPECT_EQ(logo.role(), ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(logo.name(), info::logoName);

    const Accessible link(about->link());
    EXPECT_EQ(link.role(), ROLE_SYSTEM_LINK);
    EXPECT_EQ(link.name(), info::webAddress());
    EXPECT_NE(link.state() & STATE_SYSTEM_LINKED, 0);
    EXPECT_EQ(link.state() & STATE_SYSTEM_FOCUSABLE, 0);
    // A screen reader follows the link as a click does; the focus stays in the text box.
    EXPECT_EQ(link.doDefaultAction(), S_OK);
    EXPECT_EQ(fixture_->opener().opened,
              (std::vector<std::string>{std::string(info::webAddress())}));
    EXPECT_EQ(::GetFocus(), help->textBox());
}

}  // namespace
}  // namespace bastrel
