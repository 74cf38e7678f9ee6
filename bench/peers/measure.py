#!/usr/bin/env python3
"""brask beside nano, vim, mcedit, joe and jstar (those installed) on the same 80 x 25
pseudo-terminal, file and steps: the bytes and writes of the first complete screen and of single
keys, the peak memory, the time to quit and the wake-ups while idle. Prints a markdown table.

Usage: measure.py BRASK [--runs N] [--sessions N] [--idle SECONDS] [--only NAME,...] [--no-strace]
"""
import argparse
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

import editors
import screen_model
from session import QUIET, Session

STEP_QUIET = 0.3   # a step that is not measured (a prompt, a mode change) rests this long
MAX_DOWNS = 40


def scratch_env(home):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "LANG": "C.UTF-8", "HOME": home, "SHELL": "/bin/sh", "USER": "bench",
           "XDG_CONFIG_HOME": os.path.join(home, ".config"),
           "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
           "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
           "XDG_CACHE_HOME": os.path.join(home, ".cache")}
    return env


class Bench:
    """One editor's scratch home, text directory and settled starting state."""

    def __init__(self, editor, work, sample, lines):
        self.editor, self.sample, self.lines = editor, sample, lines
        slug = re.sub(r"[^a-z0-9]+", "-", editor.name.lower()).strip("-")
        self.root = os.path.join(work, slug)
        self.home = os.path.join(self.root, "home")
        self.snapshot = os.path.join(self.root, "home-settled")
        self.cwd = os.path.join(self.root, "text")
        self.argv = list(editor.argv)
        self.faults = []
        os.makedirs(self.home)

    def restore(self):
        """Every run starts from the same settled home and an untouched text."""
        if os.path.isdir(self.snapshot):
            shutil.rmtree(self.home, ignore_errors=True)
            shutil.copytree(self.snapshot, self.home, symlinks=True)
        shutil.rmtree(self.cwd, ignore_errors=True)
        os.makedirs(self.cwd)
        shutil.copy(self.sample, os.path.join(self.cwd, editors.SAMPLE))

    def start(self, argv=None, strace_log=None):
        argv = list(argv or self.argv)
        if strace_log:
            argv = ["strace", "-f", "-ttt", "-y", "-e", "trace=write,writev,pwrite64", "-o",
                    strace_log, "--"] + argv
        return Session(argv, scratch_env(self.home), self.cwd)

    def frame_ready(self, rows):
        """The screen shows the text's first rows, one under the other."""
        want = [line.rstrip() for line in self.lines[:self.editor.ready_rows]]
        for top, row in enumerate(rows):
            if want[0] in row:
                break
        else:
            return False
        if top + len(want) > len(rows):
            return False
        return all(w in rows[top + i] for i, w in enumerate(want) if w)

    def steps(self, s, keys, quiet=STEP_QUIET):
        for key in keys:
            s.send(editors.key_bytes(key, s.application_cursor))
            s.pump(quiet=quiet)


def settle(bench):
    """Runs the editor once (brask: twice, its very first start opens no file) and keeps the home
    it leaves, so that no measured start is a first start."""
    bench.restore()
    first = [bench.argv[:1]] if bench.editor.name == "brask" else []
    for argv in first + [bench.argv]:
        s = bench.start(argv)
        try:
            s.pump(quiet=0.5)
            bench.steps(s, bench.editor.quit)
            if not s.wait_exit():
                bench.faults.append("did not end on its quit keys at the settling start")
        finally:
            s.close()
    shutil.copytree(bench.home, bench.snapshot, symlinks=True)


def pty_writes(log, begin, end):
    """The write() calls of the program and its children to the terminal between two moments;
    None when the trace holds none at all (strace could not trace)."""
    count = total = 0
    call = re.compile(r"^\d+\s+(\d+\.\d+)\s+(?:write|writev|pwrite64)"
                      r"\(\d+</dev/(?:pts/\d+|tty)>")
    try:
        with open(log, errors="replace") as f:
            for line in f:
                m = call.match(line)
                if m:
                    total += 1
                    count += begin <= float(m.group(1)) <= end
    except OSError:
        return None
    return count if total else None


def start_run(bench, strace_log=None):
    """First complete screen, then quit of the unchanged text. The screen is complete at the
    first output after which it shows what it shows once the output has settled."""
    bench.restore()
    s = bench.start(strace_log=strace_log)
    s.history = []
    try:
        if not s.pump(until=lambda: bench.frame_ready(s.model.text_rows())) or not s.alive():
            bench.faults.append("no complete first screen: " + screen_dump(s.model))
            return None
        final = s.model.text_rows()
        moment, real, written, reads, _ = next(h for h in s.history if h[4] == final)
        shown = next(h[0] for h in s.history if bench.frame_ready(h[4]))
        result = {"frame_ms": (moment - s.start) * 1000, "frame_bytes": written,
                  "frame_reads": reads, "frame_end_real": real,
                  "text_ms": (shown - s.start) * 1000}
        s.history = None
        sent = time.perf_counter()
        for key in bench.editor.quit:
            s.send(editors.key_bytes(key, s.application_cursor))
        if s.wait_exit():
            result["quit_ms"] = (s.exited_at - sent) * 1000
        else:
            bench.faults.append("did not end on its quit keys")
        return result
    finally:
        s.close()


