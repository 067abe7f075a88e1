#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the fixtures, runs the benchmarks and prints one table with the targets (called by scripts/bench)."""

import argparse
import hashlib
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

RECORD_FIELDS = 53
FIELD_BYTES = 20
FULL_SIZES = [1, 10, 1000, 10000, 32767]
SMOKE_SIZES = [1, 10, 1000]
BENCH_SIZES = [10, 1000, 10000, 32767]
# What bench_search types, in the order of its second argument.
SEARCH_QUERIES = ["a", "parl", "vendesti", "PARLÒ", "話す", "zzz"]

# Regular verbs: infinitive, stem, class ("are", "ere", "ire", "isc"), auxiliary, Japanese meaning.
VERBS = [
    ("parlare", "parl", "are", "avere", "話す"),
    ("amare", "am", "are", "avere", "愛する"),
    ("cantare", "cant", "are", "avere", "歌う"),
    ("lavorare", "lavor", "are", "avere", "働く"),
    ("arrivare", "arriv", "are", "essere", "着く"),
    ("credere", "cred", "ere", "avere", "信じる"),
    ("vendere", "vend", "ere", "avere", "売る"),
    ("ricevere", "ricev", "ere", "avere", "受け取る"),
    ("temere", "tem", "ere", "avere", "恐れる"),
    ("partire", "part", "ire", "essere", "出発する"),
    ("dormire", "dorm", "ire", "avere", "眠る"),
    ("sentire", "sent", "ire", "avere", "聞く"),
    ("finire", "fin", "isc", "avere", "終える"),
    ("capire", "cap", "isc", "avere", "理解する"),
    ("pulire", "pul", "isc", "avere", "掃除する"),
]

VOWEL = {"are": "a", "ere": "e", "ire": "i", "isc": "i"}


def forms(stem, kind):
    """The 48 forms, tense by tense, io to loro; the imperative's io slot is left empty."""
    v = VOWEL[kind]
    fut = stem + ("er" if kind == "are" else v + "r")
    if kind == "are":
        present = ["o", "i", "a", "iamo", "ate", "ano"]
        subj = ["i", "i", "i", "iamo", "iate", "ino"]
        remote = ["ai", "asti", "ò", "ammo", "aste", "arono"]
        imperative = ["", "a", "i", "iamo", "ate", "ino"]
    elif kind == "ere":
        present = ["o", "i", "e", "iamo", "ete", "ono"]
        subj = ["a", "a", "a", "iamo", "iate", "ano"]
        remote = ["ei", "esti", "é", "emmo", "este", "erono"]
        imperative = ["", "i", "a", "iamo", "ete", "ano"]
    elif kind == "ire":
        present = ["o", "i", "e", "iamo", "ite", "ono"]
        subj = ["a", "a", "a", "iamo", "iate", "ano"]
        remote = ["ii", "isti", "ì", "immo", "iste", "irono"]
        imperative = ["", "i", "a", "iamo", "ite", "ano"]
    else:
        present = ["isco", "isci", "isce", "iamo", "ite", "iscono"]
        subj = ["isca", "isca", "isca", "iamo", "iate", "iscano"]
        remote = ["ii", "isti", "ì", "immo", "iste", "irono"]
        imperative = ["", "isci", "isca", "iamo", "ite", "iscano"]
    tenses = [
        [stem + e for e in present],
        [stem + v + e for e in ["vo", "vi", "va", "vamo", "vate", "vano"]],
        [fut + e for e in ["ò", "ai", "à", "emo", "ete", "anno"]],
        [stem + e for e in subj],
        [stem + v + e for e in ["ssi", "ssi", "sse", "ssimo", "ste", "ssero"]],
        [fut + e for e in ["ei", "esti", "ebbe", "emmo", "este", "ebbero"]],
        [stem + e for e in remote],
        [stem + e if e else "" for e in imperative],
    ]
    return [f for tense in tenses for f in tense]


