#include "toolkit/win32/accessible_object.h"

#include <commctrl.h>

#include <memory>

namespace bastrel::win32 {

namespace {

// The UI Automation property that makes an element a live region; its value 1 is polite.
// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}
constexpr GUID liveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr int politeLiveSetting = 1;

// The interfaces' ids, kept here: the import libraries of mingw-w64 hold some of them twice
// and others not at all.
constexpr GUID accessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID accPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID accPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

// Marshalling the object into WM_GETOBJECT's answer needs COM on the window's thread.
void useComOnThisThread() {
    thread_local const HRESULT started = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;
}

// What a control's objects share with it; the control's end leaves them answering nothing.
struct Served {
    HWND control;
    AccessibleFacts facts;
    bool gone = false;
};

bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// A row of the list: child ids 1 to the row count; -1 for another child id.
long rowOf(const Served& served, const VARIANT& child) {
    if (served.facts.rows == nullptr || child.vt != VT_I4 || child.lVal < 1 ||
        child.lVal > served.facts.rows->rowCount()) {
        return -1;
    }
    return child.lVal - 1;
}

void setChild(VARIANT* out, long child) {
    out->vt = VT_I4;
    out->lVal = child;
}

HRESULT giveText(BSTR* out, const std::wstring& text) {
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    if (text.empty()) {
        return S_FALSE;
    }
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

class ControlAccessible final : public IAccessible {
public:
    explicit ControlAccessible(std::shared_ptr<Served> served) : served_(std::move(served)) {
        IAccessible* standard = nullptr;
        if (SUCCEEDED(::CreateStdAccessibleObject(served_->control, OBJID_CLIENT,
                                                  accessibleInterface,
                                                  reinterpret_cast<void**>(&standard)))) {
            standard_ = standard;
        }
    }
    ~ControlAccessible() {
        if (standard_ != nullptr) {
            standard_->Release();
        }
    }
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (id == IID_IUnknown || id == IID_IDispatch || id == accessibleInterface) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IDispatch: screen readers call the interface directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return ask([&](IAccessible& standard) { return standard.get_accParent(parent); });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (served_->facts.rows != nullptr) {
            *count = served_->facts.rows->rowCount();
            return S_OK;
        }
        return ask([&](IAccessible& standard) { return standard.get_accChildCount(count); });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (served_->facts.rows != nullptr) {
            *out = nullptr;
            return rowOf(*served_, child) >= 0 ? S_FALSE : E_INVALIDARG;
        }
        return ask([&](IAccessible& standard) { return standard.get_accChild(child, out); });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (isSelf(child)) {
            return giveText(
                name, served_->facts.name ? served_->facts.name() : windowText(served_->control));
        }
        if (const long row = rowOf(*served_, child); row >= 0) {
            return giveText(name, served_->facts.rows->rowName(row));
        }
        return ask([&](IAccessible& standard) { return standard.get_accName(child, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        const long role = served_->facts.role;
        if (isSelf(child) && (role == ROLE_SYSTEM_TEXT || role == ROLE_SYSTEM_COMBOBOX)) {
            return giveText(value, windowText(served_->control));
        }
        if (isSelf(child) && role == ROLE_SYSTEM_LINK) {
            return giveText(value, windowText(served_->control));
        }
        if (rowOf(*served_, child) >= 0) {
            return giveText(value, {});
        }
        return ask([&](IAccessible& standard) { return standard.get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (isSelf(child)) {
            return giveText(description, served_->facts.description);
        }
        if (const long row = rowOf(*served_, child); row >= 0) {
            return giveText(description, served_->facts.rows->rowDescription(row));
        }
        return ask(
            [&](IAccessible& standard) { return standard.get_accDescription(child, description); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (isSelf(child)) {
            setChild(role, served_->facts.role);
            return S_OK;
        }
        if (rowOf(*served_, child) >= 0) {
            setChild(role, ROLE_SYSTEM_LISTITEM);
            return S_OK;
        }
        return ask([&](IAccessible& standard) { return standard.get_accRole(child, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (isSelf(child)) {
            setChild(state, selfState());
            return S_OK;
        }
        if (const long row = rowOf(*served_, child); row >= 0) {
            setChild(state, rowState(row));
            return S_OK;
        }
        return ask([&](IAccessible& standard) { return standard.get_accState(child, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return ask([&](IAccessible& standard) { return standard.get_accHelp(child, help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return ask(
            [&](IAccessible& standard) { return standard.get_accHelpTopic(file, child, topic); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (rowOf(*served_, child) >= 0) {
            return giveText(shortcut, {});
        }
        return ask([&](IAccessible& standard) {
            return standard.get_accKeyboardShortcut(child, shortcut);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (served_->facts.rows != nullptr) {
            focus->vt = VT_EMPTY;
            if (::GetFocus() == served_->control) {
                const long current = currentRow();
                setChild(focus, current >= 0 ? current + 1 : CHILDID_SELF);
            }
            return focus->vt == VT_EMPTY ? S_FALSE : S_OK;
        }
        return ask([&](IAccessible& standard) { return standard.get_accFocus(focus); });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (served_->facts.rows != nullptr) {
            selection->vt = VT_EMPTY;
            const long current = currentRow();
            if (current >= 0) {
                setChild(selection, current + 1);
            }
            return current >= 0 ? S_OK : S_FALSE;
        }
        return ask([&](IAccessible& standard) { return standard.get_accSelection(selection); });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (isSelf(child) && served_->facts.defaultAction) {
            return giveText(action, served_->facts.defaultActionName);
        }
        if (rowOf(*served_, child) >= 0) {
            return giveText(action, {});
        }
        return ask(
            [&](IAccessible& standard) { return standard.get_accDefaultAction(child, action); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (const long row = rowOf(*served_, child); row >= 0) {
            if ((flags & SELFLAG_TAKEFOCUS) != 0) {
                ::SetFocus(served_->control);
            }
            return S_OK;
        }
        return ask([&](IAccessible& standard) { return standard.accSelect(flags, child); });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (const long row = rowOf(*served_, child); row >= 0) {
            RECT area{};
            if (::SendMessageW(served_->control, LB_GETITEMRECT, static_cast<WPARAM>(row),
                               reinterpret_cast<LPARAM>(&area)) == LB_ERR) {
                return E_FAIL;
            }
            ::MapWindowPoints(served_->control, nullptr, reinterpret_cast<POINT*>(&area), 2);
            *left = area.left;
            *top = area.top;
            *width = area.right - area.left;
            *height = area.bottom - area.top;
            return S_OK;
        }
        return ask([&](IAccessible& standard) {
            return standard.accLocation(left, top, width, height, child);
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (served_->facts.rows != nullptr) {
            const long count = served_->facts.rows->rowCount();
            const long row = rowOf(*served_, start);
            long to = -1;
            if (isSelf(start) && direction == NAVDIR_FIRSTCHILD && count > 0) {
                to = 0;
            } else if (isSelf(start) && direction == NAVDIR_LASTCHILD && count > 0) {
                to = count - 1;
            } else if (row >= 0 && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)) {
                to = row + 1 < count ? row + 1 : -1;
            } else if (row >= 0 && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)) {
                to = row - 1;
            } else if (row >= 0) {
                end->vt = VT_EMPTY;
                return S_FALSE;
            }
            if (to >= 0) {
                setChild(end, to + 1);
                return S_OK;
            }
            if (row >= 0) {
                end->vt = VT_EMPTY;
                return S_FALSE;
            }
        }
        return ask(
            [&](IAccessible& standard) { return standard.accNavigate(direction, start, end); });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (served_->facts.rows != nullptr) {
            POINT point{x, y};
            ::ScreenToClient(served_->control, &point);
            RECT client{};
            ::GetClientRect(served_->control, &client);
            if (::PtInRect(&client, point)) {
                const LRESULT hit = ::SendMessageW(served_->control, LB_ITEMFROMPOINT, 0,
                                                   MAKELPARAM(point.x, point.y));
                const long row = LOWORD(hit);
                setChild(child, HIWORD(hit) == 0 && row < served_->facts.rows->rowCount()
                                    ? row + 1
                                    : CHILDID_SELF);
                return S_OK;
            }
        }
        return ask([&](IAccessible& standard) { return standard.accHitTest(x, y, child); });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (isSelf(child) && served_->facts.defaultAction) {
            if (served_->gone) {
                return RPC_E_DISCONNECTED;
            }
            served_->facts.defaultAction();
            return S_OK;
        }
        return ask([&](IAccessible& standard) { return standard.accDoDefaultAction(child); });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The system's own object answers what the program does not.
    template <typename Call>
    HRESULT ask(Call call) {
        if (served_->gone) {
            return RPC_E_DISCONNECTED;
        }
        if (standard_ == nullptr) {
            return E_NOTIMPL;
        }
        return call(*standard_);
    }

    long currentRow() const {
        const LRESULT row = ::SendMessageW(served_->control, LB_GETCURSEL, 0, 0);
        return row == LB_ERR ? -1 : static_cast<long>(row);
    }

    long selfState() const {
        const HWND control = served_->control;
        const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
        long state = 0;
        if (!::IsWindowVisible(control)) {
            state |= STATE_SYSTEM_INVISIBLE;
        }
        if (!::IsWindowEnabled(control)) {
            state |= STATE_SYSTEM_UNAVAILABLE;
        }
        if ((style & WS_TABSTOP) != 0) {
            state |= STATE_SYSTEM_FOCUSABLE;
        }
        const HWND focus = ::GetFocus();
        if (focus != nullptr && (focus == control || ::IsChild(control, focus))) {
            state |= STATE_SYSTEM_FOCUSED;
        }
        switch (served_->facts.role) {
            case ROLE_SYSTEM_CHECKBUTTON: {
                const LRESULT check = ::SendMessageW(control, BM_GETCHECK, 0, 0);
                if (check == BST_CHECKED) {
                    state |= STATE_SYSTEM_CHECKED;
                } else if (check == BST_INDETERMINATE) {
                    state |= STATE_SYSTEM_MIXED;
                }
                break;
            }
            case ROLE_SYSTEM_LINK:
                state |= STATE_SYSTEM_LINKED;
                break;
            case ROLE_SYSTEM_TEXT:
                if ((style & ES_READONLY) != 0) {
                    state |= STATE_SYSTEM_READONLY;
                }
                break;
            case ROLE_SYSTEM_STATICTEXT:
            case ROLE_SYSTEM_GRAPHIC:
                state |= STATE_SYSTEM_READONLY;
                break;
            default:
                break;
        }
        return state;
    }

    long rowState(long row) const {
        long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_READONLY;
        if (row == currentRow()) {
            state |= STATE_SYSTEM_SELECTED;
            if (::GetFocus() == served_->control) {
                state |= STATE_SYSTEM_FOCUSED;
            }
        }
        RECT area{};
        RECT client{};
        ::GetClientRect(served_->control, &client);
        if (::SendMessageW(served_->control, LB_GETITEMRECT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(&area)) == LB_ERR ||
            area.bottom <= client.top || area.top >= client.bottom) {
            state |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
        }
        return state | served_->facts.rows->rowOpenState(row);
    }

    std::shared_ptr<Served> served_;
    IAccessible* standard_ = nullptr;
    ULONG references_ = 1;
};

LRESULT CALLBACK answerGetObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR data) {
    auto* served = reinterpret_cast<std::shared_ptr<Served>*>(data);
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        useComOnThisThread();
        auto* object = new ControlAccessible(*served);
        const LRESULT answer = ::LresultFromObject(accessibleInterface, wParam, object);
        object->Release();
        if (answer > 0) {
            return answer;
        }
    } else if (message == WM_NCDESTROY) {
        (*served)->gone = true;
        ::RemoveWindowSubclass(window, answerGetObject, id);
        delete served;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

constexpr UINT_PTR subclassId = 0x0bac;

}  // namespace

void serveAccessibleObject(HWND control, AccessibleFacts facts) {
    auto* served =
        new std::shared_ptr<Served>(std::make_shared<Served>(Served{control, std::move(facts)}));
    if (!::SetWindowSubclass(control, answerGetObject, subclassId,
                             reinterpret_cast<DWORD_PTR>(served))) {
        delete served;
    }
}

// UI Automation reads the live setting from the control's annotation (not kept under Wine,
// which has no such annotations yet).
void makePoliteLiveRegion(HWND control) {
    useComOnThisThread();
    IAccPropServices* services = nullptr;
    if (FAILED(::CoCreateInstance(accPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                  accPropServicesInterface, reinterpret_cast<void**>(&services)))) {
        return;
    }
    VARIANT polite;
    polite.vt = VT_I4;
    polite.lVal = politeLiveSetting;
    services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          liveSettingProperty, polite);
    services->Release();
}

void liveRegionChanged(HWND control) {
    ::NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace bastrel::win32
