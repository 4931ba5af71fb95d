#!/usr/bin/python3
"""The user list of the File menu and the user form it opens."""

import e2e
from e2e import USERS_FILE, Atspi, Scenario

DEFAULT_USER = {"U_:NAME": "Default User", "U_:PASSWORD": "Pass Omitted",
                "U_:CONFIRMPASSWORD": "Pass Omitted"}


class Users(Scenario):
    def open_users(self):
        program = self.start()
        program.menu("&File", "Moravent &User Setup")
        program.wait_table("Users", 'show "Default User"',
                           lambda t: t.column("Name") == ["Default User"])
        return program

    def add_user(self, program, name, password, confirmation):
        """Insert on the list, then the form filled in as a person types it, ended with Enter
        (OK is the default button)."""
        program.wait_focus("Users", Atspi.Role.TREE)
        program.keys("Insert")
        program.wait_window("Adding User")
        program.fill("Adding User", name)
        program.keys("Tab")
        program.fill("Adding User", password, role=Atspi.Role.PASSWORD_TEXT)
        program.keys("Tab")
        program.fill("Adding User", confirmation, role=Atspi.Role.PASSWORD_TEXT)
        program.keys("Return")

    def test_the_first_opening_of_the_list_adds_the_default_user(self):
        program = self.open_users()
        table = program.table("Users")
        self.assertEqual(table.headers, ["Name"])
        self.assertEqual(table.selected_row(), ["Default User"])
        self.assertEqual([p.name for p in self.data.path.iterdir()], [USERS_FILE])
        self.data.check(USERS_FILE)
        self.assertEqual(self.data.rows(USERS_FILE), [DEFAULT_USER])

    def test_a_user_added_through_the_form_is_stored_and_highlighted(self):
        program = self.open_users()
        self.add_user(program, "alice", "s3cret!", "s3cret!")
        program.wait_gone("Adding User")
        table = program.wait_table("Users", 'show "alice"', lambda t: len(t.rows) == 2)
        self.assertEqual(table.column("Name"), ["alice", "Default User"])
        self.assertEqual(table.selected_row(), ["alice"])

        self.data.check(USERS_FILE)
        alice = {"U_:NAME": "alice", "U_:PASSWORD": "s3cret!", "U_:CONFIRMPASSWORD": "s3cret!"}
        self.assertCountEqual(self.data.rows(USERS_FILE), [DEFAULT_USER, alice])
        self.assertCountEqual(self.data.export(USERS_FILE), [DEFAULT_USER, alice])

    def test_a_refused_user_shows_one_box_and_stores_nothing(self):
        cases = [
            # name, password, confirmation, the box's title, its text
            ("bob", "Secret", "secret", "Warning", "Passwords do not match."),
            ("default user", "x", "x", "Duplicate Key Error", None),
        ]
        program = self.open_users()
        for name, password, confirmation, title, text in cases:
            with self.subTest(name=name, title=title):
                self.add_user(program, name, password, confirmation)
                program.wait_window(title)
                if text is not None:
                    self.assertIn(text, program.message(title))
                program.keys("Return")
                program.wait_gone(title)
                # The form stays open for a correction; Cancel gives up (a second box would
                # hold the form open).
                self.assertTrue(program.windows("Adding User"))
                program.click(program.control("Adding User", "Cancel"))
                program.wait_gone("Adding User")
                self.assertEqual(program.windows(title), [])
                self.assertEqual(self.data.rows(USERS_FILE), [DEFAULT_USER])
        self.data.check(USERS_FILE)


if __name__ == "__main__":
    e2e.main()
