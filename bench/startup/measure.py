#!/usr/bin/env python3
"""Start-up time and memory of brask beside nano and vim -u NONE, on the same 80 x 25
pseudo-terminal, each opening the same 60 KB file.

Time: from the start of the program to the last byte of its first complete screen (the screen's
marker text has appeared and the output then rests for 150 ms). Memory: the peak resident set of
the process (VmHWM) once its first screen is complete.
"""
import fcntl, os, pty, select, shutil, signal, statistics, struct, subprocess, sys, tempfile
import termios, time

QUIET = 0.15
DEADLINE = 10.0


def make_text(path):
    line = "".join(chr(ord("a") + i % 26) for i in range(59))
    with open(path, "w") as f:
        for i in range(1024):
            f.write(line + "\n")  # 1024 lines of 60 bytes: 61440 bytes
    return os.path.getsize(path)


def answer(out_tail, fd):
    # Reply to the terminal queries the programs send, as a terminal would.
    if b"\x1b[c" in out_tail or b"\x1b[0c" in out_tail:
        os.write(fd, b"\x1b[?62;22c")
    if b"\x1b[6n" in out_tail:
        os.write(fd, b"\x1b[1;1R")


def peak_resident_kb(pid):
    # VmHWM belongs to the program's own image: exec starts it afresh (the rusage of wait4 would
    # also count the forked copy of this script).
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def run_once(argv, cwd, marker, quit_keys, env_extra=None):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    env.update(env_extra or {})
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    out = b""
    last_byte = None
    seen = False
    while True:
        now = time.perf_counter()
        if now - start > DEADLINE:
            break
        if seen and last_byte is not None and now - last_byte > QUIET:
            break
        r, _, _ = select.select([fd], [], [], 0.01)
        if not r:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        last_byte = time.perf_counter()
        out += chunk
        answer(chunk, fd)
        if not seen and marker in out:
            seen = True
    first_screen = (last_byte - start) if seen else float("nan")
    peak_kb = peak_resident_kb(pid)
    os.write(fd, quit_keys)
    rusage = None  # reaped below
    end = time.perf_counter() + DEADLINE
    while time.perf_counter() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                os.read(fd, 65536)
            except OSError:
                pass
        wpid, status, ru = os.wait4(pid, os.WNOHANG)
        if wpid == pid:
            rusage = ru
            break
    if rusage is None:
        os.kill(pid, signal.SIGKILL)
        _, _, rusage = os.wait4(pid, 0)
    os.close(fd)
    return first_screen, peak_kb


def measure(name, argv, cwd, marker, quit_keys, runs):
    times, rss = [], []
    for _ in range(runs):
        t, m = run_once(argv, cwd, marker, quit_keys)
        times.append(t)
        rss.append(m)
    return name, statistics.median(times) * 1000, min(times) * 1000, max(rss)


def main():
    brask = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    work = tempfile.mkdtemp(prefix="brask-bench-")
    text = os.path.join(work, "sample.txt")
    size = make_text(text)
    rows = []
    if brask:
        # A copy, since brask rewrites its own file at shutdown; one start completes the first
        # start (which opens NONAME), so that the measured starts open the named file.
        copy = os.path.join(work, "brask")
        shutil.copy(brask, copy)
        run_once([copy], work, b"F10", b"\x1bx")
        rows.append(measure("brask", [copy, "sample.txt"], work, b"sample.txt", b"\x1bx", runs))
        # The debug information of a development build makes the program file large, and the
        # start-up search for the settings block reads the file from its end.
        if shutil.which("strip"):
            stripped = os.path.join(work, "brask-stripped", "brask")
            os.makedirs(os.path.dirname(stripped))
            shutil.copy(copy, stripped)
            subprocess.run(["strip", "--strip-debug", stripped], check=True)
            shutil.copy(text, os.path.dirname(stripped))
            rows.append(measure("brask, stripped", [stripped, "sample.txt"],
                                os.path.dirname(stripped), b"sample.txt", b"\x1bx", runs))
    if shutil.which("nano"):
        rows.append(measure("nano", ["nano", "--ignorercfiles", "sample.txt"], work, b"Exit",
                            b"\x18", runs))
    if shutil.which("vim"):
        rows.append(measure("vim -u NONE", ["vim", "-u", "NONE", "sample.txt"], work,
                            b"sample.txt", b"\x1b:q!\r", runs))
    print(f"file: {size} bytes, 1024 lines; terminal 80 x 25; {runs} runs each")
    print(f"{'program':<18}{'first screen median ms':>24}{'best ms':>10}{'peak RSS KB':>14}")
    for name, median, best, rss in rows:
        print(f"{name:<18}{median:>24.1f}{best:>10.1f}{rss:>14}")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