def screen_dump(model):
    rows = [r.rstrip() for r in model.text_rows()]
    return " | ".join(r for r in rows if r)[:400]


def measure_key(s, key, seconds_clock=False):
    # With a clock showing seconds the key is sent early in a second, so that the clock does not
    # redraw inside the measurement.
    s.pump(quiet=QUIET)
    while seconds_clock and not 0.12 <= time.time() % 1.0 <= 0.6:
        s.pump(quiet=0.02, deadline=0.05)
    before, reads, begin = s.bytes, s.reads, time.time()
    s.send(editors.key_bytes(key, s.application_cursor))
    s.pump(quiet=QUIET)
    return {"bytes": s.bytes - before, "reads": s.reads - reads,
            "window": (begin, max(begin, s.last_byte_real))}


def cursor_line_text(s):
    return s.model.row_text(s.model.cursor()[0])


def run_downs(bench, s):
    """Down until three moves with scrolling are seen, and three without: where the cursor
    stands on the window's last row, it is first taken a few rows up."""
    ed = bench.editor
    plain, scrolled = [], []

    def press():
        row, top = s.model.cursor()[0], s.model.text_rows()
        m = measure_key(s, ed.down, ed.seconds_clock)
        new_row = s.model.cursor()[0]
        if new_row == row + 1:
            plain.append(m)
        elif new_row <= row and s.model.text_rows() != top:
            scrolled.append(m)

    for _ in range(MAX_DOWNS):
        press()
        if len(scrolled) >= 3 and len(plain) >= 3 or len(scrolled) >= 6:
            break
    if len(plain) < 3:
        bench.steps(s, [ed.up] * 6, quiet=QUIET)
        for _ in range(3):
            press()
    return plain, scrolled


def session_run(bench, idle, strace_log=None):
    """The keys in the middle of the text, the idle wake-ups and the peak memory."""
    ed = bench.editor
    bench.restore()
    s = bench.start(strace_log=strace_log)
    try:
        if not s.pump(until=lambda: bench.frame_ready(s.model.text_rows())):
            return None
        bench.steps(s, ed.goto)
        label = bench.lines[editors.TARGET_LINE - 1]
        if label not in cursor_line_text(s):
            bench.faults.append(f"the go-to-line keys did not reach line {editors.TARGET_LINE}: "
                                + screen_dump(s.model))
            return None
        bench.steps(s, ed.letter_before)
        out = {"letter": measure_key(s, b"x", ed.seconds_clock)}
        if "x" + label not in cursor_line_text(s):
            bench.faults.append("the typed letter is not on the screen: " + cursor_line_text(s))
        if ed.column_two and ed.column_two not in "".join(s.model.text_rows()):
            bench.faults.append("the status line does not show the new column after the letter")
        out["backspace"] = measure_key(s, b"\x7f", ed.seconds_clock)
        if "x" + label in cursor_line_text(s):
            bench.faults.append("Backspace left the letter on the screen")
        bench.steps(s, ed.letter_after)
        out["down"], out["down_scroll"] = run_downs(bench, s)
        out["pgdn"] = measure_key(s, ed.pgdn, ed.seconds_clock)
        out["end"] = measure_key(s, ed.end, ed.seconds_clock)
        if bench.lines[-1] not in "".join(s.model.text_rows()):
            bench.faults.append("the end of the text is not on the screen after its keys")
        if idle and not strace_log:
            s.pump(quiet=QUIET)
            first, begin, written = s.switches(), time.perf_counter(), s.bytes
            s.pump(quiet=idle + 1, deadline=idle)
            elapsed = time.perf_counter() - begin
            last = s.switches()
            if first is not None and last is not None:
                out["wakeups"] = (last - first) / elapsed
                out["idle_bytes"] = (s.bytes - written) / elapsed
        if not strace_log:
            out["peak_kb"] = s.peak_kb()
        bench.steps(s, ed.abandon)
        if not s.wait_exit():
            bench.faults.append("did not end on its keys for leaving a changed text")
        return out
    finally:
        s.close()


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def key_samples(sessions, name):
    samples = []
    for out in sessions:
        got = out.get(name)
        samples.extend(got if isinstance(got, list) else [got] if got else [])
    return samples


