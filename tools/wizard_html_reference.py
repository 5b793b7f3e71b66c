#!/usr/bin/env python3
"""Reference pages for the wizard HTML export, written from the rules of the export alone.

Makes a small setups folder (measurement setups with wizard sections, language files, pictures)
under tests/data/wizard/setups and the pages the export must write for it under
tests/data/wizard/expected, using the templates in res/wizard-templates. Run from the
repository root; the output is committed, so the tests need no Python.

Rules: one page per wizard and language (head with $WizardTitle, one step block per step, tail);
a step uses the picture template when its picture (name part only) was copied and is not the
default picture; titles and texts have & < > escaped before 'Help' becomes the help anchor, pairs
of single quotes become bold and line breaks become <BR>; href and src values have & < > " '
escaped. List pages per language (sorted byte-wise) group setup names split at "_"; the index
page lists the last word of each language.
"""
import os
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "data", "wizard")
TEMPLATES = os.path.join(ROOT, "res", "wizard-templates")
HELP_HOME = "help/"
DEFAULT_PICTURE = "logo.png"

# name: (ensure files, steps [(picture, help reference)], {language: [(title, text)]})
SETUPS = {
    "Room": (True,
             [("room.png", "IDH_Room_Acoustics"),
              ("..\\x.png", 'https://example.org/a?b=1&c="2"'),
              ("logo.png", "")],
             {"en - English": [("Connect the 'microphone'", "Plug it in.\nThen press 'Next'.\n\nSee 'Help'."),
                               ("R&D <setup>", "Levels: a < b & c > d.\nIt's fine."),
                               ("Done", "Thank you \"all\".")],
              "de - German": [("Anschliessen", "Mikrofon anschliessen.\n\n'Hilfe': 'Help'"),
                              ("Messen", "Zwei Messungen."),
                              ("Fertig", "Danke.")]}),
    # No language files and no word that they must exist: the placeholders stay.
    "R&D_Lab": (False, [("", "")], {}),
    "Empty": (True, [], {}),
}


def section(ensure, steps):
    lines = ["[SnapshotsDlgBar_IsVisible]\t1", "[Guides_EnabledFlag]\t1", "[Guides_Count]\t%d" % len(steps)]
    for picture, help_ref in steps:
        lines += ["[Guide_SettingsCount]\t10", "[Guide_MeasurementsCount]\t1", "[Guide_EnabledFlag]\t1",
                  "[Guide_AfterNext]\t1", "[Guide_Title]\t<Untitled>", "[Guide_Text]\t<No text>",
                  "[Guide_Picture]\t" + picture, "[Guide_PictureMode]\tCenter", "[Guide_ShowAsModal]\t0",
                  "[Guide_HelpID]\t" + help_ref]
    lines += ["[SCardExternalMixer]\t0", "[Ensure_WizardSteps_Files_Exist]\t%d" % (1 if ensure else 0)]
    return "[TAVL_ConfigID]\tTAVS\n" + "\n".join(lines) + "\n"


def language_file(entries):
    out = "[Total_Steps]\t%d\n[Individual_Settings]\t2\n" % len(entries)
    for title, text in entries:
        out += "[Guide_Title]\t%s\n[Guide_Text]\t%s\n" % (title, text)
    return out


