#!/usr/bin/env python3
"""A run that waits, stops or cannot write its output keeps no machine; the waits of a run for the lock
end within one ARDSIM_LOCK_WAIT.

Each reader ends on a read of a block the tool writes back whole and then waits at its paging prompt:
in the foreground, stopped there (SIGSTOP, SIGTSTP), or as a background job stopped on SIGTTIN. While
it waits, a writer on the same machine succeeds as a lone run does and its change is in the state
file; then the reader is let go and ends as a lone run does. A writer succeeds so too beside a run
whose output is held up by a full pipe nobody reads, and beside a change stopped while its wait line
stands in the lock file, which ends as a change does once let go. A writer that finds the flock taken by
another process all along fails with its failure text once one wait is spent, however many packets of
the run wait for the lock.
"""
import argparse
import fcntl
import json
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

import run_case

# What a writer waits for the lock in all: far beyond the longest keep of a machine, which no build's
# slowness lengthens.
WAIT_MS = 5000
# A time limit, before the build's scale (run_case.time_limit): a run, a page's coming, a process's
# coming to a state.
LIMIT = 10
SET_RATE = ["-AdpSetProp", "RebuildRate", "41", "-a0"]
GET_RATE = ["-AdpGetProp", "RebuildRate", "-a0"]
# A change whose only locked packet is a change: it waits for a kept machine with a wait line.
DATE_SET = ["-AdpSetTime", "20240101", "12:00:00", "-a0"]


def ctrl(doc):
    return doc["controllers"][0]


def rate(doc):
    return ctrl(doc).get("properties", {}).get("rebuildRate")


def rate_set(doc):
    return rate(doc) == 41


# (reader, writer, what the state holds after the writer)
ROWS = [
    (["/c0", "show", "rebuildrate", "page=1"], SET_RATE, rate_set),
    (GET_RATE + ["-Page", "1"], ["/c0", "set", "alarm=off"], lambda d: ctrl(d)["alarm"]["state"] == 0),
    (["-AdpBIOS", "-Dsply", "-a0", "-Page", "1"], ["-AdpBIOS", "-Dsbl", "-a0"],
     lambda d: ctrl(d).get("bios", {}).get("biosDisabled") == 1),
    (["-AdpGetConnectorMode", "-ConnectorAll", "-a0", "-Page", "1"],
     ["-AdpSetConnectorMode", "-Internal", "-Connector1", "-a0"], lambda d: ctrl(d)["connectorModes"][1] == 1),
]
# The rebuild-rate readers, stopped at their prompt by each of these and as background jobs.
STOPPED = ROWS[:2]
STOPS = [signal.SIGSTOP, signal.SIGTSTP]


def read_until(fd, text, seconds):
    """What came from fd until text showed (or the time ran out)."""
    out = b""
    end = time.monotonic() + seconds
    while text.encode() not in out and time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # the terminal's other side closed
                break
            if not chunk:
                break
            out += chunk
    return out.decode(errors="replace")


def limit(binary):
    return run_case.time_limit(LIMIT, binary)


def run(binary, args, env, work):
    p = subprocess.run([binary] + args, cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=limit(binary))
    return p.returncode, p.stdout.decode(errors="replace")