def measure_editor(bench, args, use_strace):
    settle(bench)
    starts = [r for r in (start_run(bench) for _ in range(args.runs)) if r]
    sessions = [o for o in (session_run(bench, args.idle) for _ in range(args.sessions)) if o]
    fig = {}
    if starts:
        fig["text_ms"] = median(r["text_ms"] for r in starts)
        fig["frame_ms"] = median(r["frame_ms"] for r in starts)
        fig["frame_bytes"] = median(r["frame_bytes"] for r in starts)
        fig["frame_writes"] = median(r["frame_reads"] for r in starts)
        fig["quit_ms"] = median(r.get("quit_ms") for r in starts)
    for name in ("letter", "backspace", "down", "down_scroll", "pgdn", "end"):
        fig[name] = median(m["bytes"] for m in key_samples(sessions, name))
    fig["peak_mib"] = median(o.get("peak_kb") for o in sessions)
    if fig["peak_mib"] is not None:
        fig["peak_mib"] /= 1024
    fig["wakeups"] = median(o.get("wakeups") for o in sessions)
    fig["idle_bytes"] = median(o.get("idle_bytes") for o in sessions)
    if use_strace:
        trace_writes(bench, fig)
    return fig


def trace_writes(bench, fig):
    """One start and one session under strace: the write() calls to the terminal."""
    log = os.path.join(bench.root, "strace.log")
    r = start_run(bench, strace_log=log)
    writes = pty_writes(log, 0, r["frame_end_real"] + 0.0005) if r else None
    if writes is None:
        bench.faults.append("strace gave no write() calls; the first screen's count is of reads")
        return
    fig["frame_writes"] = writes
    out = session_run(bench, 0, strace_log=log)
    if out:
        counts = [pty_writes(log, *m["window"]) for name in
                  ("letter", "backspace", "down", "down_scroll", "pgdn", "end")
                  for m in key_samples([out], name)]
        fig["key_writes"] = median(counts)
        fig["key_writes_max"] = max((c for c in counts if c is not None), default=None)


# figure key, label, format, goal ({nano} becomes half of nano -I's figure when nano ran)
FIGURES = [
    ("text_ms", "the text's first rows shown, ms", "{:.1f}", "-"),
    ("frame_ms", "first complete screen, ms", "{:.1f}", "<= 0.5 x nano -I{nano}"),
    ("frame_bytes", "first complete screen, bytes", "{:,.0f}", "<= 0.5 x nano -I{nano}"),
    ("frame_writes", "first complete screen, {writes}", "{:.0f}", "1 (one write per frame)"),
    ("letter", "typed letter mid-text, bytes", "{:.0f}", "<= 19, status line updated"),
    ("backspace", "Backspace, bytes", "{:.0f}", "<= 19"),
    ("down", "Down without scrolling, bytes", "{:.0f}", "<= 25"),
    ("down_scroll", "Down that scrolls, bytes", "{:.0f}", "<= 58"),
    ("pgdn", "PgDn, bytes", "{:.0f}", "<= 527"),
    ("end", "jump to the end of the text, bytes", "{:.0f}", "<= 608"),
    ("key_writes", "writes per key above (median / max)", "{:.0f}", "1 (one write per frame)"),
    ("peak_mib", "peak memory (VmHWM), MiB", "{:.1f}", "<= 3.0"),
    ("quit_ms", "quit of an unchanged text, ms", "{:.1f}", "<= 1.1"),
    ("wakeups", "idle wake-ups per second", "{:.1f}", "1 (the clock's second)"),
    ("idle_bytes", "idle output, bytes per second", "{:.0f}", "-"),
]


def cell(fmt, value, figs=None):
    if value is None:
        return "n/a"
    text = fmt.format(value)
    if figs is not None and figs.get("key_writes_max") is not None:
        text += f" / {figs['key_writes_max']:.0f}"
    return text


def ratio(mine, best):
    if mine is None or best is None:
        return "n/a"
    if best == 0:
        return "1.00" if mine == 0 else "inf"
    return f"{mine / best:.2f}"


