#!/usr/bin/env python3
"""Builds the quiz's localisation table, assets/localization/questions.json, from the
hand-written source tools/quiz_questions.txt, and checks the source on the way.

    python3 tools/quiz_table.py           # check the source and write the table
    python3 tools/quiz_table.py --check   # check the source and that the table is up to date

Source format (UTF-8): a line "[Topic]" starts a topic; an entry is one line per shipped
language, "en: question | right | wrong | wrong | wrong"; entries are separated by blank lines;
lines starting with "#" are comments. The shipped languages (codes, names and order) are those
of assets/localization/loading.json, so every table of the folder declares them alike.

Each entry becomes five consecutive terms - key_QNNN (the question), key_QNNN_Right,
key_QNNN_Wrong1..3 - which is the group of five the quiz reads, in that order.
"""

import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "tools", "quiz_questions.txt")
OUTPUT = os.path.join(ROOT, "assets", "localization", "questions.json")
LANGUAGES_FROM = os.path.join(ROOT, "assets", "localization", "loading.json")

# The panel wraps a question onto its label and fits an answer on one button line.
MAX_QUESTION = 90
MAX_ANSWER = 24
SUFFIXES = ("", "_Right", "_Wrong1", "_Wrong2", "_Wrong3")
CATEGORY = "Quiz"


class SourceError(Exception):
    pass


def normalized(text):
    return re.sub(r"\s+", " ", text).strip().casefold()


def read_languages():
    with open(LANGUAGES_FROM, encoding="utf-8") as f:
        return json.load(f)["languages"]


def parse(path, codes):
    entries = []  # (line, topic, {code: [question, right, wrong, wrong, wrong]})
    errors = []
    topic = None
    current = None

    def close():
        nonlocal current
        if current is None:
            return
        line, texts = current
        missing = [c for c in codes if c not in texts]
        if missing:
            errors.append(f"{path}:{line}: entry lacks language(s) {', '.join(missing)}")
        else:
            entries.append((line, topic, texts))
        current = None

    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").strip()
            if line.startswith("#"):
                continue
            if not line:
                close()
                continue
            header = re.fullmatch(r"\[(.+)\]", line)
            if header:
                close()
                topic = header.group(1).strip()
                continue
            match = re.fullmatch(r"([a-z]{2}):\s*(.*)", line)
            if not match:
                errors.append(f"{path}:{number}: neither a topic, a comment nor a language line")
                continue
            code, body = match.groups()
            if code not in codes:
                errors.append(f"{path}:{number}: language \"{code}\" is not shipped")
                continue
            if topic is None:
                errors.append(f"{path}:{number}: entry before the first [Topic]")
            if current is None:
                current = (number, {})
            if code in current[1]:
                errors.append(f"{path}:{number}: second \"{code}\" line in one entry")
            current[1][code] = [part.strip() for part in body.split("|")]
    close()
    return entries, errors


def validate(entries, codes, path):
    errors = []
    seen = {code: {} for code in codes}
    for line, _, texts in entries:
        where = f"{path}:{line}"
        for code in codes:
            parts = texts[code]
            if len(parts) != 5:
                errors.append(f"{where}: {code}: {len(parts)} fields, want question and four answers")
                continue
            if any(not part for part in parts):
                errors.append(f"{where}: {code}: empty text")
            question, answers = parts[0], parts[1:]
            if len(question) > MAX_QUESTION:
                errors.append(f"{where}: {code}: question has {len(question)} characters (max {MAX_QUESTION})")
            if not question.endswith("?"):
                errors.append(f"{where}: {code}: question does not end with \"?\"")
            if code == "es" and "¿" not in question:
                errors.append(f"{where}: es: question has no opening \"¿\"")
            for answer in answers:
                if len(answer) > MAX_ANSWER:
                    errors.append(f"{where}: {code}: answer \"{answer}\" has {len(answer)} characters (max {MAX_ANSWER})")
            if len({normalized(p) for p in parts}) != 5:
                errors.append(f"{where}: {code}: two of the five texts are the same")
            key = normalized(question)
            if key in seen[code]:
                errors.append(f"{where}: {code}: same question as line {seen[code][key]}")
            seen[code].setdefault(key, line)
        source_question = normalized(texts[codes[0]][0])
        for code in codes[1:]:
            if normalized(texts[code][0]) == source_question:
                errors.append(f"{where}: {code}: question is the {codes[0]} text, not a translation")
    return errors


def render(entries, languages):
    codes = [language["code"] for language in languages]
    width = len(str(len(entries)))
    width = max(width, 3)
    lines = ["{", '    "languages": [']
    lines.append(",\n".join(
        f'        {{"code": {json.dumps(l["code"])}, "name": {json.dumps(l["name"], ensure_ascii=False)}}}'
        for l in languages))
    lines.append("    ],")
    lines.append('    "terms": [')
    terms = []
    for index, (_, _, texts) in enumerate(entries, 1):
        stem = f"key_Q{index:0{width}d}"
        for position, suffix in enumerate(SUFFIXES):
            translations = ", ".join(
                f"{json.dumps(code)}: {json.dumps(texts[code][position], ensure_ascii=False)}" for code in codes)
            terms.append(f'        {{"name": "{stem}{suffix}", "category": "{CATEGORY}", '
                         f'"translations": {{{translations}}}}}')
    lines.append(",\n".join(terms))
    lines.append("    ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="do not write; fail when the committed table differs from the source")
    args = parser.parse_args()

    languages = read_languages()
    codes = [language["code"] for language in languages]
    shown = os.path.relpath(SOURCE, ROOT)
    entries, errors = parse(SOURCE, codes)
    errors += validate(entries, codes, shown)
    if errors:
        print("\n".join(errors), file=sys.stderr)
        print(f"quiz_table: {len(errors)} fault(s) in {shown}", file=sys.stderr)
        return 1

    text = render(entries, languages)
    # The table must parse as the JSON it claims to be.
    json.loads(text)
    topics = {}
    for _, topic, _ in entries:
        topics[topic] = topics.get(topic, 0) + 1
    summary = ", ".join(f"{topic} {count}" for topic, count in topics.items())
    output = os.path.relpath(OUTPUT, ROOT)
    if args.check:
        try:
            with open(OUTPUT, encoding="utf-8") as f:
                committed = f.read()
        except OSError as error:
            print(f"quiz_table: cannot read {output}: {error}", file=sys.stderr)
            return 1
        if committed != text:
            print(f"quiz_table: {output} is not built from {shown}; run tools/quiz_table.py", file=sys.stderr)
            return 1
        print(f"quiz_table: {output} matches {shown}: {len(entries)} questions ({summary})")
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"quiz_table: wrote {len(entries)} questions to {output} ({summary})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