def proc_state(pid):
    """The state letter of /proc/PID/stat ('' once the process is gone)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return ""


# The states of a process that has ended: a zombie, dead, or gone ('').
ENDED = ("Z", "X", "")


def wait_state(pid, letter, seconds):
    """Whether the process comes to the state within the time; False at once once it has ended."""
    end = time.monotonic() + seconds
    while True:
        state = proc_state(pid)
        if state == letter:
            return True
        if state in ENDED or time.monotonic() > end:
            return False
        time.sleep(0.01)


def running(proc):
    """Whether the run has not ended: neither reaped nor a zombie. A run found ended gets no more signals
    (once reaped, its id may be another process's)."""
    return proc.poll() is None and proc_state(proc.pid) not in ENDED


def ended_early(what, before, code, out):
    return "%s ended before %s, with exit %d:\n%s" % (what, before, code, out)


def reap(proc):
    """Kills a run that is still there (a failed check left it waiting) and waits for it."""
    if proc.poll() is None:
        proc.kill()
        proc.wait()


def ends_as_alone(got, alone):
    """A fault when the reader's exit code and text are not a lone run's."""
    if got == alone:
        return []
    return ["the reader ends with %d\n%s\nalone with %d\n%s" % (got + alone)]


def alone_runs(binary, env, work, state, runs):
    """What each of runs prints and returns alone, one after the other on a fresh machine."""
    run_case.write_state(None, [], state)
    return [run(binary, args, env, work) for args in runs]


def check_writer(writer, got, alone, holds, state):
    errors = []
    if got != alone:
        errors.append("%s beside it: exit %d\n%s\nalone: exit %d\n%s" % ((" ".join(writer),) + got + alone))
    with open(state) as f:
        if not holds(json.load(f)):
            errors.append("%s: the state file does not hold the change" % " ".join(writer))
    return errors


def reader_row(binary, env, work, state, reader, writer, holds, stop=None):
    """The reader at its prompt on a terminal, stopped there by stop when given, beside the writer."""
    alone, alone_writer = alone_runs(binary, env, work, state, [reader, writer])
    run_case.write_state(None, [], state)
    errors = []
    # On a terminal, as an administrator reads it: each page is out before the prompt waits. In a group
    # of its own, which a stop from the terminal reaches (an orphaned group takes no SIGTSTP).
    terminal, side = pty.openpty()
    proc = subprocess.Popen([binary] + reader, cwd=work, env=env, stdin=subprocess.PIPE, stdout=side, stderr=side,
                            process_group=0)
    os.close(side)
    early = None  # what the reader ended before, when it ended early
    try:
        shown = read_until(terminal, "continue", limit(binary))
        if not running(proc):
            early = "its prompt was answered"
        elif "continue" not in shown:
            errors.append("no paging prompt:\n" + shown)
        if early is None and stop is not None:
            os.kill(proc.pid, stop)
            if not wait_state(proc.pid, "T", limit(binary)):
                if running(proc):
                    errors.append("not stopped by %s" % signal.Signals(stop).name)
                else:
                    early = "it stopped on %s" % signal.Signals(stop).name
        if early is None:
            errors += check_writer(writer, run(binary, writer, env, work), alone_writer, holds, state)
            if not running(proc):
                early = "its prompt was answered"
            elif stop is not None:
                os.kill(proc.pid, signal.SIGCONT)
        try:
            proc.stdin.write(b"\n" * 200)
            proc.stdin.close()
        except BrokenPipeError:  # it ended, its output says why
            pass
        shown += read_until(terminal, "\0", limit(binary))
        proc.wait(timeout=limit(binary))
    finally:
        reap(proc)
        os.close(terminal)
    shown = shown.replace("\r\n", "\n")
    if early is not None:
        errors.append(ended_early("the reader", early, proc.returncode, shown))
    else:
        errors += ends_as_alone((proc.returncode, shown), alone)
    label = " ".join(reader) + (", " + signal.Signals(stop).name if stop is not None else "")
    return [label + ": " + e for e in errors]


def shell(args):
    """A job-control shell on the terminal of its standard input: starts the reader as a background job,
    prints its process id, and on a byte from the pipe GO brings it to the foreground and waits for it."""
    go, binary = int(args[0]), args[1]
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.dup2(1, 2)
        try:
            os.execv(binary, [binary] + args[2:])
        finally:
            os._exit(127)
    sys.stderr.write("%d\n" % pid)
    sys.stderr.close()
    os.read(go, 1)
    done, status = os.waitpid(pid, os.WNOHANG)
    if done == 0:
        os.tcsetpgrp(0, pid)
        os.killpg(pid, signal.SIGCONT)
        _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


def background_row(binary, env, work, state, reader, writer, holds):
    """The reader as a background job of a shell on a terminal: at its prompt it stops on SIGTTIN."""
    alone, alone_writer = alone_runs(binary, env, work, state, [reader, writer])
    run_case.write_state(None, [], state)
    errors = []
    terminal, side = pty.openpty()
    mode = termios.tcgetattr(side)
    mode[3] &= ~termios.ECHO  # the answers to the prompt are not in the transcript
    termios.tcsetattr(side, termios.TCSANOW, mode)
    go_read, go_write = os.pipe()
    pid_read, pid_write = os.pipe()
    sh = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--shell", str(go_read), binary] + reader,
                          cwd=work, env=env, stdin=side, stdout=side, stderr=pid_write, pass_fds=(go_read,),
                          start_new_session=True)
    for fd in (side, go_read, pid_write):
        os.close(fd)
    try:
        with os.fdopen(pid_read) as f:
            said = f.readline()
            if not said.strip().isdigit():
                return [" ".join(reader) + " in the background: the shell failed:\n" + said + f.read()]
            pid = int(said)
        shown = read_until(terminal, "continue", limit(binary))
        stopped = wait_state(pid, "T", limit(binary))
        # The shell reaps the job only once it is told to go on: an ended job is a zombie until then.
        early = proc_state(pid) in ENDED
        if not early:
            if "continue" not in shown:
                errors.append("no paging prompt:\n" + shown)
            if not stopped:
                errors.append("the background job did not stop at its prompt")
            errors += check_writer(writer, run(binary, writer, env, work), alone_writer, holds, state)
        os.write(go_write, b"g")
        os.write(terminal, b"\n" * 200)
        shown += read_until(terminal, "\0", limit(binary))
        sh.wait(timeout=limit(binary))
    finally:
        os.close(go_write)
        reap(sh)
        os.close(terminal)
    shown = shown.replace("\r\n", "\n")
    if early:
        errors.append(ended_early("the background job", "its prompt was answered", sh.returncode, shown))
    else:
        errors += ends_as_alone((sh.returncode, shown), alone)
    return [" ".join(reader) + " in the background: " + e for e in errors]


