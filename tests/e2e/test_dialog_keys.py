"""Keys on the three message dialogs of the real binary, pressed as real X
input: Return, space and keypad Enter, alone and after Tab, answer none of
them. The confirmation dialog answers Escape only (Cancel), the information
dialog no key at all, and the error dialog leaves by its navigation keys, not
by a button that happens to hold the focus."""

import os
import re
import time

import e2e

PASSWORD = "Gate-7731"
PROJECT = "/slides/" + "Keep me".encode().hex()
# Each press, and each press after Tab, that must leave a dialog as it is.
PRESSES = [["Return"], ["space"], ["KP_Enter"],
           ["Tab", "Return"], ["Tab", "space"], ["Tab", "KP_Enter"]]


def tools(box, *names):
    return [c for c in box.calls() if c[0] in names]


def press_all_and_stay(k, title, unchanged):
    """Every press of PRESSES leaves the dialog `title` up and `unchanged()`
    true; `unchanged` says what is wrong otherwise."""
    for keys in PRESSES:
        k.key(*keys)
        time.sleep(0.4)  # what a press would start has started by now
        assert not k.screen_hidden(title), f"{'+'.join(keys)} left {title!r}"
        problem = unchanged()
        assert not problem, f"{'+'.join(keys)} on {title!r}: {problem}"
        assert k.proc.poll() is None, f"{'+'.join(keys)} on {title!r} ended the kiosk"


def delete_question(k, box):
    """The question before the whole store is emptied, from the local view."""
    k.key("F6")
    k.wait_screen("view local")
    # The tree has the focus: the project below the root, then the root.
    k.key("Down")
    k.wait_output(r"^select " + re.escape(PROJECT) + r"$")
    k.key("Up")
    k.wait_output(r"^select /slides$")
    k.key("BackSpace")
    k.wait_screen("check message window")

    def store_kept():
        if not os.path.isdir(box.path(PROJECT)):
            return "the store was emptied"
        return None

    press_all_and_stay(k, "check message window", store_kept)
    k.key("Escape")  # Cancel
    k.wait_screen("view local")
    assert k.screen_hidden("check message window")
    assert os.path.isfile(box.path(PROJECT + "/prj.prj")), "Escape emptied the store"
    assert "In process" not in k.output()
    k.key("Escape")
    k.wait_screen("Main")


def save_question_and_info(k, box):
    """The question before a configuration is saved, then the information
    that the box restarts."""
    k.click(609, 419)  # button_config
    k.wait_screen("password")
    k.type(PASSWORD)
    k.key("Return")  # the entry's own key
    k.wait_screen("config")
    k.click(300, 279)  # entry_ip
    k.key("ctrl+a")
    k.type("192.168.1.10")
    k.click(611, 486)  # button_config_ok
    k.wait_screen("check message window")

    def nothing_written():
        done = tools(box, "readonly", "mount", "setconf")
        return f"the save ran: {done}" if done else None

    press_all_and_stay(k, "check message window", nothing_written)
    k.click(310, 417)  # button_check_ok, with the pointer
    k.wait_screen("window_info_message")

    def no_reboot():
        return "the box rebooted" if tools(box, "reboot") else None

    press_all_and_stay(k, "window_info_message", no_reboot)
    k.key("Escape")
    time.sleep(0.4)
    assert not k.screen_hidden("window_info_message"), "Escape left the information dialog"
    assert not no_reboot(), "Escape on the information dialog rebooted"
    k.click(398, 417)  # button_dlg_ok, with the pointer
    e2e.wait_for(lambda: tools(box, "reboot"), "the reboot tool")
    assert k.proc.poll() is None, "the kiosk ended"


def search_error(k, box):
    """The error after a search for a malformed address: the keys of no
    meaning keep it up, Escape leads back to the search, not home."""
    k.key("F5")
    k.wait_screen("remo")
    k.click(138, 499)  # button_search
    k.wait_screen("search window")
    k.type("300.1.1.1")
    k.key("Return")  # the entry's own key starts the search
    k.wait_screen("error message window")
    press_all_and_stay(k, "error message window", lambda: None)
    assert k.screen_hidden("Main"), "a key on the error dialog went home"
    k.key("Escape")
    k.wait_screen("search window")
    assert k.screen_hidden("error message window")
    assert k.screen_hidden("Main")


def test(k, box):
    box.write("/etc/sysconfig/admin_pw", PASSWORD + "\n")
    box.write(PROJECT + "/prj.prj", "a.png\r\n")
    os.makedirs(box.path(PROJECT + "/slides"), exist_ok=True)
    k.wait_screen("Main")
    # Nor does the main screen's first button answer them.
    press_all_and_stay(k, "Main", lambda: None)
    search_error(k, box)
    k.key("Escape")  # the search screen: Back to the remote list
    k.wait_screen("remo")
    k.key("Escape")
    k.wait_screen("Main")
    delete_question(k, box)
    save_question_and_info(k, box)


e2e.run(test)
