#!/usr/bin/env python3
"""Checks content files against the content schema with a real JSON Schema validator.

    scripts/validate-content.py SCHEMA FILE...

Prints one line per fault, FILE:POINTER: message, and exits 1 when a file has faults.
"""
import json
import sys

import jsonschema


def pointer(path):
    return "".join("/" + str(part).replace("~", "~0").replace("/", "~1") for part in path)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as handle:
        schema = json.load(handle)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    faults = 0
    for name in argv[2:]:
        try:
            with open(name, encoding="utf-8") as handle:
                document = json.load(handle)
        except (OSError, ValueError) as error:
            print(f"{name}: cannot read: {error}")
            faults += 1
            continue
        # The deepest faults say most; a failed "if/then" reports its inner fault, not itself.
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
            best = jsonschema.exceptions.best_match([error])
            print(f"{name}:{pointer(best.absolute_path)}: {best.message}")
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
