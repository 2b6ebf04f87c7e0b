#!/usr/bin/env python3
"""Checks that every source of the project includes what it uses.

The precompiled headers (cmake/pch) put many Qt headers in front of every
source, so a source that names a Qt class without including its header still
builds with them and fails only with -DVQ_PCH=OFF.  This check compiles each
of the project's own sources syntax-only, with the build's flags but without
the precompiled header, so such a source fails here.

    tools/check_includes.py BUILD_DIR [-j JOBS] [--shard I/N] [FILTER...]

BUILD_DIR must have been configured with CMAKE_EXPORT_COMPILE_COMMANDS (the
project turns it on) and built, or at least its *_autogen targets run, so
the generated ui_*.h and *.moc files exist.  FILTER words limit the check to
the sources whose path contains one of them; --shard I/N to every N-th of
them from the I-th (0-based), so that CTest can run the parts side by side.
"""

import argparse
import json
import os
import re
import resource
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def own_source(path):
    rel = os.path.relpath(path, ROOT)
    return not rel.startswith("..") and not re.match(r"build[^/]*/", rel) and "_autogen" not in rel


def without_pch(args):
    """The compile arguments without the precompiled header, syntax-only."""
    out = []
    skip = False
    for i, a in enumerate(args):
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            skip = True
            continue
        if a.startswith("-include") and "cmake_pch" in a:
            continue
        if a in ("-Winvalid-pch", "-c", "-MD", "-MMD"):
            continue
        if a.startswith("-fpch") or a.startswith("-Xclang"):
            continue
        out.append(a)
    return out + ["-fsyntax-only"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--shard", default="0/1")
    parser.add_argument("filters", nargs="*")
    opts = parser.parse_intermixed_args()

    with open(os.path.join(opts.build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    jobs = {}
    for e in entries:
        src = os.path.normpath(os.path.join(e["directory"], e["file"]))
        if not src.endswith(".cpp") or not own_source(src) or src in jobs:
            continue
        if opts.filters and not any(f in src for f in opts.filters):
            continue
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        # A compiler launcher (ccache) is not wanted for a syntax check.
        while args and os.path.basename(args[0]) in ("ccache", "sccache"):
            args = args[1:]
        jobs[src] = (e["directory"], without_pch(args))

    shard, shards = (int(x) for x in opts.shard.split("/"))
    jobs = dict(item for i, item in enumerate(sorted(jobs.items())) if i % shards == shard)

    def run(item):
        src, (cwd, args) = item
        p = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return src, p.returncode, p.stdout

    start = time.monotonic()
    cpu_start = resource.getrusage(resource.RUSAGE_CHILDREN)
    failed = []
    with ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for src, code, text in pool.map(run, sorted(jobs.items())):
            if code != 0:
                failed.append(src)
                errors = [l for l in text.splitlines() if "error" in l][:5]
                print("%s:\n  %s" % (os.path.relpath(src, ROOT), "\n  ".join(errors)))
    cpu = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_s = cpu.ru_utime - cpu_start.ru_utime + cpu.ru_stime - cpu_start.ru_stime
    print("%d sources checked without the precompiled header in %.0f s (%.0f s of processor time); %d failed"
          % (len(jobs), time.monotonic() - start, cpu_s, len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