def esc_text(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def esc_attr(s):
    return esc_text(s).replace('"', "&quot;").replace("'", "&#39;")


def fill(template, values):
    out, i = "", 0
    while i < len(template):
        for name, value in values:
            if template.startswith(name, i):
                out += value
                i += len(name)
                break
        else:
            out += template[i]
            i += 1
    return out


def bold(text):
    start = 0
    while True:
        a = text.find("'", start)
        if a < 0:
            return text
        b = text.find("'", a + 1)
        if b < 0:
            return text
        text = text[:a] + "<b>" + text[a + 1:b] + "</b>" + text[b + 1:]
        start = a + 3


def help_page(ref):
    if not ref.startswith("IDH_"):
        return ref
    return HELP_HOME + ref[4:].lower().replace("_", "").replace(" ", "") + ".htm"


def name_part(picture):
    return picture.replace("\\", "/").split("/")[-1]


def read(name):
    with open(os.path.join(TEMPLATES, name), encoding="utf-8") as f:
        return f.read()


def wizard(name):
    """(languages, steps as dicts) as the reader builds them."""
    ensure, steps, texts = SETUPS[name]
    languages = sorted(texts, key=str.lower)
    # A record of ten lines gives its step the default language with the placeholders; each
    # language file adds its language (file order) and sets its texts.
    out = []
    for i, (picture, help_ref) in enumerate(steps):
        step = {"picture": picture, "help": help_ref, "langs": ["en - English"],
                "titles": {"en - English": "<Untitled>"}, "texts": {"en - English": "<No text>"}}
        for lang in languages:
            if lang not in step["langs"]:
                step["langs"].append(lang)
            step["titles"][lang], step["texts"][lang] = texts[lang][i]
        out.append(step)
    if not out:
        return [], []
    return out[0]["langs"], out


def export(name, dest, copied):
    languages, steps = wizard(name)
    head, nopic, pic, tail = read("WizardTemplateHead.html"), read("WizardTemplateStepNoPic.html"), \
        read("WizardTemplateStepPic.html"), read("WizardTemplateTail.html")
    pages = {}
    for lang in languages:
        page = fill(head, [("$WizardTitle", esc_text(name))])
        for n, s in enumerate(steps, 1):
            part = name_part(s["picture"])
            has_picture = part != "" and part in copied and part != DEFAULT_PICTURE and s["picture"] != DEFAULT_PICTURE
            link = help_page(s["help"])
            anchor = '<a href="%s">Help</a>' % esc_attr(link) if link else ""
            text = esc_text(s["texts"].get(lang, "")).replace("'Help'", anchor)
            text = bold(text).replace("\r", "").replace("\n\n", "<BR>\n").replace("\n", "<BR>\n")
            title = s["titles"].get(lang, s["titles"][s["langs"][0]])
            page += fill(pic if has_picture else nopic,
                         [("$Step", str(n)), ("$Title", esc_text(title)), ("$Picture", esc_attr("pictures/" + part)),
                          ("$Help", anchor), ("$Text", text)])
        pages[name + lang + ".html"] = page + tail
    return languages, pages


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    setups = os.path.join(OUT, "setups")
    for sub in ("SetupsMeasurement", "WizardSteps", "Pictures"):
        os.makedirs(os.path.join(setups, sub))
    for name, (ensure, steps, texts) in SETUPS.items():
        with open(os.path.join(setups, "SetupsMeasurement", name + ".tvm"), "w", newline="\n") as f:
            f.write(section(ensure, steps))
        for lang, entries in texts.items():
            with open(os.path.join(setups, "WizardSteps", "%s_%s.txt" % (name, lang)), "w", newline="\n") as f:
                f.write(language_file(entries))
    # 2x2 PNGs, written byte by byte (no imaging library needed).
    import struct
    import zlib

    def png(rgb):
        raw = b"".join(b"\x00" + bytes(rgb) * 2 for _ in range(2))
        chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) + \
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    pictures = {"room.png": (200, 30, 30), "x.png": (30, 200, 30), "logo.png": (30, 30, 200)}
    for name, colour in pictures.items():
        with open(os.path.join(setups, "Pictures", name), "wb") as f:
            f.write(png(colour))

    expected = os.path.join(OUT, "expected")
    os.makedirs(expected)
    copied = set(pictures)
    lists = {}
    for name in sorted(SETUPS, key=str.lower):
        languages, pages = export(name, expected, copied)
        for file, page in pages.items():
            with open(os.path.join(expected, file), "w", newline="\n") as f:
                f.write(page)
        for lang in languages:
            lists.setdefault(lang, []).append(name)
    step_t = read("WizardListStep.html")
    index = []
    for lang in sorted(lists):
        page, group = read("WizardListHead.html"), []
        for n in lists[lang]:
            parts = n.split("_")
            link = n + lang + ".html"
            row = lambda title: step_t.replace("$Link", esc_attr(link)).replace("$Title", esc_text(title))
            if len(parts) == 1:
                page += "<tr>\n" + row(n) + "</tr>\n"
                group = []
                continue
            page += "<tr>\n<tr>"
            for i, p in enumerate(parts[:-1]):
                page += "<td></td>\n" if i < len(group) and group[i] == p else "<td>" + esc_text(p) + "</td>\n"
            page += "</tr>\n<tr>\n" + "<td></td>\n" * (len(parts) - 1) + row(parts[-1]) + "</tr>\n"
            group = parts[:-1]
        page += read("WizardListTail.html")
        with open(os.path.join(expected, "index_" + lang + ".html"), "w", newline="\n") as f:
            f.write(page)
        index.append((lang.split(" ")[-1], "index_" + lang + ".html"))
    page = read("WizardIndexHead.html")
    for word, link in sorted(index, key=lambda e: e[0]):
        page += read("WizardIndexStep.html").replace("$Link", esc_attr(link)).replace("$Lang", esc_text(word))
    page += read("WizardIndexTail.html")
    with open(os.path.join(expected, "index.html"), "w", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
