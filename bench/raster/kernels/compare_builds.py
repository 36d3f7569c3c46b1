"""Compares two builds of one benchmark program case by case, on a machine others share.

  compare_builds.py time OLD NEW OUT [--rounds N] [--min-time S] [--filter RE]
      runs the two programs in turns, OLD then NEW, each round pinned to the one core that was
      least busy just before it, and writes OUT/times.json: every case's CPU times per round.
  compare_builds.py count OLD NEW OUT [--filter RE] [--caller RE] [--sizes A,B | --per-case]
      counts instructions under callgrind, which is exact and needs no processor counters (a
      virtual machine often has none): for every function that the caller calls, its calls and
      instructions, in one run for each run size, or in one run for each case; writes
      OUT/counts.json.
  compare_builds.py code OLD NEW OUT --tables SYMBOL=LABEL[,...]
      reads each kernel table of both programs from their relocations and compares each entry's
      machine code and that of the functions it calls, addresses and names aside, and where it
      starts in a 64-byte line; writes OUT/code.json.
  compare_builds.py report OUT [--group-depth N] [--callee NAME]
      prints per case the minimum and median time of each build, their ratios (old time / new
      time: above 1 the new build is faster), the rounds the new build was slower, instructions
      a call and whether the code is the same; then per group of cases the geometric means and
      the cases under 0.95, with what their code tells.

A kernel table entry is named prefix/LABEL/code/variant, as the merge kernel benchmark names its
cases (see kernel_bench.h) less the run size."""
import argparse
import bisect
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def least_busy_core():
    """The core with the least busy time over a fifth of a second, among those we may use."""
    def sample():
        busy = {}
        with open("/proc/stat") as f:
            for line in f:
                m = re.match(r"cpu(\d+) (.*)", line)
                if m:
                    v = [int(x) for x in m.group(2).split()]
                    busy[int(m.group(1))] = (sum(v) - v[3] - v[4], sum(v))
        return busy
    allowed = os.sched_getaffinity(0)
    a = sample()
    time.sleep(0.2)
    b = sample()
    def load(c):
        total = b[c][1] - a[c][1]
        return (b[c][0] - a[c][0]) / total if total else 1.0
    return min((c for c in a if c in allowed and c in b), key=load)