def char_bytes(ch):
    try:
        return ch.encode("cp932")
    except UnicodeEncodeError:
        pass
    code = ord(ch)
    if 0xA0 <= code <= 0x17F:
        # Code page 932 has no accented letters: the user-defined character U+E000 + (code - 0xA0), from F0 40 on.
        index = code - 0xA0
        lead, trail = 0xF0 + index // 188, index % 188
        return bytes([lead, 0x40 + trail + (1 if trail >= 0x3F else 0)])
    return b"?"


def field_bytes(text):
    out = b""
    for ch in text:
        b = char_bytes(ch)
        if len(out) + len(b) > FIELD_BYTES:
            break
        out += b
    return out.ljust(FIELD_BYTES, b" ")


def verb_fields(verb):
    infinitive, stem, kind, auxiliary, meaning = verb
    participle = stem + {"are": "ato", "ere": "uto", "ire": "ito", "isc": "ito"}[kind]
    present_participle = stem + ("ante" if kind == "are" else "ente")
    gerund = stem + ("ando" if kind == "are" else "endo")
    fields = [infinitive, participle, present_participle, auxiliary, gerund] + forms(stem, kind)
    # The imperative's empty io slot holds the Japanese meaning, as a learner's note.
    fields[47] = meaning
    assert len(fields) == RECORD_FIELDS
    return fields


def verb_record(verb):
    record = b"".join(field_bytes(f) for f in verb_fields(verb))
    assert len(record) == RECORD_FIELDS * FIELD_BYTES
    return record


# The CSV header's names, the file format's own: the card's field names.
PRINCIPAL_HEADINGS = ["不定法", "過去分詞", "現在分詞", "助動詞", "ジェルンディオ"]
TENSE_HEADINGS = ["直説法（現在）", "直説法（半過去）", "直説法（未来）", "接続法（現在）", "接続法（半過去）",
                  "条件法（現在）", "直説法（遠過去）", "命令法"]


def csv_bytes(n):
    """What the export writes for the fixture of n records: every field fits, so each is its text."""
    header = PRINCIPAL_HEADINGS + [f"{t} {s + 1}" for t in TENSE_HEADINGS for s in range(6)]
    rows = [",".join(header)]
    texts = [verb_fields(v) for v in VERBS]
    for fields in texts:
        assert all(field_bytes(f).rstrip(b" ") == b"".join(char_bytes(c) for c in f) for f in fields)
    rows += [",".join(texts[i % len(texts)]) for i in range(n)]
    return b"\xef\xbb\xbf" + "".join(r + "\r\n" for r in rows).encode("utf-8")


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def write_fixtures(root, sizes):
    """morvane.dat of n records for each size, and beside it morvane.csv, the CSV that its export writes."""
    records = [verb_record(v) for v in VERBS]
    for n in sizes:
        write_if_changed(root / str(n) / "morvane.dat", b"".join(records[i % len(records)] for i in range(n)))
        write_if_changed(root / str(n) / "morvane.csv", csv_bytes(n))


PRACTICE_SIZE = 32767


def write_practice_fixture(root, generator):
    """<root>/32767-practice: the 32767-record file with a practice record beside it, every form reviewed once (1.67
    million states), written through the store by bench_practicefixture. It takes a while, so it is kept, and written
    again only when the data file or the store's schema changed. Returns (directory, states, bytes of the record)."""
    directory = root / f"{PRACTICE_SIZE}-practice"
    data = (root / str(PRACTICE_SIZE) / "morvane.dat").read_bytes()
    schema = subprocess.run([str(generator), "--schema"], capture_output=True, text=True, check=True).stdout.strip()
    stamp = f"{schema} {hashlib.sha256(data).hexdigest()}"
    stamp_file = directory / "practice.stamp"
    record = directory / "morvane-practice.sqlite"
    kept = stamp_file.read_text().split("\n") if stamp_file.exists() and record.exists() else []
    if not kept or kept[0] != stamp:
        write_if_changed(directory / "morvane.dat", data)
        print(f"writing the practice record of {PRACTICE_SIZE} records (once; about half a minute)", file=sys.stderr)
        done = subprocess.run([str(generator), str(directory / "morvane.dat")], capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"bench_practicefixture failed:\n{done.stdout}{done.stderr}")
        states = re.search(r"states=(\d+)", done.stdout).group(1)
        stamp_file.write_text(f"{stamp}\n{states}\n")
        kept = [stamp, states]
    return directory, int(kept[1]), record.stat().st_size


