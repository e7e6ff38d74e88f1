#!/usr/bin/env python3
"""Names the content schema in content files, so that editors complete and check them.

    scripts/add-schema-ref.py [FILE...]

Without files: every content file under content/. Each file gets "$schema" as its first key, the
path of content/schema.json relative to the file; a file that already names it is left as it is.
Skeleton exports (*.skeleton.json) are another tool's format and are skipped.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
SCHEMA = os.path.join(CONTENT, "schema.json")


def content_files():
    for folder, _, names in os.walk(CONTENT):
        for name in sorted(names):
            path = os.path.join(folder, name)
            if name.endswith(".json") and not name.endswith(".skeleton.json") and path != SCHEMA:
                yield path


def add(path):
    relative = os.path.relpath(SCHEMA, os.path.dirname(os.path.abspath(path))).replace(os.sep, "/")
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    document = json.loads(text)
    if not isinstance(document, dict) or "$schema" in document:
        return False
    brace = text.index("{")
    line = re.match(r"[ \t]*\r?\n([ \t]*)", text[brace + 1:])
    entry = f'"$schema": {json.dumps(relative)},'
    if line:
        text = text[: brace + 1] + "\n" + line.group(1) + entry + text[brace + 1:]
    else:
        text = text[: brace + 1] + entry + " " + text[brace + 1:].lstrip(" ")
    json.loads(text)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)
    return True


def main(argv):
    files = argv[1:] or list(content_files())
    changed = [path for path in files if add(path)]
    for path in changed:
        print(os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
