"""Shared helpers of the end-to-end tests: the real program on a real X server.

Each scenario gets its own Xvfb (on a display it picks itself), openbox, a fresh data
directory and a fresh configuration directory, and the built `travoken` on the xcb platform.
The tests drive it as a person would: keys and clicks through xdotool, the real clipboard
through xclip. They look at the screen through the accessibility tree the program's toolkit
publishes on a private D-Bus session (window titles, list rows, focus, message texts), which
is also how the document windows inside the frame become visible: they are no X windows of
their own. Afterwards they read the data files with `vtxtool` and the placement file.

Every wait has a deadline and says what it waited for when it runs out; the failing scenario
leaves a screenshot, the accessibility tree, the program's log and its data files in its
output directory. Whatever happens, the program, openbox and Xvfb are stopped.

Paths come from the environment (CTest sets them): TRAVOKEN (the program), VTXTOOL, and
TRAVOKEN_E2E_OUTPUT (where failing scenarios leave their files); by default the build/
tree of the checkout.
"""

import configparser
import csv
import ctypes
import io
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
TRAVOKEN = Path(os.environ.get("TRAVOKEN", ROOT / "build" / "travoken"))
VTXTOOL = Path(os.environ.get("VTXTOOL", ROOT / "build" / "tools" / "vtxtool"))
OUTPUT = Path(os.environ.get("TRAVOKEN_E2E_OUTPUT", ROOT / "build" / "tests" / "e2e" / "output"))

# Generous: the machine may be busy building and testing beside us.
WAIT = 20.0
POLL = 0.05

PASSWORDS_FILE = "TRAVO_P.VTX"
USERS_FILE = "TRAVO_U.VTX"
TIPS_FILE = "TRAVO_T.VTX"

# Window roles in the accessibility tree: top-level windows, dialogs and message boxes, and
# the document windows inside the frame.
WINDOW_ROLES = {Atspi.Role.FRAME, Atspi.Role.DIALOG, Atspi.Role.ALERT, Atspi.Role.WINDOW,
                Atspi.Role.INTERNAL_FRAME}


class WaitTimeout(AssertionError):
    pass