def traced_packets(trace):
    try:
        with open(trace) as f:
            return len(f.readlines())
    except FileNotFoundError:
        return 0


def blocked_output(binary, env, work, state):
    """A run whose last packet kept the machine, with its output held up by a full pipe nobody reads."""
    trace = os.path.join(work, "blocked-trace.txt")
    traced = dict(env, ARDSIM_TRACE=trace)
    run_case.write_state(None, [], state)
    alone = run(binary, GET_RATE, traced, work)
    packets = traced_packets(trace)
    if os.path.exists(trace):
        os.unlink(trace)
    alone_writer = run(binary, SET_RATE, env, work)
    run_case.write_state(None, [], state)
    errors = []
    out_read, out_write = os.pipe()
    os.set_blocking(out_write, False)
    filled = 0
    for size in (4096, 1):
        try:
            while True:
                filled += os.write(out_write, b"x" * size)
        except BlockingIOError:
            pass
    os.set_blocking(out_write, True)
    proc = subprocess.Popen([binary] + GET_RATE, cwd=work, env=traced, stdin=subprocess.DEVNULL, stdout=out_write,
                            stderr=out_write)
    os.close(out_write)
    early = False
    try:
        # Blocked once all its packets went and it sleeps: nothing is left for it but its output.
        end = time.monotonic() + limit(binary)
        while not (traced_packets(trace) == packets and proc_state(proc.pid) == "S"):
            if not running(proc):
                early = True
                break
            if time.monotonic() > end:
                errors.append("the reader did not come to its output")
                break
            time.sleep(0.01)
        if not early:
            errors += check_writer(SET_RATE, run(binary, SET_RATE, env, work), alone_writer, rate_set, state)
        out = b""
        while True:
            chunk = os.read(out_read, 65536)
            if not chunk:
                break
            out += chunk
        proc.wait(timeout=limit(binary))
    finally:
        os.close(out_read)
        reap(proc)
    text = out[filled:].decode(errors="replace")
    if early:
        errors.append(ended_early("the reader", "its output was held up", proc.returncode, text))
    else:
        errors += ends_as_alone((proc.returncode, text), alone)
    return [" ".join(GET_RATE) + " into a full pipe: " + e for e in errors]


