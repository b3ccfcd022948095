#!/usr/bin/env python3
"""Keys and passphrases reach only the firmware records.

Every key form of both syntaxes, passing and failing, runs on a machine of its own. Afterwards no key
or passphrase of the run (nor a blank-separated piece of one) is in the program's standard output or
error, or in any file of its working directory: the logs, the console copy, the simulator's trace and
its state. Each row also says how many frames of the key commands reached the firmware, so a refused
key is known to stay unsent.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import run_case

CREATE, CHANGE, VERIFY, ESCROW = "0x01150100", "0x01150700", "0x01150500", "0x01150800"

SED = ["sed.patch.json"]
KEY = SED + ["sed-key.patch.json"]
OEM2 = SED + ["sed-oem2.patch.json"]
OEM2_KEY = KEY + ["sed-oem2.patch.json"]
EKM_KEY = KEY + ["sed-ekm.patch.json"]
FOREIGN = SED + ["foreign-two-configs.patch.json"]

HELD = b"Held#Key1"  # the key of sed-key.patch.json, kept there as a digest
LONG_OLD = b"Old#" + b"k1" * 50  # 104 characters: more than a key record holds


def key(n):
    """A key that keeps the key rules, unique to its row."""
    return b"Kq%02d#Zvw" % n


def weak(n):
    """One that breaks them (no upper-case letter, no symbol)."""
    return b"kq%02dzvwx" % n


# (what, state, arguments, secrets, frames the firmware must have received by opcode)
ROWS = [
    ("create", SED, [b"-CreateSecurityKey", b"-SecurityKey", key(1), b"-a0"], [key(1)], {CREATE: 1}),
    ("create with passphrase and key id", SED,
     [b"-CreateSecurityKey", b"-SecurityKey", key(2), b"-Passphrase", key(3), b"-KeyID", b"Id-1", b"-a0",
      b"-AppLogFile", b"copy.log"], [key(2), key(3)], {CREATE: 1}),
    ("create, key breaks the rules", SED, [b"-CreateSecurityKey", b"-SecurityKey", weak(4), b"-a0"], [weak(4)],
     {CREATE: 0}),
    ("create, passphrase breaks the rules", SED,
     [b"-CreateSecurityKey", b"-SecurityKey", key(5), b"-Passphrase", weak(6), b"-a0"], [key(5), weak(6)],
     {CREATE: 0}),
    ("create, key with a blank", SED, [b"-CreateSecurityKey", b"-SecurityKey", b"Kq07# Zvwy", b"-a0"],
     [b"Kq07# Zvwy"], {CREATE: 0}),
    ("create, key with a bar", SED, [b"-CreateSecurityKey", b"-SecurityKey", b"Kq08|#Zvw", b"-a0"],
     [b"Kq08|#Zvw"], {CREATE: 1}),
    ("create, key with a byte above 126", SED,
     [b"-CreateSecurityKey", b"-SecurityKey", b"Kq09\xe9#Zvw", b"-a0", b"-AppLogFile", b"copy.log"],
     [b"Kq09\xe9#Zvw"], {CREATE: 1}),
    ("create, key with a blank, a bar and a byte above 126", SED,
     [b"-CreateSecurityKey", b"-SecurityKey", b"Kq10# |\xe9Zvwx", b"-a0"], [b"Kq10# |\xe9Zvwx"], {CREATE: 0}),
    ("create, key held", KEY, [b"-CreateSecurityKey", b"-SecurityKey", key(11), b"-a0"], [key(11)],
     {CREATE: 0}),
    ("create, OEM mode 2", OEM2, [b"-CreateSecurityKey", b"-Passphrase", key(12), b"-a0"], [key(12)],
     {CREATE: 1}),
    ("create, OEM mode 2 refuses a key", OEM2,
     [b"-CreateSecurityKey", b"-SecurityKey", key(13), b"-Passphrase", key(14), b"-a0"], [key(13), key(14)],
     {CREATE: 0}),
    ("verify", KEY, [b"-VerifySecurityKey", b"-SecurityKey", HELD, b"-a0", b"-AppLogFile", b"copy.log"],
     [HELD], {VERIFY: 1}),
    ("verify, wrong key", KEY, [b"-VerifySecurityKey", b"-SecurityKey", key(15), b"-a0"], [HELD, key(15)],
     {VERIFY: 1}),
    ("verify, passphrase", OEM2_KEY, [b"-VerifySecurityKey", b"-Passphrase", key(16), b"-a0"],
     [HELD, key(16)], {VERIFY: 1}),
    ("verify, key with a blank and a bar", KEY, [b"-VerifySecurityKey", b"-SecurityKey", b"Kq17 |#Zv", b"-a0"],
     [HELD, b"Kq17 |#Zv"], {VERIFY: 0}),
    ("change", KEY,
     [b"-ChangeSecurityKey", b"-OldSecurityKey", HELD, b"-SecurityKey", key(18), b"-Passphrase", key(19),
      b"-KeyID", b"Id-2", b"-a0", b"-AppLogFile", b"copy.log"], [HELD, key(18), key(19)], {CREATE: 1, CHANGE: 1}),
    ("change, wrong old key", KEY,
     [b"-ChangeSecurityKey", b"-OldSecurityKey", key(20), b"-SecurityKey", key(21), b"-a0"],
     [HELD, key(20), key(21)], {CREATE: 1, CHANGE: 1}),
    ("change, old key too long", KEY,
     [b"-ChangeSecurityKey", b"-OldSecurityKey", LONG_OLD, b"-SecurityKey", key(22), b"-a0"],
     [HELD, LONG_OLD, key(22)], {CREATE: 0, CHANGE: 0}),
    ("change, new key breaks the rules", KEY,
     [b"-ChangeSecurityKey", b"-OldSecurityKey", HELD, b"-SecurityKey", weak(23), b"-a0"], [HELD, weak(23)],
     {CREATE: 0}),
    ("change, OEM mode 2", OEM2_KEY,
     [b"-ChangeSecurityKey", b"-OldPassphrase", HELD, b"-Passphrase", key(24), b"-a0"], [HELD, key(24)],
     {CREATE: 1, CHANGE: 1}),
    ("change to the key server", EKM_KEY, [b"-ChangeSecurityKey", b"useEKMS", b"-OldSecurityKey", HELD, b"-a0"],
     [HELD], {CREATE: 1, CHANGE: 1}),
    ("escrow key", FOREIGN, [b"-CfgForeign", b"-Scan", b"-SecurityKey", key(25), b"-a0"], [key(25)],
     {ESCROW: 1}),
    ("escrow passphrase outside OEM mode 2", FOREIGN, [b"-CfgForeign", b"-Scan", b"-Passphrase", key(26), b"-a0"],
     [key(26)], {ESCROW: 0}),
    ("object create", SED, [b"/c0", b"set", b"securitykey=" + key(27), b"J"], [key(27)], {CREATE: 1}),
    ("object create with passphrase and key id, text", SED,
     [b"/c0", b"set", b"securitykey=" + key(28), b"passphrase=" + key(29), b"keyid=Id-3"], [key(28), key(29)],
     {CREATE: 1}),
    ("object create, key breaks the rules", SED, [b"/c0", b"set", b"securitykey=" + weak(30), b"J"], [weak(30)],
     {CREATE: 0}),
    ("object create, key with a blank", SED, [b"/c0", b"set", b"securitykey=Kq31# Zvwy", b"J"],
     [b"Kq31# Zvwy"], {CREATE: 0}),
    ("object create, key with a blank, a bar and a byte above 126", SED,
     [b"/c0", b"set", b"securitykey=Kq32 |\xe9#Zvw"], [b"Kq32 |\xe9#Zvw"], {CREATE: 0}),
    ("object create, key with a bar and a byte above 126", SED, [b"/c0", b"set", b"securitykey=Kq33|#Z\xe9vw", b"J"],
     [b"Kq33|#Z\xe9vw"], {CREATE: 1}),
    ("object change", KEY,
     [b"/c0", b"set", b"securitykey=" + key(34), b"oldsecuritykey=" + HELD, b"passphrase=" + key(35), b"J"],
     [HELD, key(34), key(35)], {CREATE: 1, CHANGE: 1}),
    ("object change, wrong old key", KEY,
     [b"/c0", b"set", b"securitykey=" + key(36), b"oldsecuritykey=" + key(37)], [HELD, key(36), key(37)],
     {CREATE: 1, CHANGE: 1}),
    ("object change, old key too long", KEY,
     [b"/c0", b"set", b"securitykey=" + key(38), b"oldsecuritykey=" + LONG_OLD, b"J"], [HELD, key(38), LONG_OLD],
     {CREATE: 0, CHANGE: 0}),
    ("object compare", KEY, [b"/c0", b"compare", b"securitykey=" + HELD, b"J"], [HELD], {VERIFY: 1}),
    ("object compare, wrong key, text", KEY, [b"/c0", b"compare", b"securitykey=" + key(39)], [HELD, key(39)],
     {VERIFY: 1}),
    ("object escrow key", FOREIGN, [b"/c0/fall", b"show", b"securitykey=" + key(40)], [key(40)], {ESCROW: 1}),
    ("object escrow key, J", FOREIGN, [b"/c0/fall", b"show", b"securitykey=" + key(41), b"J"], [key(41)],
     {ESCROW: 1}),
]


def stray(secret):
    """The bytes of a secret that the scanner would echo on their own: a bar and bytes above 126."""
    return [bytes([b]) for b in secret if b == ord("|") or b > 126]


def leaks(data, secrets, console):
    """The secrets, blank-separated pieces of them, and on the console their stray bytes, found in data."""
    found = []
    for secret in secrets:
        pieces = [secret] + [p for p in secret.split(b" ") if len(p) >= 4 and p != secret]
        if console:
            pieces += stray(secret)
        found += [piece for piece in pieces if piece in data]
    return found


def frames(trace, opcode):
    if not os.path.exists(trace):
        return 0
    with open(trace, "rb") as f:
        return sum(1 for line in f if (" op=" + opcode + " ").encode() in line)


def run_row(binary, row):
    what, state_patches, args, secrets, sent = row
    work = tempfile.mkdtemp(prefix="arco-secrets-")
    try:
        state = os.path.join(work, "ardsim-state.json")
        trace = os.path.join(work, "ardsim-trace.txt")
        run_case.write_state(None, [run_case.read_json(run_case.fixture_path(p)) for p in state_patches], state)
        env = dict(os.environ)
        env.update({"ARDSIM_STATE": state, "ARDSIM_TRACE": trace, "LC_ALL": "C", "TZ": "UTC"})
        p = subprocess.run([binary.encode()] + args, cwd=work, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=run_case.time_limit(10, binary))
        errors = []
        for name, data in [("stdout", p.stdout), ("stderr", p.stderr)]:
            errors += [f"{name} holds {piece!r}" for piece in leaks(data, secrets, True)]
        for name in sorted(os.listdir(work)):
            with open(os.path.join(work, name), "rb") as f:
                errors += [f"{name} holds {piece!r}" for piece in leaks(f.read(), secrets, name == "copy.log")]
        for opcode, count in sent.items():
            got = frames(trace, opcode)
            if got != count:
                errors.append(f"{got} frames of {opcode}, expected {count}")
        return [f"{what}: {e}" for e in errors]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    errors = []
    for row in ROWS:
        errors += run_row(opts.binary, row)
    for e in errors:
        print(e)
    print(f"{len(ROWS)} key forms, {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
