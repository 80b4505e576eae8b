#!/usr/bin/env python3
"""Converts the public draw results into the files a new program folder starts with.

Input (CSV, UTF-8, from official result pages via a public scraping project):
  foot_his_result.csv  index,time,r1..r14   one row per issue
  foot_play_info.csv   playid,host,guest,... the matches of an issue in ticket order

Output (GBK, CR LF), written byte for byte the same on every run:
  draw_records.txt   the draw-record text of the maintenance window:
                     "[中国足球胜负彩票]", then per issue, oldest first,
                     LotIssue, EndTime, Result separated by two spaces; the
                     sales and prize fields that follow in the format are not
                     in the source and are left off, so that the program
                     stores them as unknown
  match_records.txt  "[中国足球胜负彩票对阵表]", then per match
                     LotIssue TAB ItemID TAB HostTeam TAB VisitTeam

Usage: convert_draws.py SOURCE_DIR OUTPUT_DIR [OUTPUT_DIR ...]
"""

import csv
import re
import sys
from collections import OrderedDict
from pathlib import Path

LOTTERY_NAME = "中国足球胜负彩票"
MATCHES = 14

# Team names whose digits belong to the name, not to a league ranking.
NAMES_WITH_DIGITS = ("沙尔克04", "汉诺威96")

WORLD_RANK = re.compile(r"\[世\d+\]")
LEADING_DIGITS = re.compile(r"^\d+")
TRAILING_DIGITS = re.compile(r"\d+$")


def issue_number(index: str) -> str:
    """5014 -> "2005014", 26029 -> "2026029"."""
    if not index.isdigit() or not 4 <= len(index) <= 5:
        raise ValueError(f"issue index {index!r} is not a number of 4 or 5 digits")
    return "20" + index.zfill(5)


def clean_team(name: str, home: bool) -> str:
    """Strips the ranking the result pages print beside a team: "[世51]11马里" is
    "马里", the home team's rank comes before its name ("3赫塔"), the away
    team's after it ("弗赖堡1", "沙尔克0412")."""
    name = WORLD_RANK.sub("", name).strip()
    for kept in NAMES_WITH_DIGITS:
        rest = name[: -len(kept)] if home and name.endswith(kept) else None
        if not home and name.startswith(kept):
            rest = name[len(kept):]
        if rest is not None and (rest == "" or rest.isdigit()):
            return kept
    name = (LEADING_DIGITS if home else TRAILING_DIGITS).sub("", name)
    return name.strip()


def read_draws(source: Path):
    draws = {}
    with open(source / "foot_his_result.csv", encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            issue = issue_number(row["index"].strip())
            date = row["time"].strip()
            if not re.fullmatch(r"\d{4}-\d{2}-\d{2}", date):
                raise ValueError(f"issue {issue}: date {date!r}")
            result = "".join(row[f"r{i}"].strip() for i in range(1, MATCHES + 1))
            if len(result) != MATCHES or any(c not in "310*" for c in result):
                raise ValueError(f"issue {issue}: result {result!r}")
            if issue in draws:
                raise ValueError(f"issue {issue} appears twice")
            draws[issue] = (date, result)
    return draws


def read_matches(source: Path, draws):
    """The matches of each issue with their ticket positions. The pages leave
    out void matches ("*" in the result): an issue with fewer than 14 rows has
    its rows on the positions that are not void, in order."""
    rows_of = OrderedDict()
    with open(source / "foot_play_info.csv", encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            issue = issue_number(row["playid"].strip())
            home = clean_team(row["host"], True)
            away = clean_team(row["guest"], False)
            if not home or not away:
                continue  # a placeholder, not a match
            rows_of.setdefault(issue, []).append((home, away, row["result"].strip()))
    matches = []
    for issue, rows in rows_of.items():
        if issue not in draws:
            raise ValueError(f"matches of issue {issue}, which has no draw")
        result = draws[issue][1]
        if len(rows) == MATCHES:
            positions = list(range(1, MATCHES + 1))
        else:
            positions = [i + 1 for i, c in enumerate(result) if c != "*"]
            if len(positions) != len(rows):
                raise ValueError(f"issue {issue}: {len(rows)} matches, result {result}")
        for position, (home, away, code) in zip(positions, rows):
            drawn = result[position - 1]
            if code in ("3", "1", "0") and drawn != "*" and code != drawn:
                raise ValueError(f"issue {issue} match {position}: {code} against {result}")
            matches.append((issue, position, home, away))
    matches.sort(key=lambda m: (m[0], m[1]))
    return matches


def write_gbk(path: Path, lines):
    data = "".join(line + "\r\n" for line in lines).encode("gbk")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    source = Path(argv[1])
    draws = read_draws(source)
    matches = read_matches(source, draws)
    draw_lines = [f"[{LOTTERY_NAME}]"]
    for issue in sorted(draws):
        date, result = draws[issue]
        draw_lines.append("  ".join([issue, date, result]))
    match_lines = [f"[{LOTTERY_NAME}对阵表]"]
    for issue, position, home, away in matches:
        match_lines.append("\t".join([issue, str(position), home, away]))
    for out in argv[2:]:
        write_gbk(Path(out) / "draw_records.txt", draw_lines)
        write_gbk(Path(out) / "match_records.txt", match_lines)
    issues = len({m[0] for m in matches})
    print(f"{len(draws)} issues, {len(matches)} matches of {issues} issues", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