def process_start(pid):
    """Field 22 of /proc/PID/stat, as the simulator's lock lines give it."""
    with open("/proc/%d/stat" % pid) as f:
        return int(f.read().rsplit(")", 1)[1].split()[19])


def renew_keep(lock_path, keeper):
    """The lock file's keep line made the working keeper's, ending now; the other lines stay."""
    line = "keep %d %d 1 %d" % (keeper.pid, process_start(keeper.pid), time.monotonic_ns())
    with open(lock_path, "a+") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        lock.seek(0)
        lines = [l for l in lock.read().splitlines() if not l.startswith("keep ")]
        lock.seek(0)
        lock.truncate()
        lock.write("\n".join([line] + lines) + "\n")


def lock_lines(lock_path):
    try:
        with open(lock_path) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def flock_free(lock_path):
    with open(lock_path, "a+") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False


def stop_without_flock(proc, lock_path, seconds):
    """Stops the run between two of its tries of the flock: a SIGSTOP in a try would stop it with the
    flock, and every other run would wait for it. "stopped", "ended" (it ended before it was stopped)
    or "not stopped"."""
    for _ in range(100):
        if not running(proc):
            return "ended"
        os.kill(proc.pid, signal.SIGSTOP)
        if not wait_state(proc.pid, "T", seconds):
            return "not stopped" if running(proc) else "ended"
        if flock_free(lock_path):
            return "stopped"
        os.kill(proc.pid, signal.SIGCONT)
        time.sleep(0.001)
    return "not stopped"


def ended_change(proc, before, seconds):
    """The fault of a change that ended early, in its own words."""
    out, _ = proc.communicate(timeout=seconds)
    return [" ".join(DATE_SET) + " stopped while waiting: " +
            ended_early("the change", before, proc.returncode, out.decode(errors="replace"))]


def controller_clock(state):
    with open(state) as f:
        return ctrl(json.load(f)).get("clock", {}).get("time", 0)


