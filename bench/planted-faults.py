#!/usr/bin/env python3
"""Plants the faults a proofreader marks into the example packs, one fault a copy, and
counts how many of them `verbilo-cli check` finds, by kind, at the word planted.

Written apart from the checks: it knows the kinds of findings and what each kind is
about, not how the program looks for them. A fault that needs something a pack does not
hold (a number, a link, a placeholder) gets it planted into the English text and the
translation alike first, and then spoiled in the translation only.

    bench/planted-faults.py VERBILO_CLI [EXAMPLES_FOLDER]

Prints one line per kind (planted, found), the recall, and the findings of the
untouched packs by kind. Target: recall >= 95 %.
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

ENTRY = re.compile(rb"^(\s*'((?:[^'\\]|\\.)*)'\s*=>\s*')((?:[^'\\]|\\.)*)('.*)$")
ENDS = b".:?!"
SETTINGS = {b"lang_direction", b"lang_encoding", b"lang_identifier"}
PER_KIND = 8  # words of a pack that each plant spoils, one at a time


def read_entries(path):
    """The lines of a file, and for each simple "'key' => 'value'," line its place."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    entries = {}
    for i, line in enumerate(lines):
        m = ENTRY.match(line)
        if m and b"array(" not in line:
            entries.setdefault(m.group(2), i)
    return lines, entries


def value_of(lines, i):
    return ENTRY.match(lines[i]).group(3)


def with_value(lines, i, value):
    m = ENTRY.match(lines[i])
    lines[i] = m.group(1) + value + m.group(4)


def write(path, lines):
    with open(path, "wb") as f:
        f.write(b"\n".join(lines))


def has_letters(value):
    return re.search(rb"[A-Za-z\x80-\xff]", value) is not None


def ends_with_mark(text):
    return text[-1:] != b"" and text[-1] in ENDS


# Each plant takes the English and the local text of a word and answers the two texts
# with the fault in the local one, or None where the word cannot carry it.
def end_punctuation(en, local):
    if ends_with_mark(en) and ends_with_mark(local.rstrip()):
        return en, local.rstrip().rstrip(ENDS).rstrip()
    return None


def whitespace(en, local):
    if b" " in local.strip() and b"  " not in en:
        return en, local.replace(b" ", b"  ", 1)
    return None


def numbers(en, local):
    return b"10 " + en, b"20 " + local


def brackets(en, local):
    return b"[beta] " + en, b"[beta " + local


def doubled_word(en, local):
    first = local.split(b" ")[0]
    if not has_letters(first) or re.search(rb"[%<&{\\]", first):
        return None
    return en, first + b" " + local


# Whether the pack being spoiled is in windows-1252, whose capitals outside ASCII are
# known here; the Arabic script has no letter case.
LATIN1_PACK = False


def start_capital(en, local):
    if not (0x41 <= en[0] <= 0x5A) or not en[1:2].islower():
        return None
    c = local[0]
    if 0x41 <= c <= 0x5A or (LATIN1_PACK and 0xC0 <= c <= 0xDE and c != 0xD7):
        return en, bytes([c + 0x20]) + local[1:]
    return None


def urls(en, local):
    return b"https://example.com/help " + en, b"https://exemple.com/help " + local


def emails(en, local):
    return b"admin@example.com: " + en, b"admin@exemple.com: " + local


def html_attributes(en, local):
    return b'<a href="faq.php">' + en + b"</a>", b'<a href="aide.php">' + local + b"</a>"


def entities(en, local):
    return b"Q&amp;A: " + en, b"Q&A: " + local


def unbalanced_tags(en, local):
    return b"<b>" + en + b"</b>", b"<b>" + local + b"<b>"


def named_placeholders(en, local):
    return b"<username>: " + en, b"<utilisateur>: " + local


def braced_placeholders(en, local):
    return b"{user} " + en, b"{usr} " + local


def placeholders(en, local):
    return b"%s: " + en, local


def emptied(en, local):
    return (en, b"") if local else None


def untranslated(en, local):
    return (en, en) if has_letters(en) and en != local else None


def spaces(en, local):
    return (en, local + b" ") if not en.endswith(b" ") else None


WORD_PLANTS = [
    ("end-punctuation", end_punctuation),
    ("whitespace", whitespace),
    ("numbers", numbers),
    ("brackets", brackets),
    ("doubled-word", doubled_word),
    ("start-capital", start_capital),
    ("addresses", urls),
    ("addresses", emails),
    ("html-attributes", html_attributes),
    ("entities", entities),
    ("unbalanced-tags", unbalanced_tags),
    ("named-placeholders", named_placeholders),
    ("named-placeholders", braced_placeholders),
    ("placeholders", placeholders),
    ("emptied", emptied),
    ("untranslated", untranslated),
    ("spaces", spaces),
]


def check(cli, english, local):
    """(file, key, kind) of each finding."""
    out = subprocess.run([cli, "check", english, local], capture_output=True).stdout
    found = set()
    for line in out.split(b"\n"):
        fields = line.split(b"\t")
        if len(fields) >= 5:
            key = fields[2].split(b"=>", 1)[-1]
            found.add((fields[0].decode(), key, fields[3].decode()))
    return found


def copy_pair(examples, pack, work):
    english = os.path.join(work, "English")
    local = os.path.join(work, pack)
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(os.path.join(examples, "English"), english)
    shutil.copytree(os.path.join(examples, pack), local)
    return english, local


