#!/usr/bin/env python3
"""Changes beside readers paging on one machine: whether writers get through in time, that no update
is lost or undone and no state file is seen torn, and that no run stopped, waiting or blocked stalls
the others.

usage: bench/lock_contention.py [--build DIR] [--seconds N] [--acks N] [--tries N] [--runs N]
                                [--removed-seconds N]
                                [--only sequence|mixed|undone|starve|stopped|planted|future|removed]

DIR is the build folder holding arcocli and libardlib.so (default: build). Every part runs in a fresh
folder with a state of its own, each run with the default lock wait (ARDSIM_LOCK_WAIT unset).

sequence  Ten pagers read the rebuild rate in a loop and wait two seconds at their paging prompt
          (as `(sleep 2; echo) | arcocli -AdpGetProp RebuildRate -a0 -Page 1`); beside them twelve
          sets of the rebuild rate run one after another. Printed: how many succeeded, the slowest
          and the median set, and the time of the twelve.
mixed     32 runs at a time for N seconds (default 60): 8 pagers (the four readers that keep the machine
          for a write, each twice, waiting 0 to 2 s at the prompt), 16 writers (each a property of
          its own, eleven in the legacy syntax and five in the object syntax, set again and again),
          4 readers of the state file itself and 4 reports. A writer checks before each set that the
          state file still holds its last acknowledged value (else an update was lost); a reader of
          the file checks that it parses whole. Printed: changes, failed changes (all are spurious:
          nothing in this load is refused), lost updates, torn reads, failed reports.
undone    Whole-block writes beside a checker, each sequence until the checker has N acknowledged
          changes (--acks, default 300; 90 s at most): the write policy of virtual drive 0
          (-LDSetProp WT / WB, bit 0 of defaultCache) beside a loop of name sets of that drive; the
          BIOS error mode (-AdpBIOS -BE / -SOE, bios.continueOnError) beside two loops of /c0 set
          bios=off abs=on and bios=on abs=off; the alarm (/c0 set alarm=off / alarm=on) beside a loop
          of /c0 set alarm=silence jbod=on and jbod=off (silencing an alarm that is off leaves it off).
          No loop changes the checker's field, so after each acknowledged set the state file must
          hold it (after alarm=off the alarm is off, after alarm=on it is not). Printed per sequence:
          acknowledged, undone (goal 0), failed (a refused set, with its failure text, is the sound
          answer to a conflict). Then the writes delayed between their read and their write, M tries
          each (--tries, default 20): a run of the delay shim waits 600 ms after its read (of the
          virtual drive information for WT / WB, of the BIOS data for -BE / -SOE, the second
          controller properties read of alarm=silence jbod=..., the controller properties read of
          -AdpSetProp RebuildRate) while the plain tool changes the same block (a name, the BIOS
          switch and boot choice, alarm=off, the check consistency rate). Printed: delayed writes
          that failed, that succeeded over the other's change (goal 0), other's changes kept.
starve    16 loops of -AdpSetTime beside 30 sets of the check consistency rate, then 30 reads of the
          rebuild rate (reads that keep the machine for the run's next packet), one after another.
          Printed: successes, the slowest and the median set and read. Goal: every set and read
          succeeds, each within 1 s.
stopped   12 sets of the rebuild rate one after another, each to succeed within 1 s, beside: a change
          stopped (SIGSTOP) while it waited for a machine kept by a run of the shim that spins 1.5 s
          after its controller properties read, with 12 reads of the rebuild rate too; the same with
          the change stopped while it waited for the flock this bench held; a pager stopped at its
          prompt; a run of the shim stopped 50 ms into its wait after its controller properties read,
          asleep there or spinning (so that only the stop makes it wait); a read whose last output
          blocks (its standard output a pipe filled beforehand and not read). Printed per case:
          successes and the slowest set (and read).
planted   A <state>.lock planted before any run: a dangling symbolic link, a link to a regular file,
          a folder, a file of another user (uid 65534; only when run as root), a file with a second
          hard link. On each, 8 writers at a time set their own property 10 times, each checking
          before every set and at the end that the state holds its last acknowledged value. Printed:
          acknowledged and failed sets, lost updates (goal 0), whether a read is answered, the STATE
          marks of a traced set and whether the planted thing is unchanged (goal: unchanged).
future    Lock-file lines that cannot be true, each planted under the flock on a fresh machine
          before each run: `keep PID START 1 AT` of a working process (a spinning child) and
          `wait PID START 0 AT SEEN` of a live one (a sleeping child, AT the time of planting), the
          keep line's AT and the wait line's SEEN an hour ahead (CLOCK_MONOTONIC nanoseconds), then
          the lowest 64-bit number (-9223372036854775808); both children live through the part. Beside
          each, a read that keeps the machine (-AdpGetProp RebuildRate), a set of the rebuild rate and
          a date set run one after another. Printed per run: ok or failed, its seconds, whether the
          planted line is still in the lock file after it. Goal: each answers within 1.5 s.
removed   8 writers (as in mixed, checked once more at the end) for N seconds (--removed-seconds,
          default 30) beside a loop that removes <state>.lock every 5 to 30 ms; then the same beside
          a loop that renames a new empty file over it. Printed per loop: acknowledged changes, failed
          changes, lost updates. Goal: fewer than 5 lost in 10,000 acknowledged.

--runs N caps the timed sets and reads of starve and stopped (for a build whose sets wait out the
whole lock wait). The delay shim is bench/delay_shim.cpp, built here with g++ and the project's 32-bit
flags (run_bench.TARGET_FLAGS) as libardlib.so beside a copy of arcocli, which loads the library from its
own folder; the shim loads the real one.

The figures are whole-run counts, not timings of single packets; the machine's load weighs on them.
"""
import argparse
import fcntl
import itertools
import json
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, HERE)