def wait_for(what, condition, timeout=WAIT, seen=None):
    """Polls condition() until it returns something true and returns that; raises WaitTimeout
    naming `what`, and what seen() then tells, after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            found = f" (found: {seen()})" if seen else ""
            raise WaitTimeout(f"gave up after {timeout:.0f} s waiting for {what}{found}")
        time.sleep(POLL)


def _die_with_parent():
    # Children go when the test process goes, even when it is killed without a chance to
    # clean up (a CTest timeout).
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _spawn(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)


def _stop(process, grace=5.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# ---------------------------------------------------------------------------------------------
# The accessibility tree


def _states(node):
    try:
        return node.get_state_set()
    except GLib.Error:
        return None


def has_state(node, state):
    states = _states(node)
    return bool(states and states.contains(state))


def children(node):
    try:
        return [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.Error:
        return []


MENUS = (Atspi.Role.MENU_BAR, Atspi.Role.MENU, Atspi.Role.POPUP_MENU)


def walk(node, prune=MENUS):
    """The node and its descendants, depth first, skipping the contents of menus (large and
    hidden until opened) unless asked to descend them by passing prune=()."""
    yield node
    try:
        role = node.get_role()
    except GLib.Error:
        return
    if role in prune:
        return
    for child in children(node):
        if child is not None:
            yield from walk(child, prune)


def name_of(node):
    try:
        return node.get_name() or ""
    except GLib.Error:
        return ""


def role_of(node):
    try:
        return node.get_role()
    except GLib.Error:
        return None


def text_of(node):
    """The text of an entry or label, or its name when it shows no text of its own."""
    try:
        if "Text" in node.get_interfaces():
            return Atspi.Text.get_text(node, 0, -1)
    except GLib.Error:
        pass
    return name_of(node)


def find(node, role=None, name=None, prune=MENUS):
    """Descendants of `node` (itself included) with the role and name given."""
    return [each for each in walk(node, prune)
            if (role is None or role_of(each) == role) and (name is None or name_of(each) == name)]


def plain(text):
    """A window text without its mnemonic marks: "Moravent &User Setup" -> "Moravent User Setup"."""
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


def mnemonic(text):
    match = re.search(r"&([^&])", text.replace("&&", ""))
    return match.group(1).lower() if match else None


def extents(node):
    """Where the node is on the screen: x, y, width, height in pixels."""
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, width, height = extents(node)
    return x + width // 2, y + height // 2


class Table:
    """A list control as the accessibility tree shows it: headers and rows of cell texts."""

    def __init__(self, node):
        cells = children(node)
        self.headers = [name_of(c) for c in cells if role_of(c) == Atspi.Role.TABLE_COLUMN_HEADER]
        body = [c for c in cells if role_of(c) == Atspi.Role.TABLE_CELL]
        width = max(len(self.headers), 1)
        self.rows = [[text_of(c) for c in body[i:i + width]] for i in range(0, len(body), width)]
        self.selected = sorted({i // width for i, c in enumerate(body)
                                if has_state(c, Atspi.StateType.SELECTED)})

    def column(self, header):
        index = self.headers.index(header)
        return [row[index] for row in self.rows]

    def selected_row(self):
        return self.rows[self.selected[0]] if len(self.selected) == 1 else None


# ---------------------------------------------------------------------------------------------
# Screenshots: the root window through xwd, written as a PNG


def xwd_to_png(data):
    (header_size, _version, _format, _depth, width, height, _offset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line) = struct.unpack(">13I", data[:52])
    colours = struct.unpack(">I", data[76:80])[0]
    if bits_per_pixel not in (24, 32) or byte_order != 0:
        raise ValueError(f"screenshot of {bits_per_pixel} bits per pixel, byte order {byte_order}")
    start = header_size + colours * 12
    step = bits_per_pixel // 8  # least significant byte first: blue, green, red[, pad]
    lines = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        pixels = bytearray(width * 3)
        pixels[0::3] = line[2::step]
        pixels[1::3] = line[1::step]
        pixels[2::3] = line[0::step]
        lines.append(b"\0" + bytes(pixels))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body)))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(lines), 6)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# The X server, its window manager and the program


class Display:
    """Xvfb on a display number it chooses itself, with openbox managing its windows."""

    def __init__(self, log_dir):
        read_end, write_end = os.pipe()
        with open(log_dir / "xvfb.log", "wb") as log:
            self.xvfb = _spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                               pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_end)
        self.openbox = None
        try:
            self._start(read_end, log_dir)
        except BaseException:
            self.close()
            raise

    def _start(self, read_end, log_dir):
        # Xvfb writes the display number and a line end once it accepts connections.
        told = b""
        deadline = time.monotonic() + WAIT
        try:
            while not told.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
                chunk = os.read(read_end, 64) if ready else b""
                if not chunk:
                    raise WaitTimeout(f"Xvfb did not name its display within {WAIT:.0f} s")
                told += chunk
        finally:
            os.close(read_end)
        self.name = ":" + told.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        with open(log_dir / "openbox.log", "wb") as log:
            self.openbox = _spawn(["openbox", "--sm-disable"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=log)
        # Until a window manager runs, xdotool finds no support for the active window.
        wait_for("openbox to manage the display",
                 lambda: b"claims not to support" not in
                 self.run(["xdotool", "getactivewindow"], check=False).stderr)

    def run(self, args, check=True, timeout=WAIT, **kwargs):
        return subprocess.run(args, env=self.env, check=check, timeout=timeout,
                              capture_output=True, **kwargs)

    def screenshot(self, path):
        shot = self.run(["xwd", "-root", "-silent"])
        path.write_bytes(xwd_to_png(shot.stdout))

    def close(self):
        _stop(self.openbox)
        _stop(self.xvfb)


class Program:
    """One run of the program in `data_dir`, with its placement file under `config_dir`."""

    def __init__(self, display, data_dir, config_dir, log_path, env=None):
        self.display = display
        self.data_dir = data_dir
        self.config_dir = config_dir
        runtime_dir = config_dir.parent / "runtime"
        runtime_dir.mkdir(mode=0o700, exist_ok=True)
        # A temporary folder of the scenario's own, so that it sees what the program leaves.
        self.temporary_dir = config_dir.parent / "tmp"
        self.temporary_dir.mkdir(mode=0o700, exist_ok=True)
        environment = dict(display.env, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           XDG_CONFIG_HOME=str(config_dir), XDG_RUNTIME_DIR=str(runtime_dir),
                           HOME=str(config_dir.parent), TMPDIR=str(self.temporary_dir))
        environment.update(env or {})
        self.log = open(log_path, "ab")
        self.process = _spawn([str(TRAVOKEN)], cwd=data_dir, env=environment,
                              stdout=self.log, stderr=subprocess.STDOUT)

    def wait_ready(self, activate=True):
        """Waits for the frame, and for it to be the active window; with activate=False the
        program must make it so itself, without the harness's help."""
        self.wait_window("Travoken", role=Atspi.Role.FRAME)
        # openbox gives new windows the focus; wait for it so that keys reach the program.
        wait_for("the frame to be the active window",
                 lambda: has_state(self.frame(), Atspi.StateType.ACTIVE)
                 or (activate and self._activate()))

    def frame(self):
        return (self.windows("Travoken", Atspi.Role.FRAME) or [None])[0]

    def _activate(self):
        self.display.run(["xdotool", "search", "--onlyvisible", "--name", "^Travoken$",
                          "windowactivate", "--sync"], check=False, timeout=5)
        return False

    # -- what is on the screen

    def application(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    app.clear_cache()
                    return app
            except GLib.Error:
                continue
        return None

    def windows(self, title=None, role=None):
        """The program's windows with that title (mnemonic marks ignored), innermost last."""
        app = self.application()
        if app is None:
            return []
        found = [w for w in walk(app) if role_of(w) in WINDOW_ROLES]
        if title is not None:
            found = [w for w in found if name_of(w) == plain(title)]
        if role is not None:
            found = [w for w in found if role_of(w) == role]
        return found

    def wait_window(self, title, role=None, timeout=WAIT):
        self._alive(f'the window "{plain(title)}"')
        return wait_for(f'the window "{plain(title)}" to appear',
                        lambda: self._alive(f'the window "{plain(title)}"')
                        and (self.windows(title, role) or [None])[-1], timeout,
                        seen=lambda: f"windows {self.titles()}")

    def wait_gone(self, title, timeout=WAIT):
        wait_for(f'the window "{plain(title)}" to close', lambda: not self.windows(title),
                 timeout, seen=lambda: f"windows {self.titles()}")

    def titles(self):
        return [name_of(w) for w in self.windows()]

    def wait_focus(self, window_title, role, timeout=WAIT):
        """Waits until a control of that role in the window has the keyboard focus and returns
        it: keys typed before then would go elsewhere."""
        def ready():
            for window in self.windows(window_title):
                focused = [n for n in find(window, role)
                           if has_state(n, Atspi.StateType.FOCUSED)]
                if focused:
                    return focused[0]
            return None

        def focus():
            app = self.application()
            return [f"{role_of(n).value_nick} {name_of(n)!r}" for n in (walk(app) if app else [])
                    if has_state(n, Atspi.StateType.FOCUSED) and not children(n)]

        return wait_for(f'{role.value_nick} of "{plain(window_title)}" to have the focus', ready,
                        timeout, seen=lambda: f"the focus on {focus()}")

    def table_node(self, window_title):
        window = self.wait_window(window_title)
        lists = find(window, Atspi.Role.TREE) or find(window, Atspi.Role.TABLE)
        if not lists:
            raise AssertionError(f'"{plain(window_title)}" shows no list')
        return lists[0]

    def table(self, window_title):
        return Table(self.table_node(window_title))

    def wait_table(self, window_title, what, condition, timeout=WAIT):
        """Waits until the window's list satisfies condition(table) and returns the table."""
        def check():
            try:
                table = self.table(window_title)
            except AssertionError:
                return None
            return table if condition(table) else None

        def rows():
            try:
                table = self.table(window_title)
                return f"rows {table.rows}, highlighted {table.selected}"
            except AssertionError as error:
                return str(error)

        return wait_for(f'the list of "{plain(window_title)}" to {what}', check, timeout,
                        seen=rows)

    def control(self, window_title, name, role=Atspi.Role.PUSH_BUTTON):
        matches = find(self.wait_window(window_title), role, plain(name))
        if not matches:
            raise AssertionError(f'"{plain(window_title)}" has no {role.value_nick} '
                                 f'"{plain(name)}"')
        return matches[0]

    def enabled(self, window_title, name, role=Atspi.Role.PUSH_BUTTON):
        return has_state(self.control(window_title, name, role), Atspi.StateType.ENABLED)

    def message(self, title):
        """The text of a message box: its labels, one a line."""
        box = self.wait_window(title)
        return "\n".join(text_of(n) for n in find(box, Atspi.Role.LABEL) if text_of(n))

    # -- input, as a person gives it

    def keys(self, *keys):
        """Presses keys in order, by their X names: "alt+f", "Insert", "Return"."""
        self._alive(f"keys {' '.join(keys)}")
        self.display.run(["xdotool", "key", "--clearmodifiers", "--delay", "40", *keys])

    def type(self, text):
        self.display.run(["xdotool", "type", "--clearmodifiers", "--delay", "40", "--", text])

    def fill(self, window_title, text, field=None, role=Atspi.Role.TEXT):
        """Types into an entry of the window and waits until it shows the text. The entry is
        the one named by its prompt, `field`, which is clicked first; else the one of that role
        that has the focus, once it has it."""
        if field is not None:
            entry = self.entry(window_title, field)
            role = role_of(entry)
            self.click(entry)
            wait_for(f'the entry "{plain(field)}" of "{plain(window_title)}" to have the focus',
                     lambda: has_state(entry, Atspi.StateType.FOCUSED))
        else:
            entry = self.wait_focus(window_title, role)
        self.type(text)
        if role == Atspi.Role.PASSWORD_TEXT:  # tells nothing of its text but where the caret is
            wait_for(f'the caret of the password entry of "{plain(window_title)}" to stand after '
                     f'{len(text)} characters',
                     lambda: Atspi.Text.get_caret_offset(entry) == len(text))
        else:
            wait_for(f'the entry of "{plain(window_title)}" to show "{text}"',
                     lambda: text_of(entry) == text)

    def entry(self, window_title, field):
        """The entry of the window that its prompt names: entry("Adding User", "&Name:")."""
        window = self.wait_window(window_title)
        for node in walk(window):
            if role_of(node) in (Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT) \
                    and name_of(node) == plain(field):
                return node
        raise AssertionError(f'"{plain(window_title)}" has no entry "{plain(field)}"')

    def click(self, node, button=1):
        x, y = centre(node)
        self.display.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)])

    def menu(self, *path):
        """Chooses a command from the frame's menu, named by its texts as the window
        description spells them: menu("&File", "Moravent &User Setup"). Opens the menu with
        Alt and its mnemonic; takes an item by its mnemonic, or clicks it when it has none."""
        top, *items = path
        self.keys("alt+" + mnemonic(top))
        for text in items:
            key = mnemonic(text)
            if key:
                self.keys(key)
                continue
            item = wait_for(f'the menu item "{plain(text)}" to show',
                            lambda: next((n for n in find(self.frame(), Atspi.Role.MENU_ITEM,
                                                          plain(text), prune=())
                                          if has_state(n, Atspi.StateType.SHOWING)), None))
            self.click(item)

    # -- the end of the program

    def _alive(self, what):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with exit code {self.process.returncode} "
                                 f"while waiting for {what}")
        return True

    def wait_exit(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise WaitTimeout(f"gave up after {timeout:.0f} s waiting for the program to end "
                              f"(windows still open: {self.titles()})") from None

    def close(self):
        _stop(self.process)
        self.log.close()


# ---------------------------------------------------------------------------------------------
# The clipboard, through xclip


class Clipboard:
    def __init__(self, display):
        self.display = display
        self.owners = []

    def set(self, text):
        """Puts text on the clipboard as another program would: xclip owns it until someone
        else takes it."""
        owner = _spawn(["xclip", "-quiet", "-selection", "clipboard", "-i"], env=self.display.env,
                       stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self.owners.append(owner)
        wait_for(f"the clipboard to hold {text!r}", lambda: self.get() == text)

    def get(self):
        """The clipboard's text; None when the clipboard holds no text."""
        result = self.display.run(["xclip", "-selection", "clipboard", "-o"], check=False)
        return result.stdout.decode() if result.returncode == 0 else None

    def wait(self, expected, timeout=WAIT):
        wait_for(f"the clipboard to hold {expected!r}", lambda: self.get() == expected, timeout,
                 seen=lambda: repr(self.get()))

    def close(self):
        for owner in self.owners:
            _stop(owner, grace=1)


# ---------------------------------------------------------------------------------------------
# The data files and the placement file


def owner_passwords():
    """The owner passwords the program uses: the settings next to it, or the environment."""
    settings = configparser.ConfigParser(inline_comment_prefixes=(";",))
    settings.read(TRAVOKEN.parent / "TRAVOKEN-DATA.INI")
    return {
        PASSWORDS_FILE: os.environ.get("TRAVOKEN_PASSWORDS_OWNER")
        or settings.get("OwnerPasswords", "Passwords"),
        USERS_FILE: os.environ.get("TRAVOKEN_USERS_OWNER")
        or settings.get("OwnerPasswords", "Users"),
        TIPS_FILE: "",
    }


class DataDir:
    def __init__(self, path):
        self.path = path
        self.owners = owner_passwords()

    def vtxtool(self, *args, file, check=True, stdin=None):
        env = dict(os.environ, VTX_OWNER_PASSWORD=self.owners[file])
        result = subprocess.run([str(VTXTOOL), *args], cwd=self.path, env=env, timeout=WAIT,
                                capture_output=True, input=stdin)
        if check and result.returncode != 0:
            raise AssertionError(f"vtxtool {' '.join(args)} failed ({result.returncode}): "
                                 f"{result.stdout.decode()}{result.stderr.decode()}")
        return result.stdout.decode()

    def check(self, file):
        """Runs vtxtool check, which fails on any broken page or rule."""
        self.vtxtool("check", file, file=file)

    def rows(self, file):
        """The rows of the file's table as dictionaries, through vtxtool dump; fields without
        their trailing blanks."""
        lines = self.vtxtool("dump", file, file=file).splitlines()
        rows = [json.loads(line) for line in lines if line.startswith("{")]
        for row in rows:
            row.pop("record", None)
        return rows

    def export(self, file):
        """The rows of the file's table through vtxtool export, as CSV dictionaries."""
        return list(csv.DictReader(io.StringIO(self.vtxtool("export", file, "--csv", file=file))))

    def load(self, file, rows):
        """Adds rows, given as dictionaries by field name, to the file's table through vtxtool
        import; fields left out are blank. The file must exist."""
        header = next(csv.reader(io.StringIO(self.vtxtool("export", file, "--csv", file=file))))
        out = io.StringIO()
        writer = csv.DictWriter(out, header, restval="", lineterminator="\r\n")
        writer.writeheader()
        writer.writerows(rows)
        source = self.path.parent / "import.csv"
        source.write_text(out.getvalue(), encoding="utf-8")
        self.vtxtool("import", file, "--csv", str(source), file=file)


def read_ini(path):
    ini = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    ini.optionxform = str  # keys keep their case: "XPosit", "?Browse:1"
    ini.read(path)
    return ini


# ---------------------------------------------------------------------------------------------
# The scenario base class


class Scenario(unittest.TestCase):
    """A scenario: a display of its own, a fresh data directory and configuration, and the
    program started in them. What a failing scenario leaves goes to OUTPUT/<scenario>."""

    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="travoken-e2e-"))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.output = OUTPUT / self.id().split(".", 1)[-1]
        shutil.rmtree(self.output, ignore_errors=True)
        self.data = DataDir(self.work / "data")
        self.data.path.mkdir()
        self.config = self.work / "home" / "config"
        self.config.mkdir(parents=True)
        self.ini_path = self.config / "travoken" / "TRAVOKEN.INI"
        self.display = Display(self.work)
        self.addCleanup(self.display.close)
        self.clipboard = Clipboard(self.display)
        self.programs = []
        self.program = None
        self.addCleanup(self._finish)

    def start(self, env=None, activate=True, ready=True):
        """Starts the program (again) and waits for its frame to be active; with ready=False
        it does not wait, for a program that is to stop before its frame appears."""
        self.program = Program(self.display, self.data.path, self.config,
                               self.work / "travoken.log", env)
        self.programs.append(self.program)
        if ready:
            self.program.wait_ready(activate)
        return self.program

    def ini(self):
        return read_ini(self.ini_path)

    def _failed(self):
        result = self._outcome.result
        return any(test is self or getattr(test, "test_case", None) is self
                   for test, _ in result.failures + result.errors)

    def _finish(self):
        try:
            if self._failed():
                self._keep_evidence()
        finally:
            for program in self.programs:
                program.close()
            self.clipboard.close()

    def _keep_evidence(self):
        self.output.mkdir(parents=True, exist_ok=True)
        try:
            self.display.screenshot(self.output / "screen.png")
        except Exception as error:  # evidence is best effort; the failure itself is reported
            (self.output / "screen.txt").write_text(f"no screenshot: {error}\n")
        if self.program is not None:
            (self.output / "accessibility-tree.txt").write_text(self._tree())
        for name in ("travoken.log", "xvfb.log", "openbox.log"):
            if (self.work / name).exists():
                shutil.copy(self.work / name, self.output / name)
        shutil.copytree(self.data.path, self.output / "data", dirs_exist_ok=True)
        if self.ini_path.exists():
            shutil.copy(self.ini_path, self.output / "TRAVOKEN.INI")
        sys.stderr.write(f"\n[evidence of {self.id()} kept in {self.output}]\n")

    def _tree(self):
        app = self.program.application()
        if app is None:
            return "the program publishes no accessibility tree (has it ended?)\n"
        lines = []

        def show(node, depth):
            states = [s.value_nick for s in (Atspi.StateType.FOCUSED, Atspi.StateType.SELECTED,
                                             Atspi.StateType.ACTIVE)
                      if has_state(node, s)]
            text = text_of(node)
            lines.append("  " * depth + f"{role_of(node).value_nick} {name_of(node)!r}"
                         + (f" text={text!r}" if text != name_of(node) else "")
                         + (f" [{', '.join(states)}]" if states else ""))
            if role_of(node) not in MENUS:
                for child in children(node):
                    show(child, depth + 1)

        show(app, 0)
        return "\n".join(lines) + "\n"


def main():
    """Runs the scenarios of the calling file under a private D-Bus session, where the
    program's accessibility tree is published: `python3 FILE [unittest arguments]`,
    e.g. `-k filter` for the scenarios whose names contain "filter"."""
    if os.environ.get("TRAVOKEN_E2E_BUS") != "1":
        os.environ["TRAVOKEN_E2E_BUS"] = "1"
        # The accessibility bus puts its socket in the runtime directory: one of our own, so
        # that runs side by side do not meet there.
        os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="travoken-e2e-bus-")
        script = os.path.abspath(sys.argv[0])
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, script,
                                       *sys.argv[1:]])
    # Stop cleanly (so that cleanups run) when CTest or the user ends the run, and when the
    # session runner above us goes.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    for tool in (TRAVOKEN, VTXTOOL):
        if not tool.exists():
            sys.exit(f"{tool} is missing: build first (scripts/build.sh build)")
    # Start the accessibility bus now, before any program looks for it.
    Atspi.get_desktop(0)
    try:
        unittest.main(module="__main__", verbosity=2)
    finally:
        shutil.rmtree(os.environ["XDG_RUNTIME_DIR"], ignore_errors=True)