def run_once(program, core, args):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["taskset", "-c", str(core), program, f"--benchmark_out={out.name}",
                        "--benchmark_out_format=json", *args],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        data = json.load(open(out.name))
    return {b["name"]: b["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            for b in data["benchmarks"] if b.get("run_type", "iteration") == "iteration"}


def cmd_time(a):
    args = [f"--benchmark_min_time={a.min_time}"]
    if a.filter:
        args.append(f"--benchmark_filter={a.filter}")
    times = {"old": {}, "new": {}}
    for r in range(a.rounds):
        core = least_busy_core()
        for side, program in (("old", a.old), ("new", a.new)):
            for name, t in run_once(program, core, args).items():
                times[side].setdefault(name, []).append(t)
        print(f"round {r + 1}/{a.rounds} on core {core}", file=sys.stderr)
        # Written every round, so that a report can be read while the rounds go on.
        os.makedirs(a.out, exist_ok=True)
        json.dump(times, open(os.path.join(a.out, "times.json"), "w"))


def parse_callgrind(path, caller_re):
    """Calls and inclusive instructions of every function `caller_re`'s functions call."""
    names = {}
    def name_of(text):
        m = re.match(r"\((\d+)\)(?: (.*))?", text)
        if not m:
            return text
        if m.group(2):
            names[m.group(1)] = m.group(2)
        return names[m.group(1)]
    callees = {}
    fn = cfn = None
    pending = None
    for line in open(path):
        line = line.rstrip("\n")
        if line.startswith("fn="):
            fn = name_of(line[3:])
        elif line.startswith("cfn="):
            cfn = name_of(line[4:])
        elif line.startswith(("cfi=", "cfl=")):
            continue
        elif line.startswith("calls="):
            pending = int(line[6:].split()[0])
        elif pending is not None:
            if re.search(caller_re, fn):
                ir = int(line.split()[1])
                c = callees.setdefault(cfn, [0, 0])
                c[0] += pending
                c[1] += ir
            pending = None
    return callees


def callgrind(program, filt, caller):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                        f"--callgrind-out-file={out}", program, f"--benchmark_filter={filt}",
                        "--benchmark_min_time=0.001"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return parse_callgrind(out, caller)


def cmd_count(a):
    counts = {}
    for side, program in (("old", a.old), ("new", a.new)):
        counts[side] = {}
        if a.per_case:
            listing = subprocess.run([program, "--benchmark_list_tests",
                                      f"--benchmark_filter={a.filter}"], check=True,
                                     capture_output=True, text=True).stdout.split()
            for case in listing:
                counts[side][case] = callgrind(program, f"^{re.escape(case)}$", a.caller)
        else:
            for size in a.sizes.split(","):
                counts[side][size] = callgrind(program, f"{a.filter}.*/{size}$", a.caller)
        print(f"{side} counted", file=sys.stderr)
    os.makedirs(a.out, exist_ok=True)
    json.dump(counts, open(os.path.join(a.out, "counts.json"), "w"))


class Binary:
    """Symbols, relocations and machine code of one program."""

    def __init__(self, path):
        self.path = path
        self.symbols = {}  # name -> (address, size)
        for line in subprocess.run(["nm", "-S", "--defined-only", path], check=True,
                                   capture_output=True, text=True).stdout.splitlines():
            f = line.split(maxsplit=3)
            if len(f) == 4:
                self.symbols[f[3]] = (int(f[0], 16), int(f[1], 16))
        self.by_address = sorted((addr, name) for name, (addr, size) in self.symbols.items()
                                 if size)
        self.relocs = {}
        for line in subprocess.run(["readelf", "-rW", path], check=True, capture_output=True,
                                   text=True).stdout.splitlines():
            f = line.split()
            if len(f) == 4 and f[2] == "R_X86_64_RELATIVE":
                self.relocs[int(f[0], 16)] = int(f[3], 16)
        self.code_cache = {}
        self.loops = {}

    def function_at(self, address):
        i = bisect.bisect_right(self.by_address, (address, "\uffff")) - 1
        return self.by_address[i][1] if i >= 0 else None

    def pointers(self, table):
        addr, size = self.symbols[table]
        return [self.relocs.get(addr + 8 * i, 0) for i in range(size // 8)]

    def code(self, name):
        """The function's instructions with addresses made relative, and the functions it calls."""
        if name in self.code_cache:
            return self.code_cache[name]
        addr, size = self.symbols[name]
        text = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-M", "intel",
                               f"--start-address={addr}", f"--stop-address={addr + size}",
                               self.path], check=True, capture_output=True, text=True).stdout
        lines, calls, ends = [], [], []
        for line in text.splitlines():
            m = re.match(r"\s*([0-9a-f]+):\s+(.*)", line)
            if not m:
                continue
            here = int(m.group(1), 16)
            if ends and ends[-1][1] is None:
                ends[-1][1] = here
            ins = m.group(2).strip()
            target = re.search(r"\b([0-9a-f]+) <([^>]+)>", ins)
            if target:
                t = int(target.group(1), 16)
                if addr <= t < addr + size:
                    if t <= here:
                        ends.append([t, None])  # a loop: its start, and the end of its jump
                    ins = ins[:target.start()] + f"+{t - addr:#x}"
                else:
                    callee = re.sub(r"[+@].*", "", target.group(2))
                    # Callees are compared by their code, not their names.
                    if callee in self.symbols and callee != name:
                        calls.append(callee)
                        ins = ins[:target.start()] + "<call>"
                    else:
                        ins = ins[:target.start()] + f"<{callee}>"
            ins = re.sub(r"# [0-9a-f]+ <([^>+]+)[^>]*>", r"<\1>", ins)
            ins = re.sub(r"\[rip\+0x[0-9a-f]+\]", "[rip+X]", ins)
            lines.append(ins)
        self.loops[name] = [(start, end or addr + size) for start, end in ends]
        self.code_cache[name] = (lines, calls)
        return lines, calls

    def split_loops(self, name):
        """How many of the function's loops that would fit a 64-byte line span two."""
        self.code(name)
        return sum(end - start <= 64 and start // 64 != (end - 1) // 64
                   for start, end in self.loops[name])

    def tree(self, name, depth=3):
        """The function and what it calls (or jumps to), a few calls deep, breadth first."""
        seen, order, todo = set(), [], [(name, 0)]
        while todo:
            n, d = todo.pop(0)
            if n in seen:
                continue
            seen.add(n)
            order.append(n)
            if d < depth:
                todo.extend((c, d + 1) for c in self.code(n)[1])
        return order


def cmd_code(a):
    old, new = Binary(a.old), Binary(a.new)
    code_names = ["NORMAL", "AND", "OR", "XOR", "AND_NOT", "INVERT", "INVERTED_SOURCE", "ADD",
                  "SUBTRACT", "MULTIPLY", "DIVIDE", "IF_LIGHTER", "IF_DARKER", "TEXTURIZE",
                  "LIGHTEN", "HUE", "SATURATION", "LIGHTNESS", "CHANNEL_0", "CHANNEL_1",
                  "CHANNEL_2", "CHANNEL_3", "DIFFERENCE", "SUBTRACT_RAW", "MULTIPLY_INVERSE"]
    variants = ["COV_NONE", "COV_ROW", "COV_CONST", "COV_TWO_ROWS", "COV_ROW_CONST",
                "COV_TWO_ROWS_CONST"]
    result = {}
    for entry in a.tables.split(","):
        table, label = entry.split("=")
        po, pn = old.pointers(table), new.pointers(table)
        for i, (o, n) in enumerate(zip(po, pn)):
            if not o or not n:
                continue
            fo, fn = old.function_at(o), new.function_at(n)
            to, tn = old.tree(fo), new.tree(fn)
            same = [old.code(f)[0] for f in to] == [new.code(f)[0] for f in tn]
            code, variant = code_names[i // len(variants)], variants[i % len(variants)]
            key = f"{a.prefix}/{label}/{code}/{variant}"
            result[key] = {"old": fo, "new": fn, "same": same,
                           "old_align": o % 64, "new_align": n % 64,
                           "old_split": sum(map(old.split_loops, to)),
                           "new_split": sum(map(new.split_loops, tn))}
    os.makedirs(a.out, exist_ok=True)
    json.dump(result, open(os.path.join(a.out, "code.json"), "w"), indent=0)


def geomean(xs):
    return math.exp(sum(math.log(x) for x in xs) / len(xs)) if xs else float("nan")


def cmd_report(a):
    times = json.load(open(os.path.join(a.out, "times.json")))
    counts_path = os.path.join(a.out, "counts.json")
    counts = json.load(open(counts_path)) if os.path.exists(counts_path) else None
    code_path = os.path.join(a.out, "code.json")
    code = json.load(open(code_path)) if os.path.exists(code_path) else {}
    def instructions(side, case):
        if not counts:
            return None
        if a.callee:
            c = counts[side].get(case, {}).get(a.callee)
        else:
            base, size = case.rsplit("/", 1)
            if base not in code:
                return None
            c = counts[side].get(size, {}).get(code[base][side])
        return c[1] / c[0] if c and c[0] else None
    rows = []
    for case, old in times["old"].items():
        new = times["new"].get(case)
        if not new:
            continue
        base = case.rsplit("/", 1)[0]
        ro = min(old) / min(new)
        rm = statistics.median(old) / statistics.median(new)
        slower = sum(n > o / 0.95 for o, n in zip(old, new))
        rows.append((case, min(old), min(new), ro, rm, instructions("old", case),
                     instructions("new", case), code.get(base, {}).get("same"), slower))
    rounds = len(next(iter(times["old"].values())))
    print(f"times in ns; ratios old/new; 'slower' counts the {rounds} rounds where the new build "
          "took more than the old one's time / 0.95")
    print("gm: geometric means of the ratios (instructions: old count / new count)")
    print(f"{'case':60} {'old min':>10} {'new min':>10} {'min':>6} {'median':>6} {'slower':>6} "
          f"{'ins old':>9} {'ins new':>9} same")
    for case, mo, mn, ro, rm, io, inew, same, slower in rows:
        ins = f"{io:9.0f} {inew:9.0f}" if io and inew else f"{'':9} {'':9}"
        flag = "" if same is None else ("yes" if same else "no")
        print(f"{case:60} {mo:10.1f} {mn:10.1f} {ro:6.3f} {rm:6.3f} {slower:6} {ins} {flag}")
    groups = {}
    for row in rows:
        parts = row[0].split("/")
        groups.setdefault("/".join(parts[:a.group_depth]), []).append(row)
    print(f"\n{'group':40} {'cases':>5} {'gm min':>7} {'<0.95':>5} {'gm med':>7} {'<0.95':>5} "
          f"{'both<0.95':>9} {'diff code':>9} {'gm ins':>7}")
    groups["all"] = rows
    for g, rs in sorted(groups.items()):
        low_min = sum(r[3] < 0.95 for r in rs)
        low_med = sum(r[4] < 0.95 for r in rs)
        both = [r for r in rs if r[3] < 0.95 and r[4] < 0.95]
        diff = sum(1 for r in rs if r[7] is False)
        ins = geomean([r[5] / r[6] for r in rs if r[5] and r[6]])
        print(f"{g:40} {len(rs):5} {geomean([r[3] for r in rs]):7.3f} {low_min:5} "
              f"{geomean([r[4] for r in rs]):7.3f} {low_med:5} {len(both):9} {diff:9} {ins:7.3f}")
    slow = [r for r in rows if r[3] < 0.95 and r[4] < 0.95]
    if slow:
        print("\ncases under 0.95 by both minimum and median:")
        for case, mo, mn, ro, rm, io, inew, same, slower in slow:
            entry = code.get(case.rsplit("/", 1)[0])
            text = f"  {case} {ro:.3f} {rm:.3f}, slower in {slower} of {rounds} rounds"
            if entry:
                text += (f", code {'same' if same else 'differs'}, starts at "
                         f"{entry['old_align']} and {entry['new_align']} of 64 bytes, short loops "
                         f"over two 64-byte lines {entry['old_split']} and {entry['new_split']}")
            if io and inew:
                text += f", instructions {io:.0f} -> {inew:.0f}"
            print(text)


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    for name in ("time", "count", "code"):
        s = sub.add_parser(name)
        s.add_argument("old")
        s.add_argument("new")
        s.add_argument("out")
        s.add_argument("--filter", default="")
        if name == "time":
            s.add_argument("--rounds", type=int, default=10)
            s.add_argument("--min-time", type=float, default=0.01)
        if name == "count":
            s.add_argument("--caller", default="KernelRun")
            s.add_argument("--sizes", default="256,4096")
            s.add_argument("--per-case", action="store_true",
                           help="one callgrind run a case, for cases without run sizes")
        if name == "code":
            s.add_argument("--tables", required=True,
                           help="symbol=label pairs, e.g. g_mergeTableGrayExact=gray")
            s.add_argument("--prefix", default="Merge")
    s = sub.add_parser("report")
    s.add_argument("out")
    s.add_argument("--group-depth", type=int, default=3)
    s.add_argument("--callee", default="",
                   help="the function counted for every case, where the cases have no table")
    a = p.parse_args()
    {"time": cmd_time, "count": cmd_count, "code": cmd_code, "report": cmd_report}[a.cmd](a)


if __name__ == "__main__":
    main()