def run_startup(bench_startup, directory):
    """One process: (in-process startup ms, outside wall ms, peak RSS KiB from /usr/bin/time)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        start = time.perf_counter()
        done = subprocess.run(
            ["/usr/bin/time", "-v", "-o", report.name, str(bench_startup), str(directory)],
            capture_output=True,
            text=True,
        )
        wall = (time.perf_counter() - start) * 1000
        if done.returncode != 0:
            sys.exit(f"bench_startup {directory} failed:\n{done.stdout}{done.stderr}")
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report.read()).group(1))
    inside = float(re.search(r"startup_ms=([\d.]+)", done.stdout).group(1))
    return inside, wall, peak


def run_iconv(path, source="CP932", target="UTF-8"):
    """Milliseconds of iconv over path: by default the data file's code page to UTF-8; into the code page, what it
    cannot hold is left out (-c)."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as sink:
        subprocess.run(["iconv"] + (["-c"] if target == "CP932" else []) + ["-f", source, "-t", target, str(path)],
                       stdout=sink, check=True)
    return (time.perf_counter() - start) * 1000


def run_hello(bench_hello, *arguments):
    """One bare Qt Widgets window from main to painted and idle, in ms: the startup's reference."""
    done = subprocess.run([str(bench_hello), *arguments], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"bench_hello failed:\n{done.stdout}{done.stderr}")
    return float(re.search(r"startup_ms=([\d.]+)", done.stdout).group(1))


def run_lexicon(bench, runs):
    """The lexicon's fill, check and recognition: each first use in a process of its own (ms, medians), then the
    warm ones (µs), and what it keeps resident. A first run makes the table in the user's cache if it is missing."""
    done = subprocess.run([str(bench), "--benchmark_filter=BM_Resident", "--benchmark_format=json"],
                          capture_output=True, text=True, check=True)
    resident = json.loads(done.stdout)["benchmarks"][0]
    if resident.get("error_occurred"):
        return None  # the lexicon is not installed
    first = {"BM_FillFirstUse": [], "BM_FillAfterTyping": [], "BM_CheckFirstUse": [], "BM_RecogniseFirstUse": []}
    for _ in range(runs):
        for name in first:
            done = subprocess.run([str(bench), f"--benchmark_filter=^{name}/", "--benchmark_format=json"],
                                  capture_output=True, text=True, check=True)
            first[name].append(json.loads(done.stdout)["benchmarks"][0]["real_time"])
    done = subprocess.run([str(bench), "--benchmark_filter=^BM_(Fill|Check|Recognise|FillRulesOnly)$",
                           "--benchmark_format=json"], capture_output=True, text=True, check=True)
    warm = {entry["name"]: entry["real_time"] for entry in json.loads(done.stdout)["benchmarks"]}
    counts = {key: resident[key] for key in ["resident_kib", "verbs", "forms", "recognised"]}
    return {name: statistics.median(times) for name, times in first.items()} | warm | counts


def run_search_memory(bench, fixtures, runs):
    """Resident KiB after a search of "a", median of runs processes each, on an empty file and on 32767 records."""
    write_fixtures(fixtures, [0])
    resident = {}
    for n in [0, 32767]:
        values = []
        for _ in range(runs):
            done = subprocess.run([str(bench), str(fixtures / str(n))], capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"bench_searchmemory {n} failed:\n{done.stdout}{done.stderr}")
            found = dict(re.findall(r"(\w+)=(-?\d+)", done.stdout))
            values.append((int(found["rss_started_kib"]), int(found["rss_searched_kib"])))
        resident[n] = (statistics.median(v[0] for v in values), statistics.median(v[1] for v in values))
    return resident