class Tally:
    def __init__(self):
        self.planted = collections.Counter()
        self.found = collections.Counter()
        self.missed = []

    def count(self, kind, hit, where):
        self.planted[kind] += 1
        self.found[kind] += 1 if hit else 0
        if not hit:
            self.missed.append(where + (kind,))


def plant_words(cli, examples, pack, work, tally):
    global LATIN1_PACK
    lines, entries = read_entries(os.path.join(examples, pack, "common.php"))
    LATIN1_PACK = value_of(lines, entries[b"lang_encoding"]).lower() == b"windows-1252"
    files = sorted(f for f in os.listdir(os.path.join(examples, pack)) if f.endswith(".php"))
    for kind, plant in WORD_PLANTS:
        candidates = []
        for name in files:
            en_lines, en_entries = read_entries(os.path.join(examples, "English", name))
            lc_lines, lc_entries = read_entries(os.path.join(examples, pack, name))
            for key in lc_entries:
                if key in en_entries and key not in SETTINGS:
                    en_value = value_of(en_lines, en_entries[key])
                    lc_value = value_of(lc_lines, lc_entries[key])
                    if en_value and lc_value and plant(en_value, lc_value) is not None:
                        candidates.append((name, key))
        # Spread over the files: a word of each in turn.
        place = collections.Counter()
        turns = []
        for name, key in candidates:
            turns.append((place[name], name, key))
            place[name] += 1
        candidates = [(name, key) for _, name, key in sorted(turns)]
        for name, key in candidates[:PER_KIND]:
            english, local = copy_pair(examples, pack, work)
            en_path, lc_path = os.path.join(english, name), os.path.join(local, name)
            en_lines, en_entries = read_entries(en_path)
            lc_lines, lc_entries = read_entries(lc_path)
            en_text, lc_text = plant(value_of(en_lines, en_entries[key]),
                                     value_of(lc_lines, lc_entries[key]))
            with_value(en_lines, en_entries[key], en_text)
            with_value(lc_lines, lc_entries[key], lc_text)
            write(en_path, en_lines)
            write(lc_path, lc_lines)
            hit = (name, key, kind) in check(cli, english, local)
            tally.count(kind, hit, (pack, name, key.decode("latin-1")))


def plant_settings(cli, examples, pack, work, tally):
    # English's identifier, a direction the script contradicts, a code page that cannot
    # read the pack's bytes.
    right_to_left = pack in ("Arabic", "Hebrew", "Persian", "Urdu")
    for kind, key, value in [("english-settings", b"lang_identifier", b"en"),
                             ("english-settings", b"lang_direction",
                              b"ltr" if right_to_left else b"rtl"),
                             ("undecodable-bytes", b"lang_encoding", b"UTF-8")]:
        english, local = copy_pair(examples, pack, work)
        path = os.path.join(local, "common.php")
        lines, entries = read_entries(path)
        with_value(lines, entries[key], value)
        write(path, lines)
        results = check(cli, english, local)
        hit = any(k == kind and (kind != "english-settings" or fk == key) for _, fk, k in results)
        tally.count(kind, hit, (pack, "common.php", key.decode()))


def plant_inconsistent(cli, examples, pack, work, tally):
    # A second word takes the English text of several words of a first one and keeps its
    # own translation.
    english, local = copy_pair(examples, pack, work)
    path = os.path.join(english, "common.php")
    lines, entries = read_entries(path)
    multi = [k for k in entries if k not in SETTINGS and b" " in value_of(lines, entries[k])]
    others = [k for k in entries if k not in SETTINGS and k not in multi]
    for first, second in list(zip(multi, others))[:PER_KIND // 2]:
        english, local = copy_pair(examples, pack, work)
        lines, entries = read_entries(path)
        with_value(lines, entries[second], value_of(lines, entries[first]))
        write(path, lines)
        hit = ("common.php", second, "inconsistent") in check(cli, english, local)
        tally.count("inconsistent", hit, (pack, "common.php", second.decode()))


def main():
    cli = os.path.abspath(sys.argv[1])
    examples = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples")
    # The translations beside English (not the older release's folder of packs).
    packs = [p for p in sorted(os.listdir(examples))
             if p != "English" and os.path.isfile(os.path.join(examples, p, "common.php"))]
    tally = Tally()
    with tempfile.TemporaryDirectory(prefix="verbilo-planted-") as top:
        work = os.path.join(top, "pair")
        for pack in packs:
            plant_words(cli, examples, pack, work, tally)
            plant_settings(cli, examples, pack, work, tally)
            plant_inconsistent(cli, examples, pack, work, tally)

        print("Faults planted into the example packs (%s), one a copy:" % ", ".join(packs))
        for kind in sorted(tally.planted):
            print("  %-20s %3d planted  %3d found" % (kind, tally.planted[kind], tally.found[kind]))
        for where in tally.missed:
            print("  missed: %s %s %s %s" % where)
        total = sum(tally.planted.values())
        hits = sum(tally.found.values())
        recall = 100.0 * hits / total if total else 0.0
        print("  recall: %d of %d, %.1f %%" % (hits, total, recall))
        print("  target: recall >= 95 %% -> %s" % ("PASS" if recall >= 95.0 else "FAIL"))

        print("\nFindings on the untouched example packs, by kind:")
        for pack in packs:
            english, local = copy_pair(examples, pack, work)
            kinds = collections.Counter(k for _, _, k in check(cli, english, local))
            print("  %s: %s" % (pack, ", ".join("%s %d" % kv for kv in sorted(kinds.items()))
                                or "none"))
    return 0 if recall >= 95.0 else 1


if __name__ == "__main__":
    sys.exit(main())