def stopped_change(binary, env, work, state):
    """A change stopped while its wait line stands in the lock file (it waits for a machine that a
    working run keeps) stalls neither a read that keeps the machine nor a writer, once that run has
    ended; let go, it ends as a change does, with success or its failure text."""
    lock_path = state + ".lock"
    alone_read, alone_writer = alone_runs(binary, env, work, state, [GET_RATE, SET_RATE])
    (alone_change,) = alone_runs(binary, env, work, state, [DATE_SET])
    run_case.write_state(None, [], state)
    clock_before = controller_clock(state)
    errors = []
    with open(lock_path, "a+") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        failed = run(binary, DATE_SET, dict(env, ARDSIM_LOCK_WAIT="0"), work)
    keeper = subprocess.Popen([sys.executable, "-c", "while True: pass"])
    proc = None
    try:
        renew_keep(lock_path, keeper)
        proc = subprocess.Popen([binary] + DATE_SET, cwd=work, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        # Kept for it however long it takes to come: renewed until its wait line is there.
        end = time.monotonic() + limit(binary)
        renewed = time.monotonic()
        waiting = "wait %d " % proc.pid
        while not any(l.startswith(waiting) for l in lock_lines(lock_path)):
            if not running(proc):
                return ended_change(proc, "its wait line stood in the lock file", limit(binary))
            if time.monotonic() > end:
                errors.append("the change never waited for the kept machine")
                break
            if time.monotonic() - renewed > 0.1:
                renew_keep(lock_path, keeper)
                renewed = time.monotonic()
            time.sleep(0.002)
        stop = stop_without_flock(proc, lock_path, limit(binary))
        if stop == "ended":
            return ended_change(proc, "it was stopped (SIGSTOP)", limit(binary))
        if stop != "stopped":
            errors.append("the change did not stop between its tries of the flock")
        keeper.kill()
        keeper.wait()
        reader = subprocess.Popen([binary] + GET_RATE, cwd=work, env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        out, _ = reader.communicate(timeout=limit(binary))
        got = (reader.returncode, out.decode(errors="replace"))
        if got != alone_read:
            errors.append("%s: exit %d\n%s\nalone: exit %d\n%s" % ((" ".join(GET_RATE),) + got + alone_read))
        if not any(l.startswith("keep %d " % reader.pid) for l in lock_lines(lock_path)):
            errors.append("%s did not keep the machine beside the stopped change's wait line" % " ".join(GET_RATE))
        errors += check_writer(SET_RATE, run(binary, SET_RATE, env, work), alone_writer, rate_set, state)
        if proc.poll() is None:
            os.kill(proc.pid, signal.SIGCONT)
        out, _ = proc.communicate(timeout=limit(binary))
    finally:
        reap(keeper)
        if proc is not None:
            reap(proc)
    got = (proc.returncode, out.decode(errors="replace"))
    clock = controller_clock(state)
    # Success sets the clock; its failure text leaves it as it was.
    if got not in [alone_change, failed] or (got == alone_change) != (clock != clock_before):
        errors.append("let go, it ends with %d, clock %r\n%s\nalone: %d\n%s\nor failed: %d\n%s"
                      % (got[0], clock, got[1], alone_change[0], alone_change[1], failed[0], failed[1]))
    return [" ".join(DATE_SET) + " stopped while waiting: " + e for e in errors]


def flock_taken_all_along(binary, env, work, state):
    """/c0 set alarm=off reads the properties twice, each read keeping the machine, then changes the alarm:
    each packet finds the flock taken, and the run fails after one wait in all. The wait is longer than the
    run's own work in this build, so a run that took two waits waited twice; one that the machine's load
    held up that long is tried again (a wait per packet takes three, each time)."""
    wait_ms = run_case.time_limit(200, binary)
    for _ in range(3):
        run_case.write_state(None, [], state)
        with open(state + ".lock", "a+") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            start = time.monotonic()
            code, out = run(binary, ["/c0", "set", "alarm=off"], dict(env, ARDSIM_LOCK_WAIT=str(wait_ms)), work)
            waited = time.monotonic() - start
        if waited < 2 * wait_ms / 1000:
            break
    errors = []
    if code != 0 or "Status = Failure" not in out or "Failed" not in out:
        errors.append("/c0 set alarm=off beside a flock taken all along: exit %d\n%s" % (code, out))
    if waited >= 2 * wait_ms / 1000:
        errors.append("the run waited %.1f s for the lock, more than one wait of %.1f s" % (waited, wait_ms / 1000))
    with open(state) as f:
        if ctrl(json.load(f))["alarm"]["state"] != 1:
            errors.append("the alarm changed although the run failed")
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    work = tempfile.mkdtemp(prefix="arco-held-prompt-")
    try:
        state = os.path.join(work, "ardsim-state.json")
        env = dict(os.environ, ARDSIM_STATE=state, ARDSIM_LOCK_WAIT=str(WAIT_MS), LC_ALL="C", TZ="UTC")
        env.pop("ARDSIM_TRACE", None)
        errors = []
        for reader, writer, holds in ROWS:
            errors += reader_row(opts.binary, env, work, state, reader, writer, holds)
        for reader, writer, holds in STOPPED:
            for stop in STOPS:
                errors += reader_row(opts.binary, env, work, state, reader, writer, holds, stop)
            errors += background_row(opts.binary, env, work, state, reader, writer, holds)
        errors += blocked_output(opts.binary, env, work, state)
        errors += stopped_change(opts.binary, env, work, state)
        errors += flock_taken_all_along(opts.binary, env, work, state)
        for e in errors:
            print(e)
        print("%d readers at their prompt, %d stopped there, %d faults"
              % (len(ROWS), len(STOPPED) * (len(STOPS) + 1), len(errors)))
        return 1 if errors else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--shell"]:
        sys.exit(shell(sys.argv[2:]))
    sys.exit(main())
