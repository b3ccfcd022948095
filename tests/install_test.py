#!/usr/bin/env python3
"""Installs the build into scratch prefixes and checks where each file lands: the plain install puts
arcocli alone in bin, the simulator component only its library, in a folder of its own; the installed
tool finds the simulator only through LD_LIBRARY_PATH; neither the built nor the installed tool loads a
library from the working directory.

usage: install_test.py --build DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def files_under(prefix):
    found = []
    for root, _, names in os.walk(prefix):
        for name in names:
            found.append(os.path.relpath(os.path.join(root, name), prefix))
    return sorted(found)


def install(build, prefix, *extra):
    subprocess.run(["cmake", "--install", build, "--prefix", prefix] + list(extra), check=True,
                   stdout=subprocess.DEVNULL)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    opts = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="arco-install-")
    failures = []
    try:
        tool = os.path.join(scratch, "tool")
        install(opts.build, tool)
        if files_under(tool) != ["bin/arcocli"]:
            failures.append("plain install: %s, expected only bin/arcocli" % files_under(tool))

        sim = os.path.join(scratch, "sim")
        install(opts.build, sim, "--component", "simulator")
        sim_files = files_under(sim)
        if len(sim_files) != 1 or os.path.basename(sim_files[0]) != "libardlib.so" \
                or os.path.dirname(sim_files[0]) in ("", "bin"):
            failures.append("simulator install: %s, expected libardlib.so alone in a folder of its own"
                            % sim_files)

        # Installed side by side: without LD_LIBRARY_PATH the tool must not reach the simulator.
        both = os.path.join(scratch, "both")
        install(opts.build, both)
        install(opts.build, both, "--component", "simulator")
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        env = dict(os.environ, ARDSIM_STATE=os.path.join(work, "state.json"))
        env.pop("LD_LIBRARY_PATH", None)
        binary = os.path.join(both, "bin", "arcocli")
        alone = subprocess.run([binary, "-AdpCount", "-NoLog"], cwd=work, env=env, stdout=subprocess.PIPE)
        if os.path.exists(env["ARDSIM_STATE"]):
            failures.append("the installed tool loaded the simulator without LD_LIBRARY_PATH")
        if sim_files:
            env["LD_LIBRARY_PATH"] = os.path.join(both, os.path.dirname(sim_files[0]))
            named = subprocess.run([binary, "-AdpCount", "-NoLog"], cwd=work, env=env,
                                   stdout=subprocess.PIPE, universal_newlines=True)
            if "Controller Count: 1." not in named.stdout:
                failures.append("with the simulator's folder on LD_LIBRARY_PATH: %r" % named.stdout)
        del alone

        # Files named like the libraries in the working directory are never loaded.
        planted = os.path.join(scratch, "planted")
        os.mkdir(planted)
        for name in ("libm.so.6", "libc.so.6", "libardlib.so"):
            with open(os.path.join(planted, name), "w") as f:
                f.write("not a library\n")
        env = dict(os.environ, ARDSIM_STATE=os.path.join(planted, "state.json"))
        env.pop("LD_LIBRARY_PATH", None)
        runs = [("built", os.path.join(opts.build, "arcocli"), env)]
        if sim_files:
            runs.append(("installed", binary,
                         dict(env, LD_LIBRARY_PATH=os.path.join(both, os.path.dirname(sim_files[0])))))
        for kind, tool_path, run_env in runs:
            done = subprocess.run([tool_path, "-AdpCount", "-NoLog"], cwd=planted, env=run_env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
            if "Controller Count: 1." not in done.stdout:
                failures.append("%s tool beside planted libraries: %r" % (kind, done.stdout))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print(failure)
    print("install layout: %s" % ("failed" if failures else "as expected"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
