#!/usr/bin/python3
"""File, Print, by Service: the progress window, the report preview, and the pages printed to a
PDF file (this machine has no printer) whose name the user types into the file dialog."""

import re
import subprocess

import e2e
from e2e import PASSWORDS_FILE, Atspi, Scenario, wait_for

PREVIEW = "Report Preview"
FILE_DIALOG = "Print to PDF File"

# Twenty entries of the default user: two pages of fifteen and five rows. Their services sort
# differently from the order they are loaded in.
SERVICES = [f"Service {n:02d}" for n in (17, 3, 11, 19, 6, 14, 1, 8, 20, 12,
                                         5, 16, 9, 2, 18, 7, 13, 4, 10, 15)]


def entry(service):
    login = "login-" + service.split()[1]
    return {"P_:USER": "Default User", "P_:SERVICE": service, "P_:URL": "example.org",
            "P_:NAME": login, "P_:PASSWORD": "pw", "P_:CONFIRMPASSWORD": "pw"}


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                          capture_output=True, timeout=e2e.WAIT).stdout.decode()


class Print(Scenario):
    def with_entries(self):
        """The program started on a password file that holds the entries, loaded with vtxtool
        into the files that the first password list made."""
        program = self.start()
        program.keys("ctrl+p")
        program.wait_window("Passwords")
        program.menu("&File", "E&xit")
        self.assertEqual(program.wait_exit(), 0)
        self.data.load(PASSWORDS_FILE, [entry(s) for s in SERVICES])
        return self.start()

    def print_by_service(self, program):
        """File, Print, by Service; the picker takes the default user by itself."""
        program.menu("&File", "&Print", "by Service")
        return program.wait_window(PREVIEW)

    def test_the_preview_prints_every_entry_in_service_order_to_a_pdf_file(self):
        program = self.with_entries()
        self.print_by_service(program)
        program.click(program.control(PREVIEW, "Print this report"))
        program.wait_focus(FILE_DIALOG, Atspi.Role.TEXT)
        pdf = self.work / "passwords by service.pdf"
        program.keys("ctrl+a")
        program.fill(FILE_DIALOG, str(pdf))
        program.keys("Return")
        program.wait_gone(PREVIEW)
        text = wait_for("the PDF file to be written",
                        lambda: pdf.exists() and pdf.stat().st_size > 0 and pdf_text(pdf))
        pages = text.rstrip("\f").split("\f")
        self.assertEqual(len(pages), 2)
        printed = re.findall(r"Service \d\d", text)
        self.assertEqual(printed, sorted(SERVICES))
        for service in SERVICES:
            with self.subTest(service=service):
                self.assertEqual(text.count("login-" + service.split()[1]), 1)
        for number, page in enumerate(pages, 1):
            self.assertRegex(page, rf"Page\s+{number}\s*$")
            self.assertRegex(page, r"User:\s+Default User")

    def test_exit_in_the_preview_prints_nothing_and_leaves_no_page_behind(self):
        program = self.with_entries()
        self.print_by_service(program)
        program.click(program.control(PREVIEW, "Exit without printing the report"))
        program.wait_gone(PREVIEW)
        self.assertEqual(list(self.work.glob("*.pdf")), [])
        self.assertEqual(list(program.temporary_dir.iterdir()), [])


if __name__ == "__main__":
    e2e.main()
