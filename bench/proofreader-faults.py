#!/usr/bin/env python3
"""A second, independent count of how many proofreader's faults `verbilo-cli check` finds.

Written by someone who never read the checks' code, from the list of kinds alone: it
spoils one word of a language pack at a time, the way a hurried translator or a careless
search and replace would, and asks `check --only KIND` whether that word is reported.
Where a fault needs something the word lacks (a number, a link, a placeholder), the same
thing is first added to the English text and the translation alike, and then spoiled in
the translation only. A word that already has a finding of the kind is left out, so only
what the planting caused is counted.

    bench/proofreader-faults.py VERBILO_CLI [ENGLISH LOCAL]...

Without folders it plants into the example packs (French, Arabic, the older French).
Prints planted and found by fault, and the recall. Target: recall >= 95 %.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

ENTRY = re.compile(r"^(\s*'((?:[^'\\]|\\.)*)'\s*=>\s*')((?:[^'\\]|\\.)*)('\s*,.*)$")
SETTINGS = ("lang_direction", "lang_encoding", "lang_identifier")


def code_page(folder):
    with open(os.path.join(folder, "common.php"), "rb") as f:
        m = re.search(rb"'lang_encoding'\s*=>\s*'([^']*)'", f.read())
    name = m.group(1).decode("ascii") if m else "utf-8"
    return {"iso-8859-1": "latin-1"}.get(name.lower(), name)


def php_files(folder):
    return sorted(n for n in os.listdir(folder) if n.lower().endswith(".php"))


class Pack:
    """The lines of one folder's files, decoded, with the place of each simple entry."""

    def __init__(self, folder):
        self.folder = folder
        self.encoding = code_page(folder)
        self.lines = {}
        self.entries = {}  # (file, key) -> line index
        for name in php_files(folder):
            with open(os.path.join(folder, name), "rb") as f:
                text = f.read().decode(self.encoding, errors="surrogateescape")
            self.lines[name] = text.split("\n")
            for i, line in enumerate(self.lines[name]):
                m = ENTRY.match(line)
                if m and "array(" not in line:
                    self.entries.setdefault((name, m.group(2)), i)

    def value(self, place):
        return ENTRY.match(self.lines[place[0]][self.entries[place]]).group(3)

    def written(self, place, value, raw_line=None):
        """This pack's file of `place` as bytes, with the entry's value (or line) replaced."""
        name, _ = place
        lines = list(self.lines[name])
        i = self.entries[place]
        if raw_line is not None:
            lines[i] = raw_line
        else:
            m = ENTRY.match(lines[i])
            lines[i] = m.group(1) + value + m.group(4)
        return "\n".join(lines).encode(self.encoding, errors="surrogateescape")


def starts_upper(text):
    return bool(text) and text[0].isalpha() and text[0].isupper()


def first_word(text):
    """The first word when it is a whole one (no apostrophe, digit or sign in it)."""
    word = text.split(" ", 1)[0]
    whole = len(word) > 1 and all(c.isalpha() or unicodedata.category(c) == "Mn" for c in word)
    # French doubles these pronouns on purpose (vous vous trompez).
    return word if whole and word.lower() not in ("vous", "nous") else None


