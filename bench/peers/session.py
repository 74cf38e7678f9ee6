"""One editor on an 80 x 25 pseudo-terminal: started, read back through a screen model, driven by
keys, and counted (bytes, reads, the moments of the output). Every child started here is killed
when the harness ends, however it ends."""
import atexit
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

from screen_model import ScreenModel

ROWS, COLS = 25, 80
QUIET = 0.15      # output has settled once the program has been silent this long
DEADLINE = 10.0   # no step may take longer than this

_live = set()


def _kill_all():
    for pid in list(_live):
        try:
            os.killpg(pid, signal.SIGKILL)
        except OSError:
            pass
        try:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        except OSError:
            pass
        _live.discard(pid)


atexit.register(_kill_all)


def _on_signal(signum, _frame):
    _kill_all()
    raise SystemExit(128 + signum)


for _sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(_sig, _on_signal)


def _task_switches(pid):
    """The voluntary context switches of all the program's threads."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
    except OSError:
        return None
    return total


def _status_kb(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class Session:
    def __init__(self, argv, env, cwd):
        self.model = ScreenModel(ROWS, COLS)
        self.bytes = 0
        self.reads = 0
        self.last_byte = None          # perf_counter of the latest output
        self.last_byte_real = 0.0      # the same moment in wall-clock time (for strace's times)
        self.application_cursor = False
        self.exited_at = None
        self.history = None            # a list to keep (moment, wall clock, bytes, reads, rows)
        self.start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        _live.add(pid)
        self.pidfd = os.pidfd_open(pid)

    def alive(self):
        return self.exited_at is None

    def _take(self, chunk):
        self.bytes += len(chunk)
        self.reads += 1
        self.last_byte = time.perf_counter()
        self.last_byte_real = time.time()
        # The cursor keys' mode decides what an arrow key sends (smkx / rmkx).
        on, off = chunk.rfind(b"\x1b[?1h"), chunk.rfind(b"\x1b[?1l")
        if on != off:
            self.application_cursor = on > off
        answer = self.model.feed(chunk)
        if self.history is not None:
            self.history.append((self.last_byte, self.last_byte_real, self.bytes, self.reads,
                                 self.model.text_rows()))
        if answer and self.alive():
            try:
                os.write(self.fd, answer)
            except OSError:
                pass

    def pump(self, quiet=QUIET, deadline=DEADLINE, until=None):
        """Reads output until it has rested `quiet` seconds (after `until` holds, if given), the
        program ends or the deadline passes. Gives whether it settled."""
        begin = time.perf_counter()
        seen = until is None
        waited_from = begin
        while True:
            now = time.perf_counter()
            if now - begin > deadline:
                return False
            if seen and now - max(waited_from, self.last_byte or 0) >= quiet:
                return True
            wait = quiet if seen else 0.05
            ready, _, _ = select.select([self.fd, self.pidfd], [], [], wait / 4)
            if self.pidfd in ready and self.alive():
                self.exited_at = time.perf_counter()
            if self.fd in ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if chunk:
                    self._take(chunk)
                elif not self.alive():
                    return seen
            if not seen and until():
                seen = True
                waited_from = time.perf_counter()
            if not self.alive() and self.fd not in ready:
                return seen

    def send(self, data):
        if self.alive():
            try:
                os.write(self.fd, data)
            except OSError:
                pass

    def wait_exit(self, deadline=DEADLINE):
        end = time.perf_counter() + deadline
        while self.alive() and time.perf_counter() < end:
            ready, _, _ = select.select([self.fd, self.pidfd], [], [], 0.05)
            if self.pidfd in ready:
                self.exited_at = time.perf_counter()
            if self.fd in ready:
                try:
                    chunk = os.read(self.fd, 65536)
                    if chunk:
                        self._take(chunk)
                except OSError:
                    pass
        return not self.alive()

    def switches(self):
        return _task_switches(self.pid)

    def peak_kb(self):
        return _status_kb(self.pid, "VmHWM")

    def close(self):
        if self.pid in _live:
            if self.alive():
                for kill in (os.killpg, os.kill):
                    try:
                        kill(self.pid, signal.SIGKILL)
                    except OSError:
                        pass
            try:
                os.waitpid(self.pid, 0)
            except OSError:
                pass
            _live.discard(self.pid)
        for fd in (self.fd, self.pidfd):
            try:
                os.close(fd)
            except OSError:
                pass
        self.model.close()
