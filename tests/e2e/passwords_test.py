#!/usr/bin/python3
"""The password list of File, Passwords (Ctrl+P) and the password form it opens."""

import e2e
from e2e import PASSWORDS_FILE, USERS_FILE, Atspi, Scenario, text_of

FORM = "Add Password Information"
COLUMNS = ["Service", "URL", "Name", "Notes"]

# Three entries of the default user, in a different order by each tab.
ENTRIES = [
    # service, URL, login name, password
    ("Bank", "zeta.example", "mo", "bank pw"),
    ("Gmail", "alpha.example", "zed", "mail pw"),
    ("Shop", "mid.example", "al", "shop pw"),
]


def entry(service, url, name, password, user="Default User"):
    return {"P_:USER": user, "P_:SERVICE": service, "P_:URL": url, "P_:NAME": name,
            "P_:PASSWORD": password, "P_:CONFIRMPASSWORD": password}


class Passwords(Scenario):
    def open_list(self):
        """Ctrl+P; with the default user alone the picker takes it without asking."""
        program = self.start()
        program.keys("ctrl+p")
        program.wait_window("Passwords")
        program.wait_focus("Passwords", Atspi.Role.TREE)
        return program

    def stored(self):
        """The password entries on disk, without the notes."""
        self.data.check(PASSWORDS_FILE)
        fields = entry("", "", "", "").keys()
        return [{k: row.get(k, "") for k in fields} for row in self.data.rows(PASSWORDS_FILE)]

    def add(self, program, service, url, name, password, confirmation, ok="Return"):
        """Insert, the form filled in field by field, then OK by Enter (the default button)
        or by a click."""
        program.keys("Insert")
        program.wait_window(FORM)
        program.wait_focus(FORM, Atspi.Role.TEXT)
        for prompt, text in [("&Service:", service), ("&URL:", url), ("&Name:", name),
                             ("&Password:", password), ("&Confirm Password:", confirmation)]:
            program.fill(FORM, text, field=prompt)
        if ok == "Return":
            program.keys("Return")
        else:
            program.click(program.control(FORM, "&OK"))

    def with_entries(self):
        """The program started on a password file that holds ENTRIES, loaded with vtxtool."""
        program = self.open_list()
        program.menu("&File", "E&xit")
        self.assertEqual(program.wait_exit(), 0)
        self.data.load(PASSWORDS_FILE, [entry(*e) for e in ENTRIES])
        return self.open_list()

    def test_the_first_list_is_empty_and_offers_only_insert(self):
        program = self.open_list()
        table = program.table("Passwords")
        self.assertEqual((table.headers, table.rows), (COLUMNS, []))
        for button, enabled in [("&Insert", True), ("&Change", False), ("&Delete", False)]:
            with self.subTest(button=button):
                self.assertEqual(program.enabled("Passwords", button), enabled)
        self.assertEqual(self.stored(), [])
        self.data.check(USERS_FILE)
        self.assertEqual([u["U_:NAME"] for u in self.data.rows(USERS_FILE)], ["Default User"])

    def test_an_entry_added_through_the_form_is_stored_for_the_user_and_copied_exactly(self):
        program = self.open_list()
        self.add(program, "Bank", "bank.example", "me", "pw 1!", "pw 1!")
        program.wait_gone(FORM)
        table = program.wait_table("Passwords", "show the new entry", lambda t: t.rows)
        self.assertEqual(table.rows, [["Bank", "bank.example", "me", ""]])
        self.assertEqual(table.selected_row()[0], "Bank")
        self.assertEqual(self.stored(), [entry("Bank", "bank.example", "me", "pw 1!")])
        [row] = self.data.export(PASSWORDS_FILE)
        self.assertRegex(row["P_:MORENOTES"], r"^Added \w+ \d{1,2}, \d{4}  \d{1,2}:\d\d [AP]M$")

        # The copy buttons put the field alone on the clipboard: no blanks, no line end.
        for key, copied in [("alt+p", "pw 1!"), ("alt+n", "me"), ("alt+u", "bank.example"),
                            ("alt+s", "Bank")]:
            with self.subTest(key=key):
                self.clipboard.set("something else")
                program.keys(key)
                self.clipboard.wait(copied)

    def test_passwords_that_differ_show_one_box_and_store_nothing(self):
        program = self.open_list()
        for how in ["Return", "click"]:
            with self.subTest(ok=how):
                self.add(program, "Bank", "bank.example", "me", "Secret", "secret ", ok=how)
                program.wait_window("Cannot Save Changes")
                self.assertIn("Passwords do not match.", program.message("Cannot Save Changes"))
                program.keys("Return")
                program.wait_gone("Cannot Save Changes")
                # A second box would hold the form open.
                program.click(program.control(FORM, "Cancel"))
                program.wait_gone(FORM)
                self.assertEqual(program.windows("Cannot Save Changes"), [])
                self.assertEqual(program.table("Passwords").rows, [])
                self.assertEqual(self.stored(), [])

    def test_typing_past_a_fields_length_keeps_what_it_holds(self):
        """The service holds 30 characters and the URL 90: the characters typed past them are
        refused, and a password pasted that does not fit is refused whole."""
        program = self.open_list()
        program.keys("Insert")
        program.wait_window(FORM)
        service = program.wait_focus(FORM, Atspi.Role.TEXT)
        program.type("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234XYZ")
        e2e.wait_for("the service to keep its first 30 characters",
                     lambda: text_of(service) == "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
                     seen=lambda: repr(text_of(service)))
        url = "https://example.org/" + "u" * 113
        program.click(program.entry(FORM, "&URL:"))
        program.type(url)
        e2e.wait_for("the URL to keep its first 90 characters",
                     lambda: text_of(program.entry(FORM, "&URL:")) == url[:90],
                     seen=lambda: repr(text_of(program.entry(FORM, "&URL:"))))
        program.fill(FORM, "me", field="&Name:")
        self.clipboard.set("p" * 40)
        program.click(program.entry(FORM, "&Password:"))
        program.keys("ctrl+v")
        program.fill(FORM, "pw", field="&Password:")
        program.fill(FORM, "pw", field="&Confirm Password:")
        program.keys("Return")
        program.wait_gone(FORM)
        self.assertEqual(self.stored(),
                         [entry("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", url[:90], "me", "pw")])

    def test_tabs_order_the_entries_and_the_locator_moves_the_highlight(self):
        program = self.with_entries()
        cases = [
            # tab key, services in the tab's order, locator key, service highlighted then
            ("alt+v", ["Bank", "Gmail", "Shop"], "g", "Gmail"),
            ("alt+r", ["Gmail", "Shop", "Bank"], "m", "Shop"),
            ("alt+a", ["Shop", "Bank", "Gmail"], "z", "Gmail"),
        ]
        for tab, services, key, highlighted in cases:
            with self.subTest(tab=tab):
                program.keys(tab)
                program.wait_table("Passwords", f"list {services}",
                                   lambda t: t.column("Service") == services)
                program.click(program.table_node("Passwords"))  # back to the list
                program.wait_focus("Passwords", Atspi.Role.TREE)
                program.keys(key)
                program.wait_table("Passwords", f"highlight {highlighted}",
                                   lambda t: (t.selected_row() or [""])[0] == highlighted)
                # The copy buttons act on the highlighted entry.
                program.keys("alt+p")
                self.clipboard.wait(next(e[3] for e in ENTRIES if e[0] == highlighted))

    def test_delete_asks_first_and_removes_the_highlighted_entry(self):
        program = self.with_entries()
        program.keys("s")  # the locator: Shop, the last entry
        program.wait_table("Passwords", "highlight Shop",
                           lambda t: (t.selected_row() or [""])[0] == "Shop")
        for answer, services in [("Cancel", ["Bank", "Gmail", "Shop"]), ("OK", ["Bank", "Gmail"])]:
            with self.subTest(answer=answer):
                program.keys("Delete")
                program.wait_window("Confirm Delete")
                self.assertIn("You've selected to delete the highlighted record.  Press OK to "
                              "confirm deletion of this record.", program.message("Confirm Delete"))
                program.click(program.control("Confirm Delete", answer))
                program.wait_gone("Confirm Delete")
                table = program.wait_table("Passwords", f"list {services}",
                                           lambda t: t.column("Service") == services)
                self.assertEqual([e["P_:SERVICE"] for e in self.stored()], services)
        # The last row took the place of the deleted one.
        self.assertEqual(table.selected_row()[0], "Gmail")

    def test_an_empty_list_shows_and_copies_nothing_of_another_user(self):
        """Alice keeps her entries behind a login password; the Default User has none. The
        Default User's empty list shows none of Alice's entries on any tab, and its copy
        buttons empty the clipboard instead of copying hers."""
        program = self.open_list()
        program.menu("&File", "E&xit")
        self.assertEqual(program.wait_exit(), 0)
        self.data.load(USERS_FILE, [{"U_:NAME": "Alice", "U_:PASSWORD": "open sesame",
                                     "U_:CONFIRMPASSWORD": "open sesame"}])
        self.data.load(PASSWORDS_FILE, [entry(*e, user="Alice") for e in ENTRIES])
        stored = self.stored()

        program = self.start()
        program.keys("ctrl+p")
        program.wait_table("Select User", "list both users",
                           lambda t: t.column("Name") == ["Alice", "Default User"])
        program.keys("d")  # the locator
        program.wait_table("Select User", "highlight the Default User",
                           lambda t: t.selected_row() == ["Default User"])
        program.keys("Return")
        program.wait_focus("Passwords", Atspi.Role.TREE)
        alices = {value for e in ENTRIES for value in e}
        for tab in ["alt+v", "alt+r", "alt+a", "alt+v"]:
            program.keys(tab)
            for copy in ["alt+p", "alt+n", "alt+u", "alt+s", "alt+t", "alt+m"]:
                with self.subTest(tab=tab, copy=copy):
                    self.clipboard.set("before")
                    program.keys(copy)
                    e2e.wait_for("the clipboard to be emptied",
                                 lambda: self.clipboard.get() in (None, ""),
                                 seen=lambda: repr(self.clipboard.get()))
                    table = program.table("Passwords")
                    self.assertEqual(table.rows, [])
                    [clipboard_entry] = e2e.find(program.wait_window("Passwords"),
                                                 Atspi.Role.TEXT)
                    shown = e2e.text_of(clipboard_entry)
                    self.assertNotIn(shown.strip(), alices)
        self.assertEqual(program.windows("Security Check"), [])
        self.assertEqual(self.stored(), stored)

    def test_a_click_on_another_copys_deleted_entry_acts_on_no_other_entry(self):
        """Two copies of the program on one folder. B deletes the entry that A shows
        highlighted, after a confirmation that names it. The click on A's Copy Password that
        brings A back copies nothing and says why; A's Delete then names the entry it would
        delete."""
        program_a = self.with_entries()
        program_a.keys("g")  # the locator: Gmail
        program_a.wait_table("Passwords", "highlight Gmail",
                             lambda t: (t.selected_row() or [""])[0] == "Gmail")

        program_b = self.start()
        program_b.keys("ctrl+p")
        program_b.wait_focus("Passwords", Atspi.Role.TREE)
        program_b.keys("g")
        program_b.wait_table("Passwords", "highlight Gmail",
                             lambda t: (t.selected_row() or [""])[0] == "Gmail")
        program_b.keys("Delete")
        program_b.wait_window("Confirm Delete")
        self.assertIn("Service: Gmail\nName: zed", program_b.message("Confirm Delete"))
        program_b.click(program_b.control("Confirm Delete", "OK"))
        program_b.wait_table("Passwords", "list Bank and Shop",
                             lambda t: t.column("Service") == ["Bank", "Shop"])
        # B out of the way: A's frame, which B's covers, shows again.
        b_frames = self.display.run(["xdotool", "search", "--all", "--pid", str(program_b.process.pid),
                                     "--name", "^Travoken$"]).stdout.split()
        for frame in b_frames:
            self.display.run(["xdotool", "windowminimize", "--sync", frame.decode()])

        self.clipboard.set("before")
        program_a.click(program_a.control("Passwords", "&Password"))
        program_a.wait_window("Record Retrieval Error")
        self.assertIn("changed or deleted by another user",
                      program_a.message("Record Retrieval Error"))
        program_a.keys("Return")
        program_a.wait_gone("Record Retrieval Error")
        self.assertEqual(self.clipboard.get(), "before")
        table = program_a.wait_table("Passwords", "list Bank and Shop",
                                     lambda t: t.column("Service") == ["Bank", "Shop"])
        highlighted = table.selected_row()[0]

        program_a.click(program_a.control("Passwords", "&Delete"))
        program_a.wait_window("Confirm Delete")
        login = next(e[2] for e in ENTRIES if e[0] == highlighted)
        self.assertIn(f"Service: {highlighted}\nName: {login}",
                      program_a.message("Confirm Delete"))
        program_a.click(program_a.control("Confirm Delete", "Cancel"))
        program_a.wait_gone("Confirm Delete")
        self.assertEqual([e["P_:SERVICE"] for e in self.stored()], ["Bank", "Shop"])


if __name__ == "__main__":
    e2e.main()
