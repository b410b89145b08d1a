"""What a screen reader finds in the program's windows, read through AT-SPI as Orca reads it.

Starts the window harness on FOLDER (two files a.jpg and b.jpg, one subfolder sub) and checks:
every control of the main window has its role and the name a screen reader says first (its
own name, or that of the label it is labelled by); the folder list's rows tell their level and
whether the folder is open; the file list's rows are the files; a rename run is announced on
the bus; the About and Help windows are dialogs, the link a link named by its address, the
logo a named image, and only the text box of each takes the focus.

    atspi_check.py HARNESS FOLDER WEB_ADDRESS
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def spoken_name(accessible):
    """The name a screen reader says: a combo box's name is its current text, its label is
    what it is labelled by; every other control says its own name."""
    if accessible.get_role_name() != "combo box":
        return accessible.get_name()
    labels = []
    for relation in accessible.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            labels += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return " ".join(labels)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)


def descendants(accessible, skip_roles=("list", "menu bar")):
    """The accessible's descendants, without going into lists and the menu."""
    found = []
    for child in children(accessible):
        found.append(child)
        if child.get_role_name() not in skip_roles:
            found += descendants(child, skip_roles)
    return found


def wait_for(condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        GLib.MainContext.default().iteration(False)
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


def application(name):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_name() == name:
            return app
    return None


def window_named(app, name):
    if app is None:
        return None
    for window in children(app):
        if window is not None and window.get_name() == name and has_state(
            window, Atspi.StateType.SHOWING
        ):
            return window
    return None


# The controls of the main window as a screen reader meets them: role, name, description.
MAIN_WINDOW = [
    ("combo box", "Диск", "Диск, на котором выбирается папка"),
    ("list", "Папка", "Двойной щелчок или Enter открывает папку"),
    ("combo box", "Шаблон", "Какие файлы будем менять, например *.jpg"),
    ("text", "Слово перед цифрами", "Начало нового имени каждого файла"),
    ("text", "С какой цифры начать", "Номер первого файла"),
    ("combo box", "Расширение файла", "Окончание нового имени каждого файла"),
    ("label", "Обработано:", ""),
    ("label", "0 из 0", "Сколько файлов обработано из скольких"),
    ("panel", "Атрибуты", "Атрибуты, которые получат файлы"),
    ("check box", "Только чтение", "Файлы станут доступны только для чтения"),
    ("check box", "Скрытый", "Файлы станут скрытыми"),
    ("check box", "Архивный", "Файлы получат атрибут архивный"),
    ("push button", "Rename", "Переименовать все файлы списка по порядку"),
    ("check box", "Отображать скрытые", "Показывать в списке скрытые файлы"),
    ("list", "Файлы", "Файлы, которые будут переименованы, в этом порядке"),
]


def check_main_window(frame, folder):
    check(frame.get_role_name() == "frame", "the main window is a " + frame.get_role_name())
    shown = [
        (item.get_role_name(), spoken_name(item), item.get_description())
        for item in descendants(frame)
        if has_state(item, Atspi.StateType.SHOWING)
    ]
    for expected in MAIN_WINDOW:
        check(expected in shown, "no %s named %r described %r among %r" % (*expected, shown))
    for item in descendants(frame):
        if has_state(item, Atspi.StateType.FOCUSABLE) and has_state(item, Atspi.StateType.SHOWING):
            check(spoken_name(item) != "", "an unnamed %s takes the focus" % item.get_role_name())

    lists = {spoken_name(item): item for item in descendants(frame) if item.get_role_name() == "list"}
    folders = lists.get("Папка")
    files = lists.get("Файлы")
    if folders is None or files is None:
        check(False, "the folder and file lists were not found")
        return
    rows = [(row.get_role_name(), row.get_name(), row.get_description()) for row in children(folders)]
    chain = os.path.realpath(folder).strip("/").split("/")
    expected_rows = [("list item", "/", "уровень 1, открытая папка")]
    expected_rows += [
        ("list item", part, "уровень %d, открытая папка" % (level + 2))
        for level, part in enumerate(chain)
    ]
    expected_rows.append(("list item", "sub", "уровень %d, папка" % (len(chain) + 2)))
    check(rows == expected_rows, "the folder list's rows read %r, not %r" % (rows, expected_rows))
    file_rows = [(row.get_role_name(), row.get_name()) for row in children(files)]
    check(
        file_rows == [("list item", "a.jpg"), ("list item", "b.jpg")],
        "the file list's rows read %r" % file_rows,
    )


def check_announcement(harness_input):
    heard = []

    def on_announcement(event):
        heard.append((event.type, event.detail1, str(event.any_data)))

    listener = Atspi.EventListener.new(on_announcement)
    listener.register("object:announcement")
    harness_input.write("rename\n")
    harness_input.flush()
    expected = ("object:announcement", 1, "Обработано: 2 из 2")
    wait_for(lambda: expected in heard)
    check(expected in heard, "the end of the run was not announced politely: heard %r" % heard)
    listener.deregister("object:announcement")


def check_info_window(window, text_name, parts):
    check(window.get_role_name() == "dialog", "%s is a %s" % (window.get_name(), window.get_role_name()))
    items = descendants(window)
    named = [(item.get_role_name(), item.get_name()) for item in items]
    for expected in [("text", text_name)] + parts:
        check(expected in named, "%s has no %s named %r: %r" % (window.get_name(), *expected, named))
    focusable = [
        (item.get_role_name(), item.get_name())
        for item in items
        if has_state(item, Atspi.StateType.FOCUSABLE)
    ]
    check(focusable == [("text", text_name)], "%s lets %r take the focus" % (window.get_name(), focusable))


def main():
    harness, folder, address = sys.argv[1], sys.argv[2], sys.argv[3]
    process = subprocess.Popen(
        [harness, folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True
    )
    try:
        if process.stdout.readline().strip() != "ready":
            print("FAIL: the harness did not start")
            return 1
        app_name = os.path.basename(harness)
        frame = wait_for(lambda: window_named(application(app_name), "Bastrel v 1.0"))
        if frame is None:
            print("FAIL: the main window did not appear on the accessibility bus")
            return 1
        check_main_window(frame, folder)
        check_announcement(process.stdin)

        for command in ("about", "help"):
            process.stdin.write(command + "\n")
        process.stdin.flush()
        about = wait_for(lambda: window_named(application(app_name), "О программе"))
        help_window = wait_for(lambda: window_named(application(app_name), "Помощь"))
        if about is None or help_window is None:
            check(False, "the About and Help windows did not appear on the accessibility bus")
        else:
            check_info_window(
                about, "Сведения о программе", [("link", address), ("image", "Логотип Bastrel")]
            )
            check_info_window(help_window, "Как поменять имя у файлов", [])
        process.stdin.write("exit\n")
        process.stdin.flush()
        process.wait(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
    print("%d failures" % len(failures) if failures else "every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
