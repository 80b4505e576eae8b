#!/usr/bin/env python3
"""Converts public average odds into the odds texts of the project's tests.

Input (CSV, UTF-8, from official result pages via a public scraping project):
  train_match_odds.csv  playid,host,guest,result,... the latest ("new_") mean
                        European odds of the bookmakers, one row per match in
                        ticket order; a void match has no row
  foot_his_result.csv   index,time,r1..r14  the results ("*" for a void match)

Output (ASCII, CR LF), byte for byte the same on every run:
  average_odds.txt  per issue, oldest first: LotIssue TAB Result TAB odds text
                    (home, draw and away odds of the 14 matches, each followed
                    by "#"; a void match is "-###")
An issue whose rows do not line up with its result is left out.

Usage: convert_odds.py SOURCE_DIR OUTPUT_FILE
"""

import csv
import sys
from collections import OrderedDict
from pathlib import Path

MATCHES = 14


def issue_text(index):
    """5014 -> 2005014, 26029 -> 2026029."""
    number = int(index)
    return "%d%03d" % (2000 + number // 1000, number % 1000)


def main():
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    results = {}
    with open(source / "foot_his_result.csv", encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            results[row["index"]] = "".join(row["r%d" % i] for i in range(1, MATCHES + 1))
    issues = OrderedDict()
    with open(source / "train_match_odds.csv", encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            issues.setdefault(row["playid"], []).append(row)
    lines = []
    for playid, rows in issues.items():
        result = results.get(playid)
        if result is None or len(result) != MATCHES:
            continue
        played = [i for i, code in enumerate(result) if code != "*"]
        if len(played) != len(rows) or any(result[i] != r["result"] for i, r in zip(played, rows)):
            continue
        odds = ["-###"] * MATCHES
        for i, r in zip(played, rows):
            odds[i] = "".join(r["new_od%s,mean" % k] + "#" for k in "wdl")
        lines.append((issue_text(playid), result, "".join(odds)))
    lines.sort()
    with open(output, "wb") as f:
        for issue, result, odds in lines:
            f.write(("%s\t%s\t%s\r\n" % (issue, result, odds)).encode("ascii"))
    print("%d issues" % len(lines), file=sys.stderr)


if __name__ == "__main__":
    main()