# Each fault: (name, kind it must be reported as, planter). A planter takes the English
# text and the translation and returns (English, spoiled translation), or None when the
# word offers no place for that fault.
def faults():
    def drop_stop(en, lo):
        en, lo = en.rstrip(), lo.rstrip()
        if not en.endswith("."):
            en, lo = en + ".", lo + "."
        return en, lo[:-1] if lo.endswith(".") else None

    def stop_to_colon(en, lo):
        en, lo = drop_stop(en, lo) or (None, None)
        return (en, lo + ":") if en else None

    def lose_question(en, lo):
        return en.rstrip(".") + "?", lo.rstrip(" .?")

    def ellipsis_lost(en, lo):
        return en.rstrip(".") + "...", lo.rstrip(" .")

    def double_space(en, lo):
        return (en, lo.replace(" ", "  ", 1)) if " " in lo and "  " not in en else None

    def emptied(en, lo):
        return (en, "") if lo else None

    def number_changed(en, lo):
        return en + " (10)", lo + " (12)"

    def number_lost(en, lo):
        return en + " 25", lo

    def bracket_lost(en, lo):
        return en + " (1)", lo + " (1"

    def doubled(en, lo):
        w = first_word(lo)
        return (en, w + " " + lo) if w and not en.lower().startswith(w.lower() + " ") else None

    def capital_lost(en, lo):
        if not (starts_upper(en) and starts_upper(lo)):
            return None
        return en, lo[0].lower() + lo[1:]

    def url_changed(en, lo):
        return en + " https://forum.example.org/rules", lo + " https://forum.exemple.org/rules"

    def mail_changed(en, lo):
        return en + " admin@example.org", lo + " admin@example.com"

    def link_target(en, lo):
        return en + ' <a href="help.php">?</a>', lo + ' <a href="aide.php">?</a>'

    def entity_broken(en, lo):
        return en + " Q&amp;A", lo + " Q&A"

    def tags_lost(en, lo):
        return "<strong>" + en + "</strong>", lo

    def tag_unclosed(en, lo):
        return "<em>" + en + "</em>", "<em>" + lo + "<em>"

    def brace_renamed(en, lo):
        return en + " {username}", lo + " {utilisateur}"

    def angle_renamed(en, lo):
        return en + " <board_title>", lo + " <titre_forum>"

    def printf_lost(en, lo):
        return en + " %s", lo

    def printf_changed(en, lo):
        return en + " %d", lo + " %s"

    def question_made_stop(en, lo):
        return en.rstrip(".") + "?", lo.rstrip(" .?") + "."

    def digit_changed(en, lo):
        return en + " 1999", lo + " 1989"

    def untranslated(en, lo):
        return (en, en) if re.search(r"[A-Za-z]{3}", en) and lo != en else None

    return [
        ("final full stop dropped", "end-punctuation", drop_stop),
        ("full stop made a colon", "end-punctuation", stop_to_colon),
        ("question mark dropped", "end-punctuation", lose_question),
        ("ellipsis dropped", "end-punctuation", ellipsis_lost),
        ("doubled space", "whitespace", double_space),
        ("text emptied", "emptied", emptied),
        ("number changed", "numbers", number_changed),
        ("number lost", "numbers", number_lost),
        ("closing bracket lost", "brackets", bracket_lost),
        ("word doubled", "doubled-word", doubled),
        ("capital lost", "start-capital", capital_lost),
        ("URL changed", "addresses", url_changed),
        ("e-mail address changed", "addresses", mail_changed),
        ("link target changed", "html-attributes", link_target),
        ("entity broken", "entities", entity_broken),
        ("tags lost", "html-tags", tags_lost),
        ("tag left open", "unbalanced-tags", tag_unclosed),
        ("{name} renamed", "named-placeholders", brace_renamed),
        ("<name> renamed", "named-placeholders", angle_renamed),
        ("printf placeholder lost", "placeholders", printf_lost),
        ("printf placeholder changed", "placeholders", printf_changed),
        ("left in English", "untranslated", untranslated),
        ("question mark made a stop", "end-punctuation", question_made_stop),
        ("digit changed", "numbers", digit_changed),
    ]


# Forms a reviewer accepts: each must leave the word without a finding of the kind.
def accepted_forms():
    return [
        ("numbered placeholders swapped", "placeholders",
         lambda en, lo: (en + " %1$s %2$s", lo + " %2$s %1$s")),
        ("French space before ?", "end-punctuation",
         lambda en, lo: (en.rstrip(".") + "?", lo.rstrip(" .?") + " ?")),
        ("French space before :", "end-punctuation",
         lambda en, lo: (en.rstrip(".") + ":", lo.rstrip(" .:") + " :")),
        ("numbers moved", "numbers", lambda en, lo: (en + " 3 of 7", lo + " 7 : 3")),
        ("brackets kept", "brackets", lambda en, lo: (en + " (1)", "(" + lo + ")" + " [1]")),
        ("tag moved", "html-tags", lambda en, lo: (en + " <b>x</b>", "<b>x</b> " + lo)),
    ]


def findings(cli, english, local, kind):
    out = subprocess.run([cli, "check", english, local, "--only", kind, "--utf8"],
                         capture_output=True, check=False).stdout.decode("utf-8", "replace")
    found = set()
    for line in out.splitlines():
        cols = line.split("\t")
        if len(cols) >= 4:
            found.add((cols[0], cols[2]))
    return found


def copy_with(folder, dest, name, data):
    shutil.copytree(folder, dest)
    with open(os.path.join(dest, name), "wb") as f:
        f.write(data)


