#!/usr/bin/env python3
"""What brask costs while it waits and when it quits, on an 80 x 25 pseudo-terminal with the
60 KB, 2,500-line assembler file open:

- idle wake-ups: voluntary context switches of the process over 10 s without a key (each is one
  return from the input wait), per second;
- peak memory: VmHWM once the first screen is complete;
- quit of an unchanged text: from the Alt-X key to the end of the process (median), and how many
  files the quit replaced (the settings block, the options file, the recent-files list).

Usage: bench/idle/measure.py path/to/brask [runs] [idle-seconds]
"""
import fcntl, os, pty, select, shutil, signal, statistics, struct, sys, tempfile, termios, time

QUIET = 0.15
DEADLINE = 10.0


def make_text(path):
    # 2,500 lines of assembler, 24 bytes each: 60 KB. No line ends in a blank, which the editor
    # takes away and so would count as a change.
    ops = ["mov ax, bx", "add cx, 1", "int 21h", "cmp al, 0dh", "jne next"]
    with open(path, "w") as f:
        for i in range(2500):
            f.write(f"l{i:05d}:  {ops[i % len(ops)]:<12};c\n")
    return os.path.getsize(path)


def answer(chunk, fd):
    # The replies a terminal gives to the queries brask sends.
    if b"\x1b[c" in chunk:
        os.write(fd, b"\x1b[?62;22c")


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return -1


def drain(fd, seconds):
    end = time.perf_counter() + seconds
    while True:
        left = end - time.perf_counter()
        if left <= 0:
            return
        r, _, _ = select.select([fd], [], [], left)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return
            answer(chunk, fd)


def start(argv, cwd, home):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", HOME=home)
    env.pop("XDG_CONFIG_HOME", None)
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    # The first screen is complete when the output rests.
    t0 = time.perf_counter()
    last = t0
    while time.perf_counter() - t0 < DEADLINE:
        r, _, _ = select.select([fd], [], [], 0.01)
        if r:
            chunk = os.read(fd, 65536)
            answer(chunk, fd)
            last = time.perf_counter()
        elif time.perf_counter() - last > QUIET and last > t0:
            break
    return pid, fd


def quit_time(pid, fd):
    t0 = time.perf_counter()
    os.write(fd, b"\x1bx")
    while True:
        wpid, _ = os.waitpid(pid, os.WNOHANG)
        if wpid == pid:
            break
        r, _, _ = select.select([fd], [], [], 0.0002)
        if r:
            try:
                os.read(fd, 65536)
            except OSError:
                pass
        if time.perf_counter() - t0 > DEADLINE:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            break
    elapsed = time.perf_counter() - t0
    os.close(fd)
    return elapsed


def stamps(paths):
    out = {}
    for p in paths:
        try:
            st = os.stat(p)
            out[p] = (st.st_ino, st.st_mtime_ns)
        except OSError:
            out[p] = None
    return out


def main():
    brask = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    idle = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    work = tempfile.mkdtemp(prefix="brask-idle-")
    home = os.path.join(work, "home")
    os.makedirs(home)
    size = make_text(os.path.join(work, "sample.asm"))
    # A copy, since brask stores its settings in its own file; one start completes the first
    # start and leaves the settings files in place.
    copy = os.path.join(work, "brask")
    shutil.copy(brask, copy)
    argv = [copy, "sample.asm"]
    for _ in range(2):
        pid, fd = start(argv, work, home)
        quit_time(pid, fd)

    pid, fd = start(argv, work, home)
    hwm = status_field(pid, "VmHWM")
    before = status_field(pid, "voluntary_ctxt_switches")
    drain(fd, idle)
    after = status_field(pid, "voluntary_ctxt_switches")
    quit_time(pid, fd)

    files = [copy] + [os.path.join(root, n) for root, _, names in os.walk(home) for n in names]
    times, replaced = [], 0
    for _ in range(runs):
        pid, fd = start(argv, work, home)
        was = stamps(files)
        times.append(quit_time(pid, fd))
        now = stamps(files)
        replaced += sum(1 for p in files if was[p] != now[p])
    print(f"file: {size} bytes, 2500 lines; terminal 80 x 25")
    print(f"idle wake-ups: {(after - before) / idle:.1f} per second over {idle:.0f} s "
          "(goal 1 per second)")
    print(f"peak memory VmHWM: {hwm} KB = {hwm / 1024:.2f} MiB (goal 3.0 MiB)")
    print(f"quit of an unchanged text: median {statistics.median(times) * 1000:.2f} ms, "
          f"best {min(times) * 1000:.2f} ms over {runs} runs (goal 1.1 ms); "
          f"files replaced per quit: {replaced / runs:.1f}")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