def run_practice(bench, fixtures):
    """The practice at 32767 records with every form reviewed once: median ms of each benchmark, and the counters."""
    done = subprocess.run([str(bench), f"--fixtures={fixtures}", "--benchmark_format=json",
                           "--benchmark_repetitions=3", "--benchmark_display_aggregates_only=true"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"bench_practice failed:\n{done.stdout}{done.stderr}")
    result = {}
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"{entry['name']}: {entry.get('error_message')}")
        if entry.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/iterations:\d+$", "", entry["run_name"])
        result[name] = entry["real_time"]
        for counter in ("states", "db_MB", "fill_s", "created"):
            if counter in entry:
                result[counter] = entry[counter]
    return result


def run_anki(bench):
    """The Anki package of 32767 verbs: median ms of 3 exports, the package's bytes and its notes."""
    done = subprocess.run([str(bench), "--benchmark_filter=/32767", "--benchmark_format=json",
                           "--benchmark_repetitions=3", "--benchmark_display_aggregates_only=true"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"bench_anki failed:\n{done.stdout}{done.stderr}")
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"{entry['name']}: {entry.get('error_message')}")
        if entry.get("aggregate_name") == "median":
            return {"ms": entry["real_time"], "bytes": entry["bytes"], "notes": entry["notes"]}
    sys.exit("bench_anki gave no median")


# The counters of the benchmarks that time a reference in turn with what is compared with it.
PAIRED_COUNTERS = ["ratio", "bare_us", "copy_ms", "export_data", "import_data", "import_csv", "first_iconv",
                   "slowest_iconv"]


