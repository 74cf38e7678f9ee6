"""The editors measured side by side, each with its own keys for the same steps, and the sample
text they all open."""
import os
import random
import shutil

SAMPLE = "sample.asm"
SAMPLE_LINES = 2500
TARGET_LINE = 1200  # a label line, so that every editor's cursor stands in column 1 there

# Keys that depend on the terminal's cursor-key mode (DECCKM) are named, not spelled out.
UP, DOWN, PGDN, CTRL_END, F10 = "Up", "Down", "PgDn", "Ctrl-End", "F10"
_NAMED = {
    UP: (b"\x1b[A", b"\x1bOA"),
    DOWN: (b"\x1b[B", b"\x1bOB"),
    PGDN: (b"\x1b[6~", b"\x1b[6~"),
    CTRL_END: (b"\x1b[1;5F", b"\x1b[1;5F"),
    F10: (b"\x1b[21~", b"\x1b[21~"),
}


def key_bytes(key, application_cursor):
    if isinstance(key, bytes):
        return key
    return _NAMED[key][1 if application_cursor else 0]


_REGISTERS = ["ax", "bx", "cx", "dx", "si", "di", "bp"]
_OPS = ["mov", "add", "sub", "cmp", "xor", "and", "or", "inc", "dec", "push", "pop", "shl",
        "test", "lea", "jmp", "jne", "je", "call", "int"]


def _instruction(rng, n):
    op = rng.choice(_OPS)
    a, b = rng.choice(_REGISTERS), rng.choice(_REGISTERS)
    if op in ("inc", "dec", "push", "pop"):
        args = a
    elif op in ("jmp", "jne", "je", "call"):
        args = f"proc_{rng.randrange(100):04d}"
    elif op == "int":
        args = f"{rng.choice([0x10, 0x16, 0x21]):02X}h"
    elif op == "lea":
        args = f"{a}, [{b}+{rng.randrange(256):02X}h]"
    else:
        args = f"{a}, {rng.choice([b, str(rng.randrange(1000))])}"
    text = f"        {op:<8}{args}"
    if n % 7 == 0:
        text = f"{text:<32}; step {n}"
    return text


def sample_lines():
    """2,500 lines of assembler, about 60 KB, the same on every run: a header, then blocks of 25
    lines (instructions, a blank line, a label)."""
    rng = random.Random(1987)
    lines = ["; sample.asm: the text every editor of the comparison opens",
             "; generated, the same on every run",
             ";", "        org     100h", ""]
    while len(lines) < SAMPLE_LINES:
        i = len(lines)
        if i % 25 == 23:
            lines.append("")
        elif i % 25 == 24:
            lines.append(f"proc_{i // 25:04d}:")
        else:
            lines.append(_instruction(rng, i))
    return lines


def write_sample(path):
    lines = sample_lines()
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return os.path.getsize(path), len(lines)


class Editor:
    """How one editor is started and driven. A key is bytes or one of the names above; the measured
    keys (down, pgdn, end) are single keys, the other fields lists of keys sent one at a time, each
    left to settle (a prompt opens, a mode changes)."""

    def __init__(self, name, argv, goto, quit, abandon, up, down, pgdn, end, letter_before=(),
                 letter_after=(), ready_rows=18, seconds_clock=False, column_two=None):
        self.name, self.argv = name, argv
        self.goto, self.quit, self.abandon = goto, quit, abandon
        self.up, self.down, self.pgdn, self.end = up, down, pgdn, end
        self.seconds_clock = seconds_clock  # a clock on the screen that changes every second
        self.column_two = column_two  # what the status line shows once the letter is typed
        self.letter_before, self.letter_after = letter_before, letter_after
        self.ready_rows = ready_rows
        self.program = None  # the path of the executable, once found

    def find(self):
        self.program = shutil.which(self.argv[0]) if not os.path.isabs(self.argv[0]) else (
            self.argv[0] if os.access(self.argv[0], os.X_OK) else None)
        return self.program is not None


GOTO = str(TARGET_LINE).encode() + b"\r"


def brask(path):
    # WordStar keys: Ctrl-J L goes to a line (Ctrl-Y clears the prompt's number), Ctrl-E and
    # Ctrl-X are Up and Down, Ctrl-C PgDn, Ctrl-Q C the end of the text; Alt-X quits, a changed
    # text is left unsaved with N.
    return Editor("brask", [path, SAMPLE], goto=[b"\x0al", b"\x19" + GOTO], quit=[b"\x1bx"],
                  abandon=[b"\x1bx", b"n"], up=b"\x05", down=b"\x18", pgdn=b"\x03",
                  end=b"\x11c", seconds_clock=True, column_two="Col: 2 ")


def peers():
    return [
        Editor("nano -I", ["nano", "-I", SAMPLE], goto=[b"\x1f", GOTO], quit=[b"\x18"],
               abandon=[b"\x18", b"n"], up=UP, down=DOWN, pgdn=PGDN, end=b"\x1b/"),
        # Vi's way of leaving a backspaced character on the screen until it is typed over
        # (cpoptions v) is switched off, so that Backspace shows its result as in the others.
        Editor("vim", ["vim", "-u", "NONE", "-i", "NONE", "-n", "--cmd", "set cpo-=v", SAMPLE],
               goto=[str(TARGET_LINE).encode() + b"G"], quit=[b":q\r"],
               abandon=[b"\x1b", b":q!\r"], up=b"k", down=b"j", pgdn=b"\x06", end=b"G",
               letter_before=[b"i"], letter_after=[b"\x1b"]),
        Editor("mcedit", ["mcedit", SAMPLE], goto=[b"\x1bl", GOTO], quit=[F10],
               abandon=[F10, b"n"], up=UP, down=DOWN, pgdn=PGDN, end=CTRL_END),
        Editor("joe", ["joe", SAMPLE], goto=[b"\x0bl", GOTO], quit=[b"\x0bq"],
               abandon=[b"\x0bq", b"y"], up=UP, down=DOWN, pgdn=PGDN, end=b"\x0bv",
               column_two="Col 2 "),
        Editor("jstar", ["jstar", SAMPLE], goto=[b"\x11i", GOTO], quit=[b"\x0bq"],
               abandon=[b"\x0bq", b"y"], up=b"\x05", down=b"\x18", pgdn=b"\x03", end=b"\x11c",
               column_two="Col 2 "),
    ]