import contention_test  # noqa: E402  (the writers' properties)
from held_prompt_test import process_start  # noqa: E402  (the START of a lock-file line)
import run_bench  # noqa: E402  (the flags of the bench's own builds)
import run_case  # noqa: E402

PAGER_WAIT = 2.0

# The readers that keep the machine for the run's next packet, then wait at their prompt.
PAGERS = [["-AdpGetProp", "RebuildRate", "-a0", "-Page", "1"], ["/c0", "show", "rebuildrate", "page=1"],
          ["-AdpBIOS", "-Dsply", "-a0", "-Page", "1"],
          ["-AdpGetConnectorMode", "-ConnectorAll", "-a0", "-Page", "1"]]
REPORTS = [["-AdpAllInfo", "-a0"], ["/c0", "show", "all"], ["-PDList", "-a0"], ["/c0", "show"]]

SHIM_SOURCE = os.path.join(HERE, "delay_shim.cpp")

# A delayed run sleeps this long after its read; the other change runs meanwhile.
DELAY_MS = 600
# The longest a sequence of the undone part may take, however few sets it got acknowledged.
UNDONE_LIMIT = 90.0
# A change that is not a controller property: it waits for a kept machine like any change.
DATE_SET = ["-AdpSetTime", "20240101", "12:00:00", "-a0"]
OBJECT_DONE = "Status = Success"