def plant_words(cli, english, local, scratch, tally, cases, want_finding=True):
    en_pack, lo_pack = Pack(english), Pack(local)
    baseline = {}
    for name, kind, planter in cases:
        if kind not in baseline:
            baseline[kind] = findings(cli, english, local, kind)
        for place in sorted(lo_pack.entries):
            if place not in en_pack.entries or place[1] in SETTINGS:
                continue
            key = "%s=>%s" % (variable_of(lo_pack, place), place[1])
            if (place[0], key) in baseline[kind]:
                continue
            planted = planter(en_pack.value(place), lo_pack.value(place))
            if planted is None:
                continue
            en_text, lo_text = planted
            case = tempfile.mkdtemp(dir=scratch)
            copy_with(english, os.path.join(case, "en"), place[0], en_pack.written(place, en_text))
            copy_with(local, os.path.join(case, "lo"), place[0], lo_pack.written(place, lo_text))
            hit = ((place[0], key) in findings(cli, os.path.join(case, "en"),
                                              os.path.join(case, "lo"), kind)) == want_finding
            shutil.rmtree(case)
            record(tally, name, "%s %s: %r -> %r" % (os.path.basename(local), key, en_text,
                                                     lo_text), hit)


def variable_of(pack, place):
    name, _ = place
    for line in reversed(pack.lines[name][: pack.entries[place]]):
        m = re.match(r"\s*\$(\w+)\s*=\s*array\(", line)
        if m:
            return m.group(1)
    return ""


def plant_settings(cli, english, local, scratch, tally):
    """Faults of the whole set: English's identifier kept, bytes of another code page."""
    lo_pack = Pack(local)
    cases = []
    place = ("common.php", "lang_identifier")
    if place in lo_pack.entries and lo_pack.value(place) != "en":
        cases.append(("identifier left English", "english-settings", place[0],
                      lo_pack.written(place, "en")))
    for name, kind, file_name, data in cases:
        record(tally, name, local, settings_found(cli, english, local, scratch, file_name, kind, data))
    # A UTF-8 pack that a Latin-1 editor saved one word into: the bytes of "é" as Latin-1.
    utf8 = tempfile.mkdtemp(dir=scratch)
    subprocess.run([cli, "convert", local, utf8, "--to", "UTF-8"], capture_output=True, check=True)
    with open(os.path.join(utf8, "profile.php"), "rb") as f:
        data = re.sub(rb"=>(\s*)'", lambda m: m.group(0) + b"\xe9t\xe9 ", f.read(), count=1)
    record(tally, "Latin-1 bytes in UTF-8", local,
           settings_found(cli, english, utf8, scratch, "profile.php", "undecodable-bytes", data))


def settings_found(cli, english, local, scratch, file_name, kind, data):
    case = tempfile.mkdtemp(dir=scratch)
    copy_with(local, os.path.join(case, "lo"), file_name, data)
    hit = any(f == file_name for f, _ in findings(cli, english, os.path.join(case, "lo"), kind))
    shutil.rmtree(case)
    return hit


def record(tally, name, where, hit):
    tally.setdefault(name, [0, 0, []])
    tally[name][0] += 1
    tally[name][1] += hit
    if not hit:
        tally[name][2].append(os.path.basename(where))


def main():
    if len(sys.argv) < 2 or len(sys.argv) % 2 != 0:
        sys.exit(__doc__)
    cli = os.path.abspath(sys.argv[1])
    pairs = list(zip(sys.argv[2::2], sys.argv[3::2]))
    if not pairs:
        examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
        pairs = [(os.path.join(examples, "English"), os.path.join(examples, "French")),
                 (os.path.join(examples, "English"), os.path.join(examples, "Arabic")),
                 (os.path.join(examples, "1.4", "English"), os.path.join(examples, "1.4", "French"))]
    tally, quiet = {}, {}
    with tempfile.TemporaryDirectory() as scratch:
        for english, local in pairs:
            plant_words(cli, english, local, scratch, tally, faults())
            plant_settings(cli, english, local, scratch, tally)
            if code_page(local).lower() == "windows-1252":  # the French packs
                plant_words(cli, english, local, scratch, quiet, accepted_forms(), False)
    planted = sum(t[0] for t in tally.values())
    found = sum(t[1] for t in tally.values())
    for name, (n, hit, missed) in tally.items():
        print("%-28s planted %4d  found %4d" % (name, n, hit))
        for m in missed[:3]:
            print("    missed %s" % m)
    print("Accepted forms (a finding here is noise):")
    for name, (n, hit, missed) in quiet.items():
        print("%-28s planted %4d  quiet %4d" % (name, n, hit))
        for m in missed[:3]:
            print("    flagged %s" % m)
    recall = 100.0 * found / planted if planted else 0.0
    print("recall %.1f %% (%d of %d)  target >= 95 %%" % (recall, found, planted))
    return 0 if recall >= 95.0 else 1


if __name__ == "__main__":
    sys.exit(main())
