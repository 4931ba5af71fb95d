#!/usr/bin/python3
"""The frame: the first start, the clipboard filter of the Edit menu, Exit and the placement
file it leaves, windows reopening where they were left, and a start on a damaged password
file."""

import os
import unittest

import e2e
from e2e import PASSWORDS_FILE, USERS_FILE, Atspi, Scenario


class Frame(Scenario):
    def test_first_start_in_an_empty_directory_shows_the_frame_with_its_menus(self):
        program = self.start()
        # The frame, and the splash (a window without a title) over it.
        self.assertEqual(program.titles()[0], "Travoken")
        self.assertIn("", program.titles())
        bar = e2e.find(program.frame(), Atspi.Role.MENU_BAR)[0]
        self.assertEqual([e2e.name_of(menu) for menu in e2e.children(bar)],
                         ["File", "Edit", "Window", "Help"])
        # Nothing is created before a window needs it.
        self.assertEqual(list(self.data.path.iterdir()), [])

    def test_the_splash_leaves_the_keyboard_to_the_frame(self):
        # Keys typed at once reach the frame's menu, not the splash shown over it.
        program = self.start(activate=False)
        program.menu("&Help", "&Tips")
        program.wait_window("About")

    def test_filter_clipboard_contents_cleans_the_text_on_the_clipboard(self):
        program = self.start()
        cases = [
            # clipboard before, after
            ("\tuser  name\r\n", "user name"),
            (" a  b   c ", " a b c"),
            ("p[a]s{s}_w|o~r^d`\\\u00e9", "password"),
            ("Mixed-Case 0123 !#$%&'()*+,-./:;<=>?@", "Mixed-Case 0123 !#$%&'()*+,-./:;<=>?@"),
        ]
        for before, after in cases:
            with self.subTest(before=before):
                self.clipboard.set(before)
                program.menu("&Edit", "Filter Clipboard Contents")
                self.clipboard.wait(after)

    def test_exit_ends_with_zero_and_keeps_the_placement_of_every_window_opened(self):
        program = self.start()
        program.menu("&File", "Moravent &User Setup")
        program.wait_window("Users")
        program.keys("alt+o")  # Cl&ose
        program.wait_gone("Users")
        program.menu("&File", "E&xit")
        self.assertEqual(program.wait_exit(), 0)

        ini = self.ini()
        expected = {
            # section: the size of the window description, in dialog units
            "Main": (400, 220),
            "Splash": (283, 200),  # closed by the first menu command
            "BrowseUsers": (200, 121),
        }
        self.assertEqual(sorted(ini.sections()), sorted(expected))
        for section, (width, height) in expected.items():
            with self.subTest(section=section):
                place = ini[section]
                self.assertEqual(place.get("Maximize"), "No")
                self.assertGreater(int(place.get("XPosit", "0")), 0)
                self.assertGreater(int(place.get("YPosit", "0")), 0)
                self.assertEqual((int(place["Width"]), int(place["Height"])), (width, height))
        self.assertEqual(ini["BrowseUsers"].get("?Browse:1"), "80L(2)|M~Name~@s30@")
        self.data.check(USERS_FILE)

    # Exit closes the lists still open first, each saving its placement.
    def test_exit_with_a_list_open_keeps_the_placement_of_the_list(self):
        program = self.start()
        program.menu("&File", "Moravent &User Setup")
        program.wait_window("Users")
        program.menu("&File", "E&xit")
        self.assertEqual(program.wait_exit(), 0)
        self.assertIn("BrowseUsers", self.ini().sections())

    # The frame comes back where it was left, start after start (a place that counted the
    # window manager's frame came back higher by the title bar at some starts).
    def test_the_frame_reopens_where_it_was_left(self):
        program = self.start()
        program.menu("&File", "E&xit")
        self.assertEqual(program.wait_exit(), 0)
        left = dict(self.ini()["Main"])
        for start in range(8):
            program = self.start()
            program.menu("&File", "E&xit")
            self.assertEqual(program.wait_exit(), 0)
            self.assertEqual(dict(self.ini()["Main"]), left, f"after start {start + 2}")
    # A password file cut short ends the next start before the frame appears, saying which
    # file it is and where to look, with a non-zero exit status.
    def test_a_damaged_password_file_ends_the_program_at_start_saying_why(self):
        program = self.start()
        program.keys("ctrl+p")
        program.wait_window("Passwords")
        program.menu("&File", "E&xit")
        self.assertEqual(program.wait_exit(), 0)
        path = self.data.path / PASSWORDS_FILE
        os.truncate(path, 700)

        program = self.start(ready=False)
        notice = program.message("Invalid Data File")
        self.assertIn(f"The file Passwords ({path}) cannot be read.", notice)
        self.assertIn(f'"vtxtool check {path}" tells more.', notice)
        program.keys("Return")
        self.assertIn("Invalid Data File!", program.message("Halt"))
        program.keys("Return")
        self.assertEqual(program.wait_exit(), 1)
        self.assertIsNone(program.frame())

if __name__ == "__main__":
    e2e.main()