class Machine:
    def __init__(self, binary, work):
        self.binary = binary
        self.work = work
        self.state = os.path.join(work, "ardsim-state.json")
        self.env = dict(os.environ, ARDSIM_STATE=self.state, LC_ALL="C", TZ="UTC")
        for name in ("ARDSIM_TRACE", "ARDSIM_LOCK_WAIT"):
            self.env.pop(name, None)
        self.traces = itertools.count()
        run_case.write_state(None, [], self.state)

    def run(self, args):
        p = subprocess.run([self.binary] + args, cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return p.returncode, p.stdout.decode(errors="replace")

    def start(self, args, binary=None, extra=None, trace=None, stdin=subprocess.DEVNULL,
              stdout=subprocess.PIPE):
        """A run left going, of the tool or of another copy of it, with more environment."""
        env = dict(self.env, **(extra or {}))
        if trace:
            env["ARDSIM_TRACE"] = trace
        stderr = subprocess.STDOUT if stdout == subprocess.PIPE else subprocess.DEVNULL
        return subprocess.Popen([binary or self.binary] + args, cwd=self.work, env=env, stdin=stdin,
                                stdout=stdout, stderr=stderr)

    def trace(self):
        """A fresh trace file name for one run."""
        return os.path.join(self.work, "trace-%d.txt" % next(self.traces))

    def page(self, args, wait):
        """A reader that waits at its prompt, then is let go."""
        p = subprocess.Popen([self.binary] + args, cwd=self.work, env=self.env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(wait)
        try:
            p.stdin.write(b"\n" * 64)
            p.stdin.close()
        except BrokenPipeError:
            pass
        return p.wait(timeout=120)

    def ctrl(self):
        with open(self.state) as f:
            return json.load(f)["controllers"][0]

    def props(self):
        return self.ctrl().get("properties", {})


def loop_until(stop, work):
    while not stop.is_set():
        work()


def loop_for(seconds, works):
    """Each work again and again in a thread of its own for that long; how long it took."""
    stop = threading.Event()
    threads = [threading.Thread(target=loop_until, args=(stop, work)) for work in works]
    start = time.monotonic()
    for t in threads:
        t.start()
    time.sleep(seconds)
    stop.set()
    for t in threads:
        t.join()
    return time.monotonic() - start


def sequence(machine):
    stop = threading.Event()
    pager = PAGERS[0]
    threads = [threading.Thread(target=loop_until, args=(stop, lambda: machine.page(pager, PAGER_WAIT)))
               for _ in range(10)]
    for t in threads:
        t.start()
    time.sleep(PAGER_WAIT + 1)
    times = []
    ok = 0
    start = time.monotonic()
    for k in range(12):
        begin = time.monotonic()
        code, out = machine.run(["-AdpSetProp", "RebuildRate", str(40 + k), "-a0"])
        times.append(time.monotonic() - begin)
        ok += code == 0 and "success" in out
    total = time.monotonic() - start
    stop.set()
    for t in threads:
        t.join()
    print("sequence: %d of 12 sets succeeded beside 10 pagers; slowest %.2f s, median %.2f s; "
          "the 12 took %.1f s" % (ok, max(times), statistics.median(times), total))
    return ok == 12


class Tally:
    def __init__(self):
        self.lock = threading.Lock()
        self.counts = {"changes": 0, "failed": 0, "lost": 0, "file reads": 0, "torn": 0, "reports": 0,
                       "failed reports": 0, "pager runs": 0}
        self.examples = []
        self.shown = dict.fromkeys(self.counts, 0)

    def add(self, name, example=None):
        """A count, and its example while fewer than three of its kind are kept."""
        with self.lock:
            self.counts[name] += 1
            if example and self.shown[name] < 3:
                self.shown[name] += 1
                self.examples.append(example)


def number_plan(option):
    """Set k of a legacy number: (arguments, the member's value after it, the success text)."""
    def plan(k):
        value = 10 + k % 8
        return ["-AdpSetProp", option, str(value), "-a0"], value, " to %d" % value
    return plan


def switch_plan(keyword, on, off):
    """Set k of an object-syntax switch: on for odd k."""
    def plan(k):
        return ["/c0", "set", "%s=%s" % (keyword, "on" if k % 2 else "off")], on if k % 2 else off, \
            "Status = Success"
    return plan


class Writer:
    """A loop's work: one set of its own property after checking that the state file still holds the
    value last acknowledged (else an update was lost)."""

    def __init__(self, machine, tally, plan, member):
        self.machine = machine
        self.tally = tally
        self.plan = plan
        self.member = member
        self.acked = None
        self.k = 0

    def check(self):
        if self.acked is not None:
            now = self.machine.props().get(self.member)
            if now != self.acked:
                self.tally.add("lost", "%s is %r after %r was acknowledged" % (self.member, now, self.acked))

    def __call__(self):
        self.check()
        self.k += 1
        args, value, text = self.plan(self.k)
        code, out = self.machine.run(args)
        self.tally.add("changes")
        if code == 0 and text in out:
            self.acked = value
        else:
            self.acked = None
            self.tally.add("failed", "%s: exit %d: %s" % (" ".join(args), code, failure(out)))


def mixed(machine, seconds):
    tally = Tally()
    rng = random.Random(7)

    def pager(args):
        def work():
            machine.page(args, rng.uniform(0, PAGER_WAIT))
            tally.add("pager runs")
        return work

    def file_reader():
        with open(machine.state) as f:
            text = f.read()
        tally.add("file reads")
        try:
            json.loads(text)
        except ValueError:
            tally.add("torn", "a state file of %d bytes that does not parse" % len(text))
        time.sleep(0.01)

    def report(args):
        def work():
            code, _ = machine.run(args)
            tally.add("reports")
            if code != 0:
                tally.add("failed reports", "%s: exit %d" % (" ".join(args), code))
        return work

    loops = [pager(args) for args in PAGERS + PAGERS]
    for option, member in contention_test.NUMBERS:
        loops.append(Writer(machine, tally, number_plan(option), member))
    for keyword, member, on, off in contention_test.SWITCHES:
        loops.append(Writer(machine, tally, switch_plan(keyword, on, off), member))
    loops += [file_reader] * 4 + [report(args) for args in REPORTS]
    took = loop_for(seconds, loops)
    c = tally.counts
    print("mixed: %d runs at a time for %.0f s: %d changes, %d failed (%.2f %%), %d lost; %d state file "
          "reads, %d torn; %d reports, %d failed; %d pager runs"
          % (len(loops), took, c["changes"], c["failed"], 100.0 * c["failed"] / max(c["changes"], 1),
             c["lost"], c["file reads"], c["torn"], c["reports"], c["failed reports"], c["pager runs"]))
    for e in tally.examples:
        print("  " + e)
    return c["lost"] == 0 and c["torn"] == 0 and c["failed"] * 1000 <= c["changes"]


def sent(trace, packet, count, process, timeout=5.0):
    """Whether the run writing the trace has sent the packet count times; False once it ended short."""
    mark = "op=0x%08X " % run_case.opcode(packet)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ended = process.poll() is not None
        try:
            with open(trace) as f:
                if f.read().count(mark) >= count:
                    return True
        except FileNotFoundError:
            pass
        if ended:
            return False
        time.sleep(0.005)
    return False


class Shim:
    """A copy of arcocli beside the delay shim: the shim forwards every packet to the real library and
    waits after a chosen firmware packet."""

    def __init__(self, machine, folder):
        self.machine = machine
        self.binary = os.path.join(folder, "arcocli")
        self.library = os.path.abspath(os.path.join(os.path.dirname(machine.binary), "libardlib.so"))
        shutil.copy(machine.binary, self.binary)

    def start(self, args, packet, ms, nth=0, spin=False, stdin=subprocess.DEVNULL):
        """A run that waits ms after the nth time it sent the packet (after every time for 0): the
        process and its trace file."""
        trace = self.machine.trace()
        extra = {"ARCO_BENCH_LIB": self.library, "ARCO_BENCH_DELAY_OPCODE": "%08X" % run_case.opcode(packet),
                 "ARCO_BENCH_DELAY_MS": str(ms), "ARCO_BENCH_DELAY_NTH": str(nth),
                 "ARCO_BENCH_DELAY_SPIN": "1" if spin else "0"}
        return self.machine.start(args, binary=self.binary, extra=extra, trace=trace, stdin=stdin), trace


def build_shim(machine):
    """The shim built in the machine's folder, or None (with a line why) when g++ cannot build it."""
    folder = os.path.join(machine.work, "shim")
    os.mkdir(folder)
    step = ["g++"] + run_bench.TARGET_FLAGS + ["-O2", "-std=c++17", "-shared", "-fPIC",
                                             "-I", os.path.join(ROOT, "src"), "-I", ROOT,
                                             "-o", os.path.join(folder, "libardlib.so"), SHIM_SOURCE, "-ldl"]
    try:
        done = subprocess.run(step, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except OSError as e:
        print("  the delay shim cannot be built: %s" % e)
        return None
    if done.returncode != 0:
        print("  the delay shim cannot be built:\n" + done.stderr.decode(errors="replace"))
        return None
    return Shim(machine, folder)


def acked(code, out, texts):
    """Whether a run acknowledged its change: exit 0 and one of its success texts."""
    return code == 0 and any(t in out for t in ((texts,) if isinstance(texts, str) else texts))


def failure(out):
    """What a failed run printed of its failure: the object syntax's status and failed rows (it exits
    0), else the last lines but for the exit code."""
    lines = [" ".join(line.split()) for line in out.splitlines()
             if line.strip("- \n") and not line.startswith("Exit Code")]
    if "Status = Failure" in lines:
        lines = [line for line in lines if line.startswith("Status =") or " Failed " in line + " "]
    return " / ".join(lines[-3:]) if lines else "(nothing printed)"


def timed(machine, args, text):
    begin = time.monotonic()
    code, out = machine.run(args)
    return acked(code, out, text), time.monotonic() - begin


def resume(process):
    """A run stopped or left waiting is let go and reaped."""
    if process.poll() is None:
        os.kill(process.pid, signal.SIGCONT)
    process.communicate(timeout=120)


def vd0(ctrl):
    for position, vd in enumerate(ctrl.get("vds", [])):
        if vd.get("targetId", position) == 0:
            return vd
    return {}


def write_back(ctrl):
    """Whether virtual drive 0 writes back: bit 0 of its default cache policy (None when unset)."""
    cache = vd0(ctrl).get("defaultCache")
    return None if cache is None else cache & 1 == 1


def bypass(ctrl):
    return ctrl.get("bios", {}).get("continueOnError", 0) == 1


def alarm_on(ctrl):
    """Enabled or silenced."""
    return ctrl.get("alarm", {}).get("state", 1) != 0


LD_DONE = "Set %s on Adapter 0, VD 0 (target id: 0) success"
RATE_DONE = "Set %s rate to %d%% success"


# The checkers' sets: (arguments, success texts, whether the state holds the change).
def policy_set(back):
    word, name = ("WB", "WriteBack") if back else ("WT", "WriteThrough")
    return (["-LDSetProp", word, "-L0", "-a0"], LD_DONE % ("Write Policy to " + name),
            lambda ctrl: write_back(ctrl) == back)


def error_mode_set(by):
    option, name = ("-BE", "Bypass Error") if by else ("-SOE", "Stop On Error")
    texts = ("BIOS is set to %s on Adapter 0." % name, "BIOS is Already %s on Adapter 0." % name)
    return ["-AdpBIOS", option, "-a0"], texts, lambda ctrl: bypass(ctrl) == by


def alarm_set(on):
    args = ["/c0", "set", "alarm=%s" % ("on" if on else "off")]
    return args, OBJECT_DONE, lambda ctrl: alarm_on(ctrl) == on


# The loops beside them, none of which changes the checker's field.
def name_set(k):
    return ["-LDSetProp", "-Name", "n%d" % k, "-L0", "-a0"]


def boot_set(k):
    return ["/c0", "set", "bios=off", "abs=on"] if k % 2 == 0 else ["/c0", "set", "bios=on", "abs=off"]


def silence_set(k):
    return ["/c0", "set", "alarm=silence", "jbod=%s" % ("on" if k % 2 == 0 else "off")]


# (name, the checker, the loops beside it, how they are printed)
UNDONE_SEQUENCES = [("write policy", policy_set, [name_set], "-LDSetProp -Name nK -L0 -a0"),
                    ("BIOS error mode", error_mode_set, [boot_set] * 2,
                     "/c0 set bios=off abs=on | bios=on abs=off (two loops)"),
                    ("alarm", alarm_set, [silence_set], "/c0 set alarm=silence jbod=on | jbod=off")]


def undone_sequence(machine, name, checker, loops, loops_text, acks):
    stop = threading.Event()
    lock = threading.Lock()
    beside = {"runs": 0, "failed": 0}

    def loop(plan):
        counter = itertools.count()

        def work():
            code, out = machine.run(plan(next(counter)))
            with lock:
                beside["runs"] += 1
                # The object syntax exits 0 on a failure too.
                beside["failed"] += code != 0 or "Status = Failure" in out
        return work

    threads = [threading.Thread(target=loop_until, args=(stop, loop(plan))) for plan in loops]
    for t in threads:
        t.start()
    acknowledged = failed = 0
    undone = {}
    examples = []
    start = time.monotonic()
    k = 0
    while acknowledged < acks and time.monotonic() - start < UNDONE_LIMIT:
        args, text, holds = checker(k % 2 == 1)
        k += 1
        code, out = machine.run(args)
        word = args[2] if args[0] == "/c0" else args[1]
        undone.setdefault(word, 0)
        if not acked(code, out, text):
            failed += 1
            if len(examples) < 2:
                examples.append("failed: %s: exit %d: %s" % (" ".join(args), code, failure(out)))
            continue
        acknowledged += 1
        if not holds(machine.ctrl()):
            undone[word] += 1
            if len(examples) < 4:
                examples.append("undone: %s acknowledged, not in the state after it" % " ".join(args))
    took = time.monotonic() - start
    stop.set()
    for t in threads:
        t.join()
    words = ", ".join("%s %d" % w for w in undone.items())
    print("undone, %s: %d acknowledged, %d undone (%s), %d failed in %.0f s%s; beside %d runs of %s "
          "(%d failed)" % (name, acknowledged, sum(undone.values()), words, failed, took,
                           "" if acknowledged >= acks else " (time is up)", beside["runs"], loops_text,
                           beside["failed"]))
    for e in examples:
        print("  " + e)
    return sum(undone.values()) == 0


# The delayed tries. Each side is given the state before the try and the try's number; the delayed
# run gives its arguments and success texts, the other change also whether the state holds it.
def policy_flip(ctrl, _):
    return policy_set(not write_back(ctrl))[:2]


def name_change(_, i):
    name = "d%d" % i
    return ["-LDSetProp", "-Name", name, "-L0", "-a0"], LD_DONE % ("name to " + name), \
        lambda c: vd0(c).get("name") == name


def error_mode_flip(ctrl, _):
    return error_mode_set(not bypass(ctrl))[:2]


def boot_change(ctrl, _):
    """The BIOS switched and its boot choice with it: off and on, or on and off."""
    word = 1 if ctrl.get("bios", {}).get("biosDisabled", 0) == 0 else 0

    def kept(c):
        bios = c.get("bios", {})
        return bios.get("biosDisabled") == word and bios.get("autoSelectBootVd") == word
    return boot_set(1 - word), OBJECT_DONE, kept


def jbod_flip(ctrl, _):
    return silence_set(1 if ctrl.get("properties", {}).get("jbodEnabled") else 0), OBJECT_DONE


def alarm_off(*_):
    return alarm_set(False)


def rebuild_rate_set(_, i):
    value = 20 + i % 50
    return ["-AdpSetProp", "RebuildRate", str(value), "-a0"], RATE_DONE % ("rebuild", value)


def cc_rate_change(_, i):
    value = 40 + i % 50
    return ["-AdpSetProp", "CCRate", str(value), "-a0"], RATE_DONE % ("Check consistency", value), \
        lambda c: c.get("properties", {}).get("ccRate") == value


# (name, the delayed run, the packet it waits after and which time it sent it, a run before each try,
# the other change)
DELAYED = [("write policy", policy_flip, "kOpLdInfoRead", 1, None, name_change),
           ("BIOS error mode", error_mode_flip, "kOpBiosDataRead", 1, None, boot_change),
           ("alarm", jbod_flip, "kOpCtrlPropsRead", 2, alarm_set(True)[0], alarm_off),
           ("rebuild rate", rebuild_rate_set, "kOpCtrlPropsRead", 1, None, cc_rate_change)]


def delayed_tries(machine, shim, plan, tries):
    name, delayed, packet, nth, before, other = plan
    counts = dict.fromkeys(("failed", "over", "kept", "other failed", "missed"), 0)
    examples = []
    for i in range(tries):
        if before:
            machine.run(before)
        ctrl = machine.ctrl()
        d_args, d_text = delayed(ctrl, i)
        o_args, o_text, kept = other(ctrl, i)
        process, trace = shim.start(d_args, packet, DELAY_MS, nth)
        try:
            inside = sent(trace, packet, nth, process)
            if inside:
                time.sleep(0.05)
            o_code, o_out = machine.run(o_args)
            inside = inside and process.poll() is None
        finally:
            d_out = process.communicate(timeout=120)[0].decode(errors="replace")
        d_ok = acked(process.returncode, d_out, d_text)
        o_ok = acked(o_code, o_out, o_text)
        o_kept = kept(machine.ctrl())
        counts["missed"] += not inside
        counts["failed"] += not d_ok
        counts["kept"] += o_ok and o_kept
        counts["other failed"] += not o_ok
        if not d_ok and counts["failed"] == 1:
            examples.append("failed: %s: exit %d: %s"
                            % (" ".join(d_args), process.returncode, failure(d_out)))
        if d_ok and o_ok and not o_kept and counts["over"] < 2:
            examples.append("over: %s succeeded after %s" % (" ".join(d_args), " ".join(o_args)))
        counts["over"] += d_ok and o_ok and not o_kept
        if not o_ok and counts["other failed"] <= 2:
            examples.append("other failed: %s: exit %d: %s" % (" ".join(o_args), o_code, failure(o_out)))
    print("undone, delayed %s: %d tries: the delayed write failed %d, succeeded over the other's change %d, "
          "the other's change kept %d (the other failed %d; not run within the delay %d)"
          % (name, tries, counts["failed"], counts["over"], counts["kept"], counts["other failed"],
             counts["missed"]))
    for e in examples:
        print("  " + e)
    return counts["over"] == 0


def undone(machine, acks, tries):
    good = True
    for name, checker, loops, loops_text in UNDONE_SEQUENCES:
        good = undone_sequence(machine, name, checker, loops, loops_text, acks) and good
    shim = build_shim(machine)
    if shim is None:
        return False
    for plan in DELAYED:
        good = delayed_tries(machine, shim, plan, tries) and good
    return good


def date_set(k):
    return ["-AdpSetTime", "2024%02d%02d" % (1 + k % 12, 1 + k % 28),
            "%02d:%02d:%02d" % (k % 24, k % 60, k * 7 % 60), "-a0"]


def summary(times):
    return "slowest %.2f s, median %.2f s" % (max(times), statistics.median(times)) if times else "none"


def starve(machine, runs):
    stop = threading.Event()
    lock = threading.Lock()
    dates = {"runs": 0, "failed": 0}

    def loop():
        counter = itertools.count()

        def work():
            code, out = machine.run(date_set(next(counter)))
            with lock:
                dates["runs"] += 1
                dates["failed"] += not acked(code, out, "New date/time is set")
        return work

    threads = [threading.Thread(target=loop_until, args=(stop, loop())) for _ in range(16)]
    for t in threads:
        t.start()
    time.sleep(0.5)
    sets = [timed(machine, ["-AdpSetProp", "CCRate", str(10 + k % 80), "-a0"],
                  RATE_DONE % ("Check consistency", 10 + k % 80)) for k in range(runs)]
    reads = [timed(machine, ["-AdpGetProp", "RebuildRate", "-a0"], "Rebuild Rate = ") for _ in range(runs)]
    stop.set()
    for t in threads:
        t.join()
    set_times = [s for _, s in sets]
    read_times = [s for _, s in reads]
    print("starve: beside 16 loops of -AdpSetTime (%d runs, %d failed): %d of %d sets succeeded, %s; "
          "%d of %d reads answered, %s"
          % (dates["runs"], dates["failed"], sum(ok for ok, _ in sets), runs, summary(set_times),
             sum(ok for ok, _ in reads), runs, summary(read_times)))
    return all(ok for ok, _ in sets + reads) and max(set_times + read_times) <= 1.0


# The stopped part's cases: each sets its run up and gives what lets it go, and a note when the run
# was not found as the case wants it.
def stopped_waiter(machine, shim):
    keeper, trace = shim.start(["-AdpSetProp", "RebuildRate", "60", "-a0"], "kOpCtrlPropsRead", 1500,
                               spin=True)
    note = None if sent(trace, "kOpCtrlPropsRead", 1, keeper) else "the keeper sent no properties read"
    time.sleep(0.1)
    change = machine.start(DATE_SET, stdout=subprocess.DEVNULL)
    time.sleep(0.2)
    if change.poll() is None:
        os.kill(change.pid, signal.SIGSTOP)
    else:
        note = note or "the change did not wait for the kept machine"
    keeper.communicate(timeout=120)
    return lambda: resume(change), note


def stopped_flock_waiter(machine, _):
    fd = os.open(machine.state + ".lock", os.O_RDWR | os.O_CREAT, 0o600)
    fcntl.flock(fd, fcntl.LOCK_EX)
    change = machine.start(DATE_SET, stdout=subprocess.DEVNULL)
    time.sleep(0.2)
    note = None
    if change.poll() is None:
        os.kill(change.pid, signal.SIGSTOP)
    else:
        note = "the change did not wait for the flock"
    fcntl.flock(fd, fcntl.LOCK_UN)
    os.close(fd)
    return lambda: resume(change), note


def stopped_pager(machine, _):
    trace = machine.trace()
    pager = machine.start(PAGERS[0], trace=trace, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    note = None if sent(trace, "kOpCtrlPropsRead", 1, pager) else "the pager sent no properties read"
    time.sleep(0.2)
    if pager.poll() is None:
        os.kill(pager.pid, signal.SIGSTOP)
    else:
        note = note or "the pager did not wait at its prompt"

    def let_go():
        if pager.poll() is None:
            os.kill(pager.pid, signal.SIGCONT)
        try:
            pager.stdin.write(b"\n" * 64)
            pager.stdin.close()
        except BrokenPipeError:
            pass
        pager.wait(timeout=120)
    return let_go, note


def stopped_in_delay(machine, shim, spin):
    """A run of the shim stopped in its wait after its read: asleep there, or working (spinning), so that
    only the stop makes it wait."""
    run, trace = shim.start(["-AdpSetProp", "RebuildRate", "61", "-a0"], "kOpCtrlPropsRead", 3000, spin=spin)
    note = None if sent(trace, "kOpCtrlPropsRead", 1, run) else "the run sent no properties read"
    time.sleep(0.05)
    if run.poll() is None:
        os.kill(run.pid, signal.SIGSTOP)
    else:
        note = note or "the run ended before it was stopped"
    return lambda: resume(run), note


def stopped_asleep(machine, shim):
    return stopped_in_delay(machine, shim, False)


def stopped_working(machine, shim):
    return stopped_in_delay(machine, shim, True)


def blocked_output(machine, _):
    out, into = os.pipe()
    os.set_blocking(into, False)
    try:
        while True:
            os.write(into, b"\0" * 4096)
    except BlockingIOError:
        pass
    os.set_blocking(into, True)
    trace = machine.trace()
    reader = machine.start(["-AdpGetProp", "RebuildRate", "-a0"], trace=trace, stdout=into)
    os.close(into)
    note = None if sent(trace, "kOpCtrlPropsRead", 1, reader) else "the read sent no properties read"
    time.sleep(0.2)
    if reader.poll() is not None:
        note = note or "the read did not block on its output"

    def drain():
        while os.read(out, 65536):
            pass
        os.close(out)
        reader.wait(timeout=120)
    return drain, note


# (name, the set-up, whether reads are timed too, whether it needs the shim)
STOPPED_CASES = [("a change stopped waiting for a kept machine", stopped_waiter, True, True),
                 ("a change stopped waiting for the flock", stopped_flock_waiter, True, False),
                 ("a pager stopped at its prompt", stopped_pager, False, False),
                 ("a run stopped asleep after its read", stopped_asleep, False, True),
                 ("a run stopped working after its read", stopped_working, False, True),
                 ("a read blocked in its last output", blocked_output, False, False)]


def stopped(machine, runs):
    shim = build_shim(machine)
    good = True
    for name, setup, with_reads, needs_shim in STOPPED_CASES:
        if shim is None and needs_shim:
            print("stopped, %s: skipped, no delay shim" % name)
            good = False
            continue
        let_go, note = setup(machine, shim)
        try:
            sets = [timed(machine, ["-AdpSetProp", "RebuildRate", str(40 + k), "-a0"],
                          RATE_DONE % ("rebuild", 40 + k)) for k in range(runs)]
            reads = [timed(machine, ["-AdpGetProp", "RebuildRate", "-a0"], "Rebuild Rate = ")
                     for _ in range(runs if with_reads else 0)]
        finally:
            let_go()
        line = "stopped, %s: %d of %d sets succeeded, slowest %.2f s" % (
            name, sum(ok for ok, _ in sets), runs, max(s for _, s in sets))
        if with_reads:
            line += "; %d of %d reads answered, slowest %.2f s" % (sum(ok for ok, _ in reads), runs,
                                                                   max(s for _, s in reads))
        print(line + ("" if note is None else " (%s)" % note))
        good = good and note is None and all(ok and s <= 1.0 for ok, s in sets + reads)
    return good


# The planted part's forms: each plants <state>.lock and gives what tells whether it is unchanged (None,
# else what changed).
PLANTED_TEXT = "planted before any run\n"


def file_unchanged(path, owner=None, links=1):
    try:
        st = os.lstat(path)
    except FileNotFoundError:
        return "gone"
    if not os.path.isfile(path) or os.path.islink(path):
        return "no longer a regular file"
    if owner is not None and st.st_uid != owner:
        return "owner %d" % st.st_uid
    if st.st_nlink != links:
        return "%d links" % st.st_nlink
    with open(path) as f:
        return None if f.read() == PLANTED_TEXT else "its content changed"


def link_unchanged(lock, target):
    if not os.path.islink(lock) or os.readlink(lock) != target:
        return "the link was replaced"
    return None


def plant_dangling(lock, work):
    target = os.path.join(work, "nowhere")
    os.symlink(target, lock)
    return lambda: link_unchanged(lock, target) or ("its target was made" if os.path.lexists(target)
                                                    else None)


def plant_link(lock, work):
    target = os.path.join(work, "elsewhere")
    with open(target, "w") as f:
        f.write(PLANTED_TEXT)
    os.symlink(target, lock)
    return lambda: link_unchanged(lock, target) or file_unchanged(target)


def plant_folder(lock, _):
    os.mkdir(lock)
    return lambda: ("no longer a folder" if os.path.islink(lock) or not os.path.isdir(lock) else
                    "something was made in it" if os.listdir(lock) else None)


def plant_owner(lock, _):
    with open(lock, "w") as f:
        f.write(PLANTED_TEXT)
    os.chown(lock, 65534, 65534)
    return lambda: file_unchanged(lock, owner=65534)


def plant_links(lock, work):
    with open(lock, "w") as f:
        f.write(PLANTED_TEXT)
    os.link(lock, os.path.join(work, "second-name"))
    return lambda: file_unchanged(lock, links=2)


PLANTED = [("a dangling symbolic link", plant_dangling), ("a link to a regular file", plant_link),
           ("a folder", plant_folder), ("another user's file", plant_owner),
           ("a file with a second hard link", plant_links)]
PLANTED_WRITERS = 8
PLANTED_SETS = 10


def planted_writers(machine):
    lock = threading.Lock()
    counts = {"acked": 0, "failed": 0, "lost": 0}
    examples = []

    def writer(option, member):
        last = None
        for k in range(1, PLANTED_SETS + 1):
            if last is not None and machine.props().get(member) != last:
                with lock:
                    counts["lost"] += 1
            value = 10 + k
            code, out = machine.run(["-AdpSetProp", option, str(value), "-a0"])
            with lock:
                if code == 0 and " to %d" % value in out:
                    counts["acked"] += 1
                    last = value
                else:
                    # A refused set changes nothing: the last acknowledged value stays.
                    counts["failed"] += 1
                    if not examples:
                        examples.append("%s: exit %d: %s" % (option, code, failure(out)))
        if last is not None and machine.props().get(member) != last:
            with lock:
                counts["lost"] += 1

    threads = [threading.Thread(target=writer, args=pair)
               for pair in contention_test.NUMBERS[:PLANTED_WRITERS]]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return counts, examples


def planted(machine):
    good = True
    for number, (name, plant) in enumerate(PLANTED):
        if plant is plant_owner and os.geteuid() != 0:
            print("planted, %s: skipped, only root can give a file to another user" % name)
            continue
        work = os.path.join(machine.work, "planted-%d" % number)
        os.mkdir(work)
        m = Machine(machine.binary, work)
        unchanged = plant(m.state + ".lock", work)
        counts, examples = planted_writers(m)
        code, out = m.run(["-AdpGetProp", "RebuildRate", "-a0"])
        read = acked(code, out, "Rebuild Rate = ")
        trace = m.trace()
        m.start(["-AdpSetProp", "RebuildRate", "77", "-a0"], trace=trace).communicate(timeout=120)
        with open(trace) as f:
            marks = sorted(set(re.findall(r"STATE=\S+", f.read())))
        change = unchanged()
        print("planted, %s: %d of %d sets acknowledged, %d failed, %d lost; a read %s; a set traced %s; "
              "the planted lock %s"
              % (name, counts["acked"], PLANTED_WRITERS * PLANTED_SETS, counts["failed"], counts["lost"],
                 "answered" if read else "NOT answered", " ".join(marks) or "with no STATE mark",
                 "unchanged" if change is None else "changed: " + change))
        for e in examples:
            print("  failed: " + e)
        good = good and counts["lost"] == 0 and change is None
    return good


# The word of a lock-file line that keeps the machine.
KEEP_WORD = "keep"
# How far ahead of now the future part's lines are, in nanoseconds.
FUTURE_AHEAD = 3600 * 10 ** 9
# The lowest 64-bit number, as a line's time: long past on any clock.
LOWEST_TIME = -2 ** 63
FUTURE_LIMIT = 1.5
# (name, arguments, success text) of the runs beside each line, one after another.
FUTURE_RUNS = [("a read", ["-AdpGetProp", "RebuildRate", "-a0"], "Rebuild Rate = "),
               ("a property set", ["-AdpSetProp", "RebuildRate", "55", "-a0"], RATE_DONE % ("rebuild", 55)),
               ("a date set", DATE_SET, "New date/time is set")]


def plant_line(lock, line):
    """The lock file's text made the line alone, under the flock."""
    fd = os.open(lock, os.O_RDWR | os.O_CREAT, 0o600)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        text = (line + "\n").encode()
        os.pwrite(fd, text, 0)
        os.ftruncate(fd, len(text))
    finally:
        os.close(fd)


def line_in(lock, line):
    try:
        with open(lock) as f:
            return line in f.read().splitlines()
    except FileNotFoundError:
        return False


def future(machine):
    # A working process (it spins) and a live one that sleeps, there for the whole part: their lines
    # can go only for their times.
    spinner = subprocess.Popen([sys.executable, "-c", "while True: pass"])
    sleeper = subprocess.Popen(["sleep", "3600"])
    keeper = (spinner.pid, process_start(spinner.pid))
    waiter = (sleeper.pid, process_start(sleeper.pid))

    def keep(at):
        return "%s %d %d 1 %d" % ((KEEP_WORD,) + keeper + (at,))

    def wait(at, seen):
        return "wait %d %d 0 %d %d" % (waiter + (at, seen))

    # (name, its time, the line given now on CLOCK_MONOTONIC)
    cases = [("a %s line of a working process" % KEEP_WORD, "AT an hour ahead",
              lambda now: keep(now + FUTURE_AHEAD)),
             ("a wait line of a sleeping process", "SEEN an hour ahead",
              lambda now: wait(now, now + FUTURE_AHEAD)),
             ("a %s line of a working process" % KEEP_WORD, "AT the lowest 64-bit number",
              lambda now: keep(LOWEST_TIME)),
             ("a wait line of a sleeping process", "SEEN the lowest 64-bit number, AT now",
              lambda now: wait(now, LOWEST_TIME))]
    good = True
    try:
        time.sleep(0.2)
        for number, (name, when, line_at) in enumerate(cases):
            results = []
            examples = []
            for step, (what, args, text) in enumerate(FUTURE_RUNS):
                work = os.path.join(machine.work, "future-%d-%d" % (number, step))
                os.mkdir(work)
                m = Machine(machine.binary, work)
                line = line_at(time.monotonic_ns())
                plant_line(m.state + ".lock", line)
                begin = time.monotonic()
                code, out = m.run(args)
                took = time.monotonic() - begin
                ok = acked(code, out, text)
                there = line_in(m.state + ".lock", line)
                results.append("%s %s in %.2f s, the line %s" % (what, "ok" if ok else "failed", took,
                                                               "still there" if there else "gone"))
                if not ok:
                    examples.append("%s: exit %d: %s" % (" ".join(args), code, failure(out)))
                good = good and ok and took <= FUTURE_LIMIT
            alive = spinner.poll() is None and sleeper.poll() is None
            print("future, %s, %s: %s (goal: each answers within %.1f s)%s"
                  % (name, when, "; ".join(results), FUTURE_LIMIT,
                     "" if alive else " (a planted line's process ended before the part did)"))
            for e in examples[:2]:
                print("  failed: " + e)
            good = good and alive
    finally:
        for process in (spinner, sleeper):
            process.kill()
            process.wait()
    return good


REMOVED_WRITERS = 8


def remove_lock(lock):
    try:
        os.unlink(lock)
    except FileNotFoundError:
        pass


def replace_lock(lock):
    fresh = lock + ".new"
    os.close(os.open(fresh, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600))
    os.rename(fresh, lock)


def toucher(touch, lock, rng, touches):
    """A loop's work: a pause of 5 to 30 ms, then the touch of the lock file."""
    def work():
        time.sleep(rng.uniform(0.005, 0.030))
        touch(lock)
        touches[0] += 1
    return work


# (name, what is done to the lock file every 5 to 30 ms)
REMOVED = [("removed", remove_lock), ("renamed over by a new empty file", replace_lock)]


def removed(machine, seconds):
    good = True
    for number, (name, touch) in enumerate(REMOVED):
        work = os.path.join(machine.work, "removed-%d" % number)
        os.mkdir(work)
        m = Machine(machine.binary, work)
        tally = Tally()
        touches = [0]
        writers = [Writer(m, tally, number_plan(option), member)
                   for option, member in contention_test.NUMBERS[:REMOVED_WRITERS]]
        took = loop_for(seconds, writers + [toucher(touch, m.state + ".lock", random.Random(11 + number),
                                                    touches)])
        for w in writers:
            w.check()
        c = tally.counts
        acknowledged = c["changes"] - c["failed"]
        print("removed, the lock file %s (%d times): %d writers for %.0f s: %d changes acknowledged, "
              "%d failed, %d lost (goal: fewer than 5 in 10,000 acknowledged)"
              % (name, touches[0], len(writers), took, acknowledged, c["failed"], c["lost"]))
        for e in tally.examples:
            print("  " + e)
        good = good and c["lost"] * 2000 < max(acknowledged, 1)
    return good


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--acks", type=int, default=300)
    ap.add_argument("--tries", type=int, default=20)
    ap.add_argument("--runs", type=int, help="at most N timed sets and N reads (starve: 30, stopped: 12)")
    ap.add_argument("--removed-seconds", type=float, default=30)
    ap.add_argument("--only", choices=["sequence", "mixed", "undone", "starve", "stopped", "planted",
                                       "future", "removed"])
    opts = ap.parse_args()
    binary = os.path.join(os.path.abspath(opts.build), "arcocli")

    def runs(n):
        return min(n, opts.runs) if opts.runs else n

    parts = (("sequence", sequence), ("mixed", lambda m: mixed(m, opts.seconds)),
             ("undone", lambda m: undone(m, opts.acks, opts.tries)),
             ("starve", lambda m: starve(m, runs(30))),
             ("stopped", lambda m: stopped(m, runs(12))), ("planted", planted), ("future", future),
             ("removed", lambda m: removed(m, opts.removed_seconds)))
    good = True
    for name, part in parts:
        if opts.only and opts.only != name:
            continue
        work = tempfile.mkdtemp(prefix="arco-lock-bench-")
        try:
            good = part(Machine(binary, work)) and good
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