def run_benchmarks(bench, fixtures, sizes, smoke, out):
    filters = "|".join(f"/{n}(/|$)" for n in sizes if n in BENCH_SIZES)
    command = [
        str(bench),
        f"--fixtures={fixtures}",
        f"--benchmark_filter=^BM_(Encode|Decode)|({filters})",
        f"--benchmark_out={out}",
        "--benchmark_out_format=json",
        # Repetitions in random order, so a slow spell of the machine falls on every size alike.
        "--benchmark_repetitions=" + ("3" if smoke else "10"),
        "--benchmark_enable_random_interleaving=true",
        # The file keeps every repetition, so an error in any of them is seen.
        "--benchmark_display_aggregates_only=true",
    ]
    if smoke:
        command.append("--benchmark_min_time=0.05")
    subprocess.run(command, check=True, stdout=sys.stderr)
    medians = {}
    for entry in json.loads(pathlib.Path(out).read_text())["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"{entry['name']}: {entry.get('error_message')}")
        if entry.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
            # "BM_TableLoad/10/iterations:10/manual_time" is BM_TableLoad/10 here.
            name = re.sub(r"(/iterations:\d+)?(/(manual|real)_time)?$", "", entry["run_name"])
            medians[name] = entry["real_time"] * scale  # microseconds
            for counter in PAIRED_COUNTERS:
                if counter in entry:
                    medians[f"{name}:{counter}"] = entry[counter]
    return medians


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, type=pathlib.Path)
    parser.add_argument("--smoke", action="store_true", help="small sizes only, no targets")
    parser.add_argument("--runs", type=int, help="startup processes per size (at least 5; 7 by default)")
    args = parser.parse_args()
    runs = args.runs or (3 if args.smoke else 7)
    if not args.smoke:
        runs = max(runs, 5)

    sizes = SMOKE_SIZES if args.smoke else FULL_SIZES
    fixtures = args.build / "fixtures"
    # The program keeps its windows' places from one run to the next: every start measured starts from the first.
    os.environ["XDG_CONFIG_HOME"] = tempfile.mkdtemp(prefix="quindara-bench-config-")
    write_fixtures(fixtures, sizes)
    bench_dir = args.build / "bench"

    practice_dir = None
    if not args.smoke:
        practice_dir, practice_states, practice_bytes = write_practice_fixture(fixtures, bench_dir / "bench_practicefixture")

    # Every reference is timed in turn with what it is compared with (A, B, A, B ...), and a ratio is the median of
    # each pair's (or turn's) ratio, so that a slow spell of the shared machine falls on both sides alike.
    startup = {n: [] for n in sizes}
    wall = {n: [] for n in sizes}
    peak = {n: [] for n in sizes}
    iconv = {n: [] for n in sizes}
    # The CSV import's other reference: iconv from UTF-8 to the code page over the CSV the import reads.
    iconv_csv = {n: [] for n in sizes}
    hello = []
    # The same bare window in the program's faces: what showing them costs any program.
    hello_faces = []
    over_faces = {n: [] for n in sizes}
    over_bare = {n: [] for n in sizes}
    growth = []
    with_practice = []
    over_without_practice = []
    big, small = 32767, 1
    for n in sizes:  # a first untimed round fills the page cache
        run_startup(bench_dir / "bench_startup", fixtures / str(n))
        run_iconv(fixtures / str(n) / "morvane.dat")
        run_iconv(fixtures / str(n) / "morvane.csv", "UTF-8", "CP932")
    if practice_dir:
        run_startup(bench_dir / "bench_startup", practice_dir)
    run_hello(bench_dir / "bench_hello")
    run_hello(bench_dir / "bench_hello", "faces")
    for _ in range(runs):
        for n in sizes:
            # The start, the window in the program's faces and the bare window, one after the other.
            inside, outside, rss = run_startup(bench_dir / "bench_startup", fixtures / str(n))
            faces = run_hello(bench_dir / "bench_hello", "faces")
            bare = run_hello(bench_dir / "bench_hello")
            startup[n].append(inside)
            wall[n].append(outside)
            peak[n].append(rss)
            hello_faces.append(faces)
            hello.append(bare)
            over_faces[n].append(inside / faces)
            over_bare[n].append(inside / bare)
            iconv[n].append(run_iconv(fixtures / str(n) / "morvane.dat"))
            iconv_csv[n].append(run_iconv(fixtures / str(n) / "morvane.csv", "UTF-8", "CP932"))
        if args.smoke:
            continue
        # The growth: the start at 1 and at 32767 records and iconv of the larger file, in a row.
        first = run_startup(bench_dir / "bench_startup", fixtures / str(small))[0]
        last = run_startup(bench_dir / "bench_startup", fixtures / str(big))[0]
        growth.append((last - first) / run_iconv(fixtures / str(big) / "morvane.dat"))
        # The same start with the practice record beside the file, right after the one without it.
        practised = run_startup(bench_dir / "bench_startup", practice_dir)[0]
        with_practice.append(practised)
        over_without_practice.append(practised / last)

    medians = run_benchmarks(bench_dir / "bench_quindara", fixtures, sizes, args.smoke,
                             args.build / "bench-results.json")
    search_memory = None if args.smoke else run_search_memory(bench_dir / "bench_searchmemory", fixtures, runs)
    lexicon = run_lexicon(bench_dir / "bench_lexicon", runs)
    practice = None if args.smoke else run_practice(bench_dir / "bench_practice", fixtures)
    anki = None if args.smoke else run_anki(bench_dir / "bench_anki")

    med = {n: statistics.median(startup[n]) for n in sizes}
    rows = []
    header = ["records", "startup ms", "process ms", "peak MiB", "table load ms", "scroll µs", "scroll+paint µs",
              "load µs", "save µs", "iconv ms"]

    def bench(name, n, divide=1.0):
        value = medians.get(f"{name}/{n}")
        return "—" if value is None else f"{value / divide:.1f}"

    for n in sizes:
        rows.append([
            str(n),
            f"{med[n]:.1f}",
            f"{statistics.median(wall[n]):.1f}",
            f"{statistics.median(peak[n]) / 1024:.1f}",
            bench("BM_TableLoad", n, 1000),
            bench("BM_ScrollMove", n),
            bench("BM_ScrollMovePainted", n),
            bench("BM_LoadCurrentRecord", n),
            bench("BM_SaveCurrentRecord", n),
            f"{statistics.median(iconv[n]):.1f}",
        ])
    widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(header)]
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(c.rjust(w) for c, w in zip(r, widths)) + " |")
    codec = ", ".join(f"{name[3:]} {medians[name] * 1000:.0f} ns" for name in
                      ["BM_EncodeAscii", "BM_EncodeMixed", "BM_DecodeAscii", "BM_DecodeMixed"] if name in medians)
    read = ", ".join(f"{n}: {medians[f'BM_ReadRecord/{n}']:.1f} µs" for n in sizes if f"BM_ReadRecord/{n}" in medians)
    csv = ", ".join(f"{n}: export {medians[f'BM_CsvExport/{n}'] / 1000:.1f} ms, import "
                    f"{medians[f'BM_CsvImport/{n}'] / 1000:.1f} ms" for n in sizes if f"BM_CsvExport/{n}" in medians)
    print(f"\nfield codec (median per field): {codec}")
    print(f"references (median): a bare Qt Widgets window {statistics.median(hello):.1f} ms to painted and idle"
          f" ({statistics.median(hello_faces):.1f} ms in the program's Mincho and Gothic faces);"
          f" iconv of each CSV from UTF-8: " + ", ".join(f"{n}: {statistics.median(iconv_csv[n]):.1f} ms" for n in sizes)
          + (f"; a bare card's step in its MDI subwindow {medians['BM_BareCard/32767']:.1f} µs, a scroll step over it"
             f" timed in turn {medians['BM_ScrollOverBareCard/32767:ratio']:.3f}" if "BM_BareCard/32767" in medians
             else ""))
    print("start over the window in the program's faces and over the bare window, timed in turn (median of the"
          " rounds' ratios): " + ", ".join(f"{n}: {statistics.median(over_faces[n]):.2f} and"
                                           f" {statistics.median(over_bare[n]):.2f}" for n in sizes))
    print(f"CSV (median): {csv}")
    print(f"read record (median): {read}")
    print(f"startup: median of {runs} processes, main to first idle; process ms is the whole process from outside;"
          f" peak from /usr/bin/time -v; benchmarks: median of the repetitions")

    print("\nsearch, from setting the query to the model holding its rows (median ms; first: the first search, which"
          " reads every record):")
    print("| records | first | " + " | ".join(SEARCH_QUERIES) + " | slowest | iconv |")
    for n in sizes:
        if f"BM_Search/{n}/0" not in medians:
            continue
        times = [medians[f"BM_Search/{n}/{i}"] / 1000 for i in range(len(SEARCH_QUERIES))]
        first = medians.get(f"BM_SearchBuild/{n}", 0) / 1000
        print(f"| {n} | {first:.1f} | " + " | ".join(f"{t:.2f}" for t in times) +
              f" | {max(times):.2f} | {statistics.median(iconv[n]):.1f} |")
    if search_memory:
        (empty_started, empty_searched), (big_started, big_searched) = search_memory[0], search_memory[32767]
        print(f"search memory (resident after searching \"a\"): empty file {empty_searched / 1024:.1f} MiB,"
              f" 32767 records {big_searched / 1024:.1f} MiB; the search's own at 32767:"
              f" {(big_searched - big_started) / 1024:.1f} MiB")
    if lexicon:
        print(f"lexicon, first use (median of {runs} processes each): fill {lexicon['BM_FillFirstUse']:.2f} ms,"
              f" after typing the infinitive {lexicon['BM_FillAfterTyping']:.2f} ms, check"
              f" {lexicon['BM_CheckFirstUse']:.2f} ms, search's lexicon row {lexicon['BM_RecogniseFirstUse']:.2f} ms;"
              f" afterwards: fill {lexicon['BM_Fill']:.1f} µs, check {lexicon['BM_Check']:.1f} µs, recognition"
              f" {lexicon['BM_Recognise']:.1f} µs; rules alone {lexicon['BM_FillRulesOnly']:.1f} µs")
        print(f"lexicon table: {lexicon['verbs']:.0f} verbs, {lexicon['forms']:.0f} forms recognised; resident"
              f" {lexicon['resident_kib'] / 1024:.1f} MiB after filling every verb and recognising every form")
    else:
        print("lexicon: apertium-srd-ita is not installed")
    if anki:
        print(f"Anki package of 32767 verbs, {anki['notes'] / 1e6:.2f} million notes and cards:"
              f" {anki['ms'] / 1000:.1f} s, {anki['bytes'] / 1e6:.1f} MB (median of 3)")
    if practice:
        print(f"practice at 32767 records, {practice['states'] / 1e6:.2f} million states ({practice['db_MB']:.0f} MB,"
              f" filled in {practice['fill_s']:.0f} s): 練習 opened and what is due found"
              f" {practice['BM_OpenPracticeWindow']:.1f} ms, a sitting begun {practice['BM_StartSitting']:.1f} ms,"
              f" a group checked and recorded {practice['BM_CheckAndRecordGroup']:.1f} ms (medians of 3 runs)")

    if args.smoke:
        return 0

    checks = []

    def check(name, ok, detail):
        checks.append(ok)
        print(f"{'PASS' if ok else 'FAIL'}  {name}: {detail}")

    def paired(name):
        return medians[f"BM_{name}"]

    print()
    print(f"paired: every ratio below is the median of ratios of runs timed in turn ({runs} rounds of processes;"
          " the benchmarks' turns inside one process, median of the repetitions)")
    reference = statistics.median(iconv[big])
    share = statistics.median(growth)
    check("growth", share <= 0.1,
          f"(startup({big}) - startup({small})) / iconv({big}), each round in a row: {share:.3f} (at most 0.1;"
          f" medians apart {med[big]:.1f} - {med[small]:.1f} ms over {reference:.1f} ms)")
    practised = statistics.median(over_without_practice)
    check("startup with a practice record", practised <= 1.05,
          f"startup({big}, {practice_states / 1e6:.2f} million states) / startup({big}) in a row: {practised:.3f}"
          f" (at most 1.05; {statistics.median(with_practice):.1f} ms)")
    for n, most in ((small, 2.0), (big, 2.3)):
        ratio = statistics.median(over_faces[n])
        check(f"startup over the faces window at {n}", ratio <= most,
              f"startup({n}) / the bare window in the program's faces, in turn: {ratio:.2f} (at most {most};"
              f" {med[n]:.1f} / {statistics.median(hello_faces):.1f} ms; over the bare window"
              f" {statistics.median(over_bare[n]):.2f})")
    scroll_big, scroll_small = medians[f"BM_ScrollMove/{big}"], medians["BM_ScrollMove/10"]
    check("scroll", scroll_big <= 1.2 * scroll_small,
          f"{scroll_big:.1f} µs at {big} / {scroll_small:.1f} µs at 10 = {scroll_big / scroll_small:.2f}"
          f" (at most 1.2)")
    bare, over_card = medians[f"BM_BareCard/{big}"], paired(f"ScrollOverBareCard/{big}:ratio")
    check("scroll over a bare card", over_card <= 1.05,
          f"a scroll step at {big} over a bare card's 53 line edits in an MDI subwindow, in turn: {over_card:.3f}"
          f" (at most 1.05; {scroll_big:.1f} µs and {bare:.1f} µs timed apart)")
    save_big, save_small = medians[f"BM_SaveCurrentRecord/{big}"], medians["BM_SaveCurrentRecord/10"]
    check("save", save_big <= 1.2 * save_small,
          f"{save_big:.1f} µs at {big} / {save_small:.1f} µs at 10 = {save_big / save_small:.2f} (at most 1.2)")
    export_ratio = paired(f"CsvOverIconv/{big}:export_data")
    check("csv export", export_ratio <= 1.0,
          f"export({big}) / iconv of the data file, in turn: {export_ratio:.2f} (at most 1.0)")
    import_data, import_csv = paired(f"CsvOverIconv/{big}:import_data"), paired(f"CsvOverIconv/{big}:import_csv")
    import_big = medians[f"BM_CsvOverIconv/{big}"] / 1000
    check("csv import", import_data <= 1.5,
          f"import({big}) / iconv of the data file, in turn: {import_data:.2f} (at most 1.5; import {import_big:.1f} ms)")
    check("csv import over iconv of the CSV", import_csv <= 2.5,
          f"import({big}) / iconv -c -f UTF-8 -t CP932 of its CSV, in turn: {import_csv:.2f} (at most 2.5)")
    removal, copy = medians[f"BM_RemoveOverSyncedCopy/{big}"] / 1000, paired(f"RemoveOverSyncedCopy/{big}:copy_ms")
    over_copy = paired(f"RemoveOverSyncedCopy/{big}:ratio")
    check("delete", over_copy <= 1.2,
          f"活用形を削除 on record 1 of {big} / dd bs=4M conv=fsync of the file, in turn: {over_copy:.2f} (at most 1.2;"
          f" {removal:.1f} and {copy:.1f} ms)")
    peak_big, peak_small = statistics.median(peak[big]) / 1024, statistics.median(peak[small]) / 1024
    check("memory", peak_big - peak_small <= 24,
          f"peak({big}) - peak({small}) = {peak_big:.1f} - {peak_small:.1f} = {peak_big - peak_small:.1f} MiB"
          f" (at most 24)")
    if lexicon:
        for name, label in [("BM_FillFirstUse", "fill"), ("BM_CheckFirstUse", "check"),
                            ("BM_RecogniseFirstUse", "search's lexicon row")]:
            check(label, lexicon[name] <= 5, f"the first {label} in a fresh process takes {lexicon[name]:.2f} ms"
                  " (at most 5)")
        resident = lexicon["resident_kib"] / 1024
        check("lexicon memory", resident <= 8, f"the lexicon keeps {resident:.1f} MiB resident (at most 8)")
    first_search = paired(f"SearchOverIconv/{big}:first_iconv")
    check("first search", first_search <= 1.0,
          f"the first search at {big} / iconv of the data file, in turn: {first_search:.2f} (at most 1.0;"
          f" {medians[f'BM_SearchOverIconv/{big}'] / 1000:.1f} ms)")
    search_big = max(medians[f"BM_Search/{big}/{i}"] for i in range(len(SEARCH_QUERIES))) / 1000
    slowest = paired(f"SearchOverIconv/{big}:slowest_iconv")
    check("search", slowest <= 0.25 and search_big <= 30,
          f"slowest query at {big} (\"a\") / iconv of the data file, in turn: {slowest:.2f} (at most 0.25); apart"
          f" {search_big:.1f} ms (at most 30)")
    check("anki export", anki["ms"] <= 10000,
          f"32767 verbs, {anki['notes'] / 1e6:.2f} million notes and cards, to an Anki package:"
          f" {anki['ms'] / 1000:.1f} s (at most 10), {anki['bytes'] / 1e6:.1f} MB")
    opened, checked = practice["BM_OpenPracticeWindow"], practice["BM_CheckAndRecordGroup"]
    check("practice open", opened <= 30,
          f"練習 opened and what is due found at {big}, {practice['states'] / 1e6:.2f} million states: {opened:.1f} ms"
          " (at most 30)")
    check("practice check", checked <= 20, f"a group checked and recorded, sync included: {checked:.1f} ms (at most 20)")
    per_state = practice_bytes / practice_states
    check("practice record size", per_state <= 64,
          f"{practice_bytes / 1e6:.0f} MB for {practice_states} states with one logged answer each:"
          f" {per_state:.1f} bytes a state (at most 64)")
    created = practice["created"]
    check("practice window makes no file", created == 0,
          "練習 opened on a collection without a practice record " + ("made its file" if created else "made no file"))
    extra = (search_memory[32767][1] - search_memory[0][1]) / 1024
    check("search memory", extra <= 24, f"resident with the search used, 32767 records over an empty file:"
          f" {extra:.1f} MiB (at most 24)")
    return 0 if all(checks) else 1


if __name__ == "__main__":
    sys.exit(main())
