#!/usr/bin/env python3
"""Mutation run over the content check: thousands of damaged copies of the JSON files under
assets/ (and any extra seed folders), checked by a program's --check-assets.

Passes when no run aborts (a signal, an exit code other than 0 or 1) and every line printed is a
fault in "FILE: PATH: message" form naming one of the checked files. Not part of CI: run by hand,

    python3 tools/mutate_assets.py --exe build/app/quizbrawl --count 3000
    python3 tools/mutate_assets.py --exe build-asan/app/quizbrawl --count 1000 --seed 7

Inputs that fail are kept in --keep (default: mutation-failures/) for reproduction.
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def seeds(folders):
    found = []
    for folder in folders:
        for base, _, names in os.walk(folder):
            for name in sorted(names):
                if name.endswith(".json"):
                    path = os.path.join(base, name)
                    with open(path, "rb") as f:
                        found.append((os.path.relpath(path, folder), f.read()))
    return found


# ---- mutations: each takes the text (bytes) and a random source, returns new bytes ----

def flip_byte(data, rnd):
    if not data:
        return data
    i = rnd.randrange(len(data))
    return data[:i] + bytes([rnd.randrange(256)]) + data[i + 1:]


def delete_span(data, rnd):
    if not data:
        return data
    i = rnd.randrange(len(data))
    return data[:i] + data[i + rnd.randint(1, 16):]


def duplicate_span(data, rnd):
    if not data:
        return data
    i = rnd.randrange(len(data))
    j = min(len(data), i + rnd.randint(1, 64))
    return data[:j] + data[i:j] + data[j:]


def truncate(data, rnd):
    return data[:rnd.randrange(len(data) + 1)]


def insert_token(data, rnd):
    tokens = [b"1e400", b"-1e400", b"1e39", b"-0", b"null", b"[]", b"{}", b"\"\"", b"\"\\u0000\"",
              b"\"\\n\"", b"\"a\\nFILE: forged\"", b"99999999999999999999999", b"[255,128,0]",
              b"\"../../etc/passwd\"", b"\"/etc/passwd\"", b"\"\xff\xfe\"", b"true", b"0.5",
              b"\"" + b"x" * 5000 + b"\""]
    i = rnd.randrange(len(data) + 1)
    return data[:i] + rnd.choice(tokens) + data[i:]


def deep_nesting(data, rnd):
    depth = rnd.choice([300, 3000, 20000, 100000])
    value = b"[" * depth + b"]" * depth
    if rnd.random() < 0.5:
        value = b'{"children":[' * (depth // 2) + b"{}" + b"]}" * (depth // 2)
    i = data.find(b":")
    if i < 0:
        return value
    return data[:i + 1] + value + b"," + data[i + 1:]


def structural(data, rnd):
    """Parses, changes one value or key, writes back: mutations that keep the JSON valid."""
    try:
        doc = json.loads(data.decode("utf-8"))
    except (ValueError, UnicodeDecodeError, RecursionError):
        return flip_byte(data, rnd)
    spots = []

    def walk(value, parent, key, depth=0):
        spots.append((parent, key))
        if depth > 50:
            return
        if isinstance(value, dict):
            for k in list(value):
                walk(value[k], value, k, depth + 1)
        elif isinstance(value, list):
            for k in range(len(value)):
                walk(value[k], value, k, depth + 1)

    walk(doc, None, None)
    parent, key = rnd.choice(spots)
    replacements = [None, True, 0, -1, 2 ** 31, 2 ** 64, 1.5, 1e308, "", "x", "a\nb", "\u0000",
                    [], {}, [1, 2], [255, 128, 0], {"ref": "../../.."}, {"ref": "Nope/Gone"},
                    {"template": "missing.json"}, "#12345", "Engine.Nope", [[[[[]]]]]]
    new = rnd.choice(replacements)
    text = None
    if parent is None:
        doc = new
    elif isinstance(parent, dict) and rnd.random() < 0.3:
        # rename or duplicate the key
        value = parent.pop(key)
        name = rnd.choice([key + "x", key[:-1], key.upper(), "a\nb", "", key])
        parent[name] = value
        if rnd.random() < 0.5:
            try:
                text = json.dumps(doc, ensure_ascii=False)
            except (ValueError, RecursionError):
                return flip_byte(data, rnd)
            dup = json.dumps(name) + ": 0, "
            brace = text.find("{")
            if brace >= 0:
                text = text[:brace + 1] + dup + text[brace + 1:]
    else:
        parent[key] = new
    if text is None:
        try:
            text = json.dumps(doc, ensure_ascii=False)
        except (ValueError, RecursionError):
            return flip_byte(data, rnd)
    return text.encode("utf-8", "surrogatepass")


MUTATIONS = [flip_byte, delete_span, duplicate_span, truncate, insert_token, deep_nesting,
             structural, structural, structural]

def run_batch(exe, folder, timeout):
    try:
        proc = subprocess.run([exe, "--check-assets", folder], capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""
    return proc.returncode, proc.stdout, proc.stderr


def bad_lines(stdout, folder):
    # FILE is the checked folder or a path inside it; PATH is optional.
    pattern = re.compile(r"^" + re.escape(folder) + r"(/[^:]*)?: \S")
    wrong = []
    for line in stdout.decode("utf-8", "replace").splitlines():
        if not pattern.match(line):
            wrong.append(line)
    return wrong


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default=os.path.join(ROOT, "build/app/quizbrawl"),
                        help="a program taking --check-assets DIR")
    parser.add_argument("--assets", action="append", default=None,
                        help="seed folder (repeatable; default: assets/)")
    parser.add_argument("--count", type=int, default=3000, help="mutated files in all")
    parser.add_argument("--batch", type=int, default=25, help="mutated files per check run")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--keep", default="mutation-failures")
    args = parser.parse_args()

    folders = args.assets or [os.path.join(ROOT, "assets")]
    originals = seeds(folders)
    if not originals:
        sys.exit("no .json seeds under " + ", ".join(folders))
    rnd = random.Random(args.seed)
    failures = 0
    runs = 0
    faults = 0
    made = 0
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1"),
               UBSAN_OPTIONS=os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"))
    os.environ.update(env)
    while made < args.count:
        with tempfile.TemporaryDirectory(prefix="qb-mutate-") as folder:
            folder = os.path.realpath(folder)
            # The real files stay beside the mutants, so nested paths still resolve.
            for base in folders:
                shutil.copytree(base, folder, dirs_exist_ok=True)
            batch = []
            for _ in range(min(args.batch, args.count - made)):
                rel, data = rnd.choice(originals)
                mutant = data
                for _ in range(rnd.randint(1, 3)):
                    mutant = rnd.choice(MUTATIONS)(mutant, rnd)
                name = os.path.join(os.path.dirname(rel), "mutant%05d_%s" % (made, os.path.basename(rel)))
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(mutant)
                batch.append(name)
                made += 1
            code, out, err = run_batch(args.exe, folder, args.timeout)
            runs += 1
            wrong = bad_lines(out, folder)
            faults += len(out.splitlines()) - len(wrong)
            if code not in (0, 1) or wrong:
                failures += 1
                keep = os.path.join(args.keep, "run%04d" % runs)
                os.makedirs(keep, exist_ok=True)
                for name in batch:
                    os.makedirs(os.path.dirname(os.path.join(keep, name)), exist_ok=True)
                    shutil.copy(os.path.join(folder, name), os.path.join(keep, name))
                with open(os.path.join(keep, "output.txt"), "wb") as f:
                    f.write(b"exit: %s\n" % str(code).encode() + out + b"\n--- stderr\n" + err)
                print("run %d: exit %s, %d malformed line(s); inputs kept in %s" % (runs, code, len(wrong), keep))
                for line in wrong[:5]:
                    print("   ", line[:200])
    print("%d mutated files in %d runs: %d fault lines, %d failing run(s)" % (made, runs, faults, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
