#!/usr/bin/env python3
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Checks netlist files against docs/netlist.schema.json; prints "ok: <file>"
# or "FAIL: <file>: <first error>" for each, and fails when one does.
#   schema_check.py <schema> <netlist.json>...
import json
import sys

import jsonschema

schema = json.load(open(sys.argv[1]))
validator = jsonschema.Draft202012Validator(schema)
failed = False
for name in sys.argv[2:]:
    error = jsonschema.exceptions.best_match(validator.iter_errors(json.load(open(name))))
    if error is None:
        print(f"ok: {name} follows the schema")
    else:
        failed = True
        print(f"FAIL: {name}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
sys.exit(1 if failed else 0)
