#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the fixtures, runs the benchmarks and prints one table with the targets (called by scripts/bench)."""

import argparse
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
        for counter in ("states", "db_MB", "fill_s"):
            if counter in entry:
                result[counter] = entry[counter]
    return result


def mad(values):
    m = statistics.median(values)
    return statistics.median(abs(v - m) for v in values)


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
            if "ratio" in entry:
                medians[name + ":ratio"] = entry["ratio"]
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

    # Startup and the iconv reference in rounds over every size, so both see the same machine.
    startup = {n: [] for n in sizes}
    wall = {n: [] for n in sizes}
    peak = {n: [] for n in sizes}
    iconv = {n: [] for n in sizes}
    # The CSV import's other reference: iconv from UTF-8 to the code page over the CSV the import reads.
    iconv_csv = {n: [] for n in sizes}
    hello = []
    # The same bare window in the program's faces: what showing them costs any program.
    hello_faces = []
    for n in sizes:  # a first untimed round fills the page cache
        run_startup(bench_dir / "bench_startup", fixtures / str(n))
        run_iconv(fixtures / str(n) / "morvane.dat")
        run_iconv(fixtures / str(n) / "morvane.csv", "UTF-8", "CP932")
    run_hello(bench_dir / "bench_hello")
    for _ in range(runs):
        for n in sizes:
            inside, outside, rss = run_startup(bench_dir / "bench_startup", fixtures / str(n))
            startup[n].append(inside)
            wall[n].append(outside)
            peak[n].append(rss)
            iconv[n].append(run_iconv(fixtures / str(n) / "morvane.dat"))
            iconv_csv[n].append(run_iconv(fixtures / str(n) / "morvane.csv", "UTF-8", "CP932"))
            hello.append(run_hello(bench_dir / "bench_hello"))
            hello_faces.append(run_hello(bench_dir / "bench_hello", "faces"))

    medians = run_benchmarks(bench_dir / "bench_quindara", fixtures, sizes, args.smoke,
                             args.build / "bench-results.json")
    search_memory = None if args.smoke else run_search_memory(bench_dir / "bench_searchmemory", fixtures, runs)
    lexicon = run_lexicon(bench_dir / "bench_lexicon", runs)
    practice = None if args.smoke else run_practice(bench_dir / "bench_practice", fixtures)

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
          + (f"; a bare card's step {medians['BM_BareCard/32767']:.1f} µs, a scroll step over it timed in turn"
             f" {medians['BM_ScrollOverBareCard/32767:ratio']:.3f}" if "BM_BareCard/32767" in medians else ""))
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
    if practice:
        print(f"practice at 32767 records, {practice['states'] / 1e6:.2f} million states ({practice['db_MB']:.0f} MB,"
              f" filled in {practice['fill_s']:.0f} s): 練習 opened and what is due found"
              f" {practice['BM_OpenPracticeWindow']:.1f} ms, a sitting begun {practice['BM_StartSitting']:.1f} ms,"
              f" a group checked and recorded {practice['BM_CheckAndRecordGroup']:.1f} ms (medians of 3 runs)")

    if args.smoke:
        return 0

    big, small, mid = 32767, 1, 1000
    checks = []

    def check(name, ok, detail):
        checks.append(ok)
        print(f"{'PASS' if ok else 'FAIL'}  {name}: {detail}")

    print()
    reference = statistics.median(iconv[big])
    ratio = (med[big] - med[small]) / reference
    check("startup", ratio <= 1.0,
          f"(startup({big}) - startup({small})) / iconv({big}) = ({med[big]:.1f} - {med[small]:.1f}) / "
          f"{reference:.1f} = {ratio:.2f} (at most 1.0, aim 0.5)")
    scroll_big, scroll_small = medians[f"BM_ScrollMove/{big}"], medians["BM_ScrollMove/10"]
    check("scroll", scroll_big <= 1.2 * scroll_small,
          f"{scroll_big:.1f} µs at {big} / {scroll_small:.1f} µs at 10 = {scroll_big / scroll_small:.2f}"
          f" (at most 1.2)")
    bare, paired = medians[f"BM_BareCard/{big}"], medians[f"BM_ScrollOverBareCard/{big}:ratio"]
    check("scroll over a bare card", paired <= 1.1,
          f"a scroll step at {big} over a bare card's 53 line edits, timed in turn: {paired:.3f} (at most 1.1;"
          f" {scroll_big:.1f} µs and {bare:.1f} µs timed apart)")
    save_big, save_small = medians[f"BM_SaveCurrentRecord/{big}"], medians["BM_SaveCurrentRecord/10"]
    check("save", save_big <= 1.2 * save_small,
          f"{save_big:.1f} µs at {big} / {save_small:.1f} µs at 10 = {save_big / save_small:.2f} (at most 1.2)")
    export_big, import_big = medians[f"BM_CsvExport/{big}"] / 1000, medians[f"BM_CsvImport/{big}"] / 1000
    check("csv export", export_big <= reference,
          f"export({big}) / iconv({big}) = {export_big:.1f} / {reference:.1f} = {export_big / reference:.2f} (at most 1.0)")
    check("csv import", import_big <= 1.5 * reference,
          f"import({big}) / iconv({big}) = {import_big:.1f} / {reference:.1f} = {import_big / reference:.2f}"
          f" (at most 1.5; it was 3.0)")
    csv_reference = statistics.median(iconv_csv[big])
    check("csv import over iconv of the CSV", import_big <= 2.5 * csv_reference,
          f"import({big}) / iconv -c -f UTF-8 -t CP932 of its CSV = {import_big:.1f} / {csv_reference:.1f} ="
          f" {import_big / csv_reference:.2f} (at most 2.5)")
    removal, copy = medians[f"BM_RemoveFirstRecord/{big}"] / 1000, medians[f"BM_CopyFile/{big}"] / 1000
    check("delete", removal <= 3 * copy,
          f"活用形を削除 on record 1 of {big} / cp of the file = {removal:.1f} / {copy:.1f} ms = {removal / copy:.2f}"
          f" (at most 3)")
    reference_hello = statistics.median(hello)
    for n in (small, big):
        check(f"startup over hello-world at {n}", med[n] <= 1.8 * reference_hello,
              f"startup({n}) / a bare Qt Widgets window = {med[n]:.1f} / {reference_hello:.1f} ="
              f" {med[n] / reference_hello:.2f} (at most 1.8)")
    peak_big, peak_small = statistics.median(peak[big]) / 1024, statistics.median(peak[small]) / 1024
    check("memory", peak_big - peak_small <= 24,
          f"peak({big}) - peak({small}) = {peak_big:.1f} - {peak_small:.1f} = {peak_big - peak_small:.1f} MiB"
          f" (at most 24)")
    # Startup at 1000 records differs from startup at 1 by a few milliseconds, about as much as two runs of one size
    # differ, so the 1000-record side is allowed the runs' own spread: three median absolute deviations of each
    # size, and never less than 1 ms.
    slack = max(1.0, 3 * (mad(startup[small]) + mad(startup[mid])))
    per_big = (med[big] - med[small]) / (big - small)
    per_mid = (med[mid] - med[small]) / (mid - small)
    allowed = (med[mid] - med[small] + slack) / (mid - small)
    check("growth", per_big <= allowed,
          f"{per_big * 1000:.2f} µs per record at {big}, {per_mid * 1000:.2f} µs at {mid}"
          f" (+ {slack:.1f} ms spread: at most {allowed * 1000:.2f})")
    if lexicon:
        for name, label in [("BM_FillFirstUse", "fill"), ("BM_CheckFirstUse", "check"),
                            ("BM_RecogniseFirstUse", "search's lexicon row")]:
            check(label, lexicon[name] <= 5, f"the first {label} in a fresh process takes {lexicon[name]:.2f} ms"
                  " (at most 5)")
        resident = lexicon["resident_kib"] / 1024
        check("lexicon memory", resident <= 8, f"the lexicon keeps {resident:.1f} MiB resident (at most 8)")
    search_big = max(medians[f"BM_Search/{big}/{i}"] for i in range(len(SEARCH_QUERIES))) / 1000
    check("search", search_big <= 0.25 * reference and search_big <= 30,
          f"slowest query at {big}: {search_big:.1f} ms (at most 0.25 × iconv = {0.25 * reference:.1f} ms, and 30 ms)")
    opened, checked = practice["BM_OpenPracticeWindow"], practice["BM_CheckAndRecordGroup"]
    check("practice open", opened <= 100, f"練習 opened and what is due found at {big}: {opened:.1f} ms (at most 100)")
    check("practice check", checked <= 20, f"a group checked and recorded, sync included: {checked:.1f} ms (at most 20)")
    extra = (search_memory[32767][1] - search_memory[0][1]) / 1024
    check("search memory", extra <= 24, f"resident with the search used, 32767 records over an empty file:"
          f" {extra:.1f} MiB (at most 24)")
    return 0 if all(checks) else 1


if __name__ == "__main__":
    sys.exit(main())