def table(results, use_strace):
    names = list(results)
    peers = [n for n in names if n != "brask"]
    head = ["figure"] + names + ["best peer", "ratio", "goal"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for key, label, fmt, goal in FIGURES:
        values = {n: results[n].get(key) for n in names}
        if all(v is None for v in values.values()):
            continue
        label = label.format(writes="write() calls" if use_strace else "reads (>= writes)")
        row = [label]
        for n in names:
            row.append(cell(fmt, values[n], results[n] if key == "key_writes" else None))
        known = [(values[n], n) for n in peers if values[n] is not None]
        best = min(known, key=lambda k: k[0]) if known else None
        row.append(f"{best[1]} {fmt.format(best[0])}" if best else "n/a")
        row.append(ratio(values.get("brask"), best[0] if best else None))
        nano = results.get("nano -I", {}).get(key)
        row.append(goal.format(nano=f" = {fmt.format(nano * 0.5)}" if nano else ""))
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("brask", help="the brask program to measure")
    p.add_argument("--runs", type=int, default=10, help="starts and quits per editor")
    p.add_argument("--sessions", type=int, default=5, help="key sessions per editor")
    p.add_argument("--idle", type=float, default=5.0, help="seconds of idle per session")
    p.add_argument("--only", default="", help="comma-separated editor names (brask,nano,...)")
    p.add_argument("--no-strace", action="store_true", help="count reads instead of writes")
    p.add_argument("--floor", default="", help="the floor program (bench/peers/floor.c, static)")
    return p.parse_args()


def chosen(args):
    wanted = [w.strip() for w in args.only.split(",") if w.strip()]
    pick = lambda ed: not wanted or any(ed.name.split()[0] == w for w in wanted)
    found, skipped = [], []
    for ed in [editors.brask(os.path.abspath(args.brask))] + editors.peers():
        if not pick(ed):
            continue
        (found if ed.find() else skipped).append(ed)
    return found, skipped


def floor_ms(program, size, runs, work):
    """The first-screen time of a static program that writes `size` bytes at once: the floor
    of the figure on this pty, harness and machine."""
    times = []
    for _ in range(runs):
        s = Session([program, str(int(size))], scratch_env(work), work)
        s.history = []
        try:
            if s.pump(until=lambda: s.bytes >= size) and s.history:
                times.append((s.history[-1][0] - s.start) * 1000)
        finally:
            s.close()
    return median(times)


def main():
    args = parse_args()
    if not screen_model.available():
        sys.exit("libvterm (libvterm0 / libvterm-dev) is needed to read the screens back")
    found, skipped = chosen(args)
    if any(ed.name == "brask" for ed in skipped):
        sys.exit(f"no brask program at {args.brask}")
    use_strace = not args.no_strace and shutil.which("strace") is not None
    work = tempfile.mkdtemp(prefix="brask-peers-")
    try:
        sample = os.path.join(work, editors.SAMPLE)
        size, count = editors.write_sample(sample)
        lines = editors.sample_lines()
        results, faults = {}, {}
        for ed in found:
            print(f"measuring {ed.name} ...", file=sys.stderr, flush=True)
            if ed.name == "brask":
                # A copy in the scratch home, since brask rewrites its own program file.
                copy = os.path.join(work, "brask-program", "brask")
                os.makedirs(os.path.dirname(copy))
                shutil.copy2(ed.program, copy)
                ed.argv[0] = copy
            bench = Bench(ed, work, sample, lines)
            if ed.name == "brask":
                # Laid out as an install is: bin/brask and share/brask/BRASK.HLP.
                os.makedirs(os.path.join(bench.home, "bin"))
                shutil.move(copy, os.path.join(bench.home, "bin", "brask"))
                bench.argv[0] = os.path.join(bench.home, "bin", "brask")
                help_file = os.path.join(os.path.dirname(ed.program), "BRASK.HLP")
                if os.path.isfile(help_file):
                    share = os.path.join(bench.home, "share", "brask")
                    os.makedirs(share)
                    shutil.copy(help_file, share)
            results[ed.name] = measure_editor(bench, args, use_strace)
            if bench.faults:
                faults[ed.name] = sorted(set(bench.faults))
        print(f"file: {editors.SAMPLE}, {size:,} bytes, {count:,} lines; terminal 80 x 25, "
              f"TERM=xterm-256color, LANG=C.UTF-8, scratch HOME; medians of {args.runs} starts "
              f"and {args.sessions} key sessions ({args.idle:g} s idle each)")
        print(f"writes: {'strace -f of write() calls to the terminal' if use_strace else 'reads from the pty master, a lower bound'}")
        print("brask: a copy of the program and its help file in a scratch home (bin/brask, "
              "share/brask/BRASK.HLP), settled by two starts (its first start opens no file); "
              "every run starts from that settled home")
        print("skipped (not installed): " + (", ".join(e.name for e in skipped) or "none"))
        print()
        print(table(results, use_strace))
        frame_bytes = results.get("brask", {}).get("frame_bytes")
        if args.floor and frame_bytes:
            floor = floor_ms(args.floor, frame_bytes, args.runs, work)
            if floor is not None:
                print()
                print(f"floor: a static program writing brask's {frame_bytes:,.0f} bytes in one write "
                      f"shows them after {floor:.1f} ms on the same pty (first complete screen "
                      "above it: " + ", ".join(
                          f"{n} {r['frame_ms'] - floor:+.1f} ms" for n, r in results.items()
                          if r.get("frame_ms") is not None) + ")")
        for name, notes in faults.items():
            print()
            for note in notes:
                print(f"fault, {name}: {note}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
